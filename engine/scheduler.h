// One-shot and repeating timers on nodes, and the per-frame update list.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

// What happens when a callback is scheduled again under the same key while it is pending.
// Either way it runs once: Keep leaves the first deadline standing, Restart counts the delay
// again from the new call.
enum class Reschedule { Keep, Restart };

// Timers belong to a node and tick only while it is in the running scene; removing the node
// drops them. A timer's first tick comes in the frame after it was scheduled, like an
// action's, so a 0.5 s timer and a 0.5 s delay end in the same frame. A repeating timer keeps
// its overshoot (it stays on its grid) and fires at most once per frame.
class Scheduler {
  public:
    void scheduleOnce(Node* target, const std::string& key, double delay,
                      std::function<void()> callback, Reschedule policy = Reschedule::Keep);
    // Calls `callback` every `interval` seconds, the first time one interval from now.
    void schedule(Node* target, const std::string& key, double interval,
                  std::function<void()> callback);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;

    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);

    void updateTimers(double dt);
    void updateNodes(double dt);
    void clear();
    size_t timerCount() const;

  private:
    struct Timer {
        Node* target = nullptr;
        std::string key;
        double interval = 0;
        double elapsed = 0;
        bool repeat = false;
        bool armed = false;  // false until its first pass, which only arms it
        bool dead = false;
        std::function<void()> callback;
    };
    Timer* findLive(const Node* target, const std::string& key) const;

    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<Node*> updates_;
    bool updatesDirty_ = false;
};

}  // namespace engine
