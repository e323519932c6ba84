#pragma once

#include <QImage>

// The back buffer a plot is painted into before it is shown: a 32-bit image
// (never a QPixmap, so any thread may paint into it). Sizes below 1 are
// taken as 1, so a minimised window still has a valid buffer.
class CWOffScreenDC
{
public:
    // The window colour that Clear() fills with.
    static constexpr QRgb kWindowColor = 0xFFFFFFFF;

    // Creates the image and clears it with the window colour.
    void Initialize(int newWidth, int newHeight);
    // Replaces the image by one of the new size and clears it; nothing
    // happens when the size is unchanged.
    void SetSize(int newWidth, int newHeight);
    // Fills the whole image with the window colour, or with a palette colour.
    void Clear();
    void Clear(int color);

    QImage& Image() { return image; }
    const QImage& Image() const { return image; }

    int width = 0;
    int height = 0;

private:
    QImage image;
};
