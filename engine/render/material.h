#pragma once
// How a surface looks: a shader name and named properties (colours, floats, textures with scale and
// offset). Properties are addressed by integer identifiers from PropertyToId, one process-wide table, so
// code looks a name up once and reuses the number. Materials are shared assets held by std::shared_ptr:
// renderers that share one see every change to it; a renderer's own instances are copies
// (Renderer::Materials).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class MaterialPropertyType : int32_t { Color = 0, Float = 1, Texture = 2 };

struct MaterialProperty {
    int32_t id = 0;
    MaterialPropertyType type = MaterialPropertyType::Color;
    glm::vec4 color{0.0f};   // Color: r, g, b, a in 0 to 1
    float value = 0.0f;      // Float
    std::string texture;     // Texture: the image's name, empty for none
    glm::vec2 scale{1.0f};   // Texture: tiling
    glm::vec2 offset{0.0f};  // Texture: shift in texture units
};

class Material {
public:
    explicit Material(std::string name = "Material", std::string shader = "Standard");
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    // The same name gives the same identifier for the whole run; different names, different identifiers.
    // Identifiers start at 1, so 0 never names a property.
    static int32_t PropertyToId(std::string_view propertyName);
    // The name behind an identifier; empty for one PropertyToId never gave.
    static std::string_view PropertyName(int32_t propertyId);

    // A copy with the same shader, name and properties, and its own identity.
    std::shared_ptr<Material> Clone() const;

    // Unique for the whole run; scene files and clones refer to materials made in code by it.
    int32_t Id() const { return id; }
    const std::string& Name() const { return name; }
    void SetName(std::string newName);
    // Which program the drawer uses ("Standard", "Unlit", "Particle", ...).
    const std::string& Shader() const { return shader; }
    void SetShader(std::string newShader);

    bool HasProperty(int32_t propertyId) const { return Find(propertyId) != nullptr; }
    bool HasProperty(std::string_view propertyName) const { return HasProperty(PropertyToId(propertyName)); }

    // Setters add the property when the material lacks it, or turn it into the setter's kind.
    void SetColor(int32_t propertyId, const glm::vec4& color);
    void SetColor(std::string_view propertyName, const glm::vec4& color) {
        SetColor(PropertyToId(propertyName), color);
    }
    void SetFloat(int32_t propertyId, float value);
    void SetFloat(std::string_view propertyName, float value) { SetFloat(PropertyToId(propertyName), value); }
    void SetTexture(int32_t propertyId, std::string textureName);
    void SetTexture(std::string_view propertyName, std::string textureName) {
        SetTexture(PropertyToId(propertyName), std::move(textureName));
    }
    void SetTextureScale(int32_t propertyId, const glm::vec2& scale);
    void SetTextureScale(std::string_view propertyName, const glm::vec2& scale) {
        SetTextureScale(PropertyToId(propertyName), scale);
    }
    void SetTextureOffset(int32_t propertyId, const glm::vec2& offset);
    void SetTextureOffset(std::string_view propertyName, const glm::vec2& offset) {
        SetTextureOffset(PropertyToId(propertyName), offset);
    }

    // Getters answer a neutral value for a property of another kind or none: colour (0, 0, 0, 0), float 0,
    // no texture, scale (1, 1), offset (0, 0).
    glm::vec4 GetColor(int32_t propertyId) const;
    glm::vec4 GetColor(std::string_view propertyName) const { return GetColor(PropertyToId(propertyName)); }
    float GetFloat(int32_t propertyId) const;
    float GetFloat(std::string_view propertyName) const { return GetFloat(PropertyToId(propertyName)); }
    std::string GetTexture(int32_t propertyId) const;
    std::string GetTexture(std::string_view propertyName) const {
        return GetTexture(PropertyToId(propertyName));
    }
    glm::vec2 GetTextureScale(int32_t propertyId) const;
    glm::vec2 GetTextureScale(std::string_view propertyName) const {
        return GetTextureScale(PropertyToId(propertyName));
    }
    glm::vec2 GetTextureOffset(int32_t propertyId) const;
    glm::vec2 GetTextureOffset(std::string_view propertyName) const {
        return GetTextureOffset(PropertyToId(propertyName));
    }

    // In the order they were first set.
    const std::vector<MaterialProperty>& Properties() const { return properties; }
    // Changes with every edit, so the drawer re-uploads only then.
    uint64_t Version() const { return version; }

    // The name under assets/materials/ this material was loaded from; empty for materials made in code and
    // for copies.
    const std::string& AssetName() const { return assetName; }
    // The renderer (its instance number) that made this material as its own instance; 0 for a shared one.
    int32_t InstanceOwner() const { return instanceOwner; }

private:
    friend class MaterialLibrary;
    friend class Renderer;
    const MaterialProperty* Find(int32_t propertyId) const;
    MaterialProperty& Slot(int32_t propertyId, MaterialPropertyType type);

    int32_t id = 0;
    std::string name;
    std::string shader;
    std::vector<MaterialProperty> properties;
    std::string assetName;
    std::string assetFile;  // the canonical file behind assetName, the library's key
    int32_t instanceOwner = 0;
    uint64_t version = 0;
};

}  // namespace engine
