#pragma once
// A slider and/or an input field on one object that show the same number: the stored float under
// `pref` when they start (when it is not 0), then whatever is set through either form. It never
// writes the store.
#include <string>

#include "platform/gui/input_field.h"
#include "platform/gui/slider.h"

namespace tw {

class ChangeValue : public Behaviour {
public:
    std::string pref;  // settings-store key

    // Parses the text as a number for the slider (an unreadable text leaves it) and shows the text.
    void SetValueText(std::string value);
    void SetValue(float value);

    void Start() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
};

}  // namespace tw
