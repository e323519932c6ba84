/*
 * Maps a plot's palette index to a fixed, opaque Qt colour from an 18-entry table.
 */
#include "plotting/CWColors.h"

#include "core/CKError.h"

namespace {

constexpr QRgb kPalette[CWColors::kNumColors] = {
    qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(128, 128, 128), qRgb(255, 0, 0),
    qRgb(0, 160, 50), qRgb(0, 0, 255), qRgb(48, 48, 128), qRgb(70, 80, 255),
    qRgb(120, 140, 255), qRgb(255, 255, 0), qRgb(196, 196, 196), qRgb(96, 96, 96),
    qRgb(100, 100, 0), qRgb(64, 64, 64), qRgb(48, 128, 48), qRgb(36, 96, 36),
    qRgb(254, 100, 0), qRgb(127, 50, 0),
};

} // namespace

QRgb CWColors::GetRGBColor(int index)
{
    // An index outside the table is refused before the table is read.
    if (index < 0 || index >= kNumColors)
        throw CKError("Invalid color.", "CWColors::GetRGBColor");
    return kPalette[index];
}
