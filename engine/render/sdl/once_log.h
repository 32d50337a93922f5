// SDL's failures logged once each, so that a frame failing the same way every frame logs once.
#pragma once

#include <SDL.h>

#include <string>
#include <unordered_set>

#include "engine/log.h"

namespace engine {

class OnceLog {
  public:
    // Logs "renderer: `what`: " and SDL's error the first time `what` is reported.
    void report(const char* what) {
        if (!reported_.insert(what).second) return;
        log("renderer: %s: %s", what, SDL_GetError());
    }

  private:
    std::unordered_set<std::string> reported_;
};

}  // namespace engine
