#include "engine/core/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "engine/core/file_descriptor.h"
#include "engine/core/files_read.h"

namespace engine {
namespace {

constexpr size_t kKiB = 1024;
constexpr size_t kMiB = 1024 * kKiB;

void SetError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

std::string ErrnoText(int code) {
    return std::generic_category().message(code);
}

const char* WhatItIs(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a special file";
}

}  // namespace

size_t MaxFileBytes(FileKind kind) {
    switch (kind) {
        case FileKind::Replay:
            return 64 * kMiB;
        case FileKind::SaveData:
            return 16 * kMiB;
        case FileKind::Scene:
            return 8 * kMiB;
        case FileKind::AnimationController:
        case FileKind::Resource:
            return 2 * kMiB;
        case FileKind::Settings:
        case FileKind::NameList:
        case FileKind::InputScript:
            return 1 * kMiB;
        case FileKind::Material:
        case FileKind::ProjectSettings:
            return 256 * kKiB;
    }
    return 256 * kKiB;
}

std::string_view FileKindName(FileKind kind) {
    switch (kind) {
        case FileKind::Scene:
            return "scene file";
        case FileKind::AnimationController:
            return "animation controller";
        case FileKind::Material:
            return "material";
        case FileKind::ProjectSettings:
            return "project settings file";
        case FileKind::Settings:
            return "settings file";
        case FileKind::Resource:
            return "resource";
        case FileKind::SaveData:
            return "save file";
        case FileKind::NameList:
            return "name list";
        case FileKind::Replay:
            return "replay file";
        case FileKind::InputScript:
            return "script file";
    }
    return "file";
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, FileKind kind,
                                           std::string* error, FileReadFailure* failureKind) {
    const auto fail = [failureKind](FileReadFailure why) -> std::optional<std::string> {
        if (failureKind != nullptr)
            *failureKind = why;
        return std::nullopt;
    };
    if (failureKind != nullptr)
        *failureKind = FileReadFailure::None;
    const std::string noun(FileKindName(kind));
    const std::string& native = file.native();
    // The system would stop at a NUL byte and open some other file.
    if (native.empty() || native.find('\0') != std::string::npos) {
        SetError(error, "the path of the " + noun + " is empty or holds a NUL byte");
        return fail(FileReadFailure::CannotOpen);
    }

    // Looked at before opening, because opening a device may already do something (rewind a tape, hang up
    // a line). stat follows symlinks, so a link to a regular file is fine and a link loop fails here.
    struct stat seen {};
    if (::stat(native.c_str(), &seen) != 0) {
        const int failure = errno;
        SetError(error, "cannot open the " + noun + " (" + ErrnoText(failure) + ")");
        return fail(FileReadFailure::CannotOpen);
    }
    const auto refuseType = [&](mode_t mode) {
        SetError(error, "the " + noun + " is " + WhatItIs(mode) + ", not a regular file");
        return fail(FileReadFailure::NotRegularFile);
    };
    if (!S_ISREG(seen.st_mode))
        return refuseType(seen.st_mode);

    // Should the path have been swapped for a FIFO since, O_NONBLOCK keeps the open from waiting for a
    // writer; fstat then sees what was really opened.
    FileDescriptor input(::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (input.Get() < 0) {
        const int failure = errno;
        SetError(error, "cannot open the " + noun + " (" + ErrnoText(failure) + ")");
        return fail(FileReadFailure::CannotOpen);
    }
    if (::fstat(input.Get(), &seen) != 0) {
        const int failure = errno;
        SetError(error, "cannot read the " + noun + " (" + ErrnoText(failure) + ")");
        return fail(FileReadFailure::ReadError);
    }
    if (!S_ISREG(seen.st_mode))
        return refuseType(seen.st_mode);

    const size_t limit = MaxFileBytes(kind);
    const auto refuseSize = [&](size_t bytes, bool isAtLeast) {
        SetError(error, "the " + noun + " is " + (isAtLeast ? "more than " : "") + std::to_string(bytes) +
                            " bytes, over the limit of " + std::to_string(limit) + " for a " + noun);
        return fail(FileReadFailure::TooLarge);
    };
    const auto statedSize = static_cast<size_t>(std::max<off_t>(seen.st_size, 0));
    if (statedSize > limit)
        return refuseSize(statedSize, false);

    // Sized for the whole file plus one byte, so the read that finds the end needs no second buffer; a file
    // that grows meanwhile (or reports no size, like some kernel files) makes the buffer grow up to the
    // limit.
    std::string contents;
    contents.resize(statedSize + 1);
    size_t length = 0;
    while (true) {
        if (length == contents.size()) {
            if (length > limit)
                return refuseSize(limit, true);
            contents.resize(std::min(std::max(length * 2, size_t{4096}), limit + 1));
        }
        const ssize_t count = ::read(input.Get(), contents.data() + length, contents.size() - length);
        if (count < 0) {
            const int failure = errno;
            if (failure == EINTR)
                continue;
            SetError(error, "cannot read the " + noun + " (" + ErrnoText(failure) + ")");
            return fail(FileReadFailure::ReadError);
        }
        if (count == 0)
            break;
        length += static_cast<size_t>(count);
    }
    if (length > limit)
        return refuseSize(limit, true);
    contents.resize(length);
    detail::NoteFileRead(file, kind, contents);
    return contents;
}

}  // namespace engine
