// The web addresses the game can open (store page, privacy policy, more games) and their defaults.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/host.h"

namespace app {

struct Links {
    std::string storePage;
    std::string privacyPolicy;
    std::string moreGames;

    const std::string& get(engine::Link which) const;
};

// The addresses used when neither a flag nor the environment gives one.
Links defaultLinks();

// A flag wins over the environment (TOVANI_STORE_URL, TOVANI_PRIVACY_URL,
// TOVANI_MORE_GAMES_URL), which wins over the default. `env` reads a variable (null or
// empty when unset); it is std::getenv unless a test gives its own.
using EnvReader = std::function<const char*(const char*)>;
Links resolveLinks(const std::optional<std::string>& storeFlag,
                   const std::optional<std::string>& privacyFlag,
                   const std::optional<std::string>& moreGamesFlag, const EnvReader& env = {});

// Whether `url` is an http or https address: the only kind handed to a browser by a shell
// that would also run a program or open a file given its name.
bool isWebAddress(std::string_view url);

}  // namespace app
