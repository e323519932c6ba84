#pragma once

#include <QImage>
#include <QSize>

#include <memory>
#include <string>
#include <vector>

#include "core/CKRect.h"
#include "plotting/CWImagePlotPainter.h"
#include "plotting/CWPlotWindow.h"
#include "resources/CKMenuTemplates.h"

// What the spectrogram and persistence-spectrum windows share: an image with
// a frequency axis under it and the RBW and span beside it, the context
// menu's copy, save and print of the picture, the grid, the screen and paper
// colour schemes and the toolbar toggle, on the plot thread.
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

    // What creating the window does: connects the view, builds the context
    // menu, sizes the back buffer and publishes the first frame.
    void Create(std::shared_ptr<IPlotView> view, const CKRect& rect);
    // Screen: text 10 on background 0; paper: text 0 on background 1.
    void SetColorScheme(bool screen);

    // The saved and printed picture: W = freqAxisRect.right and
    // H = max(freqAxisRect.bottom, rbwNoteRect.bottom) + 1, filled with the
    // background colour with the plot painted on it.
    QSize PictureSize() const;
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
    // Paints everything of the plot over the background.
    virtual void PaintPlot(QPainter& painter, bool widePen) = 0;
    // Opens the window's settings dialog (its view opens it with a record).
    virtual void DoSettingsDialog() = 0;
    // The canvas took a new size (a resize or the toolbar shown or hidden).
    virtual void OnCanvasSizeChanged(int width, int height) = 0;

    void Render(QPainter& painter, bool widePen) override;
    void OnCanvasResized(int width, int height) override;
    void OnCommand(const CWPlotInput& command) override;
    CKRect PlotArea() const override { return plotRect; }
    bool IsMenuItemChecked(int id) const override;
    std::uint32_t CanvasColor() const override;

    // The frequency axis between the absolute frequencies and the two
    // notations, added to a layout.
    void AddFreqAxisAndNotations(CWImagePlotLayout& layout, double start, double stop, double rbw) const;
    // Whether a canvas point lies on the plot.
    bool InPlot(QPoint point) const;

    CWImagePlotPainter plotPainter;

private:
    void PrintPicture();

    MenuIds ids;
    ImageFile imageFile;
    QSize canvasSize;
};
