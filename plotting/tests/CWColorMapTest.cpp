/*
 * Tests the colours the image plots draw with. A fixed palette is indexed 0 to 17, and colour maps
 * of types 0 to 5 each hold 256 entries. A colour scale image runs through the map entries from
 * bottom to top, and bitmap rows turn floats between two limits into map entries. Refused calls
 * raise CKError, caught with CatchError, and leave the earlier type or size in place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "plotting/CWBitmap.h"
#include "plotting/CWColorMap.h"
#include "plotting/CWColors.h"
#include "tests/support/CKCatchError.h"

TEST(CWColorMapTest, Palette)
{
    EXPECT_EQ(CWColors::GetRGBColor(0), qRgb(0, 0, 0));
    EXPECT_EQ(CWColors::GetRGBColor(10), qRgb(196, 196, 196));
    EXPECT_EQ(CWColors::GetRGBColor(17), qRgb(127, 50, 0));
    // -1 and 18 bracket the valid palette indices 0 to 17.
    for (int index : {-1, 18}) {
        const CKError e = CatchError([&] { CWColors::GetRGBColor(index); });
        EXPECT_EQ(e.GetMessageUTF8(), "Invalid color.");
        EXPECT_EQ(e.GetCallStack(), "CWColors::GetRGBColor\n");
    }
}

TEST(CWColorMapTest, Entries)
{
    struct Case
    {
        int type, entry;
        std::uint32_t color;
    };
    // Entries are 0xRRGGBB without alpha. For example, grey type 1 at entry 200 is 0xC8C8C8, which
    // is 200 in each channel.
    const Case cases[] = {
        {0, 0, 0x000000}, {0, 16, 0x2A0055}, {0, 32, 0x5500AA}, {0, 255, 0xFFF7F7},
        {1, 200, 0xC8C8C8}, {2, 255, 0xFFFFFF}, {2, 51, 0x7F0000}, {3, 192, 0x00FFFF},
        {4, 0, 0x000000}, {4, 1, 0x0005FF}, {4, 252, 0xFFFFFF}, {4, 255, 0xFFFFFF},
        {5, 0, 0x000000}, {5, 1, 0x0004FF}, {5, 255, 0xFF0000},
    };
    CWColorMap map;
    for (const Case& c : cases) {
        map.SetType(c.type);
        ASSERT_EQ(map.colors.size(), 256u);
        EXPECT_EQ(map.colors[c.entry], c.color) << "type " << c.type << " entry " << c.entry;
    }
    // After the refused SetType(6), the type stays 5, the last one set successfully.
    const CKError e = CatchError([&] { map.SetType(6); });
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid type of color map.");
    EXPECT_EQ(map.type, 5);
}

TEST(CWColorMapTest, ColorScaleRunsFromEntryZeroAtTheBottomToTheTop)
{
    CWColorMap map;
    map.SetType(0);
    // The requested widths 10 and 13 come back as 12 and 16, the next multiples of 4. At height
    // 256, the row r up from the bottom holds index r.
    const QImage scale = map.MakeColorScale(10, 256);
    ASSERT_EQ(scale.format(), QImage::Format_Indexed8);
    EXPECT_EQ(scale.width(), 12);
    EXPECT_EQ(scale.height(), 256);
    for (int row = 0; row < 256; ++row)
        ASSERT_EQ(scale.pixelIndex(11, 255 - row), row);
    // The top-left pixel carries entry 255 with opaque alpha.
    EXPECT_EQ(scale.pixel(0, 0), 0xFF000000u | map.colors[255]);

    const QImage small = map.MakeColorScale(13, 120);
    EXPECT_EQ(small.width(), 16);
    EXPECT_EQ(small.pixelIndex(0, 119), 0);
    EXPECT_EQ(small.pixelIndex(0, 0), 255);
    // At height 120, y 60 is 59 rows up from the bottom: 59 × 255 / 119 ≈ 126.43, which rounds to
    // index 126.
    EXPECT_EQ(small.pixelIndex(0, 60), static_cast<int>(std::floor(59 * 255.0f / 119 + 0.5f)));
    // A scale one row high holds only index 0.
    EXPECT_EQ(map.MakeColorScale(4, 1).pixelIndex(0, 0), 0);

    const CKError e = CatchError([&] { map.MakeColorScale(0, 10); });
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid bitmap size.");
    // A zero width is refused as an image size. A valid 4 by 4 size with 9 as its third argument
    // is refused as a colour map type.
    EXPECT_EQ(CatchError([] { CWColorMap::MakeBITMAPINFO(0, 4, 9); }).GetMessageUTF8(), "Invalid image size.");
    EXPECT_EQ(CatchError([] { CWColorMap::MakeBITMAPINFO(4, 4, 9); }).GetMessageUTF8(), "Invalid color map type.");
}

TEST(CWColorMapTest, BitmapRowsPickMapEntries)
{
    CWColorMap map;
    map.SetType(1); // grey: entry i is (i, i, i)
    CWBitmap bitmap;
    bitmap.SetSize(8, 2);
    const std::vector<float> row{-50, -150, 10, -100, 0, NAN, INFINITY, -INFINITY};
    // The top limit is 0 and the bottom -100. -50 maps to 127.5 and rounds to 128. Values below
    // the bottom, at the bottom or NaN give 0, while values at or above the top give 255.
    bitmap.SetRow(1, row.data(), 8, 0, -100, &map);
    const std::vector<int> entries{128, 0, 255, 0, 255, 0, 255, 0};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(bitmap.pixels[8 + i], qRgb(entries[i], entries[i], entries[i])) << i;
        EXPECT_EQ(bitmap.pixels[i], qRgb(0, 0, 0)); // row 0 untouched
    }
    // Row 1 is the top row of the picture.
    const QImage image = bitmap.MakeImage();
    EXPECT_EQ(image.pixel(0, 0), qRgb(128, 128, 128));
    EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 0));

    // Equal limits: at or above the top is 255, the rest 0.
    bitmap.SetRow(0, row.data(), 8, -100, -100, &map);
    EXPECT_EQ(bitmap.pixels[0], qRgb(255, 255, 255));
    EXPECT_EQ(bitmap.pixels[1], qRgb(0, 0, 0));

    bitmap.SetSize(8, 2); // same size: content kept
    EXPECT_EQ(bitmap.pixels[8], qRgb(128, 128, 128));
    // ResetContent clears the kept content back to black.
    bitmap.ResetContent();
    EXPECT_EQ(bitmap.pixels[8], qRgb(0, 0, 0));
}

TEST(CWColorMapTest, BitmapRefusesBadArguments)
{
    CWColorMap map;
    map.SetType(0);
    CWBitmap bitmap;
    bitmap.SetSize(4, 3);
    const std::vector<float> row(4, 0.0f);
    struct Case
    {
        const char* message;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"Invalid number of rows.", [&] { bitmap.SetSize(4, 0); }},
        {"Invalid number of points.", [&] { bitmap.SetSize(0, 3); }},
        {"Invalid row index.", [&] { bitmap.SetRow(3, row.data(), 4, 1, 0, &map); }},
        {"Null pointer to row data.", [&] { bitmap.SetRow(0, nullptr, 4, 1, 0, &map); }},
        {"Invalid number of points.", [&] { bitmap.SetRow(0, row.data(), 3, 1, 0, &map); }},
        {"Null pointer to color map.", [&] { bitmap.SetRow(0, row.data(), 4, 1, 0, nullptr); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CatchError(c.call).GetMessageUTF8(), c.message);
    // None of the refused SetSize calls changed the 4 by 3 size.
    EXPECT_EQ(bitmap.points, 4);
    EXPECT_EQ(bitmap.rows, 3);
}
