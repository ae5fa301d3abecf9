#include "app/Options.h"
#include "app/Program.h"

#include <csignal>
#include <iostream>

namespace {

void RequestStop(int) {
    lr::Program::StopRequested().store(true);
}

} // namespace

int main(int argc, char** argv) {
    lr::ParsedOptions parsed = lr::ParseOptions(argc, argv);
    if (!parsed.options) {
        (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.output;
        return parsed.exitCode;
    }
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    try {
        return lr::Program(*parsed.options, std::cout, std::cerr).Run();
    } catch (const std::exception& e) {
        std::cerr << "lanerider: " << e.what() << "\n";
        return 1;
    }
}
