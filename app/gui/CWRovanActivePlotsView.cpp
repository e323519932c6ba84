/*
 * The GUI-thread window of the Active Windows dialog. The constructor finds the combo box and
 * check boxes built from the template, and MakeLink wraps the view for its owner. ShowForm fills
 * the controls from the owner's form and shows the window. Apply reads every control into
 * ApplyValues and posts them to the owner's thread.
 */
#include "app/gui/CWRovanActivePlotsView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "core/gui/CWDialogBuilder.h"
#include "core/gui/CWModelessLink.h"
#include "resources/CKDialogTemplates.h"

CWRovanActivePlotsView::CWRovanActivePlotsView(CWRovanActivePlotsDlg* owner, CWThreadQueue* ownerThread,
    QWidget* mainWindow)
    : CWModelessView(ownerThread, mainWindow)
    , owner(owner)
{
    CWDialogBuilder::Build(CKDialogTemplates::ActivePlotsDialog(), this);
    numPlots = CWDialogBuilder::Control<QComboBox>(this, IDC_ACTIVE_NUM_PLOTS);
    // kindBoxes is indexed by the plot kind's numeric value, which lets ShowForm and ReadValues
    // loop over the kinds by index.
    kindBoxes[static_cast<int>(CWRovanPlotKind::TimeDomain)] = CWDialogBuilder::Control<QCheckBox>(this, IDC_ACTIVE_IQ);
    kindBoxes[static_cast<int>(CWRovanPlotKind::Spectrum)] =
        CWDialogBuilder::Control<QCheckBox>(this, IDC_ACTIVE_SPECTRUM);
    kindBoxes[static_cast<int>(CWRovanPlotKind::PersSpec)] =
        CWDialogBuilder::Control<QCheckBox>(this, IDC_ACTIVE_PERS_SPEC);
    kindBoxes[static_cast<int>(CWRovanPlotKind::Spgm)] = CWDialogBuilder::Control<QCheckBox>(this, IDC_ACTIVE_SPGM);
    kindBoxes[static_cast<int>(CWRovanPlotKind::Find)] = CWDialogBuilder::Control<QCheckBox>(this, IDC_ACTIVE_FIND);
    autoArrange = CWDialogBuilder::Control<QCheckBox>(this, IDC_ACTIVE_ARRANGE_AUTO);
    connect(CWDialogBuilder::Control<QPushButton>(this, IDC_ACTIVE_APPLY), &QPushButton::clicked, this,
        &CWRovanActivePlotsView::OnApplyButton);
    connect(CWDialogBuilder::Control<QPushButton>(this, IDC_ACTIVE_CLOSE), &QPushButton::clicked, this,
        &CWRovanActivePlotsView::reject);
    OnInitDialog(owner->numPlotSets);
}

std::shared_ptr<IRovanActivePlotsView> CWRovanActivePlotsView::MakeLink()
{
    return std::make_shared<
        CWModelessLink<IRovanActivePlotsView, CWRovanActivePlotsView, std::optional<CKRovanActivePlotsForm>>>(this);
}

void CWRovanActivePlotsView::OnInitDialog(int numPlotSets)
{
    // Entry i of the combo box reads i + 1, so with four plot sets the entries are 1 to 4, and
    // setsEntry stores the index, not the count.
    for (int set = 1; set <= numPlotSets; ++set)
        numPlots->addItem(QString::number(set));
    numPlots->setCurrentIndex(0);
    autoArrange->setChecked(true);
}

void CWRovanActivePlotsView::ShowForm(const std::optional<CKRovanActivePlotsForm>& form)
{
    // Without a form, the controls keep what they last showed, and the window is still shown and
    // raised.
    if (form) {
        for (int kind = 0; kind < kRovanNumPlotKinds; ++kind)
            kindBoxes[kind]->setChecked(form->kinds[kind]);
        numPlots->setCurrentIndex(form->setsEntry);
    }
    ShowAndRaise();
}

CWRovanActivePlotsDlg::ApplyValues CWRovanActivePlotsView::ReadValues() const
{
    CWRovanActivePlotsDlg::ApplyValues values;
    values.form.setsEntry = numPlots->currentIndex();
    for (int kind = 0; kind < kRovanNumPlotKinds; ++kind)
        values.form.kinds[kind] = kindBoxes[kind]->isChecked();
    values.autoArrange = autoArrange->isChecked();
    return values;
}

void CWRovanActivePlotsView::OnApplyButton()
{
    // The values are read here on the GUI thread and copied into the job, so the owner works only
    // with the copy and never with the controls.
    PostToOwner([target = owner, values = ReadValues()] { target->OnApplyButton(values); });
}
