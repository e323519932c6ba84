#pragma once

#include <any>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeinfo>

#include "core/CKError.h"
#include "core/CKRect.h"

class CKCArrayTD;
class CWAnswerSignal;

// Value types of get and set requests.
enum : int {
    GSD_TYPE_BOOL = 1,            // boolValue
    GSD_TYPE_INT = 2,             // intValue
    GSD_TYPE_FLOAT = 4,           // floatValue
    GSD_TYPE_DOUBLE = 5,          // doubleValue
    GSD_TYPE_WSTRING = 7,         // stringValue
    GSD_TYPE_VOID_PTR = 9,        // settings records and other objects
    GSD_TYPE_RECT = 10,           // rectValue
    GSD_TYPE_CARRAYTD_PTR = 12,   // a sample block
    GSD_TYPE_FILE_INFO_PTR = 14,  // an IQ file's information
    GSD_TYPE_IQ_DATA_PTR = 15,    // an IQ data record to be filled
};

// One get or set request from one thread to another.
//
// A waiting request lives on the sender's stack: the sender posts it, waits
// for its answer and then reads it. The serving thread fills the answer (or
// the error) and signals it done; from that moment the request may already be
// gone, so signalling is the server's last touch. A request that does not
// wait lives on the heap and belongs to the receiver once posted.
//
// What travels: the plain members by value; a set's pointerValue is lent for
// the duration of the request (the server copies what it keeps); a get that
// answers with a record (a settings record, a block, file information) puts
// a copy into recordValue, which the sender then takes. No thread ever reads
// another thread's live object.
class CWGetSetData
{
public:
    CWGetSetData() = default;
    CWGetSetData(int paramId, int index);
    CWGetSetData(const CWGetSetData&) = delete;
    CWGetSetData& operator=(const CWGetSetData&) = delete;

    int valueType = 0;  // set by the sender of a set, by the server of a get
    int paramId = 0;
    int index = 0;      // transmitter, receiver, channel or file slot; 0 when none
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0.0f;
    double doubleValue = 0.0;
    void* pointerValue = nullptr;  // lent by the sender of a set
    std::wstring stringValue;
    CKRect rectValue;
    std::any recordValue;          // owned by the request

    // A get answered with a record: the request owns the copy it is handed.
    template <class T>
    void AnswerRecord(int type, T record)
    {
        valueType = type;
        recordValue = std::move(record);
    }

    // The block of a block set (GSD_TYPE_CARRAYTD_PTR): the shared block the
    // request carries (the server takes its own reference), else a new copy
    // of the block it lends in pointerValue; null when it carries neither.
    std::shared_ptr<const CKCArrayTD> SharedBlock() const;

    // Serving side: runs serve and answers the request, carrying back any
    // error it raised (the server adds its own trace before it lets the error
    // go). The server's last touch of the request. True when serve succeeded.
    bool Serve(const std::function<void(CWGetSetData&)>& serve);
    // Serving side: stores the error (replacing one already there) ...
    void SetError(CKError e);
    // ... and answers; the request may be gone once this returns.
    void SignalDone();

    // Sending side: waits, without a time limit, until the request is answered.
    void WaitForDone();
    // Sending side: whether the request has been answered (never waits).
    bool IsDone() const;
    // Sending side, after posting: signal becomes the answer signal, rung
    // when the request is answered. False, and nothing rings, when it is
    // answered already.
    bool RingWhenAnswered(std::shared_ptr<CWAnswerSignal> signal);
    // Sending side, once answered: raises the expected type's message
    // ("Returned data type was not boolean, which was expected." ...) when
    // the answer is of another value type or, for a record, another class.
    void CheckAnswerType(int expectedType, const std::type_info* recordType = nullptr) const;
    // The error the server raised, or null.
    const CKError* GetError() const { return error ? &*error : nullptr; }

private:
    std::optional<CKError> error;
    mutable std::mutex doneMutex;
    std::condition_variable doneEvent;
    bool done = false;
    // Rung once the request is answered (attached by RingWhenAnswered).
    std::shared_ptr<CWAnswerSignal> answerSignal;
};
