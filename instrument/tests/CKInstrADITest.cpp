/*
 * Checks the fixed lookups of CKInstrADI. These map model codes to names and full-scale levels,
 * map rate codes to sample rates and spans, and build rate filter file names. The tests also cover
 * the errors raised for codes outside those tables and the trace each error carries. Each table is
 * walked row by row and streams the code into every expectation, so a failure names the code that
 * broke.
 */
#include "instrument/CKInstrADI.h"

#include "tests/support/CKCatchError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring ModelName(int model)
{
    // The buffer starts with text so that an unknown model is seen to overwrite it with an empty
    // name rather than leave it as it was.
    wchar_t buffer[260] = L"untouched";
    CKInstrADI::GetModelName(model, buffer, 260);
    return buffer;
}

TEST(CKInstrADI, ModelTable)
{
    struct Row {
        int code;
        const wchar_t* name;
        float fullScale;
    };
    // Codes 0, 21 and -1 are outside the model table: they give an empty name and a full scale of
    // 1.0, and they raise no error.
    const Row rows[] = {
        {1, L"FMCOMMS4", 1.0f},      {2, L"ADRV9361", 1.0f},     {3, L"Pluto", 0.5f},
        {4, L"AD9371", 0.7071f},     {5, L"ADRV9009", 0.7071f},  {6, L"Generic IIO", 1.0f},
        {7, L"ADRV9002", 1.0f},      {8, L"Koltar-F1000", 1.0f}, {9, L"AD9081", 0.7071f},
        {10, L"FMC-DAQ2", 0.7071f},  {11, L"AD9467", 2.0f},      {12, L"FMCOMMS3", 1.0f},
        {13, L"FMCOMMS11", 1.4142f}, {14, L"AD9082", 0.7071f},   {15, L"AD9172", 1.0f},
        {16, L"Pluto 2R 2T", 1.0f},  {17, L"ADRV9364", 1.0f},    {18, L"AD9986", 0.7071f},
        {19, L"ADRV9040", 1.0f},     {20, L"BytePipe x9002", 1.0f},
        {0, L"", 1.0f},              {21, L"", 1.0f},            {-1, L"", 1.0f},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ModelName(r.code), r.name) << r.code;
        // Floats are compared exactly, so each table value must match the stored constant bit for
        // bit, for example 0.7071f.
        EXPECT_EQ(CKInstrADI::GetFullScale(r.code), r.fullScale) << r.code;
    }
}

TEST(CKInstrADI, ModelNameBufferLimits)
{
    // A length of 0 leaves the buffer as it was, and a null buffer is ignored. A length of 4 holds
    // three characters and the terminator, so "Koltar-F1000" comes back as "Kol".
    wchar_t buffer[4] = L"abc";
    CKInstrADI::GetModelName(8, buffer, 0);
    EXPECT_EQ(std::wstring(buffer), L"abc");
    CKInstrADI::GetModelName(8, nullptr, 10);
    CKInstrADI::GetModelName(8, buffer, 4);
    EXPECT_EQ(std::wstring(buffer), L"Kol");
}

TEST(CKInstrADI, RateTable)
{
    struct Row {
        int code;
        double rate, span;
    };
    // Code 17 has no row here: it has no rate and throws below, yet MakeRateFileName still names a
    // user filter file for it.
    const Row rows[] = {
        {1, 2e6, 1.64e6},         {2, 5e6, 4e6},             {3, 8e6, 6.4e6},         {4, 10e6, 8e6},
        {5, 12e6, 9.6e6},         {6, 20e6, 16e6},           {7, 24e6, 19.2e6},       {8, 25e6, 20e6},
        {9, 30e6, 24e6},          {10, 40e6, 32e6},          {11, 15.36e6, 12.288e6}, {12, 30.72e6, 24.576e6},
        {13, 1.625e6, 1.15e6},    {14, 3.25e6, 2.3e6},       {15, 6.5e6, 4.7e6},      {16, 20e6, 20e6},
        {18, 14e6, 11.2e6},       {19, 28e6, 21e6},          {20, 15.170823e6, 12e6}, {21, 16.081611e6, 12.8e6},
        {22, 50e6, 40e6},         {100, 122.88e6, 118e6},    {200, 245.76e6, 200e6},  {201, 122.88e6, 118e6},
        {300, 15.36e6, 9.2e6},    {400, 250e6, 200e6},       {401, 1.5e9, 1.2e9},     {402, 1.47456e9, 1.18e9},
        {405, 245.76e6, 200e6},   {406, 307.2e6, 250e6},     {407, 625e6, 500e6},     {500, 500e6, 200e6},
        {501, 1e9, 400e6},        {600, 250e6, 100e6},       {700, 1.96608e9, 800e6}, {800, 368.64e6, 294e6},
        {801, 375e6, 300e6},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(CKInstrADI::GetSampleRate(r.code), r.rate) << r.code;
        EXPECT_EQ(CKInstrADI::GetSpan(r.code), r.span) << r.code;
        EXPECT_EQ(CKInstrADI::GetRcvrSpan(r.code), r.span) << r.code;
        // Codes 100 to 201 are left out here because their receive and transmit rates can differ;
        // the next test checks them one by one.
        if (r.code < 100 || r.code > 201) {
            EXPECT_EQ(CKInstrADI::GetRcvrSampleRate(r.code), r.rate) << r.code;
            EXPECT_EQ(CKInstrADI::GetXmtrSampleRate(r.code), r.rate) << r.code;
        }
    }
}

TEST(CKInstrADI, ReceiveAndTransmitRatesDifferForBootConfigurations)
{
    EXPECT_EQ(CKInstrADI::GetRcvrSampleRate(100), 122.88e6);
    EXPECT_EQ(CKInstrADI::GetXmtrSampleRate(100), 245.76e6);
    EXPECT_EQ(CKInstrADI::GetRcvrSampleRate(200), 245.76e6);
    EXPECT_EQ(CKInstrADI::GetXmtrSampleRate(200), 245.76e6);
    EXPECT_EQ(CKInstrADI::GetRcvrSampleRate(201), 122.88e6);
    EXPECT_EQ(CKInstrADI::GetXmtrSampleRate(201), 122.88e6);
}

TEST(CKInstrADI, CodesWithoutARateThrow)
{
    // The codes sit in the gaps between the table's ranges and beyond its ends; rfind at position
    // 0 checks that the call stack begins with the function that threw.
    for (int code : {0, 17, 23, 99, 403, 404, 802, 900, -1}) {
        CKError e = CatchError([&] { CKInstrADI::GetSampleRate(code); });
        EXPECT_EQ(e.GetMessageUTF8(), "Invalid filter / sample rate configuration.") << code;
        EXPECT_EQ(e.GetCallStack().rfind("CKInstrADI::GetSampleRate", 0), 0u) << e.GetCallStack();
        e = CatchError([&] { CKInstrADI::GetSpan(code); });
        EXPECT_EQ(e.GetMessageUTF8(), "Invalid filter / sample rate configuration.") << code;
        EXPECT_EQ(e.GetCallStack().rfind("CKInstrADI::GetSpan", 0), 0u) << e.GetCallStack();
        EXPECT_THROW(CKInstrADI::GetXmtrSampleRate(code), CKError);
        EXPECT_THROW(CKInstrADI::GetRcvrSampleRate(code), CKError);
    }
}

TEST(CKInstrADI, RateFileNames)
{
    wchar_t buffer[2048];
    // The directory always gets a '/' added, even after a trailing backslash. Code 20's rate is
    // written with 'p' for the decimal point.
    CKInstrADI::MakeRateFileName(6, L"C:\\Baseband\\", buffer, 2048);
    EXPECT_EQ(std::wstring(buffer), L"C:\\Baseband\\/AD9361_20Msps.ftr");
    CKInstrADI::MakeRateFileName(17, L"/opt/bb", buffer, 2048);
    EXPECT_EQ(std::wstring(buffer), L"/opt/bb/AD9361_user.ftr");
    CKInstrADI::MakeRateFileName(1, L"d", buffer, 2048);
    EXPECT_EQ(std::wstring(buffer), L"d/AD9361_2Msps.ftr");
    CKInstrADI::MakeRateFileName(22, L"d", buffer, 2048);
    EXPECT_EQ(std::wstring(buffer), L"d/AD9361_50Msps.ftr");
    CKInstrADI::MakeRateFileName(20, L"d", buffer, 2048);
    EXPECT_EQ(std::wstring(buffer), L"d/AD9361_DOCSIS_15p170823Msps.ftr");
    // A length of 8 keeps seven characters and the terminator, so the name is cut to "dir/AD9".
    CKInstrADI::MakeRateFileName(6, L"dir", buffer, 8);
    EXPECT_EQ(std::wstring(buffer), L"dir/AD9");
}

TEST(CKInstrADI, RateFileNameErrorsInOrder)
{
    wchar_t buffer[64];
    struct Case {
        int code;
        const wchar_t* dir;
        wchar_t* buffer;
        int length;
        const char* message;
    };
    // The argument checks run in order: a null buffer or a zero length first, then a null
    // directory, then the code. Code 100 has a rate but no file name, so it still gives "Unknown
    // rate value."
    const Case cases[] = {
        {0, nullptr, nullptr, 64, "Null pointer to file name."},
        {0, nullptr, buffer, 0, "Null pointer to file name."},
        {0, nullptr, buffer, 64, "Null pointer to path."},
        {0, L"d", buffer, 64, "Unknown rate value."},
        {23, L"d", buffer, 64, "Unknown rate value."},
        {100, L"d", buffer, 64, "Unknown rate value."},
    };
    for (const Case& c : cases) {
        CKError e = CatchError([&] { CKInstrADI::MakeRateFileName(c.code, c.dir, c.buffer, c.length); });
        EXPECT_EQ(e.GetMessageUTF8(), c.message);
        // Unlike the rate lookups, whose traces only begin with the function's name, these errors
        // carry MakeRateFileName's trace alone.
        EXPECT_EQ(e.GetCallStack(), "CKInstrADI::MakeRateFileName\n");
    }
}

} // namespace
