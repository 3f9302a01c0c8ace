#pragma once
// Parses a command line as the executable would, for tests: the options or the exit status, and what
// the parser printed to standard output and standard error.

#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/command_line.h"

namespace app_test {

struct Parsed {
    std::variant<app::CommandLine, int> result;
    std::string out;
    std::string err;
};

// `args` without the program name.
inline Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "stonesprint");
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    std::ostringstream out;
    std::ostringstream err;
    auto result = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
    return {std::move(result), out.str(), err.str()};
}

}  // namespace app_test
