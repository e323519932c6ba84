#include "plotting/CWPersBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/CKArrayMath.h"
#include "core/CKError.h"
#include "core/CKVectorClones.h"

namespace {

float Limit(float value)
{
    value = value < 0.0f ? 0.0f : value;
    return value > 255.0f ? 255.0f : value;
}

// The decay of every cell of a row, with the limits. The hot loop of the
// image: built for AVX2 and AVX-512 too, and the loader picks the widest the
// processor has (no clone contracts anything, so all give the same bits).
CK_VECTOR_CLONES
void FadeRow(float* p, int n, float fade)
{
    for (int c = 0; c < n; c++)
        p[c] = Limit(p[c] - fade);
}

} // namespace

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
        for (std::vector<int>& starts : queuedRowStart)
            starts.assign(std::size_t(newHeight) + 1, 0);
        grownValues.assign(newWidth, 0.0f);
        rowCursor.assign(std::size_t(newHeight) + 1, 0);
        liveFrom.assign(newHeight, newWidth);
        liveTo.assign(newHeight, 0);
        queued = 0;
        queuedColumns.clear();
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
    queued = 0;
    queuedColumns.clear();
    std::fill(liveTo.begin(), liveTo.end(), 0);
    std::fill(liveFrom.begin(), liveFrom.end(), width);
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

// The stepped line from (c, r[c]) to (c + 1, r[c + 1]) for every column: it
// climbs or falls one row per step and changes column once. With m rows to
// go, the first step whose error term t (from 2 - m, +2 per step) is not
// negative moves to the next column: (m - 1) / 2 steps stay in column c and
// the rest, ending at r[c + 1], lie in column c + 1 (for m = 0 the one cell
// there is r[c]). So each column's marked rows form one interval around
// r[c], kept as its low and high row.
void CWPersBitmap::MarkTrace(const float* values, float max, float min)
{
    const float scale = static_cast<float>(height - 1) / (max - min);
    for (int c = 0; c < width; c++) {
        rows[c] = ValueToRow(values[c], min, scale, height);
        traceLow[c] = rows[c];
        traceHigh[c] = rows[c];
    }
    for (int c = 0; c + 1 < width; c++) {
        const int from = rows[c];
        const int to = rows[c + 1];
        const int m = std::abs(to - from);
        const int s = to > from ? 1 : -1;
        const int stay = m > 0 ? (m - 1) / 2 : 0;
        // Column c: from .. from + s stay; column c + 1: the rest up to 'to'.
        const int lastHere = from + s * stay;
        traceLow[c] = std::min(traceLow[c], lastHere);
        traceHigh[c] = std::max(traceHigh[c], lastHere);
        const int firstThere = m > 0 ? from + s * (stay + 1) : from;
        traceLow[c + 1] = std::min(traceLow[c + 1], firstThere);
        traceHigh[c + 1] = std::max(traceHigh[c + 1], firstThere);
    }
}

void CWPersBitmap::QueueTrace()
{
    // Cells per row from the column intervals (a difference array), then
    // where each row's cells begin.
    std::fill(rowCursor.begin(), rowCursor.end(), 0);
    for (int c = 0; c < width; c++) {
        rowCursor[traceLow[c]]++;
        rowCursor[traceHigh[c] + 1]--;
    }
    std::vector<int>& starts = queuedRowStart[queued];
    starts[0] = static_cast<int>(queuedColumns.size());
    int perRow = 0;
    for (int r = 0; r < height; r++) {
        perRow += rowCursor[r];
        starts[r + 1] = starts[r] + perRow;
        rowCursor[r] = starts[r];
    }
    queuedColumns.resize(starts[height]);
    for (int c = 0; c < width; c++)
        for (int r = traceLow[c]; r <= traceHigh[c]; r++)
            queuedColumns[rowCursor[r]++] = c;
    queuedDecay[queued] = decay;
    queuedGrowth[queued] = 255.0f * gain;
    queued++;
}

// Row by row, every queued spectrum in turn: the trace cells' new values
// from their faded values, the decay and the limits over the row, then the
// trace cells take their new values. A cell at 0 stays 0 under a decay, so
// the decay runs only over the part of the row that holds other values (or
// is about to: the trace cells).
void CWPersBitmap::ApplyQueued()
{
    for (int r = 0; r < height; r++) {
        float* p = persistence.data() + std::size_t(r) * width;
        int from = liveFrom[r];
        int to = liveTo[r];
        for (int k = 0; k < queued; k++) {
            const float fade = queuedDecay[k];
            const float growth = queuedGrowth[k];
            const int* first = queuedColumns.data() + queuedRowStart[k][r];
            const int hits = queuedRowStart[k][r + 1] - queuedRowStart[k][r];
            if (hits > 0) {
                from = std::min(from, first[0]);
                to = std::max(to, first[hits - 1] + 1);
            }
            for (int j = 0; j < hits; j++) {
                const float faded = p[first[j]] - fade;
                grownValues[j] = Limit(faded + (1.0f - faded / 255.0f) * growth);
            }
            if (fade >= 0.0f)
                FadeRow(p + from, to - from, fade);
            else
                FadeRow(p, width, fade);
            for (int j = 0; j < hits; j++)
                p[first[j]] = grownValues[j];
        }
        while (from < to && p[from] == 0.0f)
            from++;
        while (to > from && p[to - 1] == 0.0f)
            to--;
        liveFrom[r] = from;
        liveTo[r] = to;
    }
    queued = 0;
    queuedColumns.clear();
}

const std::vector<float>& CWPersBitmap::GetPersistence()
{
    ApplyQueued();
    return persistence;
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
        QueueTrace();
        if (queued == batchSize)
            ApplyQueued();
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
    ApplyQueued();
    CKArrayMath::CopyArray(persistence.data(), counts.data(), cells);
    for (int i = 0; i < cells; i++)
        pixels[i] = opaque | colorTable[static_cast<std::uint8_t>(counts[i])];
    if (!overlay)
        return;
    for (int c = 0; c < width; c++)
        for (int r = traceLow[c]; r <= traceHigh[c]; r++)
            pixels[std::size_t(r) * width + c] = yellow;
}
