#pragma once

#include "core/CKCArrayTD.h"

// What the settings of the image plot windows are resolved against: the
// rate, length, span and kind of the block shown. A settings dialog gets it
// with its record, so that it can refuse what the computation would refuse.
struct CWBlockShape
{
    double sampleRate = 0.0;
    int numPoints = 0;
    double span = 0.0;
    bool isComplex = true;

    // A block with a rate and samples (none before the first block).
    bool Known() const { return sampleRate > 0.0 && numPoints > 0; }

    static CWBlockShape Of(const CKCArrayTD& block)
    {
        return { block.GetSampleRate(), block.GetNumPoints(), block.GetSpan(), block.IsComplex() };
    }

    bool operator==(const CWBlockShape&) const = default;
};
