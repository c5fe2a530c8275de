// The lanes' steps for every x86-64 processor (two SSE2 halves per vector).
#include "deep/LaneBlock.h"
#include "deep/LaneSteps.h"

#define LANE_NAMESPACE lanes_base
#include "deep/LaneSteps.inc"

TLaneSteps BaseLaneSteps(int power, bool julia) { return lanes_base::kSteps[power - 2][julia ? 1 : 0]; }
TLaneSteps BaseLaneStepsWithDerivative(int power, bool julia)
{
    return lanes_base::kStepsWithDerivative[power - 2][julia ? 1 : 0];
}
