// The desktop host: SDL's URL opener, copies into the pictures folder, the photo notice banner.
#include "app/host_desktop.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "engine/durable_file.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/node.h"
#include "game/core/globals.h"

#ifdef _WIN32
#include "app/windows/windows_shell.h"
#include "engine/platform/windows_files.h"
#include "engine/platform/windows_folders.h"
#endif

namespace app {
namespace fs = std::filesystem;
namespace {

// The trailing space belongs to the stem. The copy that builds a name and the scan that reads
// numbers back both use it, so a saved "Tovani Care 7.png" counts in the next scan.
constexpr const char* kPictureStem = "Tovani Care ";
// Every copy's temporary starts so, whichever number it is saved under.
constexpr const char* kPictureTemporaryStem = "Tovani Care.png";
constexpr const char* kBannerFont = "ARLRDBD.TTF";
constexpr float kBannerFontSize = 28;
constexpr engine::Vec2 kBannerCentre{568, 588};
constexpr engine::Size kBannerSize{600, 64};
// Must stay below half the box's height: 64 / 2 - 22 leaves 10, so the corner centres still lie
// inside the box.
constexpr float kBannerRadius = 22;
constexpr int kCornerSegments = 8;
constexpr engine::Color4B kBannerColor{24, 64, 128, 225};

// A given reader replaces the process environment entirely. A variable set to an empty string
// counts as unset, so callers test only for null.
const char* readEnv(const EnvReader& env, const char* name) {
    const char* v = env ? env(name) : std::getenv(name);
    return v && *v ? v : nullptr;
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file ("" when absent), $HOME expanded.
std::string picturesFromUserDirs(const std::string& file, const std::string& home) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::string_view l = line;
        while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
        constexpr std::string_view key = "XDG_PICTURES_DIR=";
        if (l.substr(0, key.size()) != key) continue;
        l.remove_prefix(key.size());
        // A value without its opening or closing quote is skipped, and the search goes on with
        // later lines.
        if (l.size() < 2 || l.front() != '"') continue;
        const size_t close = l.find('"', 1);
        if (close == std::string_view::npos) continue;
        std::string value(l.substr(1, close - 1));
        // With a home of /home/user, "$HOME/Photos" loses its first five characters and becomes
        // /home/user/Photos.
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        // A pictures folder that is the home folder itself means "not set up".
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        // Both sides lose their trailing slashes before they are compared, so "$HOME/" still
        // matches the home folder. The loops keep the last character, which leaves a bare "/"
        // intact.
        std::string bareHome = home;
        while (bareHome.size() > 1 && bareHome.back() == '/') bareHome.pop_back();
        // A relative path is refused as well. The empty result ends the search here and sends
        // picturesFolder on to its default.
        if (value.empty() || value.front() != '/' || value == bareHome) return {};
        return value;
    }
    return {};
}

// Returns the number in a saved picture's name, or 0 for a name of another form, which leaves the
// caller's maximum unchanged. For "Tovani Care 12.png" the stem takes 12 of the 18 characters and
// ".png" takes 4, leaving the two digits "12".
int pictureNumber(const std::string& name) {
    const std::string stem = kPictureStem;
    // The strict length test guarantees at least one character between stem and extension, so the
    // subtraction below cannot wrap around.
    if (name.size() <= stem.size() + 4 || name.rfind(stem, 0) != 0 || !name.ends_with(".png"))
        return 0;
    const std::string digits = name.substr(stem.size(), name.size() - stem.size() - 4);
    // Nine digits at most keep the value within an int, since atoi has no defined result beyond
    // that range. Longer numbers count as 0.
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    return std::atoi(digits.c_str());
}

}  // namespace

std::string picturesFolder(const EnvReader& env) {
#ifdef _WIN32
    // Windows keeps the folder's place itself (the user may have moved it).
    const std::string known = engine::platform::windowsPicturesFolder();
    if (!known.empty()) return known;
#endif
    const char* homeEnv = readEnv(env, "HOME");
    const std::string home = homeEnv ? homeEnv : ".";
    // The environment variable wins over the user-dirs.dirs file and is returned as given, without
    // the file's $HOME expansion.
    if (const char* direct = readEnv(env, "XDG_PICTURES_DIR")) return direct;
    const char* configEnv = readEnv(env, "XDG_CONFIG_HOME");
    const std::string config = configEnv ? configEnv : home + "/.config";
    const std::string fromFile = picturesFromUserDirs(config + "/user-dirs.dirs", home);
    if (!fromFile.empty()) return fromFile;
    return home + "/Pictures";
}

std::string copyIntoPictures(const std::string& source, const std::string& folder) {
    std::string bytes;
    // The source is read first, so a missing picture neither creates the folder nor uses up a
    // number.
    if (!engine::FileUtils::readFile(source, bytes)) {
        engine::log("host: no picture to save at %s", source.c_str());
        return {};
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    int highest = 0;
    // Opening the folder sets ec afresh, so a failed create_directories shows up only if the
    // folder cannot be opened, in the check after the loop.
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        // Gaps are not refilled: with pictures 1 and 5 present, the next one is 6.
        highest = std::max(highest, pictureNumber(e.path().filename().string()));
    }
    if (ec) {
        engine::log("host: cannot use the pictures folder %s: %s", folder.c_str(),
                    ec.message().c_str());
        return {};
    }
    // A copy cut off by a kill left its temporary; one an hour old belongs to no copy under way.
    engine::removeLeftovers(folder, {engine::temporariesOf(kPictureTemporaryStem)});
    // Each name is tried with a rename that refuses to replace, so "never overwrite" holds
    // even against another copy saving at the same moment; the bytes and the name are synced
    // before the notice says the picture is saved.
    for (int n = highest + 1; n < highest + 1000; ++n) {
        const std::string target =
            (fs::path(folder) / (kPictureStem + std::to_string(n) + ".png")).string();
        const engine::DurableWrite written =
            engine::writeFileDurably(target, bytes, engine::IfExists::Keep, kPictureTemporaryStem);
        // Only a name that is already taken moves on to the next number. Other failures end the
        // copy below.
        if (written.failedStep == "rename" && written.error == std::errc::file_exists) continue;
        if (!written.inPlace()) {
            engine::log("host: cannot write %s: %s failed: %s", target.c_str(),
                        written.failedStep.c_str(), written.error.message().c_str());
            return {};
        }
        // The picture already stands under its final name here, so a failed folder sync is logged
        // but still counts as saved.
        if (!written.complete()) {
            engine::log("host: saved %s but syncing its folder failed: %s", target.c_str(),
                        written.error.message().c_str());
        }
        return target;
    }
    // Reached after 999 numbers in a row turned out to be taken.
    engine::log("host: no free picture name in %s", folder.c_str());
    return {};
}

Banner::~Banner() {
    clear();
}

void Banner::clear() {
    delete label_;
    label_ = nullptr;
    // A negative end time makes isShowing false for any clock reading from zero up.
    until_ = -1;
}

void Banner::show(const std::string& text, double now) {
    until_ = now + kSeconds;
    // Repeating the same text only extends the time and keeps the label. After clear() the label
    // is null, so even the same text builds a new one.
    if (label_ && text == text_) return;
    text_ = text;
    delete label_;
    label_ = engine::Label::createWithTTF(text, kBannerFont, kBannerFontSize);
    if (label_) {
        // Takes the label over from the node pool, because the banner deletes it itself.
        engine::nodePool().release(label_);
        label_->setPosition(kBannerCentre);
        label_->setTextColor({255, 255, 255, 255});
    }
}

void Banner::draw(engine::Renderer& renderer, double now) {
    if (!isShowing(now)) return;
    const double left = until_ - now;
    // Full strength until the last 0.3 s, then a linear fade: with 0.06 s left alpha is 0.2, and
    // the box's own 225 becomes 45.
    const float alpha = left < kFadeSeconds ? static_cast<float>(left / kFadeSeconds) : 1.0f;
    // The game's layers undo the exact-fit stretch the same way, so the box keeps its shape.
    const engine::Affine fit{mrXscale, 0, 0, mrYscale, 568 * (1 - mrXscale), 320 * (1 - mrYscale)};

    engine::Color4B color = kBannerColor;
    color.a = static_cast<uint8_t>(std::lround(color.a * alpha));
    std::vector<engine::Vertex> vertices;
    std::vector<int> indices;
    // Vertex 0 is the centre of a triangle fan, and the rim starts at index 1.
    vertices.push_back({fit.apply(kBannerCentre), {}, color});
    const float hw = kBannerSize.width / 2 - kBannerRadius,
                hh = kBannerSize.height / 2 - kBannerRadius;
    // The order must match the angles below: corner c sweeps from c * 90 to (c + 1) * 90 degrees,
    // so the rim runs round the box without crossing itself.
    const engine::Vec2 corners[4] = {{hw, hh}, {-hw, hh}, {-hw, -hh}, {hw, -hh}};
    for (int c = 0; c < 4; ++c) {
        // Both ends of each arc are included, giving 9 points per corner. The straight sides come
        // from joining one arc's last point to the next arc's first.
        for (int s = 0; s <= kCornerSegments; ++s) {
            const float angle =
                (static_cast<float>(c) + static_cast<float>(s) / kCornerSegments) * engine::kPi / 2;
            const engine::Vec2 p = kBannerCentre + corners[c] +
                                   engine::Vec2{std::cos(angle), std::sin(angle)} * kBannerRadius;
            vertices.push_back({fit.apply(p), {}, color});
        }
    }
    const int rim = static_cast<int>(vertices.size()) - 1;
    // With 36 rim points the modulo closes the fan: the last triangle is 0, 36, 1.
    for (int i = 0; i < rim; ++i) indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % rim});
    renderer.drawTriangles(nullptr, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()),
                           engine::BlendMode::Alpha);
    // The label gets the same fit and alpha as the box, so the two stretch and fade together. If
    // no label could be made, the box appears without text.
    if (label_) label_->visit(renderer, fit, {alpha, engine::Color3B::white()});
}

// The banner is held by reference and must outlive the host.
DesktopHost::DesktopHost(Links links, Banner& banner, std::function<double()> clock,
                         UrlOpener opener)
    : links_(std::move(links)),
      banner_(banner),
      clock_(std::move(clock)),
      opener_(std::move(opener)) {
    if (!opener_) {
#ifdef _WIN32
        opener_ = openInBrowser;
#else
        // SDL_OpenURL returns 0 on success, while an opener here reports success as true.
        opener_ = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
#endif
    }
}

void DesktopHost::openUrl(const std::string& url) {
    if (url.empty()) {
        engine::log("host: no address to open");
        return;
    }
    // The desktop's opener would just as well start a program or open a local file it is named,
    // and the addresses can come from flags or the environment.
    if (!isWebAddress(url)) {
        engine::log("host: not a web address, not opened: %s", url.c_str());
        return;
    }
    if (!opener_(url)) engine::log("host: cannot open %s: %s", url.c_str(), SDL_GetError());
}

void DesktopHost::openMoreGames() {
    // Goes through openUrl so that the configured link passes the same empty and web address
    // checks.
    openUrl(links_.moreGames);
}

void DesktopHost::saveImageToGallery(const std::string& fileName) {
    // Without a set folder the lookup runs again at each save.
    const std::string folder = pictures_.empty() ? picturesFolder() : pictures_;
    const std::string saved =
        copyIntoPictures(engine::fileUtils().writablePath() + fileName, folder);
    if (!saved.empty()) engine::log("host: picture saved as %s", saved.c_str());
}

void DesktopHost::showPhotoNotice() {
    // The clock must share its time base with the `now` passed to Banner::draw, or the notice ends
    // at the wrong moment. Without a clock, it is shown as from time 0.
    banner_.show(kPhotoNoticeText, clock_ ? clock_() : 0.0);
}

}  // namespace app
