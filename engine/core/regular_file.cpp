/*
 * Reads a whole file into memory if it is a regular file within the caller's size limit. The path
 * is opened first and the checks are made on the open descriptor, so what was checked is what gets
 * read even if the path is replaced meanwhile. Every failure leaves through one helper, which
 * fills in whichever outputs the caller asked for and returns the empty result.
 */
#include "engine/core/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {
namespace {

// Closes the descriptor on every return path. Copying is deleted because two owners would close
// the same number twice; a negative value is a failed open and has nothing to close.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : fd(descriptor) {}
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd; }

private:
    int fd;
};

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a file";
}

std::optional<std::string> Fail(FileReadFailure kind, std::string reason, std::string* error,
                                FileReadFailure* failure) {
    if (error)
        *error = std::move(reason);
    if (failure)
        *failure = kind;
    return std::nullopt;
}

std::string TooLargeReason(uint64_t bytes, uint64_t maxBytes, bool isAtLeast) {
    return "too large: " + std::string(isAtLeast ? "more than " : "") + std::to_string(bytes) +
           " bytes, the limit is " + std::to_string(maxBytes);
}

}  // namespace

std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, uint64_t maxBytes,
                                           std::string* error, FileReadFailure* failure) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    Descriptor input(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (input.Get() < 0) {
        // Saved at once, since building the message may call functions that change errno.
        const int code = errno;
        return Fail(FileReadFailure::CannotOpen, "cannot open: " + std::generic_category().message(code),
                    error, failure);
    }
    struct stat info {};
    if (::fstat(input.Get(), &info) != 0) {
        const int code = errno;
        return Fail(FileReadFailure::ReadError, "cannot read: " + std::generic_category().message(code),
                    error, failure);
    }
    if (!S_ISREG(info.st_mode)) {
        return Fail(FileReadFailure::NotRegularFile,
                    std::string("not a regular file (") + KindOf(info.st_mode) + ")", error, failure);
    }
    const auto size = static_cast<uint64_t>(info.st_size);
    if (size > maxBytes)
        return Fail(FileReadFailure::TooLarge, TooLargeReason(size, maxBytes, false), error, failure);

    std::string contents;
    // Reserved only after the limit check, so the reported size cannot ask for more than maxBytes.
    contents.reserve(static_cast<size_t>(size));
    char buffer[64 * 1024];
    while (true) {
        const ssize_t count = ::read(input.Get(), buffer, sizeof buffer);
        if (count < 0) {
            const int code = errno;
            // A signal interrupted the read before any data arrived, so it is simply tried again.
            if (code == EINTR)
                continue;
            return Fail(FileReadFailure::ReadError, "cannot read: " + std::generic_category().message(code),
                        error, failure);
        }
        if (count == 0)
            break;
        // The file may have grown since fstat, so the limit is tested again before each append.
        // With a limit of 100 and 90 bytes held, a read of 20 is refused; the final size is
        // unknown, hence "more than 100".
        if (contents.size() + static_cast<size_t>(count) > maxBytes)
            return Fail(FileReadFailure::TooLarge, TooLargeReason(maxBytes, maxBytes, true), error, failure);
        contents.append(buffer, static_cast<size_t>(count));
    }
    // Success resets `failure` but leaves `error` untouched.
    if (failure)
        *failure = FileReadFailure::None;
    return contents;
}

}  // namespace engine
