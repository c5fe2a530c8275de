#include "sequence/SequenceProgress.h"

void InstallSequenceStarter() {}
