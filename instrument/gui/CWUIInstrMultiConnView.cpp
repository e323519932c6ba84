/*
 * Builds the connection dialog's window on the GUI thread from its template, fills both lists from
 * the owner's static tables and passes the user's Apply back to the owner on the owner's thread.
 * The owner drives the window through the link that MakeLink returns, and those calls reach
 * ShowForm. ShowForm changes only the controls the form gives a value for, so earlier choices stay
 * on screen. ReadValues gathers the current list entries and the four address fields for Apply.
 */
#include "instrument/gui/CWUIInstrMultiConnView.h"

#include <QComboBox>
#include <QPushButton>

#include "core/gui/CWDialogBuilder.h"
#include "core/gui/CWIPAddressCtrl.h"
#include "core/gui/CWModelessLink.h"
#include "resources/CKDialogTemplates.h"

CWUIInstrMultiConnView::CWUIInstrMultiConnView(CWUIInstrMultiConnDlg* owner, CWThreadQueue* ownerThread,
    QWidget* mainWindow)
    : CWModelessView(ownerThread, mainWindow)
    , owner(owner)
{
    // The template must be built before the controls are looked up by identifier, and a control
    // missing from the template would leave a null pointer here.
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
    return std::make_shared<CWModelessLink<IInstrMultiConnView, CWUIInstrMultiConnView, CKInstrMultiConnForm>>(this);
}

// Fills the lists in the order of kModels and kConnections, because the owner turns list indexes
// back into codes through those same arrays.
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
    // An entry of -1 comes from the default form that OnShowWindow sends after a failed settings
    // read, so the lists keep their previous selection and the dialog still opens.
    if (form.modelEntry >= 0)
        modelList->setCurrentIndex(form.modelEntry);
    if (form.connectionEntry >= 0)
        connectionList->setCurrentIndex(form.connectionEntry);
    if (form.address)
        address->SetAddress(*form.address);
    ShowAndRaise();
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
    // The values are read and copied here on the GUI thread, so the owner never touches the
    // controls; owner is a borrowed pointer and must still exist when the queued task runs.
    PostToOwner([target = owner, values = ReadValues()] { target->OnApplyButton(values); });
}
