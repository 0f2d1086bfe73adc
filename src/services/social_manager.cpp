/*
 * Brings up the social SDK if needed and signals app activation once it is ready, then again on
 * resume.
 */
#include "services/social_manager.h"

#include "platform/base/log.h"
#include "platform/services/local_social.h"

namespace tw {

void SocialManager::Awake() {
    if (LocalSocial::initialised()) {
        LocalSocial::ActivateApp();
        return;
    }
    LocalSocial::Init([](bool ok) {
        if (ok) LocalSocial::ActivateApp();
        else Debug::LogError("Failed to initialize the social SDK");
    });
}

void SocialManager::OnApplicationPause(bool paused) {
    // A resume before initialisation has finished sends nothing; the Init callback does that.
    if (!paused && LocalSocial::initialised()) LocalSocial::ActivateApp();
}

}  // namespace tw
