/*
 * Asks for its series' level select through ChallengeHook, so it needs no reference to a screen.
 * While no screen holds the hook, Open does nothing, not even the click sound.
 */
#include "challenge/open_challenge_mode.h"

#include "core/round_hooks.h"
#include "platform/audio/audio.h"

namespace tw {

void OpenChallengeMode::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("challengeType", challengeType);
}

void OpenChallengeMode::Methods(MethodTable& m) { m.Add("Open", &OpenChallengeMode::Open); }

void OpenChallengeMode::Open() {
    if (ChallengeHook* challenge = ChallengeHook::instance) {
        Audio::Play("UI_Select");
        challenge->ShowLevelSelect(static_cast<int>(challengeType));
    }
}

}  // namespace tw
