#include "platform/ui/UIRect.h"

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

void ExpectRect(const ScreenRect& actual, const ScreenRect& expected) {
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f);
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f);
    EXPECT_NEAR(actual.max.x, expected.max.x, 1e-3f);
    EXPECT_NEAR(actual.max.y, expected.max.y, 1e-3f);
}

// A bottom bar stretched across a panel with 20-pixel margins, and a 100x50 button anchored 60 pixels above the
// panel's bottom centre.
struct Layout {
    World world{1};
    UIRect* bar = nullptr;
    UIRect* button = nullptr;

    Layout() {
        world.Register<UISystem>();
        GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* panel = world.CreateObject("Panel", &canvas->transform());
        panel->AddComponent<UIRect>(UIRect::Stretched({20, 20, 20, 20}));
        GameObject* barObject = world.CreateObject("Bar", &panel->transform());
        bar = barObject->AddComponent<UIRect>();
        bar->anchorMin = {0, 1};
        bar->anchorMax = {1, 1};
        bar->pivot = {0.5f, 1};
        bar->size = {0, 40};
        GameObject* buttonObject = world.CreateObject("Button", &panel->transform());
        button = buttonObject->AddComponent<UIRect>(glm::vec2(0.5f, 1.0f), glm::vec2(0, -60), glm::vec2(100, 50));
    }
};

TEST(UIRectTest, LaysOutInReferencePixelsAtTheReferenceSize) {
    Layout layout;
    ExpectRect(layout.bar->screenRect(), {{20, 900}, {520, 940}});
    ExpectRect(layout.button->screenRect(), {{220, 855}, {320, 905}});
}

TEST(UIRectTest, ScalesWithTheWindow) {
    Layout layout;
    auto& ui = layout.world.System<UISystem>();

    ui.SetWindowSize({1080, 1920}); // twice the reference: everything doubles
    ExpectRect(layout.bar->screenRect(), {{40, 1800}, {1040, 1880}});
    ExpectRect(layout.button->screenRect(), {{440, 1710}, {640, 1810}});

    // A wider window at the same height: the scale blends 1.5 and 1 geometrically; the stretched bar spans the
    // wider window, the anchored button stays centred.
    ui.SetWindowSize({810, 960});
    float s = std::sqrt(1.5f);
    ExpectRect(layout.bar->screenRect(), {{20 * s, 960 - 60 * s}, {810 - 20 * s, 960 - 20 * s}});
    ExpectRect(layout.button->screenRect(), {{405 - 50 * s, 960 - 105 * s}, {405 + 50 * s, 960 - 55 * s}});

    ui.SetWindowSize({0, 960}); // ignored
    EXPECT_EQ(ui.windowSize(), glm::vec2(810, 960));

    // Expanding, the scale is the smaller ratio: a landscape window of 1280x720 shows the reference screen's
    // whole height at 0.75, and the bar spans its width.
    layout.world.FindFirst<Canvas>()->scaleMode = Canvas::ScaleMode::Expand;
    ui.SetWindowSize({1280, 720});
    ExpectRect(layout.bar->screenRect(), {{15, 675}, {1265, 705}});
    ExpectRect(layout.button->screenRect(), {{602.5f, 641.25f}, {677.5f, 678.75f}});
    ui.SetWindowSize({1080, 2400}); // a tall phone: the width ratio, 2
    ExpectRect(layout.button->screenRect(), {{440, 2190}, {640, 2290}});
}

TEST(UIRectTest, ScaleActsAboutThePivotAndMirroringKeepsThePlace) {
    Layout layout;
    layout.button->transform().SetLocalScale({-1, 1, 1});
    ExpectRect(layout.button->screenRect(), {{220, 855}, {320, 905}});
    layout.button->transform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(layout.button->screenRect(), {{245, 867.5f}, {295, 892.5f}});
}

} // namespace
} // namespace lr
