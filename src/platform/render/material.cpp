/*
 * Keeps a material's parameters in small lists searched by name, and converts between a live
 * Material and its Description, the plain form that content files and drawable fields use. Setters
 * add an entry on first use and raise version_, while getters fall back to a neutral value. Find
 * loads a shared material by name: it reads JSON into a Description, hands that to FromDescription
 * and keeps the result in a cache. VisitMaterial runs a field visitor over a Description and
 * rebuilds the material when something in it changed.
 */
#include "platform/render/material.h"

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/base/log.h"
#include "platform/content/content.h"
#include "platform/content/content_file.h"
#include "platform/scene/field_json.h"

namespace tw {

// A texture slot counts as soon as it exists, so setting just an offset for a name makes this true
// while the slot's texture is still null.
bool Material::HasProperty(std::string_view p) const {
    for (const auto& c : colors_)
        if (c.name == p) return true;
    for (const auto& f : floats_)
        if (f.name == p) return true;
    return Slot(p) != nullptr;
}

void Material::SetColor(std::string_view p, Color c) {
    // The counter goes up even when the new value equals the old one.
    ++version_;
    for (auto& e : colors_)
        if (e.name == p) { e.value = c; return; }
    colors_.push_back({std::string(p), c});
}

Color Material::GetColor(std::string_view p) const {
    for (const auto& e : colors_)
        if (e.name == p) return e.value;
    return Color::white();
}

void Material::SetFloat(std::string_view p, float f) {
    ++version_;
    for (auto& e : floats_)
        if (e.name == p) { e.value = f; return; }
    floats_.push_back({std::string(p), f});
}

float Material::GetFloat(std::string_view p) const {
    for (const auto& e : floats_)
        if (e.name == p) return e.value;
    return 0.0f;
}

// With create set, a missing slot is added with no texture, so the setters can use the result
// without a null check. The pointer holds until the next slot is added, since growing textures_
// may move its elements.
Material::TexSlot* Material::Slot(std::string_view p, bool create) {
    for (auto& s : textures_)
        if (s.name == p) return &s;
    if (!create) return nullptr;
    textures_.push_back({std::string(p), nullptr, {0, 0}, {1, 1}});
    return &textures_.back();
}

const Material::TexSlot* Material::Slot(std::string_view p) const {
    for (const auto& s : textures_)
        if (s.name == p) return &s;
    return nullptr;
}

void Material::SetTexture(std::string_view p, std::shared_ptr<Texture> t) {
    ++version_;
    Slot(p, true)->texture = std::move(t);
}
std::shared_ptr<Texture> Material::GetTexture(std::string_view p) const {
    const TexSlot* s = Slot(p);
    return s ? s->texture : nullptr;
}
void Material::SetTextureOffset(std::string_view p, Vector2 o) {
    ++version_;
    Slot(p, true)->offset = o;
}
Vector2 Material::GetTextureOffset(std::string_view p) const {
    const TexSlot* s = Slot(p);
    return s ? s->offset : Vector2{0, 0};
}
void Material::SetTextureScale(std::string_view p, Vector2 sc) {
    ++version_;
    Slot(p, true)->scale = sc;
}
Vector2 Material::GetTextureScale(std::string_view p) const {
    const TexSlot* s = Slot(p);
    return s ? s->scale : Vector2{1, 1};
}

// The copy shares its textures with the original, as the slots hold shared pointers. asset_ is
// cleared so that Describe writes out the copy's own parameters instead of an asset name.
std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    m->asset_.clear();
    m->name = name + " (Instance)";
    return m;
}

void Material::Description::Fields(FieldVisitor& v) {
    v("asset", asset);
    v("shader", shader);
    v("blend", blend);
    v("color", color);
    v("colors", colors);
    v("floats", floats);
    v("textures", textures);
}

Material::Description Material::Describe() const {
    Description d;
    // A material loaded by Find is described by its asset name alone, and its parameters are left
    // out.
    if (!asset_.empty()) {
        d.asset = asset_;
        return d;
    }
    d.shader = shader;
    d.blend = blend;
    // "_Color" has its own field, so the loop below skips it to avoid writing it twice.
    d.color = GetColor("_Color");
    for (const auto& c : colors_)
        if (c.name != "_Color") d.colors.push_back(c);
    d.floats = floats_;
    for (const auto& s : textures_)
        d.textures.push_back({s.name, s.texture ? s.texture->name() : std::string(), s.offset, s.scale});
    return d;
}

std::shared_ptr<Material> Material::FromDescription(const Description& d) {
    if (!d.asset.empty()) return Find(d.asset);
    auto m = std::make_shared<Material>();
    m->shader = d.shader;
    m->blend = d.blend;
    // White is what GetColor returns for an unset colour, so it is not stored and
    // HasProperty("_Color") stays false.
    if (!(d.color == Color::white())) m->SetColor("_Color", d.color);
    for (const auto& c : d.colors) m->SetColor(c.name, c.value);
    for (const auto& f : d.floats) m->SetFloat(f.name, f.value);
    for (const auto& t : d.textures) {
        m->SetTexture(t.name, t.texture.empty() ? nullptr : Texture::Find(t.texture));
        m->SetTextureOffset(t.name, t.offset);
        m->SetTextureScale(t.name, t.scale);
    }
    return m;
}

// Callers asking for the same name share one object. A failed load is cached as null, so its error
// is logged once and later calls do not read the file again.
std::shared_ptr<Material> Material::Find(std::string_view name) {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    Content* content = Content::Current();
    std::shared_ptr<Material> result;
    if (content && !name.empty()) {
        std::filesystem::path file = content->contentDir() / "materials" / (std::string(name) + ".json");
        std::string rel = "content/materials/" + std::string(name) + ".json";
        nlohmann::json j;
        std::string where, message;
        if (!ContentFile::ReadJson(file, j, where, message)) {
            Debug::LogError(rel + ": " + (where.empty() ? "" : where + ": ") + message + " (material '" +
                            std::string(name) + "')");
        } else {
            try {
                std::vector<FieldError> errors;
                Description d;
                JsonFieldReader reader(j, "", nullptr, errors);
                d.Fields(reader);
                // This has to follow Fields, which marks the keys it visits; what remains is
                // unknown. Field errors are logged, but the material is still built.
                for (const auto& k : reader.UnvisitedKeys()) errors.push_back({"/" + k, "unknown field of a material"});
                for (const auto& e : errors) Debug::LogError(rel + ": " + (e.path.empty() ? "/" : e.path) + ": " + e.message);
                // With an asset name left in, FromDescription would call Find again instead of
                // using this file's own fields.
                d.asset.clear();
                result = FromDescription(d);
                result->name = std::string(name);
                result->asset_ = std::string(name);
            } catch (const nlohmann::json::exception& e) {
                Debug::LogError(rel + ": not valid JSON: " + e.what());
            }
        }
    }
    cache[std::string(name)] = result;
    return result;
}

void VisitMaterial(FieldVisitor& v, const char* name, std::shared_ptr<Material>& material) {
    // A null material is compared as a default Description, so it stays null unless the visitor
    // changes something. After a change the pointer is replaced by what FromDescription returns;
    // the old object is not edited here.
    Material::Description before = material ? material->Describe() : Material::Description{};
    Material::Description d = before;
    v(name, d);
    if (d == before) return;
    material = Material::FromDescription(d);
}

}  // namespace tw
