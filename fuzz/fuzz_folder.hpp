#pragma once
// A fresh folder for one fuzz target's files, under the system's temp
// folder, named after the target and the process.

#include <unistd.h>

#include <filesystem>
#include <string>

inline std::filesystem::path FuzzFolder(const std::string& target) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("claw_fuzz_" + target + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}
