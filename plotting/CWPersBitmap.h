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
// The trace of one spectrum covers one interval of rows in each column, so
// the update runs as one pass over the cells per spectrum with each cell's
// operations in the order of the whole-array steps (decay, growth, clip),
// which gives the same values bit for bit.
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
    // powers of the top and bottom rows. Call UpdateImage to show it.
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

    // The row of a value: (v - min) x ((height - 1) / (max - min)) + 0.5 to
    // the nearest integer (halves to even), limited to 0 .. height - 1; a
    // value that is not a number lands in row 0.
    static int ValueToRow(float value, float min, float scale, int height);

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    const std::vector<float>& GetPersistence() const { return persistence; }
    const std::vector<std::int16_t>& GetCounts() const { return counts; }
    const std::vector<std::uint32_t>& GetPixels() const { return pixels; }
    // The rows of column c that the last trace covers; low > high when none.
    int GetTraceLow(int c) const { return traceLow[c]; }
    int GetTraceHigh(int c) const { return traceHigh[c]; }

    // Pixels are opaque 0xAARRGGBB values, ready to show as they are.
    static constexpr std::uint32_t opaque = 0xFF000000;
    static constexpr std::uint32_t yellow = opaque | 0xFFFF00;

    bool overlay = true;
    bool connectPoints = true;
    int drawStartIndex = 0;
    int drawStopIndex = -1;
    float decay = 1.0f / 15.0f;
    float gain = 0.0066666668f;
    int persistenceType = 2;

private:
    void MarkTrace(const float* values, float max, float min);
    void Mark(int column, int row);

    int width = 0;
    int height = 0;
    std::array<std::uint32_t, 256> colorTable {};
    std::vector<std::int16_t> counts;
    std::vector<std::uint32_t> pixels;
    std::vector<float> persistence;
    std::vector<int> rows;
    std::vector<int> traceLow;
    std::vector<int> traceHigh;
};
