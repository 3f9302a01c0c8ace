#pragma once
// An open POSIX file descriptor that is closed on every path out of the scope that opened it.

#include <unistd.h>

namespace engine {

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
    // Closes now, for callers that must know whether the close failed: on write, NFS and some flash
    // drivers report deferred write errors only here.
    int Close() {
        const int result = ::close(fd);
        fd = -1;
        return result;
    }

private:
    int fd;
};

}  // namespace engine
