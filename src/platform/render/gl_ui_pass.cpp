/*
 * Checks a UI draw list, sends its vertices and indices to the GPU, then issues one draw call for
 * each batch that has indices. Each batch is either a visible draw or an edit of the mask depth
 * kept in the stencil, and the image it samples comes from the caller's raw textures or from a
 * cache filled on demand. Buffers and cached textures outlive a frame, while geometry is sent
 * again on each draw. The linear setting must be in place before drawing, as it picks both the
 * texture format and a shader uniform.
 */
#include "platform/render/gl_ui_pass.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/core/log.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_sprites.h"

namespace eng::detail {

namespace {

// These must match the attribute locations in the program given to draw().
constexpr GLuint kPositionSlot = 0, kUVSlot = 2, kColorSlot = 3;

GLenum stencilFunction(UiStencilCompare compare) {
    switch (compare) {
        case UiStencilCompare::NotEqual: return GL_NOTEQUAL;
        case UiStencilCompare::Always: return GL_ALWAYS;
        case UiStencilCompare::Equal: break;
    }
    return GL_EQUAL;
}

// Stencil and colour-write state of one batch, per the draw list's contract.
void applyStencil(const UiBatch& batch, GLint cutoffLocation) {
    switch (batch.stencil) {
        case UiStencilOp::Draw:
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            // The stencil holds how many nested masks cover a pixel. Drawing only tests that depth
            // and leaves it unchanged, so any number of batches can share one mask.
            glStencilFunc(stencilFunction(batch.compare), batch.stencilRef, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            glUniform1f(cutoffLocation, 0.0f);
            break;
        case UiStencilOp::PushMask:
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            // Only pixels already at the parent's depth go one deeper, which makes a nested mask
            // the intersection of both. With reference 1, a pixel at 1 becomes 2, while one at 0,
            // outside the parent, stays 0.
            glStencilFunc(GL_EQUAL, batch.stencilRef, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
            // Fragments the shader discards leave the stencil alone, so the cutoff lets a mask
            // follow its texture's shape instead of its quad.
            glUniform1f(cutoffLocation, 0.5f);
            break;
        case UiStencilOp::PopMask:
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            // Undoes a push made with the same reference: for reference 1 it finds the pixels at 2
            // and takes them back to 1. The pop must cover the same shape, or some pixels stay at
            // the deeper level.
            glStencilFunc(GL_EQUAL, batch.stencilRef + 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
            glUniform1f(cutoffLocation, 0.5f);
            break;
    }
}

}  // namespace

GlUiPass::~GlUiPass() {
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
}

unsigned GlUiPass::texture(uint32_t id, unsigned whiteTexture) {
    if (id == 0) return whiteTexture;
    const UiTexture* source = uiTextures().find(id);
    // glTexImage2D reads width * height * 4 bytes from the pointer without knowing the vector's
    // length, so a mismatch would read out of bounds. A 2 x 2 image needs exactly 16 bytes.
    const bool sized = source && source->width > 0 && source->height > 0 &&
                       source->rgba.size() == static_cast<std::size_t>(source->width) *
                                                  static_cast<std::size_t>(source->height) * 4;
    if (!sized) {
        if (!reportedBadTexture_)
            log::warning("UI renderer: texture " + std::to_string(id) +
                         " is unknown or its pixels do not match its size; drawn untextured");
        reportedBadTexture_ = true;
        return whiteTexture;
    }
    GpuTexture& g = textures_[id];
    // The colour space is part of the cache test because it is fixed in the texture's internal
    // format; switching it uploads the pixels again even at an unchanged revision.
    if (g.id && g.revision == source->revision && g.srgb == linear_) return g.id;
    if (!g.id) {
        glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    g.revision = source->revision;
    g.srgb = linear_;
    // UI textures keep their rows bottom first, as GL does: no flip.
    glBindTexture(GL_TEXTURE_2D, g.id);
    glTexImage2D(GL_TEXTURE_2D, 0, linear_ ? GL_SRGB8_ALPHA8 : GL_RGBA8, source->width, source->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, source->rgba.data());
    return g.id;
}

// One bad index or batch rejects the whole list, since GL would otherwise fetch outside the
// buffers. The warning is logged once per pass object, not every frame.
bool GlUiPass::valid(const UiDrawList& list) {
    const std::size_t vertices = list.vertices.size(), indices = list.indices.size();
    const bool ok =
        std::all_of(list.indices.begin(), list.indices.end(), [&](uint32_t i) { return i < vertices; }) &&
        std::all_of(list.batches.begin(), list.batches.end(), [&](const UiBatch& b) {
            // Ending exactly at the end is allowed: first index 6 with count 3 fits a list of 9
            // indices.
            return static_cast<std::size_t>(b.firstIndex) + b.indexCount <= indices;
        });
    if (!ok && !reportedBadList_)
        log::warning("UI renderer: the draw list has an index past its " + std::to_string(vertices) +
                     " vertices or a batch past its " + std::to_string(indices) + " indices; UI not drawn");
    reportedBadList_ = reportedBadList_ || !ok;
    return ok;
}

void GlUiPass::draw(const UiDrawList& list, int width, int height, unsigned program, unsigned whiteTexture,
                    const std::vector<unsigned>& rawTextures) {
    if (list.batches.empty() || !valid(list)) return;
    // Made on the first real draw. The vertex array remembers the attribute layout and the index
    // buffer binding, so later draws only need to bind it.
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        constexpr GLsizei stride = sizeof(UiVertex);
        glEnableVertexAttribArray(kPositionSlot);
        glVertexAttribPointer(kPositionSlot, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(UiVertex, position)));
        glEnableVertexAttribArray(kUVSlot);
        glVertexAttribPointer(kUVSlot, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
        glEnableVertexAttribArray(kColorSlot);
        glVertexAttribPointer(kColorSlot, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    }
    glBindVertexArray(vao_);
    // The array buffer binding is not part of the vertex array, so it is bound again before the
    // upload; the index buffer came back with vao_.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);

    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // the UI's triangles wind either way
    glEnable(GL_BLEND);
    // Straight alpha over the frame; the target's alpha gathers coverage instead of being overwritten.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // glClear obeys the stencil write mask and the scissor, so both are opened up first to reset
    // the mask depth to 0 over the whole target.
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);

    glUseProgram(program);
    glUniform2f(glGetUniformLocation(program, "uScreenSize"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    glUniform1f(glGetUniformLocation(program, "uLinear"), linear_ ? 1.0f : 0.0f);
    const GLint cutoff = glGetUniformLocation(program, "uAlphaCutoff");
    glActiveTexture(GL_TEXTURE0);
    for (const UiBatch& batch : list.batches) {
        if (batch.indexCount == 0) continue;
        applyStencil(batch, cutoff);
        // A negative rawTexture turns into a huge value here, which is why the sign is tested
        // separately before the index is used.
        const auto raw = static_cast<std::size_t>(batch.rawTexture);
        glBindTexture(GL_TEXTURE_2D, batch.rawTexture >= 0 && raw < rawTextures.size()
                                         ? rawTextures[raw]
                                         : texture(batch.textureId, whiteTexture));
        // With an index buffer bound, the pointer argument is a byte offset: first index 6 starts
        // at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(batch.firstIndex) * sizeof(uint32_t)));
    }

    glBindVertexArray(0);
    glDisable(GL_STENCIL_TEST);
    // The last batch may have been a mask edit, which leaves colour writes off.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

}  // namespace eng::detail
