#pragma once

#include <QFont>
#include <QPoint>

#include <memory>
#include <string>

#include "plotting/CWPlot2D.h"
#include "plotting/CWPlot2DLimitsRecord.h"
#include "plotting/CWPlotWindow.h"

// The x-y plot window that the time-domain, correlation and spectrum windows
// build on: the plot engine with the window part of a plot owner, on the
// plot thread. It adds the mouse tools (location read-out, zoom on one or
// both axes, marker placement), the lock toggles, the marker and its
// read-out, the context menu's commands (copy, save and print the image,
// save the data, colour schemes, lines and symbols, two memories, toolbar)
// and the axis-limits dialogs, which its view opens with a record.
//
// limitsMode: 0 and 1 use toolbar 216 and the two-axes limits dialog, 2 and 3
// toolbar 219 and the vertical-axis dialog; odd modes enter the vertical
// axis as a maximum and a value per division.
//
// Extension points for the window kinds: UpdateMarker, SaveToMemory1/2,
// SaveDataToFile, Render (DrawAll by default), OnCommand and OnKeyDown (call
// the base for the commands you do not serve), IsMenuItemChecked and the
// menu editing of CWPlotWindow (InsertMenuItems, RenameMenuItem).
class CWPlot2DToolWndw : public CWPlot2D, public CWPlotWindow
{
public:
    enum : int {
        kLocationTool = 0,
        kVertZoomTool = 1,
        kHorzZoomTool = 2,
        kBothZoomTool = 3,
        kMarkerTool = 4,
    };

    // Cursor resources shown inside the plot area.
    enum : int { kLocationCursor = 201, kZoomCursor = 203 };

    explicit CWPlot2DToolWndw(int limitsMode, const char* className = "CWPlot2DToolWndw");

    // What creating the window does: connects the view, builds the context
    // menu, applies the screen colour scheme and publishes the first frame.
    void Create(std::shared_ptr<IPlotView> view, const CKRect& rect);

    // Drops the data sets (memories stay) and repaints the background.
    void ClearAllDatasets();
    void SetColorScheme(bool screen);

    virtual void SaveToMemory1();
    virtual void SaveToMemory2();
    // Moves the marker onto the data (the window kinds); empty here.
    virtual void UpdateMarker();
    void PaintMarker(QPainter& painter) override;
    void AddWindowTexts(std::vector<CWTextGroup>& groups) const override;
    // The marker read-out: the x value above the y value at the plot's top left.
    std::vector<CWPlotText> MarkerTexts() const;
    // The marker read-out's lines for markerX and markerY.
    std::wstring MarkerXText() const;
    std::wstring MarkerYText() const;

    // Applies a drag of a zoom tool from start to end (canvas points): the
    // dragged range, rounded by axis type, becomes the limits of the axes the
    // tool zooms and their automatic scale is cleared. A drag without extent
    // changes nothing. True when limits changed.
    bool ApplyZoom(int tool, QPoint start, QPoint end);

    // The limits dialog's record, and its result applied by limitsMode.
    CWPlot2DLimitsRecord MakeLimitsRecord() const;
    void ApplyLimitsRecord(const CWPlot2DLimitsRecord& record);

    bool screenColors = true;
    bool zoomDragBoth = false;
    bool zoomDragHorz = false;
    bool zoomDragVert = false;
    double zoomStartX = 0;
    double zoomStartY = 0;
    double zoomEndX = 0;
    double zoomEndY = 0;
    const int limitsMode;
    QPoint dragStartPoint;
    QPoint dragEndPoint;
    bool markerOn = false;
    bool markerIsComplex = false;
    double markerX = 0;
    double markerY = 0;
    float markerRe = 0;
    float markerIm = 0;
    QFont markerFont;

protected:
    void Render(QPainter& painter, bool widePen) override;
    void OnCanvasResized(int width, int height) override;
    void OnMouseDown(QPoint point) override;
    void OnMouseUp(QPoint point, QPoint dragStart, QPoint dragEnd) override;
    void OnCommand(const CWPlotInput& command) override;
    void OnDialogResult(int dialogKind, const std::any& result) override;

    CKRect PlotArea() const override { return plotRect; }
    CWDragShape DragShapeOfTool(int tool) const override;
    int CursorOfTool(int tool) const override;
    bool IsMenuItemChecked(int id) const override;
    bool IsToolbarButtonChecked(int id) const override;
    std::uint32_t CanvasColor() const override;

    bool InPlotArea(QPoint point) const;

private:
    void VertZoomLimits(double& low, double& high, bool bothAxes) const;
    void HorzZoomLimits(double& low, double& high) const;
    void OpenLimitsDialog();
    void SaveFormattedData(const CWPlotInput& command);

    CWTextMetrics markerMetrics;
};
