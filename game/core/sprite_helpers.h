// The one-call way to place an image, and the small squeeze that acknowledges a tap.
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/node.h"
#include "engine/sprite.h"

// Creates a sprite from `file`, places it at `position` in the parent's space with scale
// (scaleX, scaleY) and adds it to `parent` at z. A missing image gives an empty sprite.
engine::Sprite* createSprite(engine::Node* parent, const std::string& file, engine::Vec2 position,
                             float scaleX, float scaleY, int z);

// Waits `delay`, then `repeat` times squeezes the node by 0.1 and back (0.3 s each way), from
// the scale it has now. It leaves the node's other actions alone.
void Scale_In_out(engine::Node* node, float delay, int repeat);
