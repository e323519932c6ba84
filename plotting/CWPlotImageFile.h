#pragma once

#include <QImage>

#include <string>

#include "core/CWFileDialogRequest.h"

// Saving a plot image: the file dialog's request (four formats, PNG
// preselected), the rule that gives a name its extension, and the writer
// (BMP, JPEG and PNG through Qt, GIF through giflib).
class CWPlotImageFile
{
public:
    // Filter indexes of the request.
    enum : int { kBmp = 0, kJpeg = 1, kGif = 2, kPng = 3 };

    static CWFileDialogRequest SaveRequest(const std::wstring& defaultName);

    // The name under which the image is saved: as given when the file's
    // name ends in an image extension (".bmp", ".jpg", ".jpeg", ".gif",
    // ".png", in any case), which then names the format; otherwise with the
    // filter's extension appended. Only the last part of the path counts.
    static std::wstring WithExtension(const std::wstring& fileName, int filter);

    // Writes image under the name (UTF-8 encoded on disk), in the format of
    // its suffix, or of the filter when the suffix names none of the four.
    // The file is replaced only once it is written whole. Throws
    // "Error saving image file." on any failure, with the cause where the
    // system gave one (CKOutputFile::Failure).
    static void Save(const QImage& image, const std::wstring& fileName, int filter);

private:
    static QByteArray EncodeGif(const QImage& image);
    // BMP, JPEG and PNG through Qt.
    static QByteArray Encode(const QImage& image, const char* qtFormat);
};
