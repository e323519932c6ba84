#pragma once

#include <QImage>

#include <array>
#include <cstddef>

// The back buffer a plot is painted into before it is shown: a 32-bit image
// (never a QPixmap, so any thread may paint into it). Sizes below 1 are
// taken as 1, so a minimised window still has a valid buffer.
//
// A shown frame shares the image with its view, and painting into a shared
// image would copy it first. So frames are painted into three images in
// turn: the view holds the frame it shows, a newer frame may wait for the
// view to take it, and the next frame goes into the third. A new image is
// made only when the size changes (or the view keeps more frames).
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
    // current image when no frame shares it, else the next of the three
    // that no frame shares, else a new one. Never a copy of a shown frame.
    QImage& BeginFrame();

    QImage& Image() { return images[current]; }
    const QImage& Image() const { return images[current]; }

    int width = 0;
    int height = 0;

private:
    bool IsFree(const QImage& candidate) const;

    std::array<QImage, 3> images;  // those not yet needed are null
    size_t current = 0;
};
