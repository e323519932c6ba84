#pragma once

#include <cstddef>
#include <type_traits>

// One complex single-precision sample: two consecutive floats, real part
// first. Sample buffers are handed to FFTW and written to files as
// interleaved I, Q floats, so the layout must stay exactly this.
class CKComplex
{
public:
    float re = 0.0f;
    float im = 0.0f;

    CKComplex() = default;
    CKComplex(float realPart, float imagPart)
        : re(realPart)
        , im(imagPart)
    {
    }

    void Set(float realPart, float imagPart)
    {
        re = realPart;
        im = imagPart;
    }
    void Set(double realPart, double imagPart)
    {
        re = static_cast<float>(realPart);
        im = static_cast<float>(imagPart);
    }

    float MagSqr() const { return re * re + im * im; }

    CKComplex operator+(const CKComplex& other) const { return CKComplex(re + other.re, im + other.im); }
    CKComplex& operator+=(const CKComplex& other)
    {
        re += other.re;
        im += other.im;
        return *this;
    }
    CKComplex operator*(const CKComplex& other) const
    {
        return CKComplex(re * other.re - im * other.im, im * other.re + re * other.im);
    }
    // The quotient; 0 + 0i when the divisor's squared magnitude is not above 0.
    CKComplex operator/(const CKComplex& divisor) const
    {
        const float denominator = divisor.re * divisor.re + divisor.im * divisor.im;
        if (!(denominator > 0.0f))
            return CKComplex();
        return CKComplex((re * divisor.re + im * divisor.im) / denominator,
            (im * divisor.re - re * divisor.im) / denominator);
    }
};

static_assert(std::is_standard_layout_v<CKComplex> && std::is_trivially_copyable_v<CKComplex>);
static_assert(sizeof(CKComplex) == 2 * sizeof(float) && offsetof(CKComplex, im) == sizeof(float));
