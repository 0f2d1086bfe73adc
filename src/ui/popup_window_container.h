#pragma once
// One popup layout on the popup layer: which PopupIDs it shows, and its optional labels, cancel
// button and picture area.
#include "localisation/ui_loc_text_label.h"
#include "platform/scene/component.h"

namespace tw {

class PopupWindowContainer : public Behaviour {
public:
    enum class PopupIDs : int32_t {
        Default = 0,
        YesNo = 1,
        BuyPowerup = 2,
        FPP = 3,
        RateMe = 4,
        WatchAd = 5,
        Claim = 6,
        BuyCharacter = 7,
        RateMe_1 = 8,
        RateMe_2 = 9,
        Upgrade = 10,
        Level_up = 11,
    };
    TW_ENUM_IN_CLASS(PopupIDs, Default, YesNo, BuyPowerup, FPP, RateMe, WatchAd, Claim, BuyCharacter, RateMe_1,
                     RateMe_2, Upgrade, Level_up)
    static constexpr int kPopupIdCount = 12;

    PopupIDs popupId = PopupIDs::Default;
    Ref<GameObject> cancelButton;
    Ref<UILocTextLabel> titleText;
    Ref<UILocTextLabel> messageText;
    Ref<UILocTextLabel> confirmButtonText;
    Ref<UILocTextLabel> cancelButtonText;
    Ref<GameObject> imageContainer;

    void Fields(FieldVisitor& v) override;
};

std::string_view PopupIdName(PopupWindowContainer::PopupIDs id);

}  // namespace tw
