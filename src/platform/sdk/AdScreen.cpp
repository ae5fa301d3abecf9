/*
 * Builds the ad service's two layers, banner and cover, out of UI objects and keeps them in step
 * with what the service says is shown. Show makes a layer the first time it is needed and
 * afterwards only refills, shows or hides it. Show also runs Tick once for a new full-screen ad;
 * later Ticks change the countdown only when its whole second changes. Presses alter nothing here:
 * they go to AdsSdk, which calls Show again. The shown ad is kept as a plain pointer, so Show must
 * take it off before the ad is destroyed.
 */
#include "platform/sdk/AdScreen.h"

#include "platform/core/GameClock.h"
#include "platform/core/World.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/FullScreenAd.h"
#include "platform/sdk/RewardedAd.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonNames.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

#include <algorithm>
#include <string>

namespace lr {

namespace {

// The added half makes the cast round to the nearest whole number: a quotient of 59.99 gives 60,
// where plain truncation would give 59 and shift every countdown step.
constexpr int64_t kFramesPerSecond = static_cast<int64_t>(1.0 / GameClock::kFrameSeconds + 0.5);

// The sample advertiser both kinds of ad show.
constexpr const char* kAdvertiser = "TURBO TYRES";
constexpr const char* kSlogan = "Grip in every lane.";

const glm::vec4 kCover(0.02f, 0.02f, 0.05f, 0.97f);
const glm::vec4 kCard(0.13f, 0.4f, 0.8f, 1.0f);
const glm::vec4 kTag(1.0f, 0.8f, 0.15f, 1.0f);
const glm::vec4 kInk(0.1f, 0.1f, 0.12f, 1.0f);
const glm::vec4 kPaper(0.96f, 0.96f, 0.92f, 1.0f);
const glm::vec4 kPaperOpen(0.85f, 0.93f, 1.0f, 1.0f);

GameObject* Element(World& world, const char* name, GameObject& parent, const UIRect& rect) {
    GameObject* element = world.CreateObject(name, &parent.transform());
    element->AddComponent<UIRect>(rect);
    return element;
}

Text* Label(World& world, const char* name, GameObject& parent, const UIRect& rect, std::string text, float size,
            glm::vec4 color) {
    return Element(world, name, parent, rect)->AddComponent<Text>(std::move(text), size, color);
}

// Makes the root of one layer. The banner passes false for coversBelow so that the game stays
// playable around the strip; the cover passes true to hold back clicks on everything under it.
GameObject* Layer(World& world, const char* name, int sortOrder, bool coversBelow) {
    GameObject* root = world.CreateObject(name);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortOrder = sortOrder;
    canvas->blocksInputBelow = coversBelow;
    // Laid out as the game's screens are, so that the banner takes the strip they leave it, in landscape too.
    canvas->scaleMode = Canvas::ScaleMode::Expand;
    world.KeepAcrossScenes(*root);
    return root;
}

// A control of the ad service: the press reaches the service as it is when pressed.
template <class Press> Button* Control(GameObject& object, const char* name, Press press) {
    auto* button = object.AddComponent<Button>(name);
    button->onClick.Connect(*button, [press](Button& self) { press(self.world().System<AdsSdk>()); });
    return button;
}

} // namespace

void AdScreen::MakeBanner() {
    GameObject* root = Layer(_world, "AdBannerLayer", kBannerSortOrder, false);
    // Left at its defaults because Show sets the anchors, pivot, position and size right after the
    // banner is made, and again on each later call with a banner.
    UIRect strip;
    GameObject* banner = Element(_world, ButtonNames::AdBanner, *root, strip);
    _bannerRect = banner->GetComponent<UIRect>();
    Control(*banner, ButtonNames::AdBanner, [](AdsSdk& sdk) { sdk.TapBanner(); });
    // The face is a child, so that the strip is drawn square, not as a raised button.
    _bannerFace = Element(_world, "AdBannerFace", *banner, UIRect::Stretched())->AddComponent<Image>("", kPaper);
    GameObject* tag = Element(_world, "AdBannerTag", *banner, UIRect({0, 0.5f}, {12, 0}, {44, 28}, {0, 0.5f}));
    tag->AddComponent<Image>("", kTag);
    Label(_world, "AdBannerTagText", *tag, UIRect::Stretched(), "Ad", 18, kInk);
    // The left inset of 64 clears the tag, which starts at 12 and is 44 wide: it ends at 56,
    // leaving a gap of 8 before the text.
    _bannerText = Label(_world, "AdBannerText", *banner, UIRect::Stretched(glm::vec4(64, 0, 12, 0)), "", 20, kInk);
    _bannerCanvas = root;
}

void AdScreen::MakeCover() {
    GameObject* root = Layer(_world, "AdCoverLayer", kCoverSortOrder, true);
    Element(_world, "AdCover", *root, UIRect::Stretched())->AddComponent<Image>("", kCover);

    // Vertical anchors run from 0 at the top to 1 at the bottom, and offsets grow downwards. The
    // card's -20 therefore lifts it a little above the middle, and the countdown's -90 keeps its
    // lower edge 90 above the bottom of the screen.
    GameObject* card = Element(_world, "AdCard", *root, UIRect({0.5f, 0.5f}, {0, -20}, {460, 560}));
    card->AddComponent<Image>("", kCard);
    GameObject* tag = Element(_world, "AdTag", *card, UIRect({0, 0}, {16, 16}, {56, 32}, {0, 0}));
    tag->AddComponent<Image>("", kTag);
    Label(_world, "AdTagText", *tag, UIRect::Stretched(), "Ad", 20, kInk);
    Label(_world, "AdTitle", *card, UIRect({0.5f, 0.3f}, {0, 0}, {420, 70}), kAdvertiser, 52, glm::vec4(1.0f));
    Label(_world, "AdSlogan", *card, UIRect({0.5f, 0.45f}, {0, 0}, {420, 50}), kSlogan, 30, glm::vec4(1.0f));
    _kind = Label(_world, "AdKind", *card, UIRect({0.5f, 0.75f}, {0, 0}, {420, 90}), "", 22, glm::vec4(1.0f));

    _countdown = Label(_world, "AdCountdown", *root, UIRect({0.5f, 1}, {0, -90}, {460, 60}, {0.5f, 1}), "", 30, kTag);

    GameObject* close = Element(_world, ButtonNames::AdCloseButton, *root, UIRect({1, 0}, {-24, 24}, {84, 84}, {1, 0}));
    close->AddComponent<Image>("", kPaper);
    Control(*close, ButtonNames::AdCloseButton, [](AdsSdk& sdk) { sdk.CloseShownAd(); });
    Label(_world, "AdCloseCaption", *close, UIRect::Stretched(), "X", 40, kInk);
    // The close control is made active; the Tick at the end of Show hides it before the countdown
    // starts to run.
    _close = close;
    _coverCanvas = root;
}

// Either argument may be null, which hides that layer if it exists and builds nothing if it does
// not. The two layers are handled independently, so a banner keeps its strip while a full-screen
// ad lies over it.
void AdScreen::Show(const FullScreenAd* shown, const BannerView* banner) {
    if (banner && !_bannerCanvas)
        MakeBanner();
    if (_bannerCanvas) {
        _bannerCanvas->SetActive(banner != nullptr);
        if (banner) {
            // Spans the screen when its size says 0 wide; sits on its edge.
            const AdSize size = banner->size();
            const float edge = banner->position() == AdPosition::Top ? 0.0f : 1.0f;
            UIRect& rect = *_bannerRect;
            // A width of 0 puts the anchors at 0 and 1, so the strip follows the screen's width
            // and its own size adds nothing. A width of 320 puts both anchors at 0.5, which gives
            // a strip 320 wide in the centre.
            rect.anchorMin = {size.width > 0.0f ? 0.5f : 0.0f, edge};
            rect.anchorMax = {size.width > 0.0f ? 0.5f : 1.0f, edge};
            // The pivot lies on the same edge as the anchors, so the height extends into the
            // screen. With a pivot of 0.5 half of the strip would be cut off.
            rect.pivot = {0.5f, edge};
            rect.anchoredPosition = glm::vec2(0.0f);
            rect.size = {size.width, size.height};
            const bool open = banner->status() == AdStatus::Showing;
            _bannerText->text = open ? std::string(kAdvertiser) + " opened - tap to go back"
                                     : std::string(kAdvertiser) + " - " + kSlogan;
            _bannerFace->color = open ? kPaperOpen : kPaper;
        }
    }

    if (shown && !_coverCanvas)
        MakeCover();
    _shown = shown;
    // No real figure is -1, so the next Tick cannot take its early return and has to set both the
    // countdown text and the close control, even if the previous ad ended on the same second.
    _secondsShown = -1;
    if (_coverCanvas) {
        _coverCanvas->SetActive(shown != nullptr);
        if (shown) {
            _kind->text = dynamic_cast<const RewardedAd*>(shown) ? "Rewarded ad\nWatch to the end for your reward"
                                                                 : "Ad break\nThe game goes on after the ad";
            // Done at once rather than at the next frame step, so that the cover never appears
            // with the countdown text or close control left by an earlier ad.
            Tick(_world.clock().frame());
        }
    }
}

void AdScreen::Tick(int64_t frame) {
    if (!_shown || !_coverCanvas)
        return;
    // Whole seconds left, counted in frames so that a replay shows the same; 0 once the countdown is over.
    const int64_t framesLeft = _shown->countdownOver() ? 0 : std::max<int64_t>(_shown->countdownEndFrame() - frame, 1);
    // Rounds up, so a second stays on screen until it has fully passed. At 60 frames a second, 300
    // and 241 frames left both give 5, 240 gives 4 and 1 gives 1. The minimum of 1 above keeps the
    // figure from reaching 0 before the ad itself says that its countdown is over.
    const int64_t seconds = (framesLeft + kFramesPerSecond - 1) / kFramesPerSecond;
    if (seconds == _secondsShown)
        return;
    _secondsShown = seconds;
    const bool rewarded = dynamic_cast<const RewardedAd*>(_shown) != nullptr;
    if (seconds == 0)
        _countdown->text = rewarded ? "Reward earned" : "";
    else
        _countdown->text = (rewarded ? "Reward in " : "Close in ") + std::to_string(seconds);
    // Appears at 0 only, which is when countdownOver holds; AdsSdk::CloseShownAd tests the same
    // condition, so a visible control is one that works.
    _close->SetActive(seconds == 0);
}

} // namespace lr
