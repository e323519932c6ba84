#pragma once

#include <QImage>
#include <QSize>

#include <memory>
#include <string>
#include <vector>

#include "core/CKCArrayTD.h"
#include "core/CKRect.h"
#include "plotting/CWImagePlotPainter.h"
#include "plotting/CWPlotWindow.h"
#include "resources/CKMenuTemplates.h"

// What the spectrogram and persistence-spectrum windows share: the kept
// block, an image with a frequency axis under it, a vertical axis left of it
// and the RBW and span beside it, the context menu's copy, save and print of
// the picture, the grid, the screen and paper colour schemes and the toolbar
// toggle, on the plot thread.
class CWPlotImageWndw : public CWPlotWindow
{
public:
    // The commands of a window's context menu that the base serves.
    struct MenuIds {
        int copyImage;
        int saveImage;
        int printImage;
        int settings;
        int gridOn;
        int screenColors;
        int paperColors;
        int showToolbar;
    };
    // How the window's pictures are saved: the name proposed and the filter
    // selected (CWPlotImageFile's indexes).
    struct ImageFile {
        std::wstring defaultName;
        int filter;
    };

    // plotLeft: the plot's left edge, right of the vertical axis.
    CWPlotImageWndw(const char* className, int toolbarId, std::vector<CKMenuItem> menu, MenuIds ids,
        ImageFile imageFile, int plotLeft);

    // Keeps a copy of the block.
    void SetInputData(const CKCArrayTD* block);
    // Keeps a shared block itself (its own reference, no copy) unless the
    // kind must change it (KeepBlock); the same rules otherwise.
    void SetInputData(std::shared_ptr<const CKCArrayTD> block);

    // What creating the window does: connects the view, builds the context
    // menu, sizes the back buffer and publishes the first frame.
    void Create(std::shared_ptr<IPlotView> view, const CKRect& rect);
    // Screen: text 10 on background 0; paper: text 0 on background 1.
    void SetColorScheme(bool screen);

    // The saved and printed picture: W = freqAxisRect.right and
    // H = max(freqAxisRect.bottom, rbwNoteRect.bottom) + 1, filled with the
    // background colour with the plot painted on it.
    QSize PictureSize() const;
    // The texts of the last picture painted, as placed.
    const std::vector<CWPlotText>& DrawnTexts() const { return drawnTexts; }
    QImage RenderPicture();
    void SaveImageFile(const std::wstring& fileName, int filter);

    bool gridOn = true;
    bool screenColors = true;
    int textColor = 10;
    int backgroundColor = 0;
    CKRect plotRect;
    CKRect freqAxisRect;
    CKRect rbwNoteRect;
    CKRect spanNoteRect;

protected:
    // The plot's top edge and the room the axes take below and right of it.
    // Like the x-y plots, the plot shrinks with the canvas so that its axes
    // stay on it; it keeps only the least size its computations take
    // (kMinPlotSize either way). kInitialPlotSize: before the first canvas.
    static constexpr int kPlotTop = 10;
    static constexpr int kBelowPlot = 40;
    static constexpr int kRightOfPlot = 30;
    static constexpr int kMinPlotSize = 2;
    static constexpr int kInitialPlotSize = 100;
    // How much of the column left of the plot a canvas keeps. As the canvas
    // narrows, the notations go first, then the colour scale's labels, then
    // the captions beside the plot, so that the plot keeps kUsefulPlotWidth
    // while it can (then it shrinks, as the x-y plots' areas do).
    enum LeftColumn : int { kWholeColumn, kNoNotations, kNoScaleLabels, kNoCaptions };
    static constexpr int kUsefulPlotWidth = 100;

    // What the window keeps of a new block with a valid sample rate: the
    // block itself, unless a kind keeps it in another form.
    virtual std::shared_ptr<const CKCArrayTD> KeepBlock(std::shared_ptr<const CKCArrayTD> block);
    // Paints everything of the plot over the background.
    virtual void PaintPlot(QPainter& painter, bool widePen) = 0;
    // Opens the window's settings dialog (its view opens it with a record).
    virtual void DoSettingsDialog() = 0;
    // The canvas took a new size (a resize or the toolbar shown or hidden).
    virtual void OnCanvasSizeChanged(int width, int height) = 0;
    // The plot's left edge when the column left of it keeps this much.
    virtual int PlotLeftFor(LeftColumn column) const = 0;

    void Render(QPainter& painter, bool widePen) override;
    void OnCanvasResized(int width, int height) override;
    void OnCommand(const CWPlotInput& command) override;
    CKRect PlotArea() const override { return plotRect; }
    bool IsMenuItemChecked(int id) const override;
    std::uint32_t CanvasColor() const override;

    // A kept block with samples.
    bool HasInputData() const;
    // Chooses how much of the left column a canvas keeps, moves the plot's
    // left edge there, and gives the plot size (width x height) that then
    // fills the canvas.
    QSize FitPlotTo(QSize canvas);
    // Sizes the plot from its top-left corner and places the frequency axis
    // under it.
    void SetPlotRectSize(int width, int height);
    // A vertical axis's rectangle of the given width left of the plot.
    CKRect LeftAxisRect(int width) const;
    // A vertical axis from min to max with its caption for the axis type, of
    // data held as floats or doubles, with round ticks when asked. A failing
    // axis is left out.
    void AddVerticalAxis(CWImagePlotLayout& layout, const CKRect& axisRect, int axisType, double min, double max,
        bool doublePrecision, bool roundTicks) const;
    // Draws a layout's grid lines and the texts that fit on what is being
    // painted (the canvas, or the saved or printed picture).
    void DrawLayout(QPainter& painter, const CWImagePlotLayout& layout, bool widePen);
    // The frequency axis between the absolute frequencies, added to a layout.
    void AddFreqAxis(CWImagePlotLayout& layout, double start, double stop) const;
    // The frequency axis and the two notations, added to a layout.
    void AddFreqAxisAndNotations(CWImagePlotLayout& layout, double start, double stop, double rbw) const;
    // Whether a canvas point lies on the plot.
    bool InPlot(QPoint point) const;

    CWImagePlotPainter plotPainter;
    std::shared_ptr<const CKCArrayTD> inputData;
    LeftColumn leftColumn = kWholeColumn;

private:
    void PrintPicture();

    MenuIds ids;
    ImageFile imageFile;
    QSize canvasSize;
    // The size of what PaintPlot paints: the canvas or the picture.
    QSize paintSize;
    std::vector<CWPlotText> drawnTexts;
};
