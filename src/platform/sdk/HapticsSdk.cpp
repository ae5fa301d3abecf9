/*
 * Keeps a bounded list of haptic requests and hands each new one to the rumble callback if one is
 * set.
 */
#include "platform/sdk/HapticsSdk.h"

namespace lr {

std::vector<int> HapticsSdk::Pattern(HapticKind kind) {
    switch (kind) {
    case HapticKind::Pop:
        return {50};
    case HapticKind::Peek:
        return {100};
    case HapticKind::Nope:
        return {50, 50, 50};
    case HapticKind::Long:
        return {400};
    }
    return {};
}

void HapticsSdk::Play(HapticKind kind) {
    bool played = isMobilePlatform || static_cast<bool>(rumble);
    // Dropping the oldest first holds the list at its limit: 1001 requests without a clear leave
    // 1000 kept and _requested at 1001.
    if (_requests.size() == kKeptRequests)
        _requests.pop_front();
    _requests.push_back({kind, played});
    ++_requested;
    if (rumble)
        rumble(kind);
}

} // namespace lr
