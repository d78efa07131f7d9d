/*
 * Links clip curves to interface components by property name. Each entry pairs a name and a float
 * count with a setter that copies the sampled floats into the component; the RectTransform entries
 * also bring their own lookup, while the others name their component type as a template argument.
 */
#include "engine/ui/UiAnimatedProperties.h"

#include "engine/animation/AnimatedProperties.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {
// The RectTransform setters below cast without a check, so this lookup must hand back nothing but
// a RectTransform.
Component* OwnRectTransform(GameObject& object) {
    return RectTransform::Of(&object.transform());
}
}  // namespace

void RegisterInterfaceProperties() {
    // The count must match what the setter reads: 2 here, for v[0] and v[1].
    AnimatedProperties::Register(
        {"RectTransform.anchoredPosition", 2, &OwnRectTransform, [](Component& c, const float* v) {
             static_cast<RectTransform&>(c).SetAnchoredPosition({v[0], v[1]});
         }});
    AnimatedProperties::Register(
        {"RectTransform.sizeDelta", 2, &OwnRectTransform, [](Component& c, const float* v) {
             static_cast<RectTransform&>(c).SetSizeDelta({v[0], v[1]});
         }});
    AnimatedProperties::Register<CanvasGroup>(
        "CanvasGroup.alpha", 1, [](CanvasGroup& g, const float* v) { g.alpha = v[0]; });
    AnimatedProperties::Register<Image>("Image.color", 4, [](Image& i, const float* v) {
        i.color = {v[0], v[1], v[2], v[3]};
    });
    AnimatedProperties::Register<Image>("Image.fillAmount", 1,
                                        [](Image& i, const float* v) { i.fillAmount = v[0]; });
    AnimatedProperties::Register<Text>("Text.color", 4, [](Text& t, const float* v) {
        t.color = {v[0], v[1], v[2], v[3]};
    });
}

}  // namespace Engine
