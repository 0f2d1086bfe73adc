/*
 * Lets an automation harness press, list and steer the interface by command. Each handler reads
 * its JSON command and either fills the answer and returns true, or, for a bad request, puts a
 * message in the error and returns false. A click acts at once on the button it finds in the
 * current scene, while pad commands only join the input queue and take effect when Input next
 * begins a frame. Registration hands the handlers to the harness, along with a provider that adds
 * the focused object to its state.
 */
#include "platform/gui/gui_harness.h"

#include <algorithm>

#include "platform/automation/harness.h"
#include "platform/gui/button.h"
#include "platform/gui/focus_navigator.h"
#include "platform/gui/text_label.h"
#include "platform/input/input.h"
#include "platform/scene/scene.h"

namespace tw {
namespace {

// Climbs the parent links, putting each name in front, so Play under Menu under Canvas gives
// "Canvas/Menu/Play". Siblings that share a name share a path.
std::string PathOf(const GameObject* g) {
    std::string path = g->name();
    for (const Transform* p = g->transform()->parent(); p; p = p->parent()) path = p->gameObject()->name() + "/" + path;
    return path;
}

// The first active, enabled label wins even if its text is empty; with none the caption is empty.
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
    // The corners may be rotated, so their smallest and largest coordinates are taken over all
    // four.
    auto c = r->GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Strict comparisons: a button spanning x from -200 to 0 only touches the edge and does not
    // count.
    return x1 > 0 && y1 > 0 && x0 < static_cast<float>(Screen::width) && y0 < static_cast<float>(Screen::height);
}

bool Click(const nlohmann::ordered_json& cmd, nlohmann::ordered_json& answer, std::string& error) {
    auto it = cmd.find("object");
    // The type test must come before get, which throws on a value that is not a string.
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
    // Position and fading are not checked here, so click can press a button that the "buttons"
    // list leaves out.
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
    Scene* scene = Scene::Current();
    // Without a scene the command still succeeds, with an empty array.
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

// {"cmd":"pad","button":"south","action":"press"|"release"|"tap"}: queued for the next frame,
// like "press" and "release"; a tap's release follows its press a frame later.
bool Pad(const nlohmann::ordered_json& cmd, nlohmann::ordered_json& answer, std::string& error) {
    static const std::pair<const char*, PadButton> kButtons[] = {
        {"south", PadButton::South}, {"east", PadButton::East}, {"up", PadButton::Up},
        {"down", PadButton::Down},   {"left", PadButton::Left}, {"right", PadButton::Right}};
    auto b = cmd.find("button");
    // Points into the static table, so it stays valid after the loop; null means no name matched.
    const PadButton* button = nullptr;
    if (b != cmd.end() && b->is_string())
        for (const auto& [name, value] : kButtons)
            if (b->get<std::string>() == name) button = &value;
    if (!button) {
        error = "pad needs \"button\": one of south, east, up, down, left, right";
        return false;
    }
    std::string action = "tap";
    // A missing action means a tap, but one that is present must be valid.
    if (auto a = cmd.find("action"); a != cmd.end()) {
        if (!a->is_string() || (a->get<std::string>() != "press" && a->get<std::string>() != "release" &&
                                a->get<std::string>() != "tap")) {
            error = "pad \"action\" must be \"press\", \"release\" or \"tap\"";
            return false;
        }
        action = a->get<std::string>();
    }
    // A tap passes both tests, and the press must be queued first. When South acts as a finger,
    // BeginFrame stops at the second change to that finger, so Began shows for one frame before
    // Ended.
    if (action != "release") Input::PressPad(*button);
    if (action != "press") Input::ReleasePad(*button);
    // The iterator is valid here, because a button is matched only when the field exists and is a
    // string.
    answer["button"] = b->get<std::string>();
    answer["action"] = action;
    return true;
}

}  // namespace

void RegisterGuiHarnessCommands() {
    Harness::AddCommand("click", Click);
    Harness::AddCommand("buttons", Buttons);
    Harness::AddCommand("pad", Pad);
    Harness::AddStateProvider("focus", [](nlohmann::ordered_json& state) {
        const std::string path = FocusNavigator::FocusedPath();
        // No focus is reported as JSON null, not as an empty string.
        state["focus"] = path.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(path);
    });
}

}  // namespace tw
