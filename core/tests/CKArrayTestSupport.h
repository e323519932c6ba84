#pragma once

#include <gtest/gtest.h>

#include "core/CKError.h"

// Runs an operation that must throw a CKError and hands the error back.
template <class F>
CKError ExpectCKError(F operation)
{
    try {
        operation();
    } catch (CKError& e) {
        return e;
    }
    ADD_FAILURE() << "no CKError was thrown";
    return CKError();
}
