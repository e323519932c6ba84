#include "core/CKCIArray.h"

#include "core/CKArrayEdit.h"

using CKArrayEdit::Traced;

CKCIArray::~CKCIArray()
{
    delete[] data;
}

void CKCIArray::PrependZeroData(int n)
{
    Traced("CKCIArray::PrependZeroData", [&] { CKArrayEdit::PrependZeros(data, numPoints, n); });
}

void CKCIArray::AppendZeroData(int n)
{
    Traced("CKCIArray::AppendZeroData", [&] { CKArrayEdit::AppendZeros(data, numPoints, n); });
}

void CKCIArray::RemoveData(int fromStart, int fromEnd)
{
    Traced("CKCIArray::RemoveData", [&] { CKArrayEdit::Remove(data, numPoints, fromStart, fromEnd); });
}

void CKCIArray::SkipNumPoints(int n)
{
    Traced("CKCIArray::SkipNumPoints", [&] { CKArrayEdit::Skip(data, numPoints, n); });
}

void CKCIArray::LimitToNumPoints(int n)
{
    Traced("CKCIArray::LimitToNumPoints", [&] { CKArrayEdit::Limit(data, numPoints, n); });
}
