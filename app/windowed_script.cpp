/*
 * Turns an input script into a list of actions sorted by frame, or into nothing at the first bad
 * line, so a caller never gets half a script. ParseScript cuts the text into lines and words,
 * reads the frame number itself and hands the words to ParseAction, which checks the action and
 * its arguments. ParseAction passes a problem back as text, and ParseScript adds the source name
 * and line number before logging it. The words are views into the script's text, so that text must
 * outlive the parsing; the finished actions hold no views.
 */
#include "app/windowed_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/bounded_file.h"
#include "engine/core/log.h"

namespace app {
namespace {

// A window event holds a position as a 32-bit whole number; from here on the cast would not fit.
constexpr float kPastLargestPosition = 2147483648.0f;

// A word from the file in quotes, escaped as JSON, so a control byte in it cannot reach the terminal or
// break the one line a refusal is.
std::string Quoted(std::string_view word) {
    // Indent -1 keeps the result on one line, and the replace handler stands in for bytes that are
    // not valid UTF-8, on which dump would otherwise throw.
    return nlohmann::json(std::string(word)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A carriage return counts as a blank, so a file with Windows line ends parses the same. The views
// point into `line`.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t start = 0;
    while (start < line.size()) {
        while (start < line.size() && (line[start] == ' ' || line[start] == '\t' || line[start] == '\r'))
            ++start;
        size_t end = start;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
            ++end;
        // After trailing blanks both indexes sit at the end of the line. Without this test an
        // empty word would be added, and ParseScript calls front() on the first word.
        if (end > start)
            words.push_back(line.substr(start, end - start));
        start = end;
    }
    return words;
}

template <class Number>
bool ReadNumber(std::string_view word, Number& value) {
    const char* end = word.data() + word.size();
    auto [at, error] = std::from_chars(word.data(), end, value);
    // from_chars stops at the first character that does not fit, so the whole word must be used
    // up: "12px" is refused, and so is "30.5" as a frame. A number out of range sets `error`.
    return error == std::errc() && at == end;
}

// Names match exactly, so "Space" is unknown. A key added here also belongs in the list
// ParseAction prints for an unknown key.
std::optional<ScriptKey> KeyNamed(std::string_view name) {
    if (name == "space")
        return ScriptKey::Space;
    if (name == "up")
        return ScriptKey::Up;
    if (name == "escape")
        return ScriptKey::Escape;
    if (name == "f1")
        return ScriptKey::F1;
    if (name == "f5")
        return ScriptKey::F5;
    return std::nullopt;
}

// The action of one line's words after the frame, or the problem with them.
std::optional<ScriptAction> ParseAction(const std::vector<std::string_view>& words, std::string& problem) {
    ScriptAction action;
    const std::string_view verb = words[1];
    // The frame and the verb are not arguments. The caller has made sure of two words; with fewer
    // this unsigned subtraction would wrap.
    const size_t arguments = words.size() - 2;
    auto readPosition = [&](size_t first) {
        float x = 0.0f;
        float y = 0.0f;
        // from_chars also accepts "inf" and "nan", and a NaN would pass every comparison here,
        // hence the isfinite tests.
        if (!ReadNumber(words[first], x) || !ReadNumber(words[first + 1], y) || !std::isfinite(x) ||
            !std::isfinite(y) || x < 0.0f || y < 0.0f || x >= kPastLargestPosition ||
            y >= kPastLargestPosition) {
            problem = "a position is two numbers of pixels, from 0 to under 2147483648";
            return false;
        }
        action.position = {x, y};
        action.hasPosition = true;
        return true;
    };
    if (verb == "down" || verb == "drag" || verb == "tap") {
        action.kind = verb == "down"   ? ScriptActionKind::Down
                      : verb == "drag" ? ScriptActionKind::Drag
                                       : ScriptActionKind::Tap;
        if (arguments != 2) {
            problem = "'" + std::string(verb) + "' takes a position: X Y";
            return std::nullopt;
        }
        return readPosition(2) ? std::optional(action) : std::nullopt;
    }
    if (verb == "up") {
        action.kind = ScriptActionKind::Up;
        // A bare "up" leaves hasPosition false, which tells it apart from "up 0 0".
        if (arguments == 0)
            return action;
        if (arguments != 2) {
            problem = "'up' takes no position or one: X Y";
            return std::nullopt;
        }
        return readPosition(2) ? std::optional(action) : std::nullopt;
    }
    if (verb == "key") {
        // The count is tested first, so words[3] is read only when it exists.
        if (arguments != 2 || (words[3] != "down" && words[3] != "up")) {
            problem = "'key' takes a key and down or up: key space down";
            return std::nullopt;
        }
        const auto key = KeyNamed(words[2]);
        if (!key) {
            problem = "unknown key " + Quoted(words[2]) + " (space, up, escape, f1, f5)";
            return std::nullopt;
        }
        action.kind = words[3] == "down" ? ScriptActionKind::KeyDown : ScriptActionKind::KeyUp;
        action.key = *key;
        return action;
    }
    problem = "unknown action " + Quoted(verb) + " (down, drag, up, tap, key)";
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<ScriptAction>> ParseScript(std::string_view text, const std::string& sourceName) {
    std::vector<ScriptAction> actions;
    size_t lineNumber = 0;
    size_t start = 0;
    // With `<=`, text ending in a newline yields one more, empty line, which is skipped. The last
    // line sets `start` to size + 1, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        const std::vector<std::string_view> words = Words(line);
        // The line number has already gone up, so skipped lines count and errors give the number
        // an editor shows.
        if (words.empty() || words[0].front() == '#')
            continue;
        auto refuse = [&](const std::string& problem) {
            engine::Log::Error(sourceName + ":" + std::to_string(lineNumber) + ": " + problem);
            return std::nullopt;
        };
        int64_t frame = 0;
        if (!ReadNumber(words[0], frame) || frame < 1)
            return refuse("a line starts with its frame, a whole number from 1");
        if (words.size() < 2)
            return refuse("the frame is not followed by an action");
        std::string problem;
        auto action = ParseAction(words, problem);
        if (!action)
            return refuse(problem);
        action->frame = frame;
        actions.push_back(*action);
    }
    // Lines may be written in any order. A down and an up on the same frame must keep their
    // written order, which a plain sort could swap.
    std::stable_sort(actions.begin(), actions.end(),
                     [](const ScriptAction& a, const ScriptAction& b) { return a.frame < b.frame; });
    return actions;
}

std::optional<std::vector<ScriptAction>> LoadScript(const std::filesystem::path& file) {
    std::string problem;
    const std::optional<std::string> text =
        engine::ReadRegularFile(file, engine::FileKind::InputScript, &problem);
    if (!text) {
        engine::Log::Error(file.string() + ": " + problem);
        return std::nullopt;
    }
    return ParseScript(*text, file.string());
}

}  // namespace app
