/*
 * Maps each accessibility option to its stored key and its name, and reads or writes the flag
 * through that key, with no copy kept here.
 */
#include "access/accessibility.h"

#include "platform/store/prefs.h"

namespace tw {

const StoredKey& Accessibility::KeyOf(Option option) {
    switch (option) {
        case Option::LongerTapWindow: return StoredKeys::AccessLongerTapWindow;
        case Option::ReducedMotion: break;
    }
    return StoredKeys::AccessReducedMotion;
}

std::string_view Accessibility::NameOf(Option option) {
    return option == Option::LongerTapWindow ? "longerTapWindow" : "reducedMotion";
}

bool Accessibility::On(Option option) { return StoredKeys::ReadFlag(KeyOf(option)); }

void Accessibility::Set(Option option, bool on) {
    StoredKeys::WriteFlag(KeyOf(option), on);
    // Saved at once, so the choice does not wait for a later save.
    Prefs::Save();
}

}  // namespace tw
