/*
 * Keeps a material's properties as a flat list of name and value pairs, searched from the front.
 * The setters go through set, which overwrites the entry of that name or appends one, so names
 * stay unique. The getters go through find and return the value only when its stored kind is the
 * one asked for.
 */
#include "platform/render/material.h"

#include "platform/render/resource_id.h"

namespace eng {

Material::Material(std::string shaderName, std::string materialName)
    : name(std::move(materialName)), shader(std::move(shaderName)), id_(detail::nextResourceId()) {
    // Gives a new material a stored _Color, so color() has an entry to read from the start.
    setColor("_Color", Color::white());
}

// Texture values are shared pointers, so both materials hold the same textures, while a later set
// on one leaves the other's list alone.
Material::Material(const Material& other)
    : name(other.name),
      shader(other.shader),
      renderQueue(other.renderQueue),
      properties_(other.properties_),
      id_(detail::nextResourceId()) {}

void Material::set(std::string_view property, MaterialValue value) {
    for (auto& [key, stored] : properties_) {
        if (key == property) {
            // The assignment may change the stored kind: after setFloat on "_Color", getColor
            // returns its fallback.
            stored = std::move(value);
            return;
        }
    }
    properties_.emplace_back(std::string(property), std::move(value));
}

// The pointer aims into properties_, so it must be used before a set that appends, which may move
// the entries.
const MaterialValue* Material::find(std::string_view property) const {
    for (const auto& [key, stored] : properties_)
        if (key == property) return &stored;
    return nullptr;
}

Color Material::getColor(std::string_view property, Color fallback) const {
    const auto* v = find(property);
    return v && std::holds_alternative<Color>(*v) ? std::get<Color>(*v) : fallback;
}

float Material::getFloat(std::string_view property, float fallback) const {
    const auto* v = find(property);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : fallback;
}

Vec4 Material::getVector(std::string_view property, Vec4 fallback) const {
    const auto* v = find(property);
    return v && std::holds_alternative<Vec4>(*v) ? std::get<Vec4>(*v) : fallback;
}

std::shared_ptr<Texture> Material::getTexture(std::string_view property) const {
    const auto* v = find(property);
    return v && std::holds_alternative<std::shared_ptr<Texture>>(*v) ? std::get<std::shared_ptr<Texture>>(*v)
                                                                      : nullptr;
}

std::shared_ptr<Texture3D> Material::getTexture3D(std::string_view property) const {
    const auto* v = find(property);
    return v && std::holds_alternative<std::shared_ptr<Texture3D>>(*v) ? std::get<std::shared_ptr<Texture3D>>(*v)
                                                                        : nullptr;
}

}  // namespace eng
