/*
 * Creates the ads, schedules their answers and decides what is on screen. Deliver reserves the
 * frame on the main thread before the worker gets the job, which keeps timing independent of the
 * worker's speed. Changes to what is shown end in ScreenChanged, which works out the banner afresh
 * and passes it to AdScreen with the full-screen ad.
 */
#include "platform/sdk/AdsSdk.h"

#include "platform/core/World.h"
#include "platform/sdk/AdScreen.h"

#include <algorithm>
#include <utility>

namespace lr {

AdsSdk::AdsSdk(World& world)
    : FrameSystem(world), _executor(world), _worker([&world](const std::string& line) { world.log().Write(line); }),
      _screen(std::make_unique<AdScreen>(world)) {}

AdsSdk::~AdsSdk() = default;

void AdsSdk::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    ++_initializeCount;
    Deliver(kInitFrames, [onComplete = std::move(onComplete)] {
        if (onComplete)
            onComplete(InitializationStatus{true});
    });
}

std::shared_ptr<RewardedAd> AdsSdk::CreateRewardedAd(const std::string& adUnitId) {
    return std::shared_ptr<RewardedAd>(new RewardedAd(*this, adUnitId, reward));
}

std::shared_ptr<InterstitialAd> AdsSdk::CreateInterstitialAd(const std::string& adUnitId) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(*this, adUnitId));
}

std::shared_ptr<BannerView> AdsSdk::CreateBannerView(const std::string& adUnitId, AdSize size, AdPosition position) {
    std::shared_ptr<BannerView> banner(new BannerView(*this, adUnitId, size, position));
    // Banners are held weakly, so entries whose banner is gone are cleared here to keep the list
    // from growing.
    std::erase_if(_banners, [](const std::weak_ptr<BannerView>& each) { return each.expired(); });
    _banners.push_back(banner);
    return banner;
}

BannerView* AdsSdk::shownBanner() const {
    // Searched from the newest, so a later banner wins over an earlier one that is also on screen.
    for (auto it = _banners.rbegin(); it != _banners.rend(); ++it) {
        std::shared_ptr<BannerView> banner = it->lock();
        if (banner && banner->onScreen())
            return banner.get(); // the game holds it: it stays while the caller uses it this frame
    }
    return nullptr;
}

bool AdsSdk::CloseShownAd() {
    if (!_shown || !_shown->countdownOver())
        return false;
    // Moving the pointer out empties _shown, so ScreenChanged takes the cover down, while this
    // local keeps the ad alive until AdScreen has dropped its plain pointer.
    std::shared_ptr<FullScreenAd> closed = std::move(_shown);
    closed->Close();
    ScreenChanged();
    return true;
}

bool AdsSdk::TapBanner() {
    BannerView* banner = shownBanner();
    if (!banner)
        return false;
    banner->Tap();
    return true;
}

void AdsSdk::Animate(float) {
    // A banner the game dropped without letting go of it leaves the screen too.
    if (shownBanner() != _bannerOnScreen)
        ScreenChanged();
    _screen->Tick(world().clock().frame());
}

AdsSdk::LoadAnswer AdsSdk::AnswerLoad() {
    ++_loadCount;
    switch (fill) {
    case AdFill::Fill:
        return {true, kLoadFrames, {}};
    case AdFill::NoFill:
        return {false, kLoadFrames, kNoFillMessage};
    case AdFill::Fail:
        return {false, kLoadFrames, kNetworkErrorMessage};
    case AdFill::Slow:
        return {true, kSlowLoadFrames, {}};
    }
    // Reached only with a value outside the enum, which is answered like Fill.
    return {true, kLoadFrames, {}};
}

int64_t AdsSdk::Deliver(int framesAhead, std::function<void()> job) {
    FrameTicket ticket = world().Reserve(framesAhead);
    // Read first, because the ticket is moved away on the next line.
    const int64_t due = ticket.dueFrame();
    _worker.Run(std::move(ticket), std::move(job));
    return due;
}

void AdsSdk::Cover(std::shared_ptr<FullScreenAd> ad) {
    _shown = std::move(ad);
    ScreenChanged();
}

// Which ad it was does not matter: the banner is looked up again, so it must already report itself
// off screen.
void AdsSdk::Forget(const Ad&) {
    ScreenChanged();
}

void AdsSdk::ScreenChanged() {
    // Nothing is put on screen while the world ends.
    if (world().tearingDown())
        return;
    _bannerOnScreen = shownBanner();
    _screen->Show(_shown.get(), _bannerOnScreen);
}

} // namespace lr
