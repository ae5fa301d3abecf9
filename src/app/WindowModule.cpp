/*
 * Finds the window module beside the program, loads it on the first call and keeps the address of
 * its exported function, so that later calls go straight to it.
 */
#include "app/WindowModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace lr {

namespace {

// Beside the running program.
std::filesystem::path ModulePath() {
    std::error_code failed;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    // Either way the path has a slash in it, so dlopen takes that very file and does not search
    // the library directories.
    return (failed ? std::filesystem::path(".") : program.parent_path()) / WindowModule::kFileName;
}

} // namespace

std::unique_ptr<FrameLoop> WindowModule::OpenWindow(const Options& options, std::ostream& out, std::string* error) {
    // Set only once both the load and the lookup succeed, so a call after a failure tries again.
    static Entry entry = nullptr;
    if (!entry) {
        std::filesystem::path path = ModulePath();
        // Never closed: the window's code runs until the program ends.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror(); // names the file
            *error = std::string("cannot load the window module: ") + (why ? why : path.string()) +
                     ". Run headless (--headless), or build the program again";
            return nullptr;
        }
        entry = reinterpret_cast<Entry>(dlsym(module, kEntryPoint));
        if (!entry) {
            *error = "the window module " + path.string() + " has no " + kEntryPoint + "; build the program again";
            return nullptr;
        }
    }
    // The entry point gives a bare pointer; ownership starts here.
    return std::unique_ptr<FrameLoop>(entry(options, out, error));
}

} // namespace lr
