#pragma once

#include "platform/core/Behaviour.h"

namespace lr {

// The level's traffic marker: switched on when the game starts. It has no logic; each chunk fills its own traffic.
class CarSpawner : public Behaviour {};

} // namespace lr
