// Text labels from TTF fonts, with per-letter nodes for typewriter effects.
#pragma once

#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/sprite.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// The font file is found on the search paths; a missing font falls back to the bundled one
// (logged), never a crash. Lines break only at '\n'. The content size comes from the font's
// real metrics. Every character that is neither a blank nor a line break has a letter node (a
// sprite child) whose opacity can be set and faded on its own; letters are shown multiplied by
// the label's own opacity and move with it. The anchor is the centre.
class Label : public Node {
  public:
    Label();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, Size dimensions = {},
                                TextHAlignment h = TextHAlignment::Left,
                                TextVAlignment v = TextVAlignment::Top);

    const char* typeName() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setTextColor(Color4B color);
    Color4B getTextColor() const { return textColor_; }
    void enableOutline(Color4B color, int width);
    void setAlignment(TextHAlignment h, TextVAlignment v = TextVAlignment::Top);
    float getFontSize() const { return fontSize_; }
    const std::string& getFontFile() const { return fontFile_; }

    // The letter at character index i over the whole text (blanks and line breaks counted);
    // null for a blank, a line break or an index past the end.
    Sprite* getLetter(int index);
    int getStringLength() const { return static_cast<int>(text_.size()); }

    // The file used when a font cannot be found (set by the front end; a path or a bare name).
    static void setFallbackFont(const std::string& file);

  private:
    // With `keepLetterState`, letters keep their opacity and visibility (style changes).
    void rebuild(bool keepLetterState);

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    Color4B textColor_{255, 255, 255, 255};
    Color4B outlineColor_{0, 0, 0, 0};
    int outlineWidth_ = 0;
    std::vector<Sprite*> letters_;  // one per character; null where there is no glyph
};

}  // namespace engine
