// The JSON saver's own behaviour: compact text, fields missing from the file, and every serialization and
// deserialization failure with its exact line, the failure raised and the file left as it was.

#include <cfloat>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "core_extensions/save/json_saver.h"
#include "engine/core/log.h"
#include "tests/core_extensions/save/save_test_data.h"

namespace CoreExtensions::testing {
namespace {

namespace fs = std::filesystem;
using Data = Progress<>;

class JsonSaverTest : public ::testing::Test {
protected:
    engine::Harness harness;
    JsonSaver<Data> saver;

    fs::path File() const { return harness.DataDirectory() / "data.json"; }

    // Loads `text` and returns the one error line; the failure must be of type `Failure`.
    template <class Failure>
    std::string LoadFailureLine(const std::string& text) {
        WriteBytes(File(), text);
        // Opened before the load and after the write, so it holds only what loading logs.
        engine::LogCapture log;
        EXPECT_THROW(saver.Load(), Failure);
        EXPECT_EQ(ReadBytes(File()), text) << "the file must stay as it was";
        EXPECT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(log.Infos().size(), 0u);
        // The count check above does not stop the test, so an empty list has to be handled here
        // before front() is called.
        return log.Errors().empty() ? "" : log.Errors().front();
    }
};

TEST_F(JsonSaverTest, WritesCompactJsonOfTheSavedFields) {
    saver.Save(SampleProgress());

    const std::string text = ReadBytes(File());
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // None of the sample's own strings contains a colon and a space, so a match could only be
    // formatting between a key and its value.
    EXPECT_EQ(text.find(": "), std::string::npos);
    const nlohmann::json document = nlohmann::json::parse(text);
    EXPECT_EQ(document.at("level"), 42);
    EXPECT_EQ(document.at("playerName"), "Ayşe");
    // The enum is stored as its number, Gold being 3, so renumbering Medal would change the
    // meaning of existing files.
    EXPECT_EQ(document.at("medal"), 3);
    EXPECT_EQ(document.at("stars"), nlohmann::json::array({3, 1, 2}));
}

TEST_F(JsonSaverTest, FieldsMissingFromTheFileKeepTheirConstructedValues) {
    WriteBytes(File(), R"({"level":5,"stars":[1]})");

    const Data loaded = saver.Load();

    // Compared with a constructed object, not an initialized one: Init is not called for an
    // existing file, so the absent name stays empty instead of becoming "new racer".
    Data expected;
    expected.level = 5;
    expected.stars = {1};
    EXPECT_EQ(loaded, expected);
}

TEST_F(JsonSaverTest, NumbersAtTheEdgeOfTheirFieldsAreTaken) {
    struct Case {
        const char* text;
        std::function<void(const Data&)> check;
    };
    // Fractions are cut towards zero before the range check, so -2147483648.9 becomes INT32_MIN
    // and fits. As a double, 3.4028235e38 lies slightly above FLT_MAX but rounds to it as a float,
    // so it is taken too. 18446744073709551615 is 2^64 - 1, which a float can hold only as 2^64.
    const Case cases[] = {
        {R"({"level":-2147483648})", [](const Data& d) { EXPECT_EQ(d.level, INT32_MIN); }},
        {R"({"level":2147483647})", [](const Data& d) { EXPECT_EQ(d.level, INT32_MAX); }},
        {R"({"level":7.9})", [](const Data& d) { EXPECT_EQ(d.level, 7); }},
        {R"({"level":-2147483648.9})", [](const Data& d) { EXPECT_EQ(d.level, INT32_MIN); }},
        {R"({"bestTime":3.4028235e38})", [](const Data& d) { EXPECT_EQ(d.bestTime, FLT_MAX); }},
        {R"({"bestTime":-3.4028234663852886e38})", [](const Data& d) { EXPECT_EQ(d.bestTime, -FLT_MAX); }},
        {R"({"bestTime":18446744073709551615})", [](const Data& d) { EXPECT_EQ(d.bestTime, 0x1p64f); }},
        {R"({"medal":3})", [](const Data& d) { EXPECT_EQ(d.medal, Medal::Gold); }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        WriteBytes(File(), testCase.text);
        testCase.check(saver.Load());
    }
}

TEST_F(JsonSaverTest, WhatCannotBeParsedIsLoggedRaisedAndLeftInPlace) {
    // In turn: no text, a missing brace, a brace too many, bytes that cannot start a document, and
    // a string with half of a two-byte UTF-8 character.
    for (const std::string text :
         {"", "{\"level\":3", "{\"level\":3}}", "\xff\xfe{}", "{\"playerName\":\"\xc3\"}"}) {
        SCOPED_TRACE(text);
        // The expected message comes from the parser itself, so the test holds the saver to
        // passing it on unchanged without fixing its wording.
        std::string parserMessage;
        try {
            const nlohmann::json ignored = nlohmann::json::parse(text);
        } catch (const nlohmann::json::parse_error& failure) {
            parserMessage = failure.what();
        }
        // Guards the case itself: a text that parses would leave nothing to compare.
        ASSERT_FALSE(parserMessage.empty());

        EXPECT_EQ(LoadFailureLine<nlohmann::json::parse_error>(text),
                  "Deserialization failed due to: " + parserMessage);
    }
}

TEST_F(JsonSaverTest, ValuesThatDoNotFitTheirFieldsAreRefused) {
    struct Case {
        const char* text;
        const char* message;
    };
    // These failures come from the JSON library, hence type_error; numbers of the right type but
    // out of range raise SaveDataError further down.
    const Case wrongTypes[] = {
        {R"([1,2])", "[json.exception.type_error.306] cannot use value() with array"},
        {R"({"level":"three"})", "[json.exception.type_error.302] type must be number, but is string"},
        {R"({"hasFinishedTutorial":3})",
         "[json.exception.type_error.302] type must be boolean, but is number"},
        {R"({"stars":{"a":1}})", "[json.exception.type_error.302] type must be array, but is object"},
    };
    for (const Case& testCase : wrongTypes) {
        SCOPED_TRACE(testCase.text);
        EXPECT_EQ(LoadFailureLine<nlohmann::json::type_error>(testCase.text),
                  std::string("Deserialization failed due to: ") + testCase.message);
    }
    // The value is printed as JSON writes it, so 2.5e10 appears as 25000000000.0. -3.4028236e38 is
    // refused because it lies beyond the point where rounding still gives -FLT_MAX. The limit also
    // holds for enums, list items and map values; 9223372036854775808 is 2^63, one more than a
    // signed 64-bit integer can hold.
    const Case outOfRange[] = {
        {R"({"level":2147483648})", "2147483648 does not fit in a field of type int32"},
        {R"({"level":-2147483649})", "-2147483649 does not fit in a field of type int32"},
        {R"({"level":2.5e10})", "25000000000.0 does not fit in a field of type int32"},
        {R"({"level":-1e300})", "-1e+300 does not fit in a field of type int32"},
        {R"({"bestTime":1e39})", "1e+39 does not fit in a field of type float"},
        {R"({"bestTime":-3.4028236e38})", "-3.4028236e+38 does not fit in a field of type float"},
        {R"({"medal":1e20})", "1e+20 does not fit in a field of type int32"},
        {R"({"stars":[1,-3000000000]})", "-3000000000 does not fit in a field of type int32"},
        {R"({"counters":{"jumps":9223372036854775808}})",
         "9223372036854775808 does not fit in a field of type int32"},
    };
    for (const Case& testCase : outOfRange) {
        SCOPED_TRACE(testCase.text);
        EXPECT_EQ(LoadFailureLine<SaveDataError>(testCase.text),
                  std::string("Deserialization failed due to: ") + testCase.message);
    }
}

TEST_F(JsonSaverTest, WhatJsonCannotHoldFailsTheSaveAndKeepsTheFile) {
    struct Case {
        const char* name;
        std::function<void(Data&)> spoil;
        const char* line;
    };
    // nlohmann::json writes NaN and infinity as null without complaint, so the saver has to refuse
    // them itself. Broken UTF-8 is reported by the library; "Ay" fills indexes 0 and 1, which puts
    // the bad byte at 2.
    const Case cases[] = {
        {"NaN", [](Data& d) { d.bestTime = std::nanf(""); },
         "Serialization failed due to: NaN at /bestTime cannot be written to a JSON save file"},
        {"infinity", [](Data& d) { d.bestTime = -INFINITY; },
         "Serialization failed due to: -infinity at /bestTime cannot be written to a JSON save file"},
        {"text that is not UTF-8", [](Data& d) { d.playerName = "Ay\xfe"; },
         "Serialization failed due to: [json.exception.type_error.316] invalid UTF-8 byte at index 2: 0xFE"},
    };
    saver.Save(SampleProgress());
    const std::string before = ReadBytes(File());
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Data spoiled = SampleProgress();
        testCase.spoil(spoiled);
        engine::LogCapture log;

        // Any exception will do here, as the log line below tells the three reasons apart.
        EXPECT_ANY_THROW(saver.Save(spoiled));

        EXPECT_EQ(log.Errors(), std::vector<std::string>{testCase.line});
        EXPECT_EQ(ReadBytes(File()), before);
    }
}

// Not an IData: a nested type needs only its field list to be saved as part of another.
struct Lap {
    std::vector<float> splits;
    SAVE_DATA_FIELDS(Lap, splits)
};

struct Laps : IData {
    std::vector<Lap> laps;
    void Init() override {}
    SAVE_DATA_FIELDS(Laps, laps)
};

TEST_F(JsonSaverTest, ANaNDeepInsideIsFoundWithItsPlace) {
    JsonSaver<Laps> lapSaver;
    Laps spoiled;
    // The only NaN is the second split of the second lap. Places count from zero, which gives
    // /laps/1/splits/1.
    spoiled.laps = {Lap{{1.0f, 2.0f}}, Lap{{3.0f, std::nanf(""), 4.0f}}};
    engine::LogCapture log;

    EXPECT_THROW(lapSaver.Save(spoiled), SaveDataError);

    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{
                  "Serialization failed due to: NaN at /laps/1/splits/1 cannot be written to a JSON "
                  "save file"});
    // The data is checked before the file is touched, so a failed first save leaves no empty or
    // partial file.
    EXPECT_FALSE(fs::exists(File()));
}

// Both fields are one byte wide, so they show that the range follows the field's own type and not
// int32.
struct Small : IData {
    char letter = 0;
    uint8_t lives = 0;
    void Init() override {}
    SAVE_DATA_FIELDS(Small, letter, lives)
};

TEST_F(JsonSaverTest, SmallIntegerFieldsHaveTheirOwnRange) {
    JsonSaver<Small> smallSaver;
    WriteBytes(File(), R"({"letter":65,"lives":255})");
    const Small loaded = smallSaver.Load();
    // A char is stored as a number, 65 being 'A', and not as a one-letter string.
    EXPECT_EQ(loaded.letter, 'A');
    EXPECT_EQ(loaded.lives, 255);

    // An empty second text marks a load that must succeed. 256 is one past the top of uint8 and -1
    // one below its bottom, while -0.5 is cut to 0 before the check and fits.
    for (const auto& [text, line] : std::vector<std::pair<std::string, std::string>>{
             {R"({"lives":256})", "256 does not fit in a field of type uint8"},
             {R"({"lives":-1})", "-1 does not fit in a field of type uint8"},
             {R"({"lives":-0.5})", ""},
         }) {
        SCOPED_TRACE(text);
        WriteBytes(File(), text);
        engine::LogCapture log;
        if (line.empty()) {
            EXPECT_EQ(smallSaver.Load().lives, 0) << "a fraction above -1 is whole 0";
            continue;
        }
        EXPECT_THROW(smallSaver.Load(), SaveDataError);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{"Deserialization failed due to: " + line});
    }
}

}  // namespace
}  // namespace CoreExtensions::testing
