// Runs every node's actions, in the order they were started.
#pragma once

#include <memory>
#include <vector>

#include "engine/action.h"

namespace engine {

class Node;

// An action's first step comes in the action phase after it was started and captures its
// start values at t = 0; time accrues from the phase after that. Actions started during a
// pass wait for the next pass. Actions of a node that is not in the running scene are held.
// When several actions write the same property of one node, the one started last wins.
class ActionManager {
  public:
    Action* add(Node* target, ActionPtr action);
    void remove(Action* action);
    void removeAllFromTarget(Node* target);
    void update(double dt);
    void clear();
    size_t size() const { return actions_.size(); }

  private:
    void finish(Action* action);

    std::vector<ActionPtr> actions_;
    bool dirty_ = false;
};

}  // namespace engine
