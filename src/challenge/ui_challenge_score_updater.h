#pragma once
// The challenge HUD's platform counter ("3 / 12") and its two buttons: quit the level (back to
// its level select) and try it again.
#include <string>
#include <vector>

#include "platform/gui/text_label.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class UIChallengeScoreUpdater : public Behaviour {
public:
    static inline UIChallengeScoreUpdater* inst = nullptr;

    std::vector<Ref<Text>> textObjects;
    int totalPlatforms = 0;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
    void Awake() override;
    void OnDestroy() override;

    void SetTotalPlatforms(int n);
    void UpdateText(std::string value);
    void Reset();
    void Rerty();

    // What every label shows for a count.
    static std::string Caption(const std::string& value, int total) { return value + " / " + std::to_string(total); }

private:
    std::string shown_;
};

}  // namespace tw
