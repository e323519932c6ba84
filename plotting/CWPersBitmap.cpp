#include "plotting/CWPersBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/CKArrayMath.h"
#include "core/CKError.h"

void CWPersBitmap::SetSize(int newWidth, int newHeight)
{
    try {
        if (newWidth <= 0 || newHeight <= 0)
            throw CKError("Invalid number of rows.");
        if (newWidth == width && newHeight == height)
            return;
        const std::size_t cells = std::size_t(newWidth) * std::size_t(newHeight);
        counts.assign(cells, 0);
        pixels.assign(cells, opaque);
        persistence.assign(cells, 0.0f);
        rows.assign(newWidth, 0);
        traceLow.assign(newWidth, 1);
        traceHigh.assign(newWidth, 0);
        width = newWidth;
        height = newHeight;
        drawStartIndex = 0;
        drawStopIndex = width - 1;
    } catch (std::bad_alloc&) {
        width = height = 0;
        throw CKError(CKERR_ALLOC_MEMORY, "CWPersBitmap::SetSize");
    } catch (CKError& e) {
        e.AddTrace("CWPersBitmap::SetSize");
        throw;
    }
}

void CWPersBitmap::ResetImage()
{
    std::fill(pixels.begin(), pixels.end(), opaque);
}

void CWPersBitmap::ResetPersistence()
{
    std::fill(persistence.begin(), persistence.end(), 0.0f);
}

void CWPersBitmap::SetPersistenceType(int type)
{
    static constexpr float decays[] = { 0.0f, 1.0f / 35.0f, 1.0f / 15.0f, 1.0f / 6.0f };
    if (type < 0 || type > 3)
        return;
    decay = decays[type];
    persistenceType = type;
}

void CWPersBitmap::SetColors(const std::uint32_t* colors)
{
    std::copy(colors, colors + colorTable.size(), colorTable.begin());
}

int CWPersBitmap::ValueToRow(float value, float min, float scale, int height)
{
    float position = (value - min) * scale + 0.5f;
    // Limited before the conversion, so that no value outside the int range
    // (or not a number) is ever converted.
    if (!(position >= 0.0f))
        position = 0.0f;
    if (position > static_cast<float>(height - 1))
        position = static_cast<float>(height - 1);
    return static_cast<int>(std::lrintf(position));
}

void CWPersBitmap::Mark(int column, int row)
{
    traceLow[column] = std::min(traceLow[column], row);
    traceHigh[column] = std::max(traceHigh[column], row);
}

// The stepped line from (c, r[c]) to (c + 1, r[c + 1]) for every column: it
// climbs or falls one row per step and changes column once, about half way.
// Each column's marked rows form one interval, kept as its low and high row.
void CWPersBitmap::MarkTrace(const float* values, float max, float min)
{
    const float scale = static_cast<float>(height - 1) / (max - min);
    for (int c = 0; c < width; c++) {
        rows[c] = ValueToRow(values[c], min, scale, height);
        traceLow[c] = height;
        traceHigh[c] = -1;
    }
    for (int c = 0; c + 1 < width; c++) {
        const int from = rows[c];
        Mark(c, from);
        const int m = std::abs(rows[c + 1] - from);
        const int s = rows[c + 1] > from ? 1 : -1;
        if (m == 0) {
            Mark(c + 1, from);
            continue;
        }
        int k = c;
        int q = from;
        int t = 2 - m;
        for (int step = 0; step < m; step++) {
            if (t >= 0) {
                k = c + 1;
                t = t - 2 * m + 2;
            } else {
                t = t + 2;
            }
            q += s;
            Mark(k, q);
        }
    }
}

void CWPersBitmap::NewData(const float* values, int count, float max, float min)
{
    try {
        if (!values)
            throw CKError("Null pointer to row data.");
        if (count != width)
            throw CKError("Invalid number of points.");
        if (drawStopIndex - drawStartIndex < 1)
            throw CKError("Invalid draw stop index and draw stop index.");
        MarkTrace(values, max, min);
        // Per cell, as the whole-array steps would do it: decay, growth of a
        // cell on the trace, then the limits 0 and 255.
        const float growth = 255.0f * gain;
        const float fade = decay;
        for (int r = 0; r < height; r++) {
            float* p = persistence.data() + std::size_t(r) * width;
            const int* low = traceLow.data();
            const int* high = traceHigh.data();
            for (int c = 0; c < width; c++) {
                const float faded = p[c] - fade;
                const float grown = faded + (1.0f - faded / 255.0f) * growth;
                float value = (r >= low[c] && r <= high[c]) ? grown : faded;
                value = value < 0.0f ? 0.0f : value;
                value = value > 255.0f ? 255.0f : value;
                p[c] = value;
            }
        }
    } catch (CKError& e) {
        e.AddTrace("CWPersBitmap::NewData");
        throw;
    }
}

void CWPersBitmap::UpdateImage()
{
    const int cells = width * height;
    if (cells == 0)
        return;
    CKArrayMath::CopyArray(persistence.data(), counts.data(), cells);
    for (int i = 0; i < cells; i++)
        pixels[i] = opaque | colorTable[static_cast<std::uint8_t>(counts[i])];
    if (!overlay)
        return;
    for (int c = 0; c < width; c++)
        for (int r = traceLow[c]; r <= traceHigh[c]; r++)
            pixels[std::size_t(r) * width + c] = yellow;
}
