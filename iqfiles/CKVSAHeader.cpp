/*
 * Gathers VSA header keyword values line by line, keeping the first value found for each keyword,
 * then derives the sample rate and the usable bandwidth and validates the values before they are
 * used.
 */
#include "iqfiles/CKVSAHeader.h"

#include <algorithm>
#include <cmath>

#include "core/CKError.h"
#include "iqfiles/CKTextScan.h"

// The has flags stop a later line from overwriting a keyword already read, and YScale is looked
// for only while withYScale is set.
void CKVSAHeader::Scan(std::string_view line, bool withYScale)
{
    if (withYScale && !hasYScale)
        hasYScale = CKTextScan::KeywordFloat(line, "YScale", yScale, true);
    if (!hasXDelta)
        hasXDelta = CKTextScan::KeywordDouble(line, "XDelta", xDelta);
    if (!hasCenter)
        hasCenter = CKTextScan::KeywordDouble(line, "InputCenter", inputCenter);
    if (!hasMin)
        hasMin = CKTextScan::KeywordDouble(line, "FreqValidMin", freqValidMin);
    if (!hasMax)
        hasMax = CKTextScan::KeywordDouble(line, "FreqValidMax", freqValidMax);
    if (!hasXStart)
        hasXStart = CKTextScan::KeywordDouble(line, "XStart", xStart);
}

double CKVSAHeader::SampleRate(double multiplier) const
{
    return xDelta == 0.0 ? 0.0 : multiplier / xDelta;
}

double CKVSAHeader::Bandwidth(double sampleRate) const
{
    if (!hasMin || !hasMax)
        return sampleRate;
    // With a sample rate of 1e6 and a valid band from -2e5 to 3e5, the width is min(1e6, 5e5) =
    // 5e5.
    const double width = std::min(sampleRate, std::fabs(freqValidMax - freqValidMin));
    return width == 0.0 ? sampleRate : width;
}

void CKVSAHeader::Check(const char* message) const
{
    if (!(xDelta > 0.0) || !std::isfinite(xDelta) || !std::isfinite(yScale) || !std::isfinite(inputCenter)
        || !std::isfinite(freqValidMin) || !std::isfinite(freqValidMax) || !std::isfinite(xStart))
        throw CKError(message);
}
