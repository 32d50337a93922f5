// Stepping the running actions.
#include "engine/action_manager.h"

#include <algorithm>

#include "engine/node.h"

namespace engine {

// Each action is owned by one shared list and mirrored as a raw pointer on its node's own list.
// Stopping it takes it off the node's list and sets managerStopped_, which add also hands out as
// the cancel flag. The object itself stays until the sweep that ends update, so an action can be
// stopped from inside its own step.
Action* ActionManager::add(Node* target, ActionPtr action) {
    if (!target || !action) return nullptr;
    Action* raw = action.get();
    raw->setOwner(target);
    raw->setCancelFlag(&raw->managerStopped_);
    target->actionList().push_back(raw);
    actions_.push_back(std::move(action));
    return raw;
}

void ActionManager::finish(Action* action) {
    action->managerStopped_ = true;
    dirty_ = true;
    auto& list = action->owner()->actionList();
    std::erase(list, action);
}

void ActionManager::remove(Action* action) {
    if (!action || action->managerStopped_) return;
    finish(action);
    action->stop();
}

void ActionManager::removeAllFromTarget(Node* target) {
    auto& list = target->actionList();
    if (list.empty()) return;
    // Swapped out first, so a stop() that edits the node's list cannot disturb this loop.
    std::vector<Action*> stopping;
    stopping.swap(list);
    for (Action* a : stopping) {
        a->managerStopped_ = true;
        a->stop();
    }
    dirty_ = true;
}

void ActionManager::update(double dt) {
    // A callback may add actions and reallocate the vector, hence the fixed count and the index
    // instead of iterators.
    const size_t count = actions_.size();
    for (size_t i = 0; i < count; ++i) {
        Action* a = actions_[i].get();
        if (a->managerStopped_) continue;
        Node* owner = a->owner();
        if (!owner->isRunning()) continue;
        if (!a->managerStarted_) {
            a->managerStarted_ = true;
            a->start(owner);
            a->step(0);
        } else {
            a->step(dt);
        }
        if (!a->managerStopped_ && a->isDone()) finish(a);
    }
    if (dirty_) {
        std::erase_if(actions_, [](const ActionPtr& a) { return a->managerStopped_; });
        dirty_ = false;
    }
}

void ActionManager::clear() {
    actions_.clear();
    dirty_ = false;
}

}  // namespace engine
