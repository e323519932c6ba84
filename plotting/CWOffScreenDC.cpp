/*
 * Keeps the back buffer as up to three RGB32 images that frames are painted into in turn, with
 * `current` marking the one `Image()` and `Clear()` work on. `Initialize` drops every image and
 * makes one cleared image of the new size. `SetSize` calls it only when the limited size differs
 * or no image exists yet. `BeginFrame` reuses the first image, starting at `current`, that has the
 * present size and shares its data with nothing, and otherwise puts a new image in the next slot.
 */
#include "plotting/CWOffScreenDC.h"

#include <algorithm>
#include <utility>

#include "core/CKError.h"
#include "plotting/CWColors.h"

void CWOffScreenDC::Initialize(int newWidth, int newHeight)
{
    // Sizes below 1 become 1, so a 0 x 300 request gives a 1 x 300 image.
    width = std::max(newWidth, 1);
    height = std::max(newHeight, 1);
    // The other two slots stay null until `BeginFrame` needs them, and a null slot never passes
    // `IsFree`.
    images = {};
    current = 0;
    images[current] = QImage(width, height, QImage::Format_RGB32);
    if (images[current].isNull())
        throw CKError(CKERR_ALLOC_MEMORY, "CWOffScreenDC::Initialize");
    Clear();
}

bool CWOffScreenDC::IsFree(const QImage& candidate) const
{
    return !candidate.isNull() && candidate.isDetached() && candidate.size() == QSize(width, height);
}

QImage& CWOffScreenDC::BeginFrame()
{
    // The search starts at `current`, so an image no frame shares is painted again and no
    // allocation happens.
    for (size_t k = 0; k < images.size(); ++k) {
        const size_t next = (current + k) % images.size();
        if (IsFree(images[next])) {
            current = next;
            return images[current];
        }
    }
    // This runs when each slot is null, shared or of an older size; the new image is not cleared,
    // since the caller paints every pixel.
    current = (current + 1) % images.size();
    images[current] = QImage(width, height, QImage::Format_RGB32);
    if (images[current].isNull())
        throw CKError(CKERR_ALLOC_MEMORY, "CWOffScreenDC::BeginFrame");
    return images[current];
}

void CWOffScreenDC::SetSize(int newWidth, int newHeight)
{
    // A null current image, as before the first `Initialize`, forces a rebuild even when width and
    // height already match.
    if (!Image().isNull() && std::max(newWidth, 1) == width && std::max(newHeight, 1) == height)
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
    Image().fill(kWindowColor);
}

void CWOffScreenDC::Clear(int color)
{
    try {
        Image().fill(CWColors::GetRGBColor(color));
    } catch (CKError& e) {
        e.AddTrace("CWOffScreenDC::Clear");
        throw;
    }
}
