#pragma once
// A path under the system's temp folder that no other test, and no other
// test program running at the same time, uses. The process id alone is not
// enough: in the browser build every process reports the same one.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

inline std::filesystem::path UniqueTempPath(std::string_view prefix) {
    static const unsigned long long processTag =
        std::random_device{}() ^ (static_cast<unsigned long long>(::getpid()) << 32);
    static std::atomic<int> counter{0};
    return std::filesystem::temp_directory_path() /
           (std::string(prefix) + "_" + std::to_string(processTag) + "_" +
            std::to_string(counter++));
}
