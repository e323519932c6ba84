#pragma once

#include <array>
#include <memory>

#include "app/CWRovanActivePlotsDlg.h"
#include "core/gui/CWModelessView.h"

class CWThreadQueue;
class QCheckBox;
class QComboBox;

// The Active Windows dialog's window (dialog 105), on the GUI thread. Apply
// hands the controls to the owner on the user-interface manager thread and
// disables the window until the owner answers.
class CWRovanActivePlotsView : public CWModelessView
{
    Q_OBJECT

public:
    // owner and ownerThread are borrowed.
    CWRovanActivePlotsView(CWRovanActivePlotsDlg* owner, CWThreadQueue* ownerThread, QWidget* mainWindow);

    // What the owner drives this window through, from its own thread.
    std::shared_ptr<IRovanActivePlotsView> MakeLink();

    void ShowForm(const std::optional<CKRovanActivePlotsForm>& form);
    CWRovanActivePlotsDlg::ApplyValues ReadValues() const;

private:
    void OnInitDialog(int numPlotSets);
    void OnApplyButton();

    CWRovanActivePlotsDlg* owner;
    QComboBox* numPlots;
    std::array<QCheckBox*, kRovanNumPlotKinds> kindBoxes {};  // indexed by CWRovanPlotKind
    QCheckBox* autoArrange;
};
