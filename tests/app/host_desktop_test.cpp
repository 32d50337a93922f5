// The desktop host: the pictures folder, saving without overwriting, and the letterbox mapping.
#include "app/host_desktop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/desktop.h"
#include "engine/file_utils.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty scratch folder and a private set of environment variables, so the
// results depend on neither the user's real home nor what another test wrote. HOME points inside
// the scratch folder, but that home folder does not exist until a test writes into it.
class HostDesktopTest : public ::testing::Test {
  protected:
    HostDesktopTest() {
        // The process id keeps test processes running side by side out of each other's folder.
        // Clearing it first matters because ids are reused and a killed run leaves its files
        // behind.
        root_ = fs::temp_directory_path() / ("tovani-host-test-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        env_["HOME"] = (root_ / "home").string();
    }
    ~HostDesktopTest() override {
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing; an exception leaving
        // a destructor would end the whole test run.
        fs::remove_all(root_, ec);
    }
    // Stands in for getenv: null for an unset name, else a pointer into env_. The lambda reads
    // env_ at each call, so later changes are seen, but it must not outlive the fixture.
    EnvReader reader() const {
        return [this](const char* name) -> const char* {
            const auto it = env_.find(name);
            return it == env_.end() ? nullptr : it->second.c_str();
        };
    }
    void write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        // The unnamed stream closes at the end of the statement, so the text is in the file before
        // the next call. Writing the same path again replaces the old text.
        std::ofstream(p) << text;
    }
    std::string read(const fs::path& p) {
        std::string s;
        engine::FileUtils::readFile(p.string(), s);
        return s;
    }

    fs::path root_;
    std::map<std::string, std::string> env_;
};

// Each step leaves the earlier files and variables in place, so each new answer also shows which
// source wins over the ones before it.
TEST_F(HostDesktopTest, ThePicturesFolderComesFromUserDirsElseHomePictures) {
    const std::string home = env_["HOME"];
    EXPECT_EQ(picturesFolder(reader()), home + "/Pictures");

    write(fs::path(home) / ".config/user-dirs.dirs",
          "# written by "
          "xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/"
          "Bilder\"\n");
    EXPECT_EQ(picturesFolder(reader()), home + "/Bilder");

    env_["XDG_CONFIG_HOME"] = (root_ / "cfg").string();
    write(root_ / "cfg/user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/photos\"\n");
    EXPECT_EQ(picturesFolder(reader()), "/srv/photos");

    write(root_ / "cfg/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/\"\n");
    EXPECT_EQ(picturesFolder(reader()), home + "/Pictures")
        << "a pictures folder set to home is switched off";

    env_["XDG_PICTURES_DIR"] = "/direct";
    EXPECT_EQ(picturesFolder(reader()), "/direct");
}

TEST_F(HostDesktopTest, ASavedPictureTakesANewNumberAndNeverOverwrites) {
    const fs::path source = root_ / "Image_Save.png";
    write(source, "new picture");
    const fs::path pictures = root_ / "Pictures";
    EXPECT_EQ(copyIntoPictures(source.string(), pictures.string()),
              (pictures / "Tovani Care 1.png").string());
    write(pictures / "Tovani Care 7.png", "older");
    write(pictures / "Tovani Care x.png", "not ours");
    // With 1 and 7 present the next number is 8, one past the highest, not the free 2. The name
    // with x in place of a number does not count.
    EXPECT_EQ(copyIntoPictures(source.string(), pictures.string()),
              (pictures / "Tovani Care 8.png").string());
    EXPECT_EQ(read(pictures / "Tovani Care 7.png"), "older");
    EXPECT_EQ(read(pictures / "Tovani Care 8.png"), "new picture");
    EXPECT_EQ(read(pictures / "Tovani Care 1.png"), "new picture");
}

TEST_F(HostDesktopTest, AMissingPictureSavesNothing) {
    EXPECT_EQ(copyIntoPictures((root_ / "absent.png").string(), (root_ / "Pictures").string()), "");
    EXPECT_FALSE(fs::exists(root_ / "Pictures" / "Tovani Care 1.png"));
}

TEST_F(HostDesktopTest, TheHostSavesFromTheWritableFolderAndOpensTheConfiguredPages) {
    engine::fileUtils().setWritablePath((root_ / "data").string());
    write(root_ / "data" / "Image_Save.png", "saved");
    std::vector<std::string> opened;
    Banner banner;
    double now = 3;
    Links links = defaultLinks();
    links.moreGames = "https://more";
    DesktopHost host(
        links, banner, [&now] { return now; },
        [&opened](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    host.setPicturesFolder((root_ / "Pictures").string());
    host.saveImageToGallery("Image_Save.png");
    EXPECT_EQ(read(root_ / "Pictures" / "Tovani Care 1.png"), "saved");
    host.openMoreGames();
    host.openUrl(host.linkFor(engine::Link::PrivacyPolicy));
    host.openUrl("");
    // Only web addresses reach the desktop's opener, which would also run a program or open a file.
    for (const char* notWeb : {"file:///etc/passwd", "/usr/bin/xterm", "--help", "javascript:x"})
        host.openUrl(notWeb);
    // Comparing the whole list proves that the empty address and the four others were dropped, as
    // well as that the two pages came in order.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://more", links.privacyPolicy}));

    host.showPhotoNotice();
    // The clock stays at 3, so the notice shows from there up to, but not including, 3 + kSeconds.
    EXPECT_TRUE(banner.isShowing(3 + Banner::kSeconds - 0.01));
    EXPECT_FALSE(banner.isShowing(3 + Banner::kSeconds));
    banner.clear();
    // The writable path is shared by the whole process, so it is reset before the scratch folder
    // goes.
    engine::fileUtils().setWritablePath("");
}

// The smaller of the two scales wins and the spare space is halved, fractions dropped. For 1280 x
// 800 the scales are 1.127 and 1.25, so the box is 1280 x 721 and y is 79 / 2, or 39.
TEST(Letterbox, TheFrameKeepsItsShapeCentredAndInputMapsBack) {
    const struct {
        engine::Size frame, output;
        PixelRect box;
    } cases[] = {
        {{1136, 640}, {1136, 640}, {0, 0, 1136, 640}},
        {{1136, 640}, {1280, 800}, {0, 39, 1280, 721}},
        {{1136, 640}, {1920, 1080}, {1, 0, 1917, 1080}},  // 16:9 is a hair wider than the design
        {{1136, 640}, {2560, 1080}, {321, 0, 1917, 1080}},
        {{800, 600}, {1920, 1080}, {240, 0, 1440, 1080}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.output.width << "x" << c.output.height);
        const PixelRect box = letterbox(c.frame, c.output);
        EXPECT_EQ(box.x, c.box.x);
        EXPECT_EQ(box.y, c.box.y);
        EXPECT_EQ(box.w, c.box.w);
        EXPECT_EQ(box.h, c.box.h);
        // Halving as float matters for odd sizes: 1917 / 2 in whole numbers loses half a pixel,
        // about 0.3 of a frame point, far over the 0.01 allowed.
        const engine::Vec2 centre =
            outputToFrame({box.x + box.w / 2.0f, box.y + box.h / 2.0f}, box, c.frame);
        EXPECT_NEAR(centre.x, c.frame.width / 2, 0.01);
        EXPECT_NEAR(centre.y, c.frame.height / 2, 0.01);
        const engine::Vec2 corner =
            outputToFrame({static_cast<float>(box.x), static_cast<float>(box.y)}, box, c.frame);
        EXPECT_NEAR(corner.x, 0, 0.01);
        EXPECT_NEAR(corner.y, 0, 0.01);
    }
}

}  // namespace
}  // namespace app
