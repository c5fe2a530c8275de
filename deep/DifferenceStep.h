#pragma once
// The perturbation step's difference (Z + d)^P - Z^P, formed so that
// nothing cancels. Qt-free.

#include "core/ComplexType.h"

namespace perturbation_detail {
inline long double Norm(TComplex z) { return z.Re * z.Re + z.Im * z.Im; }

// (Z + d)^P - Z^P, expanded so that nothing cancels: d times the Horner sum
// (in 80 bits, or in any complex type with CAdd and CMul).
template <int P, class C>
inline C Difference(const C& Z, const C& d)
{
    static_assert(P >= 2 && P <= 4, "powers 2 to 4");
    C s;
    if constexpr (P == 2) {
        s = CAdd(CAdd(Z, Z), d);  // 2Z + d
    } else if constexpr (P == 3) {
        const C threeZ = CAdd(CAdd(Z, Z), Z);
        s = CAdd(CMul(Z, threeZ), CMul(d, CAdd(threeZ, d)));  // 3Z^2 + d(3Z + d)
    } else {
        const C Z2 = CMul(Z, Z);
        const C fourZ = CAdd(CAdd(Z, Z), CAdd(Z, Z));
        const C sixZ2 = CAdd(CAdd(CAdd(Z2, Z2), CAdd(Z2, Z2)), CAdd(Z2, Z2));
        const C fourZ3 = CMul(fourZ, Z2);
        s = CAdd(fourZ3, CMul(d, CAdd(sixZ2, CMul(d, CAdd(fourZ, d)))));  // 4Z^3 + d(6Z^2 + d(4Z + d))
    }
    return CMul(d, s);
}
}  // namespace perturbation_detail
