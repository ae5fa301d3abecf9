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
    static constexpr int kMostHearts = 10;              // the heart rows have room for this many

    struct Rider {
        float startX = 0;         // where it waits for the start, world x
        float leftEdgeBorder = 0; // the sideways span it can steer in, world x
        float rightEdgeBorder = 0;
        float horizontalSpeed = 0; // world units of sideways movement per reference pixel of drag, per frame
        int maxHealth = 0;         // hearts
    };
    // The bike's lean into a turn.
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
        glm::vec3 offset{0.0f};   // from the rider
        float pitch = 0;          // degrees down
        float far = 0;            // how far it sees
    };
    struct Traffic {
        float carMass = 0;   // kilograms: how far a hit throws a car
        float hitTorque = 0; // how hard a hit spins it
    };
    struct Enemies {
        float mass = 0;             // kilograms: how high the death's kick lifts it
        glm::vec3 damageZone{0.0f}; // the size of the zone that beats it
        float damageZoneBack = 0;   // the zone's centre behind the enemy's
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
