#pragma once

namespace Engine {

// Adds the interface's animatable properties to AnimatedProperties, so that clips can move and
// fade the interface: "RectTransform.anchoredPosition" (2 floats), "RectTransform.sizeDelta"
// (2), "CanvasGroup.alpha" (1), "Image.color" (4), "Image.fillAmount" (1) and "Text.color"
// (4). The Runtime registers them when it starts; registering again changes nothing.
void RegisterInterfaceProperties();

}  // namespace Engine
