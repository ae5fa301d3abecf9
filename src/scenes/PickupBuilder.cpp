#include "scenes/PickupBuilder.h"

#include "platform/core/World.h"
#include "platform/media/AudioSource.h"
#include "platform/media/EffectEmitter.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/Spinner.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/spline/SplinePath.h"
#include "player/Coin.h"
#include "player/Heal.h"
#include "scenes/LowPolyModel.h"
#include "scenes/RoadMesh.h"
#include "scenes/SceneTuning.h"
#include "scenes/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace lr {

namespace {

using T = SceneTuning;

// Where coins ride across the road: every traffic lane and the line halfway between each pair, left to right.
std::vector<float> CoinTracks() {
    std::vector<float> tracks = RoadMesh::LaneCentres();
    const std::vector<float> dividers = RoadMesh::LaneDividers();
    tracks.insert(tracks.end(), dividers.begin(), dividers.end());
    std::sort(tracks.begin(), tracks.end());
    return tracks;
}

// The point of the chunk's road `distance` units along its path, at `x` across it.
glm::vec3 RoadPoint(const SplinePath& path, float distance, float x) {
    glm::vec3 point = path.EvaluatePosition(path.PercentAtDistance(distance));
    point.x += x;
    return point;
}

// A gold coin standing across the road, its faces towards the rider: a milled rim and a raised middle on each face.
Mesh CoinMesh() {
    // Partly self-lit, so that gold reads as gold on the face turned from the sun.
    const glm::vec4 rim(0.93f, 0.66f, 0.1f, 1.2f), face(1.0f, 0.78f, 0.14f, 1.45f), middle(1.0f, 0.88f, 0.36f, 1.45f);
    const float radius = T::kCoinDiameter * 0.5f, half = T::kCoinThickness * 0.5f;
    LowPolyModel coin;
    coin.Tube({0.0f, 0.0f, -half}, {0.0f, 0.0f, half}, radius, 12, rim, face);
    for (float side : {-1.0f, 1.0f})
        coin.Disc({0.0f, 0.0f, side * half * 1.2f}, {0.0f, 0.0f, side}, radius * 0.62f, 12, middle);
    // Far off, a plain disc of fewer sides: the raised middle would be a pixel or two.
    LowPolyModel far;
    far.Tube({0.0f, 0.0f, -half}, {0.0f, 0.0f, half}, radius, 8, rim, face);
    return coin.Take(far, T::kCoinFarFrom);
}

// A plump heart, red with a lighter face, as thick as it is round: its outline drawn round a point low in its
// middle and pushed out front and back.
Mesh HeartMesh() {
    constexpr int kSteps = 12; // per lobe
    const glm::vec4 side(0.78f, 0.06f, 0.14f, 1.0f), face(0.96f, 0.16f, 0.26f, 1.0f);
    const float size = T::kHealSize, depth = size * 0.16f;
    // The outline: from the tip up the right lobe and over it, then the left lobe mirrored back down.
    std::vector<glm::vec2> outline{{0.0f, -0.5f}};
    for (int i = 0; i <= kSteps; ++i) {
        const float angle = std::numbers::pi_v<float> * (-0.25f + 1.25f * static_cast<float>(i) / kSteps);
        outline.emplace_back(0.25f + 0.25f * std::cos(angle), 0.2f + 0.25f * std::sin(angle));
    }
    for (int i = static_cast<int>(outline.size()) - 2; i >= 1; --i)
        outline.emplace_back(-outline[static_cast<size_t>(i)].x, outline[static_cast<size_t>(i)].y);
    const glm::vec2 middle(0.0f, 0.0f);
    LowPolyModel heart;
    for (size_t i = 0; i < outline.size(); ++i) {
        // The outline runs anticlockwise seen from the rider's side (-z): these corners run clockwise from there.
        const glm::vec2 a = outline[i] * size, b = outline[(i + 1) % outline.size()] * size, c = middle * size;
        heart.Triangle({c, -depth}, {b, -depth}, {a, -depth}, face);
        heart.Triangle({c, depth}, {a, depth}, {b, depth}, face);
        heart.Face({a, -depth}, {b, -depth}, {b, depth}, {a, depth}, side);
    }
    return heart.Take();
}

} // namespace

GameObject* PickupBuilder::Coin(World& world, GameObject& parent, glm::vec3 position, int spawnChance) {
    GameObject* coin = world.CreateObject("Coin", &parent.transform());
    coin->transform().SetLocalPosition(position + glm::vec3(0.0f, T::kPickupHeight, 0.0f));
    coin->AddComponent<BoxCollider>(T::kCoinTriggerSize)->isTrigger = true;
    coin->AddComponent<AudioSource>(SoundBank::Coin());
    coin->AddComponent<lr::Coin>()->spawnChance = spawnChance;

    // The disc stands across the road, facing the rider, and turns about the upright.
    GameObject* disc = world.CreateObject("CoinDisc", &coin->transform());
    disc->AddComponent<Spinner>(T::kCoinSpinDegrees);
    static const Mesh coinMesh = CoinMesh();
    world.CreateObject("CoinFace", &disc->transform())->AddComponent<MeshRenderer>(coinMesh);

    GameObject* glint = world.CreateObject("CoinGlint", &coin->transform());
    glint->transform().SetLocalPosition({0.25f * T::kCoinDiameter, 0.3f * T::kCoinDiameter, -0.1f});
    glint->AddComponent<EffectEmitter>("glint", glm::vec4(1.0f, 0.97f, 0.8f, 1.0f), T::kCoinDiameter);
    return coin;
}

GameObject* PickupBuilder::Heal(World& world, GameObject& parent, glm::vec3 position, int spawnChance) {
    GameObject* heal = world.CreateObject("Heal", &parent.transform());
    heal->transform().SetLocalPosition(position + glm::vec3(0.0f, T::kPickupHeight, 0.0f));
    heal->AddComponent<BoxCollider>(T::kHealTriggerSize)->isTrigger = true;
    auto* behaviour = heal->AddComponent<lr::Heal>();
    behaviour->spawnChance = spawnChance;

    // A red heart turning slowly in a soft pink glow.
    GameObject* visual = world.CreateObject("HealVisual", &heal->transform());
    visual->AddComponent<SpriteRenderer>("glow", glm::vec2(T::kHealSize * 2.2f), glm::vec4(1.0f, 0.5f, 0.6f, 0.9f));
    GameObject* heart = world.CreateObject("HealHeart", &visual->transform());
    heart->AddComponent<Spinner>(T::kHealSpinDegrees);
    static const Mesh heartMesh = HeartMesh();
    heart->AddComponent<MeshRenderer>(heartMesh);
    visual->SetActive(false); // shown once the heal has started and rolled to stay
    behaviour->healObject = visual;
    return heal;
}

void PickupBuilder::Layout(World& world, const GameTuning::Pickups& tuning, GameObject& chunk, const SplinePath& path) {
    GameObject* pickups = world.CreateObject("Pickups", &chunk.transform());
    Random& random = world.random();
    const std::vector<float> tracks = CoinTracks();
    const int last = static_cast<int>(tracks.size()) - 1;
    const float length = static_cast<float>(path.localLength());
    std::vector<glm::vec2> coins; // x and distance along the road, to keep the heal clear of them

    auto addCoin = [&](float distance, float x) {
        Coin(world, *pickups, RoadPoint(path, distance, x), tuning.coinChance);
        coins.emplace_back(x, distance);
    };

    for (float start = T::kPickupsStart; start + tuning.CoinGroupLength() <= length - T::kPickupsEndMargin;
         start += tuning.coinGroupSpacing) {
        const int track = random.Range(0, last + 1);
        if (random.Value() < tuning.coinLineShare) {
            // A line straight down one track.
            for (int i = 0; i < tuning.coinsPerLine; ++i)
                addCoin(start + static_cast<float>(i) * tuning.coinSpacing, tracks[track]);
            continue;
        }
        // An arc over to the next lane but one, left or right as the road allows: a swerve to follow.
        int to = track + (random.Value() < 0.5f ? -2 : 2);
        if (to < 0 || to > last)
            to = track + (to < 0 ? 2 : -2);
        for (int i = 0; i < tuning.coinsPerArc; ++i) {
            const float along = static_cast<float>(i) / static_cast<float>(tuning.coinsPerArc - 1);
            const float sweep = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * along);
            addCoin(start + static_cast<float>(i) * tuning.coinSpacing, glm::mix(tracks[track], tracks[to], sweep));
        }
    }

    // A heal now and then, in a lane of the oncoming traffic, away from the coins.
    if (random.Value() >= tuning.healShare)
        return;
    const std::vector<float> lanes = RoadMesh::LaneCentres();
    const float x = lanes[random.Range(0, T::kOncomingLanes)];
    const float distance = length * (0.3f + 0.5f * random.Value());
    const bool clear = std::none_of(coins.begin(), coins.end(), [&](glm::vec2 coin) {
        return std::abs(coin.x - x) < T::kHealClearance && std::abs(coin.y - distance) < T::kHealClearance;
    });
    if (clear)
        Heal(world, *pickups, RoadPoint(path, distance, x), tuning.healChance);
}

} // namespace lr
