#pragma once

namespace lr {

// Where an ad is in its life, as the game's run summary reports it.
enum class AdStatus {
    None,    // created, never requested
    Loading, // requested; the answer is on its way
    Loaded,  // ready to be shown
    Failed,  // the request failed; nothing will come
    Showing, // a full-screen ad covers the game; a banner's page is open
    Shown,   // a banner is on screen
    Closed,  // a full-screen ad was closed; a banner's page was closed (the banner stays on screen)
};

// "none", "loading", "loaded", "failed", "showing", "shown" or "closed".
constexpr const char* AdStatusName(AdStatus status) {
    switch (status) {
    case AdStatus::None:
        return "none";
    case AdStatus::Loading:
        return "loading";
    case AdStatus::Loaded:
        return "loaded";
    case AdStatus::Failed:
        return "failed";
    case AdStatus::Showing:
        return "showing";
    case AdStatus::Shown:
        return "shown";
    case AdStatus::Closed:
        return "closed";
    }
    return "none";
}

} // namespace lr
