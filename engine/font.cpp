// FreeType faces and glyph images for labels.
#include "engine/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "engine/log.h"

namespace engine {

// Owns one FreeType face together with the images already made from it. The destructor accepts a
// null face, which is what remains when FT_New_Face fails in Font::load.
struct Font::FaceHandle {
    FT_Face face = nullptr;
    std::map<std::string, GlyphImage> glyphs;  // by style key
    ~FaceHandle() {
        if (face) FT_Done_Face(face);
    }
};

namespace {

// The library outlives every face: the registry frees its fonts before the library.
struct Registry {
    FT_Library library = nullptr;
    bool failed = false;
    // Keyed by file and size in 1/64 points. A null value records a load that failed.
    std::map<std::pair<std::string, long>, std::shared_ptr<Font>> fonts;
    std::set<std::string> damagedFiles;  // named in the log once each
    ~Registry() {
        // Members are destroyed only after this body has run, so without the explicit clear the
        // map would release its faces after FT_Done_FreeType had already torn down the library
        // that owns them.
        fonts.clear();
        if (library) FT_Done_FreeType(library);
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

// Starts FreeType on first use. `failed` limits this to one attempt and one log line; afterwards
// callers get null and must check for it.
FT_Library library() {
    Registry& r = registry();
    if (!r.library && !r.failed && FT_Init_FreeType(&r.library) != 0) {
        r.failed = true;
        r.library = nullptr;
        log("font: FreeType could not start; labels have no glyphs");
    }
    return r.library;
}

// Loads the glyph for `c` into the face's slot. A glyph that is in the face's tables but
// does not load means damage inside the file (a missing letter loads the face's blank glyph
// instead): said once per file, by name, since the text it takes part in goes short.
bool loadGlyph(FT_Face face, const std::string& path, char32_t c) {
    const FT_Error err = FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_DEFAULT);
    if (err == 0) return true;
    if (registry().damagedFiles.insert(path).second) {
        log("font %s: glyph U+%04X does not load (FreeType error %d); the file is damaged and "
            "its text is missing letters",
            path.c_str(), static_cast<unsigned>(c), err);
    }
    return false;
}

// A glyph's coverage, one byte per pixel, top row first.
struct Coverage {
    int left = 0;  // pixels from the pen to the first column
    int top = 0;   // pixels from the baseline up to the first row
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> alpha;

    // Reads outside the bitmap give 0, so compose() can sample fill and ring over their joint box
    // without clipping either one.
    uint8_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= rows) return 0;
        return alpha[static_cast<size_t>(y) * width + x];
    }
    bool empty() const { return width <= 0 || rows <= 0; }
};

// Consumes `glyph`.
Coverage rasterise(FT_Glyph glyph) {
    Coverage out;
    // The last argument lets FreeType free the source glyph once the bitmap replaces it. On
    // failure nothing was replaced, so the original still has to be released here.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(glyph);
        return out;
    }
    const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bm = bitmapGlyph->bitmap;
    out.left = bitmapGlyph->left;
    out.top = bitmapGlyph->top;
    out.width = static_cast<int>(bm.width);
    out.rows = static_cast<int>(bm.rows);
    out.alpha.assign(static_cast<size_t>(out.width) * out.rows, 0);
    const int pitch = std::abs(bm.pitch);
    for (int y = 0; y < out.rows; ++y) {
        // `alpha` is top row first, but a negative pitch means the bitmap is stored bottom row
        // first. With 3 rows and a negative pitch, y = 0 reads memory row 2.
        const int memoryRow = bm.pitch >= 0 ? y : out.rows - 1 - y;
        const unsigned char* row = bm.buffer + static_cast<size_t>(memoryRow) * pitch;
        for (int x = 0; x < out.width; ++x) {
            uint8_t a = 0;
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                // Mono bitmaps pack eight pixels per byte, highest bit first: x = 10 reads byte 1
                // with mask 0x20.
                a = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                // Stretches the bitmap's grey levels to 0..255; with 256 levels the value is
                // unchanged.
                a = bm.num_grays > 1 ? static_cast<uint8_t>(row[x] * 255 / (bm.num_grays - 1))
                                     : row[x];
            }
            out.alpha[static_cast<size_t>(y) * out.width + x] = a;
        }
    }
    FT_Done_Glyph(glyph);
    return out;
}

// The ring `width` points around the glyph's contours, or an empty coverage.
Coverage stroke(FT_Glyph glyph, int width) {
    // Bitmap glyphs have no contours to stroke, so they get no ring, just like a width of 0.
    // compose() takes an empty ring as fill only.
    if (glyph->format != FT_GLYPH_FORMAT_OUTLINE || width <= 0 || !library()) return {};
    FT_Glyph copy = nullptr;
    // Stroking replaces the glyph it is given, and the caller still needs its own for the fill, so
    // the work is done on a copy.
    if (FT_Glyph_Copy(glyph, &copy) != 0) return {};
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(library(), &stroker) != 0) {
        FT_Done_Glyph(copy);
        return {};
    }
    // The radius is in 1/64 points: a width of 2 becomes 128. The stroke spreads to both sides of
    // the contour, and the inner half ends up under the fill.
    FT_Stroker_Set(stroker, static_cast<FT_Fixed>(width) * 64, FT_STROKER_LINECAP_ROUND,
                   FT_STROKER_LINEJOIN_ROUND, 0);
    const FT_Error err = FT_Glyph_Stroke(&copy, stroker, 1);
    FT_Stroker_Done(stroker);
    if (err != 0) {
        FT_Done_Glyph(copy);
        return {};
    }
    return rasterise(copy);
}

// Multiplies two 0..255 values as fractions of 255, rounding to nearest. 255 leaves the other
// value unchanged, and 128 with 128 gives 64.
uint8_t scale255(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

// The fill over its outline, in straight (not premultiplied) alpha.
GlyphImage compose(const Coverage& fill, const Coverage& ring, const GlyphStyle& style,
                   const std::string& key) {
    const bool hasFill = !fill.empty();
    const bool hasRing = !ring.empty();
    if (!hasFill && !hasRing) return {};
    // The box is measured from the pen with y upwards, so bottom is top minus rows. A fill at left
    // 1, top 10, 6 by 10, and a ring at left -1, top 12, 10 by 14, join to x -1..9 and y -2..12,
    // an image of 10 by 14.
    int left = hasFill ? fill.left : ring.left;
    int top = hasFill ? fill.top : ring.top;
    int right = hasFill ? fill.left + fill.width : ring.left + ring.width;
    int bottom = hasFill ? fill.top - fill.rows : ring.top - ring.rows;
    if (hasRing) {
        left = std::min(left, ring.left);
        top = std::max(top, ring.top);
        right = std::max(right, ring.left + ring.width);
        bottom = std::min(bottom, ring.top - ring.rows);
    }
    const int w = right - left;
    const int h = top - bottom;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Turns an image pixel into the fill's own column and row. With a box left of -1 and
            // top of 12, and a fill at left 1 and top 10, image pixel (2, 2) is the fill's (0, 0).
            const float af =
                scale255(fill.at(x + left - fill.left, y + fill.top - top), style.fill.a) / 255.0f;
            const float ao = hasRing ? scale255(ring.at(x + left - ring.left, y + ring.top - top),
                                                style.outline.a) /
                                           255.0f
                                     : 0.0f;
            // The outline shows only through what the fill leaves uncovered. With af 0.5 and ao 1
            // the result is opaque, and white over black mixes to 128.
            const float a = af + ao * (1.0f - af);
            uint8_t* px = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            // The buffer starts as zeros, so a skipped pixel is fully transparent, and mix() never
            // divides by a zero alpha.
            if (a <= 0) continue;
            const auto mix = [&](uint8_t f, uint8_t o) {
                return static_cast<uint8_t>(std::lround((f * af + o * ao * (1.0f - af)) / a));
            };
            px[0] = mix(style.fill.r, style.outline.r);
            px[1] = mix(style.fill.g, style.outline.g);
            px[2] = mix(style.fill.b, style.outline.b);
            px[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    }
    GlyphImage image;
    image.texture = textureCache().addImageData(key, w, h, std::move(rgba));
    image.offset = {static_cast<float>(left), static_cast<float>(bottom)};
    image.size = {static_cast<float>(w), static_cast<float>(h)};
    return image;
}

}  // namespace

// Needs a face whose size is already set, since the scaled metrics are read from it. They come in
// 1/64 pixels.
Font::Font(std::string path, float size, std::unique_ptr<FaceHandle> face)
    : path_(std::move(path)), size_(size), face_(std::move(face)) {
    const FT_Size_Metrics& m = face_->face->size->metrics;
    ascender_ = static_cast<float>(m.ascender) / 64.0f;
    descender_ = static_cast<float>(m.descender) / 64.0f;
}

// Defined here because destroying the unique_ptr needs the complete FaceHandle, which the header
// only declares.
Font::~Font() = default;

std::shared_ptr<Font> Font::load(const std::string& path, float size) {
    if (path.empty() || size <= 0) return nullptr;
    // Sizes that round to the same 1/64 point share one font: 12.5 becomes 800.
    const long size64 = std::lround(size * 64.0f);
    Registry& r = registry();
    const auto key = std::make_pair(path, size64);
    if (auto it = r.fonts.find(key); it != r.fonts.end()) return it->second;
    FT_Library lib = library();
    if (!lib) return nullptr;
    auto face = std::make_unique<FaceHandle>();
    std::shared_ptr<Font> font;
    // At 72 dpi one point is one pixel. If the size cannot be set, `face` still owns the opened
    // face and frees it on return.
    if (FT_New_Face(lib, path.c_str(), 0, &face->face) == 0 &&
        FT_Set_Char_Size(face->face, 0, size64, 72, 72) == 0) {
        // Character lookups pass Unicode code points, so the matching character map is selected
        // before the font is used.
        FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
        font.reset(new Font(path, size, std::move(face)));
    }
    // A file that failed once is not tried again at this size.
    r.fonts[key] = font;
    return font;
}

float Font::advance(char32_t c) {
    if (auto it = advances_.find(c); it != advances_.end()) return it->second;
    FT_Face face = face_->face;
    float value = 0;
    if (loadGlyph(face, path_, c)) value = static_cast<float>(face->glyph->advance.x) / 64.0f;
    // A glyph that fails to load is remembered with advance 0, so it is not loaded again for
    // measuring.
    advances_[c] = value;
    return value;
}

float Font::kerning(char32_t left, char32_t right) {
    FT_Face face = face_->face;
    if (!FT_HAS_KERNING(face)) return 0;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                       FT_KERNING_DEFAULT, &delta) != 0) {
        return 0;
    }
    return static_cast<float>(delta.x) / 64.0f;
}

GlyphImage Font::glyph(char32_t c, const GlyphStyle& style) {
    // Without an outline, width and colour are reduced to fixed values, so plain glyphs that
    // differ only in an unused outline colour share one key and one image.
    const int outline = style.outlineWidth > 0 ? style.outlineWidth : 0;
    const Color4B o = outline > 0 ? style.outline : Color4B{0, 0, 0, 0};
    const std::string key =
        formatString("glyph:%s@%.2f:U+%04X:%02x%02x%02x%02x:o%d:%02x%02x%02x%02x", path_.c_str(),
                     static_cast<double>(size_), static_cast<unsigned>(c), style.fill.r,
                     style.fill.g, style.fill.b, style.fill.a, outline, o.r, o.g, o.b, o.a);
    if (auto it = face_->glyphs.find(key); it != face_->glyphs.end()) return it->second;

    GlyphImage image;
    FT_Face face = face_->face;
    FT_Glyph glyph = nullptr;
    // FT_Get_Glyph copies what loadGlyph has just put in the face's slot. The slot is reused by
    // the next load, so the two calls must stay together.
    if (loadGlyph(face, path_, c) && FT_Get_Glyph(face->glyph, &glyph) == 0) {
        // The ring comes first because rasterise() frees `glyph`.
        const Coverage ring = stroke(glyph, outline);
        const Coverage fill = rasterise(glyph);
        GlyphStyle used = style;
        used.outline = o;
        used.outlineWidth = outline;
        image = compose(fill, ring, used, key);
    }
    // Empty results are stored too, so a blank or damaged glyph is not rendered again on each
    // request.
    face_->glyphs[key] = image;
    return image;
}

}  // namespace engine
