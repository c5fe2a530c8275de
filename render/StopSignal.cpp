/*
 * Records the first SIGINT or SIGTERM in a flag that StopSignal returns; a later signal does not
 * replace it.
 */
#include "render/StopSignal.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t g_signal = 0;

extern "C" void OnStopSignal(int signal)
{
    if (g_signal == 0) g_signal = signal;
}
}  // namespace

void InstallStopSignals()
{
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // With SA_RESTART, many interrupted system calls resume instead of failing.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignal() { return g_signal; }
