#include "app/gui/CWRovanProcFindView.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

#include "core/CWThreadQueue.h"
#include "core/gui/CWDialogBuilder.h"
#include "core/gui/CWQtGuiDispatcher.h"
#include "resources/CKDialogTemplates.h"

namespace {

class CWProcFindLink : public IRovanProcFindView
{
public:
    explicit CWProcFindLink(CWRovanProcFindView* view)
        : view(view)
        , toView(view)
    {
    }

    void ShowForm(const CKRovanProcFindForm& form) override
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
    CWRovanProcFindView* view;
    CWQtGuiDispatcher toView;
};

} // namespace

const char* const CWRovanProcFindView::kBrowseFilter =
    "All Files (*.iqbin *.iqtxt *.siqd *.wvd);;IQBin Files (*.iqbin);;IQTxt Files (*.iqtxt);;"
    "Siqd Files (*.siqd);;R&S wvd Files (*.wvd)";

CWRovanProcFindView::CWRovanProcFindView(CWRovanProcFindDlg* owner, CWThreadQueue* ownerThread, QWidget* mainWindow)
    : CWRovanModelessView(mainWindow)
    , owner(owner)
    , ownerThread(ownerThread)
{
    CWDialogBuilder::Build(CKDialogTemplates::ProcFindDialog(), this);
    findOn = CWDialogBuilder::Control<QCheckBox>(this, IDC_FIND_ON);
    fileName = CWDialogBuilder::Control<QLineEdit>(this, IDC_FIND_FILE_NAME);
    connect(CWDialogBuilder::Control<QPushButton>(this, IDC_FIND_APPLY), &QPushButton::clicked, this,
        &CWRovanProcFindView::OnApplyButton);
    connect(CWDialogBuilder::Control<QPushButton>(this, IDC_FIND_CANCEL), &QPushButton::clicked, this,
        &CWRovanProcFindView::reject);
    connect(CWDialogBuilder::Control<QPushButton>(this, IDC_FIND_BROWSE), &QPushButton::clicked, this,
        &CWRovanProcFindView::OnBrowseButton);
}

std::shared_ptr<IRovanProcFindView> CWRovanProcFindView::MakeLink()
{
    return std::make_shared<CWProcFindLink>(this);
}

void CWRovanProcFindView::ShowForm(const CKRovanProcFindForm& form)
{
    if (form.on)
        findOn->setChecked(*form.on);
    if (form.fileName)
        fileName->setText(QString::fromStdWString(*form.fileName));
    ShowAndRaise();
}

CWRovanProcFindDlg::ApplyValues CWRovanProcFindView::ReadValues() const
{
    return { findOn->isChecked(), fileName->text().toStdWString() };
}

void CWRovanProcFindView::OnFileChosen(const QString& path)
{
    fileName->setText(path);
    findOn->setChecked(true);
}

// A window-modal file dialog of this window: the main window stays usable.
void CWRovanProcFindView::OnBrowseButton()
{
    auto* chooser = new QFileDialog(this, QString(), QString(), kBrowseFilter);
    chooser->setOption(QFileDialog::DontUseNativeDialog);
    chooser->setFileMode(QFileDialog::ExistingFile);
    chooser->setAcceptMode(QFileDialog::AcceptOpen);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    connect(chooser, &QFileDialog::fileSelected, this, &CWRovanProcFindView::OnFileChosen);
    chooser->open();
}

void CWRovanProcFindView::OnApplyButton()
{
    const CWRovanProcFindDlg::ApplyValues values = ReadValues();
    CWRovanProcFindDlg* target = owner;
    setEnabled(false);
    if (!ownerThread->PostToUIInbox([target, values] { target->OnApplyButton(values); }))
        setEnabled(true);
}
