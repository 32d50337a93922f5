// A screen's elements as a const table, and the build step that lays them out row by row.
//
// A row describes one node or an array of copies: one copy per entry of `positions` or
// `files`, or `copies` of them. Copy k is named "name[k + firstIndex]", so dumps and scripts
// use the design's own numbering; "%d" in `file` is replaced by k + firstFileNumber. A row's
// `keep` stores the node in the screen's field (copy k in element k of an array field), its
// `parent` picks the node it is added to (the screen layer when none is given).
//
//     const Element<MommySpa> kSpaElements[] = {
//         {.name = "mommy", .file = "Spa_mommy.png", .position = {581, 26},
//          .keep = keep<&MommySpa::mommy>},
//         ...
//     };
//     buildElements(*this, kSpaElements);
#pragma once

#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math.h"
#include "engine/node.h"
#include "game/core/fit.h"

namespace game {

// A RipplingGrid is a container whose children sway in the rippling backdrop's waves; a
// Button is a pressable picture (its listener is the screen's to add).
// A Menu row is an image item (the same image when pressed) in its own menu: the row names and
// places the menu, `itemName` names the item and `press` is what a press calls.
enum class ElementKind { Sprite, Particles, Container, RipplingGrid, Button, Menu };

template <typename Screen>
struct Element {
    using Keep = void (*)(Screen&, int copy, engine::Node* node);
    using ParentOf = engine::Node* (*)(Screen&);
    using Press = void (Screen::*)();

    const char* name;
    ElementKind kind = ElementKind::Sprite;
    const char* file = nullptr;               // "%d" is the copy's file number
    std::span<const char* const> files = {};  // one file per copy instead
    engine::Vec2 position = {};
    std::span<const engine::Vec2> positions = {};  // one position per copy instead
    engine::Vec2 shift = {};                       // added to every copy's position
    Pin pin = Pin::Design;                         // what the position is measured from
    bool atWindowCentre = false;
    ParentOf parent = nullptr;
    int z = 0;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    bool visible = true;
    int opacity = 255;
    bool flippedX = false;
    int tag = 0;
    int copies = 0;  // when neither positions nor files say how many (0: one)
    int firstIndex = 0;
    int firstFileNumber = 1;
    // The row is parked beyond the design area on purpose (slides in later).
    bool offscreen = false;
    Keep keep = nullptr;
    const char* itemName = nullptr;  // a menu's item
    Press press = nullptr;
    Keep keepItem = nullptr;
};

// What the element-table walk checks: every copy's name, file and position.
struct ElementSummary {
    std::string name;
    std::string file;
    engine::Vec2 position;
    bool offscreen;
    bool hasParent;
    bool kept;
};

namespace element_detail {

template <typename M>
struct MemberOf;
template <typename C, typename T>
struct MemberOf<T C::*> {
    using Class = C;
    using Type = T;
};

int copiesOf(int copies, size_t positions, size_t files);
std::string fileOf(const char* file, std::span<const char* const> files, int copy,
                   int firstFileNumber);
engine::Vec2 positionOf(engine::Vec2 position, std::span<const engine::Vec2> positions,
                        engine::Vec2 shift, bool atWindowCentre, int copy, Pin pin = Pin::Design);
std::string nameOf(const char* name, int copyCount, int copy, int firstIndex);

struct NodeSettings {
    ElementKind kind;
    std::string file;
    std::string name;
    engine::Vec2 position;
    int z;
    float scaleX, scaleY, rotation;
    bool visible;
    int opacity;
    bool flippedX;
    int tag;
    std::string itemName = {};
    std::function<void()> press = {};
};
engine::Node* buildNode(const NodeSettings& settings, engine::Node* parent);

void registerTable(const char* screen, std::vector<ElementSummary> (*describe)());

}  // namespace element_detail

// Stores a built node in a field of the screen; copy k of an array field goes to element k.
template <auto Field>
void keep(typename element_detail::MemberOf<decltype(Field)>::Class& screen, int copy,
          engine::Node* node) {
    auto& field = screen.*Field;
    using F = std::remove_reference_t<decltype(field)>;
    if constexpr (std::is_array_v<F>) {
        field[copy] = static_cast<std::remove_extent_t<F>>(node);
    } else {
        (void)copy;
        field = static_cast<F>(node);
    }
}

// For arrays the design counts from `First` (a field sized count + First): copy k goes to
// element k + First, so `field[i]` is the node named "name[i]".
template <auto Field, int First>
void keepFrom(typename element_detail::MemberOf<decltype(Field)>::Class& screen, int copy,
              engine::Node* node) {
    auto& field = screen.*Field;
    using F = std::remove_reference_t<decltype(field)>;
    static_assert(std::is_array_v<F>);
    field[copy + First] = static_cast<std::remove_extent_t<F>>(node);
}

// The parent of a row: a field of the screen, or one copy of an array field.
template <auto Field>
engine::Node* in(typename element_detail::MemberOf<decltype(Field)>::Class& screen) {
    return screen.*Field;
}
template <auto Field, int Copy>
engine::Node* inCopy(typename element_detail::MemberOf<decltype(Field)>::Class& screen) {
    return (screen.*Field)[Copy];
}

template <typename Screen>
int copiesOf(const Element<Screen>& e) {
    return element_detail::copiesOf(e.copies, e.positions.size(), e.files.size());
}

// Builds every row in table order.
template <typename Screen>
void buildElements(Screen& screen, std::span<const Element<Screen>> table) {
    using namespace element_detail;
    for (const Element<Screen>& e : table) {
        engine::Node* parent = e.parent ? e.parent(screen) : &screen;
        const int count = copiesOf(e);
        for (int copy = 0; copy < count; ++copy) {
            std::function<void()> press;
            if (e.press) press = [&screen, p = e.press] { (screen.*p)(); };
            engine::Node* node = buildNode(
                {e.kind, fileOf(e.file, e.files, copy, e.firstFileNumber),
                 nameOf(e.name, count, copy, e.firstIndex),
                 positionOf(e.position, e.positions, e.shift, e.atWindowCentre, copy, e.pin), e.z,
                 e.scaleX, e.scaleY, e.rotation, e.visible, e.opacity, e.flippedX, e.tag,
                 e.itemName ? e.itemName : "", std::move(press)},
                parent);
            if (e.keep) e.keep(screen, copy, node);
            if (e.keepItem) e.keepItem(screen, copy, node->getChildren()[0]);
        }
    }
}

template <typename Screen, size_t N>
void buildElements(Screen& screen, const Element<Screen> (&table)[N]) {
    buildElements(screen, std::span<const Element<Screen>>(table));
}

// Every copy of every row, for the walk over all screens' tables.
template <typename Screen>
std::vector<ElementSummary> describeElements(std::span<const Element<Screen>> table) {
    using namespace element_detail;
    std::vector<ElementSummary> rows;
    for (const Element<Screen>& e : table) {
        const int count = copiesOf(e);
        for (int copy = 0; copy < count; ++copy) {
            rows.push_back({nameOf(e.name, count, copy, e.firstIndex),
                            e.kind == ElementKind::Container || e.kind == ElementKind::RipplingGrid
                                ? std::string()
                                : fileOf(e.file, e.files, copy, e.firstFileNumber),
                            positionOf(e.position, e.positions, e.shift, false, copy),
                            e.offscreen || e.atWindowCentre, e.parent != nullptr,
                            e.keep != nullptr});
        }
    }
    return rows;
}

template <typename Screen, size_t N>
std::vector<ElementSummary> describeElements(const Element<Screen> (&table)[N]) {
    return describeElements(std::span<const Element<Screen>>(table));
}

// A screen's tables, registered once by the file that holds them, for the walk.
struct ElementTableRecord {
    const char* screen;
    std::vector<ElementSummary> (*describe)();
};
const std::vector<ElementTableRecord>& elementTables();

// Registers a table at start-up:
//     const bool kRegistered = registerElementTable<kSpaElements>("MommySpa");
template <const auto& Table>
bool registerElementTable(const char* screen) {
    element_detail::registerTable(screen, [] { return describeElements(Table); });
    return true;
}
// A screen built from several tables registers them together.
template <const auto&... Tables>
bool registerElementTables(const char* screen) {
    element_detail::registerTable(screen, [] {
        std::vector<ElementSummary> rows;
        for (auto&& part : {describeElements(Tables)...}) {
            rows.insert(rows.end(), part.begin(), part.end());
        }
        return rows;
    });
    return true;
}

}  // namespace game
