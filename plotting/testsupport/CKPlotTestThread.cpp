#include "plotting/testsupport/CKPlotTestThread.h"

#include <chrono>

CKPlotTestThread::CKPlotTestThread(Factory factory, std::shared_ptr<IPlotView> view)
    : CWUIThread("CKPlotTestThread")
    , factory(std::move(factory))
    , view(std::move(view))
    , inbox(std::make_shared<CWPlotInbox>(this))
{
}

CKPlotTestThread::~CKPlotTestThread()
{
    // The owner may still be working through a backlog of inputs; its members
    // may go only once the thread has ended.
    PutMessage(TQMSG_QUIT);
    while (!Join(std::chrono::seconds(30))) {
    }
}

bool CKPlotTestThread::Post(std::function<void(CWPlotWindow& owner)> job)
{
    return PostToUIInbox([this, job = std::move(job)] {
        if (owner)
            job(*owner);
    });
}

bool CKPlotTestThread::InitInstance()
{
    owner = factory(view);
    inbox->Attach(owner.get());
    return owner != nullptr;
}

void CKPlotTestThread::ExitInstance()
{
    inbox->Attach(nullptr);
    owner.reset();
}
