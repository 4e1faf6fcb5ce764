/*
 * Replays ImGui's draw lists in GL from the frame the overlay system has published. The first draw
 * creates the vertex array, the buffers and the font texture, and a nonzero vao_ marks them as
 * made for later draws. Each list is uploaded whole, then its commands are drawn one by one, each
 * inside its own scissor rectangle scaled from ImGui's layout size to the target's.
 */
#include "platform/debug/debug_overlay_gl.h"

#include <GLES3/gl3.h>
#include <imgui.h>

#include <algorithm>
#include <cstddef>

#include "platform/debug/overlay_frame.h"

namespace eng::detail {
namespace {

constexpr GLuint kPositionSlot = 0, kUVSlot = 1, kColorSlot = 2;

// glScissor rejects a negative width or height. The cast drops the fraction.
GLint clampToInt(float v) { return static_cast<GLint>(std::max(0.0f, v)); }

}  // namespace

DebugOverlayGl::~DebugOverlayGl() {
    // GL ignores the name 0 when deleting, so an instance that never drew needs no check here.
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteTextures(1, &font_);
}

bool DebugOverlayGl::pending() {
    const debug::OverlayFrame* frame = debug::overlayFrame();
    return frame && frame->drawData && frame->drawData->CmdListsCount > 0;
}

void DebugOverlayGl::draw(int width, int height, unsigned program) {
    const debug::OverlayFrame* frame = debug::overlayFrame();
    if (!frame || !frame->drawData) return;
    const ImDrawData& data = *frame->drawData;
    // Also keeps the scale and projection divisions below from dividing by zero.
    if (data.DisplaySize.x <= 0 || data.DisplaySize.y <= 0) return;
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glEnableVertexAttribArray(kPositionSlot);
        glEnableVertexAttribArray(kUVSlot);
        glEnableVertexAttribArray(kColorSlot);
        const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
        // An attribute pointer records the GL_ARRAY_BUFFER bound at the time of the call, so vbo_
        // must already be bound here.
        glVertexAttribPointer(kPositionSlot, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(ImDrawVert, pos)));
        glVertexAttribPointer(kUVSlot, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(ImDrawVert, uv)));
        // Normalised, so a colour byte of 255 reaches the shader as 1.0.
        glVertexAttribPointer(kColorSlot, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);  // part of the vertex array's state
        glGenTextures(1, &font_);
        glBindTexture(GL_TEXTURE_2D, font_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The atlas is uploaded this once; font pixels changed later would not show.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, frame->fontWidth, frame->fontHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     frame->fontPixels);
    }

    // ImGui lays out in the screen's pixels from the top left; the target may be another size (a reduced
    // render resolution) and counts from the bottom.
    const float sx = static_cast<float>(width) / data.DisplaySize.x;
    const float sy = static_cast<float>(height) / data.DisplaySize.y;
    const float l = data.DisplayPos.x, r = l + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = t + data.DisplaySize.y;
    // Column by column, an orthographic projection with y flipped. For a 1280 x 720 display at the
    // origin, x = 0 maps to -1 and 1280 to 1, while y = 0 maps to 1 (the top) and 720 to -1.
    const float projection[16] = {
        2 / (r - l), 0, 0, 0,  //
        0, 2 / (t - b), 0, 0,  //
        0, 0, -1, 0,           //
        (r + l) / (l - r), (t + b) / (b - t), 0, 1,
    };
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has factors of its own so an opaque target stays opaque: source alpha 0.5 over 1 gives
    // 0.5 + 1 * 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "uProjection"), 1, GL_FALSE, projection);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, font_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        // Each upload replaces the previous list's data. Draws already issued still use the old
        // contents, so one pair of buffers serves all lists.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size * sizeof(ImDrawVert)),
                     list.VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.IdxBuffer.Size * sizeof(ImDrawIdx)),
                     list.IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;  // we add no callbacks of our own
            const ImVec4 c = cmd.ClipRect;
            // Empty rectangles show nothing, and inverted ones would give negative sizes.
            if (c.z <= c.x || c.w <= c.y) continue;
            // The rectangle's lower edge becomes the scissor's origin. With a 720 high display
            // drawn at half size, a clip from y = 100 to 200 starts at (720 - 200) * 0.5 = 260 and
            // is 50 high.
            glScissor(clampToInt((c.x - l) * sx), clampToInt((b - c.w) * sy), clampToInt((c.z - c.x) * sx),
                      clampToInt((c.w - c.y) * sy));
            // IdxOffset counts indices while GL wants bytes, hence the multiplication by the index
            // size.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
        }
    }
    // Unbound so that a later element buffer binding elsewhere cannot change this vertex array.
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

}  // namespace eng::detail
