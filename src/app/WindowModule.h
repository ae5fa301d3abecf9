#pragma once

#include "app/FrameLoop.h"

#include <iosfwd>
#include <memory>
#include <string>

namespace lr {

struct Options;

// The window lives in a module of its own (lanerider-window.so, beside the program) with SDL, GL, OpenAL and the
// libraries they bring: sixty-odd shared libraries that cost a headless run several milliseconds to load for
// nothing. It is loaded only when a window is asked for.
class WindowModule {
public:
    // The module's file name, and the name of the function it exports to open its loop.
    static constexpr const char* kFileName = "lanerider-window.so";
    static constexpr const char* kEntryPoint = "lanerider_OpenWindowLoop";
    // The entry point: opens the window and readies its loop, or returns null and sets *error.
    using Entry = FrameLoop* (*)(const Options& options, std::ostream& out, std::string* error);

    // Loads the module (once; it stays loaded) and opens the window. On failure sets *error (what failed: the
    // module, or the window and how to run without a display) and returns null.
    static std::unique_ptr<FrameLoop> OpenWindow(const Options& options, std::ostream& out, std::string* error);
};

} // namespace lr
