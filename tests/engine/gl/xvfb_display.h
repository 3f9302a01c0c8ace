#pragma once
// A virtual X display of its own for tests that run the real executable in a window: Xvfb picks a free
// display number, and DISPLAY (with Mesa's software OpenGL) is set for the processes the test starts.
// Start() says why when Xvfb cannot start, so the caller can skip with that reason.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace gl_test {

inline std::optional<std::filesystem::path> FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

// Starts `arguments` with standard output and error to `output` (when given); -1 when it cannot start.
inline pid_t Spawn(const std::vector<std::string>& arguments, const std::filesystem::path& output) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

class XvfbDisplay {
public:
    XvfbDisplay() = default;
    ~XvfbDisplay() { Stop(); }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // Starts Xvfb (its log in `folder`) and points this process's environment at it; false with the
    // reason in `skipReason`.
    bool Start(const std::filesystem::path& folder, std::string& skipReason) {
        const auto program = FindProgram("Xvfb");
        if (!program) {
            skipReason = "Xvfb is not installed (Debian package xvfb)";
            return false;
        }
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            skipReason = "Xvfb could not start: no pipe for its display number";
            return false;
        }
        // Xvfb picks a free display itself and writes its number to the pipe once it accepts clients.
        pid = Spawn({program->string(), "-displayfd", std::to_string(pipeEnds[1]), "-screen", "0",
                     "1280x1400x24", "-nolisten", "tcp"},
                    folder / "xvfb.log");
        close(pipeEnds[1]);
        std::string number;
        pollfd wait{pipeEnds[0], POLLIN, 0};
        while (pid > 0 && poll(&wait, 1, 15000) > 0) {
            char c = 0;
            if (read(pipeEnds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        close(pipeEnds[0]);
        if (number.empty()) {
            skipReason = "Xvfb could not start: " + ReadText(folder / "xvfb.log");
            Stop();
            return false;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
#if defined(__SANITIZE_ADDRESS__)
        // The game's runs keep every check but the leak check: Mesa's driver is unloaded when the window
        // closes, and its lifelong allocations can then no longer be told from the game's. The game's own
        // drawing is leak-checked in engine_gl_tests, in process.
        setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
#endif
        return true;
    }

    void Stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }

private:
    pid_t pid = -1;
};

}  // namespace gl_test
