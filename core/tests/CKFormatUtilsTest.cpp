/*
 * Checks the text formatting helpers: time, frequency and SI values scaled to a unit prefix,
 * frequency with decimals chosen from a resolution, the count of decimals a value needs, and
 * conversion between wide text and UTF-8 or narrow text. Small wrappers format into buffers of the
 * sizes the helpers declare and return the result, so each case is a plain string compare.
 * Infinities and NaN print as inf or nan with the largest unit. The checks after the namespace
 * confirm that CKCFormat drops the minus sign of any value that prints as zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/CKCFormat.h"
#include "core/CKFormatUtils.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::wstring Time(double seconds)
{
    wchar_t out[CKFormatUtils::kTimeTextSize];
    CKFormatUtils::FormatTime(seconds, out);
    return out;
}

std::wstring Frequency(double hz)
{
    wchar_t out[CKFormatUtils::kFrequencyTextSize];
    CKFormatUtils::FormatFrequency(hz, out);
    return out;
}

std::wstring SIValue(double value)
{
    wchar_t out[CKFormatUtils::kSIValueTextSize];
    CKFormatUtils::FormatSIValue(value, out);
    return out;
}

std::wstring WithResolution(double hz, double resolution, int outSize = 64)
{
    wchar_t out[64];
    // The first character is preset before the call so a case can see whether the helper wrote a
    // terminator; the array holds 64 characters, but outSize may claim fewer.
    out[0] = L'?';
    CKFormatUtils::FormatFrequencyWithResolution(hz, out, outSize, resolution);
    return out;
}

TEST(CKFormatUtils, GetNumDecimals)
{
    const struct {
        double value;
        int decimals;
    } cases[] = {
        { 1.5, 1 }, { 2000, 0 }, { 1234.5, 1 }, { 0.05, 2 }, { 3.14159265, 4 }, { -0.05, 2 },
        { 30.72, 2 }, { 1.00001e-5, 5 }, { 1e-5, 0 }, { 0, 0 }, { 1e16, 0 }, { 1e300, 0 },
        { std::numeric_limits<double>::max(), 0 }, { std::numeric_limits<double>::denorm_min(), 0 },
        { kInf, 0 }, { -kInf, 0 }, { kNaN, 0 },
    };
    // Each case pairs a value with the decimals expected for it; extreme magnitudes, infinities
    // and NaN all give zero.
    for (const auto& c : cases)
        EXPECT_EQ(CKFormatUtils::GetNumDecimals(c.value), c.decimals) << c.value;
}

TEST(CKFormatUtils, FormatTime)
{
    const struct {
        double seconds;
        const wchar_t* text;
    } cases[] = {
        { 0, L"0.0 sec" }, { 2.5e-6, L"2.5 \u00B5sec" }, { -0.002, L"-2 msec" }, { 90, L"90 sec" },
        { 1e-12, L"1 psec" }, { 999e-12, L"999 psec" }, { 1e-9, L"1 nsec" }, { 1e-3, L"1 msec" },
        { 1, L"1 sec" }, { 0.5, L"500 msec" },
        { kInf, L"inf sec" }, { -kInf, L"-inf sec" }, { kNaN, L"nan sec" },
        // Too long for the buffer in fixed notation.
        { 1e300, L"1e+300 sec" },
    };
    // The prefix is chosen so the number shown lies from 1 to 999: 0.5 s shows as 500 msec and
    // 2.5e-6 s as 2.5 microseconds. Zero keeps one decimal and uses sec.
    for (const auto& c : cases)
        EXPECT_EQ(Time(c.seconds), c.text) << c.seconds;
}

TEST(CKFormatUtils, FormatFrequency)
{
    const struct {
        double hz;
        const wchar_t* text;
    } cases[] = {
        { 1.5e6, L"1.5 MHz" }, { 999.9, L"999.9 Hz" }, { 1e9, L"1 GHz" }, { 0, L"0 Hz" },
        { -2.5e3, L"-2.5 kHz" }, { 2.4e9, L"2.4 GHz" },
        { 1e25, L"10000000000000000 GHz" }, { 1e40, L"1e+31 GHz" },
        { kInf, L"inf GHz" }, { -kInf, L"-inf GHz" }, { -kNaN, L"nan GHz" },
    };
    // The scale stops at GHz, so 1e25 Hz shows as the 17-digit figure 1e16 GHz and 1e40 falls back
    // to exponent form. The NaN case passes a negated NaN and still prints plain nan.
    for (const auto& c : cases)
        EXPECT_EQ(Frequency(c.hz), c.text) << c.hz;
}

TEST(CKFormatUtils, FormatFrequencyWithResolution)
{
    // Decimals follow the resolution after scaling: 1 kHz at MHz scale is 0.001, which needs three
    // decimals, giving 1.235. The sign of the resolution is ignored, and a zero, non-finite or
    // coarser-than-value resolution gives no decimals.
    EXPECT_EQ(WithResolution(1234567, 1000), L"1.235 MHz");
    EXPECT_EQ(WithResolution(1234567, -1000), L"1.235 MHz");
    EXPECT_EQ(WithResolution(1234567, 1), L"1.234567 MHz");
    EXPECT_EQ(WithResolution(1234567, 0), L"1 MHz");
    EXPECT_EQ(WithResolution(1234567, 1e7), L"1 MHz");
    EXPECT_EQ(WithResolution(1234567, kNaN), L"1 MHz");
    EXPECT_EQ(WithResolution(1234567, kInf), L"1 MHz");
    // At Hz scale a resolution of 0.01 keeps two decimals, trailing zeros included.
    EXPECT_EQ(WithResolution(500, 0.01), L"500.00 Hz");
    EXPECT_EQ(WithResolution(kInf, 1), L"inf GHz");
    // A resolution finer than a double can show: decimals capped at 20.
    const std::wstring fine = WithResolution(1234567, 1e-300);
    EXPECT_EQ(fine.substr(0, 7), L"1.23456");
    EXPECT_EQ(fine.size(), std::wstring(L"1.").size() + 20 + std::wstring(L" MHz").size());
    // Cut to the buffer, always terminated.
    EXPECT_EQ(WithResolution(1234567, 1000, 6), L"1.234");
    EXPECT_EQ(WithResolution(1234567, 1000, 1), L"");
}

TEST(CKFormatUtils, FormatSIValue)
{
    const struct {
        double value;
        const wchar_t* text;
    } cases[] = {
        { 12.5, L"12.5 " }, { 0, L"0 p" }, { 3e-7, L"300 n" }, { 4.7e-6, L"4.7 \u00B5" },
        { 0.25, L"250 m" }, { -1500, L"-1.5 k" }, { 2e6, L"2 M" }, { 3e9, L"3 G" },
        { -kInf, L"-inf G" },
    };
    // SI prefixes run from p to G, so zero takes p, and a value from 1 to 999 gets an empty
    // prefix, leaving just the trailing space.
    for (const auto& c : cases)
        EXPECT_EQ(SIValue(c.value), c.text) << c.value;
}

TEST(CKFormatUtils, NullOutputIsIgnored)
{
    // Each formatter returns without writing when given a null buffer, and a size of zero leaves
    // the buffer's earlier text untouched.
    CKFormatUtils::FormatTime(1, nullptr);
    CKFormatUtils::FormatFrequency(1, nullptr);
    CKFormatUtils::FormatFrequencyWithResolution(1, nullptr, 64, 1);
    CKFormatUtils::FormatSIValue(1, nullptr);
    wchar_t out[4] = L"abc";
    CKFormatUtils::FormatFrequencyWithResolution(1, out, 0, 1);
    EXPECT_EQ(std::wstring(out), L"abc");
}

TEST(CKFormatUtils, WideToUTF8)
{
    char out[16];
    // The returned count includes the terminator: the four characters take 1 + 2 + 3 + 4 = 10
    // bytes, plus one gives 11.
    EXPECT_EQ(CKFormatUtils::WideToUTF8(L"A\u00B5\u20AC\U0001F600", out, sizeof out), 11);
    EXPECT_EQ(std::string(out), "A\xC2\xB5\xE2\x82\xAC\xF0\x9F\x98\x80");

    // Surrogates and values beyond U+10FFFF are not characters.
    const wchar_t invalid[] = { L'x', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000), 0 };
    // Each invalid value becomes the three-byte replacement character, so x, two replacements and
    // the terminator make 1 + 6 + 1 = 8.
    EXPECT_EQ(CKFormatUtils::WideToUTF8(invalid, out, sizeof out), 8);
    EXPECT_EQ(std::string(out), "x\xEF\xBF\xBD\xEF\xBF\xBD");

    // Exactly fits with the terminator; one byte less fails with an empty text.
    EXPECT_EQ(CKFormatUtils::WideToUTF8(L"192.168.2.1", out, 12), 12);
    EXPECT_EQ(std::string(out), "192.168.2.1");
    // Twelve characters need thirteen bytes, one more than given, so the call returns 0 and leaves
    // an empty string.
    EXPECT_EQ(CKFormatUtils::WideToUTF8(L"192.168.2.10", out, 12), 0);
    EXPECT_EQ(out[0], '\0');

    // An empty input still writes its terminator and returns 1; a null input, a null output or a
    // zero size returns 0.
    EXPECT_EQ(CKFormatUtils::WideToUTF8(L"", out, 1), 1);
    EXPECT_EQ(CKFormatUtils::WideToUTF8(nullptr, out, 16), 0);
    EXPECT_EQ(CKFormatUtils::WideToUTF8(L"a", nullptr, 16), 0);
    EXPECT_EQ(CKFormatUtils::WideToUTF8(L"a", out, 0), 0);
}

TEST(CKFormatUtils, AnsiToWide)
{
    wchar_t out[8];
    // AnsiToWide also counts the terminator: A, one decoded character and the terminator make 3.
    EXPECT_EQ(CKFormatUtils::AnsiToWide("A\xC2\xB5", out, 8), 3);
    EXPECT_EQ(std::wstring(out), L"A\u00B5");
    // A byte that does not start UTF-8 reads as Latin-1.
    EXPECT_EQ(CKFormatUtils::AnsiToWide("\xE9t\xE9", out, 8), 4);
    EXPECT_EQ(std::wstring(out), L"\u00E9t\u00E9");

    // Seven characters plus the terminator fill all 8 slots, while eight characters do not fit and
    // give 0 with an empty result. A negative size also returns 0.
    EXPECT_EQ(CKFormatUtils::AnsiToWide("1234567", out, 8), 8);
    EXPECT_EQ(CKFormatUtils::AnsiToWide("12345678", out, 8), 0);
    EXPECT_EQ(out[0], L'\0');
    EXPECT_EQ(CKFormatUtils::AnsiToWide(nullptr, out, 8), 0);
    EXPECT_EQ(CKFormatUtils::AnsiToWide("a", out, -1), 0);
}

} // namespace

// A value that prints as zero shows no minus sign, wherever it stands in
// the text; other negative numbers keep theirs.
TEST(CKFormatUtils, NoNegativeZeroIsShown)
{
    // FormatShownW formats like printf and then drops the minus of printed zeros, so -0.04 at one
    // decimal reads 0.0, while -1e-5 in exponent form keeps its sign.
    EXPECT_EQ(CKCFormat::FormatShownW("Max|%.2f|%.1f\u00B0", 0.5, -0.04), L"Max|0.50|0.0\u00B0");
    EXPECT_EQ(CKCFormat::FormatShownW("%.0f %.2f dB", -0.4, -0.001), L"0 0.00 dB");
    EXPECT_EQ(CKCFormat::FormatShownW("(%.3e, j%.3e)", -0.0, -1e-5), L"(0.000e+00, j-1.000e-05)");
    // -0.06 rounds to -0.1, which is not zero, so that sign stays.
    EXPECT_EQ(CKCFormat::FormatShownW("%.1f to %.1f", -0.06, -0.04), L"-0.1 to 0.0");
    EXPECT_EQ(CKCFormat::FormatShownW("%s", "a-b -"), L"a-b -");
    // The frequency formatters apply the same rule: -0.4 Hz at resolution 1 gets no decimals and
    // shows as 0 Hz.
    EXPECT_EQ(WithResolution(-0.4, 1), L"0 Hz");
    EXPECT_EQ(Frequency(-1e-9), L"0 Hz");
}

// Only a minus that is the sign of a whole number equal to zero goes; a hyphen
// between words or numbers, a difference and an exponent's sign stay.
TEST(CKFormatUtils, DropNegativeZerosRemovesOnlyTheSignOfAZero)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        { "-0", "0" },
        { "-0.000", "0.000" },
        { "-0.0e+00", "0.0e+00" },
        { "-0E+00", "0E+00" },
        { "-0.5", "-0.5" },
        { "-0.001", "-0.001" },
        { "-1.000e-05", "-1.000e-05" },
        { "-10", "-10" },
        { "10-0", "10-0" },
        { "1e-0", "1e-0" },
        { "1.5E-00", "1.5E-00" },
        { "x-0", "x-0" },
        { "0.-0", "0.-0" },
        { "-0x", "-0x" },
        { "-0.0e", "-0.0e" },
        { "-inf", "-inf" },
        { "-", "-" },
        { "-.", "-." },
        { "-0 -0.00,-0.0\t-0.000e+00", "0 0.00,0.0\t0.000e+00" },
        { "(-0.000e+00, -1.000e-05)", "(0.000e+00, -1.000e-05)" },
        { "Max|-0.00|-0.0\xC2\xB0", "Max|0.00|0.0\xC2\xB0" },
        { "a = -0.00 dB", "a = 0.00 dB" },
        { "-0.0%", "0.0%" },
        { "2-0 -0", "2-0 0" },
        // After a letter of another script, a superscript or a closing
        // bracket the minus is a hyphen or a difference, whatever its bytes.
        { "Caf\xC3\xA9-0", "Caf\xC3\xA9-0" },
        { "\xCE\xBB-0.0", "\xCE\xBB-0.0" },
        { "x\xC2\xB2-0", "x\xC2\xB2-0" },
        { "f(x)-0.0", "f(x)-0.0" },
        { "a[1]-0", "a[1]-0" },
        // After an opening bracket, '=', ':', an operator or a space of any
        // script it is a sign.
        { "[-0.0, {-0}]", "[0.0, {0}]" },
        { "x=-0:-0", "x=0:0" },
        { "1+-0 1*-0 1/-0 1--0", "1+0 1*0 1/0 1-0" },
        { "\xC2\xB1-0.00 5\xC3\x97-0", "\xC2\xB1" "0.00 5\xC3\x97" "0" },
        { "Level\xC2\xA0-0.0\xE2\x80\xAF-0", "Level\xC2\xA0" "0.0\xE2\x80\xAF" "0" },
    };
    // Cases such as -0x, -0.0e and 0.-0 keep the minus because the text around the zero is not a
    // complete number, while -0.0% and -0.0e+00 lose it.
    for (const auto& c : cases) {
        EXPECT_EQ(CKCFormat::DropNegativeZeros(c.in), c.out) << c.in;
    }
}
