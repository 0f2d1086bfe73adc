#pragma once
namespace tw {
// Rewarded videos, remote settings and the claim popup: their components, the round's hooks
// and the harness's "ad" and "remote" state.
void RegisterAdsComponents();
}
