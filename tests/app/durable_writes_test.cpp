// The game's three durable writes (the settings, the saved picture, its copy into the pictures
// folder) in the order a power cut needs, and the start-up sweep of what killed writes left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/host_desktop.h"
#include "engine/file_utils.h"
#include "engine/render_texture.h"
#include "engine/store.h"
#include "engine/testing/harness.h"
#include "game/core/app_delegate.h"
#include "tests/support/file_call_recorder.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using testing_support::FileCallRecorder;

// Each writer: its bytes go to a temporary of its own, are synced, closed, renamed onto the
// file and then the folder is synced. A power cut before the rename keeps the old file; one
// after it finds the new bytes on disk.
TEST(DurableWrites, EveryWriterSyncsItsBytesThenRenamesThenSyncsTheFolder) {
    engine::Harness harness;
    const std::string data = harness.writablePath();
    const std::string pictures = data + "Pictures";
    engine::SettingsStore store(data + "settings.txt");
    engine::RenderTexture* picture = engine::RenderTexture::create(8, 8);
    picture->beginWithClear(1, 0, 0, 1);
    picture->end();

    const struct {
        const char* what;
        std::function<bool()> write;
        std::string target;
        std::string temporaryPrefix;
    } writers[] = {
        {"settings",
         [&] {
             store.setInt("Music", 1);
             return store.flush();
         },
         data + "settings.txt", "settings.txt.tmp-"},
        {"saved picture", [&] { return picture->saveToFile("Image_Save.png"); },
         data + "Image_Save.png", "Image_Save.png.tmp-"},
        {"copy into the pictures folder",
         [&] { return !copyIntoPictures(data + "Image_Save.png", pictures).empty(); },
         pictures + "/Tovani Care 1.png", "Tovani Care.png.tmp-"},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.what);
        FileCallRecorder recorder;
        ASSERT_TRUE(w.write());
        EXPECT_EQ(recorder.names(), (std::vector<std::string>{"create", "write", "fsync", "close",
                                                              "rename", "fsync folder"}));
        ASSERT_EQ(recorder.calls.size(), 6u);
        const std::string temporary = recorder.calls[0].path;
        EXPECT_EQ(fs::path(temporary).filename().string().rfind(w.temporaryPrefix, 0), 0u)
            << temporary;
        EXPECT_EQ(recorder.calls[2].path, temporary) << "the temporary is synced";
        EXPECT_EQ(recorder.calls[4].from, temporary);
        EXPECT_EQ(recorder.calls[4].path, w.target);
        EXPECT_EQ(fs::path(recorder.calls[5].path), fs::path(w.target).parent_path());
        EXPECT_FALSE(fs::exists(temporary));
        EXPECT_TRUE(fs::is_regular_file(w.target));
    }
}

// A copy that cannot finish leaves no "Tovani Care N.png" at all, not an empty one.
TEST(DurableWrites, ACopyIntoThePicturesFolderThatFailsLeavesNoPicture) {
    engine::Harness harness;
    const std::string data = harness.writablePath();
    std::ofstream(data + "Image_Save.png") << "picture";
    for (const char* failAt : {"write", "fsync", "rename"}) {
        SCOPED_TRACE(failAt);
        FileCallRecorder recorder(failAt);
        EXPECT_EQ(copyIntoPictures(data + "Image_Save.png", data + "Pictures"), "");
        EXPECT_TRUE(fs::is_empty(data + "Pictures"));
    }
}

fs::path freshFolder(const char* name) {
    const fs::path dir = fs::temp_directory_path() / (name + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// What kills left in the data folder goes when the game starts, if it is over an hour old;
// the game's files and a parent's copy stay.
TEST(DurableWrites, TheGameRemovesOldTemporariesOfItsOwnAtStartUp) {
    const fs::path data = freshFolder("tovani-leftovers-");
    const auto twoHoursAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
    const struct {
        const char* name;
        bool old, stays;
    } files[] = {
        {"settings.txt.tmp-x7Gq2A", true, false}, {"Image_Save.png.tmp-9kLmQ2", true, false},
        {"settings.txt.Ab3xYz", true, false},     {"Image_Save.png.tmp", true, false},
        {"settings.txt.tmp-Rt5Uv1", false, true}, {"settings.txt.backup", true, true},
        {"Image_Save.png", true, true},           {"holiday.png.tmp-x7Gq2A", true, true},
    };
    for (const auto& f : files) {
        std::ofstream(data / f.name) << "x";
        if (f.old) fs::last_write_time(data / f.name, twoHoursAgo);
    }
    std::ostringstream events;
    {
        HeadlessSettings settings;
        settings.dataDir = data.string();
        HeadlessDriver driver(settings, events);
        game::AppDelegate app;
        ASSERT_TRUE(driver.launch(app));
    }
    for (const auto& f : files) EXPECT_EQ(fs::exists(data / f.name), f.stays) << f.name;
    EXPECT_NE(events.str().find("removed 4 temporary file(s) from " + data.string()),
              std::string::npos)
        << events.str().substr(0, 2000);
    fs::remove_all(data);
}

// The pictures folder is the user's: only a copy's own temporary, an hour old, is removed.
TEST(DurableWrites, ACopyRemovesOnlyItsOwnOldTemporariesFromThePicturesFolder) {
    const fs::path dir = freshFolder("tovani-pictures-");
    std::ofstream(dir / "Image_Save.png") << "picture";
    const fs::path pictures = dir / "Pictures";
    fs::create_directories(pictures);
    const auto twoHoursAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
    for (const char* name :
         {"Tovani Care.png.tmp-a1B2c3", "Tovani Care 4.png", "Holiday.png.tmp-a1B2c3"}) {
        std::ofstream(pictures / name) << "x";
        fs::last_write_time(pictures / name, twoHoursAgo);
    }
    EXPECT_EQ(copyIntoPictures((dir / "Image_Save.png").string(), pictures.string()),
              (pictures / "Tovani Care 5.png").string());
    EXPECT_FALSE(fs::exists(pictures / "Tovani Care.png.tmp-a1B2c3"));
    EXPECT_TRUE(fs::exists(pictures / "Tovani Care 4.png"));
    EXPECT_TRUE(fs::exists(pictures / "Holiday.png.tmp-a1B2c3"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace app
