/*
 * The signal handler only sets a flag; ordinary code polls it later and exits, because std::exit
 * may not be called from inside a signal handler.
 */
#include "platform/termination.h"

#include <csignal>
#include <cstdlib>

namespace {

volatile std::sig_atomic_t g_terminationSignalled = 0;

extern "C" void noteTermination(int) { g_terminationSignalled = 1; }

}  // namespace

void installTerminationSignal() {
    struct sigaction action {};
    action.sa_handler = noteTermination;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets an interrupted system call resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
}

bool terminationRequested() { return g_terminationSignalled != 0; }

void endProcessIfTerminationRequested() {
    if (terminationRequested()) std::exit(0);
}
