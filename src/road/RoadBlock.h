#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace lr {

class SplinePath;

// One block of the treadmill road. Its length is measured once, when the block is made: along z, the box
// collider on its spline path's object less 0.1, or `length` when it has no path.
class RoadBlock : public Behaviour {
public:
    Ref<SplinePath> spline; // may be empty
    float length = 200;     // world units, used without a spline path

    float Length() const { return _calculatedLength; }

protected:
    void OnCreate() override;

private:
    float _calculatedLength = 0;
};

} // namespace lr
