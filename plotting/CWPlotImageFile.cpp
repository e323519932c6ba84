/*
 * Saves plot images as BMP, JPEG, GIF or PNG, and builds the save dialog's request from one table
 * of formats whose order gives the filter indexes. The file name's suffix chooses the format, and
 * the dialog's filter is used only when the suffix names none. GIF is encoded through giflib into
 * memory. The other formats are encoded through QImageWriter. Either way the bytes then go to disk
 * through CKOutputFile, and every failure is thrown as the same save error.
 */
#include "plotting/CWPlotImageFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

#include <gif_lib.h>

#include <array>
#include <vector>

#include "core/CKError.h"
#include "core/CKOutputFile.h"

namespace {

struct Format {
    const wchar_t* description;
    const wchar_t* pattern;
    const wchar_t* extension;
    const char* qtFormat;
};

// The array index is the filter index, so this order must match kBmp, kJpeg, kGif and kPng in the
// header.
const std::array<Format, 4> kFormats { {
    { L"Bitmap Files (*.bmp)", L"*.bmp", L".bmp", "bmp" },
    { L"JPEG Files (*.jpg)", L"*.jpg", L".jpg", "jpg" },
    { L"GIF Files (*.gif)", L"*.gif", L".gif", "gif" },
    { L"PNG Files (*.png)", L"*.png", L".png", "png" },
} };

constexpr const char* kSaveError = "Error saving image file.";

// The format the file name's extension names, or fallback when it names none.
int FilterOfSuffix(const QString& fileName, int fallback)
{
    const QString suffix = QFileInfo(fileName).suffix();
    for (size_t i = 0; i < kFormats.size(); ++i) {
        // Only the last suffix counts, matched without regard to case: "plot.PNG" gives 3, and
        // "a.png.txt" gives the fallback.
        if (suffix.compare(QString::fromLatin1(kFormats[i].qtFormat), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    // "jpeg" is matched here because the table's Qt format is "jpg": "plot.jpeg" gives kJpeg (1).
    if (suffix.compare(QStringLiteral("jpeg"), Qt::CaseInsensitive) == 0)
        return CWPlotImageFile::kJpeg;
    return fallback;
}

int GifWrite(GifFileType* gif, const GifByteType* bytes, int length)
{
    // UserData is the QByteArray handed to EGifOpen, so every block giflib emits is appended in
    // order to the encoded bytes.
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
    return length;
}

} // namespace

CWFileDialogRequest CWPlotImageFile::SaveRequest(const std::wstring& defaultName)
{
    CWFileDialogRequest request;
    request.mode = CWFileDialogRequest::Mode::Save;
    for (const Format& format : kFormats)
        request.filters.push_back({ format.description, format.pattern });
    request.selectedFilter = kPng;
    request.defaultName = defaultName;
    return request;
}

std::wstring CWPlotImageFile::WithExtension(const std::wstring& fileName, int filter)
{
    // The name is kept when the filter is out of range or the name already has an image suffix.
    // For example, "trace" with filter 3 becomes "trace.png", while "trace.gif" with filter 3
    // stays as given and Save then writes GIF.
    if (filter < 0 || filter >= static_cast<int>(kFormats.size())
        || FilterOfSuffix(QString::fromStdWString(fileName), -1) >= 0)
        return fileName;
    return fileName + kFormats[filter].extension;
}

QByteArray CWPlotImageFile::EncodeGif(const QImage& image)
{
    // Plots are drawn without antialiasing, so they rarely hold more than 256
    // colours and the palette is then exact.
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    const QList<QRgb> table = indexed.colorTable();
    // GifBitSize gives the bits needed for the palette, with at least 2 entries asked for. For
    // example, 5 colours need 3 bits, so the map has 8 entries and the last 3 stay black.
    const int bits = GifBitSize(static_cast<int>(std::max<qsizetype>(2, table.size())));
    std::vector<GifColorType> colors(static_cast<size_t>(1) << bits, GifColorType { 0, 0, 0 });
    for (qsizetype i = 0; i < table.size(); ++i)
        colors[i] = { static_cast<GifByteType>(qRed(table[i])), static_cast<GifByteType>(qGreen(table[i])),
            static_cast<GifByteType>(qBlue(table[i])) };

    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, GifWrite, &error);
    if (gif == nullptr)
        throw CKError(kSaveError);
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(colors.size()), colors.data());
    // The palette becomes the global colour map, and the image descriptor passes none of its own.
    // Each step runs only if the one before it succeeded.
    bool written = map != nullptr && EGifPutScreenDesc(gif, indexed.width(), indexed.height(), bits, 0, map) == GIF_OK
        && EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    for (int row = 0; written && row < indexed.height(); ++row) {
        // With an Indexed8 image each scanline byte is a palette index, which is what EGifPutLine
        // takes. The const_cast only fits giflib's non-const parameter.
        auto* line = const_cast<GifPixelType*>(indexed.constScanLine(row));
        written = EGifPutLine(gif, line, indexed.width()) == GIF_OK;
    }
    GifFreeMapObject(map);
    // The close is tested first so that it always runs and frees the handle, even when an earlier
    // step failed.
    written = EGifCloseFile(gif, &error) == GIF_OK && written;
    if (!written)
        throw CKError(kSaveError);
    return bytes;
}

void CWPlotImageFile::Save(const QImage& image, const std::wstring& fileName, int filter)
{
    const QString name = QString::fromStdWString(fileName);
    // The suffix wins over the filter, and an image without one of the four suffixes takes the
    // filter's format.
    const int format = FilterOfSuffix(name, filter);
    if (image.isNull() || format < 0 || format >= static_cast<int>(kFormats.size()))
        throw CKError(kSaveError);

    const QByteArray bytes = format == kGif ? EncodeGif(image) : Encode(image, kFormats[format].qtFormat);
    // Written as every file of the program is, so that a failure says why.
    CKOutputFile file;
    // Create, Write and Commit run in this order and stop at the first failure. The failure then
    // carries the system's cause.
    if (!file.Create(name.toStdString()) || !file.Write(bytes.constData(), static_cast<size_t>(bytes.size()))
        || !file.Commit())
        throw file.Failure(kSaveError);
}

QByteArray CWPlotImageFile::Encode(const QImage& image, const char* qtFormat)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The image is written into the in-memory buffer, not into the file, so a failed encode leaves
    // no file behind.
    if (!QImageWriter(&buffer, qtFormat).write(image))
        throw CKError(kSaveError);
    return bytes;
}
