#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lr {

// The designer values that are the same in every level: how the rider steers and leans, the camera, how cars and
// enemies crash, the bombs, the pickups and the fog. Read from assets/tuning.json and checked whole before any
// level is built, as the level file is; a bad file gives one message naming the file and the field. World units,
// seconds and degrees unless said otherwise.
class GameTuning {
public:
    static constexpr int kFormat = 1;
    static constexpr const char* kFileName = "tuning.json";
    static constexpr size_t kMaxFileBytes = 256 * 1024; // the shipped one is under two kilobytes
    static constexpr int kMostHearts = 6;               // the in-game heart row has room for this many
    static constexpr float kFarthestFog = 400.0f;       // the longest chunk: the road must reach past the fog

    struct Rider {
        float startX = 0;         // where it waits for the start, world x
        float leftEdgeBorder = 0; // the sideways span it can steer in, world x
        float rightEdgeBorder = 0;
        float horizontalSpeed = 0; // world units of sideways movement per reference pixel of drag, per frame
        int maxHealth = 0;         // hearts
    };
    // The bike's lean into a turn; dust rises past half of a full lean.
    struct Posture {
        float animationCoef = 0; // a drag of 100 / animationCoef reference pixels leans fully
        float timeToRotate = 0;  // seconds for the frame, the bike and the hips to settle
        float frameLean = 0;     // degrees each way, on top of the bike's roll
        float bikeRoll = 0;
        float bikeYaw = 0;
        float hipsOffset = 0; // sideways shift of the hips in a full lean
    };
    struct Camera {
        float fieldOfView = 0;    // degrees, while the screen is released
        float maxFieldOfView = 0; // while it is held
        float timeToUpdate = 0;   // seconds for the view to widen or narrow
        glm::vec3 offset{0.0f};   // from the rider: high behind it, so the lanes ahead show in a portrait view
        float pitch = 0;          // degrees down
        float far = 0;            // how far it sees
        // Its rig follows the rider's height over heightSeconds and tilts over pitchSeconds, at most
        // maxPitchSpeed degrees a second, by slopeShare of the road's rise over the next lookAhead units.
        float heightSeconds = 0;
        float pitchSeconds = 0;
        float maxPitchSpeed = 0;
        float lookAhead = 0;
        float slopeShare = 0;
    };
    // A hit pushes a car with 1000 N for one physics step (2 units a second toward what hit it at 10 kilograms)
    // and rolls it about its length; the rider ploughing on then flings it up and ahead, out of the way and out
    // of view. A much harder spin tips the car onto the rider.
    struct Traffic {
        float carMass = 0;   // kilograms
        float hitTorque = 0; // how hard a hit spins it
    };
    struct Enemies {
        float mass = 0;             // kilograms: how high the death's kick lifts it
        glm::vec3 damageZone{0.0f}; // the size of the zone that beats it
        float damageZoneBack = 0;   // the zone's centre behind the enemy's
        // How it rides: beyond farDistance ahead of the rider (along z) it slows to its level's minSpeed, closer
        // than nearDistance it speeds up to its maxSpeed, and it boosts away at boostSpeed when the rider gets by.
        float farDistance = 0;
        float nearDistance = 0;
        float boostSpeed = 0;
        float bombWarningSeconds = 0; // the marker shows the bomb this long before a volley
        float bombForce = 0;          // newtons backward on each bomb thrown, for one physics step
        float bombLifeSeconds = 0;    // from the throw to the bomb's removal
        float bombRadius = 0;
        float bombMass = 0; // kilograms: the thrower's push sends a lighter bomb back faster
        float bombExplosionSeconds = 0;
    };
    struct Pickups {
        int coinChance = 0;      // percent, each coin
        int healChance = 0;      // percent, each heal
        float healShare = 0;     // share of chunk kinds that carry a heal
        float coinLineShare = 0; // share of coin groups laid as a line rather than an arc
        int coinsPerLine = 0;
        int coinsPerArc = 0;
        float coinSpacing = 0;      // between the coins of a group, along the road
        float coinGroupSpacing = 0; // from one group to the next
        // The length of the longer group along the road.
        float CoinGroupLength() const;
    };
    // From the camera, read by the renderer through LevelTheme. Every chunk reaches past the fog's end, so the
    // far end of the laid road is never seen.
    struct Fog {
        float start = 0;
        float end = 0;
    };

    Rider rider;
    Posture posture;
    Camera camera;
    Traffic traffic;
    Enemies enemies;
    Pickups pickups;
    Fog fog;

    // `fileName` only names the source in messages. The text must be JSON without NUL bytes or repeated keys;
    // every number is checked as the type the game keeps it in.
    static std::optional<GameTuning> Parse(std::string_view text, const std::string& fileName, std::string* error);
    static std::optional<GameTuning> Load(const std::filesystem::path& file, std::string* error);
    // Found in the same places as the level file, in the same order.
    static std::optional<std::filesystem::path> Locate(const std::vector<std::filesystem::path>& candidates,
                                                       std::string* error);
    static std::optional<GameTuning> LoadGameFile(std::string* error);

    const std::string& fileName() const { return _fileName; }

private:
    std::string _fileName;
};

} // namespace lr
