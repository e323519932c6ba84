/*
 * Reads the scale once from VH_PAUSE_SCALE and multiplies every nominal pause by it.
 */
#include "app/CWRovanPauses.h"

#include <cstdlib>

namespace {

double Scale()
{
    const char* text = std::getenv("VH_PAUSE_SCALE");
    if (text == nullptr || *text == '\0')
        return 1.0;
    char* end = nullptr;
    const double scale = std::strtod(text, &end);
    return end != text && scale >= 0.0 ? scale : 1.0;
}

} // namespace

std::chrono::milliseconds CWRovanPauses::Scaled(std::chrono::milliseconds nominal)
{
    // Read on the first call only; an empty, unparsable or negative value gives 1, and the product
    // is truncated.
    static const double scale = Scale();
    return std::chrono::milliseconds(static_cast<long long>(nominal.count() * scale));
}
