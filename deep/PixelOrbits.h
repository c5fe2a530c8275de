#pragma once
// The orbits a deep pixel may follow: the reference with its table of
// merged steps (or none) and, for a Julia set, the critical orbit a pixel
// goes over to at its first rebase, with its table. Qt-free.

#include "deep/Bla.h"
#include "deep/ReferenceOrbit.h"

struct TJuliaOrbits {
    const TReferenceOrbit* Reference = nullptr;
    const TBlaTable* Table = nullptr;
    const TReferenceOrbit* Critical = nullptr;  // Julia sets
    const TBlaTable* CriticalTable = nullptr;
};
