#pragma once

#include <cmath>
#include <memory>

#include "core/CKCArrayTD.h"

// A tone a quarter of the way up the band, 2^14 samples at 10 MHz around
// 2.4 GHz: a block every plot kind can show.
inline std::unique_ptr<CKCArrayTD> QuarterBandToneBlock()
{
    constexpr int n = 1 << 14;
    auto block = std::make_unique<CKCArrayTD>(n);
    for (int i = 0; i < n; ++i) {
        const double phase = 2 * M_PI * 0.25 * i;
        block->GetData()[i] = { static_cast<float>(std::cos(phase)), static_cast<float>(std::sin(phase)) };
    }
    block->SetSampleRate(10e6);
    block->SetCenterFreq(2.4e9);
    return block;
}
