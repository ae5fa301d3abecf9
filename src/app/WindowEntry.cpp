// The window module's entry point (see WindowModule): built into lanerider-window.so only.
#include "app/WindowLoop.h"
#include "app/WindowModule.h"

#include <type_traits>

extern "C" lr::FrameLoop* lanerider_OpenWindowLoop(const lr::Options& options, std::ostream& out, std::string* error) {
    static_assert(std::is_same_v<decltype(&lanerider_OpenWindowLoop), lr::WindowModule::Entry>);
    return lr::WindowLoop::Open(options, out, error).release();
}
