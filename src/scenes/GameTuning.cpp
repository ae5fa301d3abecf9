/*
 * Builds a GameTuning from JSON text and returns it once every section has passed. LoadGameFile
 * goes through Locate and Load to Parse, which checks the root and its format and then runs one
 * function per section; the first failure ends the run with its message in error. Section refuses
 * unknown names before any value is checked. Some limits come from fields already read, so the
 * order of those checks matters. No field is optional: each name a section accepts must also be
 * present.
 */
#include "scenes/GameTuning.h"

#include "scenes/DataFile.h"
#include "scenes/FieldChecker.h"

#include <algorithm>
#include <sstream>

namespace lr {

namespace {

using nlohmann::json;

// Writes up to six significant digits without padding zeros: -4.5 gives "-4.5", where
// std::to_string would give "-4.500000".
std::string Text(float number) {
    std::ostringstream text;
    text << number;
    return text.str();
}

// The object `name` of the file, checked to hold only `fields`; null (having failed) when it does not.
const json* Section(const FieldChecker& file, const char* name, std::initializer_list<const char*> fields,
                    std::optional<FieldChecker>& section, std::string* error) {
    const json* value = file.Field(name);
    if (!value)
        return nullptr;
    // Emplace builds the checker in place, since its reference member rules out assignment. It
    // refers to the value inside the parsed document, which must outlive it, and its longer prefix
    // adds the section's name to messages.
    section.emplace(*value, file.prefix() + name + ": ", error);
    if (!value->is_object()) {
        file.Fail(FieldChecker::Quoted(name) + " must be an object");
        return nullptr;
    }
    // The caller's list of names and its checks must be kept in step. A name listed but not
    // checked is accepted and ignored; one checked but not listed cannot be satisfied, being
    // either missing or unknown.
    return section->OnlyFields(fields) ? value : nullptr;
}

bool ParseRider(const FieldChecker& file, GameTuning::Rider& rider, std::string* error) {
    std::optional<FieldChecker> check;
    if (!Section(file, "rider", {"startX", "leftEdgeBorder", "rightEdgeBorder", "horizontalSpeed", "maxHealth"}, check,
                 error))
        return false;
    // The borders are read before startX because they are its limits, and the left one before the
    // right for the same reason; && keeps that order. With borders at -4 and 5, startX may be
    // anything from -4 to 5, ends included, while the right border itself had to be strictly above
    // -4.
    return check->Number("leftEdgeBorder", -40.0f, 0.0f, false, rider.leftEdgeBorder, "a world x from -40 to 0") &&
           check->Number("rightEdgeBorder", rider.leftEdgeBorder, 40.0f, true, rider.rightEdgeBorder,
                         "a world x above leftEdgeBorder (" + Text(rider.leftEdgeBorder) + "), at most 40") &&
           check->Number("startX", rider.leftEdgeBorder, rider.rightEdgeBorder, false, rider.startX,
                         "a world x between the borders (" + Text(rider.leftEdgeBorder) + " and " +
                             Text(rider.rightEdgeBorder) + ")") &&
           check->Number("horizontalSpeed", 0.0f, 1.0f, true, rider.horizontalSpeed,
                         "world units a reference pixel of drag a frame, above 0 and at most 1") &&
           check->Integer("maxHealth", 1, GameTuning::kMostHearts, rider.maxHealth);
}

bool ParsePosture(const FieldChecker& file, GameTuning::Posture& posture, std::string* error) {
    std::optional<FieldChecker> check;
    if (!Section(file, "posture", {"animationCoef", "timeToRotate", "frameLean", "bikeRoll", "bikeYaw", "hipsOffset"},
                 check, error))
        return false;
    const std::string angle = "degrees from 0 to 60";
    // The first two settings refuse 0 itself; the angles and hipsOffset accept it. No limit here
    // depends on another field, so the order decides just which problem is reported first.
    return check->Number("animationCoef", 0.0f, 100.0f, true, posture.animationCoef, "a number above 0, at most 100") &&
           check->Number("timeToRotate", 0.0f, 10.0f, true, posture.timeToRotate,
                         "a number of seconds above 0, at most 10") &&
           check->Number("frameLean", 0.0f, 60.0f, false, posture.frameLean, angle) &&
           check->Number("bikeRoll", 0.0f, 60.0f, false, posture.bikeRoll, angle) &&
           check->Number("bikeYaw", 0.0f, 60.0f, false, posture.bikeYaw, angle) &&
           check->Number("hipsOffset", 0.0f, 2.0f, false, posture.hipsOffset, "a number from 0 to 2");
}

bool ParseCamera(const FieldChecker& file, GameTuning::Camera& camera, std::string* error) {
    std::optional<FieldChecker> check;
    if (!Section(file, "camera",
                 {"fieldOfView", "maxFieldOfView", "timeToUpdate", "offset", "pitch", "far", "heightSeconds",
                  "pitchSeconds", "maxPitchSpeed", "lookAhead", "slopeShare"},
                 check, error))
        return false;
    const std::string easing = "a number of seconds above 0, at most 10";
    // fieldOfView is read first because it is the minimum of maxFieldOfView. At 60, the maximum
    // may be from 60 to 150; equal values pass because that bound is inclusive. The pitch stops at
    // 89 degrees either way, short of straight up or down.
    return check->Number("fieldOfView", 10.0f, 150.0f, false, camera.fieldOfView, "degrees from 10 to 150") &&
           check->Number("maxFieldOfView", camera.fieldOfView, 150.0f, false, camera.maxFieldOfView,
                         "degrees from fieldOfView (" + Text(camera.fieldOfView) + ") to 150") &&
           check->Number("timeToUpdate", 0.0f, 10.0f, true, camera.timeToUpdate,
                         "a number of seconds above 0, at most 10") &&
           check->Vector("offset", -100.0f, 100.0f, camera.offset, "from -100 to 100") &&
           check->Number("pitch", -89.0f, 89.0f, false, camera.pitch, "degrees from -89 to 89") &&
           check->Number("far", 10.0f, 5000.0f, false, camera.far, "a distance from 10 to 5000") &&
           check->Number("heightSeconds", 0.0f, 10.0f, true, camera.heightSeconds, easing) &&
           check->Number("pitchSeconds", 0.0f, 10.0f, true, camera.pitchSeconds, easing) &&
           check->Number("maxPitchSpeed", 0.0f, 360.0f, true, camera.maxPitchSpeed,
                         "degrees a second above 0, at most 360") &&
           check->Number("lookAhead", 1.0f, 400.0f, false, camera.lookAhead, "a distance from 1 to 400") &&
           check->Number("slopeShare", 0.0f, 1.0f, false, camera.slopeShare, "a share from 0 to 1");
}

bool ParseTraffic(const FieldChecker& file, GameTuning::Traffic& traffic, std::string* error) {
    std::optional<FieldChecker> check;
    if (!Section(file, "traffic", {"carMass", "hitTorque"}, check, error))
        return false;
    return check->Number("carMass", 0.0f, 1000.0f, true, traffic.carMass, "kilograms above 0, at most 1000") &&
           check->Number("hitTorque", 0.0f, 10000.0f, false, traffic.hitTorque, "a number from 0 to 10000");
}

bool ParseEnemies(const FieldChecker& file, GameTuning::Enemies& enemies, std::string* error) {
    std::optional<FieldChecker> check;
    if (!Section(file, "enemies",
                 {"mass", "damageZone", "damageZoneBack", "farDistance", "nearDistance", "boostSpeed",
                  "bombWarningSeconds", "bombForce", "bombLifeSeconds", "bombRadius", "bombMass",
                  "bombExplosionSeconds"},
                 check, error))
        return false;
    // nearDistance comes before farDistance, whose exclusive minimum it is: with 30, farDistance
    // must be above 30. The cap of 400 on the near one leaves room below 1000. damageZoneBack may
    // be negative: EnemyTemplates places the zone at z = -damageZoneBack, so -2 puts its centre 2
    // units ahead of the root.
    if (!check->Number("mass", 0.0f, 1000.0f, true, enemies.mass, "kilograms above 0, at most 1000") ||
        !check->Vector("damageZone", 0.1f, 50.0f, enemies.damageZone, "from 0.1 to 50") ||
        !check->Number("damageZoneBack", -20.0f, 20.0f, false, enemies.damageZoneBack, "a number from -20 to 20") ||
        !check->Number("nearDistance", 0.0f, 400.0f, true, enemies.nearDistance, "a distance above 0, at most 400") ||
        !check->Number("farDistance", enemies.nearDistance, 1000.0f, true, enemies.farDistance,
                       "a distance beyond nearDistance (" + Text(enemies.nearDistance) + "), at most 1000") ||
        !check->Number("boostSpeed", 0.0f, 1000.0f, true, enemies.boostSpeed, "units a second above 0, at most 1000") ||
        !check->Number("bombWarningSeconds", 0.0f, 10.0f, true, enemies.bombWarningSeconds,
                       "a number of seconds above 0, at most 10") ||
        !check->Number("bombForce", 0.0f, 100000.0f, true, enemies.bombForce, "newtons above 0, at most 100000") ||
        !check->Number("bombLifeSeconds", 0.0f, 60.0f, true, enemies.bombLifeSeconds,
                       "a number of seconds above 0, at most 60") ||
        !check->Number("bombRadius", 0.0f, 5.0f, true, enemies.bombRadius, "a number above 0, at most 5") ||
        !check->Number("bombMass", 0.0f, 100.0f, true, enemies.bombMass, "kilograms above 0, at most 100") ||
        !check->Number("bombExplosionSeconds", 0.0f, 10.0f, true, enemies.bombExplosionSeconds,
                       "a number of seconds above 0, at most 10"))
        return false;
    return true;
}

bool ParsePickups(const FieldChecker& file, GameTuning::Pickups& pickups, std::string* error) {
    std::optional<FieldChecker> check;
    if (!Section(file, "pickups",
                 {"coinChance", "healChance", "healShare", "coinLineShare", "coinsPerLine", "coinsPerArc",
                  "coinSpacing", "coinGroupSpacing"},
                 check, error))
        return false;
    // Both coin counts and coinSpacing must be set before CoinGroupLength is called below, as it
    // computes from them. Counts of at least 1 keep that length from going negative.
    if (!check->Integer("coinChance", 0, 100, pickups.coinChance, "a percentage from 0 to 100") ||
        !check->Integer("healChance", 0, 100, pickups.healChance, "a percentage from 0 to 100") ||
        !check->Number("healShare", 0.0f, 1.0f, false, pickups.healShare, "a share from 0 to 1") ||
        !check->Number("coinLineShare", 0.0f, 1.0f, false, pickups.coinLineShare, "a share from 0 to 1") ||
        !check->Integer("coinsPerLine", 1, 20, pickups.coinsPerLine) ||
        !check->Integer("coinsPerArc", 1, 20, pickups.coinsPerArc) ||
        !check->Number("coinSpacing", 0.5f, 50.0f, false, pickups.coinSpacing, "a distance from 0.5 to 50"))
        return false;
    // One group ends before the next begins.
    const float group = pickups.CoinGroupLength();
    // With 5 coins a line, 7 an arc and a spacing of 3, the group is 18 long, so 18 is refused and
    // 18.5 accepted. A group of 400 or more leaves no value that passes: 20 coins 50 apart make
    // 950.
    return check->Number("coinGroupSpacing", group, 400.0f, true, pickups.coinGroupSpacing,
                         "a distance above the longer coin group's length (" + Text(group) + "), at most 400");
}

bool ParseFog(const FieldChecker& file, GameTuning::Fog& fog, std::string* error) {
    std::optional<FieldChecker> check;
    if (!Section(file, "fog", {"start", "end"}, check, error))
        return false;
    const float farthest = GameTuning::kFarthestFog;
    // start is read first because it is the exclusive minimum of end: with a start of 50, an end
    // of 50 is refused. A start at the farthest distance leaves no end that fits, so in effect it
    // must lie below it.
    return check->Number("start", 0.0f, farthest, false, fog.start, "a distance from 0 to " + Text(farthest)) &&
           check->Number("end", fog.start, farthest, true, fog.end,
                         "a distance beyond start (" + Text(fog.start) + "), at most " + Text(farthest) +
                             ", the longest chunk");
}

} // namespace

float GameTuning::Pickups::CoinGroupLength() const {
    // A row of n coins has n - 1 gaps, so a single coin has length 0. Taking the larger count
    // gives one length that covers both lines and arcs.
    return coinSpacing * static_cast<float>(std::max(coinsPerLine, coinsPerArc) - 1);
}

std::optional<GameTuning> GameTuning::Parse(std::string_view text, const std::string& fileName, std::string* error) {
    std::optional<json> root = DataFile::Parse(text, fileName, DataFile::PlainName, error);
    if (!root)
        return std::nullopt;
    // Refers to the document in root, which therefore has to stay alive until the last section is
    // read.
    FieldChecker check(*root, fileName + ": ", error);
    if (!root->is_object()) {
        check.Fail("must hold an object with \"format\" and the tuning of the rider, posture, camera, traffic, "
                   "enemies, pickups and fog");
        return std::nullopt;
    }
    int format = 0;
    // Equal minimum and maximum make this an equality test, and the rule text lets the message
    // name the one accepted number. It runs before the sections, so a wrong format is reported
    // ahead of a bad value inside them.
    if (!check.OnlyFields({"format", "rider", "posture", "camera", "traffic", "enemies", "pickups", "fog"}) ||
        !check.Integer("format", kFormat, kFormat, format, std::to_string(kFormat)))
        return std::nullopt;
    // Filled section by section and returned at the end, so a failure gives the caller no
    // half-read tuning.
    GameTuning tuning;
    tuning._fileName = fileName;
    if (!ParseRider(check, tuning.rider, error) || !ParsePosture(check, tuning.posture, error) ||
        !ParseCamera(check, tuning.camera, error) || !ParseTraffic(check, tuning.traffic, error) ||
        !ParseEnemies(check, tuning.enemies, error) || !ParsePickups(check, tuning.pickups, error) ||
        !ParseFog(check, tuning.fog, error))
        return std::nullopt;
    return tuning;
}

std::optional<GameTuning> GameTuning::Load(const std::filesystem::path& file, std::string* error) {
    std::optional<std::string> text = DataFile::Read(file, kMaxFileBytes, error);
    if (!text)
        return std::nullopt;
    // The path serves as the file name, so messages from reading and from parsing both begin with
    // it.
    return Parse(*text, file.string(), error);
}

std::optional<std::filesystem::path> GameTuning::Locate(const std::vector<std::filesystem::path>& candidates,
                                                        std::string* error) {
    return DataFile::Locate(kFileName, candidates, error);
}

std::optional<GameTuning> GameTuning::LoadGameFile(std::string* error) {
    std::optional<std::filesystem::path> file = Locate(DataFile::GameFileCandidates(kFileName), error);
    if (!file)
        return std::nullopt;
    // A file that was found but fails to load is an error; no later candidate is tried in its
    // place.
    return Load(*file, error);
}

} // namespace lr
