#include "app/Options.h"
#include "app/Program.h"

#include <csignal>
#include <iostream>

namespace {

void RequestStop(int) {
    lr::Program::StopRequested().store(true);
}

// Interrupt, termination, a closed terminal (SIGHUP) and quit all end the run cleanly, with the final save.
// Installed before anything else, so that no signal finds the program without them. A signal the parent set to
// be ignored (nohup, a background job) stays ignored; one it left blocked is unblocked, so it can end the run.
void HandleStopSignals() {
    sigset_t stops;
    sigemptyset(&stops);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction inherited {};
        if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = RequestStop;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
        sigaddset(&stops, signal);
    }
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    HandleStopSignals();
    lr::ParsedOptions parsed = lr::ParseOptions(argc, argv);
    if (!parsed.options) {
        (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.output;
        return parsed.exitCode;
    }
    try {
        return lr::Program(*parsed.options, std::cout, std::cerr).Run();
    } catch (const std::exception& e) {
        std::cerr << "lanerider: " << e.what() << "\n";
        return 1;
    }
}
