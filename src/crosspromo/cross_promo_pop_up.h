#pragma once
// The promotion popup inside the bundle's panel: a full panel for one app, a strip of banners
// for as many distinct apps as it has slots, or a small icon. Each opens the promoted app's
// store page through the attribution link.
#include <memory>
#include <string>
#include <vector>

#include "crosspromo/promo_data.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace tw {

class BundleArchive;
class Button;
class Text;
class Texture;
class UiImage;

class CrossPromoPopUp : public Behaviour {
public:
    enum class PopupTypes { None, TripleWindow, PanelWindow, Icon };
    TW_ENUM_IN_CLASS(PopupTypes, None, TripleWindow, PanelWindow, Icon)
    // The column order of the promotion table bundles are authored from.
    enum class PromoCSVFormat { AppleID, AndroidBundleID, iOSBundleID, BannerTexture, PanelTexture, IconTexture,
                                iOSSupported, AndroidSupported, Force };

    static inline CrossPromoPopUp* instance = nullptr;
    // This app, as the stores know it: never promoted to itself.
    static constexpr const char* kAppIdentifier = "com.fernwhistle.tumblewick";
    static constexpr const char* kProductName = "Tumblewick";
    static constexpr int kMaxBannerPicks = 51;

    Ref<GameObject> tripleWindow;
    std::vector<Ref<UiImage>> tripleImages;  // each with a Button on its object
    std::vector<Ref<Text>> tripleNames;      // the app's name over each banner (optional)
    Ref<GameObject> panelWindow;
    Ref<UiImage> panelImage;
    Ref<Button> panelButton;
    Ref<GameObject> iconWindow;
    Ref<UiImage> iconImage;
    Ref<Button> iconButton;
    // Labels filled from the bundle's captions in the player's language (optional).
    Ref<Text> panelCaption, panelName, tripleCaption, iconCaption;
    // The link with {APPID}, {CAMPAIGN} and {ADSET}; a deployment setting.
    std::string attributionLinkTemplate =
        "https://go.fernwhistle.example/{APPID}?pid=CrossPromo&c={CAMPAIGN}&af_adset={ADSET}";

    PromoDataObject gameDataObj;
    PopupTypes currentPopupType = PopupTypes::None;
    std::vector<std::shared_ptr<Texture>> loadedObjects;

    void UpdateBundleInfo(PromoDataObject dataObj);
    // Reads the bundle's "PromoData" asset and updates with it (an error naming the bundle when
    // it is missing or broken).
    void UpdateBundleInfoFrom(BundleArchive& bundle);
    void ShowPromoPanel();
    void ShowMultiPromoBanners();
    void ShowSmallIcon();
    void ShowSmallIconAt(Vector2 position);
    void ShowSmallIconAtScaled(Vector2 position, Vector3 scale);
    void RemoveSmallIcon();
    void ClosePopup();
    void OpenAttributionLink(const std::string& appleID, const std::string& androidID, PopupTypes popupType);
    // The attribution link for an app id and ad set.
    std::string AttributionLink(const std::string& androidID, PopupTypes popupType) const;
    // Every link opened, oldest first.
    const std::vector<std::string>& openedLinks() const { return openedLinks_; }
    // The apps of the last banner strip, in slot order.
    const std::vector<std::string>& bannerApps() const { return bannerApps_; }
    const std::string& shownApp() const { return shownApp_; }

    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    bool ShowOne(PopupTypes type, Ref<GameObject> window, Ref<UiImage> image, Ref<Button> button,
                 std::string PromoData::*sprite);
    bool PutImage(UiImage* image, const std::string& asset);
    void FillCaptions();
    std::vector<std::string> openedLinks_, bannerApps_;
    std::string shownApp_;
};

}  // namespace tw
