// TrueType faces through FreeType: line metrics, advances and the glyph images of labels.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/texture.h"

namespace engine {

// How a glyph image is coloured. A plain glyph is white so that its sprite's colour tints it;
// an outlined glyph carries both colours in its pixels, since one tint cannot colour the fill
// and the outline differently.
struct GlyphStyle {
    Color4B fill{255, 255, 255, 255};
    Color4B outline{0, 0, 0, 0};
    int outlineWidth = 0;  // points; 0 draws no outline
};

struct GlyphImage {
    TexturePtr texture;  // null when the glyph has no pixels (a blank-looking glyph)
    Vec2 offset;         // lower-left corner of the image from the pen on the baseline
    Size size;           // points (one pixel per point)
};

// A face at one size; one design point is one pixel. Fonts are shared: `load` returns the same
// object for the same file and size for the rest of the run.
class Font {
  public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Null when the file cannot be read as a font.
    static std::shared_ptr<Font> load(const std::string& path, float size);

    const std::string& path() const { return path_; }
    float size() const { return size_; }
    float ascender() const { return ascender_; }
    float descender() const { return descender_; }  // below the baseline, so negative
    float lineHeight() const { return ascender_ - descender_; }

    float advance(char32_t c);
    // The pen correction between two neighbours (0 for faces without a kerning table).
    float kerning(char32_t left, char32_t right);
    // Rendered once per style and kept in the texture cache.
    GlyphImage glyph(char32_t c, const GlyphStyle& style);

  private:
    struct FaceHandle;
    Font(std::string path, float size, std::unique_ptr<FaceHandle> face);

    std::string path_;
    float size_;
    float ascender_ = 0;
    float descender_ = 0;
    std::unique_ptr<FaceHandle> face_;
    std::map<char32_t, float> advances_;
};

}  // namespace engine
