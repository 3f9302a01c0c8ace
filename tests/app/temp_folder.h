#pragma once
// A fresh folder under the system's temporary directory for one test, removed again with the test.

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace app_test {

class TempFolder {
public:
    TempFolder() : path(Make()) {}
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    static std::filesystem::path Make() {
        static std::atomic<int> counter{0};
        const auto made =
            std::filesystem::temp_directory_path() /
            ("stonesprint-app-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(made);
        return made;
    }

    std::filesystem::path path;
};

}  // namespace app_test
