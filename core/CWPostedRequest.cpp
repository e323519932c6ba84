/*
 * Owns a heap request between posting and collection. The destructor and move assignment wait for
 * a pending request before dropping it, so the server never answers into freed memory.
 */
#include "core/CWPostedRequest.h"

#include <utility>

#include "core/CWGetSetData.h"

CWPostedRequest::CWPostedRequest(std::unique_ptr<CWGetSetData> request)
    : request(std::move(request))
{
}

CWPostedRequest::CWPostedRequest(CWPostedRequest&& other) noexcept
    : request(std::move(other.request))
{
}

CWPostedRequest& CWPostedRequest::operator=(CWPostedRequest&& other) noexcept
{
    if (this != &other) {
        WaitQuietly();
        request = std::move(other.request);
    }
    return *this;
}

CWPostedRequest::~CWPostedRequest()
{
    WaitQuietly();
}

bool CWPostedRequest::IsAnswered() const
{
    return request && request->IsDone();
}

bool CWPostedRequest::RingWhenAnswered(std::shared_ptr<CWAnswerSignal> signal)
{
    return request && request->RingWhenAnswered(std::move(signal));
}

void CWPostedRequest::WaitForAnswer() const
{
    if (request)
        request->WaitForDone();
}

std::unique_ptr<CWGetSetData> CWPostedRequest::TakeAnswer(const char* trace)
{
    // Moved out first, so after an error the request is no longer pending and is freed along with
    // answered.
    std::unique_ptr<CWGetSetData> answered = std::move(request);
    if (!answered)
        return nullptr;
    answered->WaitForDone();
    if (const CKError* error = answered->GetError()) {
        // A clone is thrown because the stored error is freed with the request as the exception
        // leaves.
        CKError e = error->Clone();
        e.AddTrace(trace);
        throw e;
    }
    return answered;
}

void CWPostedRequest::WaitQuietly() noexcept
{
    if (request) {
        request->WaitForDone();
        request.reset();
    }
}
