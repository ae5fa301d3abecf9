#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace lr::test {

// Runs the built lanerider program, as a player or a script would, and captures what it printed.
struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::filesystem::path BinaryDir() {
    const char* dir = std::getenv("LR_BINARY_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

// A fresh, empty scratch directory for one test.
inline std::filesystem::path ScratchDir(const std::string& name) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lanerider-test-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Starts the program; the caller waits for it (or signals it first). `beforeStart` runs in the new process just
// before the program replaces it (to change the environment, the directory or the signal mask).
inline pid_t StartProgram(const std::vector<std::string>& args, const std::filesystem::path& outFile,
                          const std::filesystem::path& errFile, const std::function<void()>& beforeStart = {}) {
    std::string program = (BinaryDir() / "lanerider").string();
    pid_t pid = ::fork();
    if (pid == 0) {
        if (beforeStart)
            beforeStart();
        std::vector<char*> argv;
        argv.push_back(program.data());
        std::vector<std::string> copies = args;
        for (std::string& arg : copies)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (!std::freopen(outFile.c_str(), "w", stdout) || !std::freopen(errFile.c_str(), "w", stderr))
            _exit(126);
        ::execv(program.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

inline ProgramResult WaitProgram(pid_t pid, const std::filesystem::path& outFile,
                                 const std::filesystem::path& errFile) {
    ProgramResult result;
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadFile(outFile);
    result.err = ReadFile(errFile);
    return result;
}

inline ProgramResult RunProgram(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
    std::filesystem::path outFile = scratch / "stdout.txt";
    std::filesystem::path errFile = scratch / "stderr.txt";
    return WaitProgram(StartProgram(args, outFile, errFile), outFile, errFile);
}

} // namespace lr::test
