/*
 * A request to pause is split in two: a test of whether the run can be paused now, and the event
 * that presses the pause control. Both use the same button name, so the control tested is the one
 * pressed.
 */
#include "app/BackgroundPause.h"

#include "level/GameController.h"
#include "level/UIManager.h"
#include "platform/core/World.h"
#include "platform/ui/ButtonNames.h"
#include "platform/ui/UISystem.h"

#include <algorithm>

namespace lr {

bool BackgroundPause::Wanted(World& world) {
    GameController* controller = world.Singleton<GameController>();
    if (!controller || !controller->isGameStarted)
        return false;
    UIManager* screens = world.Singleton<UIManager>();
    if (!screens || (screens->pauseUI && screens->pauseUI->activeInHierarchy()))
        return false;
    UISystem* ui = world.FindSystem<UISystem>();
    if (!ui)
        return false;
    // A started run is not enough: without a pressable pause button the event would have nothing
    // to press.
    std::vector<std::string> pressable = ui->PressableButtonNames();
    return std::find(pressable.begin(), pressable.end(), ButtonNames::PauseButton) != pressable.end();
}

InputEvent BackgroundPause::Event() {
    return InputEvent::PressControl(ButtonNames::PauseButton);
}

} // namespace lr
