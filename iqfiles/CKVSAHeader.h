#pragma once

#include <string_view>

// The header keywords of vector signal analysis exports (Agilent ".bin.txt",
// Agilent and ADI VSA text): each is taken from the first line that gives it.
struct CKVSAHeader
{
    bool hasYScale = false, hasXDelta = false, hasCenter = false, hasMin = false, hasMax = false, hasXStart = false;
    float yScale = 0.0f;     // read from its first digit: a minus sign is skipped
    double xDelta = 0.0;     // seconds between samples
    double inputCenter = 0.0;
    double freqValidMin = 0.0;
    double freqValidMax = 0.0;
    double xStart = 0.0;     // the data's time origin is -XStart

    void Scan(std::string_view line, bool withYScale);
    bool Complete(bool withYScale) const
    {
        return (hasYScale || !withYScale) && hasXDelta && hasCenter && hasMin && hasMax && hasXStart;
    }
    // 1 / XDelta times multiplier; 0 when XDelta is 0.
    double SampleRate(double multiplier = 1.0) const;
    // The valid band's width, limited to the sample rate (the sample rate when
    // the band is not given or is empty).
    double Bandwidth(double sampleRate) const;
    // Fails with message when a value is not finite or XDelta is not above 0.
    void Check(const char* message) const;
};
