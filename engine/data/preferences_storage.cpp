/*
 * Keeps the preferences text in one file on a POSIX system. Write() never touches the current file
 * until a complete, flushed temporary file can be renamed over it, so a failed write leaves the
 * old contents in place. SetAside() renames a damaged file to a free name, which clears the path
 * for a new one. Failures come back as a result plus a text in `error`, not as exceptions of their
 * own.
 */
#include "engine/data/preferences_storage.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Engine {

namespace {
// Call it right after the failing call, since later calls may overwrite errno.
std::string ErrnoText() {
    return std::strerror(errno);
}

// Writing past the process's file-size limit raises SIGXFSZ, which ends the
// process unless ignored; while it is ignored the write fails with EFBIG,
// which is reported like a full disk.
class FileSizeSignalIgnored {
public:
    // Signal dispositions belong to the whole process, so other threads ignore SIGXFSZ too while
    // this object lives.
    FileSizeSignalIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        _installed = ::sigaction(SIGXFSZ, &ignore, &_previous) == 0;
    }
    ~FileSizeSignalIgnored() {
        if (_installed) {
            ::sigaction(SIGXFSZ, &_previous, nullptr);
        }
    }
    // A copy would restore the previous handler a second time.
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction _previous {};
    bool _installed = false;
};

// At most this many damaged copies are kept; past them nothing is moved.
constexpr int kMaxAsideCopies = 100;

// Flushes a folder's entry list, so that a rename inside it survives a crash.
void SyncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which means the working directory.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    // Best effort: the rename has already happened, so a folder that cannot be opened is not
    // reported.
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
}  // namespace

PreferencesStorage::ReadResult FilePreferencesStorage::Read(std::string& text, std::string& error) {
    std::error_code ec;
    const auto status = std::filesystem::status(_file, ec);
    // status() follows symlinks, so a link to a file that does not exist counts as missing too.
    if (status.type() == std::filesystem::file_type::not_found) {
        return ReadResult::Missing;
    }
    // Ruled out before opening, because opening a FIFO, for one, could block.
    if (status.type() != std::filesystem::file_type::regular) {
        error = "it is not a regular file";
        return ReadResult::Failed;
    }
    std::ifstream in(_file, std::ios::binary);
    if (!in) {
        error = ErrnoText();
        return ReadResult::Failed;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // Checks the input stream, not `buffer`: an empty file inserts no characters and sets failbit
    // on `buffer`, yet is read as Ok with an empty text.
    if (in.bad()) {
        error = "the file cannot be read";
        return ReadResult::Failed;
    }
    text = buffer.str();
    return ReadResult::Ok;
}

bool FilePreferencesStorage::Write(const std::string& text, std::string& error) {
    std::error_code ec;
    const std::filesystem::path folder = _file.parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
    }
    // Beside the target, because rename() cannot cross file systems: prefs.json is written as
    // prefs.json.tmp.
    const std::filesystem::path temp = _file.string() + ".tmp";
    // O_TRUNC clears a leftover from an interrupted write. A newly created file is open to its
    // owner only, and keeps that mode after the rename.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = ErrnoText();
        return false;
    }
    const FileSizeSignalIgnored signalIgnored;
    std::size_t written = 0;
    // write() may take only part: if 600 of 1000 bytes go through, the next round offers the
    // remaining 400.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        // A signal arrived before anything was written, so the same range is tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // The text is taken before close() and unlink(), which may change errno.
            error = n < 0 ? ErrnoText() : "nothing could be written";
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // The file is closed whether or not the flush worked.
    const bool synced = ::fsync(fd) == 0;
    // Saved now because the close() below may change errno; a flush error is reported in
    // preference to a close error.
    const std::string syncError = synced ? std::string() : ErrnoText();
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        error = synced ? ErrnoText() : syncError;
        ::unlink(temp.c_str());
        return false;
    }
    // Replaces the old file in one step, and only after the flush, so the name never refers to
    // half-written data.
    if (::rename(temp.c_str(), _file.c_str()) != 0) {
        error = ErrnoText();
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool FilePreferencesStorage::SetAside(std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(_file, ec)) {
        error = "it is not a regular file";
        return false;
    }
    // An earlier damaged copy is never written over.
    for (int copy = 1; copy <= kMaxAsideCopies; ++copy) {
        // The names run prefs.json.corrupt, prefs.json.corrupt.2 and so on up to .corrupt.100.
        std::string aside = _file.string() + ".corrupt";
        if (copy > 1) {
            aside += "." + std::to_string(copy);
        }
        // Does not follow links, so even a dangling symlink counts as taken; rename() would
        // replace it.
        if (std::filesystem::symlink_status(aside, ec).type() !=
            std::filesystem::file_type::not_found) {
            continue;
        }
        if (::rename(_file.c_str(), aside.c_str()) != 0) {
            error = ErrnoText();
            return false;
        }
        // Set only once the move has succeeded, so it always names a copy that was really made.
        _asideName = aside;
        SyncFolder(_file.parent_path());
        return true;
    }
    // Reached when every name is taken; the damaged file stays where it is.
    error = std::to_string(kMaxAsideCopies) + " damaged copies are kept already";
    return false;
}

}  // namespace Engine
