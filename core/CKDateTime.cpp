/*
 * Sets and normalises time stamps; Normalize passes the day carry returned by time.Normalize to
 * date.AddDays.
 */
#include "core/CKDateTime.h"

#include "core/CKError.h"

void CKDateTime::Set(const CKDateTime* src)
{
    if (!src)
        throw CKError("Null pointer to input date and time.", "CKDateTime::Set");
    *this = *src;
}

void CKDateTime::Normalize()
{
    date.AddDays(time.Normalize());
}
