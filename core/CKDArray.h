#pragma once

// An owned buffer of doubles (from CKArrayMath::AllocDouble): the time and
// frequency axes of the plots. Like CKFArray it refuses to add zeros while
// it holds nothing.
class CKDArray
{
public:
    CKDArray() = default;
    virtual ~CKDArray();
    CKDArray(const CKDArray&) = delete;
    CKDArray& operator=(const CKDArray&) = delete;

    // Copies n values, keeping the buffer when it already holds n. Any
    // failure, a null source and n < 1 included, leaves the array empty.
    void Set(const double* src, int n);

    int GetNumPoints() const { return numPoints; }
    // The buffer, lent.
    double* GetData() { return data; }
    const double* GetData() const { return data; }

    virtual void PrependZeroData(int n);
    virtual void AppendZeroData(int n);
    virtual void SkipNumPoints(int n);
    virtual void LimitToNumPoints(int n);

protected:
    int numPoints = 0;
    double* data = nullptr;

private:
    // Axes are computed straight into a buffer that the new array takes over.
    friend class CKCArrayTD;
    friend class CKFArrayFD;
    void Adopt(double* buffer, int n);
};
