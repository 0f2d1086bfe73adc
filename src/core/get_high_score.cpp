/*
 * Fills the label with the stored high score each time the object is enabled; a score changed
 * while it stays enabled is not picked up here.
 */
#include "core/get_high_score.h"

#include <string>

#include "platform/base/log.h"
#include "platform/gui/text_label.h"
#include "util/stored_keys.h"

namespace tw {

void GetHighScore::OnEnable() {
    Text* label = GetComponent<Text>();
    if (!label) {
        Debug::LogWarning("GetHighScore on '" + name() + "' has no Text to show the high score in");
        return;
    }
    label->SetText(std::to_string(StoredKeys::ReadInt(StoredKeys::HighScore)));
}

}  // namespace tw
