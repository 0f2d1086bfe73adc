/*
 * Plays and stops sounds by name and keeps a list of those it started. A successful play adds the
 * name, UIAudioStop removes it, and OnDisable stops what is left.
 */
#include "menus/ui_audio_handler.h"

#include <algorithm>

#include "platform/audio/audio.h"

namespace tw {

void UIAudioHandler::Methods(MethodTable& m) {
    m.Add("UIAudioPlay", &UIAudioHandler::UIAudioPlay);
    m.Add("UIAudioPlayIfNotPlaying", &UIAudioHandler::UIAudioPlayIfNotPlaying);
    m.Add("UIAudioStop", &UIAudioHandler::UIAudioStop);
}

void UIAudioHandler::Started(const std::string& name) {
    // Each name is listed once, however often its button is pressed.
    if (std::find(started_.begin(), started_.end(), name) == started_.end()) started_.push_back(name);
}

void UIAudioHandler::UIAudioPlay(std::string name) {
    if (Audio::Play(name)) Started(name);
}

void UIAudioHandler::UIAudioPlayIfNotPlaying(std::string name) {
    // A sound something else already plays (the menu's music) is not ours to stop later.
    if (Audio::IsPlaying(name)) return;
    if (Audio::PlayIfNotPlaying(name)) Started(name);
}

void UIAudioHandler::UIAudioStop(std::string name) {
    // Stops the sound whoever started it, unlike OnDisable, which keeps to its own list.
    Audio::Stop(name);
    started_.erase(std::remove(started_.begin(), started_.end(), name), started_.end());
}

void UIAudioHandler::OnDisable() {
    // The names move to a local list, so the loop does not depend on started_ while sounds are
    // being stopped.
    const std::vector<std::string> started = std::move(started_);
    started_.clear();
    for (const std::string& name : started)
        if (Audio::IsPlaying(name)) Audio::Stop(name);
}

}  // namespace tw
