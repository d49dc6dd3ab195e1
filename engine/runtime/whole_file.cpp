/*
 * Loads a file in two stages: checks on its type and size, then a read loop that counts the bytes
 * itself. The path is examined before it is opened and the descriptor after, and the limit applies
 * to the reported size as well as to the bytes that arrive. The caller's text is replaced only on
 * success.
 */
#include "engine/runtime/whole_file.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Engine {

// Counts 1,048,576 bytes to the megabyte and rounds to one decimal: 1,572,864 bytes give "1.5 MB".
std::string Megabytes(std::uintmax_t bytes) {
    return fmt::format("{0:.1f} MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
}

WholeFileRead ReadWholeFile(const std::string& path, std::uintmax_t limit, std::string& text,
                            std::string& error) {
    // Opening a pipe for reading would wait for a writer: look first.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        error = std::strerror(errno);
        // ENOTDIR means that a folder named in the path is really a file, so nothing can exist
        // below it.
        return errno == ENOENT || errno == ENOTDIR ? WholeFileRead::Missing
               : errno == EACCES                   ? WholeFileRead::Denied
                                                   : WholeFileRead::Failed;
    }
    if (!S_ISREG(status.st_mode)) {
        error = S_ISDIR(status.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
        return WholeFileRead::NotRegular;
    }
    // O_NONBLOCK keeps the open from waiting if a pipe has taken the file's place since the first
    // look.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return errno == EACCES || errno == EPERM ? WholeFileRead::Denied : WholeFileRead::Failed;
    }
    // The file opened may not be the one looked at: look again.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        error = "it is not a regular file";
        return WholeFileRead::NotRegular;
    }
    const auto tooLarge = [&](std::uintmax_t bytes) {
        error = fmt::format("it is {0}, above the limit of {1} MB", Megabytes(bytes),
                            limit / (1024 * 1024));
        return WholeFileRead::TooLarge;
    };
    // A size of exactly the limit is accepted. The check comes before the reserve, so a huge file
    // takes no memory.
    if (static_cast<std::uintmax_t>(status.st_size) > limit) {
        ::close(fd);
        return tooLarge(static_cast<std::uintmax_t>(status.st_size));
    }
    std::string read;
    read.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = std::strerror(errno);
            ::close(fd);
            return errno == EACCES ? WholeFileRead::Denied : WholeFileRead::Failed;
        }
        if (n == 0) {
            break;
        }
        read.append(buffer, static_cast<std::size_t>(n));
        // A file that grows while it is read is held to the limit too.
        if (read.size() > limit) {
            ::close(fd);
            return tooLarge(read.size());
        }
    }
    ::close(fd);
    text = std::move(read);
    return WholeFileRead::Ok;
}

}  // namespace Engine
