/*
 * Formats pairs into a buffer that Flush writes out and empties, even after a failed write.
 */
#include "iqfiles/CKTextOut.h"

#include <charconv>

#include "core/CKComplex.h"

void CKTextOut::AppendPair(const CKComplex& sample, char separator)
{
    // Enough for two six-digit scientific values, e.g. "-1.234567e+308" (14 characters each), the
    // separator and CR LF.
    char text[64];
    char* const last = text + sizeof text;
    char* end = std::to_chars(text, last, static_cast<double>(sample.re), std::chars_format::scientific, 6).ptr;
    *end++ = separator;
    end = std::to_chars(end, last, static_cast<double>(sample.im), std::chars_format::scientific, 6).ptr;
    *end++ = '\r';
    *end++ = '\n';
    buffer.append(text, end);
}

bool CKTextOut::Flush()
{
    const bool written = file.Write(buffer);
    buffer.clear();
    return written;
}
