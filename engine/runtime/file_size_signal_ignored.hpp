#pragma once
// Writing past the process's file-size limit (ulimit -f) raises SIGXFSZ,
// which ends the process unless ignored; while an instance lives it is
// ignored, and the write fails with EFBIG instead, which the writer reports
// like a full disk.

#include <signal.h>

namespace Engine {

class FileSizeSignalIgnored {
public:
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
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction _previous {};
    bool _installed = false;
};

}  // namespace Engine
