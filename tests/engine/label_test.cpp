// TTF labels: letters per character index, metrics-based sizes, fallback fonts and outlines.
#include "engine/label.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/file_utils.h"
#include "engine/font.h"
#include "engine_fixture.h"
#include "recording_renderer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Checks labels built from real font files through their letter sprites, sizes, log lines and
// drawn batches. Each test moves the asset root to a temporary directory of its own that holds a
// copy of this font, so names resolve there and a damaged font can be written beside it. make()
// builds a label in the copied font and puts it in the scene, and lineHeight() loads the same file
// directly to give the height a line should have. The file settings are put back after each test,
// because they are shared by the whole program.
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
constexpr const char* kFont = "TestRounded.ttf";

// The constructor changes settings that outlive the test, so the destructor must undo each of them
// or later tests would look for files in a deleted directory.
class LabelTest : public testing::EngineTest {
  protected:
    LabelTest() {
        // mkdtemp writes the chosen name over the six X's, so it needs a buffer it may change and
        // not a literal.
        std::string pattern = ::testing::TempDir() + "label_test.XXXXXX";
        // ADD_FAILURE and not an ASSERT, because the ASSERT macros return from the function, which
        // a constructor does not allow.
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        dir_ = pattern;
        std::error_code ec;
        fs::create_directories(dir_ + "/fonts", ec);
        fs::copy_file(kSystemFont, dir_ + "/fonts/" + kFont, ec);
        // This one check also covers the directory above: if it could not be made, the copy into
        // it fails too.
        if (ec) ADD_FAILURE() << "the test font needs fonts-comfortaa: " << ec.message();
        previousRoot_ = fileUtils().assetRoot();
        previousPaths_ = fileUtils().searchPaths();
        fileUtils().setAssetRoot(dir_);
        // A bare file name is looked up in fonts first and then in the root itself.
        fileUtils().setSearchPaths({"fonts", ""});
        // Missing fonts are reported once per run, so each test asks for its own name.
        missing_ = "Missing_" + fs::path(dir_).filename().string() + ".ttf";
    }
    ~LabelTest() override {
        // One test sets its own fallback font. It is kept for all labels, and the test of the
        // default fallback relies on it being reset here.
        Label::setFallbackFont("");
        fileUtils().setAssetRoot(previousRoot_);
        fileUtils().setSearchPaths(previousPaths_);
        std::error_code ec;
        // Comes after the root has been set back, so nothing points into the directory while it
        // goes. A failure lands in ec and is ignored.
        fs::remove_all(dir_, ec);
    }

    Label* make(const std::string& text, float size = 25) {
        Label* label = Label::createWithTTF(text, kFont, size);
        scene_->addChild(label);
        return label;
    }
    // Gives 0 if the font does not load, which a label that has text and a real height will not
    // match.
    float lineHeight(float size) const {
        auto font = Font::load(dir_ + "/fonts/" + kFont, size);
        return font ? font->lineHeight() : 0;
    }
    // Counts the lines that contain the part, not its occurrences: a line naming it twice adds 1.
    int loggedContaining(const std::string& part) const {
        int n = 0;
        for (const std::string& line : harness_.logLines())
            n += line.find(part) != std::string::npos;
        return n;
    }

    std::string dir_;
    std::string missing_;
    std::string previousRoot_;
    std::vector<std::string> previousPaths_;
};

TEST_F(LabelTest, EveryCharacterButBlanksAndLineBreaksHasALetterAtItsIndex) {
    struct Case {
        const char* text;
        // Indexes into the text where getLetter must give null. In "a\tb" that is only the tab at
        // 1.
        std::vector<int> noLetter;
    };
    const Case cases[] = {
        {"It's time for Bath.", {4, 9, 13}},
        {"To Access, \n Please", {2, 10, 11, 12}},
        {"a\tb", {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* label = make(c.text);
        const int length = label->getStringLength();
        // Blanks and line breaks count towards the length, so a letter's index is its place in the
        // text. The texts are plain ASCII, where bytes and characters agree.
        ASSERT_EQ(length, static_cast<int>(std::string(c.text).size()));
        for (int i = 0; i < length; ++i) {
            const bool blank =
                std::find(c.noLetter.begin(), c.noLetter.end(), i) != c.noLetter.end();
            Sprite* letter = label->getLetter(i);
            EXPECT_EQ(letter == nullptr, blank) << "index " << i;
            if (letter) {
                EXPECT_EQ(letter->getParent(), label);
                EXPECT_NE(letter->getTexture(), nullptr) << "index " << i;
            }
        }
        // One past the end and below zero both give null, so a caller may probe an index without
        // checking it first.
        EXPECT_EQ(label->getLetter(length), nullptr);
        EXPECT_EQ(label->getLetter(-1), nullptr);
    }
}

TEST_F(LabelTest, LettersSitAtTheirGlyphPlacesAndShareTheImageOfTheSameGlyph) {
    Label* label = make("It's time for Bath.");
    // Left to right along the line, inside the label's box.
    float previousX = -1;
    // previousX starts below zero so that the first letter passes even when it sits close to the
    // left edge.
    for (int i = 0; i < label->getStringLength(); ++i) {
        Sprite* letter = label->getLetter(i);
        if (!letter) continue;
        EXPECT_GT(letter->getPositionX(), previousX) << "index " << i;
        previousX = letter->getPositionX();
        const Rect box = letter->getBoundingBox();
        EXPECT_GE(box.minX(), -1.0f);
        EXPECT_LE(box.maxX(), label->getContentSize().width + 1.0f);
        EXPECT_GE(box.minY(), -1.0f);
        EXPECT_LE(box.maxY(), label->getContentSize().height + 1.0f);
    }
    // The 't' of "It's", "time" and "Bath".
    EXPECT_EQ(label->getLetter(1)->getTexture(), label->getLetter(5)->getTexture());
    // Letters share one texture per glyph: 1, 5 and 16 are each a 't', while 18 is the full stop
    // and must have another.
    EXPECT_EQ(label->getLetter(1)->getTexture(), label->getLetter(16)->getTexture());
    EXPECT_NE(label->getLetter(1)->getTexture(), label->getLetter(18)->getTexture());
    // The full stop sits on the baseline, lower than the capital's centre.
    EXPECT_LT(label->getLetter(18)->getPositionY(), label->getLetter(14)->getPositionY());
}

TEST_F(LabelTest, ContentSizeFollowsTheTextTheFontSizeAndTheNumberOfLines) {
    const Size bath = make("Bath")->getContentSize();
    const Size bathTime = make("Bath time")->getContentSize();
    const Size big = make("Bath", 50)->getContentSize();
    const Size twoLines = make("Bath\ntime")->getContentSize();

    EXPECT_GT(bath.width, 0);
    EXPECT_FLOAT_EQ(bath.height, lineHeight(25));
    EXPECT_GT(bathTime.width, bath.width);
    // Twice the font size should give about twice the width. 1.8 leaves room for glyph widths that
    // do not scale exactly.
    EXPECT_GT(big.width, bath.width * 1.8f);
    EXPECT_FLOAT_EQ(big.height, lineHeight(50));
    EXPECT_FLOAT_EQ(twoLines.height, 2 * lineHeight(25));
    // Empty text has no size at all, not even the height of one line.
    EXPECT_EQ(make("")->getContentSize(), Size());
}

TEST_F(LabelTest, LinesBreakOnlyAtNewlinesAndTheSecondLineIsLower) {
    Label* label = make("Ab\ncd");
    // The line break keeps index 2 for itself, so 'c' is at 3.
    EXPECT_EQ(label->getLetter(2), nullptr);
    const float firstLine = label->getLetter(0)->getPositionY();
    const float secondLine = label->getLetter(3)->getPositionY();
    // y grows upwards. Half a line height is enough to tell the lines apart although the letters
    // have different shapes and centres.
    EXPECT_LT(secondLine, firstLine - lineHeight(25) * 0.5f);
    // The second line starts again at the left edge.
    EXPECT_NEAR(label->getLetter(3)->getBoundingBox().minX(),
                label->getLetter(0)->getBoundingBox().minX(), 4.0f);
}

TEST_F(LabelTest, AlignmentPlacesEachLineWithinTheLabelsWidth) {
    struct Case {
        TextHAlignment align;
        const char* name;
    };
    const Case cases[] = {{TextHAlignment::Left, "left"},
                          {TextHAlignment::Center, "centre"},
                          {TextHAlignment::Right, "right"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label* label = Label::createWithTTF("A much wider line\nab", kFont, 25, {}, c.align);
        scene_->addChild(label);
        // The width comes from the longer first line, which leaves the short second line room to
        // move.
        const float width = label->getContentSize().width;
        // The first line fills indexes 0 to 16 and the break is 17, so 'a' is 18 and 'b' is 19:
        // the two ends of the second line.
        const float left = label->getLetter(18)->getBoundingBox().minX();
        const float right = label->getLetter(19)->getBoundingBox().maxX();
        const float slack = 4.0f;  // side bearings of the glyphs
        switch (c.align) {
            case TextHAlignment::Left:
                EXPECT_NEAR(left, 0, slack);
                break;
            case TextHAlignment::Center:
                EXPECT_NEAR((left + right) / 2, width / 2, slack);
                break;
            case TextHAlignment::Right:
                EXPECT_NEAR(right, width, slack);
                break;
        }
    }
}

TEST_F(LabelTest, AMissingFontFallsBackWithOneLogLineAndStillHasLetters) {
    Label::setFallbackFont(kFont);
    Label* first = Label::createWithTTF("Seven,Two", missing_, 25);
    Label* second = Label::createWithTTF("Nine", missing_, 25);
    scene_->addChild(first);
    scene_->addChild(second);
    // Two labels ask for the same missing font, yet it is reported once, and the fallback is named
    // once too.
    EXPECT_EQ(loggedContaining(missing_), 1);
    EXPECT_EQ(loggedContaining(kFont), 1);
    // The label keeps the name it was asked for, not that of the font it really uses.
    EXPECT_EQ(first->getFontFile(), missing_);
    // "Seven,Two" has no blanks, so every index must have a letter.
    for (int i = 0; i < first->getStringLength(); ++i) {
        EXPECT_NE(first->getLetter(i), nullptr) << "index " << i;
        EXPECT_NE(first->getLetter(i)->getTexture(), nullptr) << "index " << i;
    }
    EXPECT_FLOAT_EQ(first->getContentSize().height, lineHeight(25));
}

// A font whose middle is garbled still opens, but its glyphs no longer load: the text would
// go short in silence. The file is named once, however many labels use it.
TEST_F(LabelTest, AGarbledFontIsNamedOnceInTheLog) {
    const std::string garbled = "Garbled_" + fs::path(dir_).filename().string() + ".ttf";
    std::string bytes;
    ASSERT_TRUE(FileUtils::readFile(dir_ + "/fonts/" + kFont, bytes));
    // A fixed start value gives the same garbage on every run. It must not be zero, because these
    // shifts and xors would then yield zero for ever.
    uint32_t x = 2463534242u;
    // Only the middle third is overwritten. The start and the end of the file stay whole so that
    // the face can still be opened.
    for (size_t i = bytes.size() / 3; i < bytes.size() * 2 / 3; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = static_cast<char>(x);
    }
    // The stream is a temporary, destroyed at the end of this statement, so the file is written
    // out and closed before it is loaded.
    std::ofstream(dir_ + "/fonts/" + garbled, std::ios::binary) << bytes;
    ASSERT_NE(Font::load(dir_ + "/fonts/" + garbled, 30), nullptr) << "the face still opens";

    scene_->addChild(Label::createWithTTF("Seven 0123456789", garbled, 30));
    // Another text and another size: the report is made once per file, not once per size.
    scene_->addChild(Label::createWithTTF("Two 0123456789", garbled, 40));
    EXPECT_EQ(loggedContaining(garbled), 1);
    EXPECT_EQ(loggedContaining("does not load"), 1);

    // Clears the earlier lines so that the count below sees only what the whole font causes.
    harness_.clearLog();
    make("Seven 0123456789");
    EXPECT_EQ(loggedContaining(kFont), 0) << "a whole font is not named";
}

TEST_F(LabelTest, TheDefaultFallbackIsTheSystemRoundedFont) {
    Label* label = Label::createWithTTF("Zero", missing_, 28);
    EXPECT_EQ(loggedContaining(kSystemFont), 1);
    EXPECT_NE(label->getLetter(0), nullptr);
    EXPECT_GT(label->getContentSize().width, 0);
}

TEST_F(LabelTest, SetStringReplacesTheLetters) {
    Label* label = make("Two");
    Sprite* oldFirst = label->getLetter(0);
    const float oldWidth = label->getContentSize().width;
    label->setString("Seven Nine");
    EXPECT_EQ(label->getString(), "Seven Nine");
    // Ten characters but nine children, since the blank at index 5 has no letter.
    EXPECT_EQ(label->getStringLength(), 10);
    // The old letter left the label; it stays valid until the frame ends.
    EXPECT_EQ(oldFirst->getParent(), nullptr);
    EXPECT_EQ(label->getChildren().size(), 9u);
    EXPECT_EQ(label->getLetter(5), nullptr);
    EXPECT_NE(label->getLetter(9), nullptr);
    EXPECT_GT(label->getContentSize().width, oldWidth);
    // Runs the frame after which the old letters may be gone. The new ones must still belong to
    // the label.
    harness_.frame();
    EXPECT_EQ(label->getLetter(3)->getParent(), label);
}

TEST_F(LabelTest, OneLettersOpacityChangesOnlyItAndLettersShowTimesTheLabelsOpacity) {
    Label* label = make("ab");
    label->setTextColor({1, 77, 206, 255});
    label->setOpacity(128);
    label->getLetter(0)->setOpacity(0);
    // The label's opacity of 128 is not written into its letters: each keeps its own value, and
    // the two are multiplied only when drawn. That gives 0 for 'a' and 255 * 128 / 255 = 128 for
    // 'b'.
    EXPECT_EQ(label->getLetter(1)->getOpacity(), 255);

    testing::RecordingRenderer renderer;
    Director::get().drawScene(renderer);
    // 'a' and 'b' are different glyphs with different textures, so the texture is enough to find
    // each letter's batch.
    const auto a = renderer.batchesWith(label->getLetter(0)->getTexture().get());
    const auto b = renderer.batchesWith(label->getLetter(1)->getTexture().get());
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(a[0]->vertices[0].color.a, 0);
    EXPECT_EQ(b[0]->vertices[0].color.a, 128);
    const Color4B shown = b[0]->vertices[0].color;
    // Alpha is set to 255 on both sides to compare the colour alone. Fading must leave red, green
    // and blue as they were set.
    EXPECT_EQ((Color4B{shown.r, shown.g, shown.b, 255}), (Color4B{1, 77, 206, 255}));
}

TEST_F(LabelTest, AnOutlineIsDrawnBehindTheFillAndKeepsLetterOpacities) {
    Label* plain = make("8", 45);
    Label* outlined = make("8", 45);
    // Set before the outline on purpose: enabling it gives the letter a new image, and the opacity
    // has to survive that.
    outlined->getLetter(0)->setOpacity(40);
    outlined->enableOutline({0, 0, 255, 255}, 2);

    EXPECT_EQ(outlined->getLetter(0)->getOpacity(), 40);
    const Size plainSize = plain->getLetter(0)->getContentSize();
    const Size outlinedSize = outlined->getLetter(0)->getContentSize();
    // An outline of 2 adds 2 on each side, so 4 to the width and to the height.
    EXPECT_NEAR(outlinedSize.width, plainSize.width + 4, 1.0f);
    EXPECT_NEAR(outlinedSize.height, plainSize.height + 4, 1.0f);
    EXPECT_FLOAT_EQ(outlined->getContentSize().height, plain->getContentSize().height + 4);

    const auto& pixels = outlined->getLetter(0)->getTexture()->pixels();
    bool blueEdge = false, whiteFill = false;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        // Skips see-through and half-covered edge pixels, whose colours could be mixed, and judges
        // only the nearly solid ones.
        if (pixels[i + 3] < 250) continue;
        blueEdge = blueEdge || (pixels[i] < 10 && pixels[i + 2] > 245);
        whiteFill = whiteFill || (pixels[i] > 245 && pixels[i + 1] > 245 && pixels[i + 2] > 245);
    }
    EXPECT_TRUE(blueEdge);
    EXPECT_TRUE(whiteFill);
    // The outlined image carries both colours, so the letter itself is not tinted.
    EXPECT_EQ(outlined->getLetter(0)->getColor(), Color3B::white());
}

}  // namespace
}  // namespace engine
