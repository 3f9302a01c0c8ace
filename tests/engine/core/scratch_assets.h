#pragma once
// Test helper: a throw-away assets folder, with copies of shipped asset folders or files when asked, for
// tests that write asset files of their own. Data files may only name files inside the assets folder, so
// a test asset cannot live anywhere else.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class ScratchAssets {
public:
    // `shipped`: names under the build's assets folder to copy in ("animation", "project.json").
    explicit ScratchAssets(std::initializer_list<const char*> shipped = {}) {
        std::string pattern = (std::filesystem::temp_directory_path() / "stonesprint-assets-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a scratch assets folder");
        root = std::filesystem::canonical(pattern);
        for (const char* name : shipped) {
            std::filesystem::copy(std::filesystem::path(STONESPRINT_ASSETS_DIR) / name, root / name,
                                  std::filesystem::copy_options::recursive);
        }
    }
    ~ScratchAssets() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    // Canonical, so that it reads the same as the paths in error lines.
    const std::filesystem::path& Root() const { return root; }

    // Writes `name` (folders are created) and gives the name back, as asset references spell it.
    std::string Write(const std::string& name, std::string_view text) const {
        const std::filesystem::path file = root / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
        return name;
    }
    // The file `name` names, as error lines show it (it need not exist, nor be resolvable).
    std::string File(const std::string& name) const {
        std::error_code ec;
        const std::filesystem::path file = std::filesystem::weakly_canonical(root / name, ec);
        return ec ? (root / name).lexically_normal().string() : file.string();
    }

private:
    std::filesystem::path root;
};

}  // namespace engine
