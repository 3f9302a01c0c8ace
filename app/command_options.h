#pragma once
// The options of stonesprint, one row each: its name, the name of its value in --help (none for a flag),
// its help text, and how its value is checked and put into the CommandLine. ParseCommandLine only walks
// this table; a new option is one row in command_options.cpp.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace app {

// Which options the command line gave, for the rows whose meaning depends on others.
class GivenOptions {
public:
    virtual ~GivenOptions() = default;
    virtual bool Has(const std::string& option) const = 0;
};

struct CommandOption {
    std::string name;
    // The value's name in --help ("N", "FILE"); empty for a flag, which takes no value.
    std::string valueName;
    std::string help;
    // A flag: the field it sets.
    bool& (*flag)(CommandLine& line) = nullptr;
    // The value may be left out (--window with --replay).
    bool isValueOptional = false;
    // It changes the race a run plays, so a replay, whose file says how the race was shaped, refuses it.
    bool shapesTheRace = false;
    // Read also when the option is not given, with this text (a default that must still be checked).
    std::optional<std::string> whenAbsent;
    // Checks the given text (a flag: empty) and puts it into the line. Empty when it is fine, else the
    // rest of the one error line after the option's name: "takes a folder, not \"\"".
    std::function<std::string(const std::string& text, const GivenOptions& given, CommandLine& line)> read;
};

// In the order of --help, which is also the order the values are checked in.
const std::vector<CommandOption>& CommandOptions();

}  // namespace app
