#pragma once

#include "core/CKError.h"

// Where an error stops travelling (a thread's loop step, the serving of a
// request, a top-level handler), every exception becomes a CKError, so that
// nothing escapes a thread:
//
//     try { ... } catch (...) { CKError e = CKErrorBoundary::CurrentError(); ... }
class CKErrorBoundary
{
public:
    // The exception being handled as a CKError: a CKError as it is,
    // std::bad_alloc as CKERR_ALLOC_MEMORY, another std::exception with its
    // text. Call only inside a catch block.
    static CKError CurrentError();
};
