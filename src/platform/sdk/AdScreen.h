#pragma once

#include "platform/core/Ref.h"

#include <cstdint>

namespace lr {

class BannerView;
class FullScreenAd;
class GameObject;
class Image;
class Text;
class UIRect;
class World;

// What the ad service puts on the screen, over the game, built from the world's UI pieces so that the window draws
// it and replays press its controls like any other:
// - the banner: a strip along its edge of the screen, tapped as the control "AdBanner";
// - a full-screen ad: a dark cover with the ad's card and its countdown, and after five seconds the close
//   control "AdCloseButton". While it is up the game's own controls take no clicks.
// Its objects are the service's, not a level's: made when first needed and kept across scenes.
class AdScreen {
public:
    static constexpr int kBannerSortOrder = 100; // over the game's canvases
    static constexpr int kCoverSortOrder = 101;  // over the banner too

    explicit AdScreen(World& world) : _world(world) {}

    // Shows `shown` over everything, or no full-screen ad when null, and `banner` at its edge, or none.
    void Show(const FullScreenAd* shown, const BannerView* banner);
    // Counts the shown ad's countdown down to `frame`.
    void Tick(int64_t frame);

private:
    void MakeBanner();
    void MakeCover();

    World& _world;
    Ref<GameObject> _bannerCanvas;
    Ref<UIRect> _bannerRect;
    Ref<Image> _bannerFace;
    Ref<Text> _bannerText;
    Ref<GameObject> _coverCanvas;
    Ref<Text> _kind;
    Ref<Text> _countdown;
    Ref<GameObject> _close;
    const FullScreenAd* _shown = nullptr; // the service holds it until it is closed and taken off here
    int64_t _secondsShown = -1;           // the countdown's figure on screen; -1 for none yet
};

} // namespace lr
