// Skeletal animation from Spine JSON and atlas files.
#include "engine/skeleton.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "engine/atlas.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/render/renderer.h"
#include "engine/texture.h"

namespace engine {
namespace {

// Object order matters: the game logs the animations in the order the file lists them.
using Json = nlohmann::ordered_json;

// A file that parses as JSON but does not describe a skeleton.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An absent key and an explicit null both give the fallback; any other non-number throws. The
// parse functions run inside the try block of load(), so one bad value leaves the whole skeleton
// empty instead of half read.
float number(const Json& object, const char* key, float fallback) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return fallback;
    if (!it->is_number()) throw FormatError(formatString("\"%s\" is not a number", key));
    return it->get<float>();
}

// Follows the same rule as number(). With the default fallback an absent string and an empty one
// look alike, which is why callers test with empty().
std::string text(const Json& object, const char* key, const std::string& fallback = {}) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return fallback;
    if (!it->is_string()) throw FormatError(formatString("\"%s\" is not a string", key));
    return it->get<std::string>();
}

// Returns a reference into the parsed document, or to one shared null when the key is absent or
// null. Looping over a JSON null runs zero times, so callers can iterate the result without a
// check. The reference is good only while the document lives.
const Json& member(const Json& object, const char* key, Json::value_t type) {
    static const Json kNull;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return kNull;
    if (it->type() != type) throw FormatError(formatString("\"%s\" has the wrong type", key));
    return *it;
}

// "RRGGBBAA" (or "RRGGBB") as in the skeleton file.
Color4B parseColor(const std::string& hex) {
    // Six digits leave alpha at its preset 255: "FF8000" gives 255, 128, 0, 255.
    if (hex.size() != 8 && hex.size() != 6)
        throw FormatError("colour \"" + hex + "\" is not RRGGBBAA");
    uint8_t parts[4] = {255, 255, 255, 255};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        unsigned value = 0;
        const char* first = hex.data() + i * 2;
        const auto [end, ec] = std::from_chars(first, first + 2, value, 16);
        // from_chars stops at the first character that is not a hex digit, so "1G" parses as 1
        // with end one short. Checking end as well as ec turns that down.
        if (ec != std::errc() || end != first + 2) {
            throw FormatError("colour \"" + hex + "\" is not RRGGBBAA");
        }
        parts[i] = static_cast<uint8_t>(value);
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

// Multiplies two channels as fractions of 255, rounding to nearest. 255 is neutral: 128 * 255 +
// 127 = 32767, and 32767 / 255 is 128. The product is computed as int, so it cannot overflow eight
// bits before the division.
uint8_t mul8(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

// Translate, then rotate counter-clockwise (y up), then scale: the bone and attachment order.
Affine localTransform(float x, float y, float rotation, float scaleX, float scaleY) {
    const float rad = degreesToRadians(rotation);
    const float cs = std::cos(rad), sn = std::sin(rad);
    // The first pair is where the x axis lands, the second pair the y axis, the last the origin.
    // At 90 degrees with scaleX 2 the x axis becomes (0, 2), so scaling acts along the bone's own
    // axes, before the turn.
    return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
}

// The largest key time anywhere in an animation, whatever kind of timeline holds it, so the
// listed duration matches what the animator made even for timelines drawn as nothing here.
float lastKeyTime(const Json& node) {
    // Walks the tree depth first and stays 0 when no "time" is found. If rotate keys end at 0.8
    // and an event sits at 1.2, the result is 1.2.
    float last = 0;
    if (node.is_object()) {
        if (auto it = node.find("time"); it != node.end() && it->is_number()) {
            last = it->get<float>();
        }
        for (const auto& [key, value] : node.items()) {
            if (value.is_structured()) last = std::max(last, lastKeyTime(value));
        }
    } else if (node.is_array()) {
        for (const Json& value : node) last = std::max(last, lastKeyTime(value));
    }
    return last;
}

// A bone in its setup pose, relative to its parent. The parent is an index into Impl::bones, -1
// for a root, and is smaller than the bone's own index. Positions are already multiplied by the
// load scale.
struct BoneData {
    std::string name;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

// A region refers to its page by position in Impl::pages, so a page whose image failed to load
// keeps its place with a null texture.
struct AtlasPage {
    std::string name;
    TexturePtr texture;
};

// A textured box centred on (x, y) in its bone's space. Width and height include the load scale
// and describe the whole original image, not just the packed part.
struct RegionAttachment {
    std::string region;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    Color4B color;
};

// Slots are drawn in vector order, so that order decides what covers what. The attachment string
// is a key into the map below; when it is empty or not found there, the slot draws nothing.
struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;
    Color4B color;
    BlendMode blend = BlendMode::Alpha;
    std::map<std::string, RegionAttachment> attachments;  // of the skin in use
};

// A key's values are relative to the setup pose: offsets for rotate and translate, factors for
// scale. A stepped key holds its values until the next key's time.
struct Key {
    float time = 0;
    float x = 0, y = 0;  // rotate keys use x only
    bool stepped = false;
};

enum class TimelineKind { Rotate, Translate, Scale };

// The keys are sorted by time and not empty; applyAnimation() reads front() and back() without
// checking.
struct BoneTimeline {
    int bone = 0;
    TimelineKind kind = TimelineKind::Rotate;
    std::vector<Key> keys;
};

// The duration can be longer than the timelines kept here, because it also counts kinds that are
// not played.
struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> timelines;
};

// The animation is an index into Impl::animations, so that list must not be reordered or shortened
// while a track refers to it.
struct TrackEntry {
    int animation = 0;
    bool loop = false;
    // Seconds since the entry started; negative while it waits out an initial delay.
    double time = 0;
    // For a queued entry: when it starts, in seconds of the entry before it.
    double startAt = 0;
};

// A track that exists has a current entry. Queued entries follow in order, and the startAt of each
// is measured on the clock of the one before, not on a shared clock.
struct Track {
    TrackEntry current;
    std::deque<TrackEntry> queue;
};

// The first five values are relative to the parent bone. The matrix leads from the bone's space to
// the skeleton node's space; the node's own transform is applied only in draw().
struct Pose {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    Affine world;
};

}  // namespace

struct SkeletonAnimation::Impl {
    std::string file;
    // Set once the JSON has been read, even if the atlas then fails; draw() therefore also checks
    // that there are regions.
    bool loaded = false;
    // Files made for runtimes before 4.0 turn between two rotate keys the short way round (their
    // editors write a full turn as 0, 120, 240, 0); later ones take the keys literally.
    bool shortestRotation = false;
    // Parents stand before their children. ensurePose() depends on this order.
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<AnimationData> animations;
    std::vector<AtlasPage> pages;
    std::unordered_map<std::string, AtlasRegion> regions;

    // Ordered by track number: ensurePose() applies lower tracks first, so where two tracks move
    // the same property of a bone, the higher one wins.
    std::map<int, Track> tracks;
    float timeScale = 1;
    // Runs parallel to bones, one entry per bone at the same index.
    std::vector<Pose> pose;
    // Must be set by whatever changes the tracks or their times; otherwise the bone queries and
    // draw() keep using the old pose.
    bool poseDirty = true;

    bool load(const std::string& jsonFile, const std::string& atlasFile, float scale);
    void parseSkeleton(const Json& root, float scale);
    void parseSkin(const Json& skin, float scale);
    void parseAnimation(const std::string& name, const Json& animation, float scale,
                        std::set<std::string>& unsupported);
    bool loadAtlas(const std::string& atlasFile);
    void logMissingRegions(const std::string& atlasFile) const;
    int findBone(const std::string& name) const;
    int findAnimation(const std::string& name) const;
    // Takes a valid index only; findAnimation()'s -1 must be caught before this is called.
    float duration(int animation) const {
        return animations[static_cast<size_t>(animation)].duration;
    }
    void ensurePose();
    void applyAnimation(const AnimationData& animation, float time);
};

// While the file is being parsed this sees only the bones read so far. The check for duplicates
// and the rule that parents come first both rely on that.
int SkeletonAnimation::Impl::findBone(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int SkeletonAnimation::Impl::findAnimation(const std::string& name) const {
    for (size_t i = 0; i < animations.size(); ++i) {
        if (animations[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// The result says whether the skeleton data was read, not whether it can be drawn. A missing or
// broken atlas still returns true.
bool SkeletonAnimation::Impl::load(const std::string& jsonFile, const std::string& atlasFile,
                                   float scale) {
    file = jsonFile;
    const std::string path = fileUtils().fullPathForFilename(jsonFile);
    std::string bytes;
    if (path.empty() || !FileUtils::readFile(path, bytes)) {
        log("skeleton: missing file \"%s\"; the skeleton is empty", jsonFile.c_str());
        return false;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, which is tested next.
    const Json root = Json::parse(bytes, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        log("skeleton %s: %s; the skeleton is empty", jsonFile.c_str(),
            root.is_discarded() ? "not valid JSON" : "not a JSON object");
        return false;
    }
    // The handler takes std::exception, so errors thrown by the JSON library end up here along
    // with FormatError. The three lists are cleared because parsing may have filled some of them
    // before it failed.
    try {
        parseSkeleton(root, scale);
    } catch (const std::exception& e) {
        log("skeleton %s: %s; the skeleton is empty", jsonFile.c_str(), e.what());
        bones.clear();
        slots.clear();
        animations.clear();
        return false;
    }
    // ensurePose() assigns by index and does not resize, so the pose list gets its size here, once
    // the bone count is final.
    pose.assign(bones.size(), Pose{});
    loaded = true;
    // Without its atlas the skeleton still animates; it only draws nothing.
    if (!loadAtlas(atlasFile)) {
        // loadAtlas() can fail after it has added pages, so both are emptied. Empty regions are
        // what makes draw() return early.
        pages.clear();
        regions.clear();
    }
    return true;
}

// The order of the sections matters: slots look up bones, the skin looks up slots, and animations
// look up bones, each by names already read.
void SkeletonAnimation::Impl::parseSkeleton(const Json& root, float scale) {
    if (const Json& info = member(root, "skeleton", Json::value_t::object); !info.is_null()) {
        const std::string version = text(info, "spine");
        int major = 0;
        const auto [end, ec] =
            std::from_chars(version.data(), version.data() + version.size(), major);
        // Parsing stops at the first dot: "3.8.99" gives 3 and the short way round, "4.1" gives 4
        // and literal keys. With no version, or one that does not start with a number, the keys
        // are taken literally.
        shortestRotation = ec == std::errc() && end != version.data() && major < 4;
    }
    for (const Json& b : member(root, "bones", Json::value_t::array)) {
        if (!b.is_object()) throw FormatError("a bone is not an object");
        BoneData bone;
        bone.name = text(b, "name");
        if (bone.name.empty()) throw FormatError("a bone has no name");
        if (findBone(bone.name) >= 0) throw FormatError("bone \"" + bone.name + "\" twice");
        const std::string parent = text(b, "parent");
        if (!parent.empty()) {
            // Parents come first in the file, which is what lets poses be built in one pass.
            bone.parent = findBone(parent);
            if (bone.parent < 0) {
                throw FormatError("bone \"" + bone.name + "\" names no earlier bone \"" + parent +
                                  "\" as its parent");
            }
        }
        // Only lengths take the load scale; angles and scale factors have no length in them. As
        // child positions are relative to their parents, scaling each offset scales the whole
        // figure: at 0.5 a bone at x = 40 moves to 20.
        bone.x = number(b, "x", 0) * scale;
        bone.y = number(b, "y", 0) * scale;
        bone.rotation = number(b, "rotation", 0);
        bone.scaleX = number(b, "scaleX", 1);
        bone.scaleY = number(b, "scaleY", 1);
        bones.push_back(std::move(bone));
    }

    for (const Json& s : member(root, "slots", Json::value_t::array)) {
        if (!s.is_object()) throw FormatError("a slot is not an object");
        SlotData slot;
        slot.name = text(s, "name");
        const std::string bone = text(s, "bone");
        // A slot must have a bone, since draw() uses this index unchecked.
        slot.bone = findBone(bone);
        if (slot.bone < 0)
            throw FormatError("slot \"" + slot.name + "\" has no bone \"" + bone + "\"");
        slot.attachment = text(s, "attachment");
        if (const std::string color = text(s, "color"); !color.empty())
            slot.color = parseColor(color);
        const std::string blend = text(s, "blend", "normal");
        // Any blend name other than "additive" leaves the slot at Alpha.
        if (blend == "additive") slot.blend = BlendMode::Additive;
        slots.push_back(std::move(slot));
    }

    // 3.8 and later list skins as an array of {name, attachments}; older files as an object.
    const auto skinsIt = root.find("skins");
    // Points into the document or at member()'s shared null, so nothing is copied and the pointer
    // holds until this function returns.
    const Json* skin = nullptr;
    if (skinsIt != root.end() && skinsIt->is_array()) {
        for (const Json& entry : *skinsIt) {
            if (!entry.is_object()) throw FormatError("a skin is not an object");
            // The first skin is a stand-by until one named "default" turns up. Skins "red",
            // "default" give "default"; "red", "blue" give "red".
            if (!skin || text(entry, "name") == "default") skin = &entry;
            if (text(entry, "name") == "default") break;
        }
        if (skin) skin = &member(*skin, "attachments", Json::value_t::object);
    } else if (skinsIt != root.end() && skinsIt->is_object()) {
        // In the object form the value under the skin's name is the attachment table itself, with
        // no "attachments" level to step into. Without a "default" the first skin in file order is
        // used.
        if (auto it = skinsIt->find("default"); it != skinsIt->end()) {
            skin = &*it;
        } else if (!skinsIt->empty()) {
            skin = &skinsIt->begin().value();
        }
    } else if (skinsIt != root.end() && !skinsIt->is_null()) {
        throw FormatError("\"skins\" is neither an array nor an object");
    }
    if (skin && !skin->is_null()) parseSkin(*skin, scale);

    // Shared by all the animations, so each kind is named once in a single log line, however many
    // animations use it.
    std::set<std::string> unsupported;
    for (const auto& [name, animation] :
         member(root, "animations", Json::value_t::object).items()) {
        if (!animation.is_object())
            throw FormatError("animation \"" + name + "\" is not an object");
        parseAnimation(name, animation, scale, unsupported);
    }
    if (!unsupported.empty()) {
        std::string kinds;
        for (const std::string& k : unsupported) kinds += (kinds.empty() ? "" : ", ") + k;
        log("skeleton %s: timelines not played: %s", file.c_str(), kinds.c_str());
    }
}

void SkeletonAnimation::Impl::parseSkin(const Json& skin, float scale) {
    if (!skin.is_object()) throw FormatError("a skin's attachments are not an object");
    for (const auto& [slotName, entries] : skin.items()) {
        // Clang before 16 cannot capture a structured binding in a lambda, so it gets a name.
        const std::string& wanted = slotName;
        auto slot = std::find_if(slots.begin(), slots.end(),
                                 [&wanted](const SlotData& s) { return s.name == wanted; });
        // An unknown slot costs only its own attachments; it is logged and the rest of the skin is
        // still read.
        if (slot == slots.end()) {
            log("skeleton %s: skin names unknown slot \"%s\"", file.c_str(), slotName.c_str());
            continue;
        }
        if (!entries.is_object()) throw FormatError("slot \"" + slotName + "\" in the skin");
        for (const auto& [key, a] : entries.items()) {
            if (!a.is_object()) throw FormatError("attachment \"" + key + "\" is not an object");
            const std::string type = text(a, "type", "region");
            // A skipped attachment is not stored, so a slot that shows it finds nothing in its map
            // and is passed over in draw().
            if (type != "region") {
                log("skeleton %s: attachment \"%s\" is a %s; only regions are drawn", file.c_str(),
                    key.c_str(), type.c_str());
                continue;
            }
            RegionAttachment region;
            // The atlas region is named by "path", else "name", else the attachment's key. Both
            // lookups run even when "path" is there, so a "name" of the wrong type still throws.
            region.region = text(a, "path", text(a, "name", key));
            region.x = number(a, "x", 0) * scale;
            region.y = number(a, "y", 0) * scale;
            region.rotation = number(a, "rotation", 0);
            region.scaleX = number(a, "scaleX", 1);
            region.scaleY = number(a, "scaleY", 1);
            region.width = number(a, "width", 0) * scale;
            region.height = number(a, "height", 0) * scale;
            if (const std::string color = text(a, "color"); !color.empty()) {
                region.color = parseColor(color);
            }
            // Stored under the key, not the region name, because the slot's attachment string
            // refers to the key.
            slot->attachments[key] = std::move(region);
        }
    }
}

void SkeletonAnimation::Impl::parseAnimation(const std::string& name, const Json& animation,
                                             float scale, std::set<std::string>& unsupported) {
    AnimationData data;
    data.name = name;
    // Taken from the whole animation before anything is filtered out below.
    data.duration = lastKeyTime(animation);
    for (const auto& [kind, value] : animation.items()) {
        if (kind != "bones") unsupported.insert(kind);
    }
    for (const auto& [boneName, timelines] :
         member(animation, "bones", Json::value_t::object).items()) {
        const int bone = findBone(boneName);
        // The timelines of an unknown bone are dropped with a log line, though their key times
        // still count in the duration.
        if (bone < 0) {
            log("skeleton %s: animation \"%s\" moves unknown bone \"%s\"", file.c_str(),
                name.c_str(), boneName.c_str());
            continue;
        }
        if (!timelines.is_object())
            throw FormatError("bone \"" + boneName + "\" in \"" + name + "\"");
        for (const auto& [type, keys] : timelines.items()) {
            BoneTimeline timeline;
            timeline.bone = bone;
            if (type == "rotate") {
                timeline.kind = TimelineKind::Rotate;
            } else if (type == "translate") {
                timeline.kind = TimelineKind::Translate;
            } else if (type == "scale") {
                timeline.kind = TimelineKind::Scale;
            } else {
                // The prefix keeps bone timelines apart from top-level kinds in the log, as in
                // "bone shear".
                unsupported.insert("bone " + type);
                continue;
            }
            if (!keys.is_array()) throw FormatError("\"" + type + "\" keys are not an array");
            // A component left out of a key means no change from the setup pose: factor 1 for
            // scale, offset 0 otherwise.
            const float fallback = timeline.kind == TimelineKind::Scale ? 1.0f : 0.0f;
            for (const Json& k : keys) {
                if (!k.is_object()) throw FormatError("a key is not an object");
                Key key;
                key.time = number(k, "time", 0);
                // Angles are in degrees and take no load scale. "value" is looked up first and
                // serves as the fallback for "angle", so a key with neither is 0, the setup angle.
                if (timeline.kind == TimelineKind::Rotate) {
                    // "angle" up to 3.8, "value" from 4.0 on.
                    key.x = number(k, "angle", number(k, "value", 0));
                } else {
                    // Translate keys are lengths and must shrink or grow with the bone positions;
                    // scale keys are plain factors.
                    const float factor = timeline.kind == TimelineKind::Translate ? scale : 1.0f;
                    key.x = number(k, "x", fallback) * factor;
                    key.y = number(k, "y", fallback) * factor;
                }
                const auto curve = k.find("curve");
                // Only the string "stepped" changes anything; with any other curve the bone moves
                // to the next key at an even rate.
                key.stepped = curve != k.end() && curve->is_string() && *curve == "stepped";
                timeline.keys.push_back(key);
            }
            // applyAnimation() finds its keys by binary search, which needs them sorted. A stable
            // sort keeps keys with equal times in file order, so the last of them is the one that
            // counts from that time on.
            std::stable_sort(timeline.keys.begin(), timeline.keys.end(),
                             [](const Key& a, const Key& b) { return a.time < b.time; });
            // Empty timelines are left out to keep front() and back() valid. The animation itself
            // is added even with no timelines, so it can still be listed and played.
            if (!timeline.keys.empty()) data.timelines.push_back(std::move(timeline));
        }
    }
    animations.push_back(std::move(data));
}

bool SkeletonAnimation::Impl::loadAtlas(const std::string& atlasFile) {
    const std::string path = fileUtils().fullPathForFilename(atlasFile);
    std::string bytes;
    if (path.empty() || !FileUtils::readFile(path, bytes)) {
        log("skeleton %s: missing atlas \"%s\"; nothing is drawn", file.c_str(), atlasFile.c_str());
        return false;
    }
    AtlasText atlas = parseAtlas(bytes);
    if (!atlas.error.empty()) {
        log("skeleton %s: atlas \"%s\" %s; nothing is drawn", file.c_str(), atlasFile.c_str(),
            atlas.error.c_str());
        return false;
    }
    // Keeps the trailing slash: "a/b/c.atlas" gives "a/b/". Without a slash find_last_of returns
    // npos, adding 1 wraps to 0, and the folder is empty.
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    for (const AtlasPageName& name : atlas.pages) {
        AtlasPage page;
        page.name = name.name;
        // The page image sits beside the atlas when the search paths do not hold it.
        const bool onSearchPaths = fileUtils().isFileExist(page.name);
        const std::string beside = folder + page.name;
        // The path beside the atlas is used only when the plain name is not found and the file is
        // really there. If neither exists, the plain name is asked for.
        page.texture = textureCache().addImage(
            onSearchPaths || !fileUtils().isFileExist(beside) ? page.name : beside);
        if (!page.texture) {
            log("skeleton %s: atlas \"%s\" line %d: page image \"%s\" cannot be loaded",
                file.c_str(), atlasFile.c_str(), name.line, page.name.c_str());
        }
        pages.push_back(std::move(page));
    }
    // A cut atlas can keep a region's name and lose the lines after it.
    if (!atlas.unsized.empty()) {
        log("skeleton %s: atlas \"%s\" gives no size for %zu region(s), \"%s\" first; they are "
            "not drawn",
            file.c_str(), atlasFile.c_str(), atlas.unsized.size(), atlas.unsized.front().c_str());
    }
    for (const std::string& name : atlas.rotated) {
        log("skeleton %s: atlas region \"%s\" is rotated; it is drawn as packed", file.c_str(),
            name.c_str());
    }
    // Moves the table out of the parse result, so logMissingRegions() must run after this line, as
    // it searches the member.
    regions = std::move(atlas.regions);
    if (regions.empty()) {
        log("skeleton %s: atlas \"%s\" holds no regions; nothing is drawn", file.c_str(),
            atlasFile.c_str());
        return false;
    }
    logMissingRegions(atlasFile);
    return true;
}

// A cut atlas still parses; what it lost shows as attachments with no region.
void SkeletonAnimation::Impl::logMissingRegions(const std::string& atlasFile) const {
    // Counts attachments, not distinct names: two slots that need the same lost region count as 2.
    // Attachments that no slot shows at the moment are included.
    int missing = 0;
    std::string first;
    for (const SlotData& slot : slots) {
        for (const auto& [name, attachment] : slot.attachments) {
            if (regions.count(attachment.region)) continue;
            if (missing++ == 0) first = attachment.region;
        }
    }
    if (missing > 0) {
        log("skeleton %s: atlas \"%s\" lacks %d region(s) the skeleton draws, \"%s\" first",
            file.c_str(), atlasFile.c_str(), missing, first.c_str());
    }
}

// Writes only the bone values that have a timeline, each worked out from the setup pose. A later
// track therefore replaces an earlier one's value and does not blend with it. The world matrices
// are left for ensurePose().
void SkeletonAnimation::Impl::applyAnimation(const AnimationData& animation, float time) {
    for (const BoneTimeline& timeline : animation.timelines) {
        const std::vector<Key>& keys = timeline.keys;
        // Before its first key a timeline leaves the bone in its setup pose.
        if (time < keys.front().time) continue;
        // Starts from the last key, which holds once the time has passed it; the block below
        // replaces these when a later key exists.
        float x = keys.back().x, y = keys.back().y;
        // Finds the first key strictly later than the time. The check against the first key
        // guarantees there is one before it, so stepping back by one is valid.
        const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                           [](float t, const Key& k) { return t < k.time; });
        if (next != keys.end()) {
            const Key& from = *(next - 1);
            const float span = next->time - from.time;
            // The span test keeps the division away from zero; a stepped key stays at t = 0 and so
            // at its own value.
            const float t = from.stepped || span <= 0 ? 0.0f : (time - from.time) / span;
            float dx = next->x - from.x;
            if (timeline.kind == TimelineKind::Rotate && shortestRotation) {
                // Brings the turn into -180 up to but not including 180. From 240 to 0, dx is
                // -240; floor(-240 / 360 + 0.5) is -1, so dx becomes 120 and the bone goes on in
                // the same direction. Halfway it is at 300.
                dx -= 360.0f * std::floor(dx / 360.0f + 0.5f);
            }
            x = from.x + dx * t;
            y = from.y + (next->y - from.y) * t;
        }
        const BoneData& setup = bones[static_cast<size_t>(timeline.bone)];
        Pose& bone = pose[static_cast<size_t>(timeline.bone)];
        // Rotation and position add to the setup pose, scale multiplies it: setup rotation 30 with
        // key 15 gives 45, setup scaleX 2 with key 0.5 gives 1.
        switch (timeline.kind) {
            case TimelineKind::Rotate:
                bone.rotation = setup.rotation + x;
                break;
            case TimelineKind::Translate:
                bone.x = setup.x + x;
                bone.y = setup.y + y;
                break;
            case TimelineKind::Scale:
                bone.scaleX = setup.scaleX * x;
                bone.scaleY = setup.scaleY * y;
                break;
        }
    }
}

// Builds the pose only when someone asks for it, so several track changes in a row cost one
// rebuild. The bone queries and draw() call this before they read the pose.
void SkeletonAnimation::Impl::ensurePose() {
    if (!poseDirty) return;
    poseDirty = false;
    // Every frame starts from the setup pose, so bones only the previous animation moved do not
    // keep its last values.
    for (size_t i = 0; i < bones.size(); ++i) {
        const BoneData& b = bones[i];
        pose[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY, {}};
    }
    for (const auto& [index, track] : tracks) {
        const TrackEntry& entry = track.current;
        // An entry still waiting out its delay moves nothing.
        if (entry.time < 0) continue;
        const float length = duration(entry.animation);
        double time = entry.time;
        // A loop wraps: 2.5 s in an animation of 1 s plays at 0.5. Otherwise the time stops at the
        // end and the last pose is held. The length test matters because fmod by 0 gives NaN.
        if (entry.loop && length > 0) {
            time = std::fmod(time, static_cast<double>(length));
        } else {
            time = std::min(time, static_cast<double>(length));
        }
        applyAnimation(animations[static_cast<size_t>(entry.animation)], static_cast<float>(time));
    }
    // Needs its own pass after the tracks, since local values are final only then. The parent's
    // matrix is already done when a child reads it, because its index is lower.
    for (size_t i = 0; i < bones.size(); ++i) {
        Pose& p = pose[i];
        const Affine local = localTransform(p.x, p.y, p.rotation, p.scaleX, p.scaleY);
        const int parent = bones[i].parent;
        p.world = parent < 0 ? local : pose[static_cast<size_t>(parent)].world * local;
    }
}

SkeletonAnimation::SkeletonAnimation() : impl_(std::make_unique<Impl>()) {}

// Defined here, where Impl is a complete type; unique_ptr needs that to delete it.
SkeletonAnimation::~SkeletonAnimation() = default;

// Returns a node even when loading fails; it then has no bones or animations and draws nothing.
// Callers that care ask isLoaded().
SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonFile,
                                                         const std::string& atlasFile,
                                                         float scale) {
    auto* skeleton = Node::create<SkeletonAnimation>();
    skeleton->impl_->load(jsonFile, atlasFile, scale);
    return skeleton;
}

bool SkeletonAnimation::isLoaded() const {
    return impl_->loaded;
}

// Starts from time 0 even if the same animation is already playing, and drops whatever was queued.
// On failure the track is left as it was.
bool SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    const int animation = impl_->findAnimation(name);
    if (animation < 0 || track < 0) {
        log("skeleton %s: no animation \"%s\" for track %d; nothing played", impl_->file.c_str(),
            name.c_str(), track);
        return false;
    }
    Track& t = impl_->tracks[track];
    t.queue.clear();
    t.current = {animation, loop, 0, 0};
    impl_->poseDirty = true;
    return true;
}

bool SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    const int animation = impl_->findAnimation(name);
    if (animation < 0 || track < 0) {
        log("skeleton %s: no animation \"%s\" for track %d; nothing queued", impl_->file.c_str(),
            name.c_str(), track);
        return false;
    }
    auto it = impl_->tracks.find(track);
    if (it == impl_->tracks.end()) {
        // An unused track has nothing to wait for, so the entry becomes current at once. The delay
        // is stored as negative time: 0.5 starts the clock at -0.5. A negative delay counts as 0
        // here.
        impl_->tracks[track].current = {animation, loop, -std::max(0.0, static_cast<double>(delay)),
                                        0};
        impl_->poseDirty = true;
        return true;
    }
    Track& t = it->second;
    // After an entry of 2 s, a delay of 0 gives a start at 2, -0.5 gives 1.5 and 3 gives 3. For a
    // looping entry the length is that of one pass, so with delay 0 the new one follows the first
    // pass.
    const TrackEntry& previous = t.queue.empty() ? t.current : t.queue.back();
    // A delay of 0 or less counts from the end of the previous entry's animation.
    double startAt = delay > 0 ? delay : impl_->duration(previous.animation) + delay;
    // After an entry that has already ended the new one starts now, not part-way through.
    if (t.queue.empty()) startAt = std::max(startAt, t.current.time);
    // If the current entry of 2 s has already run for 5 s, the start is raised to 5. Only the
    // first in the queue needs this, as the clocks of queued entries have not begun.
    t.queue.push_back({animation, loop, 0, startAt});
    return true;
}

// With no tracks left, the next pose is the setup pose.
void SkeletonAnimation::clearTracks() {
    impl_->tracks.clear();
    impl_->poseDirty = true;
}

void SkeletonAnimation::clearTrack(int track) {
    impl_->tracks.erase(track);
    impl_->poseDirty = true;
}

// Also names an entry that is still waiting out its delay. An unused track gives an empty string.
std::string SkeletonAnimation::getCurrentAnimation(int track) const {
    const auto it = impl_->tracks.find(track);
    if (it == impl_->tracks.end()) return {};
    return impl_->animations[static_cast<size_t>(it->second.current.animation)].name;
}

// This is running time, not the position in the animation: a looping 2 s animation reports 5 after
// 5 s. A waiting entry reports 0.
double SkeletonAnimation::getTrackTime(int track) const {
    const auto it = impl_->tracks.find(track);
    return it == impl_->tracks.end() ? 0.0 : std::max(0.0, it->second.current.time);
}

std::vector<std::pair<std::string, float>> SkeletonAnimation::getAnimations() const {
    std::vector<std::pair<std::string, float>> out;
    out.reserve(impl_->animations.size());
    for (const AnimationData& a : impl_->animations) out.emplace_back(a.name, a.duration);
    return out;
}

void SkeletonAnimation::setTimeScale(float scale) {
    // Negative scales become 0, so track times do not run backwards; 0 freezes them.
    impl_->timeScale = std::max(0.0f, scale);
}

// Gives the values relative to the parent bone. Being const does not stop the rebuild, since it
// happens behind the impl_ pointer. For an unknown bone, out is left untouched.
bool SkeletonAnimation::getBonePose(const std::string& bone, BonePose& out) const {
    const int index = impl_->findBone(bone);
    if (index < 0) return false;
    impl_->ensurePose();
    const Pose& p = impl_->pose[static_cast<size_t>(index)];
    out = {{p.x, p.y}, p.rotation, p.scaleX, p.scaleY};
    return true;
}

bool SkeletonAnimation::getBoneTransform(const std::string& bone, Affine& out) const {
    const int index = impl_->findBone(bone);
    if (index < 0) return false;
    impl_->ensurePose();
    // In the skeleton node's space; to reach the scene it must still be combined with the node's
    // own transform.
    out = impl_->pose[static_cast<size_t>(index)].world;
    return true;
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void SkeletonAnimation::update(double dt) {
    const double step = dt * impl_->timeScale;
    for (auto& [index, track] : impl_->tracks) {
        track.current.time += step;
        // A loop, because one long step can pass several entries. At 1.9 with the next start at 2,
        // a step of 0.6 leaves 0.5 for the new entry; if the one after starts at 0.3, it takes
        // over with 0.2. Carrying the overshoot keeps the sequence in time whatever the frame
        // rate.
        while (!track.queue.empty() && track.current.time >= track.queue.front().startAt) {
            const double overshoot = track.current.time - track.queue.front().startAt;
            track.current = track.queue.front();
            track.current.time = overshoot;
            track.queue.pop_front();
        }
    }
    // Without tracks the pose cannot change with time, so it is not rebuilt.
    if (!impl_->tracks.empty()) impl_->poseDirty = true;
}

void SkeletonAnimation::draw(Renderer& renderer, const Affine& world, const DrawState& state) {
    if (!impl_->loaded || impl_->regions.empty()) return;
    impl_->ensurePose();
    const Color4B tint = drawColor(state);
    for (const SlotData& slot : impl_->slots) {
        if (slot.attachment.empty()) continue;
        const auto a = slot.attachments.find(slot.attachment);
        // A slot is skipped on its own when its attachment, region or texture is missing; the
        // others are still drawn.
        if (a == slot.attachments.end()) continue;
        const RegionAttachment& attachment = a->second;
        const auto r = impl_->regions.find(attachment.region);
        if (r == impl_->regions.end()) continue;
        const AtlasRegion& region = r->second;
        const Texture* texture = impl_->pages[static_cast<size_t>(region.page)].texture.get();
        // The original size is the divisor just below, so a region with no size must be left out
        // here.
        if (!texture || region.original.width <= 0 || region.original.height <= 0) continue;

        // The attachment's box is the original image; the packed pixels sit at their offset.
        const float sx = attachment.width / region.original.width;
        const float sy = attachment.height / region.original.height;
        // Moves the quad from the attachment's centre to its lower-left corner, plus the trimmed
        // margin. With width 100 and an original 50 wide, sx is 2, and an offset of 5 gives -50 +
        // 10 = -40.
        const Affine corner = {1,
                               0,
                               0,
                               1,
                               -attachment.width * 0.5f + region.offset.x * sx,
                               -attachment.height * 0.5f + region.offset.y * sy};
        const Affine local = localTransform(attachment.x, attachment.y, attachment.rotation,
                                            attachment.scaleX, attachment.scaleY);
        // Read from right to left: corner, attachment, bone, then the node in the scene. The order
        // cannot be changed, as each step works in the space of the next.
        const Affine m = world * impl_->pose[static_cast<size_t>(slot.bone)].world * local * corner;
        // Only the packed part is drawn, at the same factor: with sx 2 a packed width of 40 covers
        // 80.
        const Size size{region.rect.size.width * sx, region.rect.size.height * sy};

        // Node tint, slot colour and attachment colour multiply channel by channel, so 255 in any
        // of them changes nothing and an alpha of 0 in any of them gives 0.
        const Color4B color = {mul8(mul8(tint.r, slot.color.r), attachment.color.r),
                               mul8(mul8(tint.g, slot.color.g), attachment.color.g),
                               mul8(mul8(tint.b, slot.color.b), attachment.color.b),
                               mul8(mul8(tint.a, slot.color.a), attachment.color.a)};
        drawTexturedQuad(renderer, texture, m, size, region.rect, color, false, false, slot.blend);
    }
}

}  // namespace engine
