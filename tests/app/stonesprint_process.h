#pragma once
// Runs the stonesprint executable as a user would, for tests: its exit status, standard output and
// standard error line by line.

#include <sys/wait.h>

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
