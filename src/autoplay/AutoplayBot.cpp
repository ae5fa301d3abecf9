#include "autoplay/AutoplayBot.h"

#include "platform/core/World.h"
#include "platform/ui/ButtonNames.h"

#include <algorithm>
#include <cmath>

namespace lr {

namespace {

// The rider's ride along the road per frame while held, until it has been seen: a slow level's top speed.
constexpr float kFirstHeldStep = 20.0f / 60.0f;
// The bot steers at most this far sideways in a frame, however long a drag the window allows: a firm swerve.
constexpr float kMostShift = 1.5f;
// The enemy: where it is heading is judged this many frames ahead of where it is.
constexpr float kEnemyLeadFrames = 6.0f;
// Within this many units ahead of the rider the enemy is being caught, and its lane matters most.
constexpr float kCatchingDistance = 30.0f;
constexpr float kCatchingWeight = 2.0f; // per unit off its lane
constexpr float kFollowingWeight = 0.6f;
constexpr float kBehindDistance = -4.0f; // an enemy this far behind is about to boost past; no use chasing it
// A person's reaction time: a car or a bomb is acted on only once it has been in sight this many frames.
constexpr int kNoticeLooks = 12;
// The bombs of a volley come for this long after the marker's warning ends; each rolls back from the enemy at
// about this many units a frame, and is about this big.
constexpr int64_t kVolleyFrames = 150;
constexpr float kBombRoll = -10.0f / 60.0f;
constexpr float kBombHalfSize = 0.6f;
constexpr float kCoinValue = 1.0f;
constexpr float kHealValue = 6.0f;  // when a heart is missing
constexpr float kEdgeSlack = 0.05f; // a rider this near the road's edge may have been held back by it
constexpr float kNearEnough = 0.1f; // units off the planned way that the bot lets be, rather than twitch

} // namespace

AutoplayBot::AutoplayBot(World& world) : _world(world), _reader(world), _heldStep(kFirstHeldStep) {}

void AutoplayBot::Poll(int64_t frame, std::vector<InputEvent>& events) {
    const ScreenView view = _reader.Look();
    if (view.screen != _screen) {
        if (_screen == Screen::GameOver && view.screen == Screen::Riding && _reviveAsked)
            ++_revives;
        if (view.screen == Screen::GameOver)
            _reviveAsked = false;
        if (view.screen == Screen::Riding)
            _hearts = view.hearts;
        _screen = view.screen;
        _screenSince = frame;
        _motion.Forget();
        _riderSeen = false;
    }
    OnScreen(view, frame, events);
}

void AutoplayBot::OnScreen(const ScreenView& view, int64_t frame, std::vector<InputEvent>& events) {
    const int64_t onScreen = frame - _screenSince;
    if (view.screen == Screen::Won)
        RecordWin(view); // when the win screen shows, even under an ad
    if (view.adShown) {
        LetGo(events);
        if (view.Shows(ButtonNames::AdCloseButton) && onScreen >= kAdCloseFrames)
            PressControl(ButtonNames::AdCloseButton, frame, events);
        return;
    }
    switch (view.screen) {
    case Screen::None:
        LetGo(events);
        return;
    case Screen::Start:
        LetGo(events);
        if (onScreen >= kStartDelayFrames && view.Shows(ButtonNames::StartButton)) {
            if (!PressedLately(ButtonNames::StartButton, frame))
                StartRun(view);
            PressControl(ButtonNames::StartButton, frame, events);
        }
        return;
    case Screen::Riding:
        if (_level != view.level || _winRecorded)
            StartRun(view); // a run the bot did not see start
        CountHearts(view);
        WatchForVolleys(view, frame);
        Ride(view, events);
        return;
    case Screen::Paused:
        LetGo(events);
        if (onScreen >= kResumeFrames)
            PressControl(ButtonNames::ResumeButton, frame, events);
        return;
    case Screen::GameOver:
        LetGo(events);
        if (onScreen < kGameOverFrames)
            return;
        if (!_reviveAsked && view.Shows(ButtonNames::ReviveButton)) {
            PressControl(ButtonNames::ReviveButton, frame, events);
            _reviveAsked = true;
        } else if (!_reviveAsked || frame - _lastPressFrame >= kAdWaitFrames) {
            // No ad came for the revive: start the level again.
            PressControl(ButtonNames::RestartButton, frame, events);
        }
        return;
    case Screen::Won:
        LetGo(events);
        if (onScreen >= kWinScreenFrames)
            PressControl(ButtonNames::NextLevelButton, frame, events);
        return;
    }
}

void AutoplayBot::StartRun(const ScreenView& view) {
    if (_level == view.level && !_winRecorded)
        return; // a restart: the level's clock and counts go on
    _level = view.level;
    _startTime = _world.clock().time();
    _hearts = view.maxHearts;
    _heartsLost = 0;
    _revives = 0;
    _winRecorded = false;
}

void AutoplayBot::RecordWin(const ScreenView& view) {
    if (_winRecorded || _level != view.level)
        return;
    _winRecorded = true;
    LevelWin win;
    win.level = view.level;
    win.gameSeconds = _world.clock().time() - _startTime;
    win.heartsLost = _heartsLost;
    win.revives = _revives;
    win.coins = view.earnedCoins.value_or(0);
    _levelsWon.push_back(win);
    if (onLevelWon)
        onLevelWon(win);
}

void AutoplayBot::CountHearts(const ScreenView& view) {
    if (view.hearts < _hearts)
        _heartsLost += _hearts - view.hearts;
    _hearts = view.hearts;
}

void AutoplayBot::WatchForVolleys(const ScreenView& view, int64_t frame) {
    const bool warning = view.enemy && view.enemy->bombWarning;
    // The warning ends as the first bomb of the volley is thrown; the others follow within moments.
    if (_warned && !warning)
        _volleyUntil = frame + kVolleyFrames;
    _warned = warning;
    _volleyNear = warning || frame < _volleyUntil;
}

RidePlanner::Road AutoplayBot::SeeRoad(const ScreenView& view) const {
    const ScreenView::Thing& rider = *view.rider;
    RidePlanner::Road road;
    road.rider = {rider.centre, rider.halfSize, _motion.Motion(rider), 0.0f};
    road.heldStep = _heldStep;
    road.holding = _holding;
    road.maxShift = std::min(_steering.MaxShift(view.windowSize), kMostShift);
    road.left = view.roadLeft;
    road.right = view.roadRight;

    if (view.enemy) {
        const ScreenView::Thing& enemy = view.enemy->body;
        const float ahead = enemy.centre.z - rider.centre.z;
        if (ahead > kBehindDistance) {
            road.goal = enemy.centre.x + _motion.Motion(enemy).x * kEnemyLeadFrames;
            road.goalWeight = ahead < kCatchingDistance ? kCatchingWeight : kFollowingWeight;
        }
        if (_volleyNear) {
            // A player who has seen the warning keeps off the enemy's line rather than wait to see each bomb: as
            // if a bomb were thrown now, rolling straight back from the enemy toward the rider.
            RidePlanner::Mover bomb;
            bomb.centre = {enemy.centre.x, rider.centre.y, enemy.centre.z};
            bomb.halfSize = glm::vec3(kBombHalfSize);
            bomb.motion = {0.0f, 0.0f, kBombRoll};
            road.hazards.push_back(bomb);
        }
    }

    auto add = [&](std::vector<RidePlanner::Mover>& list, const ScreenView::Thing& thing, float value) {
        if (_motion.Looks(thing) >= kNoticeLooks)
            list.push_back({thing.centre, thing.halfSize, _motion.Motion(thing), value});
    };
    for (const ScreenView::Thing& car : view.cars)
        add(road.hazards, car, 0.0f);
    for (const ScreenView::Thing& bomb : view.bombs)
        add(road.hazards, bomb, 0.0f);
    for (const ScreenView::Thing& coin : view.coins)
        add(road.pickups, coin, kCoinValue);
    if (view.hearts < view.maxHearts) {
        for (const ScreenView::Thing& heal : view.heals)
            add(road.pickups, heal, kHealValue);
    }
    return road;
}

void AutoplayBot::Ride(const ScreenView& view, std::vector<InputEvent>& events) {
    _motion.Update(view);
    if (!view.rider) {
        // Down: nothing to steer until the game-over screen or a revive.
        LetGo(events);
        _riderSeen = false;
        return;
    }
    const ScreenView::Thing& rider = *view.rider;
    if (view.enemyDefeatShown) {
        // The rider is held still while the enemy goes down; the finger slides back to the press point, so that
        // the press is anchored there whenever the rider takes it up again.
        if (_holding)
            DragTo(_steering.PointerToward(_pointerX, 0.0f, view.windowSize), events);
        _heldOffset = 0.0f;
        _riderSeen = false;
        return;
    }

    if (_holding && _riderSeen) {
        const float x = rider.centre.x;
        if (x > view.roadLeft + kEdgeSlack && x < view.roadRight - kEdgeSlack)
            _steering.Observe(_heldOffset, x - _riderX);
        const float step = _motion.Motion(rider).z;
        if (step > 0.0f)
            _heldStep = step;
    }

    const RidePlanner::Plan plan = RidePlanner::Choose(SeeRoad(view));
    if (!plan.hold) {
        LetGo(events);
    } else if (!_holding) {
        Press(events, view.windowSize); // this frame anchors the drag
    } else {
        const float most = std::min(_steering.MaxShift(view.windowSize), kMostShift);
        const float off = plan.x - rider.centre.x;
        const float shift = std::abs(off) < kNearEnough ? 0.0f : std::clamp(off, -most, most);
        DragTo(_steering.PointerToward(_pointerX, shift, view.windowSize), events);
    }
    _heldOffset = _holding ? _pointerX - _pressPoint.x : 0.0f;
    _riderX = rider.centre.x;
    _riderSeen = _holding;
}

void AutoplayBot::Press(std::vector<InputEvent>& events, glm::vec2 window) {
    _pressPoint = DragSteering::PressPoint(window);
    _pointerX = _pressPoint.x;
    events.push_back(InputEvent::Down(_pressPoint.x, _pressPoint.y));
    _holding = true;
}

void AutoplayBot::DragTo(float x, std::vector<InputEvent>& events) {
    if (x == _pointerX)
        return;
    _pointerX = x;
    events.push_back(InputEvent::Move(x, _pressPoint.y));
}

void AutoplayBot::LetGo(std::vector<InputEvent>& events) {
    if (!_holding)
        return;
    events.push_back(InputEvent::Up());
    _holding = false;
    _heldOffset = 0.0f;
}

bool AutoplayBot::PressedLately(const std::string& name, int64_t frame) const {
    return _lastPressed == name && frame - _lastPressFrame < kPressAgainFrames;
}

void AutoplayBot::PressControl(const std::string& name, int64_t frame, std::vector<InputEvent>& events) {
    if (PressedLately(name, frame))
        return;
    events.push_back(InputEvent::PressControl(name));
    _lastPressed = name;
    _lastPressFrame = frame;
}

} // namespace lr
