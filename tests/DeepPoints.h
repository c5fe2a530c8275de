#pragma once
// Deep points the tests of deep colours and rounds share. Qt-free.

// M(24,2), a Misiurewicz point in the seahorse valley (z_26 = z_24, found by
// Newton's method at 400 bits): detail at every depth.
inline constexpr const char* kSeahorseRe =
    "-0.775683768009053797469483503934741045728246504615800394794952001400666017222819589894883";
inline constexpr const char* kSeahorseIm =
    "0.136467368294690124733274409617848765197772111592467696407800195400835665974815500875448611";
// The nucleus of the period-16014 minibrot in the seahorse valley, about
// 1e-32 across: at 1e-31 its surroundings escape late, the nearer the later.
inline constexpr const char* kNucleusRe =
    "-0.743643887037158704752191506114772344329958295459075070903963412976188886274868680363924746698589";
inline constexpr const char* kNucleusIm =
    "0.1318259042053119704931320563851357020465533657480713907208822575711703887491689632697090204341";
