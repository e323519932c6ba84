#include "core/CWPostedSet.h"

#include <utility>

#include "core/CWGetSetData.h"

CWPostedSet::CWPostedSet(std::unique_ptr<CWGetSetData> request)
    : request(std::move(request))
{
}

CWPostedSet::CWPostedSet(CWPostedSet&& other) noexcept
    : request(std::move(other.request))
{
}

CWPostedSet& CWPostedSet::operator=(CWPostedSet&& other) noexcept
{
    if (this != &other) {
        WaitQuietly();
        request = std::move(other.request);
    }
    return *this;
}

CWPostedSet::~CWPostedSet()
{
    WaitQuietly();
}

void CWPostedSet::Wait()
{
    if (!request)
        return;
    const std::unique_ptr<CWGetSetData> answered = std::move(request);
    answered->WaitForDone();
    if (const CKError* error = answered->GetError()) {
        CKError e = error->Clone();
        e.AddTrace("CWUIThread::SetParam");
        throw e;
    }
}

void CWPostedSet::WaitQuietly() noexcept
{
    if (request) {
        request->WaitForDone();
        request.reset();
    }
}
