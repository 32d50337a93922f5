// createSprite and Scale_In_out.
#include "game/core/sprite_helpers.h"

#include "engine/action.h"

// Places a sprite in one call, and squeezes a node through timed scale actions. With a null parent
// the sprite is returned unattached.
engine::Sprite* createSprite(engine::Node* parent, const std::string& file, engine::Vec2 position,
                             float scaleX, float scaleY, int z) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    sprite->setPosition(position);
    sprite->setScale(scaleX, scaleY);
    if (parent) parent->addChild(sprite, z);
    return sprite;
}

void Scale_In_out(engine::Node* node, float delay, int repeat) {
    if (!node) return;
    // Read at the call, before the delay: a call made during a squeeze takes the shrunken scale as
    // the one to return to.
    const float sx = node->getScaleX();
    const float sy = node->getScaleY();
    // The shrink target is worked out in double and stored back as float.
    const float lowX = static_cast<float>(static_cast<double>(sx) + (-0.1));
    // A fixed step, not a ratio: 1.0 shrinks to 0.9, 0.5 to 0.4.
    const float lowY = static_cast<float>(static_cast<double>(sy) + (-0.1));
    auto squeeze = engine::seq(engine::scaleTo(0.3, lowX, lowY), engine::scaleTo(0.3, sx, sy));
    node->runAction(engine::seq(engine::delay(delay),
                                engine::repeat(std::move(squeeze), static_cast<uint32_t>(repeat))));
}
