#pragma once
// A material: the shader it draws with and its named properties (colours, floats, vectors, textures),
// which reach the shader as uniforms of the same names ("_Color", "_MainTex", ...); volume textures reach
// sampler3D uniforms.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vec.h"
#include "platform/render/texture.h"
#include "platform/render/texture3d.h"

namespace eng {

using MaterialValue = std::variant<Color, float, Vec4, std::shared_ptr<Texture>, std::shared_ptr<Texture3D>>;

// Render queues: opaque geometry is drawn first, sorted by material; from kQueueTransparent on, geometry
// is alpha-blended and drawn back to front.
inline constexpr int kQueueOpaque = 2000;
inline constexpr int kQueueTransparent = 3000;
// A material float: above 0.5 a transparent material first writes the depth of its mesh, then blends only
// the nearest surface (a solid body drawn see-through, rather than showing its inside).
inline constexpr std::string_view kDepthPrepass = "_DepthPrepass";

class Material {
public:
    // Shaders are "lit" (Lambert with ambient and fog) and "unlit" (colour times texture).
    explicit Material(std::string shader = "lit", std::string name = "Material");
    // A copy is a new material (own identity) with the same shader and properties.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    std::string name;
    std::string shader;
    int renderQueue = kQueueOpaque;

    void setColor(std::string_view property, Color value) { set(property, value); }
    void setFloat(std::string_view property, float value) { set(property, value); }
    void setVector(std::string_view property, Vec4 value) { set(property, value); }
    void setTexture(std::string_view property, std::shared_ptr<Texture> value) { set(property, std::move(value)); }
    void setTexture3D(std::string_view property, std::shared_ptr<Texture3D> value) { set(property, std::move(value)); }
    // Missing properties (or ones of another kind) read as the fallback.
    Color getColor(std::string_view property, Color fallback = Color::white()) const;
    float getFloat(std::string_view property, float fallback = 0) const;
    Vec4 getVector(std::string_view property, Vec4 fallback = {}) const;
    std::shared_ptr<Texture> getTexture(std::string_view property) const;
    std::shared_ptr<Texture3D> getTexture3D(std::string_view property) const;
    bool hasProperty(std::string_view property) const { return find(property) != nullptr; }

    // The main colour, "_Color".
    Color color() const { return getColor("_Color"); }
    void setColor(Color value) { setColor("_Color", value); }

    const std::vector<std::pair<std::string, MaterialValue>>& properties() const { return properties_; }
    bool transparent() const { return renderQueue >= kQueueTransparent; }
    uint64_t id() const { return id_; }

private:
    void set(std::string_view property, MaterialValue value);
    const MaterialValue* find(std::string_view property) const;

    std::vector<std::pair<std::string, MaterialValue>> properties_;
    uint64_t id_;
};

}  // namespace eng
