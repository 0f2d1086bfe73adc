/*
 * Fills a label with one line of the interface table and sets its font, language code and size to
 * suit. RefreshText does the work and notes the line and language it used; Start compares these to
 * skip a repeat. The setters change the inputs and call RefreshText, which needs a live
 * LocManager.
 */
#include "localisation/ui_loc_text_label.h"

#include "localisation/loc_manager.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"

namespace tw {

void UILocTextLabel::RefreshText() {
    if (!isTranslated) return;
    LocManager* manager = LocManager::instance;
    std::string text;
    bool useExtraSupportFont = false;
    std::optional<float> factor;
    // On failure the label and the noted line and language stay untouched, so Start does not take
    // the label for filled.
    if (!manager || !manager->Get(csvLineNo, text, useExtraSupportFont, factor)) {
        Debug::LogError("Invalid loc text on '" + name() + " CSV Line No '" + std::to_string(csvLineNo) + "')");
        return;
    }
    if (!textLabel) textLabel = GetComponent<Text>();
    Text* label = textLabel.get();
    if (!label) {
        // Content error, not a crash: the label stays as it is.
        Debug::LogError("Could not find Text component attached to '" + name() + "'");
        return;
    }
    // Taken only before the first resize, or factors would pile up: a size of 40 with factor 0.75
    // gives 30, and a later factor of 0.5 gives 20, not 15.
    if (!hasBeenResized) originalTextSize = label->fontSize;
    label->font = useExtraSupportFont ? manager->extraSupportFont : manager->regularFont;
    label->language = LocManager::LanguageCode(manager->currentLanguage);
    if (factor) {
        hasBeenResized = true;
        // The cast drops the fraction: 25 at 0.75 is 18.75 and becomes 18.
        label->fontSize = static_cast<int>(static_cast<float>(originalTextSize) * *factor);
    } else if (hasBeenResized) {
        // hasBeenResized stays true here, so originalTextSize is not read from the label again.
        label->fontSize = originalTextSize;
    }
    for (size_t i = 0; i < substituteStrings.size(); ++i) {
        const std::string placeholder = "[" + std::to_string(i) + "]";
        for (size_t at = 0; (at = text.find(placeholder, at)) != std::string::npos;) {
            text.replace(at, placeholder.size(), substituteStrings[i]);
            // Skips the inserted string, so a "[0]" inside substitute 0 stays as text. A "[1]"
            // inside it is still filled, by the next pass of the outer loop.
            at += substituteStrings[i].size();
        }
    }
    label->text = std::move(text);
    refreshedLine_ = csvLineNo;
    refreshedLanguage_ = static_cast<int>(manager->currentLanguage);
}

void UILocTextLabel::Start() {
    const LocManager* manager = LocManager::instance;
    if (manager && refreshedLine_ == csvLineNo && refreshedLanguage_ == static_cast<int>(manager->currentLanguage))
        return;
    RefreshText();
}

void UILocTextLabel::SetCSVLineNo(int line) {
    csvLineNo = line;
    RefreshText();
}

void UILocTextLabel::SetSubstituteStrings(std::vector<std::string> strings, bool refreshText) {
    substituteStrings = std::move(strings);
    if (refreshText) RefreshText();
}

void UILocTextLabel::Fields(FieldVisitor& v) {
    UILabelBase::Fields(v);
    v("isTranslated", isTranslated);
    v("csvLineNo", csvLineNo);
    v("originalTextSize", originalTextSize);
    v("hasBeenResized", hasBeenResized);
    v("substituteStrings", substituteStrings);
}

void UILocTextLabel::Methods(MethodTable& m) {
    m.Add("RefreshText", &UILocTextLabel::RefreshText);
    m.Add("SetCSVLineNo", &UILocTextLabel::SetCSVLineNo);
}

}  // namespace tw
