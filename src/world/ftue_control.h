#pragma once
// A trigger zone of the tutorial kit: when a player body enters or leaves it, it shows or hides
// one of the HUD's tutorial hints, or marks the tutorial run as completed.
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace tw {

enum class FTUECommands : int {
    None = 0,
    ShowSingleTap = 1,
    HideSingleTap = 2,
    ShowRapidTap = 3,
    HideRapidTap = 4,
    ShowText = 5,
    HideText = 6,
    ShowText02 = 7,
    HideText02 = 8,
    FTUECompleted = 9,
};
TW_ENUM(FTUECommands, None, ShowSingleTap, HideSingleTap, ShowRapidTap, HideRapidTap, ShowText, HideText, ShowText02,
        HideText02, FTUECompleted)

// The in-round display's hints (GameUIController), set by the HUD when it exists.
class FtueHudHook {
public:
    virtual ~FtueHudHook() = default;
    virtual void ShowFTUE(FTUECommands command) = 0;
    virtual void HideFTUE() = 0;
    static inline FtueHudHook* instance = nullptr;
};

class FTUEControl : public Behaviour {
public:
    FTUECommands onEnterCommand = FTUECommands::None;  // editor data
    FTUECommands onExitCommand = FTUECommands::None;

    void Fields(FieldVisitor& v) override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

    static void Process(FTUECommands command);
};

}  // namespace tw
