#pragma once

#include <memory>

#include "plotting/CWPlotTimeWndw.h"
#include "resources/CKMenuTemplates.h"

// The find-signal correlation window: the correlation of a received block
// with the reference as log or linear magnitude or phase against time
// (displayType 0-2, in menu order), with the peak's magnitude and phase in
// the top-left corner and, optionally, the centre frequency in the
// bottom-left one. It saves the coefficients as an IQ file.
class CWPlotCorrWndw : public CWPlotTimeWndw
{
public:
    static constexpr int kNumDisplayTypes = 3;

    CWPlotCorrWndw();

    // The base window's creation, then the Save Correlation Coefficient item
    // and the display types in the context menu.
    void Create(std::shared_ptr<IPlotView> view, const CKRect& rect);

    // Builds the data set of displayType and the notations from the result
    // and repaints; nothing happens without a result.
    void DrawPlot();

    // Stores the type (0-2; others count as 0) and checks its menu item; the
    // plot is not drawn again.
    void SetDisplayType(int type);
    int GetDisplayType() const { return displayType; }

    // Writes the coefficients as ".iqbin" or ".iqtxt", as the name asks.
    // Nothing happens without a result. False when neither takes the name
    // (nothing is written).
    bool SaveCorrCoeffToFile(const wchar_t* fileName);

    // The top-left notation of the peak: "Max|<magnitude>|<phase>°".
    static std::wstring PeakNotation(const CKComplex& peak);

    bool showCenterFreq = false;
    int displayType = 0;

protected:
    void OnCommand(const CWPlotInput& command) override;
    bool IsMenuItemChecked(int id) const override;

private:
    void SetAxisTypes();
    void BuildDataset();
    void BuildNotations();
    void ChooseDisplayType(int type);
};
