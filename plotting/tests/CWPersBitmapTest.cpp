/*
 * Checks CWPersBitmap through its public accessors and fields: the rounding of values to rows at
 * the edges, the cells each column's trace takes, growth and decay under the persistence types,
 * the colours UpdateImage writes, the messages NewData refuses with, and bit-for-bit agreement
 * with CWPersBitmapLiteral. IdentityColors makes each pixel's colour equal its count, so images
 * can be checked against counts directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <algorithm>
#include <random>
#include <vector>

#include "core/CKError.h"
#include "plotting/CWPersBitmap.h"
#include "plotting/tests/CWPersBitmapLiteral.h"
#include "tests/support/CKCatchError.h"

namespace {

// Colour i is i itself, so a pixel shows its count.
std::vector<std::uint32_t> IdentityColors()
{
    std::vector<std::uint32_t> colors(256);
    for (int i = 0; i < 256; i++)
        colors[i] = static_cast<std::uint32_t>(i);
    return colors;
}

// The rows of column c that the last trace marked, as a 0/1 list bottom up.
std::vector<int> MarkedRows(const CWPersBitmap& bitmap, int c)
{
    // Reading each column as one run from GetTraceLow to GetTraceHigh assumes the trace leaves no
    // gap inside a column.
    std::vector<int> marked(bitmap.GetHeight(), 0);
    for (int r = bitmap.GetTraceLow(c); r <= bitmap.GetTraceHigh(c); r++)
        marked[r] = 1;
    return marked;
}

} // namespace

TEST(CWPersBitmapTest, ValueToRowEdges)
{
    // 11 rows over 0 .. 10 dBm: one row per dB.
    const float scale = 10.0f / 10.0f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        int row;
    } cases[] = {
        { -5.0f, 0 }, { 0.0f, 0 }, { 10.0f, 10 }, { 30.0f, 10 }, // at or beyond the ends
        { 3.2f, 4 }, { 3.9f, 4 }, { 3.5f, 4 },                   // strictly between rows 3 and 4
        { 2.0f, 2 }, { 3.0f, 4 },                                 // on a row: 2.5 -> 2 and 3.5 -> 4, halves to even
        { nan, 0 }, { inf, 10 }, { -inf, 0 },
    };
    // With min 0 and scale 1 each value becomes value + 0.5, rounded to nearest with ties to even,
    // then held in 0 to 10: 3.2 gives 3.7 and row 4.
    for (const Case& c : cases)
        EXPECT_EQ(CWPersBitmap::ValueToRow(c.value, 0.0f, scale, 11), c.row) << c.value;
}

TEST(CWPersBitmapTest, TraceShapes)
{
    CWPersBitmap bitmap;
    bitmap.SetSize(3, 11);
    // Flat: one row across the width.
    const float flat[] = { 4.0f, 4.0f, 4.0f };
    // Over 11 rows from 0 to 10, 4.0 becomes 4.5, which rounds to the even row 4 in every column.
    bitmap.NewData(flat, 3, 10.0f, 0.0f);
    for (int c = 0; c < 3; c++) {
        EXPECT_EQ(bitmap.GetTraceLow(c), 4);
        EXPECT_EQ(bitmap.GetTraceHigh(c), 4);
    }
    // A climb of 5 rows from column 0 to 1 marks 6 cells, changing column
    // once after two steps: rows 1..3 in column 0 and 4..6 in column 1; the
    // fall of 6 rows to column 2 marks rows 4..6 of column 1 (6 from before)
    // and rows 0..3 of column 2.
    const float steps[] = { 0.8f, 5.8f, -1.0f };
    // 0.8 and 5.8 land on rows 1 and 6; -1.0 lies below the minimum and is held at row 0.
    bitmap.NewData(steps, 3, 10.0f, 0.0f);
    EXPECT_EQ(MarkedRows(bitmap, 0), (std::vector<int> { 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(MarkedRows(bitmap, 1), (std::vector<int> { 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0 }));
    EXPECT_EQ(MarkedRows(bitmap, 2), (std::vector<int> { 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0 }));
}

TEST(CWPersBitmapTest, GrowthDecayAndTypes)
{
    CWPersBitmap bitmap;
    bitmap.SetSize(2, 3);
    const float low[] = { -10.0f, -10.0f };
    const float high[] = { 10.0f, 10.0f };

    bitmap.SetPersistenceType(0);
    bitmap.NewData(low, 2, 10.0f, -10.0f);
    // Over 3 rows from -10 to 10, low lands on row 0 and high on row 2, so cell 0 (row 0, column
    // 0) is hit only by this first call.
    EXPECT_FLOAT_EQ(bitmap.GetPersistence()[0], 1.7f); // one hit from 0
    for (int i = 0; i < 20; i++)
        bitmap.NewData(high, 2, 10.0f, -10.0f);
    EXPECT_FLOAT_EQ(bitmap.GetPersistence()[0], 1.7f); // infinite: never fades

    bitmap.SetPersistenceType(3);
    EXPECT_EQ(bitmap.decay, 1.0f / 6.0f);
    bitmap.NewData(high, 2, 10.0f, -10.0f);
    EXPECT_FLOAT_EQ(bitmap.GetPersistence()[0], 1.7f - 1.0f / 6.0f);
    for (int i = 0; i < 20; i++)
        bitmap.NewData(high, 2, 10.0f, -10.0f);
    // Twenty-one decays of 1/6 remove 3.5, more than the 1.7 the cell held.
    EXPECT_EQ(bitmap.GetPersistence()[0], 0.0f); // clipped at 0

    bitmap.SetPersistenceType(7); // unknown: unchanged
    EXPECT_EQ(bitmap.persistenceType, 3);
    EXPECT_EQ(bitmap.decay, 1.0f / 6.0f);

    // Many hits approach 255 and never pass it.
    bitmap.SetPersistenceType(0);
    for (int i = 0; i < 3000; i++)
        bitmap.NewData(high, 2, 10.0f, -10.0f);
    // Index 5 is row 2, column 1 of the grid two columns wide, the cell that high hits on every
    // call.
    EXPECT_LE(bitmap.GetPersistence()[5], 255.0f);
    EXPECT_GT(bitmap.GetPersistence()[5], 250.0f);
}

TEST(CWPersBitmapTest, ImageShowsCountsAndTheTraceInYellow)
{
    const std::vector<std::uint32_t> colors = IdentityColors();
    CWPersBitmap bitmap;
    bitmap.SetColors(colors.data());
    bitmap.SetSize(4, 5);
    bitmap.SetPersistenceType(0);
    const float first[] = { 0.0f, 0.0f, 4.0f, 4.0f };
    // Over 5 rows from 0 to 4, columns 0 and 1 land on row 0 and columns 2 and 3 on row 4, with
    // the climb between columns 1 and 2.
    for (int i = 0; i < 3; i++)
        bitmap.NewData(first, 4, 4.0f, 0.0f);
    const float last[] = { 2.0f, 2.0f, 2.0f, 2.0f };
    bitmap.NewData(last, 4, 4.0f, 0.0f);
    bitmap.UpdateImage();
    // The checks after the second UpdateImage and after ResetImage read the bitmap's pixels again
    // through this same reference.
    const std::vector<std::uint32_t>& pixels = bitmap.GetPixels();
    for (int r = 0; r < 5; r++) {
        for (int c = 0; c < 4; c++) {
            const int i = r * 4 + c;
            // The last spectrum puts every column at 2, which becomes 2.5 and rounds to the even
            // row 2; with the overlay on, that whole row shows the trace colour.
            if (r == 2)
                EXPECT_EQ(pixels[i], CWPersBitmap::yellow) << r << "," << c;
            else
                EXPECT_EQ(pixels[i], CWPersBitmap::opaque | std::uint32_t(bitmap.GetCounts()[i])) << r << "," << c;
        }
    }
    EXPECT_EQ(bitmap.GetCounts()[0], 5); // three hits from 0: 1.7, 3.39, 5.06

    // With the overlay off, row 2 shows its count like any other cell.
    bitmap.overlay = false;
    bitmap.UpdateImage();
    EXPECT_EQ(pixels[2 * 4], CWPersBitmap::opaque | std::uint32_t(bitmap.GetCounts()[2 * 4]));

    bitmap.ResetImage();
    bitmap.ResetPersistence();
    for (std::uint32_t p : pixels)
        EXPECT_EQ(p, CWPersBitmap::opaque);
    for (float p : bitmap.GetPersistence())
        EXPECT_EQ(p, 0.0f);
}

TEST(CWPersBitmapTest, RefusedInput)
{
    CWPersBitmap bitmap;
    EXPECT_EQ(CatchError([&] { bitmap.SetSize(0, 5); }).GetMessageUTF8(), "Invalid number of rows.");
    bitmap.SetSize(1, 5);
    const float values[] = { 0.0f, 0.0f };
    struct Case {
        const float* values;
        int count;
        const char* message;
    } cases[] = {
        { nullptr, 1, "Null pointer to row data." },
        { values, 2, "Invalid number of points." },
        { values, 1, "Invalid draw stop index and draw stop index." },
    };
    for (const Case& c : cases) {
        const CKError e = CatchError([&] { bitmap.NewData(c.values, c.count, 0.0f, -10.0f); });
        EXPECT_EQ(e.GetMessageUTF8(), c.message);
        EXPECT_EQ(e.GetCallStack(), "CWPersBitmap::NewData\n");
    }
}

TEST(CWPersBitmapTest, OnePassUpdateMatchesTheWholeImageStepsBitForBit)
{
    const std::vector<std::uint32_t> colors = IdentityColors();
    const int width = 97;
    const int height = 61;
    std::mt19937 random(5);
    // A mean of -60 and a spread of 25 put a sizeable share of values outside -100 to -20, so
    // clamping to the end rows is exercised.
    std::normal_distribution<float> noise(-60.0f, 25.0f);
    for (int type = 0; type <= 3; type++) {
        CWPersBitmap fused;
        fused.SetColors(colors.data());
        fused.SetSize(width, height);
        fused.SetPersistenceType(type);
        CWPersBitmapLiteral literal(width, height);
        std::vector<float> spectrum(width);
        for (int k = 0; k < 200; k++) {
            for (float& v : spectrum)
                v = noise(random);
            // One NaN per spectrum, moving one column each time, so every column meets a NaN.
            spectrum[k % width] = std::numeric_limits<float>::quiet_NaN();
            fused.NewData(spectrum.data(), width, -20.0f, -100.0f);
            // The fused image is updated after varying numbers of spectra, yet its final pixels
            // must match a reference that colours after every spectrum.
            if (k % 37 == 0) // a partial batch now and then
                fused.UpdateImage();
            // The reference takes decay and gain from the fused bitmap, so each type is compared
            // with its own parameters.
            literal.NewData(spectrum.data(), -20.0f, -100.0f, fused.decay, fused.gain, colors.data());
            if (k == 100) {
                // Zeroing only the reference's persistence is enough, since its next NewData
                // rewrites its counts and pixels.
                fused.ResetPersistence();
                std::fill(literal.persistence.begin(), literal.persistence.end(), 0.0f);
            }
        }
        fused.UpdateImage();
        EXPECT_EQ(fused.GetPersistence(), literal.persistence) << type;
        EXPECT_EQ(fused.GetCounts(), literal.counts) << type;
        EXPECT_EQ(fused.GetPixels(), literal.pixels) << type;
    }
}
