#pragma once
// Runs the stonesprint executable as a user would, for tests: its exit status, standard output and
// standard error line by line.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace app_test {

struct ProcessOutcome {
    int status = -1;
    std::vector<std::string> out;
    std::vector<std::string> err;
};

inline std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Runs `executable` with `args` (each quoted for the shell); standard error is kept in `folder`.
inline ProcessOutcome RunProcess(const std::string& executable, const std::vector<std::string>& args,
                                 const std::filesystem::path& folder) {
    std::string command = "'" + executable + "'";
    for (const std::string& arg : args)
        command += " '" + arg + "'";
    const auto errFile = folder / "stderr.txt";
    command += " 2>'" + errFile.string() + "'";
    ProcessOutcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return outcome;
    std::string out;
    char buffer[4096];
    for (size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, read);
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = TextLines(out);
    std::stringstream err;
    err << std::ifstream(errFile).rdbuf();
    outcome.err = TextLines(err.str());
    return outcome;
}

// A limit a child runs under (setrlimit), as a full disk or a small machine would set one.
struct ResourceLimit {
    int resource = -1;  // none
    rlim_t value = 0;
};

// Starts `executable` with `args` as a child under `limit`; its standard output and error go to files in
// `folder` (which the limit applies to as well), read back by WaitProcess.
inline pid_t SpawnProcess(const std::string& executable, const std::vector<std::string>& args,
                          const std::filesystem::path& folder, ResourceLimit limit = {}) {
    std::vector<std::string> arguments = {executable};
    arguments.insert(arguments.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const std::string out = (folder / "child-stdout.txt").string();
    const std::string err = (folder / "child-stderr.txt").string();
    const pid_t pid = fork();
    if (pid == 0) {
        // Only calls that are safe between fork and exec.
        const int outFile = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFile = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(outFile, STDOUT_FILENO);
        ::dup2(errFile, STDERR_FILENO);
        if (limit.resource >= 0) {
            const rlimit value{limit.value, limit.value};
            ::setrlimit(limit.resource, &value);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// The child's exit status (-1 when a signal ended it), its output lines, and `signal`, the signal's number.
inline ProcessOutcome WaitProcess(pid_t pid, const std::filesystem::path& folder, int* signal = nullptr) {
    int status = 0;
    ProcessOutcome outcome;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        outcome.status = WEXITSTATUS(status);
    if (signal != nullptr)
        *signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    std::stringstream out;
    out << std::ifstream(folder / "child-stdout.txt").rdbuf();
    outcome.out = TextLines(out.str());
    std::stringstream err;
    err << std::ifstream(folder / "child-stderr.txt").rdbuf();
    outcome.err = TextLines(err.str());
    return outcome;
}

// The report's lines without the wall time of the summary, which no two runs share.
inline std::vector<std::string> WithoutWallTime(std::vector<std::string> lines) {
    for (std::string& line : lines) {
        const auto at = line.find(" s of game time in ");
        if (at != std::string::npos)
            line = line.substr(0, at) + " s of game time";
    }
    return lines;
}

}  // namespace app_test
