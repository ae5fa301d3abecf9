#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/framework/ObjectBounds.h"

#include <cstdint>
#include <glm/glm.hpp>

namespace lr::Runner {

enum class PossibleDirections : int32_t { Left = 0, Right = 1, Up = 2, Down = 3, Forwards = 4, Backwards = 5 };

// Scrolls its object endlessly in step with the level: it pairs the object with a copy of itself one width
// further along the positive axis of the scrolling direction, moves both every frame, and jumps both back by one
// width once the object has travelled more than a full width. The width is the size of the object's bounds along
// that axis.
class Parallax : public ObjectBounds {
public:
    float ParallaxSpeed = 0; // a tenth of it per unit of level speed (units per second without a level manager)
    PossibleDirections ParallaxDirection = PossibleDirections::Left;

    virtual bool ShouldResetPosition();

    GameObject* clone() const { return _clone.get(); }
    float width() const { return _width; }

protected:
    void OnSceneStart() override;
    void OnFrame() override;

    Ref<GameObject> _clone;
    glm::vec3 _movement{0.0f};
    glm::vec3 _initialPosition{0.0f};
    glm::vec3 _newPosition{0.0f};
    glm::vec3 _direction{0.0f};
    float _width = 0;
};

} // namespace lr::Runner
