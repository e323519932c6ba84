#include "instrument/gui/CWUIInstrMultiConnView.h"

#include <QComboBox>
#include <QPushButton>

#include "core/CWThreadQueue.h"
#include "core/gui/CWDialogBuilder.h"
#include "core/gui/CWIPAddressCtrl.h"
#include "core/gui/CWQtGuiDispatcher.h"
#include "resources/CKDialogTemplates.h"

namespace {

// Hands the owner's calls to the GUI thread without waiting; calls for a
// window that is gone are dropped.
class CWInstrMultiConnLink : public IInstrMultiConnView
{
public:
    explicit CWInstrMultiConnLink(CWUIInstrMultiConnView* view)
        : view(view)
        , toView(view)
    {
    }

    void ShowForm(const CKInstrMultiConnForm& form) override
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
    CWUIInstrMultiConnView* view;
    CWQtGuiDispatcher toView;
};

} // namespace

CWUIInstrMultiConnView::CWUIInstrMultiConnView(CWUIInstrMultiConnDlg* owner, CWThreadQueue* ownerThread,
    QWidget* mainWindow)
    : QDialog(mainWindow)
    , owner(owner)
    , ownerThread(ownerThread)
{
    CWDialogBuilder::Build(CKDialogTemplates::InstrMultiConnDialog(), this);
    modelList = CWDialogBuilder::Control<QComboBox>(this, IDC_INSTR_MODEL);
    connectionList = CWDialogBuilder::Control<QComboBox>(this, IDC_INSTR_CONNECTION_TYPE);
    address = CWDialogBuilder::Control<CWIPAddressCtrl>(this, IDC_INSTR_IP_ADDRESS);
    connect(CWDialogBuilder::Control<QPushButton>(this, IDC_INSTR_APPLY), &QPushButton::clicked, this,
        &CWUIInstrMultiConnView::OnApplyButton);
    connect(CWDialogBuilder::Control<QPushButton>(this, IDC_INSTR_CLOSE), &QPushButton::clicked, this,
        &CWUIInstrMultiConnView::reject);
    OnInitDialog();
}

std::shared_ptr<IInstrMultiConnView> CWUIInstrMultiConnView::MakeLink()
{
    return std::make_shared<CWInstrMultiConnLink>(this);
}

void CWUIInstrMultiConnView::OnInitDialog()
{
    for (const CWUIInstrMultiConnDlg::ListEntry& entry : CWUIInstrMultiConnDlg::kModels)
        modelList->addItem(QString::fromWCharArray(entry.text));
    for (const CWUIInstrMultiConnDlg::ListEntry& entry : CWUIInstrMultiConnDlg::kConnections)
        connectionList->addItem(QString::fromWCharArray(entry.text));
    modelList->setCurrentIndex(0);
    connectionList->setCurrentIndex(0);
}

void CWUIInstrMultiConnView::ShowForm(const CKInstrMultiConnForm& form)
{
    if (form.modelEntry >= 0)
        modelList->setCurrentIndex(form.modelEntry);
    if (form.connectionEntry >= 0)
        connectionList->setCurrentIndex(form.connectionEntry);
    if (form.address)
        address->SetAddress(*form.address);
    setEnabled(true);
    if (!isVisible())
        CentreOnOwner();
    show();
    raise();
    activateWindow();
}

void CWUIInstrMultiConnView::CentreOnOwner()
{
    if (QWidget* mainWindow = parentWidget()) {
        QRect place = geometry();
        place.moveCenter(mainWindow->window()->geometry().center());
        setGeometry(place);
    }
}

void CWUIInstrMultiConnView::HideDialog()
{
    if (QWidget* mainWindow = parentWidget()) {
        mainWindow->window()->raise();
        mainWindow->window()->activateWindow();
    }
    hide();
    setEnabled(true);
}

void CWUIInstrMultiConnView::EnableDialog()
{
    setEnabled(true);
}

void CWUIInstrMultiConnView::reject()
{
    HideDialog();
}

CWUIInstrMultiConnDlg::ApplyValues CWUIInstrMultiConnView::ReadValues() const
{
    CWUIInstrMultiConnDlg::ApplyValues values;
    values.modelEntry = modelList->currentIndex();
    values.connectionEntry = connectionList->currentIndex();
    values.address = address->GetFields();
    return values;
}

// The owner sends the values from its own thread, where the request may wait
// for the instrument manager; the window stays disabled until it answers.
void CWUIInstrMultiConnView::OnApplyButton()
{
    const CWUIInstrMultiConnDlg::ApplyValues values = ReadValues();
    CWUIInstrMultiConnDlg* target = owner;
    setEnabled(false);
    if (!ownerThread->PostToUIInbox([target, values] { target->OnApplyButton(values); }))
        setEnabled(true);
}
