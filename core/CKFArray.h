#pragma once

// An owned buffer of float samples (from CKArrayMath::AllocFloat). Unlike the
// complex arrays, it refuses to add zeros while it holds nothing.
class CKFArray
{
public:
    CKFArray() = default;
    virtual ~CKFArray();
    CKFArray(const CKFArray&) = delete;
    CKFArray& operator=(const CKFArray&) = delete;

    // Copies n values (src may lie inside this array). Any failure, a null
    // source and n < 1 included, leaves the array empty.
    void Set(const float* src, int n);
    // n < 0 empties the array and throws; otherwise n values with undefined
    // contents (the buffer is kept when n is the present length).
    void SetSize(int n);

    int GetNumPoints() const { return numPoints; }
    // The buffer, lent: read and write numPoints values, never keep or free it.
    float* GetData() { return data; }
    const float* GetData() const { return data; }

    virtual void Clear();
    virtual void PrependZeroData(int n);
    virtual void AppendZeroData(int n);
    virtual void SkipNumPoints(int n);
    virtual void LimitToNumPoints(int n);

protected:
    int numPoints = 0;
    float* data = nullptr;

private:
    // The complex arrays compute their conversions straight into a buffer
    // that the new array then takes over.
    friend class CKCArray;
    void Adopt(float* buffer, int n);
};
