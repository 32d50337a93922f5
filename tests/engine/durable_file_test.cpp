// The durable write: its calls in order, a failure at each step, never-replace, and the sweep
// of temporaries left by writes that were cut off.
#include "engine/durable_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "tests/support/file_call_recorder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::FileCallRecorder;

// Each test gets a fresh folder of its own and a log sink that collects lines, so it can compare
// the complete folder listing and the exact log output. The write tests put a known file in place,
// start a FileCallRecorder, call writeFileDurably and then check the recorded calls, the reported
// step and what is on disk. The sweep test fills the folder with named and aged files and checks
// which ones removeLeftovers takes.
class DurableFileTest : public ::testing::Test {
  protected:
    DurableFileTest() {
        std::string pattern = ::testing::TempDir() + "durable_file_test.XXXXXX";
        // mkdtemp fills in the X's inside the string's own buffer, so the pattern must be writable
        // and holds the real path afterwards. ADD_FAILURE is used because a fatal assertion cannot
        // return from a constructor.
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        dir_ = pattern;
        previous_ = setLogSink([this](std::string_view line) { lines_.emplace_back(line); });
    }
    ~DurableFileTest() override {
        // The installed sink captures this and appends to lines_, so the former sink goes back
        // before the members are destroyed.
        setLogSink(std::move(previous_));
        // The error_code overload reports failure without throwing, which matters in a destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void write(const std::string& path, const std::string& bytes) {
        // The unnamed stream closes at the end of the statement, so the bytes are in the file on
        // return; an existing file is truncated.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename());
        // Directory iteration has no defined order, so sorting is what makes the list comparable.
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir_;
    std::vector<std::string> lines_;
    LogSink previous_;
};

TEST_F(DurableFileTest, TheBytesAreSyncedBeforeTheRenameAndTheFolderAfterIt) {
    write(file("settings.txt"), "old");
    FileCallRecorder recorder;
    const DurableWrite w = writeFileDurably(file("settings.txt"), "new bytes");
    EXPECT_TRUE(w.complete()) << w.failedStep << ": " << w.error.message();
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{"create", "write", "fsync", "close",
                                                          "rename", "fsync folder"}));
    const auto& calls = recorder.calls;
    // Fatal, because the checks below index up to calls[5].
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[1].path, calls[0].path) << "the bytes go to the temporary";
    EXPECT_EQ(calls[4].from, calls[0].path) << "the temporary is what is renamed";
    EXPECT_EQ(calls[4].path, file("settings.txt"));
    EXPECT_EQ(calls[5].path, dir_.string());
    // rfind with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(fs::path(calls[0].path).filename().string().rfind("settings.txt.tmp-", 0), 0u)
        << calls[0].path;
    // "settings.txt.tmp-" is 17 characters, and 6 letters make 23.
    EXPECT_EQ(fs::path(calls[0].path).filename().string().size(), 23u) << "six random letters";
    EXPECT_EQ(read(file("settings.txt")), "new bytes");
    EXPECT_EQ(names(), std::vector<std::string>{"settings.txt"});
}

// Whatever step fails, the old file stays whole and no temporary is left; only a folder that
// cannot be synced leaves the new file in place.
TEST_F(DurableFileTest, AFailureAtAnyStepKeepsTheOldFileAndLeavesNoTemporary) {
    // failAt is the recorder's name for a call and step the name the result reports; they differ
    // for "fsync" (reported as "sync") and "fsync folder" (reported as "folder sync").
    const struct {
        const char* failAt;
        const char* step;
        const char* content;
    } cases[] = {
        {"create", "create", "old"},
        {"write", "write", "old"},
        {"fsync", "sync", "old"},
        {"rename", "rename", "old"},
        {"fsync folder", "folder sync", "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failAt);
        // Each round starts from "old" again, so no case depends on what the one before left.
        write(file("Image_Save.png"), "old");
        FileCallRecorder recorder(c.failAt);
        const DurableWrite w = writeFileDurably(file("Image_Save.png"), "new");
        EXPECT_EQ(w.failedStep, c.step);
        EXPECT_EQ(w.error, std::errc::io_error);
        // True only for the folder sync row, where the rename has already happened.
        EXPECT_EQ(w.inPlace(), std::string(c.content) == "new");
        EXPECT_EQ(read(file("Image_Save.png")), c.content);
        EXPECT_EQ(names(), std::vector<std::string>{"Image_Save.png"});
    }
}

TEST_F(DurableFileTest, KeepNeverReplacesAnExistingFile) {
    write(file("Tovani Care 1.png"), "older");
    // The last argument is the name the temporary is built from, in place of the target's own
    // name; the recorder check below shows it.
    const DurableWrite taken =
        writeFileDurably(file("Tovani Care 1.png"), "new", IfExists::Keep, "Tovani Care.png");
    EXPECT_EQ(taken.failedStep, "rename");
    EXPECT_EQ(taken.error, std::errc::file_exists);
    EXPECT_EQ(read(file("Tovani Care 1.png")), "older");
    FileCallRecorder recorder;
    EXPECT_TRUE(
        writeFileDurably(file("Tovani Care 2.png"), "new", IfExists::Keep, "Tovani Care.png")
            .complete());
    EXPECT_EQ(fs::path(recorder.calls[0].path).filename().string().rfind("Tovani Care.png.tmp-"),
              0u);
    EXPECT_EQ(read(file("Tovani Care 2.png")), "new");
    // The full listing also proves that the refused write left no temporary behind.
    EXPECT_EQ(names(), (std::vector<std::string>{"Tovani Care 1.png", "Tovani Care 2.png"}));
}

// Ours and over an hour old goes; everything else stays, however close its name.
TEST_F(DurableFileTest, TheSweepRemovesOnlyOurOwnOldTemporaries) {
    // The number is how many characters must follow the prefix; with 0 the name must match whole,
    // so "Image_Save.png.tmp" goes and "Image_Save.png.tmp.old" stays. For the bare
    // "settings.txt." prefix length alone is not enough: "backup", "BACKUP" and "201907" also have
    // six characters and must stay.
    const std::vector<LeftoverPattern> patterns = {temporariesOf("settings.txt"),
                                                   temporariesOf("Image_Save.png"),
                                                   {"settings.txt.", 6, true},
                                                   {"Image_Save.png.tmp", 0}};
    const struct {
        const char* name;
        bool old;
        bool removed;
    } cases[] = {
        {"settings.txt.tmp-aB3xYz", true, true},
        {"Image_Save.png.tmp-Qw9e0R", true, true},
        {"settings.txt.q8Zk1m", true, true},  // an earlier version's temporary
        {"Image_Save.png.tmp", true, true},   // an earlier version's temporary
        {"settings.txt.tmp-aB3xYz9", true, false},
        {"settings.txt.tmp-aB3x", true, false},
        {"settings.txt.tmp-aB3x.Y", true, false},
        {"settings.txt.tmp-Kx81pa", false, false},  // a write under way
        {"settings.txt.backup", true, false},
        {"settings.txt.Backup", true, false},
        {"settings.txt.BACKUP", true, false},
        {"settings.txt.201907", true, false},
        {"settings.txt.corrupt", true, false},
        {"settings.txt", true, false},
        {"Image_Save.png", true, false},
        {"notes.txt.tmp-aB3xYz", true, false},
        {"Image_Save.png.tmp.old", true, false},
    };
    const auto twoHoursAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
    for (const auto& c : cases) {
        write(file(c.name), "x");
        // Writing sets the time to now, so ageing has to come after the write.
        if (c.old) fs::last_write_time(file(c.name), twoHoursAgo);
    }
    // Old and with six letters after the prefix, so only its being a folder keeps it.
    fs::create_directory(file("Image_Save.png.tmp-Folder"));
    fs::last_write_time(file("Image_Save.png.tmp-Folder"), twoHoursAgo);
    // The link's name fits the pattern and its target is an old regular file, so a sweep that
    // followed links would wrongly count it as a leftover.
    fs::create_symlink(file("settings.txt.backup"), file("settings.txt.tmp-L1nk00"));

    // Four rows in the table have removed set.
    EXPECT_EQ(removeLeftovers(dir_.string(), patterns), 4);
    for (const auto& c : cases) {
        EXPECT_EQ(fs::exists(file(c.name)), !c.removed) << c.name;
    }
    EXPECT_TRUE(fs::is_directory(file("Image_Save.png.tmp-Folder")));
    EXPECT_TRUE(fs::is_symlink(file("settings.txt.tmp-L1nk00")));
    // One summary line covers the whole sweep, not one per file.
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("removed 4 temporary file(s) from " + dir_.string()),
              std::string::npos)
        << lines_[0];

    lines_.clear();
    // The folder and the link still match by name here, yet the count is 0; a folder that does not
    // exist also gives 0 and logs nothing.
    EXPECT_EQ(removeLeftovers(dir_.string(), patterns), 0);
    EXPECT_EQ(removeLeftovers(file("missing"), patterns), 0);
    EXPECT_TRUE(lines_.empty()) << "nothing removed, nothing said";
}

}  // namespace
}  // namespace engine
