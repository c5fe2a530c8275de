/*
 * Checks complex arithmetic on long double parts by exact equality, with no tolerance, so a change
 * in rounding inside an operation can fail a test just as a wrong formula does.
 */
#include <gtest/gtest.h>

#include "core/ComplexType.h"

namespace {
void ExpectComplex(TComplex z, long double re, long double im)
{
    EXPECT_EQ(z.Re, re);
    EXPECT_EQ(z.Im, im);
}
}  // namespace

TEST(Complex, OperationsGiveExactValues)
{
    ExpectComplex(MakeComplex(-2.2L, -1.35L), -2.2L, -1.35L);
    // The real part is expected as a subtraction because it may round; 2.7L is exactly twice
    // 1.35L.
    ExpectComplex(CSub(MakeComplex(0.5L, 1.35L), MakeComplex(-2.2L, -1.35L)), 0.5L - -2.2L, 2.7L);
    ExpectComplex(CSub(MakeComplex(-2.2L, -1.35L), MakeComplex(0.5L, 1.35L)), -2.2L - 0.5L, -2.7L);
    ExpectComplex(CMul(MakeComplex(0, 1), MakeComplex(0, 1)), -1.0L, 0.0L);
    ExpectComplex(CMul(MakeComplex(1, 2), MakeComplex(3, 4)), -5.0L, 10.0L);
    ExpectComplex(CAdd(MakeComplex(1, 2), MakeComplex(3, 4)), 4.0L, 6.0L);
    // The norm is the squared length, 9 + 16, without a root.
    EXPECT_EQ(CNorm(MakeComplex(3, 4)), 25.0L);
    EXPECT_EQ(CAbs(MakeComplex(3, 4)), 5.0L);
    EXPECT_EQ(CNorm(MakeComplex(2, 0)), 4.0L);
}

TEST(Complex, ResultMayOverwriteAnOperand)
{
    TComplex z = MakeComplex(0.3L, -1.7L);
    const TComplex fresh = CMul(z, z);
    z = CMul(z, z);
    ExpectComplex(z, fresh.Re, fresh.Im);
}

TEST(Complex, EachProductIsRoundedToExtendedBeforeTheSum)
{
    // With products kept wider than 64 bits the real part would not cancel
    // to the same value.
    const long double a = 1.0L + 0x1p-40L;
    const TComplex z = CMul(MakeComplex(a, a), MakeComplex(a, -a));
    // The square, 1 + 2^-39 + 2^-80, needs 81 bits; volatile forces each product to be stored, and
    // so rounded, before the sum.
    volatile long double p1 = a * a;
    volatile long double p2 = a * -a;
    EXPECT_EQ(z.Re, p1 - p2);
    EXPECT_EQ(z.Im, p2 + p1);
}
