#pragma once
// The language list in settings: the first time it becomes active, the example button becomes
// "ENGLISH" and a copy is made for every other language, each named in its own language.
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/button.h"
#include "platform/scene/component.h"

namespace tw {

class LanguageContainer : public Behaviour {
public:
    Ref<Button> example;                       // the button already placed in the list
    std::vector<std::string> localizedLanguages;  // 13 names, each in its own language
    std::string arialFont;                     // font family for those names
    bool hasPopulated = false;

    // Runs after a language is chosen: the game controller re-picks its notification texts.
    // Installed by the game controller; nothing runs while it is absent.
    static std::function<void()> UpdateNotificationText;

    void OnEnable() override;
    void Populate();
    void Fields(FieldVisitor& v) override;
};

}  // namespace tw
