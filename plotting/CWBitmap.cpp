/*
 * Holds a spectrogram as packed pixels filled one row at a time. SetSize allocates and blackens
 * the buffers, SetRow maps a row of floats to colour map entries, and MakeImage copies the rows
 * into a QImage upside down so that row 0 shows at the bottom. SetRow throws until SetSize has
 * given the image rows.
 */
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
    // An unchanged size keeps the current pixels.
    if (newPoints == points && newRows == rows)
        return;
    try {
        pixels.assign(static_cast<size_t>(newPoints) * static_cast<size_t>(newRows), 0u);
        entryRow.assign(static_cast<size_t>(newPoints), 0);
    } catch (const std::bad_alloc&) {
        // After an allocation failure both buffers are emptied and the size is 0, so SetRow throws
        // and MakeImage returns a null image.
        pixels.clear();
        entryRow.clear();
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
    // Checks that SetSize filled the working row and that CreateColorArray has filled the map.
    if (entryRow.size() < static_cast<size_t>(points) || map->colors.size() < CWColorMap::kNumEntries)
        throw CKError("Null pointer to internal working array.", where);

    std::uint32_t* out = pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(points);
    const std::uint32_t* colors = map->colors.data();
    // Without a usable range every value becomes a threshold at top.
    if (!(top > bottom)) {
        for (int i = 0; i < points; ++i)
            out[i] = 0xFF000000u | colors[data[i] >= top ? 255 : 0];
        return;
    }
    // Limit, shift and scale in single precision, then pick the entry. NaN
    // fails every comparison and so picks entry 0; infinities are limited.
    // The entry is computed without branches so that the loop vectorises:
    // v limited to 0 .. 1 gives (int)(v x 255 + 0.5) = 0 at 0 and 255 at 1.
    const float factor = 1.0f / (top - bottom);
    std::int32_t* entries = entryRow.data();
    const int count = points;
    // Example: bottom 0, top 10 and a value of 5 give v = 0.5 and entry (int)128.0 = 128; a value
    // of 12 is limited to 10 and gives 255.
    for (int i = 0; i < count; ++i) {
        float v = data[i] > top ? top : data[i];
        v = v < bottom ? bottom : v;
        v = (v - bottom) * factor;
        v = v > 0.0f ? v : 0.0f;
        v = v < 1.0f ? v : 1.0f;
        entries[i] = static_cast<std::int32_t>(v * 255.0f + 0.5f);
    }
    // The map entries carry no alpha, so it is added to each pixel.
    for (int i = 0; i < count; ++i)
        out[i] = 0xFF000000u | colors[entries[i]];
}

QImage CWBitmap::MakeImage() const
{
    if (points < 1 || rows < 1)
        return QImage();
    QImage image(points, rows, QImage::Format_RGB32);
    // Buffer row r goes to scan line rows - 1 - r; a whole row is copied at once because RGB32
    // scan lines hold 32 bits per pixel.
    for (int r = 0; r < rows; ++r)
        std::memcpy(image.scanLine(rows - 1 - r), pixels.data() + static_cast<size_t>(r) * points,
            static_cast<size_t>(points) * sizeof(std::uint32_t));
    return image;
}
