// CPU cost of the interface per frame for a HUD-sized tree and a large one: the frame's update
// (pointer routing, controls, labels that change) and building the draw list. Prints
//   ui elements=<n> update_ms=<x> draw_list_ms=<y>
// with the median of many frames, so that neighbours' noise stays out.
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

namespace {

using Engine::RectTransform;
using Engine::Vector2;

// Counters that change every frame, as a HUD's coins and timers do.
class Counters final : public Engine::Component {
public:
    std::vector<Engine::Text*> labels;
    void Update() override {
        ++_frame;
        for (std::size_t i = static_cast<std::size_t>(_frame % 4); i < labels.size(); i += 4)
            labels[i]->text = std::to_string(_frame * 7 + static_cast<int>(i));
    }

private:
    int _frame = 0;
};

RectTransform* Element(const char* name, Engine::Transform* parent, const Vector2& at,
                       const Vector2& size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
}

// Rows of: a sliced panel, an icon, a label that changes and a button with a caption; every
// fourth row is under a canvas group. Five graphics (and one button) per row.
int BuildTree(int rows, Counters& counters) {
    Engine::Canvas* canvas = Engine::CreateCanvas("Canvas");
    int elements = 0;
    for (int r = 0; r < rows; ++r) {
        const float y = 900.0f - static_cast<float>(r % 40) * 45.0f;
        RectTransform* row = Element("Row", canvas->rectTransform(), {0, y}, {1000, 40});
        if (r % 4 == 0) row->gameObject().AddComponent<Engine::CanvasGroup>()->alpha = 0.9f;
        auto* panel = row->gameObject().AddComponent<Engine::Image>();
        panel->SetSprite("panel");
        panel->type = Engine::Image::Type::Sliced;
        Element("Icon", row, {-450, 0}, {36, 36})
            ->gameObject()
            .AddComponent<Engine::Image>()
            ->SetSprite("icon/coins");
        auto* label =
            Element("Label", row, {-200, 0}, {300, 36})->gameObject().AddComponent<Engine::Text>();
        label->text = "1 250";
        label->fontSize = 30;
        counters.labels.push_back(label);
        RectTransform* face = Element("Button", row, {300, 0}, {200, 36});
        face->gameObject().AddComponent<Engine::Image>()->SetSprite("button");
        face->gameObject().AddComponent<Engine::Button>();
        auto* caption =
            Element("Caption", face, {0, 0}, {200, 36})->gameObject().AddComponent<Engine::Text>();
        caption->text = "Upgrade";
        caption->fontSize = 26;
        caption->raycastTarget = false;
        elements += 5;
    }
    return elements;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Measure(int rows, int frames) {
    using Clock = std::chrono::steady_clock;
    Engine::Screen::SetResolution(540, 960);
    Engine::Input::Reset();
    Engine::Runtime runtime;
    auto* holder = Engine::GameObject::Create("Counters");
    auto* counters = holder->AddComponent<Counters>();
    holder->AddComponent<Engine::EventSystem>();
    const int elements = BuildTree(rows, *counters);
    Engine::UiDrawList list;
    runtime.Frame();
    list.Build();

    std::vector<double> update, draw;
    for (int i = 0; i < frames; ++i) {
        // The mouse sweeps over the rows, so hover and raycasts do real work.
        Engine::Input::SetMousePosition(
            {static_cast<float>(i % 540), static_cast<float>((i * 7) % 960)});
        const auto t0 = Clock::now();
        runtime.Frame();
        const auto t1 = Clock::now();
        list.Build();
        const auto t2 = Clock::now();
        update.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        draw.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    fmt::print("ui elements={} update_ms={:.4f} draw_list_ms={:.4f}\n", elements, Median(update),
               Median(draw));
}

}  // namespace

int main() {
    Measure(40, 600);   // a HUD
    Measure(400, 120);  // a large tree
    return 0;
}
