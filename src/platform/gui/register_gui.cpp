/*
 * Ties each interface component type to the string under which content refers to it. The strings
 * are independent of the C++ names, so a class can be renamed without touching content, while
 * changing a string breaks content that uses it.
 */
#include "platform/gui/register_gui.h"

#include "platform/gui/button.h"
#include "platform/gui/canvas.h"
#include "platform/gui/input_field.h"
#include "platform/gui/rect_mask.h"
#include "platform/gui/ui_image.h"
#include "platform/gui/layout_group.h"
#include "platform/gui/scroll_rect.h"
#include "platform/gui/slider.h"
#include "platform/gui/text_label.h"

namespace tw {

void RegisterGuiComponents() {
    auto& r = ComponentRegistry::Get();
    r.Register<RectTransform>("RectTransform");
    r.Register<Canvas>("Canvas");
    r.Register<CanvasScaler>("CanvasScaler");
    r.Register<CanvasGroup>("CanvasGroup");
    r.Register<SafeAreaFitter>("SafeAreaFitter");
    r.Register<Button>("Button");
    r.Register<Slider>("Slider");
    r.Register<ScrollRect>("ScrollRect");
    r.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    r.Register<LayoutElement>("LayoutElement");
    r.Register<ContentSizeFitter>("ContentSizeFitter");
    r.Register<Text>("Text");
    r.Register<Outline>("Outline");
    r.Register<Shadow>("Shadow");
    // The one entry here whose string differs from its class name; content must say "Image", not
    // "UiImage".
    r.Register<UiImage>("Image");
    r.Register<RawImage>("RawImage");
    r.Register<RectMask>("RectMask");
    r.Register<InputField>("InputField");
}

}  // namespace tw
