/*
 * Checks how CWPlotImageFile names and writes plot images. WithExtension adds the chosen filter's
 * extension unless the name already ends in an image extension. Save writes a QImage to disk, and
 * the file's suffix picks the format ahead of the filter. The tests read each file back with
 * QImageReader to check its format and pixels. A failed save must throw CKError and leave the
 * folder empty.
 */
#include "plotting/CWPlotImageFile.h"

#include <QImageReader>
#include <QPainter>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/CKError.h"
#include "tests/support/CKTempDir.h"

namespace {

// A small plot-like image: a few exact palette colours, no antialiasing.
QImage SampleImage()
{
    // Format_RGB32 lets a lossless read-back, converted to the same format, compare equal to this
    // image with operator==.
    QImage image(37, 23, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    QPainter painter(&image);
    painter.setPen(qRgb(255, 255, 0));
    painter.drawLine(0, 22, 36, 0);
    painter.fillRect(5, 5, 8, 6, qRgb(48, 48, 128));
    painter.setPen(qRgb(196, 196, 196));
    painter.drawRect(1, 1, 34, 20);
    return image;
}

// Only the last path component's final suffix is checked, in any letter case, and the filter is
// used only when that suffix is not an image one.
TEST(CWPlotImageFile, TheExtensionIsAppendedUnlessTheFileNameEndsInAnImageOne)
{
    const struct {
        const wchar_t* name;
        int filter;
        const wchar_t* saved;
    } cases[] = {
        { L"/tmp/plot", CWPlotImageFile::kJpeg, L"/tmp/plot.jpg" },
        { L"/tmp/plot.png", CWPlotImageFile::kJpeg, L"/tmp/plot.png" },          // whatever the filter
        { L"/tmp/plot.JPEG", CWPlotImageFile::kPng, L"/tmp/plot.JPEG" },        // in any case
        { L"/tmp/plot.png.old", CWPlotImageFile::kPng, L"/tmp/plot.png.old.png" },  // only at the end
        { L"/tmp/x.gif/plot", CWPlotImageFile::kGif, L"/tmp/x.gif/plot.gif" },  // folders do not count
        { L"plot.bmp", CWPlotImageFile::kBmp, L"plot.bmp" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CWPlotImageFile::WithExtension(c.name, c.filter), c.saved) << std::filesystem::path(c.name);
}

// GIF counts as lossless here because the sample has only four exact colours, which fit a palette.
// JPEG files only have their size checked.
TEST(CWPlotImageFile, EveryFormatReadsBackAndTheLosslessOnesPixelForPixel)
{
    CKTempDir folder;
    const QImage image = SampleImage();
    const struct {
        const char* name;
        int filter;
        const char* format;
        bool lossless;
    } cases[] = {
        { "a.bmp", CWPlotImageFile::kBmp, "bmp", true },
        { "a.jpg", CWPlotImageFile::kJpeg, "jpeg", false },
        { "a.gif", CWPlotImageFile::kGif, "gif", true },
        { "a.png", CWPlotImageFile::kPng, "png", true },
        { "b.gif", CWPlotImageFile::kPng, "gif", true },  // the suffix decides over the filter
        { "c.unknown", CWPlotImageFile::kGif, "gif", true },  // otherwise the filter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder.File(c.name);
        CWPlotImageFile::Save(image, std::filesystem::path(file).wstring(), c.filter);
        QImageReader reader(QString::fromStdString(file));
        // The format comes from the reader, so a file whose content does not match the expected
        // format fails here even when its name looks right.
        EXPECT_EQ(reader.format(), c.format);
        const QImage back = reader.read();
        ASSERT_EQ(back.size(), image.size());
        if (c.lossless) {
            EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), image);
        }
    }
}

TEST(CWPlotImageFile, AFailedSaveSaysSoAndLeavesNoFile)
{
    CKTempDir folder;
    try {
        // The folder "missing" is never created, so opening the output file fails.
        CWPlotImageFile::Save(SampleImage(), (folder.Path() / "missing" / "a.png").wstring(), CWPlotImageFile::kPng);
        FAIL() << "no error";
    } catch (const CKError& error) {
        // The fixed text comes first, and the system's reason for the failure follows on a second
        // line.
        EXPECT_EQ(error.GetMessageUTF8(), "Error saving image file.\nNo such file or directory.");
    }
    // An empty folder shows that the failed save left no partial file behind.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

} // namespace
