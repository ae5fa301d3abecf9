#pragma once

#include "platform/core/FrameSystem.h"
#include "platform/sdk/AdEventArgs.h"
#include "platform/sdk/AdFill.h"
#include "platform/sdk/AdWorker.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/InterstitialAd.h"
#include "platform/sdk/MainThreadExecutor.h"
#include "platform/sdk/RewardedAd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lr {

class AdScreen;

// Stand-in for the mobile ad service. It behaves like the real one in time and threads, yet a run and its replay
// come out the same:
// - every answer (initialised, loaded, failed, opened, reward, closed) is raised on the service's own thread
//   (AdWorker), as a phone's ad service does, and reaches the game through the main-thread executor;
// - the frame an answer is applied at is fixed on the main thread when the game asks (a load, a show, a tap), so
//   the other thread's speed never shows;
// - how requests are answered is set by `fill` (the --ads option): filled after half a second, not filled,
//   failed, or filled after six seconds.
//
// What it shows goes over the game on canvases of its own (AdScreen): the banner strip, and a full-screen ad with
// its countdown and close control (AdCloseButton). Its frame step counts the countdown down.
class AdsSdk : public FrameSystem {
public:
    // Frames until an answer is due, counted from the request.
    static constexpr int kInitFrames = 6;       // the service has started: a tenth of a second
    static constexpr int kLoadFrames = 30;      // a request is answered: half a second
    static constexpr int kSlowLoadFrames = 360; // the same, filled slowly: six seconds
    static constexpr const char* kNoFillMessage = "Request Error: No ad to show.";
    static constexpr const char* kNetworkErrorMessage = "Network Error: the ad server could not be reached.";

    explicit AdsSdk(World& world);
    ~AdsSdk() override;

    AdFill fill = AdFill::Fill;
    // What rewarded ads made from now on report when their reward is earned.
    Reward reward{"coins", 10};

    // Starts the service; `onComplete` is called on the service's thread once it has.
    void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId);
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId);
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size, AdPosition position);
    const MainThreadExecutor& executor() const { return _executor; }

    // --- What the player sees and does ----------------------------------------------------------------------
    // The full-screen ad covering the game, or null.
    FullScreenAd* shownAd() const { return _shown.get(); }
    // The banner on screen (the latest one loaded that the game still holds), or null.
    BannerView* shownBanner() const;
    // The close control: closes the shown ad once its countdown is over. Returns whether it closed one.
    bool CloseShownAd();
    // A tap on the banner: opens its page, or closes the page that is open. Returns whether there was a banner.
    bool TapBanner();

    // Counts since the world began, for tests and tools.
    int initializeCount() const { return _initializeCount; }
    int loadCount() const { return _loadCount; }
    bool threadStarted() const { return _worker.started(); }

    void Animate(float) override;

private:
    friend class Ad;
    friend class FullScreenAd;
    friend class BannerView;

    struct LoadAnswer {
        bool filled = false;
        int frames = 0;
        std::string message; // why it failed
    };

    // How the next load is answered, by `fill`; counts the load.
    LoadAnswer AnswerLoad();
    // Runs `job` on the service's thread for the frame `framesAhead` frames after the next posted-work step, and
    // returns that frame. Main thread.
    int64_t Deliver(int framesAhead, std::function<void()> job);
    // Puts a full-screen ad over the game.
    void Cover(std::shared_ptr<FullScreenAd> ad);
    // The game has let go of `ad`.
    void Forget(const Ad& ad);
    // Brings the screen up to date with what is shown.
    void ScreenChanged();

    MainThreadExecutor _executor;
    AdWorker _worker;
    std::unique_ptr<AdScreen> _screen;
    std::shared_ptr<FullScreenAd> _shown;            // held until closed, even if the game lets go of it
    std::vector<std::weak_ptr<BannerView>> _banners; // in the order made
    const BannerView* _bannerOnScreen = nullptr;     // as last shown; compared, never followed
    int _initializeCount = 0;
    int _loadCount = 0;
};

} // namespace lr
