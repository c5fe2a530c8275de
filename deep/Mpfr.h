#pragma once
// GNU MPFR numbers with their lifetime in C++ hands: the centre of a deep
// view and the reference orbit are computed in them. Qt-free.

#include <mpfr.h>

#include <string>
#include <string_view>
#include <utility>

class TMpfr {
public:
    explicit TMpfr(mpfr_prec_t precision)
    {
        mpfr_init2(FValue, precision);
        mpfr_set_zero(FValue, 1);
    }
    TMpfr(mpfr_prec_t precision, long double value) : TMpfr(precision) { mpfr_set_ld(FValue, value, MPFR_RNDN); }
    TMpfr(const TMpfr& other) : TMpfr(mpfr_get_prec(other.FValue)) { mpfr_set(FValue, other.FValue, MPFR_RNDN); }
    TMpfr& operator=(const TMpfr& other)
    {
        if (this != &other) {
            mpfr_set_prec(FValue, mpfr_get_prec(other.FValue));
            mpfr_set(FValue, other.FValue, MPFR_RNDN);
        }
        return *this;
    }
    TMpfr(TMpfr&& other) noexcept : TMpfr(MPFR_PREC_MIN) { mpfr_swap(FValue, other.FValue); }
    TMpfr& operator=(TMpfr&& other) noexcept
    {
        mpfr_swap(FValue, other.FValue);
        return *this;
    }
    ~TMpfr() { mpfr_clear(FValue); }

    mpfr_ptr Get() { return FValue; }
    mpfr_srcptr Get() const { return FValue; }
    mpfr_prec_t Precision() const { return mpfr_get_prec(FValue); }
    // Keeps the value, rounded to the new precision.
    void SetPrecision(mpfr_prec_t precision) { mpfr_prec_round(FValue, precision, MPFR_RNDN); }

    long double ToLongDouble() const { return mpfr_get_ld(FValue, MPFR_RNDN); }
    // Decimal text ("-0.75", "1.5e-300"), rounded to this precision; false
    // (value untouched) for anything that is not a finite number.
    bool SetDecimal(std::string_view text);
    // Enough decimal digits to give back this value exactly.
    std::string ToDecimal() const;

private:
    mpfr_t FValue;
};
