#pragma once

#include <memory>

#include "core/CKComplex.h"
#include "core/CKFArray.h"

// An owned buffer of complex samples (from CKArrayMath::AllocComplex); data
// is null exactly when numPoints is 0. Complex arrays, unlike the real ones,
// accept zeros added to an empty array.
//
// Every length change builds a new buffer of the new length; a failed edit
// leaves the array as it was, except Set and SetSize, which leave it empty.
class CKCArray
{
public:
    CKCArray() = default;
    virtual ~CKCArray();
    CKCArray(const CKCArray&) = delete;
    CKCArray& operator=(const CKCArray&) = delete;

    bool IsComplex() const { return isComplex; }
    void SetIsComplex(bool value) { isComplex = value; }
    int GetNumPoints() const { return numPoints; }
    // The buffer, lent: read and write numPoints samples, never keep or free it.
    CKComplex* GetData() { return data; }
    const CKComplex* GetData() const { return data; }

    // Copies n samples (src may lie inside this array's buffer, which is
    // reused when it already holds n). A null source or n <= 0 is no error:
    // the array is emptied when n differs from its length and otherwise left
    // as it was. isComplex becomes true.
    void Set(const CKComplex* src, int n);
    // The same, joining re[i] and im[i]; a null re or im is no error either.
    void Set(const float* re, const float* im, int n);
    // n < 0 empties the array and throws; otherwise n samples with undefined
    // contents (the buffer is kept when n is the present length).
    void SetSize(int n);

    virtual void Clear();
    virtual void PrependZeroData(int n);
    virtual void AppendZeroData(int n);
    // Negative counts count as 0; counts beyond the data empty the array.
    virtual void RemoveData(int fromStart, int fromEnd);
    virtual void SkipNumPoints(int n);
    virtual void LimitToNumPoints(int n);

    // New real arrays computed from the samples; the caller owns them. An
    // empty array fails with CKERR_ALLOC_MEMORY.
    std::unique_ptr<CKFArray> MakeCopyOfReal() const;
    std::unique_ptr<CKFArray> MakeCopyOfImag() const;
    std::unique_ptr<CKFArray> MakeCopyOfMag() const;
    // 20 log10 |z| with a floor of -200 dB.
    std::unique_ptr<CKFArray> MakeCopyOfMagdB20() const;
    // The power in dBm with a floor of -200 dBm.
    std::unique_ptr<CKFArray> MakeCopyOfMagdBm() const;
    std::unique_ptr<CKFArray> MakeCopyOfPhaseDeg() const;
    std::unique_ptr<CKFArray> MakeCopyOfUnwrappedPhaseDeg() const;

protected:
    bool isComplex = true;
    int numPoints = 0;
    CKComplex* data = nullptr;

private:
    template <class Compute>
    std::unique_ptr<CKFArray> MakeFloatCopy(const char* where, Compute compute) const;
};
