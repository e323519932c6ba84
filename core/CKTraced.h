#pragma once

#include "core/CKError.h"

// Runs body; a CKError that leaves it gets the "Class::Method" line where and
// goes on.
template <class Body> auto CKTraced(const char* where, Body body)
{
    try {
        return body();
    } catch (CKError& e) {
        e.AddTrace(where);
        throw;
    }
}
