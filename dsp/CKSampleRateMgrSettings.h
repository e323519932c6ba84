#pragma once

class CKAppSettings;

// The settings of one channel's processing chain (CKSampleRateMgr). Each is
// saved under the channel's prefix, "SampleRateMgr:" and its key words, such
// as "Rcvr:0:SampleRateMgr:Filter type".
class CKSampleRateMgrSettings
{
public:
    bool doFreqShiftFirst = false;     // "Do freq shift first"
    bool interpolationOn = false;      // "Interpolation on"
    int interpolationRate = 1;         // "Interpolation rate"
    bool decimationOn = false;         // "Decimation on"
    int decimationRate = 1;            // "Decimation rate"
    bool arbResampleOn = false;        // "Arb resample on"
    double arbResampleOutputRate = 0;  // "Arb resample output rate", samples per second
    bool freqShiftOn = false;          // "Freq shift on"
    double freqShiftValue = 0;         // "Freq shift value", Hz
    bool timeShiftOn = false;          // "Time shift on"
    double timeDelay = 0;              // "Time delay", seconds, circular
    bool phaseAdjustOn = false;        // "Phase adjust on"
    float phaseDeg = 0;                // "Phase (Deg)"
    bool filterOn = false;             // "Filter on"
    int filterType = 0;                // "Filter type", a CKCLowPassFIR type
    bool gainAdjustOn = false;         // "Gain adjust on"
    float gainDB = 0;                  // "Gain (dB)"
    bool noiseOn = false;              // "Noise on"
    float noiseLevel = -100;           // "Noise level", dBm/Hz
    bool samplesLimitOn = false;       // "Samples limit on"
    int maxSamples = 100000;           // "Max samples"

    // Writes the 21 values in the order above. A null settings object does
    // nothing; a null prefix counts as empty.
    void SaveSettings(CKAppSettings* settings, const wchar_t* prefix) const;
    // Reads the keys that are present and leaves the other fields as they are.
    void RecallSettings(CKAppSettings* settings, const wchar_t* prefix);

    bool operator==(const CKSampleRateMgrSettings&) const = default;

private:
    // Calls visit(key words, field) for the 21 fields in their saved order.
    template <class Record, class Visit>
    static void ForEachField(Record& record, Visit visit);
};
