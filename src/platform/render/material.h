#pragma once
// Materials: named parameters a drawable is drawn with. "_Color" tints everything the drawable
// draws, "_MainTex" is its texture (with an offset and scale), "_Blend" mixes the two colour
// sets of a sky. Renderers share a material until one asks for its own copy (material()).
//
// Content form, on any drawable's "material" field:
//   {"asset": "SkySavannah"}                      a shared material from content/materials/NAME.json
//   {"shader": "Unlit", "blend": "Alpha", "color": "#FFFFFF",
//    "colors":   [{"name": "_UpColor", "value": "#3A7BD5"}],
//    "floats":   [{"name": "_Blend", "value": 0.5}],
//    "textures": [{"name": "_MainTex", "texture": "clouds", "offset": [0, 0], "scale": [1, 1]}]}
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/vector.h"
#include "platform/render/texture.h"
#include "platform/scene/fields.h"

namespace tw {

enum class BlendMode { Alpha, Additive, Opaque };
TW_ENUM(BlendMode, Alpha, Additive, Opaque)

class Material {
public:
    Material() = default;
    explicit Material(std::string name) : name(std::move(name)) {}

    std::string name;
    std::string shader = "Unlit";
    BlendMode blend = BlendMode::Alpha;

    // A shared material from content/materials/NAME.json (cached); null and one error if missing.
    static std::shared_ptr<Material> Find(std::string_view name);
    std::shared_ptr<Material> Clone() const;
    const std::string& assetName() const { return asset_; }  // empty unless loaded by Find

    bool HasProperty(std::string_view property) const;
    void SetColor(std::string_view property, Color c);
    Color GetColor(std::string_view property) const;  // white when unset
    void SetFloat(std::string_view property, float f);
    float GetFloat(std::string_view property) const;  // 0 when unset
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vector2 scale);
    Vector2 GetTextureScale(std::string_view property) const;

    Color color() const { return GetColor("_Color"); }
    void SetColorMain(Color c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }

    uint32_t version() const { return version_; }

    // The content form (see above), used by drawables' Fields.
    struct NamedColor {
        std::string name;
        Color value = Color::white();
        void Fields(FieldVisitor& v) { v("name", name); v("value", value); }
        bool operator==(const NamedColor&) const = default;
    };
    struct NamedFloat {
        std::string name;
        float value = 0;
        void Fields(FieldVisitor& v) { v("name", name); v("value", value); }
        bool operator==(const NamedFloat&) const = default;
    };
    struct NamedTexture {
        std::string name = "_MainTex";
        std::string texture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
        void Fields(FieldVisitor& v) {
            v("name", name);
            v("texture", texture);
            v("offset", offset);
            v("scale", scale);
        }
        bool operator==(const NamedTexture&) const = default;
    };
    struct Description {
        std::string asset;
        std::string shader = "Unlit";
        BlendMode blend = BlendMode::Alpha;
        Color color = Color::white();
        std::vector<NamedColor> colors;
        std::vector<NamedFloat> floats;
        std::vector<NamedTexture> textures;
        void Fields(FieldVisitor& v);
        bool operator==(const Description&) const = default;
    };
    Description Describe() const;
    static std::shared_ptr<Material> FromDescription(const Description& d);

private:
    struct TexSlot {
        std::string name;
        std::shared_ptr<Texture> texture;
        Vector2 offset{0, 0}, scale{1, 1};
    };
    TexSlot* Slot(std::string_view property, bool create);
    const TexSlot* Slot(std::string_view property) const;

    std::vector<NamedColor> colors_;
    std::vector<NamedFloat> floats_;
    std::vector<TexSlot> textures_;
    std::string asset_;
    uint32_t version_ = 0;
};

// Reads or writes a material field of a drawable in the content form.
void VisitMaterial(FieldVisitor& v, const char* name, std::shared_ptr<Material>& material);

// What the scene draws behind everything when a camera clears with its sky.
struct RenderSettings {
    static inline std::shared_ptr<Material> skybox;
};

}  // namespace tw
