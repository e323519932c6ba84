/*
 * Looks up fixed tables keyed by integer codes: a model code gives a name and a full-scale value,
 * a rate code gives a sample rate and a span, and rate codes 1 to 22 also name a filter file. Each
 * lookup scans a table for the first row with the code. An unknown model gives an empty name and a
 * full scale of 1.0, while an unknown rate code throws CKError naming the calling method. The
 * receive and transmit rate methods answer a few codes themselves before falling back to the
 * table.
 */
#include "instrument/CKInstrADI.h"

#include "core/CKError.h"

#include <algorithm>
#include <string>

namespace {

// One row per model code, holding its display name and the value GetFullScale returns.
struct ModelRow {
    int code;
    const wchar_t* name;
    float fullScale;
};

const ModelRow kModels[] = {
    {1, L"FMCOMMS4", 1.0f},        {2, L"ADRV9361", 1.0f},       {3, L"Pluto", 0.5f},
    {4, L"AD9371", 0.7071f},       {5, L"ADRV9009", 0.7071f},    {6, L"Generic IIO", 1.0f},
    {7, L"ADRV9002", 1.0f},        {8, L"Koltar-F1000", 1.0f},   {9, L"AD9081", 0.7071f},
    {10, L"FMC-DAQ2", 0.7071f},    {11, L"AD9467", 2.0f},        {12, L"FMCOMMS3", 1.0f},
    {13, L"FMCOMMS11", 1.4142f},   {14, L"AD9082", 0.7071f},     {15, L"AD9172", 1.0f},
    {16, L"Pluto 2R 2T", 1.0f},    {17, L"ADRV9364", 1.0f},      {18, L"AD9986", 0.7071f},
    {19, L"ADRV9040", 1.0f},       {20, L"BytePipe x9002", 1.0f},
};

// Receive rate and span of every code that has them (code 17, the user's own
// filter file, has none).
struct RateRow {
    int code;
    double rate;
    double span;
};

// The codes are not contiguous, so lookup goes by the code field instead of by index.
const RateRow kRates[] = {
    {1, 2e6, 1.64e6},          {2, 5e6, 4e6},              {3, 8e6, 6.4e6},
    {4, 10e6, 8e6},            {5, 12e6, 9.6e6},           {6, 20e6, 16e6},
    {7, 24e6, 19.2e6},         {8, 25e6, 20e6},            {9, 30e6, 24e6},
    {10, 40e6, 32e6},          {11, 15.36e6, 12.288e6},    {12, 30.72e6, 24.576e6},
    {13, 1.625e6, 1.15e6},     {14, 3.25e6, 2.3e6},        {15, 6.5e6, 4.7e6},
    {16, 20e6, 20e6},          {18, 14e6, 11.2e6},         {19, 28e6, 21e6},
    {20, 15.170823e6, 12e6},   {21, 16.081611e6, 12.8e6},  {22, 50e6, 40e6},
    {100, 122.88e6, 118e6},    {200, 245.76e6, 200e6},     {201, 122.88e6, 118e6},
    {300, 15.36e6, 9.2e6},     {400, 250e6, 200e6},        {401, 1.5e9, 1.2e9},
    {402, 1.47456e9, 1.18e9},  {405, 245.76e6, 200e6},     {406, 307.2e6, 250e6},
    {407, 625e6, 500e6},       {500, 500e6, 200e6},        {501, 1e9, 400e6},
    {600, 250e6, 100e6},       {700, 1.96608e9, 800e6},    {800, 368.64e6, 294e6},
    {801, 375e6, 300e6},
};

// The AD9361 filter files of rate codes 1 to 22.
const wchar_t* const kRateFiles[] = {
    L"AD9361_2Msps.ftr",         L"AD9361_5Msps.ftr",           L"AD9361_8Msps.ftr",
    L"AD9361_10Msps.ftr",        L"AD9361_12Msps.ftr",          L"AD9361_20Msps.ftr",
    L"AD9361_24Msps.ftr",        L"AD9361_25Msps.ftr",          L"AD9361_30Msps.ftr",
    L"AD9361_40Msps.ftr",        L"AD9361_LTE10_15p36Msps.ftr", L"AD9361_LTE20_30p72Msps.ftr",
    L"AD9361_GSM_1p625Msps.ftr", L"AD9361_GSM_3p25Msps.ftr",    L"AD9361_GSM_6p5Msps.ftr",
    L"AD9361_WLAN_20Msps.ftr",   L"AD9361_user.ftr",            L"AD9361_14Msps.ftr",
    L"AD9361_28Msps.ftr",        L"AD9361_DOCSIS_15p170823Msps.ftr",
    L"AD9361_DOCSIS_16p081611Msps.ftr", L"AD9361_50Msps.ftr",
};

const ModelRow* FindModel(int model)
{
    // Linear scan in which the first row with the code wins.
    auto it = std::find_if(std::begin(kModels), std::end(kModels), [&](const ModelRow& r) { return r.code == model; });
    return it == std::end(kModels) ? nullptr : it;
}

const RateRow& FindRate(int rate, const char* caller)
{
    auto it = std::find_if(std::begin(kRates), std::end(kRates), [&](const RateRow& r) { return r.code == rate; });
    if (it == std::end(kRates))
        throw CKError("Invalid filter / sample rate configuration.", caller);
    return *it;
}

// Copies text into a caller's buffer of length characters, cut to fit.
void CopyToBuffer(const std::wstring& text, wchar_t* buffer, int length)
{
    // length must be at least 1, which callers ensure by returning or throwing first; for example,
    // length 4 and a text of 8 characters copy 3 and put the terminator at index 3.
    size_t count = std::min(text.size(), static_cast<size_t>(length) - 1);
    std::copy_n(text.begin(), count, buffer);
    buffer[count] = L'\0';
}

} // namespace

void CKInstrADI::GetModelName(int model, wchar_t* buffer, int length)
{
    // A null or empty buffer writes nothing and raises no error, whereas MakeRateFileName throws
    // in that case.
    if (!buffer || length <= 0)
        return;
    const ModelRow* row = FindModel(model);
    CopyToBuffer(row ? row->name : L"", buffer, length);
}

float CKInstrADI::GetFullScale(int model)
{
    const ModelRow* row = FindModel(model);
    // Unknown models scale by 1.0.
    return row ? row->fullScale : 1.0f;
}

double CKInstrADI::GetSampleRate(int rate)
{
    return FindRate(rate, "CKInstrADI::GetSampleRate").rate;
}

double CKInstrADI::GetSpan(int rate)
{
    return FindRate(rate, "CKInstrADI::GetSpan").span;
}

double CKInstrADI::GetRcvrSampleRate(int rate)
{
    // Codes 100 and 201 receive at 122.88 MHz and code 200 at 245.76 MHz, before the table is
    // consulted.
    if (rate == 100 || rate == 201)
        return 122.88e6;
    if (rate == 200)
        return 245.76e6;
    return GetSampleRate(rate);
}

double CKInstrADI::GetRcvrSpan(int rate)
{
    // The receive span is the table span for every code.
    return GetSpan(rate);
}

double CKInstrADI::GetXmtrSampleRate(int rate)
{
    // Code 100 transmits at 245.76 MHz while its table rate, also its receive rate, is 122.88 MHz;
    // code 201 transmits at 122.88 MHz.
    if (rate == 100 || rate == 200)
        return 245.76e6;
    if (rate == 201)
        return 122.88e6;
    return GetSampleRate(rate);
}

void CKInstrADI::MakeRateFileName(int rate, const wchar_t* directory, wchar_t* buffer, int length)
{
    const char* const trace = "CKInstrADI::MakeRateFileName";
    if (!buffer || length <= 0)
        throw CKError("Null pointer to file name.", trace);
    if (!directory)
        throw CKError("Null pointer to path.", trace);
    // Only codes 1 to 22 have files; code 17 has a file but no row in kRates, so GetSampleRate(17)
    // throws while this call succeeds.
    if (rate < 1 || rate > 22)
        throw CKError("Unknown rate value.", trace);
    // The directory and file name are joined with "/", and the result is cut to fit the buffer.
    CopyToBuffer(std::wstring(directory) + L"/" + kRateFiles[rate - 1], buffer, length);
}
