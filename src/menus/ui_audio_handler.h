#pragma once
// Sounds for button bindings: play, play unless already playing, stop, by name. The settings
// screen's preview buttons use it; a looping preview it started stops when its object is hidden,
// so a sample never outlives the screen.
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace tw {

class UIAudioHandler : public Behaviour {
public:
    void UIAudioPlay(std::string name);
    void UIAudioPlayIfNotPlaying(std::string name);
    void UIAudioStop(std::string name);

    void OnDisable() override;
    static void Methods(MethodTable& m);

private:
    void Started(const std::string& name);
    std::vector<std::string> started_;
};

}  // namespace tw
