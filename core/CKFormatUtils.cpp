/*
 * Formats values with their units. Each step table lists its bounds in ascending order, and Pick
 * takes the first step whose bound exceeds the absolute value. The Format functions divide by that
 * step's factor, choose the decimals (GetNumDecimals, or DecimalsForResolution when a resolution
 * is given) and write "<number> <unit>" cut to the buffer. FormatNumber falls back to "%.6g" when
 * the fixed form does not fit the room left beside the unit. The wide and UTF-8 conversions write
 * either the whole text or an empty one.
 */
#include "core/CKFormatUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/CKCFormat.h"
#include "core/CKUtf8.h"

namespace {

struct ScaleStep {
    double below;   // chosen when |value| < below; the last step takes the rest
    CKUnitScale scale;
};

// For example, 2.5e-4 s is not below 1e-9 or 1e-6 but is below 1e-3, so it gets µsec with factor
// 1e-6 and shows as 250.
constexpr ScaleStep kTimeSteps[] = {
    { 1e-9, { 1e-12, L"psec" } },
    { 1e-6, { 1e-9, L"nsec" } },
    { 1e-3, { 1e-6, L"\u00B5sec" } },
    { 1, { 1e-3, L"msec" } },
    { 0, { 1, L"sec" } },
};
constexpr ScaleStep kFrequencySteps[] = {
    { 1e3, { 1, L"Hz" } },
    { 1e6, { 1e3, L"kHz" } },
    { 1e9, { 1e6, L"MHz" } },
    { 0, { 1e9, L"GHz" } },
};
constexpr ScaleStep kSampleRateSteps[] = {
    { 1e3, { 1, L"sps" } },
    { 1e6, { 1e3, L"ksps" } },
    { 1e9, { 1e6, L"Msps" } },
    { 0, { 1e9, L"Gsps" } },
};
// Values from 1 up to 999 take the empty prefix, and the separating space is still written after
// the number.
constexpr ScaleStep kSISteps[] = {
    { 1e-9, { 1e-12, L"p" } },
    { 1e-6, { 1e-9, L"n" } },
    { 1e-3, { 1e-6, L"\u00B5" } },
    { 1, { 1e-3, L"m" } },
    { 1e3, { 1, L"" } },
    { 1e6, { 1e3, L"k" } },
    { 1e9, { 1e6, L"M" } },
    { 0, { 1e9, L"G" } },
};

// NaN compares false everywhere, so it lands in the last (largest) unit.
template <size_t N>
CKUnitScale Pick(const ScaleStep (&steps)[N], double value)
{
    const double v = std::fabs(value);
    // The last step's bound is never compared.
    for (size_t i = 0; i + 1 < N; ++i) {
        if (v < steps[i].below)
            return steps[i].scale;
    }
    return steps[N - 1].scale;
}

// Copies text into out (outSize characters with the terminator), cutting what does not fit.
void CopyOut(const std::wstring& text, wchar_t* out, size_t outSize)
{
    // A zero-size buffer is not touched, not even for a terminator.
    if (outSize == 0)
        return;
    // One character is kept for the terminator: a 10-character text in an 8-character buffer keeps
    // 7.
    const size_t n = std::min(text.size(), outSize - 1);
    std::copy_n(text.begin(), n, out);
    out[n] = L'\0';
}

// "<number> <unit>" with the number fitted to what the buffer leaves for it.
void WriteScaled(double value, int decimals, const CKUnitScale& scale, wchar_t* out, size_t outSize)
{
    const size_t unitLength = std::wcslen(scale.text);
    // Two characters go to the space and the terminator. For FormatFrequency with "MHz", the
    // number gets 32 - 3 - 2 = 27. A buffer too small for the unit leaves room 0, which forces the
    // "%.6g" form, and CopyOut then cuts the text.
    const size_t room = outSize > unitLength + 2 ? outSize - unitLength - 2 : 0;
    std::wstring text = CKUtf8::Decode(CKFormatUtils::FormatNumber(value, decimals, room));
    text += L' ';
    text += scale.text;
    CopyOut(text, out, outSize);
}

void WriteWithOwnDecimals(double value, const CKUnitScale& scale, wchar_t* out, size_t outSize)
{
    // The decimals are chosen for the scaled number, the one actually shown.
    const double scaled = value / scale.factor;
    WriteScaled(scaled, CKFormatUtils::GetNumDecimals(scaled), scale, out, outSize);
}

// The integer part of log10(factor / |resolution|) + 0.01, at least 0. Beyond
// about 20 decimals a double has nothing more to show, so the count is capped
// there (the text then falls back to "%.6g" anyway when it does not fit).
int DecimalsForResolution(double factor, double resolution)
{
    constexpr double kMaxDecimals = 20;
    const double r = std::fabs(resolution);
    // A resolution of zero or one that is not finite gives no decimals.
    if (r == 0 || !std::isfinite(r))
        return 0;
    // For example, factor 1e6 (MHz) with resolution 1e3 gives log10(1000) + 0.01 = 3.01, so 3
    // decimals. The 0.01 keeps a log10 that lands just under an integer from being truncated one
    // lower.
    const double d = std::log10(factor / r) + 0.01;
    // A resolution coarser than the unit makes d negative. That case and NaN both end here with 0.
    if (!(d > 0))
        return 0;
    return static_cast<int>(std::min(d, kMaxDecimals));
}

} // namespace

CKUnitScale CKFormatUtils::TimeUnits(double seconds) { return Pick(kTimeSteps, seconds); }
CKUnitScale CKFormatUtils::FrequencyUnits(double hz) { return Pick(kFrequencySteps, hz); }
CKUnitScale CKFormatUtils::SampleRateUnits(double sps) { return Pick(kSampleRateSteps, sps); }
CKUnitScale CKFormatUtils::SIPrefix(double value) { return Pick(kSISteps, value); }

std::string CKFormatUtils::FormatNumber(double value, int decimals, size_t maxChars)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    std::string text = CKCFormat::Format("%.*f", decimals, value);
    // For example, 1e20 with 2 decimals prints 24 characters; with maxChars 20 it becomes "1e+20".
    if (text.size() > maxChars)
        text = CKCFormat::Format("%.6g", value);
    return CKCFormat::DropNegativeZeros(std::move(text));
}

void CKFormatUtils::FormatTime(double seconds, wchar_t* out)
{
    if (!out)
        return;
    // Without this case TimeUnits(0) would pick psec, and the text would read "0 psec".
    if (seconds == 0) {
        CopyOut(L"0.0 sec", out, kTimeTextSize);
        return;
    }
    WriteWithOwnDecimals(seconds, TimeUnits(seconds), out, kTimeTextSize);
}

void CKFormatUtils::FormatFrequency(double hz, wchar_t* out)
{
    if (!out)
        return;
    WriteWithOwnDecimals(hz, FrequencyUnits(hz), out, kFrequencyTextSize);
}

void CKFormatUtils::FormatFrequencyWithResolution(double hz, wchar_t* out, int outSize, double resolution)
{
    if (!out || outSize <= 0)
        return;
    const CKUnitScale scale = FrequencyUnits(hz);
    // This uses the caller's outSize, not kFrequencyTextSize.
    WriteScaled(hz / scale.factor, DecimalsForResolution(scale.factor, resolution), scale, out,
        static_cast<size_t>(outSize));
}

void CKFormatUtils::FormatSIValue(double value, wchar_t* out)
{
    if (!out)
        return;
    WriteWithOwnDecimals(value, SIPrefix(value), out, kSIValueTextSize);
}

int CKFormatUtils::GetNumDecimals(double value)
{
    const double v = std::fabs(value);
    if (!std::isfinite(v) || v <= 1e-5)
        return 0;
    // The power of ten of the first significant digit; |log10| ≤ 324 for finite v.
    const double lg = std::log10(v);
    // The 1e-5 nudges keep a log10 that lands just off an integer from dropping a power. For
    // example, 1234.5 gives p = 3 and 0.25 gives p = 0.
    int p = static_cast<int>(std::trunc(v >= 1 ? lg + 1e-5 : lg - 1e-5));
    int d = -p;
    // d goes up by one each time p goes down. Tracing 1234.5: the mantissa is not whole until p =
    // -1 (12345), so d = 1. For 0.25 the mantissa is whole at 25, so d = 2.
    while (d < 4) {
        const double e = v / std::pow(10.0, p);
        const double k = std::trunc(e + 1e-5);
        // A relative test, so a mantissa such as 24.9999999 from a value like 0.25 still counts as
        // whole.
        if (k >= 1 && std::fabs(e / k - 1) < 1e-6)
            break;
        --p;
        ++d;
    }
    // Large whole numbers end with a negative d, which is raised to 0 here.
    return std::max(d, 0);
}

int CKFormatUtils::WideToUTF8(const wchar_t* in, char* out, int outBytes)
{
    if (!in || !out || outBytes <= 0)
        return 0;
    const std::string text = CKUtf8::Encode(in);
    // The terminator needs one more byte, so a text exactly outBytes long is already too long.
    if (text.size() >= static_cast<size_t>(outBytes)) {
        out[0] = '\0';
        return 0;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size() + 1);
}

int CKFormatUtils::AnsiToWide(const char* in, wchar_t* out, int outChars)
{
    if (!in || !out || outChars <= 0)
        return 0;
    const std::wstring text = CKUtf8::Decode(in);
    // The same all-or-nothing rule, counted in wide characters.
    if (text.size() >= static_cast<size_t>(outChars)) {
        out[0] = L'\0';
        return 0;
    }
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = L'\0';
    return static_cast<int>(text.size() + 1);
}
