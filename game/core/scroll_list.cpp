// The shared vertical list.
#include "game/core/scroll_list.h"

namespace game {

engine::ScrollView* addScrollList(engine::Node* parent, const ScrollList& list) {
    engine::ScrollView* view = engine::ScrollView::create();
    view->setName(list.name);
    view->setDirection(engine::ScrollDirection::Vertical);
    view->setViewSize(list.view);
    // One positive dimension applies both, so {0, 900} also sets a width of 0; the default {}
    // leaves the container as created.
    if (list.inner.width > 0 || list.inner.height > 0) view->setInnerContainerSize(list.inner);
    view->setPosition(list.corner);
    view->setBounceEnabled(true);
    view->setTouchEnabled(true);
    view->setScrollBarEnabled(false);
    parent->addChild(view, list.z);
    // The jumps come after both sizes are set, since those decide where the ends lie; AsBuilt
    // matches neither.
    if (list.start == ListStart::Bottom) view->jumpToBottom();
    if (list.start == ListStart::Top) view->jumpToTop();
    return view;
}

}  // namespace game
