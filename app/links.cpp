// Where the store page, the privacy policy and the more-games page are, by flag, environment or
// default.
#include "app/links.h"

#include <cctype>
#include <cstdlib>

namespace app {
namespace {

// Resolves where each page is and tells web addresses from other strings. resolveLinks starts from
// defaultLinks and runs pick once for each page, so a flag for one page leaves the other two to
// their own variable or default. get then picks a resolved string by reference, so it lasts as
// long as its Links. isWebAddress looks at the scheme and not at the host.
std::string pick(const std::optional<std::string>& flag, const char* variable, const EnvReader& env,
                 std::string fallback) {
    if (flag && !flag->empty()) return *flag;
    const char* fromEnv = env ? env(variable) : std::getenv(variable);
    // An empty variable counts as unset, like an empty flag, so neither can blank an address.
    if (fromEnv && *fromEnv) return fromEnv;
    return fallback;
}

}  // namespace

const std::string& Links::get(engine::Link which) const {
    switch (which) {
        case engine::Link::StorePage:
            return storePage;
        case engine::Link::PrivacyPolicy:
            return privacyPolicy;
        case engine::Link::MoreGames:
            return moreGames;
    }
    return storePage;
}

Links defaultLinks() {
    return {"https://example.com/tovani-care/store", "https://example.com/tovani-care/privacy",
            "https://example.com/tovani-care/more-games"};
}

bool isWebAddress(std::string_view url) {
    const size_t colon = url.find("://");
    if (colon == std::string_view::npos || url.size() == colon + 3) return false;
    std::string scheme(url.substr(0, colon));
    // tolower is undefined for negative values, hence the cast to unsigned char first.
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https";
}

Links resolveLinks(const std::optional<std::string>& storeFlag,
                   const std::optional<std::string>& privacyFlag,
                   const std::optional<std::string>& moreGamesFlag, const EnvReader& env) {
    const Links defaults = defaultLinks();
    return {pick(storeFlag, "TOVANI_STORE_URL", env, defaults.storePage),
            pick(privacyFlag, "TOVANI_PRIVACY_URL", env, defaults.privacyPolicy),
            pick(moreGamesFlag, "TOVANI_MORE_GAMES_URL", env, defaults.moreGames)};
}

}  // namespace app
