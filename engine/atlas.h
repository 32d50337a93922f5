// The text atlas of packed skeleton images: its pages and the regions cut from them.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math.h"

namespace engine {

struct AtlasRegion {
    int page = 0;
    Rect rect;      // packed pixels in the page, top-left origin
    Size original;  // the image before whitespace was stripped (the packed size when not given)
    Vec2 offset;    // of the packed pixels inside the original, from its lower-left
    bool rotated = false;
};

struct AtlasPageName {
    std::string name;  // the page image's file name
    int line = 0;
};

struct AtlasText {
    std::vector<AtlasPageName> pages;
    // Only the regions that came with their size: a region without one would be drawn as
    // nothing, so it is left out and named in `unsized`.
    std::unordered_map<std::string, AtlasRegion> regions;
    std::vector<std::string> unsized;  // in the file's order
    std::vector<std::string> rotated;  // in the file's order; drawn as packed
    // Empty when every line was read; else why the first bad one was not, as
    // "line N: ...". A file with an error holds no regions.
    std::string error;
};

// Reads an atlas file's bytes. A zeroed or binary file is an error whatever its lines say.
AtlasText parseAtlas(std::string_view bytes);

}  // namespace engine
