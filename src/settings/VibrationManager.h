#pragma once

#include "platform/core/Behaviour.h"

namespace lr {

// The one place every part of the game asks for a vibration; nothing plays while vibration is switched off.
class VibrationManager : public Behaviour {
public:
    void VibratePop();  // one 50 ms pulse
    void VibratePeek(); // one 100 ms pulse
    void VibrateNope(); // 50 ms on, 50 ms off, 50 ms on
    void VibrateLong(); // the handheld vibration: played on a mobile platform only, and on a pad's rumble

protected:
    void OnSceneStart() override; // initialises the haptics

private:
    bool VibrationOn();
};

} // namespace lr
