/*
 * Gives the image windows their shared behaviour: they keep an input block, lay out the axes
 * around a plot rectangle, and paint the image into it. Canvas frames take a cached path: a
 * backdrop holding the background, axes and texts is built once per axes layout, and each frame
 * only copies it and repaints the image and grid. Pictures that are saved, printed or copied are
 * painted in full by PaintPlot. Context-menu commands with the base's ids are served here and all
 * others pass to CWPlotWindow. The plot rectangle is set in two steps, FitPlotTo for the corner
 * and SetPlotRectSize for the size.
 */
#include "plotting/CWPlotImageWndw.h"

#include <QPainter>
#include <QPicture>

#include <algorithm>

#include "core/CKError.h"
#include "plotting/CWColors.h"
#include "plotting/CWPlotImageFile.h"

CWPlotImageWndw::CWPlotImageWndw(const char* className, int toolbarId, std::vector<CKMenuItem> menu, MenuIds ids,
    ImageFile imageFile)
    : CWPlotWindow(className, toolbarId)
    , plotRect { CWPlot2D::kDefaultLeftMargin, CWPlot2D::kDefaultTopMargin, CWPlot2D::kDefaultLeftMargin,
          CWPlot2D::kDefaultTopMargin }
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
        // The samples are copied through Set and the timestamp is copied on its own, so the
        // window's copy does not depend on the caller's block.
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
    // By default the shared block is kept as it is; a subclass overrides this to keep it in
    // another form.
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
    // The picture takes the wider and taller of the frequency axis and the canvas. For example,
    // with plotRect.bottom 300 the axis ends at 340, giving a height of 341 unless the canvas is
    // taller.
    return { std::max(freqAxisRect.right, CanvasSize().width()),
        std::max(freqAxisRect.bottom, CanvasSize().height()) + 1 };
}

QImage CWPlotImageWndw::RenderPicture()
{
    QImage image(PictureSize(), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor::fromRgb(CWColors::GetRGBColor(backgroundColor)));
    PaintPlot(painter);
    return image;
}

void CWPlotImageWndw::SaveImageFile(const std::wstring& fileName, int filter)
{
    const std::wstring name = CWPlotImageFile::WithExtension(fileName, filter);
    NamingTheFile(name, [&] { CWPlotImageFile::Save(RenderPicture(), name, filter); });
}

// The picture in the paper colours; the window's own colours return at once,
// whatever the user does with the print dialog.
void CWPlotImageWndw::PrintPicture()
{
    const bool screen = screenColors;
    // The paper colours apply only while painting, and the screen flag read just before is
    // restored right after.
    SetColorScheme(false);
    QPicture picture;
    {
        QPainter painter(&picture);
        painter.fillRect(QRect(QPoint(0, 0), PictureSize()), QColor::fromRgb(CWColors::GetRGBColor(backgroundColor)));
        PaintPlot(painter);
    }
    SetColorScheme(screen);
    if (View())
        View()->Print(std::move(picture), PictureSize());
}

void CWPlotImageWndw::Render(QPainter& painter, bool)
{
    // The canvas's own image takes the per-frame path; a picture for the
    // clipboard or the printer is drawn through the painter throughout.
    if (painter.device()->devType() == QInternal::Image && painter.deviceTransform().isIdentity()) {
        PaintFrame(painter);
        return;
    }
    painter.fillRect(QRect(QPoint(0, 0), CanvasSize()), QColor::fromRgb(CWColors::GetRGBColor(backgroundColor)));
    PaintPlot(painter);
}

void CWPlotImageWndw::PaintPlot(QPainter& painter)
{
    // The layout comes first because the image and the axes are both placed by it.
    LayOutAxes();
    PaintImage(painter);
    drawnTexts = axes.Draw(painter);
}

void CWPlotImageWndw::PaintFrame(QPainter& painter)
{
    // The layout comes first because FrameBackdrop decides whether its cache is valid from the
    // axes' LayoutCount.
    LayOutAxes();
    const QImage& frame = FrameBackdrop();
    frameOverBackdrop = backdropClear;
    // A text or the colour scale reaches into the plot area here, so the image would cover it:
    // everything is painted afresh instead.
    if (!backdropClear) {
        painter.fillRect(frame.rect(), QColor::fromRgb(CWColors::GetRGBColor(backgroundColor)));
        PaintPlot(painter);
        return;
    }
    painter.save();
    // Source mode copies the backdrop's pixels unchanged over whatever the canvas held, with no
    // blending.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, frame);
    painter.restore();
    PaintImage(painter);
    // The grid lines lie in the plot area; clipped to it, none is drawn twice
    // over a pixel of the backdrop.
    painter.save();
    painter.setClipRect(ImageRect());
    axes.DrawGrid(painter);
    painter.restore();
}

const QImage& CWPlotImageWndw::FrameBackdrop()
{
    // The cache is keyed on the layout count and the canvas size, and either change forces a
    // rebuild.
    if (backdropLayout == axes.LayoutCount() && backdrop.size() == CanvasSize())
        return backdrop;
    const QColor background = QColor::fromRgb(CWColors::GetRGBColor(backgroundColor));
    backdrop = QImage(CanvasSize(), QImage::Format_RGB32);
    if (backdrop.isNull())
        throw CKError(CKERR_ALLOC_MEMORY, "CWPlotImageWndw::FrameBackdrop");
    QPainter painter(&backdrop);
    painter.fillRect(backdrop.rect(), background);
    // drawnTexts is refreshed only when the backdrop is rebuilt, because that is when the axes'
    // texts are drawn.
    drawnTexts = axes.Draw(painter);
    backdropClear = axes.ClearOf(ImageRect());
    if (backdropClear)
        painter.fillRect(ImageRect(), background);
    backdropLayout = axes.LayoutCount();
    return backdrop;
}

QRect CWPlotImageWndw::ImageRect() const
{
    // CKRect's edges become Qt's x, y, width and height. For example, {60,20,460,320} becomes
    // QRect(60,20,400,300).
    return { plotRect.left, plotRect.top, plotRect.right - plotRect.left, plotRect.bottom - plotRect.top };
}

void CWPlotImageWndw::OnCanvasResized(int width, int height)
{
    // A repeated size is ignored, so the subclass does not redo its layout for an unchanged
    // canvas.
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
        // Without a file name, the dialog is asked for with this window's default name and filter.
        // The chosen file then comes back as this same command with fileName set.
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
        // Ids the base does not serve go on to CWPlotWindow.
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
    // The mask keeps only the 24-bit RGB value, clearing the top byte.
    return CWColors::GetRGBColor(backgroundColor) & 0xFFFFFF;
}

QSize CWPlotImageWndw::FitPlotTo()
{
    LayOutAxes();
    const CKRect area = axes.plotRect;
    plotRect.left = area.left;
    plotRect.top = area.top;
    // Each side is held to kMinPlotSize. For example, an area {70,30,500,400} gives the corner
    // (70,30) and a size of 430x370, and a zero-width area gives a width of 2.
    return { std::max(kMinPlotSize, area.right - area.left), std::max(kMinPlotSize, area.bottom - area.top) };
}

void CWPlotImageWndw::SetPlotRectSize(int width, int height)
{
    plotRect.right = plotRect.left + width;
    plotRect.bottom = plotRect.top + height;
    // The frequency axis band reaches 50 pixels past either side of the plot and 40 below it,
    // which PictureSize depends on.
    freqAxisRect = { plotRect.left - 50, plotRect.bottom, plotRect.right + 50, plotRect.bottom + 40 };
}

void CWPlotImageWndw::LayOutAxes()
{
    // The grid flag and colours are passed on before SetUpAxes and LayOut so that the layout uses
    // the current ones.
    axes.gridOn = gridOn;
    axes.SetColors(textColor, textColor, backgroundColor);
    SetUpAxes();
    axes.LayOut(CanvasSize());
}

bool CWPlotImageWndw::InPlot(QPoint point) const
{
    // The test is half-open, so a point on the right or bottom edge is outside the plot.
    return point.x() >= plotRect.left && point.x() < plotRect.right && point.y() >= plotRect.top
        && point.y() < plotRect.bottom;
}
