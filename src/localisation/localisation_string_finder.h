#pragma once
// A Text label translated from its English wording by Localisation, again after every
// language change while it is active.
#include <string>

#include "platform/gui/text_label.h"
#include "platform/scene/component.h"

namespace tw {

class LocalisationStringFinder : public Behaviour {
public:
    Ref<Text> label;            // "Text" in content; the Text on this object when not set
    std::string EnglishVersion;
    bool subscribed = false;
    bool forceUpdate = false;   // take the label's text as the English wording on every activation

    void Init(bool force);
    void Init(const std::string& englishVersion);  // for texts set by code
    void LocaliseLabel();

    void OnEnable() override { Init(false); }
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    void InitForced() { Init(true); }
    int subscription_ = 0;
};

}  // namespace tw
