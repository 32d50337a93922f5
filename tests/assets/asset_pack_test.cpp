// The shipped asset pack: the checker itself, the manifest, and the sizes,
// pixels, particle systems and skeletons that the game's hit tests and timings
// depend on. Everything is read from the real files under assets/.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/asset_check.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The macro is a string literal joined to the folder at compile time, so the tests find the pack
// from whatever folder they are started in.
const std::string kPack = TOVANI_SOURCE_DIR "/assets";

// The zero defaults double as the answer for a picture that could not be read.
struct Size {
    int w = 0;
    int h = 0;
};

std::string imagePath(const std::string& file) {
    return kPack + "/images/" + file;
}

// Size from the PNG header; a failed read is a test failure and gives 0 x 0.
Size pngSize(const std::string& file) {
    Size s;
    int comp = 0;
    // Reads only the header, without decoding pixels, so a good size here says nothing about the
    // picture data behind it.
    if (!stbi_info(imagePath(file).c_str(), &s.w, &s.h, &comp)) {
        ADD_FAILURE() << "cannot read the header of " << file;
        return {};
    }
    return s;
}

// The pattern is used as a printf format with one int argument, so it may hold one %d and no other
// conversion. A result longer than 255 characters would be cut to fit the buffer.
std::string format(const std::string& pattern, int k) {
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern.c_str(), k);
    return buf;
}

// Expands "Name%d.png" with 1..count; count 0 means the name is literal.
std::vector<std::string> expand(const std::string& pattern, int count) {
    if (count == 0) return {pattern};
    std::vector<std::string> out;
    for (int k = 1; k <= count; ++k) out.push_back(format(pattern, k));
    return out;
}

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened gives an
// empty string, which the JSON parser then rejects.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// ------------------------------------------------------------------ the checker

TEST(AssetCheck, FolderForEachKind) {
    const std::pair<const char*, const char*> cases[] = {
        {"image", "images"},
        {"sound", "sounds"},
        {"music", "sounds"},
        {"particle", "particles"},
        {"skeleton", "skeletons"},
        {"atlas", "skeletons"},
        {"atlas-page", "skeletons"},
        {"font", "fonts"},
        {"video", ""},
        {"", ""},
        {"Image", ""},
    };
    for (const auto& [kind, folder] : cases) {
        EXPECT_EQ(assetFolderForKind(kind), folder) << "kind \"" << kind << "\"";
    }
}

// An empty pack with the folders of a real one, made afresh for each test. Tests fill it through
// write and copyFromPack, add a manifest.tsv and run the checker on root(), so damaged files never
// touch the shipped assets.
class TempPack : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tovani-assets-XXXXXX").string();
        // mkdtemp replaces the X characters inside the string itself, so the template must be
        // writable and holds the real folder name only after this call. The unique name keeps test
        // processes running side by side apart.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        for (const char* folder : {"images", "sounds", "particles", "skeletons", "fonts"}) {
            fs::create_directories(root_ / folder);
        }
    }
    void TearDown() override {
        // With an error code the removal does not throw, so a leftover file cannot turn a finished
        // test into a failure.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // The stream is a temporary and closes at the end of the statement, so the checker sees the
    // complete file. The folder must exist already; the names used here have no subfolder beyond
    // those made in SetUp.
    void write(const std::string& rel, const std::string& bytes) {
        std::ofstream(root_ / rel, std::ios::binary) << bytes;
    }
    void copyFromPack(const std::string& rel) {
        fs::copy_file(fs::path(kPack) / rel, root_ / rel, fs::copy_options::overwrite_existing);
    }
    std::string root() const { return root_.string(); }

    fs::path root_;
};

// Names keep their blanks and their case, since the game asks for them letter by letter. The
// header and the empty line give no row, empty sizes read as 0, and the carriage return in the
// second row must not end up in its notes.
TEST_F(TempPack, ReadsManifestRowsByteExact) {
    write("manifest.tsv",
          "file\tkind\twidth\theight\tnotes\n"
          "Sleeping_milk bottleThumb.png\timage\t80\t140\tnote the blank\n"
          "Tap Button New.mp3\tsound\t\t\t\r\n"
          "\n"
          "ARLRDBD.TTF\tfont\t\t\tupper-case extension\n");
    auto rows = readManifest(root());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].file, "Sleeping_milk bottleThumb.png");
    EXPECT_EQ(rows[0].kind, "image");
    EXPECT_EQ(rows[0].width, 80);
    EXPECT_EQ(rows[0].height, 140);
    EXPECT_EQ(rows[0].notes, "note the blank");
    EXPECT_EQ(rows[1].file, "Tap Button New.mp3");
    EXPECT_EQ(rows[1].width, 0);
    EXPECT_EQ(rows[1].height, 0);
    EXPECT_EQ(rows[1].notes, "");
    EXPECT_EQ(rows[2].file, "ARLRDBD.TTF");
}

// The folders exist but no manifest was written, so the failure can come only from the missing
// list.
TEST_F(TempPack, MissingManifestFails) {
    std::ostringstream report;
    EXPECT_EQ(checkAssets(root(), report), 1);
    EXPECT_NE(report.str().find("missing manifest"), std::string::npos) << report.str();
}

// Good files of every kind pass; each broken one is reported on its own line.
TEST_F(TempPack, ReportsEveryMissingAndUnreadableFile) {
    // One manifest row together with the way its file is made. An empty bytes field is not the
    // same as "-": the first writes a file of no length, as for empty.mp3, and the second leaves
    // the file out, as for nothere.png.
    struct Case {
        std::string kind, file;
        std::string copyFrom;  // a file of the shipped pack, or empty
        std::string bytes;     // written when copyFrom is empty; "-" writes nothing
        std::string manifestSize;
        std::string expected;  // empty: no report line for it
    };
    // The first eight rows are intact copies, which show that the checker does not flag good files
    // lying beside bad ones. The rest break one thing each. The expected texts are matched from
    // the start of a report line but may stop early, as with "FreeType", where the library's own
    // message follows.
    const std::vector<Case> cases = {
        {"image", "CloseNormal.png", "images/CloseNormal.png", "", "64\t64", ""},
        {"sound", "click_Selection.mp3", "sounds/click_Selection.mp3", "", "\t", ""},
        {"music", "BabyBG.mp3", "sounds/BabyBG.mp3", "", "\t", ""},
        {"particle", "blst.plist", "particles/blst.plist", "", "\t", ""},
        {"skeleton", "Baby.json", "skeletons/Baby.json", "", "\t", ""},
        {"atlas", "Baby.atlas", "skeletons/Baby.atlas", "", "\t", ""},
        {"atlas-page", "Baby.png", "skeletons/Baby.png", "", "512\t512", ""},
        {"font", "ARLRDBD.TTF", "fonts/ARLRDBD.TTF", "", "\t", ""},
        {"image", "nothere.png", "", "-", "10\t10", "missing image nothere.png"},
        {"sound", "gone quiet.mp3", "", "-", "\t", "missing sound gone quiet.mp3"},
        {"image", "torn.png", "", "this is no picture", "10\t10",
         "unreadable image torn.png: not a PNG file"},
        {"image", "resized.png", "images/CloseNormal.png", "", "32\t32",
         "unreadable image resized.png: picture is 64x64 but the manifest says 32x32"},
        {"particle", "plain.plist", "",
         "<plist><dict><key>duration</key><real>1</real></dict></plist>", "\t",
         "unreadable particle plain.plist: no maxParticles key"},
        {"particle", "broken.plist", "", "<plist><dict><key>", "\t",
         "unreadable particle broken.plist: not XML"},
        {"skeleton", "still.json", "", R"({"bones": []})", "\t",
         "unreadable skeleton still.json: no animations"},
        {"skeleton", "junk.json", "", "{bones:", "\t", "unreadable skeleton junk.json: not JSON"},
        {"atlas", "flat.atlas", "", "page.png\nformat: RGBA8888\n", "\t",
         "unreadable atlas flat.atlas: no regions"},
        {"font", "fake.ttf", "", "not a font at all", "\t", "unreadable font fake.ttf: FreeType"},
        {"sound", "noise.mp3", "", "RIFF....WAVE", "\t", "unreadable sound noise.mp3: neither"},
        {"music", "empty.mp3", "", "", "\t", "unreadable music empty.mp3: empty file"},
        {"video", "clip.mp4", "", "-", "\t", "unreadable video clip.mp4: unknown kind"},
    };
    std::string manifest = "file\tkind\twidth\theight\tnotes\n";
    for (const auto& c : cases) {
        manifest += c.file + "\t" + c.kind + "\t" + c.manifestSize + "\t\n";
        std::string folder = assetFolderForKind(c.kind);
        // An unknown kind has no folder to write into, but its row is already in the manifest, so
        // the checker still has to report it.
        if (folder.empty()) continue;
        if (!c.copyFrom.empty()) {
            fs::copy_file(fs::path(kPack) / c.copyFrom, root_ / folder / c.file);
        } else if (c.bytes != "-") {
            write(folder + "/" + c.file, c.bytes);
        }
    }
    write("manifest.tsv", manifest);

    std::ostringstream report;
    EXPECT_EQ(checkAssets(root(), report), 1);
    // The added line break lets the first report line be matched like the others: searching for a
    // line break plus the expected text ties each match to the start of a line.
    const std::string text = "\n" + report.str();
    for (const auto& c : cases) {
        if (c.expected.empty()) {
            // A good file must not be named at all, so the search is for its name after a blank,
            // whatever the message around it says.
            EXPECT_EQ(text.find(" " + c.file), std::string::npos) << c.file << " is fine\n" << text;
        } else {
            EXPECT_NE(text.find("\n" + c.expected), std::string::npos)
                << "expected \"" << c.expected << "\" in\n"
                << text;
        }
    }
    // The two rows with "-" and a known kind are the missing ones; the other eleven broken rows,
    // among them the unknown kind, count as unreadable. A row added to the table changes these
    // totals.
    EXPECT_NE(text.find("2 missing, 11 unreadable"), std::string::npos) << text;
}

// Damage that leaves a good header behind: only walking, decoding or loading the whole file
// finds it.
TEST_F(TempPack, CutAndDamagedSoundsPicturesAtlasesAndFontsAreFlagged) {
    // Reads a shipped file whole and unchanged, so that each damaged copy below differs from a
    // good file only by the damage made here.
    const auto packBytes = [](const std::string& rel) {
        std::ifstream in(fs::path(kPack) / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string song = packBytes("sounds/BabyBG.mp3");
    const std::string click = packBytes("sounds/Bip1.mp3");
    const std::string picture = packBytes("images/CloseNormal.png");
    // Cut in three ways below: at half its length, just before the rotate line, and right after
    // the 2 of its first "xy: 2". The last cut leaves one number where two are needed, so the
    // complaint names the line and not the missing size. Editing the shipped atlas can move these
    // cuts.
    const std::string atlas = packBytes("skeletons/Baby.atlas");
    std::string garbledFont = packBytes("fonts/ARLRDBD.TTF");
    // A fixed starting value makes the noise below the same in every run, so a failure can be
    // repeated. It must not be 0, because shifting and xoring zero gives zero for ever.
    uint32_t x = 2463534242u;
    // Only the middle third is overwritten. The start of the file, where a font keeps its table
    // directory, stays as it was, so the damage shows only when glyphs are loaded.
    for (size_t i = garbledFont.size() / 3; i < garbledFont.size() * 2 / 3; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        garbledFont[i] = static_cast<char>(x);
    }
    // A run of 1000 zero bytes a third of the way in, with the length unchanged: the beginning and
    // the end still look right, and only a walk through the frames meets the hole.
    std::string holed = song;
    std::fill(holed.begin() + static_cast<long>(holed.size() / 3),
              holed.begin() + static_cast<long>(holed.size() / 3 + 1000), '\0');
    // Rows with an empty expected text must pass. The tag strings need an explicit length because
    // they contain zero bytes. An ID3 header is 10 bytes and ends in four size bytes of seven bits
    // each: 0,0,0,5 announces the five x characters that follow, 15 bytes in all, while 0,1,0,0
    // announces 16384 bytes of tag.
    const struct {
        std::string kind, file, bytes, size, expected;
    } cases[] = {
        {"music", "whole.mp3", song, "\t", ""},
        {"music", "half.mp3", song.substr(0, song.size() / 2 + 1), "\t", "cut short"},
        {"sound", "lastbyte.mp3", click.substr(0, click.size() - 1), "\t", "cut short"},
        {"music", "holed.mp3", holed, "\t", "damaged"},
        {"sound", "tagged.mp3", std::string("ID3\3\0\0\0\0\0\5xxxxx", 15) + click, "\t", ""},
        {"sound", "tagcut.mp3", std::string("ID3\3\0\0\0\1\0\0", 10) + click, "\t", "ID3 tag"},
        {"image", "halfpic.png", picture.substr(0, picture.size() / 2), "64\t64",
         "cannot decode the picture"},
        // The region's name survives, its size line does not.
        {"atlas", "halfbaby.atlas", atlas.substr(0, atlas.size() / 2), "\t",
         "region \"baby\" has no size"},
        {"atlas", "nameonly.atlas", atlas.substr(0, atlas.find("  rotate")), "\t",
         "region \"baby\" has no size"},
        {"atlas", "badnumber.atlas", atlas.substr(0, atlas.find("xy: 2") + 5), "\t",
         "line 9: \"xy\" needs 2 numbers"},
        {"font", "garbled.ttf", garbledFont, "\t", "glyphs do not load"},
    };
    std::string manifest = "file\tkind\twidth\theight\tnotes\n";
    for (const auto& c : cases) {
        manifest += c.file + "\t" + c.kind + "\t" + c.size + "\t\n";
        write(assetFolderForKind(c.kind) + "/" + c.file, c.bytes);
    }
    write("manifest.tsv", manifest);
    std::ostringstream report;
    EXPECT_EQ(checkAssets(root(), report), 1);
    const std::string text = report.str();
    for (const auto& c : cases) {
        // The blank before and the colon after keep one file name from matching inside another.
        const auto line = text.find(" " + c.file + ": ");
        if (c.expected.empty()) {
            EXPECT_EQ(line, std::string::npos) << c.file << "\n" << text;
            continue;
        }
        // This has to stop the test: cutting a string at a position that was not found would throw
        // in the next statement.
        ASSERT_NE(line, std::string::npos) << c.file << "\n" << text;
        // Only the file's own line is searched, up to its line break, so the right words in
        // another file's message do not count.
        EXPECT_NE(text.substr(line, text.find('\n', line) - line).find(c.expected),
                  std::string::npos)
            << text;
    }
    // Guards the cases above: a walker that gave up early and called everything fine would not
    // count more than 100 frames in an intact song.
    EXPECT_GT(walkMp3Frames(song).frames, 100);
}

// A return value of 0 means nothing was reported. The atlas passes although its page is neither
// copied nor listed, since a page is listed under a kind of its own, atlas-page.
TEST_F(TempPack, AllGoodFilesPass) {
    for (const char* rel : {"images/CloseSelected.png", "sounds/Bip1.mp3", "particles/Steam.plist",
                            "skeletons/Title.json", "skeletons/Title.atlas", "fonts/ARLRDBD.TTF"}) {
        copyFromPack(rel);
    }
    write("manifest.tsv",
          "file\tkind\twidth\theight\tnotes\n"
          "CloseSelected.png\timage\t64\t64\t\n"
          "Bip1.mp3\tsound\t\t\t\n"
          "Steam.plist\tparticle\t\t\t\n"
          "Title.json\tskeleton\t\t\t\n"
          "Title.atlas\tatlas\t\t\t\n"
          "ARLRDBD.TTF\tfont\t\t\t\n");
    std::ostringstream report;
    EXPECT_EQ(checkAssets(root(), report), 0) << report.str();
}

// The summary is checked as well as the return value, so a run that ended without reaching its
// totals would not pass.
TEST(ShippedPack, PassesTheCheck) {
    std::ostringstream report;
    EXPECT_EQ(checkAssets(kPack, report), 0) << report.str();
    EXPECT_NE(report.str().find("0 missing, 0 unreadable"), std::string::npos) << report.str();
}

// ------------------------------------------------------------------ the manifest

TEST(ShippedManifest, NamesAreUniqueAndKindsKnown) {
    auto rows = readManifest(kPack);
    ASSERT_FALSE(rows.empty());
    std::set<std::string> seen;
    for (const auto& r : rows) {
        EXPECT_TRUE(seen.insert(r.file).second) << "listed twice: " << r.file;
        EXPECT_FALSE(assetFolderForKind(r.kind).empty()) << r.file << " has kind " << r.kind;
        bool picture = r.kind == "image" || r.kind == "atlas-page";
        // Compares two truths, so it works in both directions: a picture must state both sizes,
        // and a sound, font or particle file must not.
        EXPECT_EQ(picture, r.width > 0 && r.height > 0) << r.file << ": sizes for pictures only";
    }
}

TEST(ShippedManifest, ListsNamesByteExact) {
    std::map<std::string, std::string> kindOf;
    // Maps each name to its kind. Names are compared byte for byte, so a changed blank or capital
    // letter counts as a different file.
    for (const auto& r : readManifest(kPack)) kindOf[r.file] = r.kind;
    const std::pair<const char*, const char*> present[] = {
        {"Tap Button New.mp3", "sound"},
        {"Mask Spread.mp3", "sound"},
        {"towel rub.mp3", "sound"},
        {"pimple remove.mp3", "sound"},
        {"BabyBG.mp3", "music"},
        {"rhymes_Sleeping.mp3", "music"},
        {"shower_view1_particle 2.plist", "particle"},
        {"Sleeping_milk bottleThumb.png", "image"},
        {"MainScrenPlay.png", "image"},
        {"SpaView_UseTool9_1.png", "image"},
        {"ARLRDBD.TTF", "font"},
        {"Arial Rounded Bold.ttf", "font"},
        {"Title.json", "skeleton"},
        {"Title.atlas", "atlas"},
        {"Baby.json", "skeleton"},
        {"Baby.atlas", "atlas"},
    };
    for (const auto& [file, kind] : present) {
        auto it = kindOf.find(file);
        // Stops here when the name is not listed, because the next line reads through the
        // iterator.
        ASSERT_NE(it, kindOf.end()) << "not listed: \"" << file << "\"";
        EXPECT_EQ(it->second, kind) << file;
    }
    // written by the game at run time / a praise voice that does not exist
    for (const char* absent : {"Image_Save.png", "Vocal_S_6.mp3", "Vocal_S_8.mp3"}) {
        EXPECT_EQ(kindOf.count(absent), 0u) << absent << " must not be shipped";
    }
    // Numbered series, each from 1 up to its count. The praise voices end at 5, in agreement with
    // the check above that number 6 is absent.
    for (const auto& [pattern, count, kind] :
         std::vector<std::tuple<std::string, int, std::string>>{
             {"LevelScreen_Thumb%d.png", 11, "image"},
             {"Story_Thumb%d.png", 11, "image"},
             {"mommycareThumb%d.png", 11, "image"},
             {"SleepingNodes%d.png", 7, "image"},
             {"Mini2_ShadowOfShape%d.png", 9, "image"},
             {"ShapeMINI_Sound%d.mp3", 9, "sound"},
             {"ColorSound%d.mp3", 6, "sound"},
             {"Vocal_S_%d.mp3", 5, "sound"},
             {"Sparkle_S_%d.mp3", 5, "sound"},
         }) {
        for (const auto& file : expand(pattern, count)) {
            // Looking up an unlisted name gives an empty kind, which differs from the expected
            // one, so a missing file fails here too.
            EXPECT_EQ(kindOf[file], kind) << file;
        }
    }
}

// ------------------------------------------------------------------ sizes

constexpr int kNone = INT_MAX;

// min bounds are inclusive, max bounds exclusive (the value must be below).
struct SizeRule {
    const char* pattern;
    int count;
    int minW, maxW, minH, maxH;
    const char* why;
};

// A file may fall under several rows and has to meet them all: BabyC_SideThumb2.png must be lower
// than 135 like the rest of its list, and also 100 to 110 high because of its own row. When a
// distance in the game's layout changes, the bound that quotes it changes too.
const SizeRule kSizeRules[] = {
    {"MainScrenPlay.png", 0, 0, kNone, 0, 230, "Play box stays below the title tap rectangle"},
    {"Btn_Rate.png", 0, 0, 110, 0, 120, "top band: 110 apart, privacy 120 below"},
    {"Previous.png", 0, 0, 110, 0, kNone, "overlay buttons 110 apart"},
    {"NextSetting.png", 0, 0, 110, 0, kNone, "overlay buttons 110 apart"},
    {"Setting_MusicOn.png", 0, 0, 110, 0, 120, "top band"},
    {"Setting_MusicOFF.png", 0, 0, 110, 0, 120, "top band"},
    {"Setting_SoundON.png", 0, 0, 110, 0, 120, "top band"},
    {"Setting_SoundOFF.png", 0, 0, 110, 0, 120, "top band"},
    {"MainScreenMore.png", 0, 0, 113, 0, 120, "music 113 to the right"},
    {"Privacy_BTN.png", 0, 0, 110, 0, 120, "rate 120 above"},
    {"yes_Btn_setting.png", 0, 0, 216, 0, kNone, "yes and no 216 apart"},
    {"no_Btn_setting.png", 0, 0, 216, 0, kNone, "yes and no 216 apart"},
    {"Black_BG.png", 0, 1386, kNone, 852, kNone, "shade swallows touches on the whole screen"},
    {"BlackBG_Lyr.png", 0, 1386, kNone, 852, kNone, "story shade covers the screen"},
    {"Sleeping_blackBG.png", 0, 1386, kNone, 852, kNone, "night overlay covers the screen"},
    {"PWD_Btn.png", 0, 0, 80, 0, 80, "gate keys 80 apart"},
    {"PWD_Box.png", 0, 0, 75, 0, kNone, "digit boxes 75 apart"},
    {"PWD_Back.png", 0, 0, 83, 0, kNone, "erase key at scale 1.2 stays right of box 4"},
    {"PWD_Frame.png", 0, 450, kNone, 410, kNone, "children up to (449,405) land on the frame"},
    {"LevelScreen_Thumb%d.png", 11, 0, 360, 0, 364, "one tap picks one level"},
    {"Panel_Tool%d.png", 8, 0, 300, 0, kNone, "spa panel slots 300 apart"},
    {"Panel_Tool6_1.png", 0, 0, 300, 0, kNone, "spa panel slots 300 apart"},
    {"CloseNormal.png", 0, 40, 101, 40, 101, "spa tool reach 40..100"},
    {"CloseSelected.png", 0, 48, 97, 48, 97, "probe reach 48..96"},
    {"Use_Toolno9.png", 0, 431, kNone, 0, kNone, "ultrasound must be grabbable at x 1300"},
    {"Up_Bt_Penal.png", 0, 0, kNone, 0, 68, "page buttons 68 apart"},
    {"Down_Bt_Penal.png", 0, 0, kNone, 0, 68, "page buttons 68 apart"},
    {"JuiseThumb%d.png", 5, 0, kNone, 0, 132, "juice icons 132 apart"},
    {"TabThumb%d.png", 4, 0, kNone, 0, 100, "tablets 100 apart"},
    {"Food_Thumb_%d.png", 4, 0, kNone, 0, 100, "food icons 100 apart"},
    {"mommycareThumb%d.png", 11, 0, 151, 0, 135, "checkup list 135 apart, 150 wide"},
    {"Usethermometer.png", 0, 130, kNone, 124, 176, "reading placed by size; half-height < 88"},
    {"UseFever.png", 0, 0, 430, 0, kNone, "parked off screen at x 1483"},
    {"Tray.png", 0, 0, 196, 0, kNone, "stays on screen"},
    {"Frant.png", 0, 0, 251, 0, kNone, "bezel inside the right edge"},
    {"MChekupBloodPressure.png", 0, 330, 387, 0, kNone, "gauge child at local (308,96)"},
    {"BabyC_SideThumb%d.png", 4, 0, kNone, 0, 135, "side list 135 apart"},
    {"BabyC_SideThumb2.png", 0, 0, kNone, 100, 111, "powder leaves the top edge at h/2+50"},
    {"BabyC_pacifier_Thumb%d.png", 5, 0, kNone, 0, 130, "pacifier list 130 apart"},
    {"BabyC_Lotion.png", 0, 120, kNone, 80, kNone, "rub area for 122 moves"},
    {"BabyChakupThumb%d.png", 7, 0, kNone, 0, 130, "thumbnails 130 apart"},
    {"Bath_Thumb_SidePenal%d.png", 3, 0, kNone, 0, 135, "bath list 135 apart"},
    {"Main_Penal.png", 0, 162, kNone, 420, kNone, "scroll views of 150 x 395 inside it"},
    {"Mini2_ShadowThumb%d.png", 9, 81, kNone, 81, 130, "panel slots 130 apart, not too small"},
    {"Mini2_ShadowOfShape%d.png", 9, 0, 150, 0, 150, "outlines 150 apart"},
    {"bottleColorMINIgame.png", 0, 0, 130, 0, 230, "no two bottle boxes overlap"},
    {"MainThumb%d.png", 3, 0, kNone, 0, 116, "category pictures 116 apart"},
    {"MDressUPThumb%d.png", 4, 0, kNone, 0, 130, "category list 130 apart"},
    {"MDressUPHThumb%d.png", 5, 0, 151, 0, 180, "hair list step 180"},
    {"MDressUPEThumb%d.png", 5, 0, kNone, 0, 130, "earrings list step 130"},
    {"MDressUPDThumb%d.png", 5, 0, kNone, 0, 140, "dress list step 140"},
    {"MDressUPNThumb%d.png", 5, 0, kNone, 0, 140, "necklace list step 140"},
    {"Dressup_CapThumb%d.png", 5, 0, kNone, 0, 150, "item list step 150"},
    {"Dressup_SunGlassesThumb%d.png", 5, 0, kNone, 0, 150, "item list step 150"},
    {"Dressup_ClothThumb%d.png", 5, 0, kNone, 0, 150, "item list step 150"},
    {"SpaView_EyeMaskL.png", 0, 0, 90, 0, kNone, "right mask 90 away"},
    {"LevelCompleteLevel.png", 0, 0, 133, 0, kNone, "popup buttons 133 apart"},
    {"LevelCompleteReplay.png", 0, 0, 133, 0, kNone, "popup buttons 133 apart"},
    {"LevelCompleteRate.png", 0, 0, 133, 0, kNone, "popup buttons 133 apart"},
    {"Sleeping_bedpart4.png", 0, 0, kNone, 154, kNone, "the hinted point (554,160) is inside"},
    {"Fish%d.png", 4, 0, 200, 0, kNone, "start off screen at -100 / 1300"},
    {"SplashScreen_BG.png", 0, 1400, kNone, 860, kNone, "backdrop fills 4:3 and 19.5:9"},
    {"Spa_BG.png", 0, 1400, kNone, 860, kNone, "backdrop fills 4:3 and 19.5:9"},
    {"Sleeping_BG.png", 0, 1400, kNone, 860, kNone, "backdrop fills 4:3 and 19.5:9"},
};

TEST(PackSizes, MeetTheHitTestBounds) {
    for (const auto& rule : kSizeRules) {
        for (const auto& file : expand(rule.pattern, rule.count)) {
            // A picture that cannot be read comes back as 0 x 0 with a failure already recorded,
            // so it never slips through the rows that have only upper bounds.
            Size s = pngSize(file);
            EXPECT_GE(s.w, rule.minW) << file << " too narrow: " << rule.why;
            EXPECT_LT(s.w, rule.maxW) << file << " too wide: " << rule.why;
            EXPECT_GE(s.h, rule.minH) << file << " too low: " << rule.why;
            EXPECT_LT(s.h, rule.maxH) << file << " too tall: " << rule.why;
        }
    }
}

// Each set holds pictures that take each other's place. A different size would shift the drawing
// and change the touch area at the moment of the swap.
TEST(PackSizes, SwappedTexturesShareOneSize) {
    // The FaceExpartion_D names are written out because their numbers go from 1 to 3, which expand
    // cannot produce.
    const std::vector<std::vector<std::string>> sets = {
        {"Setting_MusicOn.png", "Setting_MusicOFF.png"},
        {"Setting_SoundON.png", "Setting_SoundOFF.png"},
        {"Panel_Tool6.png", "Panel_Tool6_1.png"},
        {"LevelScreen_Object1.png", "LevelScreen_Object2.png"},
        {"SpaView_UseTool8.png", "SpaView_UseTool8_1.png"},
        {"GlassBack.png", "GlassFront.png"},
        {"Mummy_care.png", "Mummy_careEB.png", "Mummy_careHair.png"},
        {"MummyCareViweMommy.png", "MummyCareViweMommy_EB.png", "MummyCareViweMommy_Hair.png"},
        {"Babychakeup_baby.png", "BabyChakupShadow.png"},
        {"FaceExpartion_1.png", "FaceExpartion_2.png", "FaceExpartion_3.png",
         "FaceExpartion_4.png"},
        {"FaceExpartion_D_1.png", "FaceExpartion_D_3.png", "FaceExpartion_D_4.png"},
        expand("Juice_use%d.png", 5),
        expand("MB_Cream%d.png", 4),
        expand("TempImg%d.png", 8),
        expand("SonoGphybaby%d.png", 4),
        expand("BabyC_SideUse%d.png", 5),
        expand("Sleeping_MilkUse%d.png", 5),
        expand("Food_ThumbSidePanel_%d.png", 8),
        expand("MDressUPHairUse%d.png", 5),
        expand("MDressUPEarringsUse%d.png", 5),
        expand("MDressUPDressUse%d.png", 5),
        expand("MDressUPNecklessUse%d.png", 5),
        expand("Dressup_CapUSE%d.png", 5),
        expand("Dressup_SunGlassesUSE%d.png", 5),
        expand("Dressup_ClothUSE%d.png", 5),
        expand("SleepingNodes%d.png", 7),
    };
    for (const auto& set : sets) {
        // The first file sets the measure for its set; all the others are compared with it and not
        // with a fixed number, so the art may be resized as long as the whole set follows.
        Size first = pngSize(set.front());
        for (const auto& file : set) {
            Size s = pngSize(file);
            EXPECT_TRUE(s.w == first.w && s.h == first.h)
                << file << " is " << s.w << "x" << s.h << " but " << set.front() << " is "
                << first.w << "x" << first.h;
        }
    }
}

// The box is centred on (cx, cy). Its edge does not count: a box 40 wide does not contain a point
// 20 away from its centre.
bool boxContains(double cx, double cy, Size s, double px, double py) {
    return std::abs(px - cx) < s.w / 2.0 && std::abs(py - cy) < s.h / 2.0;
}

TEST(PackSizes, RelationalRules) {
    // The probe is the small picture tested against targets. At 64x64, the size the manifest test
    // above gives it, half of it is 32, the number used in the sums below.
    const Size probe = pngSize("CloseSelected.png");

    // Spa icons 9 and 10 share (908,76) and the later one wins: the left eye
    // mask resting at (888,96) must be inside icon 9 and outside icon 10.
    const Size icon9 = pngSize("Panel_Tool6_1.png");
    const Size icon10 = pngSize("SpaView_UseTool9_1.png");
    // The resting point is 20 from the shared centre on both axes, so icon 9 must be more than 40
    // wide and more than 40 high, while icon 10 must fall short on at least one axis.
    EXPECT_TRUE(boxContains(908, 76, icon9, 888, 96));
    EXPECT_FALSE(boxContains(908, 76, icon10, 888, 96));
    // More than 40 extra in each direction leaves over 20 of icon 9 showing on every side of icon
    // 10, so it can still be tapped although the later icon wins the middle.
    EXPECT_GT(icon9.w, icon10.w + 40);
    EXPECT_GT(icon9.h, icon10.h + 40);
    EXPECT_TRUE(icon10.h / 2.0 < 20 || icon10.w / 2.0 < 20);

    // Baby food: the served food at (550,196) must not already touch the mouth
    // marker 92 above it, and neither may the juice glass.
    for (const auto& food : expand("Food_ThumbSidePanel_%d.png", 8)) {
        // Two boxes centred above each other stay apart while the sum of their half heights is
        // below the distance. With half a probe at 32, a food picture may be at most 119 high:
        // 59.5 + 32 = 91.5.
        EXPECT_LT(pngSize(food).h / 2.0 + probe.h / 2.0, 92.0) << food;
    }
    const Size glass = pngSize("GlassBack.png");
    // The glass has one exact size, and the liquids at the end of this test are measured against
    // it. Its height gives 41 + 32 = 73, well below 92.
    EXPECT_EQ(glass.w, 72);
    EXPECT_EQ(glass.h, 82);
    EXPECT_LT(glass.h / 2.0 + probe.h / 2.0, 92.0);

    // Point targets need half the probe to be at least 24.
    EXPECT_GE(probe.w / 2.0, 24.0);

    // Shape game: a drop centred on a neighbour's outline must not match its own.
    for (int k = 1; k <= 9; ++k) {
        Size piece = pngSize(format("Mini2_ShadowThumb%d.png", k));
        Size outline = pngSize(format("Mini2_ShadowOfShape%d.png", k));
        // Outlines stand 150 apart, so a piece dropped in the middle of a neighbour is 150 from
        // its own outline. It must not reach that far, which holds while the two half sizes add up
        // to less: a piece of 100 and an outline of 120 reach 110.
        EXPECT_LT((piece.w + outline.w) / 2.0, 150.0) << k;
        EXPECT_LT((piece.h + outline.h) / 2.0, 150.0) << k;
        // The lower bound works the other way: the pair must still reach more than 80 sideways, so
        // that a roughly aimed drop counts.
        EXPECT_GT((piece.w + outline.w) / 2.0, 80.0) << k;
    }

    // Play room: a door and its neighbouring toy are never hit by one tap.
    for (const char* door : {"Room_Mini_Game1_Thumb.png", "Room_Mini_Game2_Thumb.png"}) {
        for (const char* toy : {"Room_Toy_1_Thumb.png", "Room_Toy_2_Thumb.png"}) {
            // Each door is tried with each toy, so the pictures could change places without their
            // boxes meeting.
            EXPECT_LT((pngSize(door).w + pngSize(toy).w) / 2.0, 234.0) << door << " / " << toy;
        }
    }

    // Sleeping: pacifier and bottle 91 apart, eye mask and player 107 apart.
    EXPECT_LT(
        (pngSize("Sleeping_pacifierTHumb.png").w + pngSize("Sleeping_milk bottleThumb.png").w) /
            2.0,
        91.0);
    EXPECT_LT((pngSize("EyeMaskThumb.png").h + pngSize("Sleeping_MusicPlay.png").h) / 2.0, 107.0);

    // The bath shower's water is at (w/2, h/2-290): 70 below the anchor (0.5,0.1) only at 550.
    EXPECT_EQ(pngSize("Bath_Shawer.png").h, 550);

    // The colour fill fits inside the bottle once placed 7 left and 7 below its centre.
    const Size bottle = pngSize("bottleColorMINIgame.png");
    const Size fill = pngSize("FullDrops.png");
    // Moving the fill by 7 uses up 7 of the room on that side, so the shift is added to half its
    // size before comparing it with half the bottle.
    EXPECT_LE(fill.w / 2.0 + 7, bottle.w / 2.0);
    EXPECT_LE(fill.h / 2.0 + 7, bottle.h / 2.0);

    // The juice and water pictures sit centred inside the glass.
    for (const auto& liquid : expand("Juice_use%d.png", 5)) {
        EXPECT_LE(pngSize(liquid).w, glass.w) << liquid;
        EXPECT_LE(pngSize(liquid).h, glass.h) << liquid;
    }
}

// ------------------------------------------------------------------ pixels

struct Pixels {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const {
        // The row is widened to size_t before multiplying, so a large picture does not overflow
        // int. The position is not checked: callers keep x below w and y below h.
        return &rgba[(static_cast<size_t>(y) * w + x) * 4];
    }
    int alpha(int x, int y) const { return at(x, y)[3]; }
};

Pixels load(const std::string& path) {
    Pixels p;
    int comp = 0;
    // The last argument asks for four channels whatever the file holds, so the offsets in Pixels
    // fit every picture; comp receives the file's own count and is not used.
    unsigned char* data = stbi_load(path.c_str(), &p.w, &p.h, &comp, 4);
    if (!data) {
        ADD_FAILURE() << "cannot decode " << path;
        return p;
    }
    // The pixels are copied into the vector and the library's buffer is released at once, so
    // nobody outside this function has to free anything.
    p.rgba.assign(data, data + static_cast<size_t>(p.w) * p.h * 4);
    stbi_image_free(data);
    return p;
}

// A margin would count towards the picture's size without being visible, so showing a given share
// of the picture would show a different share of the fill. Only alpha 0 counts as empty; a faint
// edge pixel is accepted.
TEST(PackPixels, ProgressSourcesAreExactlyTheirFill) {
    std::vector<std::string> sources = {"SplashScreen_PFill.png", "Water_mommyCare.png",
                                        "MchekupBrightnessControler.png", "FullDrops.png"};
    for (const auto& f : expand("Juice_use%d.png", 5)) sources.push_back(f);
    for (const auto& file : sources) {
        Pixels p = load(imagePath(file));
        int empty = 0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) empty += p.alpha(x, y) == 0;
        EXPECT_EQ(empty, 0) << file << " has transparent margins";
    }
}

// A pixel of alpha 0 anywhere is a failure, in the window as well as in the frame around it. Glass
// of alpha 1 or more passes.
TEST(PackPixels, StencilWindowIsFaintGlassNotAHole) {
    Pixels p = load(imagePath("upeerFreamRting.png"));
    int holes = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) holes += p.alpha(x, y) == 0;
    EXPECT_EQ(holes, 0);
}

TEST(PackPixels, TintedArtIsWhiteOrLightGrey) {
    for (const char* file : {"DropColorminigame.png", "FullDrops.png"}) {
        Pixels p = load(imagePath(file));
        int dark = 0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                const unsigned char* c = p.at(x, y);
                // Nearly invisible pixels, with alpha 32 or less, are left out. The smallest
                // channel decides, so a colour cast fails as well as a dark tone: (255, 255, 170)
                // counts as dark because of its blue.
                if (c[3] > 32 && std::min({c[0], c[1], c[2]}) < 180) ++dark;
            }
        EXPECT_EQ(dark, 0) << file;
    }
}

TEST(PackPixels, ShadesAreSemiTransparentAllOver) {
    for (const char* file : {"Black_BG.png", "BlackBG_Lyr.png", "Sleeping_blackBG.png"}) {
        Pixels p = load(imagePath(file));
        // Samples the four corners and the centre rather than each pixel, which is enough to find
        // a rounded corner or a hole in the middle.
        for (auto [x, y] : std::vector<std::pair<int, int>>{
                 {0, 0}, {p.w - 1, 0}, {0, p.h - 1}, {p.w - 1, p.h - 1}, {p.w / 2, p.h / 2}}) {
            // From 120 to 200 of 255 is about 47 to 78 percent cover: the scene behind is dimmed
            // but can still be seen. The three channels together stay below 120, an average under
            // 40, so the shade is dark.
            EXPECT_GE(p.alpha(x, y), 120) << file << " at " << x << "," << y;
            EXPECT_LE(p.alpha(x, y), 200) << file << " at " << x << "," << y;
            EXPECT_LT(p.at(x, y)[0] + p.at(x, y)[1] + p.at(x, y)[2], 120) << file;
        }
    }
}

// The gate writes "To Access, Please Enter The Numbers." across the top of its frame (two lines
// around (215, 349) from the frame's bottom left): the art leaves that band plain.
TEST(PackPixels, TheGateFrameLeavesItsInstructionBandPlain) {
    Pixels p = load(imagePath("PWD_Frame.png"));
    // Has to hold before a pixel is read, since the band below runs from x = 65 to x = 365. A
    // picture that failed to decode stops here too.
    ASSERT_GT(p.w, 400);
    // The text position counts from the bottom of the frame and pixel rows count from the top, so
    // the height is turned over here.
    const int centreX = 215, centreY = p.h - 349;
    // The colour in the middle of the band is the reference. The test therefore asks for a plain
    // area and not for a certain colour, and the frame can be repainted freely.
    const unsigned char* fill = p.at(centreX, centreY);
    int marked = 0;
    for (int y = centreY - 30; y <= centreY + 30; ++y)
        for (int x = centreX - 150; x <= centreX + 150; ++x) {
            const unsigned char* c = p.at(x, y);
            // Counts channels and not pixels, so one odd pixel can add up to three. Differences of
            // 16 or less pass, which leaves room for slight shading.
            for (int k = 0; k < 3; ++k) marked += std::abs(c[k] - fill[k]) > 16;
        }
    EXPECT_EQ(marked, 0) << "the frame's art draws where the game's instruction goes";
}

// Art whose anchor is not its centre: the pixel at the anchor's working point is drawn.
TEST(PackPixels, AnchoredArtIsDrawnAtItsAnchor) {
    // The vertical fraction runs from the top, unlike the game's local points. For the transducer
    // at local (20,220) in a picture 240 high, the row is 240 - 220 = 20, written as 20 / 240.
    struct Anchor {
        const char* file;
        double fx, fy;  // fraction of the width, and of the height from the top
        const char* what;
    };
    const Anchor anchors[] = {
        {"Hand_Indication.png", 0.3, 0.02, "fingertip at the top, 30 % from the left"},
        {"arrow.png", 0.5, 0.97, "arrow tip at the bottom centre"},
        {"WaterDrop.png", 0.5, 0.04, "drop hangs from its top point"},
        {"UseHeartRatecabel.png", 0.1, 0.5, "sensor at the left end"},
        {"oxygenPiep.png", 0.1, 0.5, "mask at the left end"},
        {"Use_Toolno9.png", 20.0 / 740, 20.0 / 240, "transducer head at local (20,220)"},
        {"SpooneUse.png", 16.0 / 140, 38.0 / 50, "bowl under the syrup at local (16,12)"},
        {"Usetube.png", 0.03, 0.5, "nozzle at the left end"},
        {"Bath_Shawer.png", 0.5, 0.97, "shower head at the bottom"},
    };
    for (const auto& a : anchors) {
        Pixels p = load(imagePath(a.file));
        // load has already recorded the failure, and an empty picture has no pixel to look at, so
        // the loop goes on with the next file.
        if (p.rgba.empty()) continue;
        // Cutting the product to a whole number and clamping it keeps the point inside the
        // picture, even for a fraction of 1, which would land one past the last column or row.
        int x = std::clamp(static_cast<int>(a.fx * p.w), 0, p.w - 1);
        int y = std::clamp(static_cast<int>(a.fy * p.h), 0, p.h - 1);
        // Asks for more than half opacity, so a soft shadow or the faint rim of the art does not
        // count as drawn.
        EXPECT_GT(p.alpha(x, y), 128) << a.file << ": " << a.what;
    }
}

// ------------------------------------------------------------------ particle systems

std::map<std::string, std::string> readPlist(const std::string& file) {
    std::map<std::string, std::string> values;
    pugi::xml_document doc;
    if (!doc.load_file((kPack + "/particles/" + file).c_str())) {
        ADD_FAILURE() << "cannot parse " << file;
        return values;
    }
    for (auto key = doc.child("plist").child("dict").child("key"); key;
         key = key.next_sibling("key")) {
        // In a property list the value is the element right after its key: for duration followed
        // by a real element holding 1, this stores "1" under "duration". The loop then jumps to
        // the next key element, past the value.
        values[key.child_value()] = key.next_sibling().child_value();
    }
    return values;
}

// The map is taken as const and searched with find, so asking for a missing key does not add it. A
// missing key is a recorded failure and reads as 0; text that does not start with a number throws.
double num(const std::map<std::string, std::string>& v, const std::string& key) {
    auto it = v.find(key);
    if (it == v.end()) {
        ADD_FAILURE() << "no key " << key;
        return 0;
    }
    return std::stod(it->second);
}

TEST(PackParticles, EndlessOrFiniteAsTheGameUsesThem) {
    // For endless systems the total is not looked at, so the table gives 0 there.
    struct Rule {
        const char* file;
        bool endless;
        double maxTotal;   // finite ones: emission plus the longest life, in seconds
        int positionType;  // -1: any
    };
    const Rule rules[] = {
        {"babool_Back.plist", true, 0, -1},
        {"shellBubble.plist", true, 0, -1},
        {"Ring_Hint.plist", true, 0, -1},
        {"shower_view1_particle 2.plist", true, 0, 2},
        {"Steam.plist", true, 0, -1},
        {"Shaowerplist.plist", true, 0, 2},
        {"blst.plist", false, 1.0, -1},
        {"FullScreenPlist.plist", false, 3.6, -1},
        {"PhaseCompleteParticle.plist", false, 2.0, -1},
        {"success.plist", false, 1.3, -1},
        {"PowderBaby.plist", false, 3.2, 2},
        {"star_tails.plist", false, 1.5, 0},
        {"NodsPlist.plist", false, 4.5, -1},
    };
    for (const auto& r : rules) {
        auto v = readPlist(r.file);
        // The failed read is already recorded; going on would only add a failure for each key.
        if (v.empty()) continue;
        const double duration = num(v, "duration");
        if (r.endless) {
            // A duration of -1 is this format's mark for a system that emits until it is stopped.
            EXPECT_EQ(duration, -1.0) << r.file << " must run for ever";
        } else {
            EXPECT_GT(duration, 0.0) << r.file << " must stop by itself";
            // The last particle can be born at the very end of emission and live the longest life,
            // so the three values add up to the time until the screen is clear. With a limit of
            // 1.0, emitting for 0.4 s leaves 0.6 s for life and variance together.
            EXPECT_LE(duration + num(v, "particleLifespan") + num(v, "particleLifespanVariance"),
                      r.maxTotal)
                << r.file;
        }
        if (r.positionType >= 0) {
            EXPECT_EQ(num(v, "positionType"), r.positionType) << r.file;
        }
        // A system with room for no particles would run its time and draw nothing.
        EXPECT_GT(num(v, "maxParticles"), 0) << r.file;
        const std::string texture = v["textureFileName"];
        EXPECT_TRUE(fs::exists(imagePath(texture))) << r.file << " names missing " << texture;
    }
}

TEST(PackParticles, TheFewExactBehaviours) {
    auto powder = readPlist("PowderBaby.plist");
    EXPECT_EQ(num(powder, "duration"), 2.0);
    EXPECT_EQ(num(powder, "angle"), 180.0);

    // notes: life of 3 s or less, so that at most about six systems live at once
    auto notes = readPlist("NodsPlist.plist");
    EXPECT_LE(num(notes, "particleLifespan") + num(notes, "particleLifespanVariance"), 3.0);

    auto bubbles = readPlist("babool_Back.plist");
    // The variance spreads to both sides of the source, so 500 covers a strip at least 1000 wide.
    EXPECT_GE(num(bubbles, "sourcePositionVariancex"), 500.0);
    // Life times speed is the way a bubble travels before it vanishes: 6 seconds at 100 a second
    // gives the 600 asked for.
    EXPECT_GE(num(bubbles, "particleLifespan") * num(bubbles, "speed"), 600.0)
        << "bubbles must reach the top";

    auto full = readPlist("FullScreenPlist.plist");
    // Again to both sides, so these two spread the burst over at least 1100 by 600 around its
    // source.
    EXPECT_GE(num(full, "sourcePositionVariancex"), 550.0);
    EXPECT_GE(num(full, "sourcePositionVariancey"), 300.0);

    auto ring = readPlist("Ring_Hint.plist");
    // Type 1 is the radial emitter, whose particles move on a circle around the source. Only this
    // type uses the radius that the next two checks read.
    EXPECT_EQ(num(ring, "emitterType"), 1.0);
    // Twice the radius is the ring's width, so the radius itself has to lie between 30 and 40.
    EXPECT_GE(2 * num(ring, "maxRadius"), 60.0);
    EXPECT_LE(2 * num(ring, "maxRadius"), 80.0);
}

// ------------------------------------------------------------------ skeletons

double animationLength(const nlohmann::json& anim) {
    double end = 0;
    for (const auto& [bone, timelines] : anim.at("bones").items()) {
        for (const auto& [kind, keys] : timelines.items()) {
            for (const auto& key : keys) end = std::max(end, key.value("time", 0.0));
        }
    }
    return end;
}

// An animation repeats without a jump when every bone timeline ends in the pose it began with, so
// only the first and last keys are compared. Each timeline must have at least one key; with a
// single key, both are the same and the check passes.
void expectLoops(const nlohmann::json& anim, const std::string& name) {
    for (const auto& [bone, timelines] : anim.at("bones").items()) {
        for (const auto& [kind, keys] : timelines.items()) {
            const auto& a = keys.front();
            const auto& b = keys.back();
            if (kind == "rotate") {
                // Whole turns are removed first: a bone that goes from 350 to -10 differs by -360,
                // which leaves 0, so it looks the same at the seam. The small tolerance is for
                // rounding in the division.
                double d = std::fmod(b.value("angle", 0.0) - a.value("angle", 0.0), 360.0);
                EXPECT_NEAR(d, 0.0, 1e-6) << name << " " << bone << " " << kind;
            } else {
                // Positions are compared exactly, since both keys should carry the same written
                // number. A value left out reads as 0 on both sides.
                EXPECT_EQ(a.value("x", 0.0), b.value("x", 0.0))
                    << name << " " << bone << " " << kind;
                EXPECT_EQ(a.value("y", 0.0), b.value("y", 0.0))
                    << name << " " << bone << " " << kind;
            }
        }
    }
}

TEST(PackSkeletons, NamedAnimationsWithTheirLengths) {
    auto title = nlohmann::json::parse(slurp(kPack + "/skeletons/Title.json"));
    // The names are asserted before use, so a renamed animation stops the test with a clear
    // failure.
    ASSERT_TRUE(title.at("animations").contains("Entry"));
    ASSERT_TRUE(title.at("animations").contains("Idle"));
    const double entry = animationLength(title["animations"]["Entry"]);
    // Entry has to last more than 4 seconds and no more than 5.35. It is not tested for looping,
    // unlike Idle, which must return to its first pose.
    EXPECT_GT(entry, 4.0);
    EXPECT_LE(entry, 5.35);
    const double idle = animationLength(title["animations"]["Idle"]);
    EXPECT_GE(idle, 2.0);
    EXPECT_LE(idle, 4.0);
    expectLoops(title["animations"]["Idle"], "Idle");

    auto baby = nlohmann::json::parse(slurp(kPack + "/skeletons/Baby.json"));
    // The name is spelled this way in the skeleton file, and it is looked up by exactly these
    // letters.
    ASSERT_TRUE(baby.at("animations").contains("idol"));
    EXPECT_GT(animationLength(baby["animations"]["idol"]), 0.5);
    expectLoops(baby["animations"]["idol"], "idol");
}

// Every region attachment is in the atlas, and the atlas page exists at the stated size.
TEST(PackSkeletons, AtlasMatchesAttachmentsAndPage) {
    for (const char* skeleton : {"Title", "Baby"}) {
        const std::string name = skeleton;
        auto json = nlohmann::json::parse(slurp(kPack + "/skeletons/" + name + ".json"));
        std::istringstream atlas(slurp(kPack + "/skeletons/" + name + ".atlas"));
        std::string line, page;
        std::set<std::string> regions;
        int pw = 0, ph = 0;
        while (std::getline(atlas, line)) {
            if (line.empty()) continue;
            if (page.empty()) {
                // The first line that is not empty names the page picture.
                page = line;
            } else if (line.rfind("size:", 0) == 0 && pw == 0) {
                // Taken from the first line that begins with "size:", which belongs to the page.
                // Once pw is set, a later size line cannot replace it.
                std::sscanf(line.c_str(), "size: %d,%d", &pw, &ph);
            } else if (line.find(':') == std::string::npos) {
                // Settings all have a colon, so a line without one is the name of a region.
                regions.insert(line);
            }
        }
        int w = 0, h = 0, comp = 0;
        // Reads the real picture's header for comparison with the size the atlas states. It must
        // succeed, or the comparison below would only report zeros.
        ASSERT_TRUE(stbi_info((kPack + "/skeletons/" + page).c_str(), &w, &h, &comp)) << page;
        EXPECT_EQ(w, pw) << page;
        EXPECT_EQ(h, ph) << page;
        // Goes through the first skin, slot by slot. The attachment's own key serves as the region
        // name, so it must match a line of the atlas letter for letter.
        for (const auto& [slot, attachments] : json["skins"][0]["attachments"].items()) {
            for (const auto& [att, body] : attachments.items()) {
                EXPECT_TRUE(regions.count(att)) << name << ": no region " << att;
            }
        }
    }
}

}  // namespace
}  // namespace app
