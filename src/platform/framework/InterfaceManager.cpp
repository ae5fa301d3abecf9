/*
 * Puts a round's state on the scene's screen elements. Each late frame moves the fade on and
 * copies the best score from the store and the points, lives and pause from the GameManager
 * singleton, while the level name, countdown, fades and game-over screen change on request.
 * Element references are resolved at each use, so a missing element turns its step into a no-op.
 */
#include "platform/framework/InterfaceManager.h"

#include "platform/core/World.h"
#include "platform/framework/GameManager.h"
#include "platform/framework/HighScore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace lr {

namespace {

// Rounds down, so 12.9 shows as "12". Negative points show as "0", and so does not-a-number,
// because std::max keeps its first argument when the comparison fails.
std::string WholePoints(float points) {
    return std::to_string(static_cast<long long>(std::floor(std::max(0.0f, points))));
}

} // namespace

void InterfaceManager::SetLevelName(std::string_view name) {
    if (Text* text = LevelText.get())
        text->text = std::string(name);
}

void InterfaceManager::FaderOn(bool cover, float duration) {
    // Starting from the alpha now on screen keeps an interrupted fade from jumping: a cover
    // stopped at 0.4 is revealed from 0.4.
    _fadeFrom = faderAlpha();
    _fadeTo = cover ? 1.0f : 0.0f;
    _fadeStart = world().clock().realTime();
    // An infinite or not-a-number duration would spoil the division in ApplyFade, so it becomes an
    // immediate change.
    _fadeDuration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    _fading = true;
    ApplyFade();
}

float InterfaceManager::faderAlpha() const {
    // A switched-off fader covers nothing, so it counts as 0 whatever alpha its colour holds.
    const Image* fader = Fader.get();
    return fader && fader->gameObject().activeSelf() ? fader->color.a : 0.0f;
}

void InterfaceManager::ApplyFade() {
    Image* fader = Fader.get();
    if (!fader || !_fading)
        return;
    // A zero duration skips the division and lands on the target. Otherwise, going from 0.2 to 1
    // over 2 seconds, half a second in gives t = 0.25 and alpha 0.4. After the end t stays at 1,
    // so the target alpha is written again every frame.
    float t = 1.0f;
    if (_fadeDuration > 0.0f)
        t = std::clamp(static_cast<float>((world().clock().realTime() - _fadeStart) / _fadeDuration), 0.0f, 1.0f);
    fader->color.a = _fadeFrom + (_fadeTo - _fadeFrom) * t;
    // A clear fader is switched off, so that nothing is drawn for it.
    fader->gameObject().SetActive(fader->color.a > 0.0f);
}

void InterfaceManager::SetCountdownActive(bool shown) {
    if (GameObject* display = CountdownDisplay.get())
        display->SetActive(shown);
}

void InterfaceManager::SetCountdownText(std::string text) {
    if (Text* label = CountdownText.get())
        label->text = std::move(text);
}

std::optional<std::string> InterfaceManager::countdownShown() const {
    const GameObject* display = CountdownDisplay.get();
    if (!display || !display->activeInHierarchy())
        return std::nullopt;
    // A visible countdown without a label gives an empty string, which callers can tell from the
    // nullopt of a hidden one.
    const Text* label = CountdownText.get();
    return label ? label->text : std::string();
}

void InterfaceManager::SetGameOverScreen(bool shown) {
    GameObject* screen = GameOverScreen.get();
    if (!screen)
        return;
    if (shown) {
        const GameManager* game = world().Singleton<GameManager>();
        const float points = game ? game->points() : 0.0f;
        const int best = HighScore::Best(world().store());
        if (Text* text = GameOverPointsText.get())
            text->text = WholePoints(points);
        // Compares whole points with the stored best, so 120.7 against 120 is no new best. The
        // screen must open before this round's points are stored, or they would be compared with
        // themselves.
        if (Text* text = GameOverBestText.get())
            text->text = std::floor(points) > static_cast<float>(best) ? "NEW BEST!" : "BEST " + std::to_string(best);
    }
    screen->SetActive(shown);
}

GameObject* InterfaceManager::Overlay(std::string_view path) const {
    Transform* found = transform().Find(path);
    return found ? &found->gameObject() : nullptr;
}

void InterfaceManager::OnLateFrame() {
    ApplyFade();
    if (Text* text = BestText.get())
        text->text = "BEST " + std::to_string(HighScore::Best(world().store()));
    const GameManager* game = world().Singleton<GameManager>();
    if (!game)
        return;
    if (Text* text = PointsText.get())
        text->text = WholePoints(game->points());
    // With 2 lives and 3 icons, icons 0 and 1 are on. The index is cast to int so that a negative
    // life count switches all icons off instead of wrapping to a huge unsigned number.
    for (size_t i = 0; i < Lives.size(); ++i) {
        if (GameObject* icon = Lives[i].get())
            icon->SetActive(static_cast<int>(i) < game->currentLives());
    }
    if (GameObject* screen = PauseScreen.get())
        screen->SetActive(game->status() == GameStatus::Paused);
}

} // namespace lr
