#pragma once

// Fixed knowledge about the supported boards: the model table (display name
// and full-scale factor), the rate-code tables (sample rates and spans) and
// the names of the AD9361 filter configuration files.
class CKInstrADI
{
public:
    // The display name of a model code (empty for codes outside the table).
    // A null buffer or a length of 0 or less does nothing; a longer name is
    // cut to fit.
    static void GetModelName(int model, wchar_t* buffer, int length);
    // The factor every received sample of the model is multiplied by; 1 for
    // codes outside the table.
    static float GetFullScale(int model);

    // The receive rate and span of a rate code; a code without them throws
    // "Invalid filter / sample rate configuration.".
    static double GetSampleRate(int rate);
    static double GetSpan(int rate);
    static double GetRcvrSampleRate(int rate);
    static double GetRcvrSpan(int rate);
    static double GetXmtrSampleRate(int rate);

    // "<directory>/<file name of the code>" into the buffer (cut to its
    // length); rate codes 1 to 22 only.
    static void MakeRateFileName(int rate, const wchar_t* directory, wchar_t* buffer, int length);
};
