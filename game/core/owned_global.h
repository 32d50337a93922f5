// The per-screen pointer globals (`Spa_Setting`, `Food_Hint`, ...): a screen sets its global
// when it builds its layer and clears it on destruction only if the global still names that
// layer, because the next copy of the screen, built during the fade, has already put its own
// there.
#pragma once

namespace game {

template <typename T>
class OwnedGlobal {
  public:
    explicit OwnedGlobal(T*& global) : global_(global) {}
    ~OwnedGlobal() {
        if (own_ && global_ == own_) global_ = nullptr;
    }
    OwnedGlobal(const OwnedGlobal&) = delete;
    OwnedGlobal& operator=(const OwnedGlobal&) = delete;

    T* set(T* layer) {
        own_ = layer;
        global_ = layer;
        return layer;
    }
    T* get() const { return own_; }
    T* operator->() const { return own_; }

  private:
    T*& global_;
    T* own_ = nullptr;
};

}  // namespace game
