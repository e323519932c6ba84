#pragma once

#include <memory>

#include "plotting/CWPlotTimeWndw.h"
#include "resources/CKMenuTemplates.h"

// The time-domain window: one received block as log magnitude, phase,
// unwrapped phase or instantaneous frequency against time, Q against I, or
// I and Q against time (plotType 0-5, in menu order). It saves the block as
// an IQ file in the format its name asks for.
class CWPlotCTDWndw : public CWPlotTimeWndw
{
public:
    static constexpr int kNumPlotTypes = 6;

    CWPlotCTDWndw();

    // The base window's creation, then the Save IQ Data item and the plot
    // types in the context menu.
    void Create(std::shared_ptr<IPlotView> view, const CKRect& rect);

    // Names the Q vs I and I & Q types with I and Q (true) or with real and
    // imaginary parts (false), in the menu and in the legend.
    void SetIQNames(bool on);

    // Builds the data sets of plotType from the block and repaints; nothing
    // happens without a block.
    void DrawPlot();

    // Stores the type (0-5; others count as 0), switching both memories off
    // when it changes, and checks its menu item; the plot is not drawn again.
    void SetPlotType(int type);
    int GetPlotType() const { return plotType; }

    // Writes the block to fileName in the formats its name asks for: ".iqbin"
    // or ".iqtxt", and ".wvd" (with ".wvh"), ".wv" or ADI VSA ".txt". Nothing
    // happens without a block. False when no writer takes the name (nothing
    // is written).
    bool SaveIQDataToFile(const wchar_t* fileName);

    // Type 5 keeps I in memory 1 and Q in memory 2; the others data set 1.
    void SaveToMemory1() override;
    // Data set 1 into memory 2; nothing in type 5.
    void SaveToMemory2() override;

    bool iqNames = false;
    int plotType = 0;

protected:
    void OnCommand(const CWPlotInput& command) override;
    bool IsMenuItemChecked(int id) const override;
    bool MarkerOnTimeAxis() const override;
    bool MarkerIsComplexPair() const override;

private:
    void SetAxisTypes();
    void BuildDatasets();
    void ChoosePlotType(int type);
    bool WriteInstrumentFormat(const wchar_t* fileName) const;
};
