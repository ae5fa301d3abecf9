#include "scenes/ScreenBuilder.h"

#include "level/UIManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonNames.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace lr::test {
namespace {

using Panel = Ref<GameObject> UIManager::*;

bool Apart(const ScreenRect& a, const ScreenRect& b) {
    return a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
}

// What a player reads or taps on a screen: controls, labels and pictures, but not the shades and faces that fill
// the window or their parent behind them; and the controls that a shade over the window covers.
struct Elements {
    std::vector<GameObject*> shown;
    std::vector<Button*> covered;

    Elements(const UISystem& ui, glm::vec2 window) {
        ui.ForEachShown([&](GameObject& object) {
            const UIRect* rect = object.GetComponent<UIRect>();
            if (!rect)
                return;
            const ScreenRect r = rect->screenRect();
            const bool fills = r.min.x <= 0.0f && r.min.y <= 0.0f && r.max.x >= window.x && r.max.y >= window.y;
            const Image* image = object.GetComponent<Image>();
            const Transform* parent = object.transform().parent();
            const UIRect* under = parent ? parent->gameObject().GetComponent<UIRect>() : nullptr;
            const bool face = under && under->screenRect() == r;
            if (fills && image && image->blocksPointer) {
                for (GameObject* below : shown) {
                    if (Button* button = below->GetComponent<Button>())
                        covered.push_back(button);
                }
                shown.clear();
            }
            if (object.GetComponent<Button>() || object.GetComponent<Text>() || (image && !fills && !face))
                shown.push_back(&object);
        });
    }
};

// Every screen in portrait and landscape, on a small and a large phone: what a player reads or taps lies inside
// the window and apart from everything else on the screen (a caption in its control, a label in its box,
// excepted), text fits the height of its box, and every control can be tapped at its middle. The settings panel's
// shade covers the start screen: what lies under it cannot be tapped. The ad banner at the bottom is there too.
TEST(ScreenBuilderTest, EveryScreenLaysOutCleanlyInPortraitAndLandscape) {
    LevelFixture game;
    game.OpenLevel(1);
    UIManager& screens = game.screens();
    UISystem& ui = game.world.System<UISystem>();
    for (int i = 0; i < 120 && !ui.Locate(ButtonNames::AdBanner); ++i)
        game.world.Frame();
    ASSERT_TRUE(ui.Locate(ButtonNames::AdBanner));
    const std::vector<std::vector<Panel>> layouts = {
        {&UIManager::startMenuUI}, {&UIManager::startMenuUI, &UIManager::settingsPanel},
        {&UIManager::ingameUI},    {&UIManager::pauseUI},
        {&UIManager::gameOverUI},  {&UIManager::winUI, &UIManager::starContainer},
    };
    const Panel all[] = {&UIManager::startMenuUI,  &UIManager::gameOverUI, &UIManager::winUI,
                         &UIManager::pauseUI,      &UIManager::ingameUI,   &UIManager::starContainer,
                         &UIManager::settingsPanel};
    std::set<std::string> seen;
    for (glm::vec2 window : {glm::vec2(540, 960), glm::vec2(1080, 1920), glm::vec2(1280, 720), glm::vec2(2400, 1080)}) {
        ui.SetWindowSize(window);
        for (const std::vector<Panel>& layout : layouts) {
            for (Panel panel : all)
                (screens.*panel)->SetActive(std::find(layout.begin(), layout.end(), panel) != layout.end());
            const bool settingsOpen = screens.settingsPanel->activeInHierarchy();
            SCOPED_TRACE(std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)) + " " +
                         (screens.*layout.front())->name() + (settingsOpen ? " with settings" : ""));
            const Elements on(ui, window);
            const std::vector<GameObject*>& elements = on.shown;
            ASSERT_GT(elements.size(), 3u);
            EXPECT_EQ(on.covered.empty(), !settingsOpen);
            for (const Button* button : on.covered)
                EXPECT_NE(ui.ButtonAt(button->gameObject().GetComponent<UIRect>()->screenRect().center()), button)
                    << button->controlName() << " is covered";
            for (size_t i = 0; i < elements.size(); ++i) {
                GameObject& element = *elements[i];
                const UIRect::Layout box = element.GetComponent<UIRect>()->layout();
                const ScreenRect rect = box.screen();
                EXPECT_TRUE(rect.min.x >= 0 && rect.min.y >= 0 && rect.max.x <= window.x && rect.max.y <= window.y)
                    << element.name() << " leaves the window";
                if (const Text* text = element.GetComponent<Text>()) {
                    EXPECT_LE(text->fontSize, box.max.y - box.min.y + 0.5f) << element.name() << "'s text is too tall";
                }
                if (const Button* button = element.GetComponent<Button>()) {
                    EXPECT_EQ(ui.ButtonAt(rect.center()), button) << button->controlName();
                    seen.insert(button->controlName());
                }
                for (size_t j = i + 1; j < elements.size(); ++j) {
                    GameObject& other = *elements[j];
                    if (other.transform().IsChildOf(element.transform()) ||
                        element.transform().IsChildOf(other.transform()))
                        continue;
                    EXPECT_TRUE(Apart(rect, other.GetComponent<UIRect>()->screenRect()))
                        << element.name() << " overlaps " << other.name();
                }
            }
        }
    }
    for (const char* name : ButtonNames::all)
        EXPECT_TRUE(seen.count(name)) << name;
}

} // namespace
} // namespace lr::test
