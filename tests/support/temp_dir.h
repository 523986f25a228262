#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace quelt::testing {

// A fresh, empty folder under the system's temporary directory (or another
// folder), removed with everything in it when the object goes.
class TempDir {
public:
    TempDir() : TempDir(std::filesystem::temp_directory_path()) {}
    // The same under another folder (one in memory, say, where nothing is
    // ever written to a disk).
    explicit TempDir(const std::filesystem::path& base) {
        std::random_device random;
        for (;;) {
            path_ = base / ("quelt-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(path_)) break;
        }
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace quelt::testing
