#pragma once

#include <cstdint>
#include <string>

#include "core/CKComplex.h"
#include "iqfiles/tests/IQTestBytes.h"
#include "tests/support/CKTempDir.h"

// Small files of every format the data managers read, written into one
// temporary folder. Each holds two samples (three for the time, I, Q text).
class DataMgrTestFiles
{
public:
    DataMgrTestFiles()
    {
        using iqtest::Bytes;
        using iqtest::Int16Pairs;
        Put("a.iqbin", Bytes<int32_t>(1) + Bytes<int32_t>(2) + Bytes(1e6) + Bytes(0.0) + Bytes(2.4e9) + Bytes(1.0f)
                           + Bytes(-1.0f) + Bytes(0.5f) + Bytes(0.25f));
        Put("a.iqtxt", "IQTxt v1\nNumSamples            2\nSampleRate 1000000.000\nCenterFreq 2400000000.000\n"
                       "1.000000e+00 -1.000000e+00\n5.000000e-01 2.500000e-01\n");
        Put("a.wv", "{TYPE: SMU-WV,0}{DATE:2024-1-2;03:04:05}{CLOCK:1000000.000000}{LEVEL OFFS:0.0, 0.0}"
                    "{FREQUENCY:2400000000.000000}{SAMPLES:2}{WAVEFORM-9:#"
                + Int16Pairs({ 32767, 0, 0, -32767 }) + "}");
        Put("cap.wvh", "{TYPE:RAW16LE}{COMPONENTS:IQ}{RESOLUTION:16}{DATE:2024-1-2;03:04:05}"
                       "{CLOCK:1000000.000000}{REFLEVEL:10.00}{FREQUENCY:2400000000.000000}");
        Put("cap.wvd", Int16Pairs({ 32767, 0, 0, -32767 }));
        Put("cap.siqh", "RSASIQHT:1,0\nNumberFormat:IQ-Int16\nDataScale:0.0001\nDataEndian:Little\n"
                        "SampleRate:1000000\nCenterFrequency:2400000000\nAcqBandwidth:800000\n"
                        "TimeRefWallTime:2024-01-02T03:04:05.5\n");
        Put("cap.siqd", Int16Pairs({ 10000, 0, -20000, 5 }));
        Put("cap.xhdr", "<capture sample_rate=\"1e6\" scale_factor=\"1.52587890625e-05\" center_frequency=\"2.4 GHz\" "
                        "acquisition_bandwidth=\"800 kHz\" start_capture=\"2024:032:03:04:05.5\"/>"
                        "<data samples=\"2\" data_encoding=\"int16\"/>");
        Put("cap.xdat", Int16Pairs({ 1, -1, 0, 0 }));
        Put("ag.bin.txt", "YScale\t3.0517578125e-05\nXDelta\t1e-06\nInputCenter\t1e9\nXStart\t-0.001\n");
        Put("ag.bin", Int16Pairs({ 16384, -16384, 0, 16384 }));
        Put("vsa.txt", "XDelta\t1e-06\nInputCenter\t1e9\nY\n0.1\t0.2\n0.3\t0.4\n");
        Put("adi.txt", AdiVsaText("1.000000000E-06"));
        Put("adiusec.txt", AdiVsaText("1.0"));
        Put("dpg.txt", "100\n-200\n300\n400\n");
        Put("iq.txt", "0.1,0.2\n0.3,0.4\n");
        Put("tiq.txt", "0,0.1,0.2\n0.001,0.3,0.4\n0.002,0.5,0.6\n");
        Put("tiq.csv", "0,0.1,0.2\n0.001,0.3,0.4\n0.002,0.5,0.6\n");
    }

    // The full name of a file in the folder.
    std::wstring Name(const std::string& file) const { return iqtest::Wide(dir.File(file)); }
    void Put(const std::string& file, const std::string& bytes) const { CKTempDir::WriteBytes(dir.File(file), bytes); }

private:
    static std::string AdiVsaText(const std::string& xDelta)
    {
        return "InputZoom\tTRUE\nInputCenter\t1000000000.0\nXDelta\t" + xDelta
            + "\nXDomain\t2\nXUnit\tSec\nFreqValidMax\t1000500000.0\nFreqValidMin\t999500000.0\nXStart\t0.0\nY\n"
              "5.000000e-01,-2.500000e-01\n1.000000e-01,2.000000e-01\n";
    }

    CKTempDir dir;
};

// What the information and a whole read of one file must give.
struct DataMgrFormatCase
{
    const char* file;
    int txtType;          // the text type set before the name
    int type;             // the input file type the name gets
    int64_t numSamples;
    double infoRate;      // the information's sampleRate and centerFreq
    double infoCenter;
    double recordRate;    // the record's sampleRate and centerFreq after the read (-1: left as it was)
    double recordCenter;
    double samplesRate;   // the sample rate of the samples read
    CKComplex first;
    bool keepsDateTime;   // the samples keep the record's date-time
};
