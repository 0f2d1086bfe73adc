/*
 * Draws promoted apps from the bundle's weighted list and shows them as a panel, an icon or a
 * strip of banners. The list is parsed and then filtered before it replaces what the popups draw
 * from, and showing anything also needs the loader's permission. Panel and icon share ShowOne,
 * while the strip makes its own draws to get distinct apps. Textures loaded for a popup are held
 * in loadedObjects until ClosePopup releases them.
 */
#include "crosspromo/cross_promo_pop_up.h"

#include "crosspromo/cross_promo_bundle_loader.h"
#include "localisation/loc_manager.h"
#include "platform/base/log.h"
#include "platform/gui/button.h"
#include "platform/gui/event_system.h"
#include "platform/gui/rect_transform.h"
#include "platform/gui/text_label.h"
#include "platform/gui/ui_image.h"
#include "platform/render/texture.h"
#include "platform/scene/field_json.h"
#include "platform/scene/game_object.h"
#include "platform/services/analytics_sink.h"
#include "platform/services/bundle_archive.h"
#include "platform/services/link_opener.h"
#include "platform/services/bundle_request.h"

namespace tw {

namespace {

// These names become the {ADSET} part of the attribution link, so changing one changes the links
// sent out.
const char* TypeName(CrossPromoPopUp::PopupTypes t) {
    switch (t) {
        case CrossPromoPopUp::PopupTypes::TripleWindow: return "TripleWindow";
        case CrossPromoPopUp::PopupTypes::PanelWindow: return "PanelWindow";
        case CrossPromoPopUp::PopupTypes::Icon: return "Icon";
        default: return "None";
    }
}

// The search resumes after the inserted text, so a replacement that itself contains the
// placeholder is not expanded again. The placeholder must not be empty, or the search would match
// at every position.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

std::string LanguageNow() {
    return LocManager::instance ? LocManager::LanguageCode(LocManager::instance->currentLanguage) : "en";
}

void SendNoAd() {
    Debug::LogError("No ad to show selected");
    AnalyticsSink::Record("engine", "Cross Promo No ad to show", nlohmann::ordered_json::object());
}

}  // namespace

void CrossPromoPopUp::Awake() {
    instance = this;
    CrossPromoBundleLoader* loader = CrossPromoBundleLoader::inst;
    // Picks up a bundle that became current before this popup existed.
    if (loader && loader->currentBundle) UpdateBundleInfoFrom(*loader->currentBundle);
    currentPopupType = PopupTypes::None;
}

void CrossPromoPopUp::OnDestroy() {
    // Another popup may have taken over the pointer since; clearing it regardless would hide that
    // one.
    if (instance == this) instance = nullptr;
}

// Parses into a local object, so a missing asset or a bad field leaves the list already in use
// untouched. Only the first field error is logged.
void CrossPromoPopUp::UpdateBundleInfoFrom(BundleArchive& bundle) {
    nlohmann::json node;
    std::string error;
    if (!bundle.LoadJson("PromoData", node, error)) {
        Debug::LogError("[CROSSPROMO] " + error);
        return;
    }
    PromoDataObject data;
    std::vector<FieldError> errors;
    JsonFieldReader reader(node, "", nullptr, errors);
    data.Fields(reader);
    if (!errors.empty()) {
        Debug::LogError("[CROSSPROMO] bundle " + bundle.source() + ": PromoData.json: " + errors.front().path + ": " +
                        errors.front().message);
        return;
    }
    UpdateBundleInfo(std::move(data));
}

void CrossPromoPopUp::UpdateBundleInfo(PromoDataObject dataObj) {
    gameDataObj = std::move(dataObj);
    auto& set = gameDataObj.adInfo;
    // A list shorter than its count would leave entries without a weight: trim both to match.
    const int inUse = std::min<int>({set.count, static_cast<int>(set.objects.size()), static_cast<int>(set.weightings.size())});
    // A negative count is raised to 0 first, since the cast to size_t would turn it into a huge
    // size. For example, count 5 with 4 objects and 3 weights leaves 3 of each.
    set.objects.resize(static_cast<size_t>(std::max(inUse, 0)));
    set.weightings.resize(set.objects.size());
    set.count = static_cast<int>(set.objects.size());
    // -1 means no forced entry; an index past the trimmed list is dropped to that.
    if (set.forcedOption >= set.count) set.forcedOption = -1;
    for (int i = 0; i < set.count;) {
        const PromoData& app = set.objects[static_cast<size_t>(i)];
        // Drops this app itself and apps not offered on this platform, so no draw can return them.
        if (app.PlatformBundleID() == kAppIdentifier || !app.PlatformSupported()) {
            // The forced option is an index and has to follow its entry: removing entry 1 turns a
            // forced 3 into 2, and removing the forced entry itself clears it.
            if (set.forcedOption == i) set.forcedOption = -1;
            else if (set.forcedOption > i) --set.forcedOption;
            set.RemoveAt(i);  // the walk goes on at the same index
        } else {
            ++i;
        }
    }
}

// Loads an image asset from the current bundle and points the widget at it by name. On failure the
// widget keeps what it had.
bool CrossPromoPopUp::PutImage(UiImage* image, const std::string& asset) {
    CrossPromoBundleLoader* loader = CrossPromoBundleLoader::inst;
    if (!image || !loader || !loader->currentBundle) return false;
    std::string error;
    auto texture = loader->currentBundle->LoadTexture(asset, error);
    if (!texture) {
        Debug::LogError("[CROSSPROMO] " + error);
        return false;
    }
    // Keeps the texture referenced while it is shown and tells ClosePopup what to unload.
    loadedObjects.push_back(texture);
    image->texture = texture->name();
    image->color = Color::white();
    return true;
}

void CrossPromoPopUp::FillCaptions() {
    const std::string lang = LanguageNow();
    auto fill = [&](const Ref<Text>& label, const char* key) {
        if (!label) return;
        // Caption falls back to English and then to the key, so a label gets some text even when
        // the bundle lacks this language.
        label->text = gameDataObj.Caption(key, lang);
        label->language = lang;
    };
    fill(panelCaption, "PlayNow");
    fill(tripleCaption, "MoreGames");
    fill(iconCaption, "New");
}

// Shared path of the panel and the icon; the member pointer selects which of the app's image names
// is loaded. The window is activated only after an app has been drawn, so a refusal or an empty
// list changes nothing on screen.
bool CrossPromoPopUp::ShowOne(PopupTypes type, Ref<GameObject> window, Ref<UiImage> image, Ref<Button> button,
                              std::string PromoData::*sprite) {
    CrossPromoBundleLoader* loader = CrossPromoBundleLoader::inst;
    if (!loader || !loader->CanShowPopups()) return false;
    int index = -1;
    const PromoData& app = gameDataObj.adInfo.GetRandom(index, false);
    // The index starts at -1, and one still below zero means that nothing was drawn, so the
    // returned reference is not used.
    if (index < 0 || gameDataObj.adInfo.count <= 0) {
        SendNoAd();
        return false;
    }
    // Copied because a later bundle update replaces the list the reference may point into; the
    // click handler holds its own copy for the same reason.
    const PromoData chosen = app;
    if (window) window->SetActive(true);
    currentPopupType = type;
    PutImage(image.get(), chosen.*sprite);
    shownApp_ = chosen.appName;
    if (button) {
        // The button is reused by each show. Without clearing, old handlers would pile up and one
        // click would open links for earlier apps too.
        button->onClick.calls.clear();
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this, chosen] {
            OpenAttributionLink(chosen.appleID, chosen.androidBundleID, currentPopupType);
        });
    }
    FillCaptions();
    if (panelName && type == PopupTypes::PanelWindow) panelName->text = chosen.appName;
    return true;
}

void CrossPromoPopUp::ShowPromoPanel() {
    ShowOne(PopupTypes::PanelWindow, panelWindow, panelImage, panelButton, &PromoData::promoPanelSprite);
}

void CrossPromoPopUp::ShowSmallIcon() {
    ShowOne(PopupTypes::Icon, iconWindow, iconImage, iconButton, &PromoData::smallIconSprite);
}

void CrossPromoPopUp::ShowSmallIconAt(Vector2 position) {
    if (iconWindow)
        if (auto* rect = iconWindow->GetComponent<RectTransform>()) rect->SetAnchoredPosition(position);
    ShowSmallIcon();
}

void CrossPromoPopUp::ShowSmallIconAtScaled(Vector2 position, Vector3 scale) {
    // Scale and position are applied before the icon is shown, so it does not appear at its old
    // place first.
    if (iconWindow) iconWindow->transform()->SetLocalScale(scale);
    ShowSmallIconAt(position);
}

void CrossPromoPopUp::ShowMultiPromoBanners() {
    CrossPromoBundleLoader* loader = CrossPromoBundleLoader::inst;
    const int n = static_cast<int>(tripleImages.size());
    // Distinct apps are needed, so a list shorter than the number of slots can never fill the
    // strip.
    if (!loader || !loader->CanShowPopups() || gameDataObj.adInfo.count < n) return;
    std::vector<int> chosen;
    // A repeated index uses up a pick without being added, and the limit ends the loop if the
    // draws keep repeating. With 3 slots and draws 2, 2, 0, 1, the strip is full after four picks
    // with 2, 0, 1.
    for (int pick = 0; pick < kMaxBannerPicks && static_cast<int>(chosen.size()) < n; ++pick) {
        int index = -1;
        gameDataObj.adInfo.GetRandom(index, true, chosen);
        if (index < 0) {
            SendNoAd();
            return;
        }
        if (std::find(chosen.begin(), chosen.end(), index) == chosen.end()) chosen.push_back(index);
    }
    // Nothing visible has changed up to here, so a strip that could not be filled is not shown in
    // part.
    if (static_cast<int>(chosen.size()) < n) return;
    if (tripleWindow) tripleWindow->SetActive(true);
    currentPopupType = PopupTypes::TripleWindow;
    bannerApps_.clear();
    for (int i = 0; i < n; ++i) {
        const PromoData app = gameDataObj.adInfo.objects[static_cast<size_t>(chosen[static_cast<size_t>(i)])];
        // Recorded before the empty slot check, so positions in this list keep matching the slot
        // numbers.
        bannerApps_.push_back(app.appName);
        UiImage* slot = tripleImages[static_cast<size_t>(i)].get();
        if (!slot) continue;
        if (auto* button = slot->gameObject()->GetComponent<Button>()) {
            button->onClick.calls.clear();
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener([this, app] { OpenAttributionLink(app.appleID, app.androidBundleID, currentPopupType); });
        }
        PutImage(slot, app.bannerSprite);
        if (static_cast<size_t>(i) < tripleNames.size() && tripleNames[static_cast<size_t>(i)])
            tripleNames[static_cast<size_t>(i)]->text = app.appName;
    }
    FillCaptions();
}

// Ids and the product name are URL-escaped; the ad set names are plain letters and go in as they
// are. With the default template, an icon for com.example.app gives
// /com.example.app?pid=CrossPromo&c=Tumblewick&af_adset=Icon.
std::string CrossPromoPopUp::AttributionLink(const std::string& androidID, PopupTypes popupType) const {
    std::string link = attributionLinkTemplate;
    ReplaceAll(link, "{CAMPAIGN}", EscapeUrl(kProductName));
    ReplaceAll(link, "{ADSET}", TypeName(popupType));
    ReplaceAll(link, "{APPID}", EscapeUrl(androidID));
    return link;
}

// The first parameter is unnamed because only the Android id goes into the link.
void CrossPromoPopUp::OpenAttributionLink(const std::string&, const std::string& androidID, PopupTypes popupType) {
    const std::string link = AttributionLink(androidID, popupType);
    // Recorded before the attempt, so a link that failed to open is listed as well.
    openedLinks_.push_back(link);
    std::string why;
    if (!LinkOpener::Open(link, &why)) Debug::LogError("[CROSSPROMO] the store link " + link + " was not opened: " + why);
}

// Hides all three windows whichever is open, clears the widgets' texture names and then releases
// the textures, so no widget still names one that was unloaded.
void CrossPromoPopUp::ClosePopup() {
    for (const Ref<GameObject>& w : {tripleWindow, panelWindow, iconWindow})
        if (w) w->SetActive(false);
    currentPopupType = PopupTypes::None;
    if (panelImage) panelImage->texture.clear();
    if (iconImage) iconImage->texture.clear();
    for (const Ref<UiImage>& slot : tripleImages)
        if (slot) slot->texture.clear();
    CrossPromoBundleLoader* loader = CrossPromoBundleLoader::inst;
    while (!loadedObjects.empty()) {
        // The name is copied before pop_back, which may free the texture.
        const std::string name = loadedObjects.back()->name();
        loadedObjects.pop_back();
        if (loader && loader->currentBundle) {
            // Only textures of the current bundle are unloaded through it. For bundle crosspromo
            // at version 7, "crosspromo@7/icon" is unloaded as "icon"; one loaded from an earlier
            // version does not match, and only its reference is dropped.
            const std::string prefix = loader->currentBundle->name() + "@" + std::to_string(loader->currentBundle->version()) + "/";
            if (name.rfind(prefix, 0) == 0) loader->currentBundle->UnloadTexture(name.substr(prefix.size()));
        }
    }
}

// Closes whichever popup is open, not just the icon, because ClosePopup does not look at the type.
void CrossPromoPopUp::RemoveSmallIcon() {
    if (iconWindow) iconWindow->SetActive(false);
    ClosePopup();
}

// Lists the scene references and the link template; the app list and the current popup state are
// left out, as they are filled at run time.
void CrossPromoPopUp::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("tripleWindow", tripleWindow);
    v("tripleImages", tripleImages);
    v("tripleNames", tripleNames);
    v("panelWindow", panelWindow);
    v("panelImage", panelImage);
    v("panelButton", panelButton);
    v("iconWindow", iconWindow);
    v("iconImage", iconImage);
    v("iconButton", iconButton);
    v("panelCaption", panelCaption);
    v("panelName", panelName);
    v("tripleCaption", tripleCaption);
    v("iconCaption", iconCaption);
    v("attributionLinkTemplate", attributionLinkTemplate);
}

// The methods listed take no arguments; the icon variants with a position or scale are not among
// them.
void CrossPromoPopUp::Methods(MethodTable& m) {
    m.Add("ShowPromoPanel", &CrossPromoPopUp::ShowPromoPanel);
    m.Add("ShowMultiPromoBanners", &CrossPromoPopUp::ShowMultiPromoBanners);
    m.Add("ShowSmallIcon", &CrossPromoPopUp::ShowSmallIcon);
    m.Add("RemoveSmallIcon", &CrossPromoPopUp::RemoveSmallIcon);
    m.Add("ClosePopup", &CrossPromoPopUp::ClosePopup);
}

}  // namespace tw
