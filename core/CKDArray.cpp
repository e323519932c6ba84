/*
 * Manages the double buffer through CKArrayMath and CKArrayEdit: Set copies checked data, the zero
 * edits use the variants for data, and Adopt takes over a finished buffer for the friend classes.
 */
#include "core/CKDArray.h"

#include "core/CKArrayEdit.h"
#include "core/CKTraced.h"

CKDArray::~CKDArray()
{
    // Freed with CKArrayMath::Free to match AllocDouble, not delete[].
    CKArrayMath::Free(data);
}

void CKDArray::Set(const double* src, int n)
{
    CKTraced("CKDArray::Set", [&] { CKArrayEdit::AssignChecked(data, numPoints, src, n); });
}

void CKDArray::PrependZeroData(int n)
{
    CKTraced("CKDArray::PrependZeroData", [&] { CKArrayEdit::PrependZerosToData(data, numPoints, n); });
}

void CKDArray::AppendZeroData(int n)
{
    CKTraced("CKDArray::AppendZeroData", [&] { CKArrayEdit::AppendZerosToData(data, numPoints, n); });
}

void CKDArray::SkipNumPoints(int n)
{
    CKTraced("CKDArray::SkipNumPoints", [&] { CKArrayEdit::Skip(data, numPoints, n); });
}

void CKDArray::LimitToNumPoints(int n)
{
    CKTraced("CKDArray::LimitToNumPoints", [&] { CKArrayEdit::Limit(data, numPoints, n); });
}

void CKDArray::Adopt(double* buffer, int n)
{
    // The old buffer is freed first; afterwards the array owns buffer, which comes from
    // CKArrayMath like every buffer it frees.
    CKArrayMath::Free(data);
    data = buffer;
    numPoints = n;
}
