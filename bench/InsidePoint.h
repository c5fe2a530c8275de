#pragma once
// The orbit start the orbit benchmarks share: a point inside the main
// cardioid with every bit of precision p used, so that the orbit never
// escapes and its values have full mantissas.

#include "deep/ReferenceOrbit.h"

inline TOrbitStart InsidePoint(mpfr_prec_t p, int64_t steps)
{
    TOrbitStart start;
    start.Power = 2;
    start.StartRe = TMpfr(p);
    start.StartIm = TMpfr(p);
    start.AddRe = TMpfr(p);
    start.AddIm = TMpfr(p);
    gmp_randstate_t random;
    gmp_randinit_default(random);
    mpfr_urandomb(start.AddRe.Get(), random);
    mpfr_urandomb(start.AddIm.Get(), random);
    gmp_randclear(random);
    mpfr_div_ui(start.AddRe.Get(), start.AddRe.Get(), 10, MPFR_RNDN);
    mpfr_div_ui(start.AddIm.Get(), start.AddIm.Get(), 10, MPFR_RNDN);
    mpfr_sub_d(start.AddRe.Get(), start.AddRe.Get(), 0.5, MPFR_RNDN);
    mpfr_add_d(start.AddIm.Get(), start.AddIm.Get(), 0.3, MPFR_RNDN);
    start.Steps = steps;
    return start;
}
