#pragma once

#include <QImage>
#include <QSize>

#include <memory>
#include <string>
#include <vector>

#include "core/CKCArrayTD.h"
#include "core/CKRect.h"
#include "plotting/CWImagePlotAxes.h"
#include "plotting/CWPlotWindow.h"
#include "resources/CKMenuTemplates.h"

// What the spectrogram and persistence-spectrum windows share: the kept
// block, an image with its axes, laid out by the x-y windows' rules (a
// frequency axis under it, a vertical axis left of it, the RBW and span in
// the column left of it), the context menu's copy, save and print of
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

    CWPlotImageWndw(const char* className, int toolbarId, std::vector<CKMenuItem> menu, MenuIds ids,
        ImageFile imageFile);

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
    // H = freqAxisRect.bottom + 1 (at least the canvas), filled with the
    // background colour with the plot painted on it as on the canvas.
    QSize PictureSize() const;
    // The texts of the last picture painted, as placed.
    const std::vector<CWPlotText>& DrawnTexts() const { return drawnTexts; }
    // How many times the axes were laid out afresh (see CWImagePlotAxes::LayOut).
    int AxesLayoutCount() const { return axes.LayoutCount(); }
    // Whether the last frame on the canvas was the layout's backdrop with
    // the image and the grid drawn over it (see PaintFrame).
    bool FrameOverBackdrop() const { return frameOverBackdrop; }
    QImage RenderPicture();
    void SaveImageFile(const std::wstring& fileName, int filter);

    bool gridOn = true;
    bool screenColors = true;
    int textColor = 10;
    int backgroundColor = 0;
    CKRect plotRect;
    CKRect freqAxisRect;

protected:
    // The plot's least size, which its computations take, and its size
    // before the first canvas.
    static constexpr int kMinPlotSize = 2;
    static constexpr int kInitialPlotSize = 100;

    // What the window keeps of a new block with a valid sample rate: the
    // block itself, unless a kind keeps it in another form.
    virtual std::shared_ptr<const CKCArrayTD> KeepBlock(std::shared_ptr<const CKCArrayTD> block);
    // Paints the window's image into the plot area and nowhere else (after
    // the axes' layout): the canvas keeps the rest from one layout to the next.
    virtual void PaintImage(QPainter& painter) = 0;
    // Opens the window's settings dialog (its view opens it with a record).
    virtual void DoSettingsDialog() = 0;
    // The canvas took a new size (a resize or the toolbar shown or hidden).
    virtual void OnCanvasSizeChanged(int width, int height) = 0;
    // Sets the axes' limits, notations and colour scale for what the window
    // shows now (its last computation, or its settings before the first).
    virtual void SetUpAxes() = 0;

    void Render(QPainter& painter, bool widePen) override;
    void OnCanvasResized(int width, int height) override;
    void OnCommand(const CWPlotInput& command) override;
    CKRect PlotArea() const override { return plotRect; }
    bool IsMenuItemChecked(int id) const override;
    std::uint32_t CanvasColor() const override;

    // A kept block with samples.
    bool HasInputData() const;
    // Lays the axes out on the canvas and moves the plot's top-left corner
    // where they leave it; the plot size (width x height, at least
    // kMinPlotSize either way) that then fills the canvas.
    QSize FitPlotTo();
    // Sizes the plot from its top-left corner and places the frequency axis
    // under it.
    void SetPlotRectSize(int width, int height);
    // Lays the axes out for painting.
    void LayOutAxes();
    // The plot area, where the image goes.
    QRect ImageRect() const;
    // Whether a canvas point lies on the plot.
    bool InPlot(QPoint point) const;

    CWImagePlotAxes axes;
    std::shared_ptr<const CKCArrayTD> inputData;

private:
    // Paints everything of the plot over the background: the image, then its
    // axes, with thin lines on every device as the x-y plots' grid.
    void PaintPlot(QPainter& painter);
    // The frame on the canvas's own image: the background and the axes
    // drawn once per layout (FrameBackdrop), the image and the grid over it
    // per frame; everything afresh where a text or the colour scale reaches
    // into the plot area.
    void PaintFrame(QPainter& painter);
    // The background with the axes, the texts and the colour scale of the
    // current layout, the plot area left blank; made again for a new layout.
    const QImage& FrameBackdrop();
    void PrintPicture();

    MenuIds ids;
    ImageFile imageFile;
    QSize canvasSize;
    std::vector<CWPlotText> drawnTexts;
    QImage backdrop;
    int backdropLayout = 0;
    bool backdropClear = false;
    bool frameOverBackdrop = false;
};
