// The batch sequence zoom of the frame.
#include "app/Main.h"

void TfrmMain::btnSpecialClick() {}
void TfrmMain::StartNextSequence() {}
void TfrmMain::BatchSequenceDone(TfrmSequenceProgress*) {}
