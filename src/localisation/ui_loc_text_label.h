#pragma once
// A Text label showing line `csvLineNo` of the interface table in LocManager's language, with
// that language's font, code and size factor, and "[0]", "[1]", ... filled from substituteStrings.
#include <string>
#include <vector>

#include "localisation/ui_label_base.h"

namespace tw {

class UILocTextLabel : public UILabelBase {
public:
    bool isTranslated = true;     // false: the scene text stays as it is
    int csvLineNo = 1;            // a LocIDs value
    int originalTextSize = 0;     // the font size before any resizing
    bool hasBeenResized = false;
    std::vector<std::string> substituteStrings;

    void RefreshText();
    void SetCSVLineNo(int csvLineNo);
    void SetSubstituteStrings(std::vector<std::string> substituteStrings, bool refreshText);

    // A label already filled for its line in the current language (made ready while hidden)
    // is left as it is: its first show builds nothing.
    void Start() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    int refreshedLine_ = -1;      // the line and language the label was last filled with
    int refreshedLanguage_ = -1;
};

}  // namespace tw
