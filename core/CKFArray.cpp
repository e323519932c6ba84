/*
 * Implements the owned float buffer's edits: each method hands data and numPoints to a CKArrayEdit
 * helper and, except Clear and Adopt, runs that helper inside CKTraced under the method's own
 * name.
 */
#include "core/CKFArray.h"

#include "core/CKArrayEdit.h"
#include "core/CKTraced.h"

CKFArray::~CKFArray()
{
    CKArrayMath::Free(data);
}

void CKFArray::Set(const float* src, int n)
{
    CKTraced("CKFArray::Set", [&] { CKArrayEdit::AssignChecked(data, numPoints, src, n); });
}

void CKFArray::SetSize(int n)
{
    CKTraced("CKFArray::SetSize", [&] { CKArrayEdit::SetSize(data, numPoints, n); });
}

void CKFArray::Clear()
{
    // Unlike the other edits, this one is not run under CKTraced.
    CKArrayEdit::Release(data, numPoints);
}

void CKFArray::PrependZeroData(int n)
{
    CKTraced("CKFArray::PrependZeroData", [&] { CKArrayEdit::PrependZerosToData(data, numPoints, n); });
}

void CKFArray::AppendZeroData(int n)
{
    CKTraced("CKFArray::AppendZeroData", [&] { CKArrayEdit::AppendZerosToData(data, numPoints, n); });
}

void CKFArray::SkipNumPoints(int n)
{
    CKTraced("CKFArray::SkipNumPoints", [&] { CKArrayEdit::Skip(data, numPoints, n); });
}

void CKFArray::LimitToNumPoints(int n)
{
    CKTraced("CKFArray::LimitToNumPoints", [&] { CKArrayEdit::Limit(data, numPoints, n); });
}

void CKFArray::Adopt(float* buffer, int n)
{
    // The old buffer is freed before the new one is taken, so buffer must not be the present data;
    // from here on this array owns buffer and the destructor frees it.
    CKArrayMath::Free(data);
    data = buffer;
    numPoints = n;
}
