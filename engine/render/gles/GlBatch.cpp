/*
 * Collects textured, coloured triangles and sends those that share one state to OpenGL ES in a
 * single draw. init builds the two programs and the buffers and must succeed first; then use sets
 * the state, addQuad and addTriangle append vertices and indices, and flush draws and empties
 * them. A change of state or projection, or a full batch, flushes by itself. Other changes the
 * draw depends on, such as the bound frame buffer, need a flush before them, or waiting triangles
 * are drawn under the new setting.
 */
#include "engine/render/gles/GlBatch.h"

#include <GLES2/gl2.h>

#include <cstddef>

#include "engine/render/PremultipliedAlpha.h"

namespace loom {

namespace {

// Fixed attribute slots, bound in link for both programs, so flush describes the vertex layout the
// same way for either.
constexpr GLuint kPosition = 0, kTexCoord = 1, kColor = 2;
// 16-bit indices address this many vertices in one draw.
constexpr std::size_t kMostVertices = 65532;

// u_projection holds the scale in xy and the offset in zw. At width 800 the scale is 0.0025 and
// the offset -1, so x = 400 lands at 0, the middle, and x = 800 at 1.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec4 u_projection;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

const char* const kPlainFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Stencils with an alpha threshold: only texels above it count.
const char* const kThresholdFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform float u_threshold;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    if (texel.a <= u_threshold) discard;
    gl_FragColor = texel * v_color;
}
)";

GLenum glFactor(BlendFactor factor) {
    switch (factor) {
        case BlendFactor::ZERO:
            return GL_ZERO;
        case BlendFactor::ONE:
            return GL_ONE;
        case BlendFactor::SRC_COLOR:
            return GL_SRC_COLOR;
        case BlendFactor::ONE_MINUS_SRC_COLOR:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SRC_ALPHA:
            return GL_SRC_ALPHA;
        case BlendFactor::ONE_MINUS_SRC_ALPHA:
            return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DST_COLOR:
            return GL_DST_COLOR;
        case BlendFactor::ONE_MINUS_DST_COLOR:
            return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::DST_ALPHA:
            return GL_DST_ALPHA;
        case BlendFactor::ONE_MINUS_DST_ALPHA:
            return GL_ONE_MINUS_DST_ALPHA;
    }
    return GL_ONE;
}

}  // namespace

GlBatch::~GlBatch() {
    if (plainProgram_) glDeleteProgram(plainProgram_);
    if (thresholdProgram_) glDeleteProgram(thresholdProgram_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
}

// Returns 0 on failure, which is no valid shader name, with the compiler's log, cut to 511
// characters, in error.
unsigned GlBatch::compile(unsigned type, const char* source, std::string* error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[512] = {0};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    if (error) *error = std::string("shader: ") + log;
    glDeleteShader(shader);
    return 0;
}

unsigned GlBatch::link(const char* fragmentSource, std::string* error) {
    GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader, error);
    GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
    if (!fragment) {
        if (vertex) glDeleteShader(vertex);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Bindings take effect at the next link, so they must precede glLinkProgram.
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glBindAttribLocation(program, kColor, "a_color");
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    if (error) *error = "the shaders do not link";
    glDeleteProgram(program);
    return 0;
}

bool GlBatch::init(std::string* error) {
    plainProgram_ = link(kPlainFragment, error);
    thresholdProgram_ = plainProgram_ ? link(kThresholdFragment, error) : 0;
    if (!thresholdProgram_) return false;
    plainProjection_ = glGetUniformLocation(plainProgram_, "u_projection");
    thresholdProjection_ = glGetUniformLocation(thresholdProgram_, "u_projection");
    thresholdValue_ = glGetUniformLocation(thresholdProgram_, "u_threshold");
    for (GLuint program : {plainProgram_, thresholdProgram_}) {
        glUseProgram(program);
        // Unit 0 matches the GL_TEXTURE0 that flush selects. glUniform1i sets the program in use,
        // hence glUseProgram first.
        glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    }
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // Room for 1024 quads at 4 vertices and 6 indices each.
    vertices_.reserve(4096);
    indices_.reserve(6144);
    return true;
}

void GlBatch::setProjection(float width, float height) {
    // Waiting vertices were placed for the old projection, so they are drawn before it changes.
    flush();
    projection_[0] = width > 0 ? 2 / width : 1;
    projection_[1] = height > 0 ? 2 / height : 1;
    projection_[2] = -1;
    projection_[3] = -1;
}

void GlBatch::use(const BatchState& state) {
    if (state == state_) return;
    // flush reads state_, so it must run before the new state is stored.
    flush();
    state_ = state;
}

void GlBatch::ensureRoom(std::size_t count) {
    // The highest index is then 65531, which fits in 16 bits. Flushing here keeps state_, so
    // adding goes on under the same state.
    if (vertices_.size() + count > kMostVertices) flush();
}

void GlBatch::addQuad(const BatchVertex corners[4]) {
    ensureRoom(4);
    // Taken after ensureRoom, which may have emptied the batch and set the numbering back to 0.
    auto first = uint16_t(vertices_.size());
    vertices_.insert(vertices_.end(), corners, corners + 4);
    // Corners 1 and 2 are the shared diagonal, so corners come in zigzag order, not round the
    // outline. With first = 8 the indices are 8, 9, 10, 10, 9, 11.
    const uint16_t order[6] = {0, 1, 2, 2, 1, 3};
    for (uint16_t i : order) indices_.push_back(uint16_t(first + i));
}

void GlBatch::addTriangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
    ensureRoom(3);
    auto first = uint16_t(vertices_.size());
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    for (uint16_t i = 0; i < 3; ++i) indices_.push_back(uint16_t(first + i));
}

void GlBatch::flush() {
    if (indices_.empty()) {
        vertices_.clear();
        return;
    }
    // Below 1 the threshold program discards texels, which keeps them out of the stencil as well
    // as the colour; from 1 up the plain program tests nothing.
    bool threshold = state_.alphaThreshold < 1;
    GLuint program = threshold ? thresholdProgram_ : plainProgram_;
    glUseProgram(program);
    glUniform4fv(threshold ? thresholdProjection_ : plainProjection_, 1, projection_);
    if (threshold) glUniform1f(thresholdValue_, state_.alphaThreshold);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, state_.texture);
    BlendFunc device = premultiplied::deviceBlend(state_.blend);
    glEnable(GL_BLEND);
    glBlendFunc(glFactor(device.src), glFactor(device.dst));

    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(BatchVertex)), vertices_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(uint16_t)), indices_.data(),
                 GL_STREAM_DRAW);
    const auto stride = GLsizei(sizeof(BatchVertex));
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kTexCoord);
    glEnableVertexAttribArray(kColor);
    // With a buffer bound, the last argument is a byte offset into it, not an address; the null
    // index pointer below likewise means the start of the index buffer.
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(BatchVertex, x)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(BatchVertex, u)));
    // GL_TRUE maps the bytes 0..255 to 0..1.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(BatchVertex, r)));
    glDrawElements(GL_TRIANGLES, GLsizei(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    verticesDrawn_ += long(vertices_.size());
    vertices_.clear();
    indices_.clear();
}

}  // namespace loom
