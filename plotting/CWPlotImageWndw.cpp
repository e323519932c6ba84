#include "plotting/CWPlotImageWndw.h"

#include <QPainter>
#include <QPicture>

#include <algorithm>

#include "core/CKError.h"
#include "plotting/CKAxisScale.h"
#include "plotting/CWColors.h"
#include "plotting/CWPlotImageFile.h"

CWPlotImageWndw::CWPlotImageWndw(const char* className, int toolbarId, std::vector<CKMenuItem> menu, MenuIds ids,
    ImageFile imageFile, int plotLeft)
    : CWPlotWindow(className, toolbarId)
    , plotRect { plotLeft, kPlotTop, plotLeft, kPlotTop }
    , ids(ids)
    , imageFile(std::move(imageFile))
{
    SetMenu(std::move(menu));
}

void CWPlotImageWndw::SetInputData(const CKCArrayTD* block)
{
    Traced("SetInputData", [&] {
        if (!block)
            throw CKError(CKERR_NULL_INPUT_DATA);
        auto copy = std::make_shared<CKCArrayTD>();
        copy->Set(block);
        copy->dateTime = block->dateTime;
        inputData = KeepBlock(std::move(copy));
    });
}

void CWPlotImageWndw::SetInputData(std::shared_ptr<const CKCArrayTD> block)
{
    Traced("SetInputData", [&] {
        if (!block)
            throw CKError(CKERR_NULL_INPUT_DATA);
        if (block->GetSampleRate() <= 0.0)
            throw CKError("Invalid sample rate.");
        inputData = KeepBlock(std::move(block));
    });
}

std::shared_ptr<const CKCArrayTD> CWPlotImageWndw::KeepBlock(std::shared_ptr<const CKCArrayTD> block)
{
    return block;
}

bool CWPlotImageWndw::HasInputData() const
{
    return inputData && inputData->GetNumPoints() > 0 && inputData->GetData();
}

void CWPlotImageWndw::Create(std::shared_ptr<IPlotView> newView, const CKRect& rect)
{
    AttachView(std::move(newView), rect);
    ResizeOffScreenBitmap();
    Repaint();
}

void CWPlotImageWndw::SetColorScheme(bool screen)
{
    screenColors = screen;
    textColor = screen ? 10 : 0;
    backgroundColor = screen ? 0 : 1;
}

QSize CWPlotImageWndw::PictureSize() const
{
    return { freqAxisRect.right, std::max(freqAxisRect.bottom, rbwNoteRect.bottom) + 1 };
}

QImage CWPlotImageWndw::RenderPicture()
{
    QImage image(PictureSize(), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor::fromRgb(CWColors::GetRGBColor(backgroundColor)));
    paintSize = PictureSize();
    PaintPlot(painter, false);
    return image;
}

void CWPlotImageWndw::SaveImageFile(const std::wstring& fileName, int filter)
{
    CWPlotImageFile::Save(RenderPicture(), CWPlotImageFile::WithExtension(fileName, filter), filter);
}

// The picture in the paper colours; the window's own colours return at once,
// whatever the user does with the print dialog.
void CWPlotImageWndw::PrintPicture()
{
    const bool screen = screenColors;
    SetColorScheme(false);
    QPicture picture;
    {
        QPainter painter(&picture);
        painter.fillRect(QRect(QPoint(0, 0), PictureSize()), QColor::fromRgb(CWColors::GetRGBColor(backgroundColor)));
        paintSize = PictureSize();
        PaintPlot(painter, true);
    }
    SetColorScheme(screen);
    if (View())
        View()->Print(std::move(picture), PictureSize());
}

void CWPlotImageWndw::Render(QPainter& painter, bool widePen)
{
    painter.fillRect(QRect(QPoint(0, 0), CanvasSize()), QColor::fromRgb(CWColors::GetRGBColor(backgroundColor)));
    paintSize = CanvasSize();
    PaintPlot(painter, widePen);
}

void CWPlotImageWndw::OnCanvasResized(int width, int height)
{
    if (QSize(width, height) == canvasSize)
        return;
    canvasSize = QSize(width, height);
    OnCanvasSizeChanged(width, height);
}

void CWPlotImageWndw::OnCommand(const CWPlotInput& command)
{
    const int id = command.id;
    if (id == ids.copyImage) {
        CopyImage();
    } else if (id == ids.saveImage) {
        if (command.fileName.empty()) {
            CWFileDialogRequest request = CWPlotImageFile::SaveRequest(imageFile.defaultName);
            request.selectedFilter = imageFile.filter;
            AskFileName(id, std::move(request));
        } else {
            SaveImageFile(command.fileName, command.filter);
        }
    } else if (id == ids.printImage) {
        PrintPicture();
    } else if (id == ids.settings) {
        DoSettingsDialog();
    } else if (id == ids.gridOn) {
        gridOn = !gridOn;
        Repaint();
    } else if (id == ids.screenColors || id == ids.paperColors) {
        SetColorScheme(id == ids.screenColors);
        Repaint();
    } else if (id == ids.showToolbar) {
        ShowToolbar(!toolbarShown);
    } else {
        CWPlotWindow::OnCommand(command);
    }
}

bool CWPlotImageWndw::IsMenuItemChecked(int id) const
{
    if (id == ids.gridOn)
        return gridOn;
    if (id == ids.screenColors)
        return screenColors;
    if (id == ids.paperColors)
        return !screenColors;
    return false;
}

std::uint32_t CWPlotImageWndw::CanvasColor() const
{
    return CWColors::GetRGBColor(backgroundColor) & 0xFFFFFF;
}

QSize CWPlotImageWndw::FitPlotTo(QSize canvas)
{
    leftColumn = kWholeColumn;
    while (leftColumn < kNoCaptions && canvas.width() - PlotLeftFor(leftColumn) - kRightOfPlot < kUsefulPlotWidth)
        leftColumn = static_cast<LeftColumn>(leftColumn + 1);
    plotRect.left = PlotLeftFor(leftColumn);
    return { std::max(kMinPlotSize, canvas.width() - plotRect.left - kRightOfPlot),
        std::max(kMinPlotSize, canvas.height() - plotRect.top - kBelowPlot) };
}

void CWPlotImageWndw::SetPlotRectSize(int width, int height)
{
    plotRect.right = plotRect.left + width;
    plotRect.bottom = plotRect.top + height;
    freqAxisRect = { plotRect.left - 50, plotRect.bottom, plotRect.right + 50, plotRect.bottom + 40 };
}

CKRect CWPlotImageWndw::LeftAxisRect(int width) const
{
    return { plotRect.left - 1 - width, plotRect.top, plotRect.left - 1, plotRect.bottom };
}

void CWPlotImageWndw::AddVerticalAxis(CWImagePlotLayout& layout, const CKRect& axisRect, int axisType, double min,
    double max, bool doublePrecision, bool roundTicks) const
{
    try {
        std::wstring caption;
        double divisor = 1.0;
        CKAxisScale::MakeAxisLabel(axisType, min, max, caption, divisor);
        plotPainter.VerticalAxis(layout, plotRect, axisRect, leftColumn == kNoCaptions ? std::wstring() : caption,
            { min, max, divisor, doublePrecision, roundTicks }, gridOn, textColor);
    } catch (CKError&) {
        // a failing axis is left out
    }
}

void CWPlotImageWndw::DrawLayout(QPainter& painter, const CWImagePlotLayout& layout, bool widePen)
{
    drawnTexts = plotPainter.Draw(painter, layout, { 0, 0, paintSize.width(), paintSize.height() }, widePen);
}

void CWPlotImageWndw::AddFreqAxis(CWImagePlotLayout& layout, double start, double stop) const
{
    plotPainter.FreqAxis(layout, plotRect, freqAxisRect, start, stop, gridOn, textColor);
}

void CWPlotImageWndw::AddFreqAxisAndNotations(CWImagePlotLayout& layout, double start, double stop, double rbw) const
{
    AddFreqAxis(layout, start, stop);
    if (leftColumn == kWholeColumn)
        plotPainter.Notations(layout, rbwNoteRect, spanNoteRect, rbw, stop - start, textColor);
}

bool CWPlotImageWndw::InPlot(QPoint point) const
{
    return point.x() >= plotRect.left && point.x() < plotRect.right && point.y() >= plotRect.top
        && point.y() < plotRect.bottom;
}
