/*
 * Keeps two flags in step with the store, the on-screen switches and, for sound, the master
 * volume. Starting copies stored values into the flags; each press flips a flag, saves it and
 * shows it. Vibration needs no further call, because VibrationManager reads isVibrationOn at each
 * request.
 */
#include "settings/SettingsManager.h"

#include "level/PrefsKeys.h"
#include "level/UIManager.h"
#include "platform/core/World.h"
#include "platform/media/AudioSystem.h"
#include "platform/ui/Button.h"

namespace lr {

namespace {

// A switch shows its state by mirroring its own scale: (-1, 1, 1) on, (1, 1, 1) off.
void Mirror(const Ref<Button>& button, bool on) {
    if (Button* control = button.get())
        control->transform().SetLocalScale(glm::vec3(on ? -1.0f : 1.0f, 1.0f, 1.0f));
}

// Without a UIManager the reference is empty and Mirror does nothing.
Ref<Button> SwitchOf(World& world, Ref<Button> UIManager::*field) {
    UIManager* screens = world.Singleton<UIManager>();
    return screens ? screens->*field : Ref<Button>();
}

} // namespace

void SettingsManager::OnSceneStart() {
    Store& store = world().store();
    // With no entry the flag keeps its default of true, and the button and volume are left
    // untouched.
    if (store.Has(PrefsKeys::sound)) {
        isSoundOn = store.Get(PrefsKeys::sound) != 0;
        Mirror(SwitchOf(world(), &UIManager::soundSwitch), isSoundOn);
        world().System<AudioSystem>().SetMasterVolume(isSoundOn ? 1.0f : 0.0f);
    }
    if (store.Has(PrefsKeys::vibro)) {
        isVibrationOn = store.Get(PrefsKeys::vibro) != 0;
        Mirror(SwitchOf(world(), &UIManager::vibroSwitch), isVibrationOn);
    }
}

void SettingsManager::SwitchSound() {
    // From on, a press stores 0, sets the scale to (1, 1, 1) and the volume to 0.
    isSoundOn = !isSoundOn;
    world().store().Set(PrefsKeys::sound, isSoundOn ? 1 : 0);
    Mirror(SwitchOf(world(), &UIManager::soundSwitch), isSoundOn);
    world().System<AudioSystem>().SetMasterVolume(isSoundOn ? 1.0f : 0.0f);
    world().store().Flush();
}

void SettingsManager::SwitchVibro() {
    isVibrationOn = !isVibrationOn;
    world().store().Set(PrefsKeys::vibro, isVibrationOn ? 1 : 0);
    Mirror(SwitchOf(world(), &UIManager::vibroSwitch), isVibrationOn);
    world().store().Flush();
}

} // namespace lr
