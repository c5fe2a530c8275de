#pragma once
// Four pixels' plain perturbation steps in doubles, as plain data. The loop
// that runs them is compiled once for each instruction set it may use, so
// it shares nothing with the rest of the program but this block (an inline
// function compiled for a wider set could otherwise be linked into code
// that runs anywhere). Qt-free, and free of every other include.

struct TLaneBlock {
    static constexpr int kLanes = 4;
    // Each lane's orbit from its current index m: Z_m, Z_m+1, ... rounded
    // to doubles, and the scaled |d|^2 below which a merged step may start
    // there (negative where none can).
    const double* Re[kLanes];
    const double* Im[kLanes];
    const double* Merge[kLanes];
    double dRe[kLanes];
    double dIm[kLanes];
    double cRe[kLanes];  // dc; 0 for a Julia set
    double cIm[kLanes];
    // A landing with |z|^2 below it is looked at by the interior watch.
    double Below[kLanes];
    double Scale;  // the table's power of two for |d|^2
    // The steps that track the derivative: each lane's (TPerturbedState::dd),
    // and the pixel spacing a Mandelbrot step adds to it.
    double ddRe[kLanes];
    double ddIm[kLanes];
    double H;
};

// Takes up to `steps` plain steps in every lane and returns how many it
// took: it stops after the first step that leaves some lane near escape
// (|z|^2 above kLaneEscapeBand), due for a rebase (|z| < |d|), nearer 0
// than its watch asks (|z|^2 below Below), or where a merged step may start. A lane whose difference is NaN never stops
// it.
using TLaneSteps = long (*)(TLaneBlock& block, long steps);

// Below it, a double |z|^2 surely means |z|^2 < 4 in any precision: the
// doubles' rounding is far smaller than the margin.
inline constexpr double kLaneEscapeBand = 4.0 - 0x1p-36;
