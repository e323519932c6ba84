#pragma once

#include "core/CKCArrayTD.h"

// What the settings of a spectrum computation are resolved against: the
// rate, length, span and kind of a block. A settings dialog gets the shape of
// the block shown with its record, so that it can refuse what the
// computation would refuse.
struct CKBlockShape
{
    double sampleRate = 0.0;
    int numPoints = 0;
    double span = 0.0;
    bool isComplex = true;

    // A block with a rate and samples (none before the first block).
    bool Known() const { return sampleRate > 0.0 && numPoints > 0; }

    static CKBlockShape Of(const CKCArrayTD& block)
    {
        return { block.GetSampleRate(), block.GetNumPoints(), block.GetSpan(), block.IsComplex() };
    }

    bool operator==(const CKBlockShape&) const = default;
};
