/*
 * Passes named button and animation events on to the first-time manager, the main menu and the
 * panel manager. Each handler looks up its target when it fires and drops the event when there is
 * none, so nothing here holds state.
 */
#include "ftue/ui_ftue_notifier.h"

#include "ftue/ui_ftue_manager.h"
#include "sanctuary/ui_main_menu.h"
#include "ui/panel_manager.h"

namespace tw {

void UIFTUENotifier::Methods(MethodTable& m) {
    m.Add("EnteredSanctuary", &UIFTUENotifier::EnteredSanctuary);
    m.Add("ShowPanel3", &UIFTUENotifier::ShowPanel3);
    m.Add("FinishPanel3", &UIFTUENotifier::FinishPanel3);
    m.Add("BitBoxPressed", &UIFTUENotifier::BitBoxPressed);
    m.Add("FirstCharacterUnlocked", &UIFTUENotifier::FirstCharacterUnlocked);
    m.Add("CloseFTUEPanel", &UIFTUENotifier::CloseFTUEPanel);
    m.Add("RefreshMainMenu", &UIFTUENotifier::RefreshMainMenu);
    m.Add("FinishPanel4", &UIFTUENotifier::FinishPanel4);
}

void UIFTUENotifier::EnteredSanctuary() {
    if (UIFTUEManager* f = UIFTUEManager::instance) f->EnteredSanctuary();
}

void UIFTUENotifier::ShowPanel3() {
    if (UIFTUEManager* f = UIFTUEManager::instance) f->ShowPanel3();
}

// The manager finishes the panel before CloseFTUEPanel has it hide every panel and the layer goes
// off.
void UIFTUENotifier::FinishPanel3() {
    if (UIFTUEManager* f = UIFTUEManager::instance) f->FinishPanel3();
    CloseFTUEPanel();
}

void UIFTUENotifier::BitBoxPressed() {
    if (UIFTUEManager* f = UIFTUEManager::instance) f->BitBoxPressed();
}

void UIFTUENotifier::FirstCharacterUnlocked() {
    if (UIFTUEManager* f = UIFTUEManager::instance) f->FirstCharacterUnlocked();
}

// The two lookups are independent: without a manager the layer is still switched off.
void UIFTUENotifier::CloseFTUEPanel() {
    if (UIFTUEManager* f = UIFTUEManager::instance) f->Open();
    if (PanelManager* panels = PanelManager::Instance) panels->DisableScreen(PanelID::FTUE);
}

void UIFTUENotifier::RefreshMainMenu() {
    if (UIMainMenu* menu = UIMainMenu::instance) menu->OnEnterScreen();
}

// The layer goes off first, so the held-back rescue starts with the panels already hidden.
void UIFTUENotifier::FinishPanel4() {
    CloseFTUEPanel();
    if (UIMainMenu* menu = UIMainMenu::instance) menu->RescueChar();
}

}  // namespace tw
