#include "app/gui/CWRovanActivePlotsView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "core/CWThreadQueue.h"
#include "core/gui/CWDialogBuilder.h"
#include "core/gui/CWQtGuiDispatcher.h"
#include "resources/CKDialogTemplates.h"

namespace {

class CWActivePlotsLink : public IRovanActivePlotsView
{
public:
    explicit CWActivePlotsLink(CWRovanActivePlotsView* view)
        : view(view)
        , toView(view)
    {
    }

    void ShowForm(const std::optional<CKRovanActivePlotsForm>& form) override
    {
        toView.Post([v = view, form] { v->ShowForm(form); });
    }
    void HideDialog() override
    {
        toView.Post([v = view] { v->HideDialog(); });
    }
    void EnableDialog() override
    {
        toView.Post([v = view] { v->EnableDialog(); });
    }

private:
    CWRovanActivePlotsView* view;
    CWQtGuiDispatcher toView;
};

} // namespace

CWRovanActivePlotsView::CWRovanActivePlotsView(CWRovanActivePlotsDlg* owner, CWThreadQueue* ownerThread,
    QWidget* mainWindow)
    : CWRovanModelessView(mainWindow)
    , owner(owner)
    , ownerThread(ownerThread)
{
    CWDialogBuilder::Build(CKDialogTemplates::ActivePlotsDialog(), this);
    numPlots = CWDialogBuilder::Control<QComboBox>(this, IDC_ACTIVE_NUM_PLOTS);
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
    return std::make_shared<CWActivePlotsLink>(this);
}

void CWRovanActivePlotsView::OnInitDialog(int numPlotSets)
{
    for (int set = 1; set <= numPlotSets; ++set)
        numPlots->addItem(QString::number(set));
    numPlots->setCurrentIndex(0);
    autoArrange->setChecked(true);
}

void CWRovanActivePlotsView::ShowForm(const std::optional<CKRovanActivePlotsForm>& form)
{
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
    const CWRovanActivePlotsDlg::ApplyValues values = ReadValues();
    CWRovanActivePlotsDlg* target = owner;
    setEnabled(false);
    if (!ownerThread->PostToUIInbox([target, values] { target->OnApplyButton(values); }))
        setEnabled(true);
}
