#include "plotting/CWOffScreenDC.h"

#include <algorithm>
#include <utility>

#include "core/CKError.h"
#include "plotting/CWColors.h"

void CWOffScreenDC::Initialize(int newWidth, int newHeight)
{
    width = std::max(newWidth, 1);
    height = std::max(newHeight, 1);
    spare = QImage();
    image = QImage(width, height, QImage::Format_RGB32);
    if (image.isNull())
        throw CKError(CKERR_ALLOC_MEMORY, "CWOffScreenDC::Initialize");
    Clear();
}

QImage& CWOffScreenDC::BeginFrame()
{
    if (image.isDetached())
        return image;
    std::swap(image, spare);
    if (image.isDetached() && image.size() == QSize(width, height))
        return image;
    image = QImage(width, height, QImage::Format_RGB32);
    if (image.isNull())
        throw CKError(CKERR_ALLOC_MEMORY, "CWOffScreenDC::BeginFrame");
    return image;
}

void CWOffScreenDC::SetSize(int newWidth, int newHeight)
{
    if (!image.isNull() && std::max(newWidth, 1) == width && std::max(newHeight, 1) == height)
        return;
    try {
        Initialize(newWidth, newHeight);
    } catch (CKError& e) {
        e.AddTrace("CWOffScreenDC::SetSize");
        throw;
    }
}

void CWOffScreenDC::Clear()
{
    image.fill(kWindowColor);
}

void CWOffScreenDC::Clear(int color)
{
    try {
        image.fill(CWColors::GetRGBColor(color));
    } catch (CKError& e) {
        e.AddTrace("CWOffScreenDC::Clear");
        throw;
    }
}
