#pragma once

#include "platform/core/Behaviour.h"

namespace lr {

// The sound and vibration switches. Sound off silences the whole game through the master volume.
class SettingsManager : public Behaviour {
public:
    bool isSoundOn = true;
    bool isVibrationOn = true;

    void SwitchSound();
    void SwitchVibro();

protected:
    void OnSceneStart() override; // restores both switches from the store
};

} // namespace lr
