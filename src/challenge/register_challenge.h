#pragma once

namespace tw {

// The challenge-mode components, and the harness's "challenge" state.
void RegisterChallengeComponents();

}  // namespace tw
