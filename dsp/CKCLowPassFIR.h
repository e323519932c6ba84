#pragma once

#include <memory>

#include "core/CKCArrayTD.h"

class CKCFIR;

// A fixed 239-tap complex low-pass filter chosen by its type T, the pass band
// in percent of the sample rate (-T % .. +T %): types 2 .. 20 and 22, 24, ...,
// 40. Circular and centred like every filter here. The taps of a new type are
// loaded by the next Compute. Not thread-safe.
class CKCLowPassFIR
{
public:
    CKCLowPassFIR();
    ~CKCLowPassFIR();
    CKCLowPassFIR(const CKCLowPassFIR&) = delete;
    CKCLowPassFIR& operator=(const CKCLowPassFIR&) = delete;

    void SetType(int type);
    int GetType() const { return filterType; }
    // Borrowed; must stay alive until Compute.
    void SetInput(const CKCArrayTD* newInput) { input = newInput; }
    // Filters the input into the output, which takes the input's rate, time
    // of the first sample, centre frequency and span.
    void Compute();
    // Lent; null before the first computation.
    CKCArrayTD* GetOutput() { return output.get(); }

private:
    bool tapsDirty = true;
    int filterType = 0;
    const CKCArrayTD* input = nullptr;
    std::unique_ptr<CKCArrayTD> output;
    std::unique_ptr<CKCFIR> fir;
};
