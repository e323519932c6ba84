#pragma once

// One power-in-band measurement band: its settings and its last result.
class CKPiBMeasBand
{
public:
    CKPiBMeasBand() = default;

    // Copies every field; a null source changes nothing.
    void Set(const CKPiBMeasBand* source);
    // Restarts the averaging and forgets the result.
    void ClearResults();

    bool on = false;
    double offset = 0.0; // band centre relative to the spectrum's centre, Hz
    double bandwidth = 1e6; // Hz
    bool avgOn = false;
    int numAvgs = 1;
    int avgsSoFar = 0;
    bool resultValid = false;
    double spectrumCenter = 0.0; // absolute centre of the last spectrum, Hz
    float powerW = 0.0f;
    float powerdBm = 0.0f; // 10 log10 W + 30; -200 for 0 W or less
};
