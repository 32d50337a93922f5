// Tests for the settings store: restarts, defaults, damaged files and crash-safe flushing.
#include "engine/store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "tests/support/file_call_recorder.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh directory of its own, so no file or .corrupt name left by another test
// can change what a store finds. Tests declare it before the stores that use it, so it is
// destroyed after them.
class TempDir {
  public:
    TempDir() {
        // mkdtemp replaces the six X characters inside the string's own buffer, so path_ may only
        // be copied from pattern after the call.
        std::string pattern = ::testing::TempDir() + "store_test.XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // Some tests take write permission away from the folder, and nothing can be unlinked from
        // such a folder, so the owner's rights come back before remove_all. The error_code
        // overloads keep a failed cleanup from throwing out of a destructor.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// Diverts the engine's log into a vector for as long as the object lives, then puts the earlier
// sink back. The installed sink holds this object's address, so it must stay where it was built.
// Captures that overlap must end in reverse order, as nested scopes do, or a stale sink would be
// restored.
class LogCapture {
  public:
    LogCapture()
        : previous_(
              engine::setLogSink([this](std::string_view line) { lines_.emplace_back(line); })) {}
    ~LogCapture() { engine::setLogSink(std::move(previous_)); }
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    // Must stay declared before previous_: members are built in declaration order, and the sink
    // installed while previous_ is being initialised appends to this vector.
    std::vector<std::string> lines_;
    engine::LogSink previous_;
};

// Gives the exact bytes, with no newline translation. A file that cannot be opened gives an empty
// string rather than a failure, so callers compare the result with the content they expect.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Streaming a std::string writes its full size, so NUL bytes in the damaged samples reach the
// file. The stream closes on return, so a store opened next sees everything.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Must match the first line that flush writes byte for byte, since the restart test compares the
// whole file. On reading it counts as a comment, and a file without it loads as well.
const std::string kHeader = "# settings: one \"key = value\" per line\n";

TEST(SettingsStore, GameKeysSurviveARestart) {
    TempDir dir;
    const std::string path = dir.file("settings.txt");
    {
        // The inner scope destroys the first store before the second one opens the file, so the
        // values read later can only have come from disk.
        engine::SettingsStore store(path);
        store.setBool("FirstTime_Enter", true);
        store.setInt("sound", 0);
        store.setInt("Music", 1);
        ASSERT_TRUE(store.flush());
    }
    // Capturing starts before the store is built because loading happens, and logs, in the
    // constructor.
    LogCapture log;
    engine::SettingsStore restarted(path);
    EXPECT_TRUE(restarted.getBool("FirstTime_Enter"));
    // The default 7 differs from the stored 0, so a lost key would show up here instead of passing
    // as 0.
    EXPECT_EQ(restarted.getInt("sound", 7), 0);
    EXPECT_EQ(restarted.getInt("Music"), 1);
    EXPECT_EQ(restarted.values().size(), 3u);
    EXPECT_TRUE(log.lines().empty());
    // Human-readable, sorted, and closed by the end marker.
    EXPECT_EQ(readBytes(path), kHeader + "FirstTime_Enter = true\nMusic = 1\nsound = 0\n# end\n");
}

TEST(SettingsStore, MissingFileIsAnEmptyStoreWithDefaults) {
    TempDir dir;
    const std::string path = dir.file("settings.txt");
    LogCapture log;
    engine::SettingsStore store(path);
    EXPECT_EQ(store.filePath(), path);
    EXPECT_TRUE(store.values().empty());
    EXPECT_FALSE(store.getBool("FirstTime_Enter"));
    EXPECT_EQ(store.getInt("sound"), 0);
    EXPECT_EQ(store.getInt("Music"), 0);
    EXPECT_TRUE(store.getBool("FirstTime_Enter", true));
    EXPECT_EQ(store.getInt("Music", -3), -3);
    EXPECT_TRUE(log.lines().empty());
    // Opening and reading must leave the disk as it was; a file appears only once something is
    // flushed.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path + ".corrupt"));
}

TEST(SettingsStore, ReadAfterWriteSeesTheWrittenValue) {
    struct Step {
        bool isBool;
        const char* key;
        int value;  // the int, or 0/1 for a bool
    };
    // The order matters, because each step overwrites what earlier steps left. At the end sound is
    // 5, Music is INT_MAX and FirstTime_Enter is false, and the restarted store is checked for
    // exactly these.
    const Step steps[] = {
        {true, "FirstTime_Enter", 1},
        {false, "sound", 1},
        {false, "sound", 0},
        {false, "Music", 1},
        {false, "Music", 0},
        {true, "FirstTime_Enter", 0},
        {false, "Music", INT_MIN},
        {false, "Music", INT_MAX},
        {false, "sound", -1},
        // A key may change type; the last write decides how it reads.
        {true, "sound", 1},
        {false, "sound", 5},
    };
    TempDir dir;
    engine::SettingsStore store(dir.file("settings.txt"));
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.key) + " <- " + std::to_string(s.value));
        if (s.isBool) {
            store.setBool(s.key, s.value != 0);
            // The default is the opposite of the value just written: after writing true the
            // default is false, so a store that ignored the write would fail.
            EXPECT_EQ(store.getBool(s.key, s.value == 0), s.value != 0);
        } else {
            // The check below uses ~value as its default, which differs from the value in every
            // bit and cannot overflow as negation could: INT_MIN gives INT_MAX, and -1 gives 0.
            store.setInt(s.key, s.value);
            // A default unlike the value, so a fall-back to the default cannot pass.
            EXPECT_EQ(store.getInt(s.key, ~s.value), s.value);
        }
    }
    ASSERT_TRUE(store.flush());
    engine::SettingsStore restarted(store.filePath());
    EXPECT_EQ(restarted.values(), store.values());
    EXPECT_EQ(restarted.getInt("Music"), INT_MAX);
    EXPECT_EQ(restarted.getInt("sound"), 5);
    EXPECT_FALSE(restarted.getBool("FirstTime_Enter", true));
}

TEST(SettingsStore, StoredTextIsReadStrictly) {
    // getBool and getInt are asked with a default that differs from every real answer.
    constexpr int kNoInt = 4242;
    struct Case {
        const char* text;
        int asBool;  // 1 true, 0 false, -1 the default
        int asInt;
    };
    // Only true, false, 1 and 0 read as a bool, while an int may have a minus sign and leading
    // zeros. So "007" is the int 7 but no bool, and "2147483648", one past INT_MAX, gives the
    // default instead of wrapping or being clamped.
    const Case cases[] = {
        {"true", 1, kNoInt},
        {"false", 0, kNoInt},
        {"1", 1, 1},
        {"0", 0, 0},
        {"-17", -1, -17},
        {"007", -1, 7},
        {"2147483647", -1, INT_MAX},
        {"-2147483648", -1, INT_MIN},
        {"2147483648", -1, kNoInt},
        {"-2147483649", -1, kNoInt},
        {"TRUE", -1, kNoInt},
        {"yes", -1, kNoInt},
        {"+5", -1, kNoInt},
        {"12abc", -1, kNoInt},
        {"1.5", -1, kNoInt},
        {"0x10", -1, kNoInt},
        {"1 2", -1, kNoInt},
        {"-", -1, kNoInt},
    };
    std::string file = kHeader;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Numbered keys put all the cases into one file without repeating a key, which would make
        // the whole file count as damaged.
        file += "k" + std::to_string(i) + " = " + cases[i].text + "\n";
    }
    file += "# end\n";
    TempDir dir;
    writeBytes(dir.file("settings.txt"), file);
    LogCapture log;
    engine::SettingsStore store(dir.file("settings.txt"));
    // Text such as "12abc" is still a well-formed value, so loading accepts it without a word.
    // Whether it fits a type is decided only when getBool or getInt asks.
    ASSERT_TRUE(log.lines().empty()) << log.lines().front();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::string key = "k" + std::to_string(i);
        SCOPED_TRACE(c.text);
        // Two reads with opposite defaults tell a stored answer from a fallback. For asBool -1 the
        // expected results are false and then true, following the default; for 1 both are true,
        // and for 0 both are false.
        EXPECT_EQ(store.getBool(key, false), c.asBool == 1);
        EXPECT_EQ(store.getBool(key, true), c.asBool != 0);
        EXPECT_EQ(store.getInt(key, kNoInt), c.asInt);
    }
}

TEST(SettingsStore, HandEditedLayoutsAreAccepted) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"no spaces", "sound=1\nMusic=0\n# end\n"},
        {"extra blanks and tabs", "  sound \t=\t 1  \n\tMusic=   0\n# end\n"},
        {"comments and blank lines", "# mine\n\nsound = 1\n# a note\n\nMusic = 0\n\n# end\n\n"},
        {"no header", "Music = 0\nsound = 1\n# end\n"},
        {"no newline after the end marker", kHeader + "sound = 1\nMusic = 0\n# end"},
        {"value holding '=' and '#'", kHeader + "sound = 1\nMusic = 0\nnote = a=b # c\n# end\n"},
        {"UTF-8 value",
         kHeader + "sound = 1\nMusic = 0\nname = Tovani \xc3\xa9\xe2\x82\xac\n# end\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("settings.txt");
        writeBytes(path, c.text);
        LogCapture log;
        engine::SettingsStore store(path);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(store.getInt("sound"), 1);
        EXPECT_EQ(store.getInt("Music", 9), 0);
        // A layout that is accepted must stay where it is: only damaged files are moved aside.
        EXPECT_TRUE(fs::exists(path));
        EXPECT_FALSE(fs::exists(path + ".corrupt"));
    }
    TempDir dir;
    writeBytes(dir.file("s"), kHeader + "note = a=b # c\n# end\n");
    // The line is split at its first '=', so later ones belong to the value, and a '#' starts a
    // comment only at the start of a line, not inside a value.
    EXPECT_EQ(engine::SettingsStore(dir.file("s")).values().at("note"), "a=b # c");
}

TEST(SettingsStore, DamagedFilesAreKeptAsideAndReadAsEmpty) {
    struct Case {
        const char* name;
        std::string text;
    };
    const std::string good = kHeader + "FirstTime_Enter = true\nMusic = 1\nsound = 1\n# end\n";
    // The end marker is what proves a file complete. "# end\n" is six bytes, so dropping three
    // leaves "# e", an ordinary comment, and the file is refused although its pairs are all
    // intact. The last case passes its length, 16, because a plain literal would stop at the first
    // NUL.
    const Case cases[] = {
        {"empty file", ""},
        {"cut before the end marker", good.substr(0, good.find("# end"))},
        {"cut inside the end marker", good.substr(0, good.size() - 3)},
        {"cut inside a line", good.substr(0, good.find("Music") + 3)},
        {"cut inside the header", good.substr(0, 5)},
        {"not key = value", kHeader + "sound = 1\nthis is not a pair\n# end\n"},
        {"empty key", kHeader + " = 1\n# end\n"},
        {"empty value", kHeader + "sound =\n# end\n"},
        {"key with a space", kHeader + "my sound = 1\n# end\n"},
        {"repeated key", kHeader + "sound = 1\nsound = 0\n# end\n"},
        {"text after the end marker", kHeader + "sound = 1\n# end\nMusic = 1\n"},
        {"NUL byte", kHeader + "sound = 1" + std::string(1, '\0') + "\n# end\n"},
        {"carriage return", kHeader + "sound = 1\r\n# end\r\n"},
        {"Latin-1 byte", kHeader + "name = caf\xe9\n# end\n"},
        {"overlong UTF-8", kHeader + "name = \xc0\xaf\n# end\n"},
        {"UTF-8 surrogate", kHeader + "name = \xed\xa0\x80\n# end\n"},
        {"UTF-8 cut short", kHeader + "name = \xe2\x82\n# end\n"},
        {"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("settings.txt");
        writeBytes(path, c.text);

        LogCapture log;
        engine::SettingsStore store(path);
        EXPECT_TRUE(store.values().empty());
        EXPECT_FALSE(store.getBool("FirstTime_Enter"));
        EXPECT_EQ(store.getInt("sound"), 0);
        // An ASSERT, because the next lines index the first entry and must not run on an empty
        // log.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(path), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("corrupt"), std::string::npos) << log.lines()[0];
        // The damaged file is moved, not copied: its name is free again, and its bytes are
        // unchanged under .corrupt.
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(readBytes(path + ".corrupt"), c.text);

        // Damage must not disable the store. The next flush writes a sound file that loads without
        // a new log line, and leaves the kept copy untouched.
        store.setInt("sound", 1);
        ASSERT_TRUE(store.flush());
        engine::SettingsStore restarted(path);
        EXPECT_EQ(restarted.getInt("sound"), 1);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(readBytes(path + ".corrupt"), c.text);
    }
}

TEST(SettingsStore, KeysThatCannotBeWrittenBackAreRefused) {
    // Written to the file, such keys would not read back as themselves: "a=b" would split too
    // early, "#comment" would vanish as a comment and a line break would make two lines. One bad
    // line costs all settings at the next load, so they are refused when set. The NUL key needs
    // its length of 7, or it would end at "nul".
    const std::string badKeys[] = {"",
                                   "two words",
                                   "a=b",
                                   "#comment",
                                   "line\nbreak",
                                   "tab\tkey",
                                   std::string("nul\0key", 7),
                                   "caf\xe9"};
    TempDir dir;
    engine::SettingsStore store(dir.file("settings.txt"));
    store.setInt("sound", 1);
    for (const std::string& key : badKeys) {
        SCOPED_TRACE(key);
        LogCapture log;
        store.setInt(key, 3);
        store.setBool(key, true);
        // One line for each refused setter. The count is taken before getInt asks for the same
        // key.
        EXPECT_EQ(log.lines().size(), 2u);
        EXPECT_EQ(store.getInt(key), 0);
    }
    EXPECT_EQ(store.values().size(), 1u);
    ASSERT_TRUE(store.flush());
    LogCapture log;
    engine::SettingsStore restarted(store.filePath());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(restarted.values(), store.values());
}

// A folder where the file belongs is said once; the game keeps its settings for the run and
// tries no write that could only fail.
TEST(SettingsStore, AFolderInTheFilesPlaceIsSaidOnceAndNeverWritten) {
    TempDir dir;
    const std::string path = dir.file("settings.txt");
    fs::create_directory(path);
    LogCapture log;
    engine::SettingsStore store(path);
    EXPECT_TRUE(store.values().empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(path + ": it is a folder"), std::string::npos) << log.lines()[0];
    // Created only after the store has loaded, so that it records what the setters and flushes do
    // and not the opening of the file.
    testing_support::FileCallRecorder calls;
    for (int i = 0; i < 3; ++i) {
        store.setInt("Music", i);
        EXPECT_FALSE(store.flush());
    }
    EXPECT_TRUE(calls.calls.empty()) << "no write is tried";
    // Still the single line from loading: the three failed flushes report through their return
    // value and add nothing to the log.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(store.getInt("Music"), 2) << "the settings live on in memory";
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_FALSE(fs::exists(path + ".corrupt"));
}

// A link to a file that is gone reads as a first run, with one line; the first write puts a
// file of its own in the link's place and creates nothing where the link pointed.
TEST(SettingsStore, ADanglingLinkIsSaidOnceAndTheFirstWriteReplacesIt) {
    TempDir dir;
    const std::string path = dir.file("settings.txt");
    // The folder "gone" is never created, so the link has no target, and a write that followed it
    // would have nowhere to go.
    fs::create_symlink(dir.file("gone/settings.txt"), path);
    LogCapture log;
    engine::SettingsStore store(path);
    EXPECT_TRUE(store.values().empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(path + " is a link"), std::string::npos) << log.lines()[0];
    store.setInt("Music", 1);
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(log.lines().size(), 1u);
    // is_symlink looks at the entry itself, whereas exists would follow a link to its target, so
    // this shows that the link was replaced by a regular file.
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_FALSE(fs::exists(dir.file("gone")));
    EXPECT_EQ(engine::SettingsStore(path).getInt("Music"), 1);
}

// A second damaged file is kept beside the first one, never over it.
TEST(SettingsStore, EachDamagedFileIsKeptUnderItsOwnName) {
    TempDir dir;
    const std::string path = dir.file("settings.txt");
    // No flush is needed between rounds: building a store already moves the damaged file away,
    // which frees the name for the next one. The kept names run .corrupt, .corrupt.2, .corrupt.3,
    // oldest first.
    for (const char* damage : {"first damage", "second damage", "third damage"}) {
        writeBytes(path, damage);
        LogCapture log;
        engine::SettingsStore store(path);
        EXPECT_TRUE(store.values().empty());
    }
    EXPECT_EQ(readBytes(path + ".corrupt"), "first damage");
    EXPECT_EQ(readBytes(path + ".corrupt.2"), "second damage");
    EXPECT_EQ(readBytes(path + ".corrupt.3"), "third damage");
}

// A value the game cannot read is said so, not silently taken for "off".
TEST(SettingsStore, AValueOfTheWrongKindIsLoggedAndGivesTheDefault) {
    TempDir dir;
    const std::string path = dir.file("settings.txt");
    writeBytes(path, kHeader + "Music = banana\nFirstTime_Enter = maybe\n# end\n");
    LogCapture log;
    engine::SettingsStore store(path);
    // The file itself is well formed, so both log lines come from the getters, and the order of
    // these two reads decides which line is lines()[0].
    EXPECT_EQ(store.getInt("Music", 7), 7);
    EXPECT_TRUE(store.getBool("FirstTime_Enter", true));
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].find("Music is \"banana\""), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[1].find("FirstTime_Enter"), std::string::npos) << log.lines()[1];
}

// A settings file that is there but cannot be read is kept aside before the first flush
// could overwrite it with the first-run defaults.
TEST(SettingsStore, AnUnreadableFileIsKeptAsideBeforeAnythingWrites) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    TempDir dir;
    const std::string path = dir.file("settings.txt");
    const std::string kept = kHeader + "Music = 0\nsound = 0\n# end\n";
    writeBytes(path, kept);
    // Moving a file needs rights on its folder, not on the file, so the store can still set aside
    // a file that it cannot open.
    fs::permissions(path, fs::perms::none);
    LogCapture log;
    engine::SettingsStore store(path);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("kept as"), std::string::npos) << log.lines()[0];
    store.setInt("Music", 1);
    ASSERT_TRUE(store.flush());
    // The kept file still carries its empty permissions, so the test must grant itself reading
    // before it can compare the bytes.
    fs::permissions(path + ".corrupt", fs::perms::owner_read);
    EXPECT_EQ(readBytes(path + ".corrupt"), kept);
}

// Fails whoever runs the test, root included: nothing can be created under a regular file.
TEST(SettingsStore, FlushReportsAFolderThatCannotHoldTheFile) {
    TempDir dir;
    writeBytes(dir.file("plain"), "not a folder");
    // The first parent is a regular file and the second does not exist. Flush creates no missing
    // parent folders, so both must fail while the value stays in memory.
    const std::string cases[] = {dir.file("plain") + "/settings.txt",
                                 dir.file("missing/settings.txt")};
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        LogCapture log;
        engine::SettingsStore store(path);
        store.setInt("sound", 1);
        EXPECT_FALSE(store.flush());
        ASSERT_FALSE(log.lines().empty());
        EXPECT_NE(log.lines().back().find(path), std::string::npos) << log.lines().back();
        EXPECT_EQ(store.getInt("sound"), 1);
    }
    LogCapture log;
    // A store built without a path has nowhere to write, so flush returns false and logs one line.
    engine::SettingsStore unopened;
    EXPECT_FALSE(unopened.flush());
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(SettingsStore, FlushIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TempDir dir;
    const std::string path = dir.file("settings.txt");
    engine::SettingsStore store(path);
    store.setInt("sound", 1);
    ASSERT_TRUE(store.flush());
    const std::string before = readBytes(path);
    // Read and execute still allow listing the folder and opening its files, but no entry can be
    // created, renamed or removed. This must come after the first flush, which needs to write.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);

    LogCapture log;
    store.setInt("sound", 0);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(readBytes(path), before);
    // The one entry is settings.txt itself, so the failed flush left no temporary file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// The writer is killed at pseudo-random moments while it alternates between two contents
// of different lengths; whatever moment the kill hits, the file must be one whole version.
TEST(SettingsStore, KillDuringFlushLeavesTheOldOrTheNewFile) {
    TempDir dir;
    const std::string path = dir.file("settings.txt");
    auto fillVersion = [](engine::SettingsStore& store, int version) {
        store.setBool("FirstTime_Enter", true);
        store.setInt("sound", version);
        store.setInt("Music", 1 - version);
        // Padding makes a write long enough for kills to land inside it, and the versions
        // differ in length so a mix of the two cannot pass for either.
        for (int i = 0; i < 400; ++i) {
            // Version 0 writes 0 to 399, at most three digits, while version 1 writes eleven
            // characters each time: pad7 is "7" in one and "-1999999993" in the other.
            store.setInt("pad" + std::to_string(i), version == 0 ? i : -2000000000 + i);
        }
    };
    // The reference bytes come from the same flush code, written to separate files, so the raced
    // file can be compared byte for byte without loading it.
    std::string versions[2];
    for (int v = 0; v < 2; ++v) {
        engine::SettingsStore store(dir.file("version" + std::to_string(v)));
        fillVersion(store, v);
        ASSERT_TRUE(store.flush());
        versions[v] = readBytes(store.filePath());
    }
    ASSERT_NE(versions[0].size(), versions[1].size());
    {
        engine::SettingsStore initial(path);
        fillVersion(initial, 0);
        ASSERT_TRUE(initial.flush());
    }

    // A fixed seed repeats the same waits in each run, though scheduling still shifts where
    // exactly a kill lands.
    std::mt19937 rng(20240611u);
    for (int round = 0; round < 1000; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(progress[0]);
            engine::setLogSink([](std::string_view) {});
            engine::SettingsStore store(path);
            for (int i = 0; i < 100000; ++i) {
                // The first flush of round 0 writes version 1 over the initial version 0, and each
                // later flush in that child swaps to the other version.
                fillVersion(store, (round + i + 1) % 2);
                store.flush();
                const char tick = 1;
                if (::write(progress[1], &tick, 1) != 1) break;
            }
            ::_exit(0);
        }
        ::close(progress[1]);
        // Wait for a random number of whole flushes, then let the child run on for a random
        // fraction of one more, so the kill falls before, inside or after a write.
        const int flushes = static_cast<int>(rng() % 3);
        for (int i = 0; i < flushes; ++i) {
            char tick;
            // Blocks until the child has finished one more flush. As the parent has closed its own
            // write end, a child that dies early ends the pipe and breaks the loop instead of
            // hanging it.
            if (::read(progress[0], &tick, 1) != 1) break;
        }
        ::usleep(static_cast<useconds_t>(rng() % 1500));
        ::kill(child, SIGKILL);
        int status = 0;
        // Reaping the child makes sure it is gone before the file is read, so nothing can change
        // the file between the checks.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(progress[0]);

        const std::string now = readBytes(path);
        EXPECT_TRUE(now == versions[0] || now == versions[1])
            << "file of " << now.size() << " bytes is neither version";
        LogCapture log;
        engine::SettingsStore reopened(path);
        EXPECT_TRUE(log.lines().empty());
        // 403 is the 400 padding keys plus FirstTime_Enter, sound and Music.
        EXPECT_EQ(reopened.values().size(), 403u);
        EXPECT_FALSE(fs::exists(path + ".corrupt"));
    }
}

// Runs `body` in a child process and returns its exit code (the limits and identities the
// body takes on stay in the child). Test failures inside the child show as a nonzero code.
template <typename Body>
int inChild(Body body) {
    const pid_t child = ::fork();
    if (child == 0) {
        engine::setLogSink([](std::string_view) {});
        ::_exit(body());
    }
    int status = 0;
    // A child ended by a signal gives -1, which no exit code can equal, since those run from 0 to
    // 255.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A full disk, as a file-size limit: the write fails part way, the flush says so and the old
// file stays whole; with room for the whole file it is written.
TEST(SettingsStore, AFullDiskLeavesTheOldFileAndIsLogged) {
    TempDir dir;
    const std::string path = dir.file("settings.txt");
    {
        engine::SettingsStore store(path);
        store.setInt("Music", 1);
        ASSERT_TRUE(store.flush());
    }
    const std::string before = readBytes(path);
    // Writes the content the child will write, to learn its exact size in bytes. It is removed
    // again so that the later count of one directory entry holds.
    engine::SettingsStore sized(dir.file("sized.txt"));
    sized.setInt("Music", 0);
    for (int i = 0; i < 50; ++i) sized.setInt("pad" + std::to_string(i), i);
    ASSERT_TRUE(sized.flush());
    const auto newSize = static_cast<rlim_t>(readBytes(sized.filePath()).size());
    fs::remove(sized.filePath());

    // The limits close in on the edge: one byte short must fail and the exact size must succeed.
    // The succeeding case has to stay last, because it replaces the old file that the failing ones
    // are compared with.
    const struct {
        rlim_t room;
        bool written;
    } cases[] = {
        {0, false}, {1, false}, {newSize / 2, false}, {newSize - 1, false}, {newSize, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("room for " + std::to_string(c.room) + " of " + std::to_string(newSize));
        // The limit lowers the hard value too, which an ordinary process cannot raise again, so it
        // is set in a child. With SIGXFSZ ignored, a write past the limit returns an error instead
        // of killing the process, and flush gets to report it.
        const int code = inChild([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{c.room, c.room};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
            std::vector<std::string> lines;
            engine::setLogSink([&](std::string_view line) { lines.emplace_back(line); });
            engine::SettingsStore store(path);
            store.setInt("Music", 0);
            for (int i = 0; i < 50; ++i) store.setInt("pad" + std::to_string(i), i);
            const bool ok = store.flush();
            // Each check returns its own code, so a failed EXPECT_EQ in the parent tells which
            // step went wrong.
            if (ok != c.written) return 11;
            if (!ok && (lines.size() != 1 || lines[0].find(path) == std::string::npos)) return 12;
            return 0;
        });
        EXPECT_EQ(code, 0);
        if (!c.written) {
            EXPECT_EQ(readBytes(path), before);
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
            << "no temporary file is left behind";
        if (c.written) {
            engine::SettingsStore reread(path);
            EXPECT_EQ(reread.getInt("Music", 7), 0);
            EXPECT_EQ(reread.getInt("pad49"), 49);
        }
    }
}

// The same as a player whom the folder does not let write, for test runs as root too: the
// child gives up root first.
TEST(SettingsStore, AReadOnlyFolderIsLoggedAndTheGameGoesOnWithItsValues) {
    TempDir dir;
    const std::string path = dir.file("settings.txt");
    {
        engine::SettingsStore store(path);
        store.setInt("Music", 1);
        ASSERT_TRUE(store.flush());
    }
    const std::string before = readBytes(path);
    constexpr uid_t kNobody = 65534;
    // Once the child has given up root it can change the folder's mode only as its owner, so
    // folder and file are handed over while the parent still has the right to do so.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(dir.path().c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
        // The temporary folder above must let the player through.
        ::chmod(fs::path(dir.path()).parent_path().c_str(), 0777 | S_ISVTX);
    }
    const int code = inChild([&] {
        // The group goes first: after setuid the process no longer has the right to change its
        // group.
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) return 10;
        if (::chmod(dir.path().c_str(), 0555) != 0) return 11;
        std::vector<std::string> lines;
        engine::setLogSink([&](std::string_view line) { lines.emplace_back(line); });
        engine::SettingsStore store(path);
        // The read-only folder still lets the file be read, so the saved value must load before
        // the failing flush is tried.
        if (store.getInt("Music") != 1) return 12;
        store.setInt("Music", 0);
        if (store.flush()) return 13;
        if (lines.size() != 1 || lines[0].find(path) == std::string::npos) return 14;
        // The game goes on with what it set, though it could not keep it.
        return store.getInt("Music", 5) == 0 ? 0 : 15;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readBytes(path), before);
}

TEST(SettingsStore, TheGameHasOneProcessWideStore) {
    // Comparing addresses shows that both calls return the same object, not two stores with equal
    // content.
    EXPECT_EQ(&engine::settingsStore(), &engine::settingsStore());
}

}  // namespace
