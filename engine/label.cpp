// TTF labels: line layout from the face's metrics and one sprite per visible letter.
#include "engine/label.h"

#include <algorithm>
#include <memory>
#include <set>

#include "engine/file_utils.h"
#include "engine/font.h"
#include "engine/log.h"

namespace engine {
namespace {

// Turns a string into a node with one sprite child per visible character. Creation and changes of
// text, outline or alignment go through rebuild, which drops the old letters, decodes the text,
// measures the lines with the resolved font, sizes the box and then places new letters. Letters
// are stored by byte offset, so a multi-byte character fills the slot of its first byte and leaves
// the others null. The fallback font name is shared by all labels and is read at each rebuild.
constexpr const char* kBundledFallback = "ARLRDBD.TTF";
constexpr const char* kSystemFallback = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

// Without any readable font the text still lays out, with these fractions of the font size.
constexpr float kNoFontAdvance = 0.5f;
// At font size 20 the ascender is 16 and the descender -4, so a line is 20 high, the same as the
// font size.
constexpr float kNoFontAscender = 0.8f;
constexpr float kNoFontDescender = -0.2f;
constexpr int kSpacesPerTab = 4;

// Built on first use, so it also works during static initialisation. Labels that already exist
// keep their font until their next rebuild.
std::string& fallbackFontFile() {
    static std::string file;
    return file;
}

// Missing fonts are reported once per name, however many labels ask for them.
bool firstReport(const std::string& what) {
    static std::set<std::string> reported;
    // The second part of the result is true only if the name was not yet in the set.
    return reported.insert(what).second;
}

// Gives null when no path is found, so that the caller can go on to its next candidate.
std::shared_ptr<Font> loadByName(const std::string& name, float size) {
    const std::string path = fileUtils().fullPathForFilename(name);
    return path.empty() ? nullptr : Font::load(path, size);
}

// Tries the requested font, then the configured fallback, the bundled one and the system one, and
// stops at the first that loads. On null the label lays out with the no-font fractions.
std::shared_ptr<Font> resolveFont(const std::string& name, float size) {
    if (auto font = loadByName(name, size)) return font;
    std::vector<std::string> candidates;
    if (!fallbackFontFile().empty()) candidates.push_back(fallbackFontFile());
    candidates.emplace_back(kBundledFallback);
    candidates.emplace_back(kSystemFallback);
    for (const std::string& candidate : candidates) {
        // The requested name has already failed above.
        if (candidate == name) continue;
        if (auto font = loadByName(candidate, size)) {
            // Keyed by the requested name, so this message and the one below share a single report
            // per font.
            if (firstReport(name)) {
                log("label: font \"%s\" not found or unreadable; using \"%s\"", name.c_str(),
                    font->path().c_str());
            }
            return font;
        }
    }
    if (firstReport(name)) {
        log("label: font \"%s\" not found and no fallback font is readable; letters are empty",
            name.c_str());
    }
    return nullptr;
}

struct Character {
    size_t index;  // byte index in the text
    char32_t code;
};

// UTF-8 to code points; a malformed byte stands for itself so that nothing is dropped.
std::vector<Character> decode(const std::string& text) {
    std::vector<Character> out;
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow: 0xC3 gives 1 and 0xE2 gives 2. A stray
        // continuation byte (0x80 to 0xBF) gives 0 and is caught by the check below.
        int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
        // The mask strips the length bits from the lead byte. For C3 A9 it leaves 3, and the loop
        // then makes (3 << 6) | 0x29 = 0xE9.
        char32_t code = extra == 0 ? byte : byte & (0x3F >> extra);
        // A sequence cut short by the end of the text is refused here, before a byte past the end
        // is read.
        bool ok = byte < 0x80 || (byte >= 0xC0 && i + extra < text.size());
        for (int k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!ok) {
            code = byte;
            // Only the bad byte is consumed, so a valid character right after it is still decoded.
            extra = 0;
        }
        out.push_back({i, code});
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// A blank gets no letter node, so its slot stays null; 0xA0 is the no-break space.
bool isBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == 0xA0;
}
bool isControl(char32_t c) {
    return c < 0x20 || c == 0x7F;
}

struct PlacedCharacter {
    Character ch;
    float penX;
};

struct Line {
    std::vector<PlacedCharacter> characters;
    float width = 0;
};

}  // namespace

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
    // Letters are child sprites, so the cascades carry the label's opacity and colour to them.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            Size dimensions, TextHAlignment h, TextVAlignment v) {
    Label* label = Node::create<Label>();
    label->text_ = text;
    label->fontFile_ = fontFile;
    label->fontSize_ = fontSize;
    label->dimensions_ = dimensions;
    label->hAlign_ = h;
    label->vAlign_ = v;
    label->rebuild(false);
    return label;
}

void Label::setFallbackFont(const std::string& file) {
    fallbackFontFile() = file;
}

void Label::setString(const std::string& text) {
    // An equal text keeps the letters and their fades, which a rebuild would reset.
    if (text == text_) return;
    text_ = text;
    rebuild(false);
}

void Label::setTextColor(Color4B color) {
    if (color == textColor_) return;
    textColor_ = color;
    // With an outline the fill colour is part of the glyph image, so tinting the sprites is not
    // enough.
    if (outlineWidth_ > 0) {
        rebuild(true);
        return;
    }
    for (Sprite* letter : letters_) {
        if (letter) letter->setColor({color.r, color.g, color.b});
    }
}

void Label::enableOutline(Color4B color, int width) {
    outlineColor_ = color;
    // A negative width counts as 0, which means no outline.
    outlineWidth_ = std::max(width, 0);
    rebuild(true);
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == hAlign_ && v == vAlign_) return;
    hAlign_ = h;
    vAlign_ = v;
    rebuild(true);
}

Sprite* Label::getLetter(int index) {
    // The index counts bytes: a two-byte character followed by 'a' has its letters at 0 and 2, and
    // index 1 gives null.
    if (index < 0 || static_cast<size_t>(index) >= letters_.size()) return nullptr;
    return letters_[static_cast<size_t>(index)];
}

// Letters fetched earlier are detached and handed to the node pool, so pointers from getLetter
// must be fetched again after a rebuild.
void Label::rebuild(bool keepLetterState) {
    // Style changes keep what the game did to single letters (a typewriter's fades); a new
    // text starts from fresh letters.
    struct LetterState {
        uint8_t opacity;
        bool visible;
    };
    std::vector<LetterState> kept;
    if (keepLetterState) {
        // Read before the old letters go. Slots without a letter get default values, so that the
        // indexes still match the text.
        for (Sprite* letter : letters_) {
            kept.push_back(letter ? LetterState{letter->getOpacity(), letter->isVisible()}
                                  : LetterState{255, true});
        }
    }
    for (Sprite* letter : letters_) {
        if (letter) removeChild(letter, true);
    }
    letters_.assign(text_.size(), nullptr);

    const std::shared_ptr<Font> font = resolveFont(fontFile_, fontSize_);
    const float ascender = font ? font->ascender() : fontSize_ * kNoFontAscender;
    const float descender = font ? font->descender() : fontSize_ * kNoFontDescender;
    const float lineHeight = ascender - descender;
    const auto advanceOf = [&](char32_t c) {
        return font ? font->advance(c) : fontSize_ * kNoFontAdvance;
    };

    // One line exists from the start, so lines.back() is valid at once. A trailing '\n' adds an
    // empty line that counts in the height.
    std::vector<Line> lines(1);
    char32_t previous = 0;
    for (const Character& ch : decode(text_)) {
        Line& line = lines.back();
        if (ch.code == '\n') {
            lines.emplace_back();
            previous = 0;
            continue;
        }
        if (isControl(ch.code)) continue;
        // Kerning is added before the character is placed, so penX already contains it; after a
        // line break there is no previous character and no kerning.
        if (font && previous) line.width += font->kerning(previous, ch.code);
        line.characters.push_back({ch, line.width});
        line.width += ch.code == '\t' ? advanceOf(' ') * kSpacesPerTab : advanceOf(ch.code);
        previous = ch.code;
    }

    // An outline reaches past the glyphs, so the box grows by its width on every side.
    const float pad = static_cast<float>(outlineWidth_);
    float widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    // Two lines of 20 with an outline of 2 give 2 * 20 + 2 * 2 = 44. Empty text gives 0, although
    // it has one empty line.
    const float blockHeight = text_.empty() ? 0 : lines.size() * lineHeight + 2 * pad;
    const float width =
        dimensions_.width > 0 ? dimensions_.width : (text_.empty() ? 0 : widest + 2 * pad);
    const float height = dimensions_.height > 0 ? dimensions_.height : blockHeight;
    setContentSize({width, height});

    // The y of the block's upper edge, measured upwards. For a height of 100 and a block of 44 it
    // is 100 for Top, 72 for Center and 44 for Bottom.
    float blockTop = height;
    if (vAlign_ == TextVAlignment::Center) blockTop = height - (height - blockHeight) * 0.5f;
    if (vAlign_ == TextVAlignment::Bottom) blockTop = blockHeight;

    GlyphStyle style;
    if (outlineWidth_ > 0) {
        style.fill = textColor_;
        style.outline = outlineColor_;
        style.outlineWidth = outlineWidth_;
    }
    // Outlined glyphs already carry their colours, and white leaves them unchanged.
    const Color3B tint =
        outlineWidth_ > 0 ? Color3B::white() : Color3B{textColor_.r, textColor_.g, textColor_.b};
    // With a fixed width a line can be wider than this: centred text then sticks out on both
    // sides, right-aligned text on the left.
    const float inner = width - 2 * pad;
    for (size_t k = 0; k < lines.size(); ++k) {
        const Line& line = lines[k];
        float startX = pad;
        if (hAlign_ == TextHAlignment::Center) startX += (inner - line.width) * 0.5f;
        if (hAlign_ == TextHAlignment::Right) startX += inner - line.width;
        // With a block top of 100, no outline, an ascender of 16 and a line height of 20, the
        // baselines are at 84, 64 and so on.
        const float baseline = blockTop - pad - ascender - static_cast<float>(k) * lineHeight;
        for (const PlacedCharacter& placed : line.characters) {
            if (isBlank(placed.ch.code)) continue;
            const Vec2 pen{startX + placed.penX, baseline};
            Sprite* letter = nullptr;
            GlyphImage image;
            if (font) image = font->glyph(placed.ch.code, style);
            if (image.texture) {
                letter = Sprite::createWithTexture(image.texture);
                letter->setPosition(pen + image.offset +
                                    Vec2{image.size.width * 0.5f, image.size.height * 0.5f});
            } else {
                // A glyph without pixels still gets its letter, so the game may fade it.
                const Size box{advanceOf(placed.ch.code), ascender};
                letter = Sprite::createEmpty(box);
                letter->setPosition(pen + Vec2{box.width * 0.5f, box.height * 0.5f});
            }
            letter->setColor(tint);
            const size_t index = placed.ch.index;
            // After a text change kept is empty, so the new letters keep their initial state.
            if (index < kept.size()) {
                letter->setOpacity(kept[index].opacity);
                letter->setVisible(kept[index].visible);
            }
            addChild(letter);
            letters_[index] = letter;
        }
    }
}

}  // namespace engine
