#pragma once

#include "platform/core/LogSink.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace lr {

// Writes each line and a newline to a file, flushed at once. Opening truncates the file.
class FileSink : public LogSink {
public:
    // Null when the file cannot be opened; *error (when given) then names the path and the reason.
    static std::shared_ptr<FileSink> Open(const std::filesystem::path& file, std::string* error);

    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    void Write(std::string_view line) override;
    const std::filesystem::path& file() const { return _file; }

private:
    FileSink(std::FILE* stream, std::filesystem::path file);

    std::FILE* _stream;
    std::filesystem::path _file;
};

} // namespace lr
