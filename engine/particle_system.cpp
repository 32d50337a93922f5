// Particle systems from particle-designer property lists: loading, simulation and drawing.
#include "engine/particle_system.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <pugixml.hpp>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/random.h"

namespace engine {
namespace {

// Blend factors as particle designer writes them (OpenGL enums).
constexpr int kGlOne = 1;
constexpr int kGlSrcAlpha = 770;
constexpr int kGlOneMinusSrcAlpha = 771;

// A finish size of -1 keeps the start size for the particle's whole life.
constexpr float kSameAsStartSize = -1.0f;

// What emit draws each particle from. A field with a Var partner means a range around the value:
// life 2 with lifeVar 0.5 gives lives from 1.5 to 2.5. Angles are in degrees here, and times in
// seconds. The default maxParticles of 0 makes emissionRate return 0, so a system whose file
// failed to load emits nothing. A negative duration means emission has no time limit.
struct Definition {
    int maxParticles = 0;
    float duration = -1;
    bool radial = false;
    float life = 0, lifeVar = 0;
    float speed = 0, speedVar = 0;
    float angle = 0, angleVar = 0;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    Vec2 positionVar;
    float startSize = 0, startSizeVar = 0;
    float finishSize = kSameAsStartSize, finishSizeVar = 0;
    float rotationStart = 0, rotationStartVar = 0;
    float rotationEnd = 0, rotationEndVar = 0;
    float startColor[4] = {1, 1, 1, 1}, startColorVar[4] = {0, 0, 0, 0};
    float finishColor[4] = {1, 1, 1, 0}, finishColorVar[4] = {0, 0, 0, 0};
    float maxRadius = 0, maxRadiusVar = 0;
    float minRadius = 0, minRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    BlendMode blend = BlendMode::Alpha;
    ParticlePositionType positionType = ParticlePositionType::Free;
    std::string textureFileName;
    std::string textureImageData;
};

// The delta fields are rates per second, worked out at birth so that a value reaches its end just
// as the life runs out. Life is brought up to date in each update, but the position, colour, size
// and rotation are only as recent as movedTo, so call catchUp before reading them.
struct Particle {
    Vec2 pos;    // from the emission point, in the emitter's local units
    Vec2 start;  // Free: the emitter's world origin at emission
    Vec2 base;   // radial mode: the offset of the circle's centre
    Vec2 dir;
    float radialAccel = 0;
    float tangentialAccel = 0;
    float angle = 0;  // radial mode, radians
    float angularSpeed = 0;
    float radius = 0;
    float deltaRadius = 0;
    float color[4] = {};
    float deltaColor[4] = {};
    float size = 0;
    float deltaSize = 0;
    float rotation = 0;
    float deltaRotation = 0;
    float life = 0;
    uint64_t movedTo = 0;  // the steps of the system's clock its motion has been through
};

// Each call advances the shared generator. Adding, dropping or reordering draws in emit therefore
// changes the numbers that every later user of that generator gets.
float randomM11() {
    return sharedRandom().uniformReal(-1.0f, 1.0f);
}

// A damaged file asking for millions of particles would stall the game or exhaust memory.
constexpr int kMostParticles = ParticleSystem::kMostParticles;
// Numbers beyond this are no designer's intent.
constexpr float kLargestNumber = 1e9f;

// The plist's dictionary as numbers and strings; <true/> and <false/> read as 1 and 0.
struct Values {
    std::map<std::string, float> numbers;
    std::map<std::string, std::string> strings;

    float number(const char* key, float fallback = 0) const {
        auto it = numbers.find(key);
        return it == numbers.end() ? fallback : it->second;
    }
    // Designer files spell some variances short ("radialAccelVariance").
    float number(const char* key, const char* alias, float fallback) const {
        // The main spelling wins when both are present; the alias is looked up only when the main
        // key is absent, and the fallback is used when neither is there.
        auto it = numbers.find(key);
        if (it != numbers.end()) return it->second;
        return number(alias, fallback);
    }
    bool has(const char* key) const { return numbers.count(key) > 0; }
    std::string string(const char* key) const {
        auto it = strings.find(key);
        return it == strings.end() ? std::string() : it->second;
    }
};

// Returns false, with `out` untouched, when the file cannot be read, parsed or recognised as a
// plist. A single unusable number does not fail the load: its key stays out of the map, so
// makeDefinition later uses that key's fallback.
bool readValues(const std::string& name, const std::string& path, Values& out) {
    std::string bytes;
    if (!FileUtils::readFile(path, bytes)) {
        log("particles: cannot read \"%s\"", name.c_str());
        return false;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size());
    if (!parsed) {
        log("particles: \"%s\" is not a property list (%s)", name.c_str(), parsed.description());
        return false;
    }
    const pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        log("particles: \"%s\" has no <plist><dict>", name.c_str());
        return false;
    }
    // Keys and values are siblings in a plist, so each value is the node right after its key.
    // Types not handled below, such as nested arrays, are passed over. A key with no value is
    // followed by the next key, which matches no type either, and the loop then carries on from
    // there. A repeated key keeps its last value.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        const pugi::xml_node value = key.next_sibling();
        if (!value) break;
        const std::string k = key.text().get();
        const std::string type = value.name();
        if (type == "real" || type == "integer") {
            // Text that does not start with a number reads as 0, while one too large for a float
            // reads as infinity and is caught by the check below.
            const float number = std::strtof(value.text().get(), nullptr);
            // Out-of-range values would make later whole-number conversions undefined.
            if (!std::isfinite(number) || std::fabs(number) > kLargestNumber) {
                log("particles: \"%s\" has an unusable %s (%s); it is ignored", name.c_str(),
                    k.c_str(), value.text().get());
                continue;
            }
            out.numbers[k] = number;
        } else if (type == "true" || type == "false") {
            out.numbers[k] = type == "true" ? 1.0f : 0.0f;
        } else if (type == "string") {
            out.strings[k] = value.text().get();
        }
    }
    return true;
}

// Builds each key from the prefix and the channel, such as "startColor" + "Red" = "startColorRed".
// Channels fall back one by one, so a file may give some and leave out others.
void readColor(const Values& v, const char* prefix, float out[4], const float fallback[4]) {
    static const char* const kChannels[4] = {"Red", "Green", "Blue", "Alpha"};
    for (int c = 0; c < 4; ++c) {
        out[c] = v.number((std::string(prefix) + kChannels[c]).c_str(), fallback[c]);
    }
}

Definition makeDefinition(const std::string& name, const Values& v) {
    Definition d;
    const float wanted = v.number("maxParticles");
    // Clamped while still a float, then cut to a whole number: -5 becomes 0 and 99.7 becomes 99. A
    // result of 0 turns emission off through emissionRate.
    d.maxParticles = static_cast<int>(std::clamp(wanted, 0.0f, static_cast<float>(kMostParticles)));
    if (wanted > kMostParticles) {
        log("particles: \"%s\" asks for %.0f particles; it gets %d", name.c_str(), wanted,
            kMostParticles);
    }
    d.duration = v.number("duration", -1);
    // Radial mode needs a value that truncates to 1; a missing key or another number selects the
    // gravity mode, with speed and accelerations.
    d.radial = static_cast<int>(v.number("emitterType")) == 1;
    d.life = v.number("particleLifespan");
    d.lifeVar = v.number("particleLifespanVariance");
    d.speed = v.number("speed");
    d.speedVar = v.number("speedVariance");
    d.angle = v.number("angle");
    d.angleVar = v.number("angleVariance");
    d.gravity = {v.number("gravityx"), v.number("gravityy")};
    d.radialAccel = v.number("radialAcceleration");
    d.radialAccelVar = v.number("radialAccelerationVariance", "radialAccelVariance", 0);
    d.tangentialAccel = v.number("tangentialAcceleration");
    d.tangentialAccelVar = v.number("tangentialAccelerationVariance", "tangentialAccelVariance", 0);
    d.positionVar = {v.number("sourcePositionVariancex"), v.number("sourcePositionVariancey")};
    d.startSize = v.number("startParticleSize");
    d.startSizeVar = v.number("startParticleSizeVariance");
    d.finishSize = v.number("finishParticleSize", kSameAsStartSize);
    d.finishSizeVar = v.number("finishParticleSizeVariance");
    d.rotationStart = v.number("rotationStart");
    d.rotationStartVar = v.number("rotationStartVariance");
    d.rotationEnd = v.number("rotationEnd");
    d.rotationEndVar = v.number("rotationEndVariance");
    // An untouched Definition supplies the colour fallbacks: start opaque white, finish
    // transparent white, variances zero. A file that names no colours thus fades its particles out
    // over their lives.
    const Definition defaults;
    readColor(v, "startColor", d.startColor, defaults.startColor);
    readColor(v, "startColorVariance", d.startColorVar, defaults.startColorVar);
    readColor(v, "finishColor", d.finishColor, defaults.finishColor);
    readColor(v, "finishColorVariance", d.finishColorVar, defaults.finishColorVar);
    d.maxRadius = v.number("maxRadius");
    d.maxRadiusVar = v.number("maxRadiusVariance");
    d.minRadius = v.number("minRadius");
    d.minRadiusVar = v.number("minRadiusVariance");
    d.rotatePerSecond = v.number("rotatePerSecond");
    d.rotatePerSecondVar = v.number("rotatePerSecondVariance");
    // The conversion to int cannot overflow, because readValues has dropped numbers beyond
    // kLargestNumber. Missing factors give 770/771, which is ordinary alpha.
    const int src = static_cast<int>(v.number("blendFuncSource", kGlSrcAlpha));
    const int dst = static_cast<int>(v.number("blendFuncDestination", kGlOneMinusSrcAlpha));
    // 1/771 (premultiplied) and 770/771 both draw as ordinary alpha; a destination of 1 adds.
    d.blend = dst == kGlOne && (src == kGlOne || src == kGlSrcAlpha) ? BlendMode::Additive
                                                                     : BlendMode::Alpha;
    if (v.has("positionType")) {
        switch (static_cast<int>(v.number("positionType"))) {
            case 1:
                d.positionType = ParticlePositionType::Relative;
                break;
            case 2:
                d.positionType = ParticlePositionType::Grouped;
                break;
            default:
                d.positionType = ParticlePositionType::Free;
                break;
        }
    }
    d.textureFileName = v.string("textureFileName");
    d.textureImageData = v.string("textureImageData");
    return d;
}

// Collects six bits per character and emits a byte whenever eight are waiting. For "TWFu", T is 19
// and W is 22, so the buffer holds 19 * 64 + 22 = 1238 in 12 bits; shifting right by 4 gives 77,
// the letter M, and 4 bits wait for the next character. Both the standard and the URL-safe
// alphabet are accepted, and leftover bits at the end are dropped.
std::string decodeBase64(const std::string& text) {
    std::string out;
    uint32_t buffer = 0;
    int bits = 0;
    for (const char ch : text) {
        int value = -1;
        if (ch >= 'A' && ch <= 'Z')
            value = ch - 'A';
        else if (ch >= 'a' && ch <= 'z')
            value = ch - 'a' + 26;
        else if (ch >= '0' && ch <= '9')
            value = ch - '0' + 52;
        else if (ch == '+' || ch == '-')
            value = 62;
        else if (ch == '/' || ch == '_')
            value = 63;
        if (value < 0) continue;  // padding and line breaks
        // Old bits fall off the top of the 32-bit buffer, which does no harm: fewer than eight
        // unread bits are left after each round, and the mask below keeps just the byte wanted.
        buffer = (buffer << 6) | static_cast<uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

// The deflate stream inside a gzip member (RFC 1952), decoded with stb's inflater.
bool gunzip(const std::string& in, std::string& out) {
    constexpr unsigned char kExtra = 4, kName = 8, kComment = 16, kHeaderCrc = 2;
    // The fixed header takes 10 bytes and the trailer 8, so nothing shorter than 18 can be a
    // member. Byte 2 is the compression method, where 8 means deflate. The caller has already
    // matched the two leading signature bytes.
    if (in.size() < 18 || static_cast<unsigned char>(in[2]) != 8) return false;
    const auto flags = static_cast<unsigned char>(in[3]);
    size_t at = 10;
    if (flags & kExtra) {
        if (at + 2 > in.size()) return false;
        // The extra field starts with its own length, low byte first: bytes 5 and 1 mean 5 + 256 =
        // 261, so `at` moves from 10 to 273.
        at += 2 +
              (static_cast<unsigned char>(in[at]) | (static_cast<unsigned char>(in[at + 1]) << 8));
    }
    // The name comes before the comment in the header, so the order of this list matters. If the
    // closing zero is absent, `at` ends past the input and the bounds check after the skips
    // rejects the data.
    for (const unsigned char zeroEnded : {kName, kComment}) {
        if (!(flags & zeroEnded)) continue;
        while (at < in.size() && in[at] != '\0') ++at;
        ++at;
    }
    if (flags & kHeaderCrc) at += 2;
    if (at >= in.size()) return false;
    int length = 0;
    // The range passed still includes the gzip trailer; the inflater stops at the end of the
    // deflate stream. The result is a malloc block owned by this function, so it is copied out and
    // then freed.
    char* data =
        stbi_zlib_decode_noheader_malloc(in.data() + at, static_cast<int>(in.size() - at), &length);
    if (!data) return false;
    out.assign(data, static_cast<size_t>(length));
    std::free(data);
    return true;
}

// Turns the base64 text into a texture, unpacking it first if it starts with the gzip signature;
// other data goes to the image decoder as it is. Returns null after logging when a stage fails,
// and such a failure is not cached here.
TexturePtr decodeEmbeddedTexture(const std::string& name, const std::string& key,
                                 const std::string& base64) {
    // Looked up before any decoding, so creating the same effect again skips the base64, gzip and
    // image work.
    if (TexturePtr cached = textureCache().find(key)) return cached;
    std::string bytes = decodeBase64(base64);
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
        static_cast<unsigned char>(bytes[1]) == 0x8B) {
        std::string unpacked;
        if (!gunzip(bytes, unpacked)) {
            log("particles: the embedded texture of \"%s\" is not readable gzip data",
                name.c_str());
            return nullptr;
        }
        bytes.swap(unpacked);
    }
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string why;
    if (!decodeImage(bytes, w, h, rgba, why)) {
        log("particles: the embedded texture of \"%s\" is not a PNG image (%s)", name.c_str(),
            why.c_str());
        return nullptr;
    }
    return textureCache().addImageData(key, w, h, std::move(rgba));
}

std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The named image on the search paths, else beside the plist, else the embedded image.
TexturePtr loadTexture(const std::string& name, const std::string& plistPath, const Definition& d) {
    const std::string& file = d.textureFileName;
    if (!file.empty()) {
        // For "fx/spark.png" named by "/res/a/fire.plist", the candidates are "fx/spark.png",
        // "/res/a/fx/spark.png" and "spark.png". The first that exists settles the matter; neither
        // the later ones nor the embedded image are then tried.
        const std::string candidates[] = {file, directoryOf(plistPath) + "/" + file,
                                          baseName(file)};
        for (const std::string& candidate : candidates) {
            if (fileUtils().isFileExist(candidate)) return textureCache().addImage(candidate);
        }
    }
    if (!d.textureImageData.empty()) {
        return decodeEmbeddedTexture(name, "particles-embedded:" + plistPath, d.textureImageData);
    }
    log("particles: \"%s\" names no texture that can be found (\"%s\"); it draws nothing",
        name.c_str(), file.c_str());
    return nullptr;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

// The simulation behind a ParticleSystem. Each update emits, records the step and ages the
// particles, while their motion waits in `pending` until catchUp replays it. The order of
// `particles` means nothing, since update fills the gap left by a dead one with the last.
struct ParticleSystem::Impl {
    Definition def;
    std::vector<Particle> particles;
    // Seconds saved up towards the next emission; what is left after a batch carries over to the
    // next update.
    float emitCounter = 0;
    float elapsed = 0;

    // The rate that keeps about maxParticles alive at once: 100 particles living 2 seconds need 50
    // per second. The floor on life avoids dividing by zero, so a life of 0 with 100 particles
    // gives 6000 per second.
    float emissionRate() const {
        if (def.maxParticles <= 0) return 0;
        return static_cast<float>(def.maxParticles) / std::max(def.life, 1.0f / 60.0f);
    }

    void emit(Vec2 worldOrigin) {
        const Definition& d = def;
        Particle p;
        // A variance larger than the life can push this below zero, so it stops at 0. The rates
        // then use 0 instead of dividing by zero, and the particle dies when update ages it.
        p.life = std::max(0.0f, d.life + d.lifeVar * randomM11());
        const float invLife = p.life > 0 ? 1.0f / p.life : 0.0f;
        p.pos = {d.positionVar.x * randomM11(), d.positionVar.y * randomM11()};
        p.start = worldOrigin;
        for (int c = 0; c < 4; ++c) {
            const float from = clamp01(d.startColor[c] + d.startColorVar[c] * randomM11());
            const float to = clamp01(d.finishColor[c] + d.finishColorVar[c] * randomM11());
            p.color[c] = from;
            p.deltaColor[c] = (to - from) * invLife;
        }
        p.size = std::max(0.0f, d.startSize + d.startSizeVar * randomM11());
        // Without a finish size deltaSize stays 0, and no random number is drawn for it.
        if (d.finishSize != kSameAsStartSize) {
            const float end = std::max(0.0f, d.finishSize + d.finishSizeVar * randomM11());
            p.deltaSize = (end - p.size) * invLife;
        }
        p.rotation = d.rotationStart + d.rotationStartVar * randomM11();
        const float endRotation = d.rotationEnd + d.rotationEndVar * randomM11();
        p.deltaRotation = (endRotation - p.rotation) * invLife;
        const float angle = degreesToRadians(d.angle + d.angleVar * randomM11());
        if (!d.radial) {
            const float speed = d.speed + d.speedVar * randomM11();
            p.dir = Vec2{std::cos(angle), std::sin(angle)} * speed;
            p.radialAccel = d.radialAccel + d.radialAccelVar * randomM11();
            p.tangentialAccel = d.tangentialAccel + d.tangentialAccelVar * randomM11();
        } else {
            // Radial mode circles around the random offset, with the radius running from maxRadius
            // to minRadius: from 100 to 0 in 2 seconds is -50 per second. The minus signs put
            // angle 0 to the left of the centre. catchUp uses the same formula and must keep
            // matching it.
            p.base = p.pos;
            p.radius = d.maxRadius + d.maxRadiusVar * randomM11();
            const float endRadius = d.minRadius + d.minRadiusVar * randomM11();
            p.deltaRadius = (endRadius - p.radius) * invLife;
            p.angle = angle;
            p.angularSpeed =
                degreesToRadians(d.rotatePerSecond + d.rotatePerSecondVar * randomM11());
            p.pos = p.base + Vec2{-std::cos(p.angle), -std::sin(p.angle)} * p.radius;
        }
        // Marks the steps recorded before birth as done, so catchUp does not replay them on this
        // particle.
        p.movedTo = steps;
        particles.push_back(p);
    }

    // The system's clock: steps taken, and those not yet applied to the particles' motion,
    // as runs of equal steps. Only a particle's life must be counted every step (emission
    // depends on how many are alive); where they are and how they look is needed only to
    // draw them, so motion waits until then. A game running without drawing (tests,
    // replays) then pays little for its particles, and a drawn one pays the same as before:
    // the steps are applied in the same order, with the same numbers.
    struct Run {
        float dt;
        uint32_t count;
    };
    uint64_t steps = 0;
    // The clock value at which the first waiting run begins. This plus the counts in `pending`
    // equals `steps`, and catchUp depends on that to place each run.
    uint64_t pendingFrom = 0;
    std::vector<Run> pending;
    // Runs kept waiting at most; past this (a system never drawn with uneven steps) the
    // motion catches up.
    static constexpr size_t kMostPendingRuns = 256;

    // Ages every particle by one step; false for one that has died.
    static bool age(Particle& p, float dt) {
        p.life -= dt;
        return p.life > 0;
    }

    void recordStep(float dt) {
        // Compared exactly, since a merged run replays one dt for its whole count; merging steps
        // that are merely close would change the motion.
        if (!pending.empty() && pending.back().dt == dt) {
            ++pending.back().count;
        } else {
            pending.push_back({dt, 1});
        }
        // The clock must advance before catchUp runs, because catchUp stamps the particles and
        // pendingFrom with `steps` as the point reached.
        ++steps;
        if (pending.size() > kMostPendingRuns) catchUp();
    }

    // Applies the waiting steps to every particle's motion.
    void catchUp() {
        if (pending.empty()) return;
        for (Particle& p : particles) {
            uint64_t at = pendingFrom;
            for (const Run& run : pending) {
                const uint64_t end = at + run.count;
                // Starting at movedTo skips the steps from before birth. With pendingFrom 10, runs
                // of 3 and 2 steps and a particle with movedTo 12, the first run covers steps 10
                // to 12 and moves it once, and the second moves it twice.
                for (uint64_t k = std::max(at, p.movedTo); k < end; ++k) move(p, run.dt);
                at = end;
            }
            if (def.radial)
                p.pos = p.base + Vec2{-std::cos(p.angle), -std::sin(p.angle)} * p.radius;
            p.movedTo = steps;
        }
        pending.clear();
        pendingFrom = steps;
    }

    // Drops the waiting steps along with the particles they were meant for. The clock itself keeps
    // counting, and pendingFrom joins it so that new particles start in line.
    void clear() {
        particles.clear();
        pending.clear();
        pendingFrom = steps;
    }

    // One step of a live particle's motion. In radial mode its point follows from its angle
    // and radius, set once the steps are through.
    void move(Particle& p, float dt) const {
        if (!def.radial) {
            Vec2 radial;
            // At the emission point itself there is no outward direction, so the division by a
            // zero length is skipped.
            const float len = p.pos.length();
            if (len > 0) radial = p.pos / len;
            // The outward direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1). A
            // negative acceleration pushes the other way.
            const Vec2 tangential = Vec2{-radial.y, radial.x} * p.tangentialAccel;
            // Velocity changes first and the position then uses the new velocity; swapping the two
            // lines would alter every path.
            p.dir += (radial * p.radialAccel + tangential + def.gravity) * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.angularSpeed * dt;
            p.radius += p.deltaRadius * dt;
        }
        for (int c = 0; c < 4; ++c) p.color[c] = clamp01(p.color[c] + p.deltaColor[c] * dt);
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
    }
};

ParticleSystem::ParticleSystem() : impl_(std::make_unique<Impl>()) {}

ParticleSystem::~ParticleSystem() = default;

// Returns a node even when loading fails: it has no particles to emit and draws nothing, so
// callers need no null check. Like other created nodes it starts in the pool and needs a parent to
// outlive the frame.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = Node::create<ParticleSystem>();
    system->file_ = plistFile;
    const std::string path = fileUtils().fullPathForFilename(plistFile);
    if (path.empty()) {
        log("particles: missing file \"%s\"", plistFile.c_str());
        return system;
    }
    Values values;
    if (!readValues(plistFile, path, values)) return system;
    Impl& s = *system->impl_;
    s.def = makeDefinition(plistFile, values);
    // From here on update and draw read these copies, not the ones in `def`; the emission rate and
    // blend mode still come from `def`.
    system->duration_ = s.def.duration;
    system->positionType_ = s.def.positionType;
    system->texture_ = loadTexture(plistFile, path, s.def);
    system->active_ = true;
    return system;
}

// Ends emission but leaves living particles to play out, unlike resetSystem, which removes them at
// once and starts over.
void ParticleSystem::stopSystem() {
    active_ = false;
    impl_->elapsed = duration_;
    impl_->emitCounter = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    impl_->elapsed = 0;
    impl_->emitCounter = 0;
    impl_->clear();
}

int ParticleSystem::getParticleCount() const {
    // Needs no catchUp, because deaths are handled in each update and do not wait for drawing.
    return static_cast<int>(impl_->particles.size());
}

void ParticleSystem::setTexture(TexturePtr texture) {
    texture_ = std::move(texture);
}

void ParticleSystem::setTexture(const std::string& file) {
    texture_ = textureCache().addImage(file);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::update(double dt) {
    Impl& s = *impl_;
    const auto step = static_cast<float>(dt);
    const float rate = s.emissionRate();
    if (active_ && rate > 0) {
        const float interval = 1.0f / rate;
        const auto max = static_cast<size_t>(s.def.maxParticles);
        // Time is saved only while there is room. A full system would otherwise build up a backlog
        // and release it in a burst as particles die.
        if (s.particles.size() < max) s.emitCounter += step;
        if (s.emitCounter > interval && s.particles.size() < max) {
            const Vec2 origin = convertToWorldSpace({0, 0});
            // With an interval of 0.02 and 0.05 seconds saved, two particles are emitted and 0.01
            // stays for the next update. The whole batch shares one origin.
            while (s.particles.size() < max && s.emitCounter > interval) {
                s.emit(origin);
                s.emitCounter -= interval;
            }
        }
        // Checked after emission, so the step that reaches the duration still emits; a duration of
        // 0 therefore gets one update's worth of particles.
        s.elapsed += step;
        if (duration_ >= 0 && s.elapsed >= duration_) stopSystem();
    }
    // Comes after emission so that newborns, stamped with the count before this step, move through
    // it as well as age by it.
    s.recordStep(step);
    for (size_t i = 0; i < s.particles.size();) {
        if (Impl::age(s.particles[i], step)) {
            ++i;
        } else {
            // The last particle takes the dead one's place, and `i` stays put so that the moved
            // one is aged too.
            s.particles[i] = s.particles.back();
            s.particles.pop_back();
        }
    }
    // One rule, whatever the history: finite, not emitting, nothing alive.
    if (autoRemove_ && duration_ >= 0 && !active_ && s.particles.empty() && getParent()) {
        // A finite system gets here both after running out its duration and after stopSystem, once
        // the last particle is gone. One with a negative duration stays in the tree even when
        // stopped.
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const Affine& world, const DrawState& state) {
    Impl& s = *impl_;
    if (!texture_ || s.particles.empty()) return;
    // Must come before any particle is read below, since their positions and looks may be many
    // steps behind.
    s.catchUp();
    // Relative and Grouped particles both live in the emitter's local space and move with it;
    // Free ones keep the world point they were born at.
    const bool free = positionType_ == ParticlePositionType::Free;
    // A Free particle's birth point goes from world to local here and back through `world` below,
    // which cancels the emitter's movement. If an unscaled emitter was at x = 100 at birth and is
    // now at 150, the point becomes -50 locally and lands on 100 again.
    const Affine toLocal = free ? getWorldToNodeTransform() : Affine{};
    const Color4B tint = drawColor(state);
    const auto channel = [](float v, uint8_t m) {
        // Scales the tint's channel by the particle's: 0.5 with a tint of 255 gives 127.5, rounded
        // to 128. The clamp keeps the result within a byte.
        return static_cast<uint8_t>(std::lround(clamp01(v) * static_cast<float>(m)));
    };
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(s.particles.size() * 4);
    indices.reserve(s.particles.size() * 6);
    for (const Particle& p : s.particles) {
        if (p.size <= 0) continue;
        const Vec2 centre = free ? toLocal.apply(p.start) + p.pos : p.pos;
        const float half = p.size * 0.5f;
        const float rad = degreesToRadians(p.rotation);
        const float cs = std::cos(rad), sn = std::sin(rad);
        // Clockwise in a y-up space, like node rotation.
        const auto corner = [&](float x, float y) {
            return world.apply(centre + Vec2{x * cs + y * sn, -x * sn + y * cs});
        };
        const Color4B color{channel(p.color[0], tint.r), channel(p.color[1], tint.g),
                            channel(p.color[2], tint.b), channel(p.color[3], tint.a)};
        // Skipped particles add no vertices, so the base index comes from the vertex count and not
        // from the particle's place. The second quad starts at 4 and uses 4, 5, 6 and 4, 6, 7.
        const int first = static_cast<int>(vertices.size());
        // The bottom corners take v = 1 and the top ones v = 0, because the image's first row is
        // its top while y points up here.
        vertices.push_back({corner(-half, -half), {0, 1}, color});
        vertices.push_back({corner(half, -half), {1, 1}, color});
        vertices.push_back({corner(half, half), {1, 0}, color});
        vertices.push_back({corner(-half, half), {0, 0}, color});
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    // Reached with nothing to draw when all the living particles have shrunk to size 0.
    if (indices.empty()) return;
    renderer.drawTriangles(texture_.get(), vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()), s.def.blend);
}

}  // namespace engine
