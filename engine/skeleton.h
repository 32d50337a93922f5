// Skeletal animation from Spine JSON and atlas files.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/node.h"

namespace engine {

// Bones, slots, region attachments, skins and bone rotate/translate/scale timelines. Tracks
// play one animation each; a non-looping animation holds its last pose when it ends; adding an
// animation to an empty track with no delay starts it at once. Tracks are not actions: they do
// not count among the node's running actions. A missing file or animation plays nothing and is
// logged. The node has no content size (the game never uses its box).
class SkeletonAnimation : public Node {
  public:
    SkeletonAnimation();
    ~SkeletonAnimation() override;
    static SkeletonAnimation* createWithJsonFile(const std::string& jsonFile,
                                                 const std::string& atlasFile, float scale = 1.0f);

    const char* typeName() const override { return "SkeletonAnimation"; }

    bool isLoaded() const;
    // Returns false (logged) when there is no animation of that name; the track is unchanged.
    // A higher track overrides a lower one on the bones both move; bones no track moves stay
    // in (or return to, once their tracks are cleared) the setup pose.
    bool setAnimation(int track, const std::string& name, bool loop);
    // Queues after the track's last entry: a delay above 0 counts from that entry's start, 0 or
    // less from the end of its animation (the first round when it loops), and an entry that has
    // already ended gives way at once. On an empty track it starts after `delay`.
    bool addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    void clearTracks();
    void clearTrack(int track);
    // The animation playing on a track ("" when none) and its time.
    std::string getCurrentAnimation(int track) const;
    double getTrackTime(int track) const;
    // Every animation of the skeleton with its duration in seconds, in file order.
    std::vector<std::pair<std::string, float>> getAnimations() const;

    void setTimeScale(float scale);

    // A bone's current pose relative to its parent (setup pose plus the playing timelines), and
    // its transform into the node's own space. False when the skeleton has no such bone.
    struct BonePose {
        Vec2 position;
        float rotation = 0;  // degrees, counter-clockwise as in the skeleton file
        float scaleX = 1, scaleY = 1;
    };
    bool getBonePose(const std::string& bone, BonePose& out) const;
    bool getBoneTransform(const std::string& bone, Affine& out) const;

    void onEnter() override;
    void update(double dt) override;
    void draw(Renderer& renderer, const Affine& world, const DrawState& state) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
