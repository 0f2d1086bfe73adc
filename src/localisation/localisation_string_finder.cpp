/*
 * Takes a label's English wording, has Localisation translate the label, then subscribes so that
 * the translation is repeated after a language change. Enabling runs Init(false); disabling or
 * destroying ends the subscription, and the next enable makes a new one.
 */
#include "localisation/localisation_string_finder.h"

#include "localisation/localisation.h"
#include "platform/scene/game_object.h"

namespace tw {

void LocalisationStringFinder::Init(bool force) {
    // On a later enable the label may already show translated text, so the wording kept in
    // EnglishVersion is reused unless a re-read is forced.
    if (force || !label || forceUpdate) {
        if (!label || force) {
            if (Text* own = GetComponent<Text>()) label = own;
        }
        if (label) EnglishVersion = label->text;
    }
    LocaliseLabel();
    if (!subscribed) {
        // The callback goes through a Ref and tests it, so a finder that is gone is skipped.
        Ref<LocalisationStringFinder> self(this);
        subscription_ = Localisation::Subscribe([self] {
            if (LocalisationStringFinder* f = self.get()) f->LocaliseLabel();
        });
        subscribed = true;
    }
}

void LocalisationStringFinder::Init(const std::string& englishVersion) {
    if (!label) label = GetComponent<Text>();
    EnglishVersion = englishVersion;
}

void LocalisationStringFinder::LocaliseLabel() { Localisation::LocaliseLabel(*this); }

void LocalisationStringFinder::OnDisable() {
    if (subscribed) Localisation::Unsubscribe(subscription_);
    subscribed = false;
}

void LocalisationStringFinder::OnDestroy() { OnDisable(); }

void LocalisationStringFinder::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("Text", label);
    v("EnglishVersion", EnglishVersion);
    v("forceUpdate", forceUpdate);
}

void LocalisationStringFinder::Methods(MethodTable& m) {
    m.Add("Init", &LocalisationStringFinder::InitForced);
    m.Add("LocaliseLabel", &LocalisationStringFinder::LocaliseLabel);
}

}  // namespace tw
