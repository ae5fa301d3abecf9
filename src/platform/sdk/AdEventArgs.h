#pragma once

#include <string>

namespace lr {

// The arguments the ad service sends with its events.

// An event that carries nothing beyond its sender.
struct AdEventArgs {};

// Why a request brought no ad.
struct AdFailedToLoadEventArgs {
    std::string message;
};

// What a rewarded ad says the player earned.
struct Reward {
    std::string type;
    double amount = 0.0;
};

// How the service's start went.
struct InitializationStatus {
    bool ready = false;
};

} // namespace lr
