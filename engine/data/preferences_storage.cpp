#include "engine/data/preferences_storage.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>

#include "engine/runtime/file_size_signal_ignored.hpp"
#include "engine/runtime/whole_file.hpp"

namespace Engine {

namespace {
// Call it right after the failing call, since later calls may overwrite errno.
std::string ErrnoText() {
    return std::strerror(errno);
}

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

namespace {
// The locks this process holds, by lock file: the stores of one game (one
// after another, or one per runtime) share its lock, which goes with the
// last of them.
struct HeldLock {
    int fd = -1;
    int users = 0;
};
std::mutex g_locksMutex;
std::map<std::string, HeldLock>& HeldLocks() {
    static std::map<std::string, HeldLock> locks;
    return locks;
}
}  // namespace

FilePreferencesStorage::~FilePreferencesStorage() {
    if (_lockPath.empty()) {
        return;
    }
    const std::lock_guard guard(g_locksMutex);
    auto& locks = HeldLocks();
    if (auto held = locks.find(_lockPath); held != locks.end() && --held->second.users == 0) {
        ::close(held->second.fd);  // releases the lock
        locks.erase(held);
    }
}

std::filesystem::path FilePreferencesStorage::Target() const {
    std::filesystem::path path = _file;
    std::error_code ec;
    // As the system does, give up on a loop of links after 40.
    for (int hop = 0;
         hop < 40 && std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec));
         ++hop) {
        const std::filesystem::path next = std::filesystem::read_symlink(path, ec);
        if (ec) {
            break;
        }
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

bool FilePreferencesStorage::Lock() {
    if (!_lockPath.empty()) {
        return true;
    }
    const std::filesystem::path target = Target();
    std::error_code ec;
    std::string lockPath = target.string() + ".lock";
    if (const auto absolute = std::filesystem::weakly_canonical(lockPath, ec); !ec) {
        lockPath = absolute.string();
    }
    const std::lock_guard guard(g_locksMutex);
    auto& locks = HeldLocks();
    if (auto held = locks.find(lockPath); held != locks.end()) {
        ++held->second.users;
        _lockPath = lockPath;
        return true;
    }
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return true;  // no folder yet, or a read-only one: nobody can hold it
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        if (held) {
            char pid[24] = {};
            const ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
            const std::string holder = n > 0 ? std::string(pid, static_cast<std::size_t>(n)) : "";
            _otherWriter = holder.empty() ? "another process" : "process " + holder;
        }
        ::close(fd);
        return !held;  // a file system without locks: writes go on as before
    }
    // Without the process id the lock holds all the same; only the name in
    // the other game's message is missing. Written over the last holder's
    // and cut to its length, not emptied first: emptying a file makes ext4
    // write out its last contents at once, and the start waited for the
    // disk (8 ms and more).
    const std::string pid = std::to_string(::getpid());
    if (::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size())) {
        [[maybe_unused]] const int cut = ::ftruncate(fd, static_cast<off_t>(pid.size()));
    }
    locks[lockPath] = {fd, 1};
    _lockPath = lockPath;
    // Only the holder writes: temporary files left by a writer that ended
    // halfway are a dead game's.
    const std::string stale = target.filename().string() + ".tmp.";
    for (const auto& entry : std::filesystem::directory_iterator(
             target.has_parent_path() ? target.parent_path() : ".", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == stale.size() + 6 && name.compare(0, stale.size(), stale) == 0) {
            std::filesystem::remove(entry.path(), ec);
        }
    }
    return true;
}

PreferencesStorage::ReadResult FilePreferencesStorage::Read(std::string& text, std::string& error) {
    Lock();
    switch (ReadWholeFile(_file.string(), kMaxInputFileBytes, text, error)) {
        case WholeFileRead::Ok:
            return ReadResult::Ok;
        case WholeFileRead::Missing:
            return ReadResult::Missing;
        case WholeFileRead::Denied:
            return ReadResult::Denied;
        case WholeFileRead::NotRegular:
        case WholeFileRead::TooLarge:
        case WholeFileRead::Failed:
            break;
    }
    return ReadResult::Failed;
}

bool FilePreferencesStorage::Write(const std::string& text, std::string& error) {
    if (!_otherWriter.empty()) {
        error = fmt::format("another game ({0}) is using the file", _otherWriter);
        return false;
    }
    std::error_code ec;
    const std::filesystem::path target = Target();
    const std::filesystem::path folder = target.parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
    }
    if (!Lock()) {
        error = fmt::format("another game ({0}) is using the file", _otherWriter);
        return false;
    }
    std::string temp = target.string() + ".tmp.XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText();
        return false;
    }
    const FileSizeSignalIgnored signalIgnored;
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = n < 0 ? ErrnoText() : "nothing could be written";
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // The file is closed whether or not the flush worked.
    const bool synced = ::fsync(fd) == 0;
    const std::string syncError = synced ? std::string() : ErrnoText();
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        error = synced ? ErrnoText() : syncError;
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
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
    // Through a link, the file it points to is moved; the link stays.
    const std::filesystem::path target = Target();
    // An earlier damaged copy is never written over.
    for (int copy = 1; copy <= kMaxAsideCopies; ++copy) {
        std::string aside = target.string() + ".corrupt";
        if (copy > 1) {
            aside += "." + std::to_string(copy);
        }
        if (std::filesystem::symlink_status(aside, ec).type() !=
            std::filesystem::file_type::not_found) {
            continue;
        }
        if (::rename(target.c_str(), aside.c_str()) != 0) {
            error = ErrnoText();
            return false;
        }
        _asideName = aside;
        SyncFolder(target.parent_path());
        return true;
    }
    error = std::to_string(kMaxAsideCopies) + " damaged copies are kept already";
    return false;
}

}  // namespace Engine
