/*
 * Draws a FrameData with OpenGL ES 3 into an off-screen framebuffer: the camera passes first, then
 * the UI, then an sRGB encode when the colour space is linear, and last the debug overlay. The
 * finished image is fetched by reading it back or blitting it to another framebuffer. Programs,
 * meshes, textures and targets get their GPU copies on first use, are cached by name or id, and
 * are remade when the version, description or colour form they were made from changes. The cached
 * copies of scene objects hold only weak owners, so a periodic purge can drop those whose object
 * is gone. GL's bindings and switches are state shared by all the methods, so the order of binds
 * matters, and init has to succeed before a frame is rendered.
 */
#include "platform/render/gl_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/debug/debug_overlay_gl.h"
#include "platform/math/color_space.h"
#include "platform/render/billboard_mesh.h"
#include "platform/render/gl_ui_pass.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/object.h"
#include "platform/ui/ui_draw_list.h"

namespace eng::detail {

namespace {

// Size of the light arrays sent to a program. They go up at this full length whatever the number
// of lights, the unused entries being zero.
constexpr int kMaxLights = 4;
// Vertex attribute locations. They are neither bound nor queried when a program is linked, so the
// vertex shaders have to declare these same numbers.
constexpr GLuint kPositionSlot = 0, kNormalSlot = 1, kUVSlot = 2, kColorSlot = 3, kBoneSlot = 4, kWeightSlot = 5;
// Material textures use units 1..7 (0 holds white); a full-screen pass's source image goes on its own
// unit, and sampler3D uniforms a material leaves unset read an empty volume on the last unit, so they
// never share a unit with a 2D sampler (which GL refuses to draw).
constexpr GLint kMaterialUnits = 8, kSourceUnit = 8, kEmptyVolumeUnit = 15;

// A linked shader and what is known of its uniforms. GL keeps uniform values per program, so they
// survive a switch to another program and back; passStamp and boundSamplers record which of them
// are still current or have to be reset.
struct Program {
    GLuint id = 0;
    bool failed = false;
    // Compared with Impl::passSerial, which is raised before a pass draws. The first pass is
    // therefore 1, and 0 means the frame uniforms were never set.
    uint64_t passStamp = 0;  // the pass whose frame uniforms are set
    // Samplers the last material pointed at units other than 0; uniforms outlive a material change.
    std::vector<GLint> boundSamplers;
    std::vector<GLint> volumeSamplers;  // sampler3D uniforms, found at link time
    std::unordered_map<std::string, GLint> uniforms;

    // Looks a uniform up once and remembers the answer, including -1 for a name the program does
    // not use, so absent uniforms cost no further GL queries. Array uniforms are asked for by
    // their first element, as in "uBones[0]".
    GLint location(const std::string& name) {
        auto it = uniforms.find(name);
        if (it == uniforms.end()) it = uniforms.emplace(name, glGetUniformLocation(id, name.c_str())).first;
        return it->second;
    }
};

// The vertex array and buffers of one mesh, with the version and colour form they were filled
// from. Impl::mesh compares those two to decide whether the buffers can be used as they are.
struct GpuMesh {
    // Weak, so the cache does not keep a mesh alive; purge frees the buffers once this has
    // expired.
    std::weak_ptr<const Mesh> owner;
    uint32_t version = 0;
    bool linearColors = false;  // vertex colours went up decoded
    GLuint vao = 0, vbo = 0, ibo = 0;
    // The offset is in bytes into the shared index buffer, as glDrawElements expects, while the
    // count is in indices.
    std::vector<std::pair<std::size_t, GLsizei>> submeshes;  // byte offset, index count
    bool hasNormals = false, hasUVs = false, hasColors = false;
    // Set when the current version cannot be drawn. It is remembered along with the version, so
    // the mesh is not checked or warned about again until it changes.
    bool bad = false;
    GLuint skinVbo = 0;  // bone indices and weights of a skinned mesh, in the same vertex array
    // Used only to compare addresses: setSkin refills skinVbo when a draw brings another skin.
    const SkinnedMesh* skinSource = nullptr;
};

struct GpuTexture {
    std::weak_ptr<const Texture> owner;
    uint32_t version = 0;
    GLuint id = 0;
    // Part of the cache test in Impl::texture, because the storage format is fixed when the pixels
    // go up and a change of colour space needs a new upload.
    bool srgb = false;  // stored as sRGB, decoded by the sampler
};

struct GpuVolume {
    std::weak_ptr<const Texture3D> owner;
    uint32_t version = 0;
    GLuint id = 0;
};

// A render target's storage: a colour texture (sampled by later passes) and, for camera images, a depth
// and stencil buffer.
struct GpuTarget {
    // Together with the size, depth, filter and sRGB fields below, this describes what was built;
    // Impl::target rebuilds the storage when one of those fields no longer matches.
    std::weak_ptr<const RenderTexture> owner;
    int width = 0, height = 0;
    bool depth = false, bilinear = true;
    bool srgb = false;  // in the linear colour space targets hold linear light, stored as sRGB
    GLuint fbo = 0, color = 0, depthBuffer = 0;
};

// Frees the storage and zeroes the names, so the entry reads as not built and can be filled again.
// GL ignores the name 0 when deleting, so this also works on a new entry or one without a depth
// buffer.
void releaseGpuTarget(GpuTarget& t) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depthBuffer);
    t.fbo = t.color = t.depthBuffer = 0;
}

// Applies to the texture bound to the given target on the active unit. Setting the minifying
// filter is required, not just a matter of looks: GL's default expects mipmaps, and a texture with
// only level 0 would count as incomplete and sample as black.
void setClampedFilter(GLenum target, bool bilinear) {
    const GLint filter = bilinear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (target == GL_TEXTURE_3D) glTexParameteri(target, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
}

// Reads a GL colour buffer (rows bottom first) into top-first rows.
void readRowsTopFirst(int width, int height, std::vector<Color32>& out) {
    // Reads from the framebuffer bound for reading, which the caller has to bind first. The rows
    // are then copied in reverse: with a height of 3, GL's row 0 becomes row 2 of the result, row
    // 1 stays, and row 2 becomes row 0.
    std::vector<Color32> raw(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    out.resize(raw.size());
    const auto w = static_cast<std::size_t>(width);
    for (int y = 0; y < height; ++y)
        std::memcpy(&out[static_cast<std::size_t>(height - 1 - y) * w], &raw[static_cast<std::size_t>(y) * w],
                    w * sizeof(Color32));
}

// Compiles one stage and returns its shader, or 0 with the reason in error, headed by the label.
// The log is cut at the buffer's 2047 characters. On success error is left as it was.
GLuint compileStage(GLenum stage, const std::string& source, const std::string& label, std::string& error) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return s;
    // One byte always remains for the terminating zero, as GL is given the full buffer size and
    // counts the terminator in it.
    char buffer[2048] = {};
    glGetShaderInfoLog(s, sizeof buffer, nullptr, buffer);
    error = label + ": " + buffer;
    glDeleteShader(s);
    return 0;
}

// In the linear colour space, colour images are stored as sRGB: the GPU decodes them when sampled and
// encodes what is drawn into them, and blends in between in linear light.
GLenum colorFormat(bool srgb) { return srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8; }

// A colour handed to a shader: decoded to linear light in the linear colour space.
Color shaderColor(Color c, bool linear) { return linear ? linearFromSrgb(c) : c; }

// Fills the texture bound to GL_TEXTURE_2D on the active unit. The pixel count must equal width
// times height, which Impl::texture checks before calling, since the row copies below index by
// those sizes.
void uploadTexturePixels(const Texture& t, bool srgb) {
    // Our rows run top first; GL's run bottom first, so the image goes up row by row reversed.
    std::vector<Color32> flipped(t.pixels.size());
    const auto w = static_cast<std::size_t>(t.width);
    for (int y = 0; y < t.height; ++y)
        std::memcpy(&flipped[static_cast<std::size_t>(t.height - 1 - y) * w],
                    &t.pixels[static_cast<std::size_t>(y) * w], w * sizeof(Color32));
    // The four-byte pixels make rows that meet GL's default unpack alignment at any width, so no
    // padding needs to be allowed for. Passing the sRGB format changes how the bytes are decoded
    // when sampled, not the bytes themselves.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(colorFormat(srgb)), t.width, t.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, flipped.data());
}

// A shader "name" is shaders/name.vert with shaders/name.frag, except where it shares another's fragment
// stage; a shader with only a fragment stage is a full-screen pass over the shared full-screen triangle.
std::string fragmentStageOf(const std::string& shader) {
    // So "skinned_lit" pairs its own vertex stage with lit.frag: skinning only moves vertices, and
    // the lighting is shared.
    if (shader == "skinned_lit") return "lit";
    return shader == "line" || shader == "billboard" ? "unlit" : shader;
}
// Decided by which files exist: a shader that comes with no .vert, such as one for a post effect,
// gets fullscreen.vert. The file check is made only while a program is being built, as program()
// caches the result.
std::string vertexStageOf(const std::string& shader) {
    return assetExists("shaders/" + shader + ".vert") ? shader : "fullscreen";
}

// Writes to the program in use. GL_FALSE means no transposing, so the matrix goes up in the
// column-major order GL reads.
void setMatrix(GLint location, const Mat4& m) {
    if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, m.m);
}

}  // namespace

// The GL side of the renderer: the frame's framebuffers, the caches and the helper passes.
// References and pointers into the cache maps stay valid while other entries are added, because
// unordered_map does not move its elements; only erasing in purge ends them, and that runs after a
// frame's drawing.
struct GlRenderer::Impl {
    // The frame is drawn into `fbo`. In the gamma colour space that is also the finished image; in the
    // linear space `fbo` holds linear light in an sRGB texture (`linearColor`) and the last pass encodes
    // it into `outputFbo`, which is read back and shown.
    GLuint fbo = 0, colorBuffer = 0, depthBuffer = 0;
    // In the gamma colour space outputFbo is the same name as fbo, so code that wants the finished
    // image can use outputFbo in both spaces.
    GLuint outputFbo = 0, linearColor = 0;
    // The colour space the GPU copies are being made for. Only render changes it, and the caches
    // notice by comparing their own flag with it.
    bool linear = false;
    std::vector<Color> colorScratch;  // decoded vertex colours on their way up
    int width = 0, height = 0;
    std::unordered_map<std::string, Program> programs;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    std::unordered_map<uint64_t, GpuVolume> volumes;
    std::unordered_map<uint64_t, GpuTarget> targets;
    GLuint whiteTexture = 0, emptyVolume = 0;
    GLuint fullScreenVao = 0;  // no vertex data: the full-screen shader makes its triangle from vertex ids
    GlUiPass ui;
    // Index i here belongs to index i of the overlay's rawTextures, so the two lists have to be
    // filled in step.
    std::vector<GLuint> uiRawTextures;  // this frame's raw UI textures, in the overlay's order
    DebugOverlayGl debugOverlay;
    // Number of the pass being drawn, counted on across frames. As it does not restart with a
    // frame, a stamp left by an earlier frame cannot match a new pass.
    uint64_t passSerial = 0;
    std::vector<uint32_t> indexScratch;
    int framesSincePurge = 0;
    bool reportedGlError = false;

    // Deletes GL objects, so the context they were made in has to be current when the renderer is
    // destroyed.
    ~Impl() {
        for (auto& [name, p] : programs)
            if (p.id) glDeleteProgram(p.id);
        for (auto& [id, m] : meshes) release(m);
        for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
        for (auto& [id, v] : volumes) glDeleteTextures(1, &v.id);
        for (auto& [id, t] : targets) releaseGpuTarget(t);
        glDeleteTextures(1, &whiteTexture);
        glDeleteTextures(1, &emptyVolume);
        glDeleteVertexArrays(1, &fullScreenVao);
        releaseTarget();
    }

    // Also clears skinSource, since the weights went with skinVbo and have to be uploaded again if
    // the entry is reused.
    static void release(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteBuffers(1, &m.skinVbo);
        m.vao = m.vbo = m.ibo = m.skinVbo = 0;
        m.skinSource = nullptr;
    }

    void releaseTarget() {
        // In the gamma colour space both members name one framebuffer, which is then deleted once
        // through fbo.
        if (outputFbo != fbo) glDeleteFramebuffers(1, &outputFbo);
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &colorBuffer);
        glDeleteRenderbuffers(1, &depthBuffer);
        glDeleteTextures(1, &linearColor);
        fbo = colorBuffer = depthBuffer = outputFbo = linearColor = 0;
    }

    // Builds the frame's storage for the current colour space and leaves fbo bound. Sizes below 1
    // are raised to 1, because GL gives no complete framebuffer without an area. Returns false
    // when GL refuses the combination.
    bool makeTarget(int w, int h) {
        releaseTarget();
        width = std::max(1, w);
        height = std::max(1, h);
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &colorBuffer);
        glGenRenderbuffers(1, &depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        // Gamma case: one framebuffer serves as both the drawing surface and the finished image.
        // The linear branch replaces this with a separate one.
        outputFbo = fbo;
        if (linear) {
            // The colour renderbuffer moves to the output here, and fbo gets a texture instead,
            // because encodeOutput has to sample the frame and a renderbuffer cannot be sampled.
            glGenFramebuffers(1, &outputFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, outputFbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
            glGenTextures(1, &linearColor);
            glBindTexture(GL_TEXTURE_2D, linearColor);
            setClampedFilter(GL_TEXTURE_2D, false);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        if (linear) glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, linearColor, 0);
        else glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
        // Only fbo has depth and stencil; what is drawn straight into the linear output has none
        // to test against.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            log::error("Renderer: the " + std::to_string(width) + " x " + std::to_string(height) +
                       " render target is incomplete");
            return false;
        }
        return true;
    }

    // Returns the named program, building it on first request. Failures are cached too, so a
    // broken shader is reported once and callers just test failed. Building takes three steps:
    // find and read both stages, compile and link them, then prepare the 3D samplers.
    Program& program(const std::string& shader) {
        auto [it, made] = programs.try_emplace(shader);
        Program& p = it->second;
        // Either built earlier or failed earlier; nothing is tried again while the renderer lives.
        if (!made) return p;
        const std::string vertPath = "shaders/" + vertexStageOf(shader) + ".vert";
        const std::string fragPath = "shaders/" + fragmentStageOf(shader) + ".frag";
        if (!assetExists(vertPath) || !assetExists(fragPath)) {
            log::error("Shader \"" + shader + "\" is missing; objects drawn with it are skipped");
            p.failed = true;
            return p;
        }
        const auto vert = readAssetText(vertPath);
        const auto frag = readAssetText(fragPath);
        if (!vert || !frag) {
            p.failed = true;  // unreadable: the file layer has said so
            return p;
        }
        std::string error;
        const GLuint vs = compileStage(GL_VERTEX_SHADER, *vert, vertexStageOf(shader) + ".vert", error);
        // The fragment stage is left alone when the vertex stage failed, which keeps the vertex
        // error as the one reported.
        const GLuint fs = vs ? compileStage(GL_FRAGMENT_SHADER, *frag, fragmentStageOf(shader) + ".frag", error) : 0;
        if (vs && fs) {
            p.id = glCreateProgram();
            glAttachShader(p.id, vs);
            glAttachShader(p.id, fs);
            glLinkProgram(p.id);
            GLint ok = GL_FALSE;
            glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
            if (ok != GL_TRUE) {
                char buffer[2048] = {};
                glGetProgramInfoLog(p.id, sizeof buffer, nullptr, buffer);
                error = "link: " + std::string(buffer);
                glDeleteProgram(p.id);
                p.id = 0;
            }
        }
        // A shader attached to a program is only marked here and goes away with the program. For a
        // stage that did not compile this passes 0, which GL ignores.
        glDeleteShader(vs);
        glDeleteShader(fs);
        if (!p.id) {
            log::error("Shader \"" + shader + "\" failed to compile (" + error + "); objects drawn with it are skipped");
            p.failed = true;
            return p;
        }
        findVolumeSamplers(p);
        return p;
    }

    // Samplers start out at unit 0, where the white 2D texture is bound. Each sampler3D is
    // therefore moved to the empty volume's unit right after linking, before the program can draw.
    static void findVolumeSamplers(Program& p) {
        GLint count = 0;
        glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
        // glUniform1i acts on the program in use, so it has to be made current before the loop.
        glUseProgram(p.id);
        for (GLint i = 0; i < count; ++i) {
            char name[128] = {};
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(p.id, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
            if (type != GL_SAMPLER_3D) continue;
            const GLint l = p.location(name);
            glUniform1i(l, kEmptyVolumeUnit);
            p.volumeSamplers.push_back(l);
        }
        glUseProgram(0);
    }

    // Returns the mesh's buffers, uploading them if the version or the colour form differs from
    // the last upload, or null when it cannot be drawn. The upload joins the submeshes' indices,
    // checks them, and then places the vertex streams in one buffer.
    GpuMesh* mesh(const Mesh& m) {
        GpuMesh& g = meshes[m.id()];
        if (g.version == m.version() && g.linearColors == linear) return g.bad ? nullptr : &g;
        g.owner = m.weak_from_this();
        // Recorded before the checks below, so that a bad mesh takes the early return above next
        // time, without a second warning.
        g.version = m.version();
        g.linearColors = linear;
        g.bad = false;
        const std::size_t n = m.positions().size();
        // A stream counts as present only with one entry per vertex. A stream of another length is
        // treated as missing, so no attribute can be read past its end.
        g.hasNormals = m.normals().size() == n;
        g.hasUVs = m.uvs().size() == n;
        g.hasColors = m.colors().size() == n;
        // Every submesh in one index buffer, gathered in storage kept across uploads (particles and
        // trails upload every frame).
        std::vector<uint32_t>& indices = indexScratch;
        indices.clear();
        g.submeshes.clear();
        for (int s = 0; s < m.subMeshCount(); ++s) {
            const auto& tri = m.triangles(s);
            // The count is rounded down to whole triangles while the offset follows the stored
            // indices. Submeshes of 6, 7 and 3 indices give counts of 6, 6 and 3 at byte offsets
            // 0, 24 and 52; the odd seventh index is stored but not drawn.
            g.submeshes.emplace_back(indices.size() * sizeof(uint32_t), static_cast<GLsizei>(tri.size() / 3 * 3));
            indices.insert(indices.end(), tri.begin(), tri.end());
        }
        // An index equal to or above the vertex count would make the GPU read outside the buffer,
        // so one such index rules out the whole mesh, not just its submesh.
        if (n == 0 || std::any_of(indices.begin(), indices.end(), [n](uint32_t i) { return i >= n; })) {
            log::warning("Mesh \"" + m.name + "\" has no vertices or an index past its " + std::to_string(n) +
                         " vertices; not drawn");
            g.bad = true;
            return nullptr;
        }
        // The names are made once per entry; a later upload refills the same buffers, and the
        // vertex array keeps its skin attributes.
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
        }
        // One buffer, the streams one after another.
        const std::size_t posBytes = n * sizeof(Vec3), nrmBytes = g.hasNormals ? n * sizeof(Vec3) : 0;
        const std::size_t uvBytes = g.hasUVs ? n * sizeof(Vec2) : 0, colBytes = g.hasColors ? n * sizeof(Color) : 0;
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        // Sized for all the streams first, then filled in parts. With 4 vertices and every stream
        // present, positions start at byte 0, normals at 48, UVs at 96 and colours at 128, 192
        // bytes in total; without normals the UVs start at 48.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(posBytes + nrmBytes + uvBytes + colBytes), nullptr,
                     GL_STATIC_DRAW);
        std::size_t offset = 0;
        // Writes one stream at the running offset and points its attribute there. Stride 0 means
        // tightly packed floats, which relies on Vec3, Vec2 and Color holding nothing but their
        // components. A missing stream has its slot disabled, as an earlier version of the mesh
        // may have enabled it.
        auto stream = [&](GLuint slot, bool present, const void* data, std::size_t bytes, GLint components) {
            if (!present) {
                glDisableVertexAttribArray(slot);
                return;
            }
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
            glEnableVertexAttribArray(slot);
            glVertexAttribPointer(slot, components, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<const void*>(offset));
            offset += bytes;
        };
        stream(kPositionSlot, true, m.positions().data(), posBytes, 3);
        stream(kNormalSlot, g.hasNormals, m.normals().data(), nrmBytes, 3);
        stream(kUVSlot, g.hasUVs, m.uvs().data(), uvBytes, 2);
        const Color* colors = m.colors().data();
        if (linear && g.hasColors) {
            // Vertex colours are plain floats that no sampler decodes, so they are converted here.
            // A copy is used because the mesh keeps its own colours as they are.
            colorScratch.clear();
            for (const Color& c : m.colors()) colorScratch.push_back(linearFromSrgb(c));
            colors = colorScratch.data();
        }
        stream(kColorSlot, g.hasColors, colors, colBytes, 4);
        // The element buffer binding is stored in the vertex array, so this must happen while
        // g.vao is bound. Unbinding the array afterwards keeps later buffer binds from altering
        // it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        return &g;
    }

    // Returns the texture's GL name, uploading it first if it is new or outdated. The upload binds
    // it on the active unit but a cache hit binds nothing, so callers bind the returned name
    // themselves after choosing the unit.
    GLuint texture(const Texture& t) {
        GpuTexture& g = textures[t.id];
        // Both have to hold: an image not marked srgb is stored as plain values even in the linear
        // colour space.
        const bool srgb = linear && t.srgb;
        if (g.id && g.version == t.version && g.srgb == srgb) return g.id;
        g.owner = t.weak_from_this();
        g.version = t.version;
        g.srgb = srgb;
        if (!g.id) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        setClampedFilter(GL_TEXTURE_2D, true);
        // Pixels that do not fill the stated size are not uploaded, which keeps the row copies
        // inside the vector. The texture then keeps what it held before.
        if (t.width > 0 && t.height > 0 &&
            t.pixels.size() == static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height))
            uploadTexturePixels(t, srgb);
        return g.id;
    }

    // Works like texture(), with two differences: slices and rows go up in their stored order,
    // without flipping, and the format is plain RGBA8 in both colour spaces, so no flag for it is
    // needed in the cache test.
    GLuint volume(const Texture3D& t) {
        GpuVolume& g = volumes[t.id];
        if (g.id && g.version == t.version) return g.id;
        g.owner = t.weak_from_this();
        g.version = t.version;
        if (!g.id) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_3D, g.id);
        setClampedFilter(GL_TEXTURE_3D, true);
        if (t.width > 0 && t.height > 0 && t.depth > 0 &&
            t.pixels.size() == static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) *
                                   static_cast<std::size_t>(t.depth))
            glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, t.width, t.height, t.depth, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t.pixels.data());
        return g.id;
    }

    // The storage of a render target, made (again) when it is new or its description changed.
    GpuTarget* target(const RenderTexturePtr& t) {
        GpuTarget& g = targets[t->id];
        if (g.fbo && g.width == t->width && g.height == t->height && g.depth == t->depth && g.bilinear == t->bilinear &&
            g.srgb == linear)
            return &g;
        releaseGpuTarget(g);
        g.owner = t;
        g.width = t->width;
        g.height = t->height;
        g.depth = t->depth;
        g.bilinear = t->bilinear;
        g.srgb = linear;
        glGenTextures(1, &g.color);
        glBindTexture(GL_TEXTURE_2D, g.color);
        setClampedFilter(GL_TEXTURE_2D, g.bilinear);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(colorFormat(g.srgb)), g.width, g.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &g.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.color, 0);
        if (g.depth) {
            glGenRenderbuffers(1, &g.depthBuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, g.depthBuffer);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, g.width, g.height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, g.depthBuffer);
        }
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        if (!complete) {
            log::error("Renderer: render target \"" + t->name + "\" (" + std::to_string(g.width) + " x " +
                       std::to_string(g.height) + ") is incomplete; passes using it are skipped");
            // Zeroes fbo in the entry, so the next request builds it again instead of returning a
            // broken target.
            releaseGpuTarget(g);
            return nullptr;
        }
        return &g;
    }

    // A raw image's texture: a render target's colour image or a run-time texture.
    GLuint uiRawTexture(const UiRawTexture& t) {
        if (t.renderTexture) {
            const GpuTarget* g = target(t.renderTexture);
            return g ? g->color : whiteTexture;
        }
        return t.texture ? texture(*t.texture) : whiteTexture;
    }

    // Sets the values that stay the same for a whole pass: camera, ambient light, fog and lights.
    // The program has to be in use already. Uniforms the shader does not declare have location -1
    // and are passed over.
    void setFrameUniforms(Program& p, const FrameData& frame, const CameraPass& pass) {
        p.passStamp = passSerial;
        setMatrix(p.location("uViewProjection"), pass.viewProjection);
        // The camera's axes in the world: the rows of the world-to-camera rotation (camera-facing quads).
        if (GLint l = p.location("uCameraRight"); l >= 0) glUniform3f(l, pass.view(0, 0), pass.view(0, 1), pass.view(0, 2));
        if (GLint l = p.location("uCameraUp"); l >= 0) glUniform3f(l, pass.view(1, 0), pass.view(1, 1), pass.view(1, 2));
        const RenderSettings& s = frame.settings;
        const Color ambient = shaderColor(s.ambientLight, linear), fog = shaderColor(s.fogColor, linear);
        if (GLint l = p.location("uAmbient"); l >= 0) glUniform3f(l, ambient.r, ambient.g, ambient.b);
        if (GLint l = p.location("uCameraPosition"); l >= 0) glUniform3f(l, pass.position.x, pass.position.y, pass.position.z);
        if (GLint l = p.location("uFogEnabled"); l >= 0) glUniform1f(l, s.fog ? 1.0f : 0.0f);
        if (GLint l = p.location("uFogColor"); l >= 0) glUniform3f(l, fog.r, fog.g, fog.b);
        if (GLint l = p.location("uFogRange"); l >= 0) glUniform2f(l, s.fogStart, s.fogEnd);
        // Lights beyond the fourth are ignored in the order the frame lists them: of six lights,
        // the first four are sent.
        const int count = std::min<int>(kMaxLights, static_cast<int>(frame.lights.size()));
        if (GLint l = p.location("uLightCount"); l >= 0) glUniform1i(l, count);
        float vectors[kMaxLights * 4] = {}, colors[kMaxLights * 3] = {}, ranges[kMaxLights] = {};
        for (int i = 0; i < count; ++i) {
            const LightItem& light = frame.lights[static_cast<std::size_t>(i)];
            // The fourth component tells the shader how to read the vector: 1 marks a position, 0
            // a direction. A light that is not a point light is sent by its direction.
            const bool point = light.type == LightType::Point;
            const Vec3 v = point ? light.position : light.direction;
            vectors[i * 4 + 0] = v.x;
            vectors[i * 4 + 1] = v.y;
            vectors[i * 4 + 2] = v.z;
            vectors[i * 4 + 3] = point ? 1.0f : 0.0f;
            // Decoded before the intensity is applied, because scaling brightness is only
            // proportional in linear light.
            const Color color = shaderColor(light.color, linear) * light.intensity;
            colors[i * 3 + 0] = color.r;
            colors[i * 3 + 1] = color.g;
            colors[i * 3 + 2] = color.b;
            ranges[i] = light.range;
        }
        // All four entries are sent, zeros included, so no light of an earlier pass stays behind
        // in the unused ones.
        if (GLint l = p.location("uLightVector[0]"); l >= 0) glUniform4fv(l, kMaxLights, vectors);
        if (GLint l = p.location("uLightColor[0]"); l >= 0) glUniform3fv(l, kMaxLights, colors);
        if (GLint l = p.location("uLightRange[0]"); l >= 0) glUniform1fv(l, kMaxLights, ranges);
    }

    // Sends a material's properties to the program in use, giving its textures units 1 upwards.
    // The samplers of the previous material are reset first, since a property this one lacks would
    // otherwise still show the other's texture. Values other than samplers are not reset.
    void setMaterialUniforms(Program& p, const Material& m) {
        // Unit 0 holds white, so a sampler the material leaves unset reads as no texture at all.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, whiteTexture);
        for (GLint l : p.boundSamplers) {
            const auto& v = p.volumeSamplers;
            // A 3D sampler must return to the volume unit, not to 0, where it would share a unit
            // with 2D samplers.
            glUniform1i(l, std::find(v.begin(), v.end(), l) != v.end() ? kEmptyVolumeUnit : 0);
        }
        p.boundSamplers.clear();
        GLint unit = 1;
        for (const auto& [name, value] : m.properties()) {
            const GLint l = p.location(name);
            // The program has no such uniform; skipping it here also keeps the property from using
            // up a unit.
            if (l < 0) continue;
            if (const auto* c = std::get_if<Color>(&value)) {
                const Color color = shaderColor(*c, linear);
                glUniform4f(l, color.r, color.g, color.b, color.a);
            } else if (const auto* f = std::get_if<float>(&value)) {
                glUniform1f(l, *f);
            } else if (const auto* v = std::get_if<Vec4>(&value)) {
                glUniform4f(l, v->x, v->y, v->z, v->w);
            } else if (const auto* t = std::get_if<std::shared_ptr<Texture>>(&value);
                       t && *t && unit < kMaterialUnits) {
                // The unit is made active before texture() is called, because an upload binds the
                // texture too and would otherwise replace what another unit holds.
                glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
                glBindTexture(GL_TEXTURE_2D, texture(**t));
                glUniform1i(l, unit++);
                p.boundSamplers.push_back(l);
            } else if (const auto* v = std::get_if<std::shared_ptr<Texture3D>>(&value);
                       v && *v && unit < kMaterialUnits) {
                glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
                glBindTexture(GL_TEXTURE_3D, volume(**v));
                glUniform1i(l, unit++);
                p.boundSamplers.push_back(l);
            }
        }
        // Back to unit 0, so that a later upload binds there and not over one of this material's
        // textures.
        glActiveTexture(GL_TEXTURE0);
    }

    // A skinned draw: its bone weights join the mesh's vertex array once; its bone matrices go up as the
    // first three rows of each (the fourth is always 0 0 0 1).
    void setSkin(Program& p, GpuMesh& g, const FrameData& frame, const DrawItem& d) {
        // The attribute setup is stored in the bound vertex array, so drawPass binds g.vao before
        // calling this. Meanwhile mesh() leaves these two slots alone when it uploads new
        // vertices.
        if (g.skinSource != d.skin) {
            g.skinSource = d.skin;
            if (!g.skinVbo) glGenBuffers(1, &g.skinVbo);
            const auto& in = d.skin->influences;
            glBindBuffer(GL_ARRAY_BUFFER, g.skinVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(in.size() * sizeof(BoneInfluence)), in.data(),
                         GL_STATIC_DRAW);
            glEnableVertexAttribArray(kBoneSlot);
            // The indices are not normalised: byte 7 reaches the shader as 7.0, where GL_TRUE
            // would turn it into 7/255.
            glVertexAttribPointer(kBoneSlot, 4, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(BoneInfluence),
                                  reinterpret_cast<const void*>(offsetof(BoneInfluence, bones)));
            glEnableVertexAttribArray(kWeightSlot);
            glVertexAttribPointer(kWeightSlot, 4, GL_FLOAT, GL_FALSE, sizeof(BoneInfluence),
                                  reinterpret_cast<const void*>(offsetof(BoneInfluence, weights)));
        }
        const std::size_t first = static_cast<std::size_t>(d.firstBone), count = d.skin->bindMatrices.size();
        // The draw's matrices are a run in the frame's shared list; a run that would end past the
        // list is not read.
        if (first + count > frame.boneMatrices.size()) return;
        float rows[kMaxSkinBones * 12];
        for (std::size_t b = 0; b < count; ++b) {
            const Mat4& m = frame.boneMatrices[first + b];
            // Twelve floats per bone, row by row: row 1, column 3 of bone 2 goes to index 2 * 12 +
            // 1 * 4 + 3 = 31. As three vec4 per bone are sent, 20 bones make 60 vectors.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c) rows[b * 12 + static_cast<std::size_t>(r * 4 + c)] = m(r, c);
        }
        if (const GLint l = p.location("uBones[0]"); l >= 0) glUniform4fv(l, static_cast<GLsizei>(count * 3), rows);
    }

    // Draws one camera: choose and prepare the framebuffer, clear it, draw the items in their
    // given order, then run the post commands. The order is kept because blended items depend on
    // it; GL state is changed only where neighbouring items differ. Blending, winding and depth
    // writes are put back at the end, as the next pass assumes those defaults.
    void drawPass(const FrameData& frame, const CameraPass& pass) {
        ++passSerial;
        // A texture camera draws into its target (made here first, which leaves the frame bound).
        if (pass.target) {
            const GpuTarget* texture = target(pass.target);
            if (!texture) return;
            glBindFramebuffer(GL_FRAMEBUFFER, texture->fbo);
        }
        // A camera with post work draws into its own image, which its commands then bring to the frame.
        GpuTarget* image = pass.colorTarget ? target(pass.colorTarget) : nullptr;
        if (pass.colorTarget && !image) return;
        // The camera's own image is filled from its corner, and runPost later places the result at
        // the viewport's position in the frame.
        const PixelRect vp = image ? PixelRect{0, 0, image->width, image->height} : pass.viewport;
        if (image) {
            if (pass.clearFlags != CameraClearFlags::SolidColor) {
                // Not clearing its colour, the camera draws over what the cameras before it left (and,
                // clearing nothing, against their depth too). The image has the viewport's size.
                glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, image->fbo);
                const PixelRect& r = pass.viewport;
                const GLbitfield what = pass.clearFlags == CameraClearFlags::Nothing
                                            ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT
                                            : GL_COLOR_BUFFER_BIT;
                // A blit is clipped by the scissor rectangle, which may still be the one of the
                // previous pass.
                glDisable(GL_SCISSOR_TEST);
                // Nearest filtering is required as soon as depth or stencil is part of a blit;
                // with equal sizes it copies pixel for pixel.
                glBlitFramebuffer(r.x, r.y, r.x + r.width, r.y + r.height, 0, 0, vp.width, vp.height, what,
                                  GL_NEAREST);
            }
            glBindFramebuffer(GL_FRAMEBUFFER, image->fbo);
        }
        glViewport(vp.x, vp.y, vp.width, vp.height);
        glScissor(vp.x, vp.y, vp.width, vp.height);
        // glClear ignores the viewport but obeys the scissor, so this keeps a camera with a
        // partial viewport from wiping the others' pixels.
        glEnable(GL_SCISSOR_TEST);
        // Depth writes have to be on here, because glClear leaves the depth buffer untouched while
        // the mask is off.
        glDepthMask(GL_TRUE);
        if (pass.clearFlags == CameraClearFlags::SolidColor) {
            const Color clear = shaderColor(pass.clearColor, linear);
            glClearColor(clear.r, clear.g, clear.b, clear.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (pass.clearFlags == CameraClearFlags::Depth) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        Program* current = nullptr;
        const Material* currentMaterial = nullptr;
        bool frontFaceFlipped = false;
        for (const DrawItem& d : pass.draws) {
            // Only the shader named "lit" is swapped for "unlit"; the material itself stays the
            // same and its properties are sent to the other program.
            const bool flat = pass.flatShading && d.material->shader == "lit";
            Program& p = program(flat ? "unlit" : d.material->shader);
            if (p.failed) continue;
            GpuMesh* g = mesh(*d.mesh);
            // An item may name a submesh the mesh does not have, for example after the mesh was
            // given fewer; it is skipped.
            if (!g || static_cast<std::size_t>(d.submesh) >= g->submeshes.size()) continue;
            if (&p != current) {
                glUseProgram(p.id);
                current = &p;
                // The new program has its own uniforms, so the material has to be sent again even
                // if it is the same one as before.
                currentMaterial = nullptr;
            }
            // Done at the program's first draw in this pass. A program used by several materials
            // gets the frame values once.
            if (p.passStamp != passSerial) setFrameUniforms(p, frame, pass);
            if (d.material != currentMaterial) {
                setMaterialUniforms(p, *d.material);
                currentMaterial = d.material;
                const bool blend = d.material->transparent();
                if (blend) {
                    glEnable(GL_BLEND);
                    const bool additive = d.material->getFloat(kAdditiveBlend) > 0.5f;
                    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
                } else {
                    glDisable(GL_BLEND);
                }
                // Blended surfaces test against depth but do not write it, so they cannot hide
                // blended surfaces drawn after them.
                glDepthMask(blend ? GL_FALSE : GL_TRUE);
            }
            // A mirrored transform turns the winding around; front faces stay front faces.
            const bool mirrored = determinant(d.model) < 0;
            if (mirrored != frontFaceFlipped) {
                glFrontFace(mirrored ? GL_CCW : GL_CW);
                frontFaceFlipped = mirrored;
            }
            setMatrix(p.location("uModel"), d.model);
            // The inverse transpose keeps normals perpendicular under uneven scaling: a scale of 2
            // along x halves a normal's x part instead of doubling it.
            setMatrix(p.location("uNormalMatrix"), transpose(inverse(d.model)));
            glBindVertexArray(g->vao);
            // Streams a mesh lacks read these constants instead.
            if (!g->hasNormals) glVertexAttrib4f(kNormalSlot, 0, 1, 0, 0);
            if (!g->hasUVs) glVertexAttrib4f(kUVSlot, 0, 0, 0, 0);
            if (!g->hasColors) glVertexAttrib4f(kColorSlot, 1, 1, 1, 1);
            if (d.skin) setSkin(p, *g, frame, d);
            const auto [offset, count] = g->submeshes[static_cast<std::size_t>(d.submesh)];
            const void* first = reinterpret_cast<const void*>(offset);
            // A see-through solid lays down its depth first, so only its nearest surface blends over what
            // lies behind it, not its inside.
            if (d.material->transparent() && d.material->getFloat(kDepthPrepass) > 0.5f) {
                glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
                glDepthMask(GL_TRUE);
                // The second draw meets exactly the depths written here, and passes because init
                // sets the test to GL_LEQUAL; with GL_LESS nothing would be seen.
                glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, first);
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                glDepthMask(GL_FALSE);
            }
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, first);
        }
        glBindVertexArray(0);
        // Matches frontFaceFlipped, which starts as false in the next pass.
        glFrontFace(GL_CW);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        if (image) {
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            runPost(pass);
        }
        if (pass.target) glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    }

    // The camera's full-screen commands, in order; null destinations are its viewport on the frame.
    void runPost(const CameraPass& pass) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glBindVertexArray(fullScreenVao);
        for (const FullScreenCommand& c : pass.post) {
            // Fetched before the destination is bound, since building a target changes the
            // framebuffer binding.
            GpuTarget* source = c.source ? target(c.source) : nullptr;
            if (c.source && !source) continue;
            if (c.kind == FullScreenCommand::Kind::ReadBack) {
                glBindFramebuffer(GL_READ_FRAMEBUFFER, source->fbo);
                readRowsTopFirst(source->width, source->height, c.readInto->pixels);
                c.readInto->width = source->width;
                c.readInto->height = source->height;
                // Raises the version so that texture() sees the new pixels and uploads them when
                // this image is next drawn with.
                ++c.readInto->version;
                glBindFramebuffer(GL_FRAMEBUFFER, fbo);
                continue;
            }
            PixelRect to = pass.viewport;
            if (c.destination) {
                GpuTarget* d = target(c.destination);
                if (!d) continue;
                glBindFramebuffer(GL_FRAMEBUFFER, d->fbo);
                to = {0, 0, d->width, d->height};
            } else {
                glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            }
            // A command without a material is a plain copy of its source.
            Program& p = program(c.material ? c.material->shader : "copy");
            if (p.failed) continue;
            glUseProgram(p.id);
            if (c.material) setMaterialUniforms(p, *c.material);
            glViewport(to.x, to.y, to.width, to.height);
            glScissor(to.x, to.y, to.width, to.height);
            glEnable(GL_SCISSOR_TEST);
            // The source wins over any "_MainTex" of the material.
            if (const GLint l = p.location("_MainTex"); l >= 0) {
                glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + kSourceUnit));
                glBindTexture(GL_TEXTURE_2D, source ? source->color : whiteTexture);
                glUniform1i(l, kSourceUnit);
                // Recorded so that the next setMaterialUniforms on this program points the sampler
                // away from the source unit again.
                p.boundSamplers.push_back(l);
                glActiveTexture(GL_TEXTURE0);
            }
            if (const GLint l = p.location("uPass"); l >= 0) glUniform1i(l, c.pass);
            // Three vertices make one triangle larger than the screen; the viewport and scissor
            // cut it to the destination.
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        glBindVertexArray(0);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
    }

    // Linear colour space only: the frame's linear light, encoded to sRGB once, into the output image.
    void encodeOutput() {
        if (!linear) return;
        glBindFramebuffer(GL_FRAMEBUFFER, outputFbo);
        glDisable(GL_SCISSOR_TEST);
        Program& p = program("encode_srgb");
        if (p.failed) {
            // Without its shader (logged once) the image is still shown, if darker: copied unencoded.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
            // Source and destination are the same size, so nearest filtering copies the pixels one
            // to one.
            glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, outputFbo);
            return;
        }
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(p.id);
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + kSourceUnit));
        glBindTexture(GL_TEXTURE_2D, linearColor);
        if (const GLint l = p.location("_MainTex"); l >= 0) glUniform1i(l, kSourceUnit);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(fullScreenVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
    }

    // Drops GPU copies of meshes and textures that no longer exist anywhere.
    void purge() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.owner.expired()) {
                release(it->second);
                // erase returns the following entry, so the loop moves on only in the other
                // branch; stepping an erased iterator would be invalid.
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.owner.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = volumes.begin(); it != volumes.end();) {
            if (it->second.owner.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = volumes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = targets.begin(); it != targets.end();) {
            if (it->second.owner.expired()) {
                releaseGpuTarget(it->second);
                it = targets.erase(it);
            } else {
                ++it;
            }
        }
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl type to delete it.
GlRenderer::~GlRenderer() = default;

// Needs a current context. Checks its version, then makes the fallback textures and the fixed GL
// state the passes rely on, and last the frame's storage. Returns false on a wrong context, before
// creating anything, or if the storage is incomplete.
bool GlRenderer::init(int width, int height) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Compares the first 11 characters, so 3.0, 3.1 and 3.2 contexts pass alike. GL returns null
    // when no context is current, which is caught first.
    if (!version || std::strncmp(version, "OpenGL ES 3", 11) != 0) {
        log::warning(std::string("Renderer: the context is not OpenGL ES 3 (") + (version ? version : "none") + ")");
        return false;
    }
    log::info(std::string("Renderer: ") + version + " on " + (renderer ? renderer : "?") + ", used as OpenGL ES 3.0");
    glGenTextures(1, &impl_->whiteTexture);
    glBindTexture(GL_TEXTURE_2D, impl_->whiteTexture);
    const Color32 white{255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenTextures(1, &impl_->emptyVolume);
    // The volume is bound on its own unit once and left there, so drawing code only has to point
    // samplers at that unit. It holds a single white texel.
    glActiveTexture(GL_TEXTURE0 + kEmptyVolumeUnit);
    glBindTexture(GL_TEXTURE_3D, impl_->emptyVolume);
    glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, 1, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    setClampedFilter(GL_TEXTURE_3D, false);
    glActiveTexture(GL_TEXTURE0);
    glGenVertexArrays(1, &impl_->fullScreenVao);
    // Our triangles wind clockwise seen from their front, as in our left-handed space.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    // Equal depths pass, which the depth prepass in drawPass depends on.
    glDepthFunc(GL_LEQUAL);
    return impl_->makeTarget(width, height);
}

void GlRenderer::resize(int width, int height) {
    // Rebuilding discards the image, so it happens only when the size differs.
    if (width != impl_->width || height != impl_->height) impl_->makeTarget(width, height);
}

int GlRenderer::width() const { return impl_->width; }
int GlRenderer::height() const { return impl_->height; }

// Renders one frame in a fixed order: colour space change, camera passes, UI, encoding, debug
// overlay, then housekeeping. The UI comes before encodeOutput because it is drawn into the same
// image as the cameras and has to be encoded with it.
void GlRenderer::render(const FrameData& frame) {
    if (const bool linear = frame.settings.colorSpace == ColorSpace::Linear; linear != impl_->linear) {
        impl_->linear = linear;  // images and meshes go up again in the new form as they are drawn
        impl_->ui.setLinear(linear);
        // The output and linear images exist only in the linear space, so the framebuffers are
        // rebuilt for the new one at the same size.
        impl_->makeTarget(impl_->width, impl_->height);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->fbo);
    if (frame.passes.empty()) {
        // With no camera the frame is black, not left over from the last one.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const CameraPass& pass : frame.passes) impl_->drawPass(frame, pass);
    // The passes leave the scissor at their own viewport, which would cut off the UI.
    glDisable(GL_SCISSOR_TEST);
    if (frame.overlay) {
        if (const Program& p = impl_->program("ui"); !p.failed) {
            impl_->uiRawTextures.clear();
            // Resolved before the UI starts drawing, as this may upload textures or build targets
            // and so change bindings.
            for (const UiRawTexture& t : frame.overlay->rawTextures)
                impl_->uiRawTextures.push_back(impl_->uiRawTexture(t));
            impl_->ui.draw(*frame.overlay, impl_->width, impl_->height, p.id, impl_->whiteTexture,
                           impl_->uiRawTextures);
        }
    }
    impl_->encodeOutput();
    // The developer overlay goes on the finished image, in screen colours whatever the colour space.
    if (DebugOverlayGl::pending()) {
        if (const Program& p = impl_->program("debug_overlay"); !p.failed)
            impl_->debugOverlay.draw(impl_->width, impl_->height, p.id);
    }
    // Looking through the caches every 120 frames keeps the cost low; a dropped object's GPU
    // memory may be held until then.
    if (++impl_->framesSincePurge >= 120) {
        impl_->framesSincePurge = 0;
        impl_->purge();
    }
    // Logged once per renderer, so an error that returns every frame does not flood the log.
    if (const GLenum e = glGetError(); e != GL_NO_ERROR && !impl_->reportedGlError) {
        impl_->reportedGlError = true;
        log::warning("Renderer: GL error " + std::to_string(e) + " during a frame");
    }
}

// Copies the finished image to memory, top row first. It reads the output framebuffer, so in the
// linear colour space the pixels are the encoded ones. The result is false if GL has an error
// recorded at that point.
bool GlRenderer::readPixels(PixelImage& out) {
    out.width = impl_->width;
    out.height = impl_->height;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->outputFbo);
    readRowsTopFirst(out.width, out.height, out.pixels);
    return glGetError() == GL_NO_ERROR;
}

// Shows the finished image in the given framebuffer, 0 being the context's default one. Equal
// sizes are copied exactly, and other sizes are stretched with smoothing, without keeping the
// proportions.
void GlRenderer::blitTo(unsigned target, int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->outputFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBlitFramebuffer(0, 0, impl_->width, impl_->height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      impl_->width == width && impl_->height == height ? GL_NEAREST : GL_LINEAR);
    // Puts the frame's framebuffer back for both reading and drawing, so later calls do not draw
    // into the caller's target.
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->fbo);
}

}  // namespace eng::detail
