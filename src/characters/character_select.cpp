/*
 * Runs the character carousel: it builds one model per catalogue entry, tracks which one is at the
 * centre, and equips it or leads elsewhere. The row's anchored x is the shared state: dragging,
 * Step and CentreOn move it, and Update reads it back each frame to size the cells, pick the
 * centred index and swap the details and buttons. Start builds the row once, OnEnable refreshes
 * the tints and recentres, and OnDisable turns the other cameras back on. Select stores the choice
 * and leaves through BackButtonPressed, which picks the destination from the previous screen.
 */
#include "characters/character_select.h"

#include <algorithm>
#include <cmath>

#include "characters/ui_character_details.h"
#include "core/game_controller.h"
#include "core/player_controller.h"
#include "core/round_hooks.h"
#include "platform/audio/audio.h"
#include "platform/gui/rect_transform.h"
#include "platform/input/input.h"
#include "platform/render/model_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/store/prefs.h"
#include "progression/skin_manager.h"
#include "ui/enable_switch.h"
#include "ui/int_field.h"
#include "ui/slider_field.h"
#include "ui/panel_manager.h"
#include "ui/ui_handler.h"
#include "util/stored_keys.h"

namespace tw {

namespace {

std::vector<GameSkin>* Catalogue() {
    return PlayerController::instance ? &PlayerController::instance->skinInfo : nullptr;
}

// Returns null without a roster or for an index outside the catalogue. The pointer goes into the
// roster's vector, so it must not be kept across a change of that vector's size.
const GameSkin* SkinAt(int index) {
    std::vector<GameSkin>* skins = Catalogue();
    if (!skins || index < 0 || index >= static_cast<int>(skins->size())) return nullptr;
    return &(*skins)[static_cast<size_t>(index)];
}

bool Owned(const GameSkin& skin) {
    const auto& owned = SkinManager::unlockedCharacters;
    return skin.IsUnlocked() || std::find(owned.begin(), owned.end(), skin.name) != owned.end();
}

// The three-quarter view every model rests in: turned towards the viewer, head to the right.
Quaternion RestingTurn(float swayDegrees) { return Quaternion::Euler({8.0f, -32.0f + swayDegrees, 0.0f}); }

}  // namespace

void CharacterSelect::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("playerLocator", playerLocator);
    v("scrollView", scrollView);
    v("charScale", charScale);
    v("player1Pos", player1Pos);
    v("canvasWidth", canvasWidth);
    v("mainCam", mainCam);
    v("charSelectCam", charSelectCam);
    v("cost", cost);
    v("EpicPanel", EpicPanel);
    v("bottomMessage", bottomMessage);
    v("challengeMessage", challengeMessage);
    v("ownedInfo", ownedInfo);
    v("costButton", costButton);
    v("equipButton", equipButton);
    v("turnDegrees", turnDegrees);
    v("turnSpeed", turnSpeed);
    v("current", current);
    v("intervals", intervals);
}

void CharacterSelect::Methods(MethodTable& m) {
    m.Add("NextCharacter", &CharacterSelect::NextCharacter);
    m.Add("PreviousCharacter", &CharacterSelect::PreviousCharacter);
    m.Add("BackButtonPressed", &CharacterSelect::BackButtonPressed);
    m.Add("SetForceUpdate", &CharacterSelect::SetForceUpdate);
    m.Add("MoveToDefault", &CharacterSelect::MoveToDefault);
}

bool CharacterSelect::FirstCharacterUnlocked() { return StoredKeys::ReadFlag(StoredKeys::FirstCharacterUnlocked); }
void CharacterSelect::SetFirstCharacterUnlocked(bool value) {
    StoredKeys::WriteFlag(StoredKeys::FirstCharacterUnlocked, value);
}
bool CharacterSelect::NewCharacter() { return StoredKeys::ReadFlag(StoredKeys::NewCharacter); }
void CharacterSelect::SetNewCharacter(bool value) {
    if (StoredKeys::ReadFlag(StoredKeys::NewCharacter) != value) StoredKeys::WriteFlag(StoredKeys::NewCharacter, value);
    EnableSwitch::UpdateUiElement(EnableSwitch::DataField::NewCharacter, value);
}

// The middle of the row is index (count - 1) / 2, and the sign flips because the row moves left to
// bring a later cell to the centre. With 5 cells 200 apart, index 0 gives 400, index 2 gives 0 and
// index 4 gives -400; with 4 cells, index 1 gives 100.
float CharacterSelect::CentredX(int index, int count, float spacing) {
    return -(static_cast<float>(index) - static_cast<float>(count - 1) * 0.5f) * spacing;
}

int CharacterSelect::CentredIndex(float rowX, int count, float spacing) {
    if (count <= 0 || spacing <= 0.0f) return -1;
    // The fractional index under the centre; a cell counts as centred within (-1/2, +1/2] of it.
    const float under = -rowX / spacing + static_cast<float>(count - 1) * 0.5f;
    // floor keeps values below zero negative; a plain cast would turn -0.1 into 0 and report the
    // first cell while past the end.
    const int index = static_cast<int>(std::floor(under + 0.5f));
    return index >= 0 && index < count ? index : -1;
}

float CharacterSelect::StepTarget(float rowX, int dir, int count, float spacing) {
    if (count <= 0 || spacing <= 0.0f) return rowX;
    const float under = -rowX / spacing + static_cast<float>(count - 1) * 0.5f;
    // Clamped before the step as well as after it, so a step from beyond an end starts at the end
    // cell. With 5 cells 200 apart, x = 700 gives -1.5, so nearest is 0 and a step of +1 rests at
    // index 1, x = 200.
    const int nearest = std::clamp(static_cast<int>(std::lround(under)), 0, count - 1);
    return CentredX(std::clamp(nearest + dir, 0, count - 1), count, spacing);
}

float CharacterSelect::CellScale(int index, float rowX, int count, float spacing) {
    if (spacing <= 0.0f) return 1.0f;
    // Distance of the cell from the centre; it shrinks the cell linearly over one spacing, down to
    // kMinCellScale. At spacing 200, a cell 60 away is drawn at 0.7, and one 120 or more away at
    // 0.4.
    const float offset = -CentredX(index, count, spacing) + rowX;
    const float near = 1.0f - std::clamp(std::fabs(offset) / spacing, 0.0f, 1.0f);
    return std::clamp(near, kMinCellScale, 1.0f);
}

int CharacterSelect::EditedCharacter() {
    return swappingFirstCharacter ? PlayerController::currentSkin1 : PlayerController::currentSkin2;
}

float CharacterSelect::Spacing() const { return playerLocator ? playerLocator->spacing : 0.0f; }

void CharacterSelect::Awake() {
    // The first instance keeps the static pointer and the hook; a later one returns here, and
    // Start, Update and the enable and disable handlers then leave it idle.
    if (inst && inst != this) return;
    inst = this;
    CharacterScreensHook::instance = this;
    // The badge shows what the store says from the first frame on.
    EnableSwitch::UpdateUiElement(EnableSwitch::DataField::NewCharacter, NewCharacter());
}

void CharacterSelect::SelectSkin(int skinIndex, GameObject* model) { UICharacterDetails::SelectSkin(skinIndex, model); }

void CharacterSelect::OpenCharacterSelect() {
    swappingFirstCharacter = false;
    MoveToDefault();
}

void CharacterSelect::OnDestroy() {
    if (CharacterScreensHook::instance == this) CharacterScreensHook::instance = nullptr;
    if (inst == this) inst = nullptr;
    SwitchCameras(false);
}

void CharacterSelect::OnApplicationQuit() { isQuitting = true; }

void CharacterSelect::Start() {
    if (inst != this) return;
    Build();
}

// Runs once: built_ is set only when there is a non-empty catalogue, and until then Update does
// nothing. The cells and models are added in catalogue order, so one index serves the catalogue,
// containers and models alike.
void CharacterSelect::Build() {
    if (built_ || !playerLocator) return;
    std::vector<GameSkin>* skins = Catalogue();
    if (!skins || skins->empty()) return;
    built_ = true;
    const int count = static_cast<int>(skins->size());
    const float spacing = Spacing();
    RectTransform* row = RectTransformOf(playerLocator->gameObject());
    const RectOffset& pad = playerLocator->padding;
    if (row) row->SetSizeDelta({static_cast<float>(count) * spacing + pad.left + pad.right, row->sizeDelta().y});
    Scene* scene = gameObject()->scene();
    Transform* parent = playerLocator->transform();
    const int uiLayer = Layers::NameToLayer("UI");
    for (int i = 0; i < count; ++i) {
        const GameSkin& skin = (*skins)[static_cast<size_t>(i)];
        GameObject* cell = scene->CreateGameObject("Cell " + skin.name, parent);
        auto* rect = cell->AddComponent<RectTransform>();
        // No width of its own, so neighbouring cells end up exactly one layout spacing apart,
        // which is the distance CentredX and CentredIndex count with.
        rect->SetSizeDelta({0, 0});
        auto* element = cell->AddComponent<LayoutElement>();
        element->preferredWidth = 0;
        cell->transform()->SetLocalPosition({0, 0, -20});
        GameObject* model = scene->CreateGameObject(skin.name, cell->transform());
        auto* renderer = model->AddComponent<ModelRenderer>();
        renderer->model = skin.CurrentModel();
        renderer->sortingLayerName = "UI";
        model->transform()->SetLocalPosition(player1Pos);
        model->transform()->SetLocalScale({charScale, charScale, charScale});
        model->transform()->SetLocalRotation(RestingTurn(0.0f));
        if (uiLayer >= 0) {
            cell->SetLayer(uiLayer);
            model->SetLayer(uiLayer);
        }
        containers.emplace_back(cell);
        models.emplace_back(model);
        Tint(i);
    }
    intervals = row ? (static_cast<float>(count) * spacing) / static_cast<float>(count) : spacing;
    CentreOn(EditedCharacter());
}

void CharacterSelect::Tint(int index) {
    const GameSkin* skin = SkinAt(index);
    if (!skin || index >= static_cast<int>(models.size()) || !models[static_cast<size_t>(index)]) return;
    auto* renderer = models[static_cast<size_t>(index)]->GetComponent<ModelRenderer>();
    if (!renderer) return;
    // Grown since the row was built: the model of its age now.
    if (renderer->model != skin->CurrentModel()) renderer->model = skin->CurrentModel();
    const float g = Owned(*skin) ? 1.0f : kLockedGrey;
    renderer->material()->SetColorMain({g, g, g, 1.0f});
}

// Puts the row at rest on one character and shows its details. An index past the end is clamped,
// so a stored 15 in a catalogue of 12 centres on 11. Setting current here means the next Update
// sees no change and plays no tick.
void CharacterSelect::CentreOn(int index) {
    const int count = Count();
    if (count <= 0) return;
    index = std::clamp(index, 0, count - 1);
    if (RectTransform* row = playerLocator ? RectTransformOf(playerLocator->gameObject()) : nullptr)
        row->SetAnchoredPosition({CentredX(index, count, Spacing()), row->anchoredPosition().y});
    if (scrollView) scrollView->StopMovement();
    current = index;
    UICharacterDetails::SelectSkin(index, nullptr);
    if (const GameSkin* skin = SkinAt(index)) {
        if (Owned(*skin))
            ShowOwned(index);
        else
            ShowLocked(*skin);
    }
}

void CharacterSelect::MoveToDefault() {
    // A step still running would write its own x on the next frame and undo the centring.
    StopCoroutine(step_);
    step_ = {};
    const int stored =
        StoredKeys::ReadInt(swappingFirstCharacter ? StoredKeys::LastCharacter1 : StoredKeys::LastCharacter2);
    CentreOn(stored);
}

int CharacterSelect::CentredCharacter() const {
    const RectTransform* row = playerLocator ? RectTransformOf(playerLocator->gameObject()) : nullptr;
    if (!row || containers.empty()) return -1;
    return CentredIndex(row->anchoredPosition().x, static_cast<int>(containers.size()), Spacing());
}

void CharacterSelect::ShowOwned(int index) {
    if (ownedInfo) ownedInfo->SetActive(true);
    if (bottomMessage) bottomMessage->SetActive(false);
    if (challengeMessage) challengeMessage->SetActive(false);
    if (EpicPanel) EpicPanel->SetActive(false);
    if (costButton) costButton->gameObject()->SetActive(false);
    if (equipButton) {
        equipButton->gameObject()->SetActive(true);
        equipButton->SetInteractable(true);
        // This runs on each change of character, and a listener left from the last one would equip
        // that character too on the same press.
        equipButton->onClick.RemoveAllListeners();
        // The index is fixed when the listener is added, but which of the pair is replaced is read
        // at the press, so a switch made in between counts.
        equipButton->onClick.AddListener([index] {
            if (inst) inst->Select(swappingFirstCharacter, index);
        });
    }
    if (cost) cost->SetCSVLineNo(static_cast<int>(LocIDs::Char_Select));
}

void CharacterSelect::ShowLocked(const GameSkin& skin) {
    const bool challengeOnly = skin.rarity == RarityLevel::NON_UNLOCKABLE;
    if (ownedInfo) ownedInfo->SetActive(false);
    if (EpicPanel) EpicPanel->SetActive(skin.rarity == RarityLevel::LEGENDARY);
    if (bottomMessage) bottomMessage->SetActive(!challengeOnly || !challengeMessage);
    if (challengeMessage) challengeMessage->SetActive(challengeOnly);
    if (equipButton) equipButton->gameObject()->SetActive(false);
    if (costButton) {
        costButton->gameObject()->SetActive(true);
        costButton->onClick.RemoveAllListeners();
        // Won in play: shown as unavailable here, with nothing to press.
        costButton->SetInteractable(challengeOnly);
        if (challengeOnly)
            costButton->onClick.AddListener([] {
                if (UIHandler* handler = UIHandler::instance) handler->leaveCharacterSelect();
                if (ChallengeHook::instance) ChallengeHook::instance->ShowLevelSelect(1);
            });
    }
    if (cost) cost->SetCSVLineNo(static_cast<int>(challengeOnly ? LocIDs::CHALLANGE_MODE : LocIDs::Gen_Unavailable));
}

void CharacterSelect::OnEnable() {
    if (inst && inst != this) return;
    current = 999;
    SwitchCameras(true);
    for (int i = 0; i < Count(); ++i) Tint(i);
    // However it was opened, it opens on the character being edited.
    if (built_) MoveToDefault();
}

void CharacterSelect::OnDisable() {
    if (inst != this || isQuitting) return;
    StopCoroutine(step_);
    step_ = {};
    SwitchCameras(false);
}

// Showing starts a fresh list, and hiding turns back on just the cameras in it, so a camera that
// was already off stays off. Each showing must be followed by a hiding before the next, or the
// cameras in the cleared list are forgotten.
void CharacterSelect::SwitchCameras(bool carouselShown) {
    if (carouselShown) {
        switchedOff_.clear();
        const int uiLayer = Layers::NameToLayer("UI");
        // Cameras are gathered first and switched afterwards, so allCameras is not being walked
        // while they change.
        std::vector<Camera*> off;
        if (mainCam) {
            off.push_back(mainCam.get());
        } else {
            // No camera named: every other camera that would draw the row's models too.
            for (Camera* c : Camera::allCameras())
                if (c != charSelectCam.get() && c->gameObject()->scene() == gameObject()->scene() &&
                    (uiLayer < 0 || c->cullingMask.Contains(uiLayer)))
                    off.push_back(c);
        }
        for (Camera* c : off)
            if (c->enabled()) {
                c->SetEnabled(false);
                switchedOff_.emplace_back(c);
            }
        if (charSelectCam) {
            charSelectCam->SetEnabled(true);
            FitCamera();
        }
        return;
    }
    if (charSelectCam) charSelectCam->SetEnabled(false);
    for (Ref<Camera>& c : switchedOff_)
        if (c) c->SetEnabled(true);
    switchedOff_.clear();
}

// At 1080 x 1920 the camera sits at (540, 960) with a half-height of 960, so one world unit covers
// one pixel. From z = -2000, the clip planes take in depths from -1999 to 2000.
void CharacterSelect::FitCamera() {
    Camera* cam = charSelectCam.get();
    if (!cam) return;
    // The interface's world is the screen in pixels, y up: look at all of it from the front.
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    cam->orthographic = true;
    cam->orthographicSize = h * 0.5f;
    cam->nearClipPlane = 1.0f;
    cam->farClipPlane = 4000.0f;
    cam->transform()->SetPosition({w * 0.5f, h * 0.5f, -2000.0f});
    cam->transform()->SetRotation(Quaternion::identity());
}

void CharacterSelect::Update() {
    if (inst != this || !built_) return;
    // Seen: the new-character badge goes.
    if (NewCharacter()) SetNewCharacter(false);
    const RectTransform* row = playerLocator ? RectTransformOf(playerLocator->gameObject()) : nullptr;
    if (!row) return;
    const float x = row->anchoredPosition().x;
    const int count = Count();
    const float spacing = Spacing();
    for (int i = 0; i < count; ++i)
        if (GameObject* cell = containers[static_cast<size_t>(i)].get()) {
            const float s = CellScale(i, x, count, spacing);
            cell->transform()->SetLocalScale({s, s, s});
        }
    const int centred = CentredIndex(x, count, spacing);
    // No character is centred while the row is past an end; current then keeps its last value, so
    // coming back to the same cell neither ticks nor sets up the buttons again.
    if (centred >= 0 && centred != current) {
        current = centred;
        Audio::Play("Tick");
        UICharacterDetails::SelectSkin(centred, nullptr);
        if (const GameSkin* skin = SkinAt(centred)) {
            if (Owned(*skin))
                ShowOwned(centred);
            else
                ShowLocked(*skin);
        }
        swayPhase_ = 0.0f;
    }
    // The centred animal turns gently to show itself off; the others rest in three-quarter view.
    swayPhase_ += Time::unscaledDeltaTime * turnSpeed;
    // Unscaled time keeps the sway going at a time scale of 0. With the defaults the yaw moves
    // between -60 and -4 degrees and one sway takes about 7 seconds.
    for (int i = 0; i < count; ++i)
        if (GameObject* model = models[static_cast<size_t>(i)].get())
            model->transform()->SetLocalRotation(RestingTurn(i == current ? std::sin(swayPhase_) * turnDegrees : 0.0f));
}

void CharacterSelect::LateUpdate() {
    if (inst == this && charSelectCam && charSelectCam->enabled()) FitCamera();
}

void CharacterSelect::NextCharacter() {
    // Two steps at once would both write the row's x, so the old one is stopped; the new one
    // starts from wherever the row is.
    StopCoroutine(step_);
    step_ = StartCoroutine(Step(+1));
}

void CharacterSelect::PreviousCharacter() {
    StopCoroutine(step_);
    step_ = StartCoroutine(Step(-1));
}

// Slides the row to its target in a fifth of a second, about 12 frames at 60 per second. Since t
// is capped at 1, the last frame lands on the target without overshooting.
Sequence CharacterSelect::Step(int dir) {
    RectTransform* rowRect = playerLocator ? RectTransformOf(playerLocator->gameObject()) : nullptr;
    if (!rowRect) co_return;
    // A Ref rather than the raw pointer: the row can be destroyed between frames, and the loop
    // tests it again after each wait.
    Ref<RectTransform> row(rowRect);
    const Vector2 start = row->anchoredPosition();
    const float target = StepTarget(start.x, dir, Count(), Spacing());
    if (scrollView) scrollView->StopMovement();
    float t = 0.0f;
    while (row) {
        t = std::min(1.0f, t + Time::deltaTime * 5.0f);
        row->SetAnchoredPosition({start.x + (target - start.x) * t, start.y});
        if (scrollView) scrollView->StopMovement();
        if (t >= 1.0f) break;
        co_await WaitNextFrame{};
    }
    step_ = {};
}

void CharacterSelect::Select(bool firstCharacter, int index) {
    PlayerController* roster = PlayerController::instance;
    const GameSkin* skin = SkinAt(index);
    if (!roster || !skin) return;
    roster->SetSkin(firstCharacter, index);
    UICharacterDetails::SelectSkin(index, nullptr);
    StoredKeys::WriteInt(StoredKeys::LastCharacter, index);
    Audio::Play("Select");
    Prefs::Save();
    // The played character's own displays.
    const int age = skin->CurrentAge();
    const bool grown = skin->FoodRequiredForLevel() == 0;
    EnableSwitch::UpdateUiElement(EnableSwitch::DataField::CurrentCharMaxed, grown);
    IntField::UpdateUiElement(IntField::DataField::HighScore, StoredKeys::ReadInt(StoredKeys::HighScore));
    // Ages count from 0 and levels from 1, so age 0 shows level 1 and next level 2.
    IntField::UpdateUiElement(IntField::DataField::CurrentCharLevel, age + 1);
    IntField::UpdateUiElement(IntField::DataField::CurrentCharNextLevel, age + 2);
    SliderField::UpdateUiElement(SliderField::DataField::CurrentCharFoodProgress, grown ? 1.0f : skin->FoodProgress());
    BackButtonPressed();
}

// Where it leads depends on the screen before this one; without a PanelManager that is taken to be
// the main menu.
void CharacterSelect::BackButtonPressed() {
    PanelManager* panels = PanelManager::Instance;
    const PanelID from = panels ? panels->PeekLastScreen() : PanelID::MainMenu;
    switch (from) {
        case PanelID::MainMenu:
        case PanelID::FTUE:
            GameController::currentState = GameStates::MAIN_MENU;
            if (SanctuaryHook::instance) SanctuaryHook::instance->Init();
            if (!panels) break;
            // Going back would return to the FTUE panel, so that case switches to the main menu
            // outright.
            if (from == PanelID::FTUE)
                panels->SwitchToScreen(PanelID::CharacterSelect, PanelID::MainMenu);
            else
                panels->NavigateBack();
            break;
        case PanelID::EOR:
        case PanelID::Nav: {
            GameController::currentState = GameStates::SOR;
            // The coins are zeroed before the HUD is told to update, and RoarPlayed is cleared
            // before Die is called.
            if (PlayerController* roster = PlayerController::instance) roster->coinsCollectedThisRound = 0;
            if (HudHook::instance) HudHook::instance->UpdateCoins();
            if (panels) {
                panels->SwitchToScreen(PanelID::CharacterSelect, PanelID::Nav);
                panels->Transition(PanelID::Currency, "Off");
            }
            PlayerController::RoarPlayed = false;
            if (GameController* game = GameController::instance) game->Die();
            if (PlayerController* roster = PlayerController::instance)
                if (const GameSkin* skin = roster->CurrentRunnerSkin()) skin->UpdateFoodDisplay();
            break;
        }
        default:
            if (panels) panels->NavigateBack();
            break;
    }
}

}  // namespace tw
