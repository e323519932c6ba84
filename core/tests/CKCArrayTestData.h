#pragma once

#include <vector>

#include "core/CKCArray.h"

// Sample data and readers shared by the complex-array tests.
inline std::vector<CKComplex> Samples(int n)
{
    std::vector<CKComplex> v;
    for (int i = 0; i < n; ++i)
        v.emplace_back(float(i + 1), float(-i - 1));
    return v;
}

inline std::vector<float> RealParts(const CKCArray& a)
{
    std::vector<float> v;
    for (int i = 0; i < a.GetNumPoints(); ++i)
        v.push_back(a.GetData()[i].re);
    return v;
}
