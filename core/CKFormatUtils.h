#pragma once

#include <cstddef>
#include <string>

// A unit (or SI prefix) with the factor a value is divided by to be shown in it.
struct CKUnitScale {
    double factor;
    const wchar_t* text;
};

// Formatting of values with their unit and just enough decimals for plot
// read-outs, axis captions and dialogs, and the conversions between wide text
// and the narrow (UTF-8) text of the C runtime and the IIO library.
// Numbers are written with '.' whatever the process locale. Every function
// may run on any thread.
class CKFormatUtils
{
public:
    // Sizes, in wide characters with the terminator, of the output buffers.
    static constexpr int kTimeTextSize = 64;
    static constexpr int kFrequencyTextSize = 32;
    static constexpr int kSIValueTextSize = 64;

    // "<value> <unit>" with psec, nsec, µsec, msec or sec; exactly 0 is "0.0 sec".
    // out holds kTimeTextSize characters; a null out does nothing.
    static void FormatTime(double seconds, wchar_t* out);
    // "<value> <unit>" with Hz, kHz, MHz or GHz; out holds kFrequencyTextSize characters.
    static void FormatFrequency(double hz, wchar_t* out);
    // As FormatFrequency, with as many decimals as the resolution (Hz) makes
    // meaningful in the chosen unit; a resolution of 0 gives none.
    static void FormatFrequencyWithResolution(double hz, wchar_t* out, int outSize, double resolution);
    // "<value> <prefix>" with p, n, µ, m, nothing, k, M or G; out holds kSIValueTextSize characters.
    static void FormatSIValue(double value, wchar_t* out);

    // The smallest number of decimals (0-4 for ordinary values) that shows the
    // value without visible rounding; 0 for values that are not finite.
    static int GetNumDecimals(double value);

    // Zero-terminated wide text to UTF-8 in out (at most outBytes bytes with
    // the terminator). Code points that are not characters become U+FFFD.
    // Returns the bytes written, terminator included; 0 when out is too small,
    // in which case out holds an empty text.
    static int WideToUTF8(const wchar_t* in, char* out, int outBytes);
    // Zero-terminated narrow text (UTF-8; invalid bytes read as Latin-1) to
    // wide text in out (at most outChars characters with the terminator).
    // Returns the characters written, terminator included; 0 when out is too
    // small, in which case out holds an empty text.
    static int AnsiToWide(const char* in, wchar_t* out, int outChars);

    // The unit a value is shown in, chosen by its absolute value.
    static CKUnitScale TimeUnits(double seconds);        // psec .. sec, µ for micro
    static CKUnitScale FrequencyUnits(double hz);        // Hz .. GHz
    static CKUnitScale SampleRateUnits(double sps);      // sps .. Gsps
    static CKUnitScale SIPrefix(double value);           // p .. G

    // "%.*f" of value; "inf", "-inf" or "nan" when it is not finite, and "%.6g"
    // when the fixed form is longer than maxChars characters; a number that
    // prints as zero has no minus sign.
    static std::string FormatNumber(double value, int decimals, size_t maxChars);
};
