#include "plotting/CWBitmap.h"

#include <algorithm>
#include <cstring>

#include "core/CKError.h"
#include "plotting/CWColorMap.h"

void CWBitmap::SetSize(int newPoints, int newRows)
{
    const char* where = "CWBitmap::SetSize";
    if (newRows < 1)
        throw CKError("Invalid number of rows.", where);
    if (newPoints < 1)
        throw CKError("Invalid number of points.", where);
    if (newPoints == points && newRows == rows)
        return;
    try {
        pixels.assign(static_cast<size_t>(newPoints) * static_cast<size_t>(newRows), 0u);
        workRow.assign(static_cast<size_t>(newPoints), 0.0f);
    } catch (const std::bad_alloc&) {
        pixels.clear();
        workRow.clear();
        points = rows = 0;
        throw CKError(CKERR_ALLOC_MEMORY, where);
    }
    points = newPoints;
    rows = newRows;
    ResetContent();
}

void CWBitmap::ResetContent()
{
    // Black, with the alpha byte that an RGB32 image expects.
    std::fill(pixels.begin(), pixels.end(), 0xFF000000u);
}

void CWBitmap::SetRow(int row, const float* data, int numPoints, float top, float bottom, const CWColorMap* map)
{
    const char* where = "CWBitmap::SetRow";
    if (row < 0 || row >= rows)
        throw CKError("Invalid row index.", where);
    if (!data)
        throw CKError("Null pointer to row data.", where);
    if (numPoints != points)
        throw CKError("Invalid number of points.", where);
    if (!map)
        throw CKError("Null pointer to color map.", where);
    if (workRow.size() < static_cast<size_t>(points) || map->colors.size() < CWColorMap::kNumEntries)
        throw CKError("Null pointer to internal working array.", where);

    std::uint32_t* out = pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(points);
    const std::uint32_t* colors = map->colors.data();
    if (!(top > bottom)) {
        for (int i = 0; i < points; ++i)
            out[i] = 0xFF000000u | colors[data[i] >= top ? 255 : 0];
        return;
    }
    // Limit, shift and scale in single precision, then pick the entry. NaN
    // fails every comparison and so picks entry 0; infinities are limited.
    const float factor = 1.0f / (top - bottom);
    float* work = workRow.data();
    for (int i = 0; i < points; ++i) {
        float v = data[i] > top ? top : data[i];
        v = v < bottom ? bottom : v;
        work[i] = (v - bottom) * factor;
    }
    for (int i = 0; i < points; ++i) {
        const float v = work[i];
        const int entry = v > 0.0f ? (v < 1.0f ? static_cast<int>(v * 255.0f + 0.5f) : 255) : 0;
        out[i] = 0xFF000000u | colors[entry];
    }
}

QImage CWBitmap::MakeImage() const
{
    if (points < 1 || rows < 1)
        return QImage();
    QImage image(points, rows, QImage::Format_RGB32);
    for (int r = 0; r < rows; ++r)
        std::memcpy(image.scanLine(rows - 1 - r), pixels.data() + static_cast<size_t>(r) * points,
            static_cast<size_t>(points) * sizeof(std::uint32_t));
    return image;
}
