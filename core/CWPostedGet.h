#pragma once

#include <any>
#include <memory>
#include <typeinfo>
#include <utility>

#include "core/CWGetSetData.h"
#include "core/CWPostedRequest.h"

// A waiting get whose answer the sender takes later (CWUIThread::PostGetParam):
// the sender asks a thread several things at once and then takes each answer
// in turn, so that the server answers them one after the other without
// waiting for the sender in between. Taking the answer raises what a waiting
// get raises: the server's error, or the expected type's message for an
// answer of another type, with the trace "CWUIThread::GetParam".
class CWPostedGet : public CWPostedRequest
{
public:
    CWPostedGet() = default;
    explicit CWPostedGet(std::unique_ptr<CWGetSetData> request)
        : CWPostedRequest(std::move(request))
    {
    }
    CWPostedGet(CWPostedGet&&) noexcept = default;
    CWPostedGet& operator=(CWPostedGet&&) noexcept = default;

    bool TakeBool() { return Take(GSD_TYPE_BOOL)->boolValue; }
    // The record the server put into the answer (GSD_TYPE_CARRAYTD_PTR ...).
    template <class T>
    T TakeRecord(int expectedType)
    {
        return std::any_cast<T&&>(std::move(Take(expectedType, &typeid(T))->recordValue));
    }

private:
    // The answered request; "Coding error: no get is pending." when none is.
    std::unique_ptr<CWGetSetData> Take(int expectedType, const std::type_info* recordType = nullptr);
};
