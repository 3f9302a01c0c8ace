#pragma once
// Test helper: the files a hostile or careless user puts where a data file belongs, with the reason the
// engine's reader or parser gives for each. Every loader's bad-input table runs these, so that each kind of
// file is refused the same way everywhere: one line, nothing loaded, no hang.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/bounded_file.h"
#include "engine/core/json_document.h"
#include "engine/core/scene_file.h"

namespace engine::testing {

struct HostileFile {
    const char* label;
    // Puts the entry at `file` (its folder exists); `limit` is the size limit of the loader's kind.
    std::function<void(const std::filesystem::path& file, size_t limit)> make;
    // The reason after "<file>: " for a loader whose files are named `noun` (FileKindName).
    std::function<std::string(std::string_view noun, size_t limit)> problem;
};

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What reading refuses: these never reach a parser.
inline std::vector<HostileFile> UnreadableFiles() {
    namespace fs = std::filesystem;
    const auto notRegular = [](const char* what) {
        return [what](std::string_view noun, size_t) {
            return "the " + std::string(noun) + " is " + what + ", not a regular file";
        };
    };
    const auto cannotOpen = [](const char* why) {
        return [why](std::string_view noun, size_t) {
            return "cannot open the " + std::string(noun) + " (" + why + ")";
        };
    };
    return {
        {"missing", [](const fs::path&, size_t) {}, cannotOpen("No such file or directory")},
        {"dangling_symlink", [](const fs::path& file, size_t) { fs::create_symlink("nowhere.json", file); },
         cannotOpen("No such file or directory")},
        {"symlink_loop", [](const fs::path& file, size_t) { fs::create_symlink(file.filename(), file); },
         cannotOpen("Too many levels of symbolic links")},
        // Opened for reading the way a careless loader does, a FIFO without a writer blocks forever.
        {"fifo", [](const fs::path& file, size_t) { ::mkfifo(file.c_str(), 0600); },
         notRegular("a named pipe")},
        {"folder", [](const fs::path& file, size_t) { fs::create_directory(file); }, notRegular("a folder")},
        // Endless zeros: a loader that reads to the end never finishes.
        {"dev_zero", [](const fs::path& file, size_t) { fs::create_symlink("/dev/zero", file); },
         notRegular("a character device")},
        {"too_large",
         [](const fs::path& file, size_t limit) { WriteBytes(file, "{}" + std::string(limit - 1, ' ')); },
         [](std::string_view noun, size_t limit) {
             return "the " + std::string(noun) + " is " + std::to_string(limit + 1) +
                    " bytes, over the limit of " + std::to_string(limit) + " for a " + std::string(noun);
         }},
    };
}

// What parsing refuses, whatever the loader.
inline std::vector<HostileFile> UnparsableFiles() {
    namespace fs = std::filesystem;
    const auto text = [](std::string bytes) {
        return [bytes](const fs::path& file, size_t) { WriteBytes(file, bytes); };
    };
    const auto reason = [](std::string line) { return [line](std::string_view, size_t) { return line; }; };
    return {
        {"empty", text(""),
         reason("malformed JSON at byte 1: syntax error while parsing value - unexpected end of input; "
                "expected '[', '{', or a literal")},
        // No double holds it: nlohmann throws out_of_range here, not parse_error.
        {"number_past_double", text(R"({"x": 1e400})"),
         reason("malformed JSON at byte 11: number overflow parsing '1e400'")},
        {"negative_number_past_double", text(R"([-1e999])"),
         reason("malformed JSON at byte 7: number overflow parsing '-1e999'")},
        // Scene files allow far deeper nesting than other files (their hierarchies may be deep).
        {"deep_nesting", text(std::string(100000, '[') + std::string(100000, ']')),
         [](std::string_view noun, size_t) {
             const size_t depth = noun == FileKindName(FileKind::Scene) ? kMaxSceneJsonDepth : kMaxJsonDepth;
             return "malformed JSON at byte " + std::to_string(depth + 1) + ": nested deeper than " +
                    std::to_string(depth) + " levels";
         }},
        {"invalid_utf8", text("{\"x\": \"\xff\"}"),
         reason("malformed JSON at byte 8: syntax error while parsing value - invalid string: ill-formed "
                "UTF-8 byte; last read: '\"<FF>'")},
        {"trailing_bytes", text("{} {}"),
         reason("malformed JSON at byte 4: syntax error while parsing value - unexpected '{'; expected end "
                "of input")},
    };
}

inline void PrintTo(const HostileFile& file, std::ostream* out) {
    *out << file.label;
}

// Every file above: the unreadable ones, then the unparsable ones.
inline std::vector<HostileFile> EveryHostileFile() {
    std::vector<HostileFile> all = UnreadableFiles();
    for (HostileFile& file : UnparsableFiles())
        all.push_back(std::move(file));
    return all;
}

}  // namespace engine::testing
