// The person factory: the order in which initialization fails, lines read as names, gender picks by range,
// draws before initialization and from empty lists, and the name lists the game ships.

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "core_extensions/people/person_factory.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace CoreExtensions {
namespace {

namespace fs = std::filesystem;

// Expected at Info level, while a failed initialization and a draw from an empty list are expected
// at Error level.
const std::string kNotInitialized = "Not initialized. Initialization required.";

// Gives each test its own folder with two small valid lists. The factory's state is static and
// outlives the fixture, so a test must call Initialize or Uninitialize before it relies on that
// state.
class PersonFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place with a unique suffix, so the pattern
        // has to be a mutable string and is copied to folder only after the call.
        std::string pattern = (fs::temp_directory_path() / "stonesprint-names-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        male = Write("male.txt", "Tom\nBen\n");
        female = Write("female.txt", "Ann\nEve\n");
        // A fixed seed keeps the draws repeatable, since some tests need every name or both
        // genders to turn up within a set number of draws.
        engine::Random::Seed(7);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Binary mode keeps CR and LF bytes exactly as given. The temporary stream closes at the end
    // of its statement, so the text is on disk before the path is returned. Writing to an existing
    // name replaces that file, which is how a test swaps the content of male.txt.
    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path file = folder / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    // The factory keeps one state for the process; a failed initialization is how a test gets back to
    // "not initialized".
    void Uninitialize() {
        // Takes the error line of the deliberate failure, so that it stays out of the capture a
        // test opens afterwards.
        engine::LogCapture quiet;
        PersonFactory::Initialize(folder / "none", folder / "none");
    }

    fs::path folder;
    fs::path male;
    fs::path female;
};

TEST_F(PersonFactoryTest, EveryDrawBeforeInitializeLogsOnceAndGivesNone) {
    struct Case {
        const char* name;
        // Returns true when the optional is empty. Wrapping the call lets draws of names and of
        // persons share one table.
        std::function<bool()> drawsNothing;
    };
    const Case cases[] = {
        {"GetRandomName", [] { return !PersonFactory::GetRandomName(); }},
        {"GetRandomPerson", [] { return !PersonFactory::GetRandomPerson(); }},
        {"GetNameByGender", [] { return !PersonFactory::GetNameByGender(Gender::Male); }},
        {"GetPersonByGender", [] { return !PersonFactory::GetPersonByGender(Gender::Female); }},
    };
    // An earlier test in the same process may have left the factory initialized.
    Uninitialize();
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A new capture for each case makes the check "one line per draw"; a message logged only
        // for the first draw would fail the second case.
        engine::LogCapture log;
        EXPECT_TRUE(testCase.drawsNothing());
        EXPECT_EQ(log.Lines(), (std::vector<engine::LogLine>{{engine::LogLevel::Info, kNotInitialized}}));
    }
}

// Each failure comes after a successful initialization, to show that it also forgets the earlier names.
TEST_F(PersonFactoryTest, InitializationFailsInOrderAndLeavesNoNames) {
    struct Case {
        const char* name;
        // Receives the two valid paths and replaces only those the case needs to break. The order
        // is female, then male, as in Initialize.
        std::function<void(fs::path& femalePath, fs::path& malePath)> arrange;
        // Built from the final paths, because the folder name differs from run to run.
        std::function<std::string(const fs::path& femalePath, const fs::path& malePath)> line;
    };
    const Case cases[] = {
        {"both missing",
         [this](fs::path& f, fs::path& m) {
             // With both files missing, only the male path is expected in the log: the male list
             // is checked first and the first failure ends the initialization.
             f = folder / "no-female.txt";
             m = folder / "no-male.txt";
         },
         [](const fs::path&, const fs::path& m) { return m.string() + " is Empty. Initialization Failed."; }},
        {"female missing", [this](fs::path& f, fs::path&) { f = folder / "no-female.txt"; },
         [](const fs::path& f, const fs::path&) { return f.string() + " is Empty. Initialization Failed."; }},
        {"male is a folder",
         [this](fs::path&, fs::path& m) {
             // The folder really exists, so it must be reported as unreadable and not as "is
             // Empty", the text for a missing path.
             m = folder / "male-folder";
             fs::create_directories(m);
         },
         [](const fs::path&, const fs::path& m) {
             return m.string() + " could not be read (the name list is a folder, not a regular file). Initialization Failed.";
         }},
        {"female is a FIFO",
         [this](fs::path& f, fs::path&) {
             f = folder / "female-pipe";
             // Opening a FIFO for reading normally blocks until a writer appears. No writer ever
             // comes here, so a factory that opened the path before checking its type would hang
             // the test.
             ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0);
         },
         [](const fs::path& f, const fs::path&) {
             return f.string() + " could not be read (the name list is a named pipe, not a regular file). Initialization Failed.";
         }},
        {"female too large",
         [this](fs::path& f, fs::path&) {
             f = Write("huge.txt", "Ann\n");
             // Extends the file to one byte past the limit, 1048576 + 1 = 1048577, the smallest
             // size that must be refused, without writing a megabyte of text.
             fs::resize_file(f, PersonFactory::kMaxNameFileBytes + 1);
         },
         [](const fs::path& f, const fs::path&) {
             return f.string() + " could not be read (the name list is 1048577 bytes, over the limit of 1048576 for a name list). " +
                    "Initialization Failed.";
         }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        PersonFactory::Initialize(female, male);
        ASSERT_TRUE(PersonFactory::IsInitialized());
        fs::path femalePath = female;
        fs::path malePath = male;
        testCase.arrange(femalePath, malePath);
        // Opened after the successful initialization and the arranging, so it holds only what the
        // failing call logs.
        engine::LogCapture log;

        PersonFactory::Initialize(femalePath, malePath);

        EXPECT_EQ(
            log.Lines(),
            (std::vector<engine::LogLine>{{engine::LogLevel::Error, testCase.line(femalePath, malePath)}}));
        EXPECT_FALSE(PersonFactory::IsInitialized());
        EXPECT_TRUE(PersonFactory::MaleNames().empty());
        EXPECT_TRUE(PersonFactory::FemaleNames().empty());
        // Has to follow the log comparison, because a draw without initialization logs a line of
        // its own.
        EXPECT_FALSE(PersonFactory::GetNameByGender(Gender::Male));
    }
}

TEST_F(PersonFactoryTest, EveryLineIsANameAsWritten) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    // LF, CRLF and a lone CR each end one line. A final line ending closes the last name and does
    // not open another: "Tom\nBen\n" and "Tom\nBen" both give two names. A leading UTF-8 byte
    // order mark is dropped, but blank lines and surrounding spaces are kept, so "\n" gives one
    // empty name while "" gives none.
    const Case cases[] = {
        {"Tom\nBen\n", {"Tom", "Ben"}},
        {"Tom\nBen", {"Tom", "Ben"}},
        {"Tom\r\nBen\r\n", {"Tom", "Ben"}},
        {"Tom\rBen", {"Tom", "Ben"}},
        {"\xEF\xBB\xBFTom\n\n  Al \n", {"Tom", "", "  Al "}},
        {"\n", {""}},
        {"", {}},
        {"Zoë\nJosé\n", {"Zoë", "José"}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        PersonFactory::Initialize(female, Write("male.txt", testCase.text));
        // Holds for the empty text too: an existing file without names initializes the factory,
        // whereas a missing one makes it fail.
        EXPECT_TRUE(PersonFactory::IsInitialized());
        EXPECT_EQ(PersonFactory::MaleNames(), testCase.names);
        EXPECT_EQ(PersonFactory::FemaleNames(), (std::vector<std::string>{"Ann", "Eve"}));
    }
}

TEST_F(PersonFactoryTest, NamesComeFromTheListOfTheirGender) {
    PersonFactory::Initialize(female, male);
    const std::set<std::string> maleNames{"Tom", "Ben"};
    const std::set<std::string> femaleNames{"Ann", "Eve"};
    std::set<std::string> seen;
    engine::LogCapture log;

    for (int draw = 0; draw < 100; ++draw) {
        const std::string maleName = PersonFactory::GetNameByGender(Gender::Male).value();
        EXPECT_TRUE(maleNames.count(maleName)) << maleName;
        EXPECT_TRUE(femaleNames.count(PersonFactory::GetNameByGender(Gender::Female).value()));
        // A value outside the enumerators draws from the female list and does not fail.
        EXPECT_TRUE(femaleNames.count(PersonFactory::GetNameByGender(static_cast<Gender>(7)).value()));
        seen.insert(maleName);
    }

    // Equality needs both Tom and Ben among the 100 draws, so a pick that could never reach the
    // first or last entry is caught.
    EXPECT_EQ(seen, maleNames) << "every name can come out";
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PersonFactoryTest, TheRangeDecidesTheGender) {
    struct Case {
        int32_t min;
        int32_t max;
        std::set<Gender> genders;
    };
    // The cases fit a number drawn from min up to but not including max, where 0 and below mean
    // male and 1 and above mean female. So {1, 2} can only give 1, female, and {0, 1} only 0,
    // male. Equal bounds give that number, 3 here, and the reversed range {6, 2} gives male.
    const Case cases[] = {
        {1, 2, {Gender::Female}},
        {-5, 1, {Gender::Male}},
        {0, 1, {Gender::Male}},
        {3, 3, {Gender::Female}},
        {-3, -1, {Gender::Male}},
        {6, 2, {Gender::Male}},
        {0, 10, {Gender::Male, Gender::Female}},
    };
    PersonFactory::Initialize(female, male);
    const std::set<std::string> maleNames{"Tom", "Ben"};
    const std::set<std::string> femaleNames{"Ann", "Eve"};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(std::to_string(testCase.min) + ", " + std::to_string(testCase.max));
        std::set<Gender> people;
        std::set<Gender> names;
        // The range {0, 10} needs many draws: of the ten numbers 0 to 9 only 0 gives a male, so a
        // short loop could easily miss that gender.
        for (int draw = 0; draw < 60; ++draw) {
            const Person person = PersonFactory::GetRandomPerson(testCase.min, testCase.max).value();
            people.insert(person.GetGender());
            EXPECT_TRUE((person.GetGender() == Gender::Male ? maleNames : femaleNames).count(person.Name()));
            const std::string name = PersonFactory::GetRandomName(testCase.min, testCase.max).value();
            // A bare name carries no gender, so it is inferred from the list that holds it. This
            // works only while the two lists share no name.
            names.insert(maleNames.count(name) ? Gender::Male : Gender::Female);
        }
        EXPECT_EQ(people, testCase.genders);
        EXPECT_EQ(names, testCase.genders);
    }
}

TEST_F(PersonFactoryTest, PersonByGenderCarriesThatGender) {
    PersonFactory::Initialize(female, male);
    const Person person = PersonFactory::GetPersonByGender(Gender::Female).value();
    EXPECT_EQ(person.GetGender(), Gender::Female);
    EXPECT_TRUE(person.Name() == "Ann" || person.Name() == "Eve") << person.Name();
}

TEST_F(PersonFactoryTest, ADrawFromAnEmptyListLogsAnErrorAndGivesNone) {
    const fs::path empty = Write("empty.txt", "");
    PersonFactory::Initialize(female, empty);
    ASSERT_TRUE(PersonFactory::IsInitialized());
    // The message carries the path of the empty file, so the factory has to keep the path it was
    // given beyond Initialize.
    const std::string line = empty.string() + " holds no names; no male name can be drawn";
    struct Case {
        const char* name;
        std::function<bool()> drawsNothing;
    };
    // The range 0, 1 forces the male list, so the two ranged draws are certain to meet the empty
    // one.
    const Case cases[] = {
        {"GetNameByGender", [] { return !PersonFactory::GetNameByGender(Gender::Male); }},
        {"GetPersonByGender", [] { return !PersonFactory::GetPersonByGender(Gender::Male); }},
        {"GetRandomName", [] { return !PersonFactory::GetRandomName(0, 1); }},
        {"GetRandomPerson", [] { return !PersonFactory::GetRandomPerson(0, 1); }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        engine::LogCapture log;
        EXPECT_TRUE(testCase.drawsNothing());
        EXPECT_EQ(log.Lines(), (std::vector<engine::LogLine>{{engine::LogLevel::Error, line}}));
    }
    EXPECT_TRUE(PersonFactory::GetNameByGender(Gender::Female)) << "the other list still draws";
}

TEST_F(PersonFactoryTest, ASecondInitializeReplacesTheNames) {
    PersonFactory::Initialize(female, male);
    // One name per list makes the draw below certain, so it can be compared with an exact value.
    // Names that were added instead of replaced would show in MaleNames.
    PersonFactory::Initialize(Write("f2.txt", "Ivy\n"), Write("m2.txt", "Max\n"));
    EXPECT_EQ(PersonFactory::MaleNames(), std::vector<std::string>{"Max"});
    EXPECT_EQ(PersonFactory::GetNameByGender(Gender::Female), "Ivy");
}

TEST_F(PersonFactoryTest, TheShippedListsHoldPlainDistinctNames) {
    const fs::path names = fs::path(STONESPRINT_ASSETS_DIR) / "resources" / "names";
    engine::LogCapture log;
    PersonFactory::Initialize(names / "female_first_names.txt", names / "male_first_names.txt");
    ASSERT_TRUE(PersonFactory::IsInitialized());
    EXPECT_TRUE(log.Lines().empty());
    for (const auto* list : {&PersonFactory::MaleNames(), &PersonFactory::FemaleNames()}) {
        EXPECT_GE(list->size(), 55u);
        // A set drops repeats, so the sizes match only if no name occurs twice.
        EXPECT_EQ(std::set<std::string>(list->begin(), list->end()).size(), list->size()) << "duplicates";
        for (const std::string& name : *list) {
            // Must be fatal, since the next check reads the first character.
            ASSERT_FALSE(name.empty());
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name[0]))) << name;
            // In the default "C" locale isalpha accepts only ASCII letters, so a space, hyphen,
            // stray CR or accented letter in a shipped name fails here, although the factory
            // itself would keep it. The cast matters because a negative char is undefined input
            // for isalpha.
            for (char letter : name)
                EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(letter))) << "'" << name << "'";
        }
    }
}

}  // namespace
}  // namespace CoreExtensions
