#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/nodes/BlendFunc.h"

namespace loom {

// One corner as the device takes it: position in target points, texture coordinates, and the
// premultiplied colour.
struct BatchVertex {
    float x, y;
    float u, v;
    uint8_t r, g, b, a;
};

// What a run of triangles shares; a change of any of it ends the run with one draw call.
struct BatchState {
    unsigned texture = 0;
    BlendFunc blend;            // as the node has it; made premultiplied when drawn
    float alphaThreshold = 1;   // below 1: texels at or below it are discarded (stencils)
    bool operator==(const BatchState& o) const {
        return texture == o.texture && blend == o.blend && alphaThreshold == o.alphaThreshold;
    }
    bool operator!=(const BatchState& o) const { return !(*this == o); }
};

// The GLES renderer's shaders and its vertex stream: triangles of consecutive draws that share a
// state are collected and go out in one draw call. Needs a current OpenGL ES 2 context from
// `init` to destruction.
class GlBatch {
public:
    GlBatch() = default;
    ~GlBatch();
    GlBatch(const GlBatch&) = delete;
    GlBatch& operator=(const GlBatch&) = delete;

    bool init(std::string* error);
    // Points of the target from (0, 0) to (width, height) fill the viewport.
    void setProjection(float width, float height);
    void use(const BatchState& state);
    // Corners bottom-left, bottom-right, top-left, top-right.
    void addQuad(const BatchVertex corners[4]);
    void addTriangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c);
    // Draws what was collected.
    void flush();

    long drawCalls() const { return drawCalls_; }
    long vertices() const { return verticesDrawn_; }

private:
    unsigned compile(unsigned type, const char* source, std::string* error);
    unsigned link(const char* fragmentSource, std::string* error);
    void ensureRoom(std::size_t vertices);

    unsigned plainProgram_ = 0;
    unsigned thresholdProgram_ = 0;
    int plainProjection_ = -1, thresholdProjection_ = -1, thresholdValue_ = -1;
    unsigned vertexBuffer_ = 0, indexBuffer_ = 0;
    float projection_[4] = {1, 1, -1, -1};
    BatchState state_;
    std::vector<BatchVertex> vertices_;
    std::vector<uint16_t> indices_;
    long drawCalls_ = 0;
    long verticesDrawn_ = 0;
};

}  // namespace loom
