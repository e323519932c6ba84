/*
 * Routes each report by thread. On the GUI thread, Present shows a modal window at once;
 * elsewhere, Enqueue folds duplicates, queues the report and posts ShowNext to the GUI thread.
 * ShowNext keeps at most one queued window open, and after each close OnClosed starts a pause that
 * a single timer waits out. The mutex guards all queue and test state, and every deferred call
 * holds only a weak pointer, so calls arriving after the presenter is gone do nothing.
 */
#include "core/gui/CWErrorPresenter.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "core/CKMessageBox.h"
#include "core/CKUtf8.h"
#include "core/gui/CWErrorDialog.h"
#include "core/gui/CWQtGuiDispatcher.h"

CWErrorPresenter::CWErrorPresenter()
    : toGui(std::make_unique<CWQtGuiDispatcher>())
{
}

CWErrorPresenter::~CWErrorPresenter() = default;

bool CWErrorPresenter::OnGuiThread()
{
    // This is false before a QApplication exists and after it is gone, so such calls take the
    // queued path.
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

void CWErrorPresenter::ShowError(CKError error)
{
    Present({ Report::Kind::Error, std::move(error), 0, {}, std::this_thread::get_id() });
}

void CWErrorPresenter::ShowMessageBox(int type, std::wstring text)
{
    Present({ Report::Kind::MessageBox, CKError(), type, std::move(text), std::this_thread::get_id() });
}

void CWErrorPresenter::Present(Report report)
{
    if (!OnGuiThread()) {
        Enqueue(std::move(report));
        return;
    }
    {
        std::lock_guard lock(mutex);
        // GUI-thread reports are recorded too, so no test blocks on a modal window.
        if (testMode) {
            recorded.push_back(std::move(report));
            return;
        }
    }
    // On the GUI thread the caller waits for the user, as a modal dialog does.
    std::unique_ptr<QDialog> window(MakeWindow(report));
    window->exec();
}

void CWErrorPresenter::Enqueue(Report report)
{
    QCoreApplication* app = QCoreApplication::instance();
    {
        std::lock_guard lock(mutex);
        // Equality covers kind, error, type, text and posting thread, so the same message from two
        // threads is shown twice.
        const bool duplicate = (onScreen && *onScreen == report)
            || std::find(waiting.begin(), waiting.end(), report) != waiting.end();
        if (duplicate) {
            ++folded;
            return;
        }
        // Without an application nothing would ever drain the queue, so the report is not kept.
        if (app != nullptr)
            waiting.push_back(report);
    }
    if (app == nullptr) {
        // No GUI any more (shutdown): the report goes to the standard error stream.
        std::fprintf(stderr, "%s\n", CKUtf8::Encode(report.kind == Report::Kind::Error
                                                       ? report.error.GetMessage()
                                                       : report.text)
                                         .c_str());
        return;
    }
    std::weak_ptr<CWErrorPresenter> self = weak_from_this();
    // Each queued report posts one wake-up; a wake-up that finds a window open returns, and
    // OnClosed later picks the queue up again.
    toGui->Post([self] {
        if (auto presenter = self.lock())
            presenter->ShowNext();
    });
}

void CWErrorPresenter::ShowNext()
{
    Report next;
    {
        std::lock_guard lock(mutex);
        // Queued reports move to the record instead of being shown.
        if (testMode) {
            std::move(waiting.begin(), waiting.end(), std::back_inserter(recorded));
            waiting.clear();
            return;
        }
        // An open window, an empty queue or a pending timer each guarantee that OnClosed or the
        // timer will call again.
        if (onScreen || waiting.empty() || wakeScheduled)
            return;
        // For example, a window closed at t with a report arriving at t+0.4 s leaves 1.1 s, so the
        // report is shown then.
        const auto left = pauseEnds - std::chrono::steady_clock::now();
        if (left > std::chrono::steady_clock::duration::zero()) {
            wakeScheduled = true;
            ShowNextAfterPause(left);
            return;
        }
        next = std::move(waiting.front());
        waiting.pop_front();
        // Holding it as onScreen lets identical later reports fold into it until it closes.
        onScreen = next;
    }
    QDialog* window = MakeWindow(next);
    // Nothing keeps a pointer to the window, so it must free itself on close.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    std::weak_ptr<CWErrorPresenter> self = weak_from_this();
    QObject::connect(window, &QDialog::finished, [self] {
        if (auto presenter = self.lock())
            presenter->OnClosed();
    });
    window->show(); // open() would make it only window-modal
}

void CWErrorPresenter::ShowNextAfterPause(std::chrono::steady_clock::duration left)
{
    std::weak_ptr<CWErrorPresenter> self = weak_from_this();
    // Rounding up keeps the timer from firing before pauseEnds; an early firing would only
    // reschedule.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left);
    QTimer::singleShot(ms, QCoreApplication::instance(), [self] {
        auto presenter = self.lock();
        if (!presenter)
            return;
        {
            std::lock_guard lock(presenter->mutex);
            // This is cleared before ShowNext, which would otherwise see its own pending wake and
            // return.
            presenter->wakeScheduled = false;
        }
        presenter->ShowNext();
    });
}

void CWErrorPresenter::OnClosed()
{
    {
        std::lock_guard lock(mutex);
        onScreen.reset();
        // The pause counts from the close, not from when the window was shown.
        pauseEnds = std::chrono::steady_clock::now() + kPauseAfterClose;
    }
    ShowNext();
}

QDialog* CWErrorPresenter::MakeWindow(const Report& report)
{
    if (report.kind == Report::Kind::Error)
        return new CWErrorDialog(report.error);
    return MakeMessageBox(report.messageType, report.text);
}

QDialog* CWErrorPresenter::MakeMessageBox(int type, const std::wstring& text)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    QString caption = QStringLiteral("Information");
    if (type == CKMessageBox::kWarning) {
        icon = QMessageBox::Warning;
        caption = QStringLiteral("Warning");
    } else if (type == CKMessageBox::kError) {
        icon = QMessageBox::Critical;
        caption = QStringLiteral("Error");
    }
    auto* box = new QMessageBox(icon, caption, QString::fromStdWString(text), QMessageBox::Ok);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    return box;
}

void CWErrorPresenter::SetTestMode(bool record)
{
    std::lock_guard lock(mutex);
    testMode = record;
}

std::vector<CWErrorPresenter::Report> CWErrorPresenter::Recorded() const
{
    std::lock_guard lock(mutex);
    return recorded;
}

int CWErrorPresenter::FoldedCount() const
{
    std::lock_guard lock(mutex);
    return folded;
}
