#pragma once
// The lanes' steps for each instruction set; every one gives the same bits.
// Qt-free.

#include "deep/LaneBlock.h"

TLaneSteps BaseLaneSteps(int power, bool julia);
TLaneSteps AvxLaneSteps(int power, bool julia);  // only where the processor has AVX
