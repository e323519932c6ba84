#pragma once

// The model codes the IIO driver operates (see CKInstrADI for the full table).
namespace CKInstrIIOModel {

enum : int {
    ADRV9361 = 2,
    AD9371 = 4,
    ADRV9009 = 5,
    AD9081 = 9,
    FMCDAQ2 = 10,
    FMCOMMS3 = 12,
    AD9082 = 14,
    AD9172 = 15,
    PLUTO_2R2T = 16,
};

inline bool IsAD9361Family(int model)
{
    return model == ADRV9361 || model == FMCOMMS3 || model == PLUTO_2R2T;
}

inline bool IsAD908x(int model)
{
    return model == AD9081 || model == AD9082;
}

} // namespace CKInstrIIOModel
