#include "core/CKFArray.h"

#include "core/CKArrayEdit.h"

using CKArrayEdit::Traced;

CKFArray::~CKFArray()
{
    CKArrayMath::Free(data);
}

void CKFArray::Set(const float* src, int n)
{
    Traced("CKFArray::Set", [&] { CKArrayEdit::AssignChecked(data, numPoints, src, n); });
}

void CKFArray::SetSize(int n)
{
    Traced("CKFArray::SetSize", [&] { CKArrayEdit::SetSize(data, numPoints, n); });
}

void CKFArray::Clear()
{
    CKArrayEdit::Release(data, numPoints);
}

void CKFArray::PrependZeroData(int n)
{
    Traced("CKFArray::PrependZeroData", [&] { CKArrayEdit::PrependZerosToData(data, numPoints, n); });
}

void CKFArray::AppendZeroData(int n)
{
    Traced("CKFArray::AppendZeroData", [&] { CKArrayEdit::AppendZerosToData(data, numPoints, n); });
}

void CKFArray::SkipNumPoints(int n)
{
    Traced("CKFArray::SkipNumPoints", [&] { CKArrayEdit::Skip(data, numPoints, n); });
}

void CKFArray::LimitToNumPoints(int n)
{
    Traced("CKFArray::LimitToNumPoints", [&] { CKArrayEdit::Limit(data, numPoints, n); });
}

void CKFArray::Adopt(float* buffer, int n)
{
    CKArrayMath::Free(data);
    data = buffer;
    numPoints = n;
}
