#pragma once

#include "core/CKIComplex.h"

// An owned buffer of 16-bit complex samples from the ordinary heap
// (new[] / delete[]). The fields are public: the owner may empty the array by
// deleting the buffer and setting numPoints to 0 itself. Zeros may be added
// to an empty array.
class CKCIArray
{
public:
    CKCIArray() = default;
    virtual ~CKCIArray();
    CKCIArray(const CKCIArray&) = delete;
    CKCIArray& operator=(const CKCIArray&) = delete;

    virtual void PrependZeroData(int n);
    virtual void AppendZeroData(int n);
    // Negative counts count as 0; counts beyond the data empty the array.
    virtual void RemoveData(int fromStart, int fromEnd);
    virtual void SkipNumPoints(int n);
    virtual void LimitToNumPoints(int n);

    int numPoints = 0;
    // 1.0; kept for the owner, not used by the array.
    float scale = 1.0f;
    CKIComplex* data = nullptr;
};
