#pragma once
// The lanes' steps for each instruction set; every one gives the same bits.
// Qt-free.

#include "deep/LaneBlock.h"

TLaneSteps BaseLaneSteps(int power, bool julia);
TLaneSteps AvxLaneSteps(int power, bool julia);  // only where the processor has AVX
// The same steps tracking the derivative in ddRe, ddIm as well.
TLaneSteps BaseLaneStepsWithDerivative(int power, bool julia);
TLaneSteps AvxLaneStepsWithDerivative(int power, bool julia);
