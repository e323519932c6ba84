/*
 * Builds the Find a Signal dialog from its template and fills its check box and file-name field
 * from a form. Browse picks a file, and Apply posts the box state and the file name to the owner's
 * thread. ShowForm writes only the form fields that are set, then shows the window. ReadValues
 * copies the controls on the GUI thread, so only values, never widgets, leave this thread.
 */
#include "app/gui/CWRovanProcFindView.h"

#include <QCheckBox>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>

#include "core/CWFileDialogRequest.h"
#include "core/gui/CWDialogBuilder.h"
#include "core/gui/CWFileDialogProvider.h"
#include "core/gui/CWModelessLink.h"
#include "resources/CKDialogTemplates.h"

CWRovanProcFindView::CWRovanProcFindView(CWRovanProcFindDlg* owner, CWThreadQueue* ownerThread, QWidget* mainWindow)
    : CWModelessView(ownerThread, mainWindow)
    , owner(owner)
{
    // The controls can be looked up by id only after Build has created them from the template.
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
    return std::make_shared<CWModelessLink<IRovanProcFindView, CWRovanProcFindView, CKRovanProcFindForm>>(this);
}

void CWRovanProcFindView::ShowForm(const CKRovanProcFindForm& form)
{
    // A form field that is not set leaves that control's current value as it is.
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

// A file dialog modal to this window only: the main window stays usable.
void CWRovanProcFindView::OnBrowseButton()
{
    CWFileDialogRequest request;
    request.mode = CWFileDialogRequest::Mode::Open;
    request.filters = { { L"All Files", L"*.iqbin *.iqtxt *.siqd *.wvd" }, { L"IQBin Files", L"*.iqbin" },
        { L"IQTxt Files", L"*.iqtxt" }, { L"Siqd Files", L"*.siqd" }, { L"R&S wvd Files", L"*.wvd" } };
    // The file dialog answers later. If this window is destroyed first, the QPointer becomes null
    // and the callback does nothing.
    QPointer<CWRovanProcFindView> self(this);
    CWFileDialogProvider::Get().Ask(this, request, [self](const CWFileDialogResult& result) {
        if (self && result.accepted)
            self->OnFileChosen(QString::fromStdWString(result.fileName));
    });
}

void CWRovanProcFindView::OnApplyButton()
{
    // ReadValues runs here on the GUI thread, and its result is captured by value, so the owner
    // thread never touches the widgets.
    PostToOwner([target = owner, values = ReadValues()] { target->OnApplyButton(values); });
}
