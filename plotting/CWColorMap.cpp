/*
 * Builds the 256 colours of each map type from a table of anchor colours, stepping linearly
 * between them, and draws the current type's colours as an indexed vertical scale. EntryColor
 * computes one entry. CreateColorArray and MakeBITMAPINFO fill whole tables with it, and
 * MakeColorScale gets its palette through MakeBITMAPINFO.
 */
#include "plotting/CWColorMap.h"

#include <cmath>

#include "core/CKError.h"

namespace {

struct Anchor
{
    int r, g, b;
};

struct MapType
{
    int step;          // entries between anchors (0: grey ramp)
    bool blackEntry0;  // entry 0 is black instead of the first anchor
    std::vector<Anchor> anchors;
};

// One row per type, in type order. Example: type 2 has six anchors 51 entries apart, so entry 255
// lands on its last anchor (white); type 0 has nine anchors 32 apart, so entry 255 is 31/32 of the
// way to white.
const MapType kTypes[CWColorMap::kNumTypes] = {
    {32, false, {{0, 0, 0}, {85, 0, 170}, {0, 0, 255}, {0, 220, 220}, {0, 255, 0}, {255, 255, 0},
                 {255, 180, 0}, {255, 0, 0}, {255, 255, 255}}},
    {0, false, {}},
    {51, false, {{0, 0, 0}, {127, 0, 0}, {255, 0, 0}, {255, 127, 0}, {255, 255, 0}, {255, 255, 255}}},
    {64, false, {{0, 0, 0}, {64, 0, 128}, {0, 0, 255}, {0, 255, 255}, {255, 255, 255}}},
    {42, true, {{0, 0, 255}, {0, 220, 220}, {0, 255, 0}, {255, 255, 0}, {255, 180, 0}, {255, 0, 0},
                {255, 255, 255}}},
    {51, true, {{0, 0, 255}, {0, 220, 220}, {0, 255, 0}, {255, 255, 0}, {255, 180, 0}, {255, 0, 0}}},
};

// The alpha byte stays 0; MakeColorScale adds it for its colour table.
std::uint32_t Pack(int r, int g, int b)
{
    return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

int Interpolate(int from, int to, int r, int n)
{
    // Integer division truncates: going from 0 to 85, step 16 of 32 gives 42.
    return from + (to - from) * r / n;
}

} // namespace

std::uint32_t CWColorMap::EntryColor(int type, int i)
{
    const MapType& map = kTypes[type];
    if (map.step == 0)
        return Pack(i, i, i);
    // In types 4 and 5 entry 0 is black; entry 1 onward follows the anchors.
    if (map.blackEntry0 && i == 0)
        return 0;
    const int last = static_cast<int>(map.anchors.size()) - 1;
    const int k = i / map.step;
    const int r = i % map.step;
    // Entries on an anchor, and those past the last anchor, take the anchor's
    // colour: the table is never read beyond its end.
    if (r == 0 || k >= last) {
        const Anchor& a = map.anchors[std::min(k, last)];
        return Pack(a.r, a.g, a.b);
    }
    const Anchor& a = map.anchors[k];
    const Anchor& b = map.anchors[k + 1];
    return Pack(Interpolate(a.r, b.r, r, map.step), Interpolate(a.g, b.g, r, map.step),
        Interpolate(a.b, b.b, r, map.step));
}

void CWColorMap::SetType(int newType)
{
    if (newType < 0 || newType >= kNumTypes)
        throw CKError("Invalid type of color map.", "CWColorMap::SetType");
    type = newType;
    try {
        CreateColorArray();
    } catch (CKError& e) {
        e.AddTrace("CWColorMap::SetType");
        throw;
    }
}

void CWColorMap::CreateColorArray()
{
    // type is public, so it is checked again here.
    if (type < 0 || type >= kNumTypes)
        throw CKError("Invalid type of color map.", "CWColorMap::CreateColorArray");
    colors.resize(kNumEntries);
    for (int i = 0; i < kNumEntries; ++i)
        colors[i] = EntryColor(type, i);
}

CWColorScaleInfo CWColorMap::MakeBITMAPINFOHEADER(int height, int width)
{
    if (height < 1 || width < 1)
        throw CKError("Invalid image size.", "CWColorMap::MakeBITMAPINFOHEADER");
    CWColorScaleInfo info;
    info.width = width;
    info.height = height;
    return info;
}

CWColorScaleInfo CWColorMap::MakeBITMAPINFO(int height, int width, int type)
{
    if (height < 1 || width < 1)
        throw CKError("Invalid image size.", "CWColorMap::MakeBITMAPINFO");
    if (type < 0 || type >= kNumTypes)
        throw CKError("Invalid color map type.", "CWColorMap::MakeBITMAPINFO");
    CWColorScaleInfo info = MakeBITMAPINFOHEADER(height, width);
    for (int i = 0; i < kNumEntries; ++i)
        info.palette[i] = EntryColor(type, i);
    return info;
}

QImage CWColorMap::MakeColorScale(int width, int height) const
{
    const char* where = "CWColorMap::MakeColorScale";
    if (width < 1 || height < 1)
        throw CKError("Invalid bitmap size.", where);
    // Rounds up to a multiple of 4: a width of 1 gives 4, 5 gives 8, and 8 stays 8.
    const int roundedWidth = ((width - 1) & ~3) + 4;
    CWColorScaleInfo info;
    try {
        info = MakeBITMAPINFO(height, roundedWidth, type);
    } catch (CKError& e) {
        e.AddTrace(where);
        throw;
    }
    QImage image(roundedWidth, height, QImage::Format_Indexed8);
    if (image.isNull())
        throw CKError(CKERR_ALLOC_MEMORY, where);
    QList<QRgb> table(kNumEntries);
    for (int i = 0; i < kNumEntries; ++i)
        table[i] = 0xFF000000u | info.palette[i];
    image.setColorTable(table);
    // Row i counted from the bottom holds index round(i x 255 / (height - 1)).
    for (int i = 0; i < height; ++i) {
        // Example: a height of 2 puts entry 0 in the bottom row and 255 in the top row; a height
        // of 1 holds only entry 0.
        const float index = height > 1 ? static_cast<float>(i) * 255.0f / static_cast<float>(height - 1) : 0.0f;
        const int entry = static_cast<int>(std::floor(index + 0.5f));
        uchar* line = image.scanLine(height - 1 - i);
        std::fill(line, line + roundedWidth, static_cast<uchar>(entry));
    }
    return image;
}
