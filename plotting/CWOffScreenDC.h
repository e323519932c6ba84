#pragma once

#include <QImage>

// The back buffer a plot is painted into before it is shown: a 32-bit image
// (never a QPixmap, so any thread may paint into it). Sizes below 1 are
// taken as 1, so a minimised window still has a valid buffer.
//
// A shown frame shares the image with its view, and painting into a shared
// image would copy it first. So frames are painted into two images in turn:
// while the view holds one, the next frame goes into the other, which the
// view gave up when it took the newer frame.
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

    // The image to paint the next frame into, every pixel of it: the
    // current image when no frame shares it, else the other of the two when
    // no frame shares that, else a new one. Never a copy of a shown frame.
    QImage& BeginFrame();

    QImage& Image() { return image; }
    const QImage& Image() const { return image; }

    int width = 0;
    int height = 0;

private:
    QImage image;
    QImage spare;  // the other image, or null
};
