/*
 * Each edit hands the buffer and its count to the matching CKArrayEdit routine, run through
 * CKTraced under the method's own name.
 */
#include "core/CKCIArray.h"

#include "core/CKArrayEdit.h"
#include "core/CKTraced.h"

CKCIArray::~CKCIArray()
{
    // delete[] matches the ordinary-heap new[] that the class relies on; for an empty array the
    // buffer is null and delete[] does nothing.
    delete[] data;
}

void CKCIArray::PrependZeroData(int n)
{
    CKTraced("CKCIArray::PrependZeroData", [&] { CKArrayEdit::PrependZeros(data, numPoints, n); });
}

void CKCIArray::AppendZeroData(int n)
{
    CKTraced("CKCIArray::AppendZeroData", [&] { CKArrayEdit::AppendZeros(data, numPoints, n); });
}

void CKCIArray::RemoveData(int fromStart, int fromEnd)
{
    CKTraced("CKCIArray::RemoveData", [&] { CKArrayEdit::Remove(data, numPoints, fromStart, fromEnd); });
}

void CKCIArray::SkipNumPoints(int n)
{
    CKTraced("CKCIArray::SkipNumPoints", [&] { CKArrayEdit::Skip(data, numPoints, n); });
}

void CKCIArray::LimitToNumPoints(int n)
{
    CKTraced("CKCIArray::LimitToNumPoints", [&] { CKArrayEdit::Limit(data, numPoints, n); });
}
