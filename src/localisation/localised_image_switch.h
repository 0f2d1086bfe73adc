#pragma once
// A picture chosen per language: the line's text in the current language names the picture.
// Until the interface has an image element, the pictures are child objects named after the
// picture resources; the one named by the line is shown, the others are hidden.
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace tw {

class LocalisedImageSwitch : public Behaviour {
public:
    std::vector<Ref<GameObject>> pictures;  // the candidates; empty: this object's children
    int csvLineNo = 1;
    bool loadedImage = false;
    std::string shownPicture;  // the name shown now ("" when cleared)

    void UpdateImage();

    void Start() override { UpdateImage(); }
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    std::vector<GameObject*> Candidates() const;
};

}  // namespace tw
