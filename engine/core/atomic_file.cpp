#include "engine/core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace engine {
namespace {

std::string ErrnoText(int code) {
    return std::generic_category().message(code);
}

void SetError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

// Closes on every path out, so an early return never leaks a descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : fd(descriptor) {}
    ~FileDescriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd; }
    bool IsOpen() const { return fd >= 0; }
    // Close errors matter on write (NFS and some flash drivers report deferred write errors only here).
    int Close() {
        int result = ::close(fd);
        fd = -1;
        return result;
    }

private:
    int fd;
};

bool WriteAll(int fd, std::string_view contents, int* failure) {
    while (!contents.empty()) {
        ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            *failure = errno;
            return false;
        }
        contents.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Unique within the process through the counter and across running processes through the pid. The
// target's name is cut short so that a long but valid name still leaves room for the suffix.
std::filesystem::path TemporaryNameBeside(const std::filesystem::path& file) {
    static std::atomic<uint64_t> counter{0};
    std::string name = ".";
    name.append(file.filename().string(), 0, 200);
    name.append(".tmp-").append(std::to_string(::getpid())).append("-").append(std::to_string(counter++));
    return file.parent_path() / name;
}

// Removes the temporary file unless the rename has taken it over.
class TemporaryFile {
public:
    explicit TemporaryFile(std::filesystem::path temporaryPath) : path(std::move(temporaryPath)) {}
    ~TemporaryFile() {
        if (!didHandOver)
            ::unlink(path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::filesystem::path& Path() const { return path; }
    void HandOver() { didHandOver = true; }

private:
    std::filesystem::path path;
    bool didHandOver = false;
};

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view contents, std::string* error) {
    if (file.empty() || !file.has_filename()) {
        SetError(error, "path '" + file.string() + "' does not name a file");
        return false;
    }
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const std::filesystem::path target = folder / file.filename();

    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        SetError(error, "cannot create folder " + folder.string() + ": " + ec.message());
        return false;
    }

    // A replaced file keeps its permissions; a new one gets the usual umask-filtered default.
    struct stat existing {};
    const bool hasExisting = ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);

    // A clash can only be a leftover from an earlier process that had the same pid; take the next name.
    std::filesystem::path temporaryPath;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporaryPath = TemporaryNameBeside(target);
        fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        const int failure = errno;
        if (fd < 0 && failure != EEXIST) {
            SetError(error, "cannot create temporary file in " + folder.string() + ": " + ErrnoText(failure));
            return false;
        }
    }
    if (fd < 0) {
        SetError(error, "cannot find a free temporary file name in " + folder.string());
        return false;
    }
    FileDescriptor output(fd);
    TemporaryFile temporary(temporaryPath);
    if (hasExisting)
        ::fchmod(output.Get(), existing.st_mode & 0777);

    int failure = 0;
    if (!WriteAll(output.Get(), contents, &failure)) {
        SetError(error, "cannot write " + temporary.Path().string() + ": " + ErrnoText(failure));
        return false;
    }
    if (::fsync(output.Get()) != 0) {
        failure = errno;
        SetError(error, "cannot sync " + temporary.Path().string() + ": " + ErrnoText(failure));
        return false;
    }
    if (output.Close() != 0) {
        failure = errno;
        SetError(error, "cannot close " + temporary.Path().string() + ": " + ErrnoText(failure));
        return false;
    }
    if (::rename(temporary.Path().c_str(), target.c_str()) != 0) {
        failure = errno;
        SetError(error, "cannot rename " + temporary.Path().string() + " to " + target.string() + ": " +
                            ErrnoText(failure));
        return false;
    }
    temporary.HandOver();

    // Without this the rename itself may be lost on power failure, bringing back the old file.
    FileDescriptor folderDescriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderDescriptor.IsOpen()) {
        failure = errno;
        SetError(error, "wrote the file but cannot open folder " + folder.string() +
                            " to sync it: " + ErrnoText(failure));
        return false;
    }
    // Some file systems cannot sync folders at all (EINVAL); there is nothing more to do on those.
    if (::fsync(folderDescriptor.Get()) != 0) {
        failure = errno;
        if (failure != EINVAL) {
            SetError(error,
                     "wrote the file but cannot sync folder " + folder.string() + ": " + ErrnoText(failure));
            return false;
        }
    }
    return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string* error) {
    FileDescriptor input(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!input.IsOpen()) {
        const int failure = errno;
        SetError(error, "cannot open " + file.string() + ": " + ErrnoText(failure));
        return std::nullopt;
    }
    std::string contents;
    char buffer[64 * 1024];
    while (true) {
        ssize_t count = ::read(input.Get(), buffer, sizeof buffer);
        if (count < 0) {
            const int failure = errno;
            if (failure == EINTR)
                continue;
            SetError(error, "cannot read " + file.string() + ": " + ErrnoText(failure));
            return std::nullopt;
        }
        if (count == 0)
            break;
        contents.append(buffer, static_cast<size_t>(count));
    }
    return contents;
}

}  // namespace engine
