#pragma once
// A benchmark's writable folder, removed at exit.
#include <filesystem>
#include <system_error>

struct BenchFolder {
    std::filesystem::path path;
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};
