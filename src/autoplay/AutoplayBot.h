#pragma once

#include "autoplay/DragSteering.h"
#include "autoplay/MotionTracker.h"
#include "autoplay/RidePlanner.h"
#include "autoplay/ScreenReader.h"
#include "autoplay/ScreenView.h"
#include "platform/core/Input.h"

#include <functional>
#include <string>
#include <vector>

namespace lr {

class World;

// The autoplay bot: a player made of code. It plays through the input a person gives (a press, drags, a release,
// the named controls) and decides from what is on screen alone (ScreenView), so a run it plays records and
// replays like any other.
//
// It starts each level, holds on to chase the enemy, steers into the enemy's lane and its damage zone, lets go to
// shelter in the shield when a car or a bomb would hit, rides through coins and hearts when that is safe, revives
// through the ad after a game over when one comes, closes full-screen ads and goes on to the next level from the
// win screen. It never pauses. It keeps a record of the levels it wins.
//
// It plays with a person's limits, so that a harder level costs it more as it would a player: it reacts to what
// comes into sight only after a fifth of a second, and its finger slides only so far in a frame.
class AutoplayBot : public InputSource {
public:
    // Frames a person takes to react to a new screen before pressing on it.
    static constexpr int kStartDelayFrames = 30;
    static constexpr int kWinScreenFrames = 60;
    static constexpr int kGameOverFrames = 30;
    static constexpr int kAdCloseFrames = 10;
    static constexpr int kResumeFrames = 10;
    // After pressing revive, frames to wait for its ad before giving up on it and restarting.
    static constexpr int kAdWaitFrames = 60;
    // A control still on screen this long after it was pressed is pressed again.
    static constexpr int kPressAgainFrames = 60;

    // One level won: from the first start press on that level to its win screen, restarts included.
    struct LevelWin {
        int level = 0;            // of the level scene, 1..12
        double gameSeconds = 0.0; // game seconds from the start press to the win screen
        int heartsLost = 0;
        int revives = 0;
        int coins = 0; // earned, as the win screen shows them
    };

    explicit AutoplayBot(World& world);

    void Poll(int64_t frame, std::vector<InputEvent>& events) override;

    const std::vector<LevelWin>& levelsWon() const { return _levelsWon; }
    // Called as each win is recorded.
    std::function<void(const LevelWin&)> onLevelWon;

private:
    using Screen = ScreenView::Screen;

    void OnScreen(const ScreenView& view, int64_t frame, std::vector<InputEvent>& events);
    void Ride(const ScreenView& view, std::vector<InputEvent>& events);
    void StartRun(const ScreenView& view);
    void RecordWin(const ScreenView& view);
    void CountHearts(const ScreenView& view);
    RidePlanner::Road SeeRoad(const ScreenView& view) const;
    // A volley is coming (the marker warns) or under way (its first bomb has just been thrown).
    void WatchForVolleys(const ScreenView& view, int64_t frame);

    // The pointer, as the bot moves it.
    void Press(std::vector<InputEvent>& events, glm::vec2 window);
    void DragTo(float x, std::vector<InputEvent>& events);
    void LetGo(std::vector<InputEvent>& events);
    void PressControl(const std::string& name, int64_t frame, std::vector<InputEvent>& events);
    bool PressedLately(const std::string& name, int64_t frame) const;

    World& _world;
    ScreenReader _reader;
    MotionTracker _motion;
    DragSteering _steering;

    bool _holding = false;
    glm::vec2 _pressPoint{0.0f};
    float _pointerX = 0.0f;
    float _heldOffset = 0.0f;  // pixels from the press point in the frame just run
    float _riderX = 0.0f;      // where the rider was in the last look
    bool _riderSeen = false;   // and that it was seen steering then
    float _heldStep = 0.0f;    // the rider's ride along the road per frame while held, as last seen
    bool _warned = false;      // the enemy's marker showed the bomb in the last look
    bool _volleyNear = false;  // bombs are coming or on their way
    int64_t _volleyUntil = -1; // the frame until which the bombs of a volley may still come

    Screen _screen = Screen::None;
    int64_t _screenSince = 0;
    std::string _lastPressed;
    int64_t _lastPressFrame = -1;
    bool _reviveAsked = false;

    // The level being played.
    int _level = 0;
    double _startTime = 0.0;
    int _hearts = 0;
    int _heartsLost = 0;
    int _revives = 0;
    bool _winRecorded = false;
    std::vector<LevelWin> _levelsWon;
};

} // namespace lr
