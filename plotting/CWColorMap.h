#pragma once

#include <QImage>
#include <array>
#include <cstdint>
#include <vector>

// The small header of an 8-bit colour scale image: its size and its palette
// (256 entries 0x00RRGGBB).
struct CWColorScaleInfo
{
    int width = 0;
    int height = 0;
    std::array<std::uint32_t, 256> palette{};
};

// A colour map of 256 entries in one of six types (0 rainbow, 1 grey, 2 fire,
// 3 blue-white, 4 and 5 the persistence scales), each entry packed as
// 0x00RRGGBB, and the vertical colour scale drawn from it.
class CWColorMap
{
public:
    static constexpr int kNumTypes = 6;
    static constexpr int kNumEntries = 256;

    // Type 0; the entries are filled by CreateColorArray.
    CWColorMap() = default;

    // Stores the type (0-5; otherwise "Invalid type of color map.") and
    // refills the entries.
    void SetType(int newType);
    // Fills all 256 entries for the current type.
    void CreateColorArray();

    // The current type's 256 colours as a vertical scale: an Indexed8 image
    // whose width is rounded up to a multiple of 4, entry 0 in the bottom row
    // and 255 in the top row. A size below 1 throws "Invalid bitmap size.".
    QImage MakeColorScale(int width, int height) const;

    // The header of a colour scale of the given size ("Invalid image size."
    // when either is below 1).
    static CWColorScaleInfo MakeBITMAPINFOHEADER(int height, int width);
    // The header with the palette of the given type ("Invalid color map
    // type." outside 0-5, checked after the size).
    static CWColorScaleInfo MakeBITMAPINFO(int height, int width, int type);

    // Entry i of a map of the given type (no checks; the callers check).
    static std::uint32_t EntryColor(int type, int i);

    int type = 0;
    // Empty until the first CreateColorArray; then 256 entries.
    std::vector<std::uint32_t> colors;
};
