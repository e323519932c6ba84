#include "plotting/CWOffScreenDC.h"

#include <algorithm>

#include "core/CKError.h"
#include "plotting/CWColors.h"

void CWOffScreenDC::Initialize(int newWidth, int newHeight)
{
    width = std::max(newWidth, 1);
    height = std::max(newHeight, 1);
    image = QImage(width, height, QImage::Format_RGB32);
    if (image.isNull())
        throw CKError(CKERR_ALLOC_MEMORY, "CWOffScreenDC::Initialize");
    Clear();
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
