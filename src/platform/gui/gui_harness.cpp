/*
 * Adds two automation commands: one lists the active, interactable buttons on screen, the other
 * presses a button by name or path. Listing checks state, group fades and screen position;
 * pressing calls the button directly without a touch or hit test, so it also reaches buttons that
 * the list leaves out, such as those off screen.
 */
#include "platform/gui/gui_harness.h"

#include <algorithm>

#include "platform/automation/harness.h"
#include "platform/gui/button.h"
#include "platform/gui/text_label.h"
#include "platform/input/input.h"
#include "platform/scene/scene.h"

namespace tw {
namespace {

// Walks up and prepends each ancestor, so Ok under Panel under Canvas gives Canvas/Panel/Ok.
std::string PathOf(const GameObject* g) {
    std::string path = g->name();
    for (const Transform* p = g->transform()->parent(); p; p = p->parent()) path = p->gameObject()->name() + "/" + path;
    return path;
}

// Takes the first active text in the subtree, even an empty one; with none the caption is empty.
std::string Caption(const GameObject* g) {
    for (Text* t : g->GetComponentsInChildren<Text>())
        if (t->isActiveAndEnabled()) return t->text;
    return {};
}

// On screen: some of its rectangle inside the screen, not faded out, and taking touches.
bool OnScreen(const Button* b) {
    RectTransform* r = RectTransformOf(b->gameObject());
    if (!r) return false;
    GroupState group = EffectiveGroup(b->gameObject());
    if (group.alpha <= 0.0f || !group.blocksRaycasts) return false;
    auto c = r->GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Any overlap counts, but touching an edge does not: on a screen 1080 wide, a button from x
    // 1070 to 1200 passes this side and one that starts at 1080 fails.
    return x1 > 0 && y1 > 0 && x0 < static_cast<float>(Screen::width) && y0 < static_cast<float>(Screen::height);
}

// Checks run in order and the first failure sets the error, leaving answer untouched; it is filled
// in once Press has accepted.
bool Click(const nlohmann::ordered_json& cmd, nlohmann::ordered_json& answer, std::string& error) {
    auto it = cmd.find("object");
    if (it == cmd.end() || !it->is_string() || it->get<std::string>().empty()) {
        error = "click needs \"object\": the name or path of a button";
        return false;
    }
    std::string name = it->get<std::string>();
    Scene* scene = Scene::Current();
    GameObject* g = scene ? scene->Find(name, true) : nullptr;
    if (!g) {
        error = "click: no object \"" + name + "\"";
        return false;
    }
    auto* b = g->GetComponent<Button>();
    if (!b) {
        error = "click: \"" + name + "\" has no Button";
        return false;
    }
    if (!g->activeInHierarchy() || !b->enabled()) {
        error = "click: the button \"" + name + "\" is inactive";
        return false;
    }
    if (!b->IsInteractable()) {
        error = "click: the button \"" + name + "\" is not interactable";
        return false;
    }
    if (!b->Press()) {
        error = "click: the button \"" + name + "\" did not take the press";
        return false;
    }
    answer["object"] = PathOf(g);
    return true;
}

bool Buttons(const nlohmann::ordered_json&, nlohmann::ordered_json& answer, std::string&) {
    auto list = nlohmann::ordered_json::array();
    // Without a current scene the command still succeeds, with an empty list.
    Scene* scene = Scene::Current();
    if (scene)
        for (Transform* root : std::vector<Transform*>(scene->roots()))
            for (Button* b : root->gameObject()->GetComponentsInChildren<Button>()) {
                if (!b->isActiveAndEnabled() || !b->IsInteractable() || !OnScreen(b)) continue;
                nlohmann::ordered_json e;
                e["path"] = PathOf(b->gameObject());
                e["name"] = b->gameObject()->name();
                e["caption"] = Caption(b->gameObject());
                list.push_back(std::move(e));
            }
    answer["buttons"] = std::move(list);
    return true;
}

}  // namespace

void RegisterGuiHarnessCommands() {
    Harness::AddCommand("click", Click);
    Harness::AddCommand("buttons", Buttons);
}

}  // namespace tw
