/*
 * Turns renderer calls into a list that can be compared with another recording or played into a
 * real Renderer later. Each call becomes one entry in calls_, while its vertices, indices and
 * offsets are copied onto the end of shared arrays that the entry points into by start and count.
 * Textures drawn offscreen do not exist yet while recording, so endOffscreen hands out a
 * placeholder, and later draws that use it are tied to it by number. Replay walks the entries in
 * order and swaps in the textures the real renderer produces.
 */
#include "engine/render/draw_recording.h"

#include <algorithm>

namespace engine {

namespace {

// Exact float comparison, here and in the two helpers below: the smallest change counts as a
// difference, and a NaN never equals itself.
bool sameVertex(const Vertex& a, const Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.uv.x == b.uv.x &&
           a.uv.y == b.uv.y && a.color == b.color;
}

bool sameAffine(const Affine& a, const Affine& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

bool sameRect(const Rect& a, const Rect& b) {
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
           a.size.height == b.size.height;
}

}  // namespace

// The five containers are emptied together because calls hold positions in the other four. A
// placeholder handed out earlier is no longer recognised by noteTexture after this.
void DrawRecording::clear() {
    calls_.clear();
    vertices_.clear();
    indices_.clear();
    offsets_.clear();
    standIns_.clear();
}

// Id and version are copied now because sameCall compares those, not the pointer. Replay still
// uses the raw pointer, so an ordinary texture must outlive the recording's last replay.
void DrawRecording::noteTexture(Call& call, const Texture* texture) const {
    call.texture = texture;
    if (!texture) return;
    call.textureId = texture->id();
    call.textureVersion = texture->version();
    for (size_t i = 0; i < standIns_.size(); ++i) {
        // Stored one higher than the index, since replay reads 0 as an ordinary texture.
        if (standIns_[i].get() == texture) call.standIn = i + 1;
    }
}

void DrawRecording::drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                                  const int* indices, int indexCount, BlendMode blend) {
    // Replay takes the address of the call's first vertex, so a call without vertices is never
    // stored.
    if (!vertices || vertexCount <= 0) return;
    Call call{Kind::Triangles};
    noteTexture(call, texture);
    call.blend = blend;
    call.firstVertex = vertices_.size();
    call.vertexCount = static_cast<size_t>(vertexCount);
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    call.firstIndex = indices_.size();
    if (indices && indexCount > 0) {
        call.indexCount = static_cast<size_t>(indexCount);
        // Indices are kept relative to their own call. With 4 vertices already stored, a new quad
        // gets firstVertex 4 but its indices still run from 0 to 3, as replay passes a pointer to
        // vertex 4.
        indices_.insert(indices_.end(), indices, indices + indexCount);
    }
    calls_.push_back(call);
}

void DrawRecording::pushClipRect(const Rect& worldRect) {
    Call call{Kind::PushClip};
    call.rect = worldRect;
    calls_.push_back(call);
}

void DrawRecording::popClipRect() {
    calls_.push_back({Kind::PopClip});
}

void DrawRecording::beginOffscreen(Vec2 origin, Size size) {
    Call call{Kind::BeginOffscreen};
    call.rect = {origin, size};
    calls_.push_back(call);
}

TexturePtr DrawRecording::endOffscreen() {
    // Sized like nothing in particular: only replay looks at it, to put the real one in place.
    auto standIn = std::make_shared<Texture>("recorded offscreen", 1, 1, std::vector<uint8_t>{});
    // Shared ownership keeps the placeholder's address from being reused, which noteTexture's
    // pointer match relies on.
    standIns_.push_back(standIn);
    Call call{Kind::EndOffscreen};
    call.standIn = standIns_.size();
    calls_.push_back(call);
    return standIn;
}

void DrawRecording::drawWarpedImage(const Texture* image, const Affine& world, Size size,
                                    int cellsX, int cellsY, const std::vector<Vec2>& vertexOffsets,
                                    Color4B color, BlendMode blend) {
    Call call{Kind::Warp};
    noteTexture(call, image);
    call.world = world;
    // Only the size matters to a warp; the fixed zero origin keeps sameRect comparing just that.
    call.rect = {{0, 0}, size};
    call.cellsX = cellsX;
    call.cellsY = cellsY;
    call.color = color;
    call.blend = blend;
    call.firstOffset = offsets_.size();
    call.offsetCount = vertexOffsets.size();
    offsets_.insert(offsets_.end(), vertexOffsets.begin(), vertexOffsets.end());
    calls_.push_back(call);
}

bool DrawRecording::sameCall(const Call& a, const DrawRecording& other, const Call& b) const {
    // Equal counts must be settled first: the loops below read the other recording's arrays using
    // this call's counts. Start positions are not compared.
    if (a.kind != b.kind || a.textureId != b.textureId || a.textureVersion != b.textureVersion ||
        a.blend != b.blend || a.vertexCount != b.vertexCount || a.indexCount != b.indexCount ||
        a.offsetCount != b.offsetCount || !sameRect(a.rect, b.rect) ||
        !sameAffine(a.world, b.world) || a.cellsX != b.cellsX || a.cellsY != b.cellsY ||
        !(a.color == b.color)) {
        return false;
    }
    for (size_t i = 0; i < a.vertexCount; ++i) {
        if (!sameVertex(vertices_[a.firstVertex + i], other.vertices_[b.firstVertex + i]))
            return false;
    }
    return std::equal(indices_.begin() + static_cast<ptrdiff_t>(a.firstIndex),
                      indices_.begin() + static_cast<ptrdiff_t>(a.firstIndex + a.indexCount),
                      other.indices_.begin() + static_cast<ptrdiff_t>(b.firstIndex)) &&
           std::equal(offsets_.begin() + static_cast<ptrdiff_t>(a.firstOffset),
                      offsets_.begin() + static_cast<ptrdiff_t>(a.firstOffset + a.offsetCount),
                      other.offsets_.begin() + static_cast<ptrdiff_t>(b.firstOffset),
                      [](Vec2 p, Vec2 q) { return p.x == q.x && p.y == q.y; });
}

bool DrawRecording::sameAs(const DrawRecording& other) const {
    // sameCall ignores placeholder numbers, so a recording with an offscreen pass never matches,
    // not even itself.
    if (!standIns_.empty() || !other.standIns_.empty()) return false;
    if (calls_.size() != other.calls_.size()) return false;
    for (size_t i = 0; i < calls_.size(); ++i) {
        if (!sameCall(calls_[i], other, other.calls_[i])) return false;
    }
    return true;
}

void DrawRecording::replay(Renderer& into) const {
    // Local to each replay, so a recording can be replayed repeatedly, with new offscreen textures
    // each time.
    std::vector<TexturePtr> made(standIns_.size());
    auto textureOf = [&](const Call& call) -> const Texture* {
        return call.standIn > 0 ? made[call.standIn - 1].get() : call.texture;
    };
    std::vector<Vec2> offsets;
    for (const Call& call : calls_) {
        switch (call.kind) {
            case Kind::Triangles:
                if (call.standIn > 0 && !made[call.standIn - 1]) break;  // never made
                into.drawTriangles(textureOf(call), &vertices_[call.firstVertex],
                                   static_cast<int>(call.vertexCount),
                                   call.indexCount > 0 ? &indices_[call.firstIndex] : nullptr,
                                   static_cast<int>(call.indexCount), call.blend);
                break;
            case Kind::PushClip:
                into.pushClipRect(call.rect);
                break;
            case Kind::PopClip:
                into.popClipRect();
                break;
            case Kind::BeginOffscreen:
                into.beginOffscreen(call.rect.origin, call.rect.size);
                break;
            case Kind::EndOffscreen:
                // Number 1 fills slot 0, before any later draw looks it up.
                made[call.standIn - 1] = into.endOffscreen();
                break;
            case Kind::Warp:
                if (call.standIn > 0 && !made[call.standIn - 1]) break;  // never made
                // drawWarpedImage takes a whole vector, so this call's slice is copied out; the
                // vector is reused between warps.
                offsets.assign(
                    offsets_.begin() + static_cast<ptrdiff_t>(call.firstOffset),
                    offsets_.begin() + static_cast<ptrdiff_t>(call.firstOffset + call.offsetCount));
                into.drawWarpedImage(textureOf(call), call.world, call.rect.size, call.cellsX,
                                     call.cellsY, offsets, call.color, call.blend);
                break;
        }
    }
}

}  // namespace engine
