#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

class CWColorMap;

// A 32-bit image built row by row through a colour map (the spectrogram).
// Row 0 is the bottom row when the image is shown. Pixels are 0xFFRRGGBB.
class CWBitmap
{
public:
    // Changes the size, frees and reallocates the buffers and resets the
    // content; nothing happens when the size is unchanged. Rows below 1
    // throw "Invalid number of rows.", points below 1 "Invalid number of
    // points."; the old buffers then stay.
    void SetSize(int newPoints, int newRows);
    // Every pixel black.
    void ResetContent();
    // Row `row` from the values: each is limited to bottom .. top, scaled to
    // 0 .. 1 and picks map entry (int)(v x 255 + 0.5). NaN picks entry 0.
    // With top <= bottom, values >= top pick 255 and the others 0.
    void SetRow(int row, const float* data, int numPoints, float top, float bottom, const CWColorMap* map);

    // The picture with row 0 at the bottom, ready to be drawn (scaled) with
    // QPainter::drawImage.
    QImage MakeImage() const;

    int points = 0;
    int rows = 0;
    // points x rows pixels, row r starting at element r x points.
    std::vector<std::uint32_t> pixels;

private:
    // The colour map entry of each point of the row being set.
    std::vector<std::int32_t> entryRow;
};
