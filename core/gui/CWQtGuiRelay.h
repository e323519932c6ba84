#pragma once

#include <QObject>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>

// The GUI-side end of a CWQtGuiDispatcher: the calls waiting for the GUI
// thread, in a queue under a lock of its own, and a QObject on the GUI thread
// that runs one of them per queued invocation of RunNext. The invocation is
// made by the slot's name, so Qt's event carries no data between the threads:
// the calls cross through the lock alone, where a thread sanitizer sees them
// (Qt itself is not built with one).
class CWQtGuiRelay : public QObject
{
    Q_OBJECT

public:
    // What the relay and its dispatcher share; the relay may go first (with
    // its parent) or the dispatcher.
    struct Link {
        // Held by the posting threads while they post to the relay, and
        // alone by the relay's destructor: the relay outlives every post.
        std::shared_mutex life;
        // Guards the rest; never held while posting, so that a thread
        // descheduled in the middle of a post never holds up the GUI thread.
        std::mutex mutex;
        CWQtGuiRelay* relay = nullptr;  // null once the relay is gone
        bool open = true;               // false once the dispatcher is gone
        std::deque<std::function<void()>> calls;
    };

    // Create on the GUI thread, a child of parent (null: of nobody).
    CWQtGuiRelay(std::shared_ptr<Link> link, QObject* parent);
    ~CWQtGuiRelay() override;

    // Any thread: queues the call; false once the relay or the dispatcher is gone.
    static bool Queue(const std::shared_ptr<Link>& link, std::function<void()> call);

public slots:
    void RunNext();

private:
    std::shared_ptr<Link> link;
};
