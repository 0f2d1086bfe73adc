/*
 * Shows one picture object out of a set: LocManager's text for csvLineNo is the name to look for,
 * the candidate bearing it is activated and the others are deactivated. Start runs UpdateImage
 * once, and content can call it again by method name.
 */
#include "localisation/localised_image_switch.h"

#include "localisation/loc_manager.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"

namespace tw {

std::vector<GameObject*> LocalisedImageSwitch::Candidates() const {
    std::vector<GameObject*> out;
    if (!pictures.empty()) {
        for (const auto& p : pictures)
            if (p) out.push_back(p.get());
        return out;
    }
    for (Transform* child : transform()->children()) out.push_back(child->gameObject());
    return out;
}

void LocalisedImageSwitch::UpdateImage() {
    std::vector<GameObject*> candidates = Candidates();
    // Hiding the earlier picture before the lookup means that a name without a match does not
    // leave the former language's picture on screen.
    if (loadedImage) {
        for (GameObject* g : candidates) g->SetActive(false);
        loadedImage = false;
        shownPicture.clear();
    }
    std::string name;
    bool extra = false;
    std::optional<float> factor;
    if (!LocManager::instance || !LocManager::instance->Get(csvLineNo, name, extra, factor)) {
        for (GameObject* g : candidates) g->SetActive(false);
        shownPicture.clear();
        return;
    }
    GameObject* chosen = nullptr;
    // If two candidates share the name, the first wins and the other is hidden, because the step
    // below compares pointers.
    for (GameObject* g : candidates)
        if (!chosen && g->name() == name) chosen = g;
    if (!chosen) {
        Debug::LogError("LocalisedImageSwitch '" + this->name() + "': no picture named \"" + name + "\"");
        return;
    }
    for (GameObject* g : candidates) g->SetActive(g == chosen);
    shownPicture = name;
    loadedImage = true;
}

void LocalisedImageSwitch::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("pictures", pictures);
    v("csvLineNo", csvLineNo);
}

void LocalisedImageSwitch::Methods(MethodTable& m) { m.Add("UpdateImage", &LocalisedImageSwitch::UpdateImage); }

}  // namespace tw
