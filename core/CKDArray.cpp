#include "core/CKDArray.h"

#include "core/CKArrayEdit.h"

using CKArrayEdit::Traced;

CKDArray::~CKDArray()
{
    CKArrayMath::Free(data);
}

void CKDArray::Set(const double* src, int n)
{
    Traced("CKDArray::Set", [&] { CKArrayEdit::AssignChecked(data, numPoints, src, n); });
}

void CKDArray::PrependZeroData(int n)
{
    Traced("CKDArray::PrependZeroData", [&] { CKArrayEdit::PrependZerosToData(data, numPoints, n); });
}

void CKDArray::AppendZeroData(int n)
{
    Traced("CKDArray::AppendZeroData", [&] { CKArrayEdit::AppendZerosToData(data, numPoints, n); });
}

void CKDArray::SkipNumPoints(int n)
{
    Traced("CKDArray::SkipNumPoints", [&] { CKArrayEdit::Skip(data, numPoints, n); });
}

void CKDArray::LimitToNumPoints(int n)
{
    Traced("CKDArray::LimitToNumPoints", [&] { CKArrayEdit::Limit(data, numPoints, n); });
}

void CKDArray::Adopt(double* buffer, int n)
{
    CKArrayMath::Free(data);
    data = buffer;
    numPoints = n;
}
