/*
 * Writes a recording as JSON lines and reads it back: a header, then for each frame its line
 * followed by that frame's events, then an end line with the frame count. ParseReplay walks the
 * text line by line and hands the header and the events to ReadHeader and ReadEvent, which take
 * their fields through LineReader. The first problem found stops the reading and comes back as one
 * sentence with its line number. The writers produce the same fields, so a change to one side
 * needs the matching change on the other.
 */
#include "app/replay_file.h"

#include <array>
#include <cmath>
#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "app/run_limits.h"
#include "engine/core/bounded_file.h"
#include "engine/core/json_document.h"
#include "engine/core/json_numbers.h"

namespace app {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// A line is a flat object with one level of nesting in the header; anything deeper is not a replay.
constexpr size_t kMaxLineDepth = 4;
// The most a file may claim: the highest frame number or count, the entries in "files", and the
// lengths of a text and of a key name. Larger values are refused while reading.
constexpr int64_t kMostFrames = 1'000'000'000;
constexpr size_t kMostFiles = 1024;
constexpr size_t kLongestText = 4096;
constexpr size_t kLongestKeyName = 32;

// One table serves both directions: EventName looks up the name to write, ReadEvent the kind to
// read. A new kind needs its entry here, the array's size raised, and a case in the switches of
// ReadEvent and EventLine.
constexpr std::array<std::pair<ReplayEventKind, std::string_view>, 5> kEventNames = {{
    {ReplayEventKind::Down, "down"},
    {ReplayEventKind::Move, "move"},
    {ReplayEventKind::Up, "up"},
    {ReplayEventKind::Key, "key"},
    {ReplayEventKind::Screen, "screen"},
}};

std::string_view EventName(ReplayEventKind kind) {
    for (const auto& [known, name] : kEventNames) {
        if (known == kind)
            return name;
    }
    return {};
}

// A key or a text from the file in quotes, escaped as JSON: a newline or a control character in it cannot
// break the one line a refusal is.
std::string Quoted(std::string_view key) {
    // Bytes that are not valid UTF-8 become the replacement character; with the default handler
    // dump would throw while a refusal is being put together.
    return nlohmann::json(std::string(key)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Reads the fields of one line; the first problem is kept and later reads are skipped.
class LineReader {
public:
    // An empty `problem` is what counts as success, so the caller must pass an empty string; with
    // text already in it every read would be skipped. Both arguments are kept as references and
    // have to outlive the reader.
    LineReader(const json& line, std::string& problem) : line(line), problem(problem) {}

    bool Ok() const { return problem.empty(); }
    bool Has(std::string_view key) const { return line.contains(key); }

    // Returns the field if it is an integer from least to most, otherwise sets the problem and
    // returns least. The JSON library stores non-negative integers as unsigned and negative ones
    // as signed, so each has its own branch; that lets a seed use all 64 bits. A number with a
    // fraction part, even 1.0, takes neither branch and is refused. `most` must not be negative,
    // as it is compared as unsigned.
    template <class T>
    T Whole(std::string_view key, T least, T most) {
        if (!Ok())
            return least;
        const auto found = line.find(key);
        bool isInRange = false;
        T value = least;
        if (found != line.end() && found->is_number_unsigned()) {
            const uint64_t number = found->get<uint64_t>();
            isInRange = number <= static_cast<uint64_t>(most) &&
                        (least <= T{0} || number >= static_cast<uint64_t>(least));
            // May cut off high bits when the number is out of range, but then the value is dropped
            // below.
            value = static_cast<T>(number);
        } else if (found != line.end() && found->is_number_integer()) {
            // Negative: only a signed range can hold it.
            if constexpr (std::is_signed_v<T>) {
                const int64_t number = found->get<int64_t>();
                isInRange = number >= static_cast<int64_t>(least) && number <= static_cast<int64_t>(most);
                value = static_cast<T>(number);
            }
        }
        if (!isInRange) {
            problem = Quoted(key) + " must be a whole number from " + std::to_string(least) + " to " +
                      std::to_string(most) + Given(found);
            return least;
        }
        return value;
    }

    double Seconds(std::string_view key, double least, double most) {
        if (!Ok())
            return least;
        const auto found = line.find(key);
        // NaN would slip past both range comparisons, so finiteness is tested separately.
        if (found == line.end() || !found->is_number() || !std::isfinite(found->get<double>()) ||
            found->get<double>() < least || found->get<double>() > most) {
            problem = Quoted(key) + " must be a number of seconds from " + Trimmed(least) + " to " +
                      Trimmed(most) + Given(found);
            return least;
        }
        return found->get<double>();
    }

    float Float(std::string_view key) {
        if (!Ok())
            return 0.0f;
        const auto found = line.find(key);
        // Tested first because the end iterator must not be dereferenced in the call below.
        if (found == line.end()) {
            problem = Quoted(key) + " must be a number";
            return 0.0f;
        }
        std::string error;
        const std::optional<float> value = engine::ReadJsonFloat(*found, Quoted(key), &error);
        if (!value) {
            problem = error;
            return 0.0f;
        }
        return *value;
    }

    std::string Text(std::string_view key, size_t longest) {
        if (!Ok())
            return {};
        const auto found = line.find(key);
        // An empty text is refused like one that is too long; get_ref looks at the length without
        // copying the text.
        if (found == line.end() || !found->is_string() || found->get_ref<const std::string&>().empty() ||
            found->get_ref<const std::string&>().size() > longest) {
            problem = Quoted(key) + " must be a text of 1 to " + std::to_string(longest) + " characters";
            return {};
        }
        return found->get<std::string>();
    }

    bool Flag(std::string_view key) {
        if (!Ok())
            return false;
        const auto found = line.find(key);
        if (found == line.end() || !found->is_boolean()) {
            problem = Quoted(key) + " must be true or false";
            return false;
        }
        return found->get<bool>();
    }

    // For checks that span more than one field; a problem found earlier is kept, as it is usually
    // the cause.
    void Refuse(std::string text) {
        if (Ok())
            problem = std::move(text);
    }

private:
    // Drops the zeros to_string pads with: 0.500000 becomes "0.5", and 120.000000 becomes "120."
    // and then "120", as the search from the end stops at the point.
    static std::string Trimmed(double value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        return text;
    }
    // ", not 1.5" (cut to a few characters), or " (missing)".
    std::string Given(json::const_iterator found) const {
        if (found == line.end())
            return " (missing)";
        std::string text = found->dump();
        if (text.size() > 24)
            text = text.substr(0, 24) + "...";
        return ", not " + text;
    }

    const json& line;
    std::string& problem;
};

// Lower-case digits only, so "00ff00ff00ff00ff" passes and the same text in capitals does not.
bool IsHash(const std::string& text) {
    return text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::optional<ReplayHeader> ReadHeader(const json& line, std::string& problem) {
    if (!line.contains("stonesprintReplay")) {
        problem = "not a Stone Sprint replay: the first line has no \"stonesprintReplay\"";
        return std::nullopt;
    }
    LineReader read(line, problem);
    ReplayHeader header;
    // Least and most are the same number, so only the current format version is accepted.
    read.Whole<int32_t>("stonesprintReplay", kReplayFormatVersion, kReplayFormatVersion);
    const std::string source = read.Text("source", kLongestText);
    if (read.Ok() && source != "headless" && source != "window")
        read.Refuse("\"source\" must be \"headless\" or \"window\"");
    header.isWindowed = source == "window";
    header.seed = read.Whole<uint64_t>("seed", 0, std::numeric_limits<uint64_t>::max());
    header.level = read.Whole<int32_t>("level", 0, std::numeric_limits<int32_t>::max());
    header.races = read.Whole<int32_t>("races", 0, kMostRaces);
    // Which names a bot may have is for the runner to check (main.cpp): the file only names one.
    header.player = read.Text("player", kLongestText);
    header.reactionSeconds = read.Seconds("reaction", 0.0, kLongestReaction);
    header.raceTimeLimit = read.Seconds("raceTimeLimit", 1.0, kLongestRaceTimeLimit);
    // Optional, because HeaderLine writes it only when it is on.
    if (read.Has("stay"))
        header.staysOnLevel = read.Flag("stay");
    header.scene = read.Text("scene", kLongestText);
    // The scene is opened from the assets folder: a replay from someone else must not point outside it.
    const std::filesystem::path scene(header.scene);
    // The search is for two dots anywhere in the text, so a name like "a..b" is refused as well.
    if (read.Ok() && (scene.is_absolute() || header.scene.find("..") != std::string::npos))
        read.Refuse("\"scene\" must be a path inside the assets folder, not " + Quoted(header.scene));
    if (!read.Ok())
        return std::nullopt;
    const auto files = line.find("files");
    if (files == line.end() || !files->is_array() || files->empty() || files->size() > kMostFiles) {
        problem = "\"files\" must be a list of 1 to " + std::to_string(kMostFiles) + " files";
        return std::nullopt;
    }
    for (const json& file : *files) {
        if (!file.is_object()) {
            problem = "\"files\" must hold objects with \"path\" and \"hash\"";
            return std::nullopt;
        }
        // Shares `problem` with the header's reader. It is empty here, since the header's fields
        // were all read without one, and each entry that fails returns at once.
        LineReader entry(file, problem);
        ReplayFileVersion version;
        version.path = entry.Text("path", kLongestText);
        version.hash = entry.Text("hash", 16);
        if (entry.Ok() && !IsHash(version.hash))
            entry.Refuse("the hash of " + Quoted(version.path) + " must be 16 hexadecimal digits");
        if (!entry.Ok()) {
            problem = "\"files\": " + problem;
            return std::nullopt;
        }
        header.files.push_back(std::move(version));
    }
    return header;
}

std::optional<ReplayEvent> ReadEvent(const json& line, std::string& problem) {
    LineReader read(line, problem);
    const std::string name = read.Text("e", kLongestText);
    if (!read.Ok())
        return std::nullopt;
    ReplayEvent event;
    bool isKnown = false;
    for (const auto& [kind, known] : kEventNames) {
        if (known == name) {
            event.kind = kind;
            isKnown = true;
        }
    }
    // Without this check an unknown name would be read as whatever kind a new event starts with.
    if (!isKnown) {
        problem = "unknown event " + Quoted(name) + " (down, move, up, key, screen)";
        return std::nullopt;
    }
    switch (event.kind) {
        case ReplayEventKind::Down:
        case ReplayEventKind::Move:
        case ReplayEventKind::Up:
            // EventLine leaves out pointer 0, so an event without "p" belongs to it.
            event.pointerId = read.Has("p") ? read.Whole<int32_t>("p", 0, kMostPointers - 1) : 0;
            event.position.x = read.Float("x");
            event.position.y = read.Float("y");
            break;
        case ReplayEventKind::Key:
            event.key = read.Text("key", kLongestKeyName);
            event.isDown = read.Flag("down");
            break;
        case ReplayEventKind::Screen:
            event.screenSize.x = read.Whole<int32_t>("w", 1, kMostScreenSide);
            event.screenSize.y = read.Whole<int32_t>("h", 1, kMostScreenSide);
            break;
    }
    // A failed read above left a fallback value in the event, so it is handed out only when every
    // read succeeded.
    return read.Ok() ? std::optional(event) : std::nullopt;
}

// dump without indentation puts no line break between fields and escapes those inside texts, so
// one object is one line. The closing newline is what tells ParseReplay that the line is complete.
std::string Line(const ordered_json& object) {
    return object.dump() + "\n";
}

}  // namespace

std::string HeaderLine(const ReplayHeader& header) {
    ordered_json files = ordered_json::array();
    for (const ReplayFileVersion& file : header.files)
        files.push_back({{"path", file.path}, {"hash", file.hash}});
    // The ordered JSON type keeps the fields in the order they are added here, with the format
    // version first.
    ordered_json line = {{"stonesprintReplay", kReplayFormatVersion},
                         {"source", header.isWindowed ? "window" : "headless"},
                         {"seed", header.seed},
                         {"level", header.level},
                         {"races", header.races},
                         {"player", header.player},
                         {"reaction", header.reactionSeconds},
                         {"raceTimeLimit", header.raceTimeLimit}};
    // Only when on, so the files of runs without it stay as they were.
    if (header.staysOnLevel)
        line["stay"] = true;
    line["scene"] = header.scene;
    line["files"] = files;
    return Line(line);
}

// The delta is written with enough digits to read back as the same double. One that is not finite
// would be written as null, which ParseReplay refuses.
std::string FrameLine(int64_t frame, double deltaSeconds) {
    return Line({{"f", frame}, {"dt", deltaSeconds}});
}

// Pointer 0 pressed at 10, 20 in frame 3 gives {"f":3,"e":"down","x":10.0,"y":20.0}; pointer 1
// adds "p":1 at the end.
std::string EventLine(int64_t frame, const ReplayEvent& event) {
    ordered_json line = {{"f", frame}, {"e", std::string(EventName(event.kind))}};
    switch (event.kind) {
        case ReplayEventKind::Down:
        case ReplayEventKind::Move:
        case ReplayEventKind::Up:
            line["x"] = event.position.x;
            line["y"] = event.position.y;
            if (event.pointerId != 0)
                line["p"] = event.pointerId;
            break;
        case ReplayEventKind::Key:
            line["key"] = event.key;
            line["down"] = event.isDown;
            break;
        case ReplayEventKind::Screen:
            line["w"] = event.screenSize.x;
            line["h"] = event.screenSize.y;
            break;
    }
    return Line(line);
}

std::string EndLine(int64_t frames) {
    return Line({{"end", true}, {"frames", frames}});
}

// Accepts a replay only as a whole: on any problem nothing is returned, not even the frames read
// so far. The number of frames already held is the state the frame, event and end lines are
// checked against.
std::optional<Replay> ParseReplay(std::string_view text, std::string& problem) {
    Replay replay;
    bool hasHeader = false;
    bool hasEnd = false;
    size_t lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const bool isCutShort = end == std::string_view::npos;
        if (isCutShort)
            end = text.size();
        const std::string_view text_line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        auto refuse = [&](const std::string& what) {
            problem = "line " + std::to_string(lineNumber) + ": " + what;
            return std::nullopt;
        };
        // Checked before the JSON is parsed, because a line cut in the middle would otherwise be
        // reported as a syntax error, and one that lost only its newline would pass.
        if (isCutShort)
            return refuse("cut short (no end of line): the recording did not finish");
        if (hasEnd)
            return refuse("a line after the end line");
        // New for each line, as LineReader needs it empty.
        std::string error;
        const std::optional<json> line = engine::ParseJson(text_line, &error, kMaxLineDepth);
        if (!line)
            return refuse(error);
        if (!line->is_object())
            return refuse("not a JSON object");
        if (!hasHeader) {
            auto header = ReadHeader(*line, error);
            if (!header)
                return refuse(error);
            replay.header = std::move(*header);
            hasHeader = true;
            continue;
        }
        LineReader read(*line, error);
        const int64_t frames = static_cast<int64_t>(replay.frames.size());
        if (read.Has("end")) {
            if (!read.Flag("end"))
                read.Refuse("\"end\" must be true");
            const int64_t count = read.Whole<int64_t>("frames", 0, kMostFrames);
            // Shows that no frame lines were lost in between: with 120 frames read, only a count
            // of 120 is accepted.
            if (read.Ok() && count != frames)
                read.Refuse("the end line counts " + std::to_string(count) + " frames, the file holds " +
                            std::to_string(frames));
            if (!read.Ok())
                return refuse(error);
            hasEnd = true;
            continue;
        }
        const int64_t frame = read.Whole<int64_t>("f", 1, kMostFrames);
        if (!read.Ok())
            return refuse(error);
        if (!read.Has("e")) {
            // After 2 frames only frame 3 may follow, so a gap, a repeat or a swapped line is
            // refused. This lets the position in `frames` stand for the frame number.
            if (frame != frames + 1)
                return refuse("frame " + std::to_string(frame) + " follows frame " + std::to_string(frames) +
                              " (frames come in order, one line each)");
            const double delta = read.Seconds("dt", 0.0, kLongestReplayDelta);
            if (!read.Ok())
                return refuse(error);
            replay.frames.push_back({delta, {}});
            continue;
        }
        // Also catches an event ahead of the first frame line: its number is at least 1 while
        // `frames` is still 0. So back() below never meets an empty list.
        if (frame != frames)
            return refuse("an event of frame " + std::to_string(frame) + " after the line of frame " +
                          std::to_string(frames) + " (events follow their frame's line)");
        auto event = ReadEvent(*line, error);
        if (!event)
            return refuse(error);
        replay.frames.back().events.push_back(std::move(*event));
    }
    if (!hasHeader) {
        problem = "empty: a replay starts with its header line";
        return std::nullopt;
    }
    // Reached when each line is whole but the recording stopped between two of them.
    if (!hasEnd) {
        problem = "ends after line " + std::to_string(lineNumber) +
                  " without its end line: the recording did not finish";
        return std::nullopt;
    }
    // A header followed by an end line that counts 0 frames passes every check above, so it is
    // turned away here.
    if (replay.frames.empty()) {
        problem = "holds no frames: there is nothing to replay";
        return std::nullopt;
    }
    return replay;
}

// A file that cannot be read and one that cannot be parsed both end in nullopt with the reason in
// `problem`.
std::optional<Replay> LoadReplay(const std::filesystem::path& file, std::string& problem) {
    const std::optional<std::string> text = engine::ReadRegularFile(file, engine::FileKind::Replay, &problem);
    if (!text)
        return std::nullopt;
    return ParseReplay(*text, problem);
}

// The counterpart of ParseReplay: frame numbers are the index plus one, each frame's events
// directly follow its line, and the end line carries the number of frames, as the parser demands.
std::string ReplayText(const Replay& replay) {
    std::string text = HeaderLine(replay.header);
    for (size_t i = 0; i < replay.frames.size(); ++i) {
        const auto frame = static_cast<int64_t>(i + 1);
        text += FrameLine(frame, replay.frames[i].deltaSeconds);
        for (const ReplayEvent& event : replay.frames[i].events)
            text += EventLine(frame, event);
    }
    return text + EndLine(static_cast<int64_t>(replay.frames.size()));
}

}  // namespace app
