/*
 * Each NewData call runs fixed passes over a row-major width by height grid: decay every cell, map
 * each column's value to a row, mark the trace between neighbouring columns, grow the marked cells
 * toward 255, clip, copy into counts and colour the pixels. The public buffers are read straight
 * after a call, while work, hit and rows are scratch reused on every call.
 */
#pragma once

// The persistence update as a sequence of whole-image steps per spectrum:
// decay, rows, a full trace mask, growth as separate array operations,
// clipping, rounding and colour mapping. The reference that the one-pass
// update must match bit for bit, and its speed baseline.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/CKArrayMath.h"

class CWPersBitmapLiteral
{
public:
    CWPersBitmapLiteral(int width, int height)
        : width(width)
        , height(height)
        , cells(width * height)
        , persistence(cells, 0.0f)
        , counts(cells, 0)
        , pixels(cells, 0)
        , mask(cells, 0)
        , work(cells)
        , hit(cells)
        , rows(width)
    {
    }

    void NewData(const float* v, float max, float min, float decay, float gain, const std::uint32_t* colors)
    {
        CKArrayMath::ArrayScalarAdd(persistence.data(), -decay, cells);
        // Rows span min to max; with 11 rows over 0 to 10 the scale is 1, so 3.0 becomes 3.5,
        // which lrintf rounds half to even to row 4, while 2.0 gives 2.5 and row 2.
        const float scale = static_cast<float>(height - 1) / (max - min);
        for (int c = 0; c < width; c++) {
            float position = (v[c] - min) * scale + 0.5f;
            // NaN goes to row 0; the clamp then pins values and infinities beyond min or max to
            // row 0 or height - 1.
            position = std::isnan(position) ? 0.0f : position;
            position = std::fmin(std::fmax(position, 0.0f), static_cast<float>(height - 1));
            rows[c] = static_cast<int>(std::lrintf(position));
        }
        std::fill(mask.begin(), mask.end(), 0);
        for (int c = 0; c + 1 < width; c++) {
            const int from = rows[c];
            Set(c, from);
            const int m = std::abs(rows[c + 1] - from);
            const int s = rows[c + 1] > from ? 1 : -1;
            if (m == 0) {
                Set(c + 1, from);
                continue;
            }
            // t decides when the run leaves column c for c + 1: it starts at 2 - m and rises by 2
            // a step until it is non-negative. For a climb of m = 5, t goes -3, -1, 1, so rows
            // from to from + 2 stay in c and from + 3 to from + 5 go to c + 1.
            int k = c, q = from, t = 2 - m;
            for (int step = 0; step < m; step++) {
                if (t >= 0) {
                    k = c + 1;
                    t = t - 2 * m + 2;
                } else {
                    t = t + 2;
                }
                q += s;
                Set(k, q);
            }
        }
        // Growth is (1 - p / 255) * 255 * gain * hit, built in separate passes that each round to
        // float; p is already decayed and may be below 0, since clipping waits until after growth.
        for (int i = 0; i < cells; i++)
            hit[i] = static_cast<float>(mask[i]);
        CKArrayMath::CopyArray(persistence.data(), work.data(), cells);
        for (int i = 0; i < cells; i++)
            work[i] = work[i] / 255.0f;
        for (int i = 0; i < cells; i++)
            work[i] = 1.0f - work[i];
        CKArrayMath::ArrayScalarMult(work.data(), 255.0f * gain, cells);
        CKArrayMath::ArrayMult(work.data(), hit.data(), cells);
        // If 255 * gain is 1.7, a cell hit three times from 0 goes 1.7, 3.39, 5.06.
        CKArrayMath::ArrayAdd(persistence.data(), work.data(), cells);
        CKArrayMath::LimitMinValue(persistence.data(), 0.0f, cells);
        CKArrayMath::LimitMaxValue(persistence.data(), 255.0f, cells);
        CKArrayMath::CopyArray(persistence.data(), counts.data(), cells);
        for (int i = 0; i < cells; i++)
            pixels[i] = mask[i] ? 0xFFFFFF00u : 0xFF000000u | colors[static_cast<std::uint8_t>(counts[i])];
    }

    int width;
    int height;
    int cells;
    std::vector<float> persistence;
    std::vector<std::int16_t> counts;
    std::vector<std::uint32_t> pixels;
    std::vector<std::int32_t> mask;

private:
    // The cell at row r, column c is r * width + c; row 0 holds the value min.
    void Set(int column, int row) { mask[std::size_t(row) * width + column] = 1; }

    std::vector<float> work;
    std::vector<float> hit;
    std::vector<int> rows;
};
