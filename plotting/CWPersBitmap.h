#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The persistence image: one cell per column (frequency) and row (power
// level, row 0 lowest and the bottom scan line); cell (c, r) lies at index
// r x width + c of every array. Each spectrum added draws its trace as a
// stepped line between neighbouring columns; every cell loses 'decay' per
// spectrum and a cell on the trace grows by (1 - p / 255) x 255 x gain, its
// value staying within 0 .. 255. The image shows the rounded values through
// a 256-colour map, the last trace optionally in yellow.
//
// The trace of one spectrum covers one interval of rows in each column. The
// spectra are applied in batches, row by row: while a row is in the cache it
// takes every spectrum of the batch in turn, the decay as one pass over the
// row and the growth only on the row's trace cells. Each cell sees the same
// operations in the same order as with whole-image steps per spectrum, so
// the values are the same bit for bit.
class CWPersBitmap
{
public:
    CWPersBitmap() = default;

    // Reallocates and clears every array for a new size; an unchanged size
    // does nothing.
    void SetSize(int newWidth, int newHeight);
    // All pixels black.
    void ResetImage();
    // All persistence values 0.
    void ResetPersistence();
    // Adds one spectrum of 'count' values (dBm) with 'max' and 'min' the
    // powers of the top and bottom rows, under the present decay and gain.
    // Call UpdateImage to show it.
    void NewData(const float* values, int count, float max, float min);
    // Counts from the persistence values (nearest integer, halves to even),
    // pixels from the counts through the colour map, and the last trace in
    // yellow when 'overlay' is on.
    void UpdateImage();
    // Sets the decay of a persistence type: 0 none, 1 slow, 2 medium, 3 fast;
    // other types leave the decay and type as they are.
    void SetPersistenceType(int type);
    // The 256 colours (0x00RRGGBB) for the counts 0 .. 255.
    void SetColors(const std::uint32_t* colors);

    // The row of a value: (v - min) x scale + 0.5 to the nearest integer
    // (halves to even), limited to 0 .. height - 1; a value that is not a
    // number lands in row 0.
    static int ValueToRow(float value, float min, float scale, int height);

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    // The values with every spectrum added so far.
    const std::vector<float>& GetPersistence();
    const std::vector<std::int16_t>& GetCounts() const { return counts; }
    const std::vector<std::uint32_t>& GetPixels() const { return pixels; }
    // The rows of column c that the last trace covers; low > high when none.
    int GetTraceLow(int c) const { return traceLow[c]; }
    int GetTraceHigh(int c) const { return traceHigh[c]; }

    // Pixels are opaque 0xAARRGGBB values, ready to show as they are.
    static constexpr std::uint32_t opaque = 0xFF000000;
    static constexpr std::uint32_t yellow = opaque | 0xFFFF00;

    bool overlay = true;
    int drawStartIndex = 0;
    int drawStopIndex = -1;
    float decay = 1.0f / 15.0f;
    float gain = 0.0066666668f;
    int persistenceType = 2;

private:
    // Spectra waiting to be applied at most.
    static constexpr int batchSize = 16;

    void MarkTrace(const float* values, float max, float min);
    void QueueTrace();
    void ApplyQueued();

    int width = 0;
    int height = 0;
    std::array<std::uint32_t, 256> colorTable {};
    std::vector<std::int16_t> counts;
    std::vector<std::uint32_t> pixels;
    std::vector<float> persistence;
    std::vector<int> rows;
    std::vector<int> traceLow;
    std::vector<int> traceHigh;

    // The queued spectra: their decay and growth, and their trace cells by
    // row: the columns of row r of spectrum k are
    // queuedColumns[queuedRowStart[k][r] .. queuedRowStart[k][r + 1]).
    int queued = 0;
    float queuedDecay[batchSize] {};
    float queuedGrowth[batchSize] {};
    std::vector<int> queuedRowStart[batchSize];
    std::vector<int> queuedColumns;
    std::vector<float> grownValues;
    std::vector<int> rowCursor;
    // Per row, the columns outside [liveFrom, liveTo) hold 0.
    std::vector<int> liveFrom;
    std::vector<int> liveTo;
};
