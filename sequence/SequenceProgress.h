#pragma once
// Connects the fractal windows' sequence button to the sequence window.
void InstallSequenceStarter();
