#include "app/quit_signals.h"

#include <csignal>
#include <initializer_list>

namespace app {
namespace {

volatile std::sig_atomic_t signalled = 0;

void OnQuitSignal(int) { signalled = 1; }

}  // namespace

void CatchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Back to the default after the first: a second Ctrl+C does not wait for a slow shutdown.
    action.sa_flags = SA_RESETHAND;
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction previous {};
        sigaction(signal, nullptr, &previous);
        // An ignored signal stays ignored, as for a job started in the background.
        if (previous.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
    }
}

bool QuitSignalled() { return signalled != 0; }

}  // namespace app
