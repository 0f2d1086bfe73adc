/*
 * Decides once per start whether the promotion panel opens, after two waits: first for a bundle to
 * become current, then for the loader to allow popups. The first bundle starts the coroutine and
 * drops the listener, so later bundles in the same start do not run the decision again.
 */
#include "crosspromo/cross_promo_panel_popup_on_startup.h"

#include "crosspromo/cross_promo_bundle_loader.h"
#include "crosspromo/cross_promo_pop_up.h"
#include "platform/base/log.h"
#include "platform/store/prefs.h"
#include "util/stored_keys.h"

namespace tw {

void CrossPromoPanelPopupOnStartup::Start() {
    CrossPromoBundleLoader* loader = CrossPromoBundleLoader::inst;
    if (!loader) return;
    loader->Log("[CROSSPROMO] CrossPromoPanelPopupOnStart adding to OpenPanelIfNecessary event delegate");
    // Without this a second Start would lose the earlier id and leave two listeners registered.
    if (listener_) loader->RemoveBundleSetListener(listener_);
    listener_ = loader->AddBundleSetListener([this] { OpenPanelWhenPossible(); });
    // A bundle set before this start (the default one, loaded in the loader's Start) counts too.
    if (loader->currentBundle) OpenPanelWhenPossible();
}

void CrossPromoPanelPopupOnStartup::OnDestroy() {
    // The listener captures this component, so it has to be removed before the component goes
    // away.
    if (listener_ && CrossPromoBundleLoader::inst) CrossPromoBundleLoader::inst->RemoveBundleSetListener(listener_);
    listener_ = 0;
}

void CrossPromoPanelPopupOnStartup::OpenPanelWhenPossible() {
    CrossPromoBundleLoader* loader = CrossPromoBundleLoader::inst;
    // A zero listener_ also means the decision was already started, which makes repeated calls
    // harmless.
    if (!loader || !loader->IsCrossPromoEnabled() || !listener_) return;
    StartCoroutine(OpenPanelWhenAllowed());
    loader->RemoveBundleSetListener(listener_);
    listener_ = 0;
}

Sequence CrossPromoPanelPopupOnStartup::OpenPanelWhenAllowed() {
    while (!CrossPromoBundleLoader::inst || !CrossPromoBundleLoader::inst->CanShowPopups()) co_await WaitNextFrame{};
    CrossPromoBundleLoader* loader = CrossPromoBundleLoader::inst;
    // Read after the wait, so values stored meanwhile count. With panel 1 and afterFirst 0 only
    // the flag is written; the next start reads 1 and 1 and shows the panel.
    const int panel = StoredKeys::ReadInt(StoredKeys::CrossPromoPanel), afterFirst = StoredKeys::ReadInt(StoredKeys::AfterFirstRound);
    loader->Log(std::string("[CROSSPROMO] Checking whether to popup panel - CrossPromoPopUp.instance exists = '") +
                (CrossPromoPopUp::instance ? "True" : "False") + "', crossPromoPanel = '" + std::to_string(panel) +
                "', panelShownOnce = '" + std::to_string(afterFirst) + "'");
    if (CrossPromoPopUp::instance && panel == 1 && afterFirst == 1) {
        loader->Log("[CROSSPROMO] ...Showing panel now!");
        CrossPromoPopUp::instance->ShowPromoPanel();
        shown_ = true;
    } else {
        loader->Log("[CROSSPROMO] ...setting panel to show next time.");
        StoredKeys::WriteFlag(StoredKeys::AfterFirstRound, true);
        Prefs::Save();
    }
}

}  // namespace tw
