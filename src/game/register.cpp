/*
 * Runs the registration function of each engine and game module, one after another, so that
 * component classes can be found by name. A static flag lets the sequence through once, and later
 * calls return at once. The platform modules come first and the game's own follow. A new module
 * needs both its header above and its call in the list.
 */
#include "game/register.h"

#include "access/accessibility_page.h"
#include "platform/anim/register_anim.h"
#include "platform/audio/register_audio.h"
#include "platform/gui/register_gui.h"
#include "platform/physics/register_physics.h"
#include "platform/render/register_render.h"
#include "platform/services/register_advert_overlay.h"
#include "challenge/register_challenge.h"
#include "emoji/register_emoji.h"
#include "characters/register_characters.h"
#include "core/autoplay/register_autoplay.h"
#include "core/register_camera.h"
#include "core/register_core.h"
#include "core/register_hud.h"
#include "dressing/register_color_variants.h"
#include "crosspromo/register_crosspromo.h"
#include "dressing/register_dressing.h"
#include "endofround/register_endofround.h"
#include "ghost/register_ghost.h"
#include "ftue/register_ftue.h"
#include "hazards/register_hazards_animals.h"
#include "hazards/register_hazards_terrain.h"
#include "localisation/register_localisation.h"
#include "menus/register_menus.h"
#include "progression/register_progression.h"
#include "services/register_ads.h"
#include "sanctuary/register_sanctuary.h"
#include "services/register_analytics_services.h"
#include "shell/register_shell.h"
#include "ui/register_ui_fields.h"
#include "ui/register_ui_panels.h"
#include "util/register_util.h"
#include "world/register_world_course.h"
#include "world/register_world_pickups.h"

namespace tw {

void RegisterGameComponents() {
    // The guard matters beyond saved work: the ghost module, for one, also adds a state provider
    // to the harness, and a second pass would add it again. The flag is a plain bool without a
    // lock, so calls are expected from one thread.
    static bool done = false;
    if (done) return;
    // Set before the calls below, so that a registration function that led back here would return
    // instead of starting the list over.
    done = true;
    // The engine's components first, then the game's.
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterAnimComponents();
    RegisterAudioComponents();
    RegisterGuiComponents();
    RegisterAdvertOverlayComponents();
    // The game's own modules start here, after the last of the platform ones.
    RegisterUtilComponents();
    RegisterLocalisationComponents();
    RegisterProgressionComponents();
    RegisterUiFieldComponents();
    RegisterCoreComponents();
    RegisterHudComponents();
    RegisterUiPanelsComponents();
    RegisterCameraComponents();
    RegisterAutoplayComponents();
    RegisterDressingComponents();
    RegisterColorVariantComponents();
    RegisterWorldCourseComponents();
    RegisterWorldPickupsComponents();
    RegisterHazardsAnimalsComponents();
    RegisterHazardsTerrainComponents();
    RegisterAdsComponents();
    RegisterEndOfRoundComponents();
    RegisterSanctuaryComponents();
    RegisterMenusComponents();
    RegisterGhostComponents();
    RegisterAccessComponents();
    RegisterAnalyticsServicesComponents();
    RegisterShellComponents();
    RegisterChallengeComponents();
    RegisterEmojiComponents();
    RegisterCrossPromoComponents();
    RegisterFtueComponents();
    RegisterCharactersComponents();
}

}  // namespace tw
