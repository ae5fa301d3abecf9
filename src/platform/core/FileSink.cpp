/*
 * Writes log lines through a C stream that the sink owns. Open is the only way to make one, so a
 * sink always has a stream for Write and for the destructor to close.
 */
#include "platform/core/FileSink.h"

#include <cerrno>
#include <cstring>

namespace lr {

std::shared_ptr<FileSink> FileSink::Open(const std::filesystem::path& file, std::string* error) {
    std::FILE* stream = std::fopen(file.c_str(), "w");
    if (!stream) {
        if (error)
            *error = "cannot open log file " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    // make_shared could not reach the private constructor.
    return std::shared_ptr<FileSink>(new FileSink(stream, file));
}

FileSink::FileSink(std::FILE* stream, std::filesystem::path file) : _stream(stream), _file(std::move(file)) {}

FileSink::~FileSink() {
    std::fclose(_stream);
}

void FileSink::Write(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), _stream);
    std::fputc('\n', _stream);
    std::fflush(_stream);
}

} // namespace lr
