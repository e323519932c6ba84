#pragma once

#include "core/CKDate.h"
#include "core/CKTime.h"

// A time stamp; all zero means that none is known.
struct CKDateTime {
    CKDate date;
    CKTime time;

    // Copies all fields; a null source throws CKError "Null pointer to input date and time.".
    void Set(const CKDateTime* src);
    // Normalises the time and carries its days into the date, which is then
    // brought into range (a date that is not known stays all zero).
    void Normalize();

    bool operator==(const CKDateTime&) const = default;
};
