#include "engine/core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <system_error>

#include "engine/core/file_descriptor.h"

namespace engine {
namespace {

std::string ErrnoText(int code) {
    return std::generic_category().message(code);
}

void SetError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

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

// ".<name>.tmp-": what every temporary file beside `file` starts with. The target's name is cut short so
// that a long but valid name still leaves room for the suffix.
std::string TemporaryPrefix(const std::filesystem::path& file) {
    std::string prefix = ".";
    prefix.append(file.filename().string(), 0, 200);
    prefix.append(".tmp-");
    return prefix;
}

// Unique within the process through the counter and across running processes through the pid.
std::filesystem::path TemporaryNameBeside(const std::filesystem::path& file) {
    static std::atomic<uint64_t> counter{0};
    std::string name = TemporaryPrefix(file);
    name.append(std::to_string(::getpid())).append("-").append(std::to_string(counter++));
    return file.parent_path() / name;
}

// The pid in "<pid>-<counter>", or nullopt when the rest of the name is not of that form (a file of
// someone else's that happens to share the prefix).
std::optional<pid_t> WriterOf(std::string_view suffix) {
    const size_t dash = suffix.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == suffix.size())
        return std::nullopt;
    pid_t pid = 0;
    const char* pidEnd = suffix.data() + dash;
    if (auto [end, error] = std::from_chars(suffix.data(), pidEnd, pid);
        error != std::errc{} || end != pidEnd)
        return std::nullopt;
    uint64_t counter = 0;
    const char* counterEnd = suffix.data() + suffix.size();
    if (auto [end, error] = std::from_chars(pidEnd + 1, counterEnd, counter);
        error != std::errc{} || end != counterEnd) {
        return std::nullopt;
    }
    return pid > 0 ? std::optional<pid_t>(pid) : std::nullopt;
}

// A write of this process never outlives its call, so our own pid on a leftover means an earlier process
// that had the same pid. kill(pid, 0) answers ESRCH only when no such process exists at all.
// Writes of this process under way, on any thread; counted before their temporary file is made.
std::atomic<int> writesInFlight{0};

class WriteInFlight {
public:
    WriteInFlight() { ++writesInFlight; }
    ~WriteInFlight() { --writesInFlight; }
    WriteInFlight(const WriteInFlight&) = delete;
    WriteInFlight& operator=(const WriteInFlight&) = delete;
};

// A file of our own pid is an earlier process's that had the same pid, unless one of our threads is
// writing now: then it may be that write's, and it waits for the next start.
bool IsWriterGone(pid_t pid) {
    if (pid == ::getpid())
        return writesInFlight.load() == 0;
    return ::kill(pid, 0) != 0 && errno == ESRCH;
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
    const WriteInFlight inFlight;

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

size_t RemoveStaleTemporaryFiles(const std::filesystem::path& file) {
    if (file.empty() || !file.has_filename())
        return 0;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const std::string prefix = TemporaryPrefix(file);
    size_t removed = 0;
    std::error_code ec;
    std::filesystem::directory_iterator entries(folder, ec);
    for (; !ec && entries != std::filesystem::directory_iterator(); entries.increment(ec)) {
        const std::string name = entries->path().filename().string();
        if (!name.starts_with(prefix))
            continue;
        const std::optional<pid_t> writer = WriterOf(std::string_view(name).substr(prefix.size()));
        std::error_code typeError;
        // Only plain files: a folder or link of that name is not ours to delete.
        if (!writer || !IsWriterGone(*writer) || !entries->is_regular_file(typeError) ||
            entries->is_symlink(typeError)) {
            continue;
        }
        if (::unlink(entries->path().c_str()) == 0)
            ++removed;
    }
    return removed;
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
