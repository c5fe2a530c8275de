/*
 * Moves MPFR numbers to decimal text and back. The writer emits enough digits for the reader, at
 * the same precision, to restore the value.
 */
#include "deep/Mpfr.h"

#include "core/DecimalText.h"

#include <cmath>
#include <memory>

bool TMpfr::SetDecimal(std::string_view text)
{
    if (!IsDecimalText(text)) return false;
    const std::string copy(text);
    TMpfr value(Precision());
    char* end = nullptr;
    mpfr_strtofr(value.FValue, copy.c_str(), &end, 10, MPFR_RNDN);
    // Text whose exponent overflows is consumed in full yet yields infinity, so the finiteness
    // test is needed too; parsing into a temporary leaves FValue intact on failure.
    if (end != copy.c_str() + copy.size() || !mpfr_number_p(value.FValue)) return false;
    mpfr_swap(FValue, value.FValue);
    return true;
}

std::string TMpfr::ToDecimal() const
{
    if (mpfr_zero_p(FValue)) return mpfr_signbit(FValue) ? "-0" : "0";
    // Digits for an exact round trip of this precision.
    const size_t digits = mpfr_get_str_ndigits(10, Precision());
    mpfr_exp_t exponent = 0;
    std::unique_ptr<char, void (*)(char*)> mantissa(mpfr_get_str(nullptr, &exponent, 10, digits, FValue, MPFR_RNDN),
                                                    mpfr_free_str);
    std::string m(mantissa.get());
    std::string sign;
    if (!m.empty() && m[0] == '-') {
        sign = "-";
        m.erase(0, 1);
    }
    // 0.DDDD × 10^exponent written as D.DDD e(exponent − 1), trailing zeros dropped.
    while (m.size() > 1 && m.back() == '0') m.pop_back();
    std::string out = sign + m.substr(0, 1);
    if (m.size() > 1) out += "." + m.substr(1);
    // The exponent counts from a point before the first digit: 1536 arrives as 1536 with exponent
    // 4 and prints as 1.536e3.
    if (exponent - 1 != 0) out += "e" + std::to_string(exponent - 1);
    return out;
}
