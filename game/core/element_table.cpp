// The non-template half of the element tables: names, files, positions and node set-up.
#include "game/core/element_table.h"

#include "engine/button.h"
#include "engine/director.h"
#include "engine/grid_node.h"
#include "engine/menu.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "game/core/ripple.h"
#include "game/core/shared.h"
#include "game/core/sprite_helpers.h"

namespace game {

namespace {

// A function-local static is built on the first call, so a table registered during another file's
// static initialization finds the vector ready, whatever order the files start in.
std::vector<ElementTableRecord>& tables() {
    static std::vector<ElementTableRecord> all;
    return all;
}

}  // namespace

const std::vector<ElementTableRecord>& elementTables() {
    return tables();
}

namespace element_detail {

// Keeps only the pointers: `screen` must outlive the program's use of the list, as a string
// literal does, and no row is described until a caller runs `describe`.
void registerTable(const char* screen, std::vector<ElementSummary> (*describe)()) {
    tables().push_back({screen, describe});
}

// Positions win over files, and files over `copies`; a count of zero or less still gives one node.
// With 3 positions and `copies` 5 the result is 3. A row giving both lists needs at least as many
// files as positions, because `fileOf` indexes by copy.
int copiesOf(int copies, size_t positions, size_t files) {
    if (positions > 0) return static_cast<int>(positions);
    if (files > 0) return static_cast<int>(files);
    return copies > 0 ? copies : 1;
}

std::string fileOf(const char* file, std::span<const char* const> files, int copy,
                   int firstFileNumber) {
    if (!files.empty()) return files[static_cast<size_t>(copy)];
    std::string name = file ? file : "";
    const auto mark = name.find("%d");
    // Only the first "%d" is replaced: "a%d.png" with copy 0 and first number 1 becomes "a1.png".
    if (mark != std::string::npos) name.replace(mark, 2, std::to_string(copy + firstFileNumber));
    return name;
}

engine::Vec2 positionOf(engine::Vec2 position, std::span<const engine::Vec2> positions,
                        engine::Vec2 shift, bool atWindowCentre, int copy, Pin pin) {
    // The centre overrides everything else: position, shift and pin are ignored here.
    if (atWindowCentre) {
        const engine::Size win = engine::Director::get().getWinSize();
        return {win.width * 0.5f, win.height * 0.5f};
    }
    const engine::Vec2 at = positions.empty() ? position : positions[static_cast<size_t>(copy)];
    return pinned(at + shift, pin);
}

std::string nameOf(const char* name, int copyCount, int copy, int firstIndex) {
    // Three copies from index 1 are named [1] to [3]; a single copy gets a suffix only when its
    // first index is not 0.
    if (copyCount == 1 && firstIndex == 0) return name;
    return std::string(name) + "[" + std::to_string(copy + firstIndex) + "]";
}

// Each case creates the node and attaches it to `parent`; the settings after the switch apply to
// every kind. Flip is read for sprites only, and a rippling grid takes no file or scale.
engine::Node* buildNode(const NodeSettings& s, engine::Node* parent) {
    engine::Node* node = nullptr;
    switch (s.kind) {
        case ElementKind::Sprite: {
            engine::Sprite* sprite =
                createSprite(parent, s.file, s.position, s.scaleX, s.scaleY, s.z);
            sprite->setFlippedX(s.flippedX);
            node = sprite;
            break;
        }
        case ElementKind::Particles: {
            engine::ParticleSystem* particles = engine::ParticleSystem::create(s.file);
            // Screens stop and restart these and keep them in fields: they must outlive a
            // finished emission.
            particles->setAutoRemoveOnFinish(false);
            particles->setPosition(s.position);
            particles->setScale(s.scaleX, s.scaleY);
            parent->addChild(particles, s.z);
            node = particles;
            break;
        }
        case ElementKind::RipplingGrid:
            node = addRipplingGrid(parent, s.name, s.position, s.z);
            break;
        case ElementKind::Button: {
            engine::Button* button = engine::Button::create(s.file);
            button->setPosition(s.position);
            button->setScale(s.scaleX, s.scaleY);
            parent->addChild(button, s.z);
            node = button;
            break;
        }
        case ElementKind::Menu: {
            auto* item = engine::MenuItemImage::create(s.file, s.file,
                                                       [press = s.press](engine::MenuItemImage*) {
                                                           if (press) press();
                                                       });
            item->setName(s.itemName);
            // Scale goes to the item, while position, rotation, visibility and opacity go to the
            // menu around it. `buildElements` fetches the item for `keepItem` as the menu's first
            // child.
            item->setScale(s.scaleX, s.scaleY);
            node = engine::Menu::createWith(item);
            node->setPosition(s.position);
            parent->addChild(node, s.z);
            break;
        }
        case ElementKind::Container:
            node = engine::Node::create<engine::Node>();
            node->setPosition(s.position);
            node->setScale(s.scaleX, s.scaleY);
            parent->addChild(node, s.z);
            break;
    }
    node->setName(s.name);
    node->setRotation(s.rotation);
    node->setVisible(s.visible);
    node->setOpacity(s.opacity);
    node->setTag(s.tag);
    return node;
}

}  // namespace element_detail

}  // namespace game
