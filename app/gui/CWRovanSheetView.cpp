/*
 * Builds a tabbed property sheet from a layout, with one page widget per layout page in the same
 * index order. Each page has a modified flag, and the flags together drive the Apply button. Owner
 * calls arrive through CWSheetLink, which queues them to the GUI thread. User actions in a page
 * are handled here by ticking linked boxes, applying the layout's update callbacks and marking the
 * page modified. OK reads every page's controls and posts them to the owner's thread, and an
 * atomic flag set by the show and hide events lets the owner's thread ask whether the sheet is
 * visible.
 */
#include "app/gui/CWRovanSheetView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/gui/CWDialogBuilder.h"
#include "core/gui/CWQtGuiDispatcher.h"
#include "core/gui/CWUnitsButton.h"
#include "resources/CKDialogTemplates.h"

namespace {

// A page inside the sheet: Escape in a page closes the sheet, not the page.
class CWSheetPage : public QDialog
{
public:
    explicit CWSheetPage(QDialog* sheet)
        : QDialog(sheet)
        , sheet(sheet)
    {
    }

    void reject() override { sheet->reject(); }

private:
    QDialog* sheet;
};

// Hands the owner's calls to the GUI thread without waiting; calls for a
// window that is gone are dropped.
class CWSheetLink : public ISheetView
{
public:
    // shown is the same flag the view sets in its show and hide events. Sharing it lets IsShown
    // read it directly, without a round trip to the GUI thread.
    CWSheetLink(CWRovanSheetView* view, std::shared_ptr<std::atomic<bool>> shown)
        : view(view)
        , shown(std::move(shown))
        , toView(view)
    {
    }

    // The flag reflects the last show or hide event that ran, not ShowSheet or HideSheet calls
    // still waiting in the queue.
    bool IsShown() const override { return *shown; }
    void ShowSheet(std::vector<CKDlgPageState> updates) override
    {
        // The page states are moved into the task because the caller's vector is taken by value.
        toView.Post([v = view, updates = std::move(updates)] { v->ShowSheet(updates); });
    }
    void RaiseSheet() override
    {
        toView.Post([v = view] { v->RaiseSheet(); });
    }
    void HideSheet() override
    {
        toView.Post([v = view] { v->HideDialog(); });
    }
    void EnableSheet() override
    {
        toView.Post([v = view] { v->EnableDialog(); });
    }

private:
    CWRovanSheetView* view;
    std::shared_ptr<std::atomic<bool>> shown;
    CWQtGuiDispatcher toView;
};

void ChooseFile(QWidget* parent, const QString& filter, std::function<void(const QString&)> chosen)
{
    // open() returns at once, and WA_DeleteOnClose frees the dialog when it closes. chosen runs
    // only on fileSelected, so a cancelled dialog never calls it. Because parent is the
    // connection's context, the callback is dropped if the page is destroyed first.
    auto* dialog = new QFileDialog(parent, QString(), QString(), filter);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::fileSelected, parent, [chosen = std::move(chosen)](const QString& path) {
        chosen(path);
    });
    dialog->open();
}

// The control ids of a page's widgets of one class, with the widgets.
template <class Widget>
std::vector<std::pair<int, Widget*>> ControlsOf(const QWidget* page)
{
    std::vector<std::pair<int, Widget*>> controls;
    // findChildren also searches nested widgets. Only those whose object name parses as an integer
    // count: a name of "1012" gives id 1012, and a non-numeric name is skipped.
    for (Widget* widget : page->findChildren<Widget*>()) {
        bool isId = false;
        const int id = widget->objectName().toInt(&isId);
        if (isId)
            controls.emplace_back(id, widget);
    }
    return controls;
}

// Writes the updates into the page's controls; programmatic changes raise
// none of the notifications that user actions do.
void ApplyUpdates(QWidget* page, const CKDlgPageState& updates)
{
    for (const auto& [id, text] : updates.texts) {
        // A text may target either an edit or a label under the same id; a control of any other
        // class is left unchanged.
        QWidget* control = CWDialogBuilder::Control<QWidget>(page, id);
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->setText(QString::fromStdWString(text));
        else if (auto* label = qobject_cast<QLabel*>(control))
            label->setText(QString::fromStdWString(text));
    }
    for (const auto& [id, checked] : updates.checks) {
        if (auto* box = CWDialogBuilder::Control<QCheckBox>(page, id))
            box->setChecked(checked);
    }
    for (const auto& [id, entry] : updates.selections) {
        if (auto* list = CWDialogBuilder::Control<QComboBox>(page, id))
            list->setCurrentIndex(entry);
    }
    for (const auto& [id, units] : updates.units) {
        if (auto* button = CWDialogBuilder::Control<CWUnitsButton>(page, id))
            button->SetUnits(units);
    }
}

} // namespace

CWRovanSheetView::CWRovanSheetView(CKSheetLayout sheetLayout, ISheetOwner* owner, CWThreadQueue* ownerThread,
    QWidget* mainWindow)
    : CWModelessView(ownerThread, mainWindow)
    , layout(std::move(sheetLayout))
    , owner(owner)
    , fileChooser(ChooseFile)
{
    setWindowTitle(QString::fromStdWString(layout.caption));
    tabs = new QTabWidget(this);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    auto* box = new QVBoxLayout(this);
    box->setSizeConstraint(QLayout::SetFixedSize);
    box->addWidget(tabs);
    box->addWidget(buttons);
    // Pages are built and connected in layout order, so pages[i], modified[i] and layout.pages[i]
    // all describe the same tab. The index-capturing lambdas depend on that.
    for (int i = 0; i < static_cast<int>(layout.pages.size()); ++i) {
        pages.push_back(BuildPage(layout.pages[i]));
        ConnectPage(layout.pages[i], i);
    }
    // modified is sized only once all pages exist. Apply starts disabled because no page is
    // modified yet.
    modified.assign(pages.size(), false);
    ApplyButton()->setEnabled(false);
    connect(OkButton(), &QPushButton::clicked, this, &CWRovanSheetView::OnOKButton);
    connect(CancelButton(), &QPushButton::clicked, this, &CWRovanSheetView::reject);
    connect(ApplyButton(), &QPushButton::clicked, this, &CWRovanSheetView::OnApplyButton);
}

std::shared_ptr<ISheetView> CWRovanSheetView::MakeLink()
{
    return std::make_shared<CWSheetLink>(this, shown);
}

// The page's controls from its template, units buttons over their
// placeholders, the lists filled, then its initial contents.
QWidget* CWRovanSheetView::BuildPage(const CKSheetPageLayout& page)
{
    // The page is a dialog child of the sheet; setting the Qt::Widget flag below lets it sit
    // inside a tab instead of forming its own window.
    auto* widget = new CWSheetPage(this);
    // A missing template leaves the page empty, but the page still gets its tab.
    const CKDialogTemplate* pageTemplate = CKDialogTemplates::SheetPage(page.dialogId);
    if (pageTemplate != nullptr)
        CWDialogBuilder::Build(*pageTemplate, widget);
    widget->setWindowFlags(Qt::Widget);
    for (const auto& [id, units] : page.unitsButtons)
        CWUnitsButton::InPlaceOf(widget, id, units)->setAutoDefault(false);
    for (const auto& [id, entries] : page.lists) {
        if (auto* list = CWDialogBuilder::Control<QComboBox>(widget, id)) {
            for (const std::wstring& entry : entries)
                list->addItem(QString::fromStdWString(entry));
        }
    }
    // An empty tab text falls back to the template's caption; with no template, the tab text stays
    // empty.
    const QString tabText = page.tabText.empty() && pageTemplate != nullptr
        ? QString::fromStdWString(pageTemplate->caption)
        : QString::fromStdWString(page.tabText);
    tabs->addTab(widget, tabText);
    // The initial contents are written last, after the lists are filled, so a selection index
    // refers to entries that exist.
    ApplyUpdates(widget, page.initial);
    return widget;
}

void CWRovanSheetView::ConnectPage(const CKSheetPageLayout& page, int index)
{
    QWidget* widget = pages[index];
    // textEdited and clicked fire only on user action, not on setText or setChecked. That is why
    // ApplyUpdates never marks a page modified.
    for (const auto& [id, box] : page.modifiers) {
        QWidget* control = CWDialogBuilder::Control<QWidget>(widget, id);
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            connect(edit, &QLineEdit::textEdited, this, [this, index, id = id] { OnModifier(index, id); });
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            connect(button, &QAbstractButton::clicked, this, [this, index, id = id] { OnModifier(index, id); });
    }
    for (const auto& [id, entries] : page.lists) {
        if (auto* list = CWDialogBuilder::Control<QComboBox>(widget, id))
            connect(list, &QComboBox::activated, this,
                [this, index, id = id](int entry) { OnSelection(index, id, entry); });
    }
    // A browseId of 0 means the page has no Browse button.
    if (page.browseId != 0) {
        if (auto* browse = CWDialogBuilder::Control<QPushButton>(widget, page.browseId))
            connect(browse, &QPushButton::clicked, this, [this, index] { OnBrowseButton(index); });
    }
}

std::vector<CKDlgPageState> CWRovanSheetView::ReadPages() const
{
    std::vector<CKDlgPageState> states;
    for (const QWidget* page : pages) {
        CKDlgPageState state;
        // Each control class goes into its own map keyed by control id; a page with none of that
        // class gives an empty map.
        for (const auto& [id, edit] : ControlsOf<QLineEdit>(page))
            state.texts[id] = edit->text().toStdWString();
        for (const auto& [id, box] : ControlsOf<QCheckBox>(page))
            state.checks[id] = box->isChecked();
        for (const auto& [id, list] : ControlsOf<QComboBox>(page))
            state.selections[id] = list->currentIndex();
        for (const auto& [id, button] : ControlsOf<CWUnitsButton>(page))
            state.units[id] = button->GetUnits();
        states.push_back(std::move(state));
    }
    return states;
}

QWidget* CWRovanSheetView::Page(int index) const
{
    // An index outside the pages gives nullptr rather than failing.
    return index >= 0 && index < static_cast<int>(pages.size()) ? pages[index] : nullptr;
}

bool CWRovanSheetView::IsPageModified(int index) const
{
    return index >= 0 && index < static_cast<int>(modified.size()) && modified[index];
}

QPushButton* CWRovanSheetView::OkButton() const
{
    return buttons->button(QDialogButtonBox::Ok);
}

QPushButton* CWRovanSheetView::CancelButton() const
{
    return buttons->button(QDialogButtonBox::Cancel);
}

QPushButton* CWRovanSheetView::ApplyButton() const
{
    return buttons->button(QDialogButtonBox::Apply);
}

void CWRovanSheetView::SetModified(int index, bool on)
{
    // index is not range-checked here; callers pass indexes from the page loops or from the
    // lambdas connected in ConnectPage.
    modified[index] = on;
    // Apply stays enabled while any page is modified. For example, clearing page 1 of {true, true}
    // keeps it enabled, and clearing page 0 as well disables it.
    ApplyButton()->setEnabled(std::find(modified.begin(), modified.end(), true) != modified.end());
}

void CWRovanSheetView::OnModifier(int index, int id)
{
    // The id always comes from this page's modifiers map, so at() finds it. A box of 0 means the
    // control ticks no check box.
    const int box = layout.pages[index].modifiers.at(id);
    if (box != 0) {
        if (auto* check = CWDialogBuilder::Control<QCheckBox>(pages[index], box))
            check->setChecked(true);
    }
    SetModified(index, true);
}

void CWRovanSheetView::OnSelection(int index, int id, int entry)
{
    const CKSheetPageLayout& page = layout.pages[index];
    // A list's linked box is ticked on any pick. The page is marked modified, and receives
    // computed read-outs, only when the layout gives an onSelection callback.
    if (const auto tick = page.listTicks.find(id); tick != page.listTicks.end()) {
        if (auto* check = CWDialogBuilder::Control<QCheckBox>(pages[index], tick->second))
            check->setChecked(true);
    }
    if (page.onSelection) {
        ApplyUpdates(pages[index], page.onSelection(id, entry));
        SetModified(index, true);
    }
}

// The chosen name goes into the page with its contents; it reaches the
// owner only with OK.
void CWRovanSheetView::OnBrowseButton(int index)
{
    QPointer<CWRovanSheetView> self(this);
    // self guards against the sheet being destroyed while the file dialog is still open.
    fileChooser(pages[index], QtFileFilter(layout.pages[index].fileFilter), [self, index](const QString& path) {
        if (!self)
            return;
        const CKSheetPageLayout& page = self->layout.pages[index];
        CKDlgPageState updates;
        // The path goes into the page's file-name control first; onFileChosen may then add updates
        // derived from the same path.
        updates.texts[page.fileNameId] = path.toStdWString();
        ApplyUpdates(self->pages[index], updates);
        if (page.onFileChosen)
            ApplyUpdates(self->pages[index], page.onFileChosen(path.toStdWString()));
        self->SetModified(index, true);
    });
}

QString CWRovanSheetView::QtFileFilter(const std::wstring& filter)
{
    // Name and pattern parts alternate. For example, "Bin|*.bin;*.dat|All|*||" splits into four
    // parts and gives "Bin (*.bin *.dat);;All (*)"; an unpaired trailing part is dropped.
    const QStringList parts = QString::fromStdWString(filter).split(u'|', Qt::SkipEmptyParts);
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(u';', u' '));
    return filters.join(QStringLiteral(";;"));
}

void CWRovanSheetView::OnApplyButton()
{
    // Apply only resets the modified marks, which disables Apply again; nothing is sent to the
    // owner.
    for (int i = 0; i < static_cast<int>(modified.size()); ++i)
        SetModified(i, false);
}

// The owner sends the pages from its own thread, where its requests may
// wait for other threads; the window stays disabled until it answers.
void CWRovanSheetView::OnOKButton()
{
    // ReadPages runs on the GUI thread. The lambda is mutable so the captured states can be moved
    // into the owner's call.
    PostToOwner([target = owner, values = ReadPages()]() mutable { target->OnOKButton(std::move(values)); });
}

void CWRovanSheetView::ShowSheet(const std::vector<CKDlgPageState>& updates)
{
    // Updates are matched to pages by position: pages without an update keep their contents, and
    // extra updates are ignored.
    for (int i = 0; i < static_cast<int>(pages.size()) && i < static_cast<int>(updates.size()); ++i)
        ApplyUpdates(pages[i], updates[i]);
    // Showing clears every page's modified mark, so Apply starts disabled.
    for (int i = 0; i < static_cast<int>(modified.size()); ++i)
        SetModified(i, false);
    // A sheet shown from hidden takes the size of its pages before it is centred.
    if (!isVisible())
        adjustSize();
    ShowAndRaise();
}

void CWRovanSheetView::RaiseSheet()
{
    raise();
    activateWindow();
}

// The shared flag follows the window's real visibility, set here and cleared in hideEvent, for
// CWSheetLink::IsShown on the owner's thread.
void CWRovanSheetView::showEvent(QShowEvent* event)
{
    *shown = true;
    QDialog::showEvent(event);
}

void CWRovanSheetView::hideEvent(QHideEvent* event)
{
    *shown = false;
    QDialog::hideEvent(event);
}
