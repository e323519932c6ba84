#pragma once

#include <cstdint>

#include "core/CKDateTime.h"

// The parameters of one IQ file as a reader found them. A reader's
// GetFileInfo overwrites the fields its format gives and leaves the others.
struct CKIQFileInfo
{
    bool isComplex = true;
    bool isFloatData = false;
    int32_t numMarkers = 0;
    int64_t numSamples = 0;
    float scale = 1.0f;          // 16-bit integer to sample value
    float attenuation = 0.0f;
    double sampleRate = 0.0;     // samples per second
    double centerFreq = 0.0;     // Hz
    double bandwidth = 0.0;      // Hz
    double timeOfFirstSample = 0.0;
    CKDateTime captureDateTime;
    CKDateTime referenceDateTime;

    // What a reader of complex samples that start at time 0 gives: the
    // capture and reference date-times are both dateTime.
    void SetCapture(int64_t samples, double rate, double center, float sampleScale, double span,
                    const CKDateTime& dateTime)
    {
        isComplex = true;
        numSamples = samples;
        sampleRate = rate;
        centerFreq = center;
        scale = sampleScale;
        bandwidth = span;
        timeOfFirstSample = 0.0;
        captureDateTime = dateTime;
        referenceDateTime = dateTime;
    }
};
