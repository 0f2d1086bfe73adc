#pragma once
// The character carousel: every catalogue character as its current 3D model in a horizontal row
// that the player drags (ScrollEndSnap brings it to rest) or steps one character at a time. The
// centred character's details are shown with one action: equip it when owned, go to challenge
// mode for a locked character only won there, or nothing for one won in play. The screen edits
// one character of the pair, chosen when it is opened.
//
// The row: one zero-width cell per character under `playerLocator`, `spacing` apart, the row as
// wide as count x spacing plus the paddings and anchored at the viewport's centre, so that the
// row's anchored x is the scroll offset and x = 0 centres the middle of the row (between two
// characters when their number is even). The models live under the cells on the "UI" layer and
// are drawn by `charSelectCam`, which looks at the interface's world (screen pixels) from the
// front; the interface is drawn over them, so the carousel's middle band is left clear.
#include <string>
#include <vector>

#include "platform/base/vector.h"
#include "platform/gui/button.h"
#include "platform/gui/layout_group.h"
#include "platform/gui/scroll_rect.h"
#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "localisation/ui_loc_text_label.h"
#include "sanctuary/sanctuary_hooks.h"

namespace tw {

struct GameSkin;

class CharacterSelect : public Behaviour, public CharacterScreensHook {
public:
    // Unowned models are tinted to this grey: a dark silhouette.
    static constexpr float kLockedGrey = 50.0f / 255.0f;
    // The smallest a character away from the centre is drawn.
    static constexpr float kMinCellScale = 0.4f;
    static constexpr int kForceRefresh = 99999;

    // Editor data.
    Ref<HorizontalLayoutGroup> playerLocator;  // the row; its spacing is the distance between two characters
    Ref<ScrollRect> scrollView;                // the row's scroll view
    float charScale = 22.0f;
    Vector3 player1Pos{0, 0, 0};  // each model's place in its cell
    float canvasWidth = 1080.0f;
    Ref<Camera> mainCam;        // switched off while shown (any camera drawing the "UI" layer when unset)
    Ref<Camera> charSelectCam;  // draws the models
    Ref<UILocTextLabel> cost;   // the action's caption
    Ref<GameObject> EpicPanel;
    Ref<GameObject> bottomMessage;
    Ref<GameObject> challengeMessage;  // shown instead of bottomMessage for a challenge-only character
    Ref<GameObject> ownedInfo;         // what only an owned character has (its food towards the next age)
    Ref<Button> costButton;
    Ref<Button> equipButton;
    float turnDegrees = 28.0f;  // how far the centred model sways either side of its three-quarter view
    float turnSpeed = 0.9f;     // sways per second, in radians of the sway's phase

    // Runtime.
    std::vector<Ref<GameObject>> containers;  // one cell per character, in catalogue order
    std::vector<Ref<GameObject>> models;
    float intervals = 0.0f;
    int current = kForceRefresh;
    bool isQuitting = false;

    static inline CharacterSelect* inst = nullptr;
    static inline bool swappingFirstCharacter = false;

    // The stored flags of this screen.
    static bool FirstCharacterUnlocked();
    static void SetFirstCharacterUnlocked(bool value);
    static bool NewCharacter();
    static void SetNewCharacter(bool value);  // stores it and shows or hides the badge

    // Row arithmetic, for `count` characters `spacing` apart (row x as described above).
    static float CentredX(int index, int count, float spacing);
    // The character whose cell is within half a spacing of the centre, or -1 past the ends.
    static int CentredIndex(float rowX, int count, float spacing);
    // Where a step in `dir` (+1 right, -1 left) from row x comes to rest: the neighbour of the
    // character nearest the centre, kept within the row.
    static float StepTarget(float rowX, int dir, int count, float spacing);
    // How big the cell of character `index` is drawn at row x.
    static float CellScale(int index, float rowX, int count, float spacing);

    void NextCharacter();
    void PreviousCharacter();
    // Equips character `index` in the first or second place of the pair, then leaves.
    void Select(bool firstCharacter, int index);
    void BackButtonPressed();
    void SetForceUpdate() { current = kForceRefresh; }
    // Centres on the character being edited (stored "LastCharacter1" or "LastCharacter2").
    void MoveToDefault();
    // The character in the middle, or -1 while none is (before the first frame).
    int CentredCharacter() const;
    // The catalogue index being edited: the first or second character of the pair.
    static int EditedCharacter();

    // CharacterScreensHook: the details of a tapped sanctuary animal (the sanctuary has opened the
    // panel), and the carousel opened from the main menu for the runner (the menu switched to it).
    void SelectSkin(int skinIndex, GameObject* model) override;
    void OpenCharacterSelect() override;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    void Build();
    void Tint(int index);
    void CentreOn(int index);
    void ShowOwned(int index);
    void ShowLocked(const GameSkin& skin);
    void FitCamera();
    void SwitchCameras(bool carouselShown);
    Sequence Step(int dir);
    float Spacing() const;
    int Count() const { return static_cast<int>(containers.size()); }

    bool built_ = false;
    float swayPhase_ = 0.0f;
    SequenceHandle step_;
    std::vector<Ref<Camera>> switchedOff_;  // cameras this screen turned off, turned back on when it goes
};

}  // namespace tw
