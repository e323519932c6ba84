#pragma once

#include <gtest/gtest.h>

#include <utility>

#include "core/CKError.h"

// Runs action and returns the CKError it throws; records a test failure (and
// returns an empty error) when it throws none.
template <typename Action>
CKError CatchError(Action&& action)
{
    try {
        std::forward<Action>(action)();
    } catch (CKError& e) {
        return e;
    }
    ADD_FAILURE() << "no CKError was thrown";
    return CKError();
}
