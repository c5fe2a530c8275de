// The lanes' steps for processors with AVX (one 256-bit vector), compiled
// with -mavx alone: nothing here may be called on other processors.
#include "deep/LaneBlock.h"
#include "deep/LaneSteps.h"

#define LANE_NAMESPACE lanes_avx
#include "deep/LaneSteps.inc"

TLaneSteps AvxLaneSteps(int power, bool julia) { return lanes_avx::kSteps[power - 2][julia ? 1 : 0]; }
TLaneSteps AvxLaneStepsWithDerivative(int power, bool julia)
{
    return lanes_avx::kStepsWithDerivative[power - 2][julia ? 1 : 0];
}
