// Finding the asset pack: a build tree, an installed layout, a pack beside the program, --assets.
#include "app/asset_location.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace app {
namespace {

namespace fs = std::filesystem;

class AssetLocationTest : public ::testing::Test {
  protected:
    AssetLocationTest() {
        root_ = fs::temp_directory_path() / ("tovani-assets-test-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~AssetLocationTest() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // A folder holding a pack (its manifest), and the path as the function gives it back.
    std::string pack(const std::string& relative) {
        const fs::path dir = root_ / relative;
        fs::create_directories(dir);
        std::ofstream(dir / "manifest.tsv") << "file\tkind\twidth\theight\tnotes\n";
        return dir.generic_string();
    }
    std::string folder(const std::string& relative) {
        const fs::path dir = root_ / relative;
        fs::create_directories(dir);
        return dir.generic_string();
    }
    fs::path root_;
};

TEST_F(AssetLocationTest, EachLayoutFindsItsOwnPack) {
    const std::string source = pack("src/assets");
    struct Case {
        const char* layout;
        std::string programDir;
        std::string expected;
    };
    const Case cases[] = {
        // build/tovani: nothing beside it, so the pack the build was made from.
        {"build tree", folder("build"), source},
        // /usr/games/tovani with /usr/share/tovani-care/assets, even with the source still there.
        {"installed", folder("root/usr/games"), pack("root/usr/share/tovani-care/assets")},
        {"installed in bin", folder("opt/bin"), pack("opt/share/tovani-care/assets")},
        // tovani.exe with assets\ beside it.
        {"beside the program", folder("portable"), pack("portable/assets")},
        // The system gave no folder.
        {"unknown folder", "", source},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        EXPECT_EQ(locateAssets("", c.programDir, source), c.expected);
        // SDL names the folder with a trailing separator.
        if (!c.programDir.empty()) {
            EXPECT_EQ(locateAssets("", c.programDir + "/", source), c.expected);
        }
    }
}

TEST_F(AssetLocationTest, APackBesideTheProgramWinsOverAnInstalledOne) {
    const std::string beside = pack("usr/games/assets");
    pack("usr/share/tovani-care/assets");
    EXPECT_EQ(locateAssets("", folder("usr/games"), pack("src/assets")), beside);
}

TEST_F(AssetLocationTest, AFolderWithoutAManifestIsNotAPack) {
    // A build folder may hold an unrelated "assets" folder (generated files, a half-copied pack).
    folder("build/assets/images");
    folder("share/tovani-care/assets");
    const std::string source = pack("src/assets");
    EXPECT_EQ(locateAssets("", folder("build"), source), source);
}

TEST_F(AssetLocationTest, TheAssetsFlagAlwaysWins) {
    pack("usr/share/tovani-care/assets");
    const std::string source = pack("src/assets");
    EXPECT_EQ(locateAssets("/elsewhere/pack", folder("usr/games"), source), "/elsewhere/pack");
    EXPECT_EQ(assetsFor("/elsewhere/pack"), "/elsewhere/pack");
}

TEST_F(AssetLocationTest, NoPackAnywhereNamesTheBuiltInOne) {
    // So the asset check and the log name the folder the build expected.
    EXPECT_EQ(locateAssets("", folder("usr/games"), (root_ / "gone").generic_string()),
              (root_ / "gone").generic_string());
}

TEST(AssetLocation, ThisProgramsFolderIsKnown) {
    const fs::path dir = programDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(fs::exists(dir / "app_tests")) << dir;
    // The test program sits in the build tree, beside no pack: it plays the source one.
    EXPECT_EQ(assetsFor(""), std::string(TOVANI_ASSET_DIR));
}

}  // namespace
}  // namespace app
