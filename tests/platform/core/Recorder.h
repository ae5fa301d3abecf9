#pragma once

#include "platform/core/World.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lr::coretest {

using Steps = std::vector<std::string>;

// Appends "Name.Step" to a shared list for each lifecycle step it gets, so that tests read the order plainly.
// The actions run inside the step of the same name.
class Recorder : public Behaviour {
public:
    Recorder(Steps& steps, std::string name) : name(std::move(name)), _steps(&steps) {}

    std::string name;
    bool recordFrames = true; // OnFrame and OnLateFrame too
    int frames = 0;           // OnFrame calls
    std::function<void(Recorder&)> onSceneStart;
    std::function<void(Recorder&)> onFrame;
    std::function<void(Recorder&)> onLateFrame;

    void Note(std::string_view what) { _steps->push_back(name + "." + std::string(what)); }

protected:
    void OnCreate() override { Note("OnCreate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnSceneStart() override {
        Note("OnSceneStart");
        if (onSceneStart)
            onSceneStart(*this);
    }
    void OnFrame() override {
        ++frames;
        if (recordFrames)
            Note("OnFrame");
        if (onFrame)
            onFrame(*this);
    }
    void OnLateFrame() override {
        if (recordFrames)
            Note("OnLateFrame");
        if (onLateFrame)
            onLateFrame(*this);
    }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    Steps* _steps;
};

// A routine that waits once and then runs `then`.
inline Routine WaitThen(Wait wait, std::function<void()> then) {
    co_await wait;
    then();
}

// A routine that counts one tick per resume, for ever.
inline Routine Ticker(int* ticks, Wait wait = Wait::NextFrame()) {
    for (;;) {
        ++*ticks;
        co_await wait;
    }
}

} // namespace lr::coretest
