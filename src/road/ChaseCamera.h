#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace lr {

class Text;

// Keeps its object (a camera) behind one of several riders at a fixed offset, looking down the road; the main
// action moves it on to the next rider, and the caption names it.
class ChaseCamera : public Behaviour {
public:
    std::vector<Ref<GameObject>> Targets;
    std::vector<std::string> TargetNames; // shown on Caption for the rider followed
    Ref<Text> Caption;
    glm::vec3 Offset{0.0f, 4.0f, -9.0f}; // from the rider, world units
    float Pitch = 14.0f;                 // degrees down

    int current() const { return _current; }
    void Next();

protected:
    void OnFrame() override;
    void OnLateFrame() override;

private:
    int _current = 0;
};

} // namespace lr
