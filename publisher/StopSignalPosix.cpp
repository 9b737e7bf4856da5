#include "publisher/StopSignal.h"

#include <signal.h>

namespace {

volatile sig_atomic_t g_stop = 0;

void NoteStop(int) { g_stop = 1; }

}  // namespace

void CatchStopRequests()
{
    struct sigaction action {};
    action.sa_handler = NoteStop;
    sigemptyset(&action.sa_mask);
    // The handler is taken back at the first stop: the second one ends the process.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

bool StopRequested() { return g_stop != 0; }
