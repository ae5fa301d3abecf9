/*
 * Tests how RunnerLevelManager creates the playable characters at the start of a level. Each test
 * fills in the manager during the scene's build step, runs one frame to start it, then reads
 * CurrentPlayableCharacters and the recorded events. Between them they cover a list of characters,
 * a character chosen beforehand in another scene, and no characters.
 */
#include "runner/RunnerLevelManager.h"

#include "platform/framework/CharacterSelector.h"
#include "platform/framework/RoundScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lr::test {
namespace {

using Runner::RunnerLevelManager;
using ::testing::ElementsAre;

class Hero : public PlayableCharacter {};

// Gives a template, not a character in play; the level manager is expected to make its own objects
// from it.
GameObject* HeroTemplate(World& world, const char* name) {
    GameObject* hero = world.CreateTemplate(name);
    hero->AddComponent<Hero>();
    return hero;
}

TEST(RunnerLevelManagerTest, CreatesOneOfEachCharacterSpacedAlongXFromTheStartingPosition) {
    RoundScene scene;
    RunnerLevelManager* level = scene.Build<RunnerLevelManager>([&](RunnerLevelManager& l) {
        GameObject* start = scene.world.CreateObject("Start");
        start->transform().SetPosition({-4.0f, 1.0f, 2.0f});
        start->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
        l.StartingPosition = start;
        l.DistanceBetweenCharacters = 1.5f;
        for (const char* name : {"Red", "Blue", "Green"})
            l.PlayableCharacters.emplace_back(HeroTemplate(scene.world, name)->GetComponent<Hero>());
    });
    scene.world.Frame();
    ASSERT_EQ(level->CurrentPlayableCharacters.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        PlayableCharacter* character = level->CurrentPlayableCharacters[i].get();
        // With a start at x = -4 and 1.5 between them, the characters stand at -4, -2.5 and -1.
        // These values are exact in a float, which allows the plain equality on initialPosition().
        const glm::vec3 expected(-4.0f + 1.5f * static_cast<float>(i), 1.0f, 2.0f);
        EXPECT_NEAR(glm::distance(character->transform().position(), expected), 0.0f, 1e-5f);
        EXPECT_EQ(character->initialPosition(), expected);
        EXPECT_NEAR(character->transform().eulerAngles().y, 90.0f, 1e-3f);
        EXPECT_FALSE(character->gameObject().isTemplate());
    }
    // The order matters: listeners to the game's start can count on the characters being there.
    EXPECT_THAT(scene.events, ElementsAre("PlayableCharactersInstantiated", "GameStart"));

    // After a life lost the characters are made again.
    level->CurrentPlayableCharacters.clear();
    // The list was emptied first, so three entries can come only from this call. It does not clear
    // the list for the caller in this test.
    level->LifeLostAction();
    EXPECT_EQ(level->CurrentPlayableCharacters.size(), 3u);
}

TEST(RunnerLevelManagerTest, TheChosenCharacterComesFromAnotherSceneAndKeepsItsName) {
    RoundScene scene;
    scene.world.scenes().Register("Choice",
                                  [](World& w) { w.System<CharacterSelector>().Select(*HeroTemplate(w, "Chosen")); });
    // The choice must be made before the level is built, since the manager looks for it when it
    // starts.
    scene.world.Boot("Choice");
    scene.world.Frame();
    RunnerLevelManager* level = scene.Build<RunnerLevelManager>([&](RunnerLevelManager& l) {
        l.StartingPosition = scene.world.CreateObject("Start");
        l.StartingPosition->transform().SetPosition({0.0f, 0.0f, 7.0f});
        // The level has a character of its own as well, so the single entry named "Chosen" shows
        // that the choice replaces the list instead of joining it.
        l.PlayableCharacters.emplace_back(HeroTemplate(scene.world, "Default")->GetComponent<Hero>());
    });
    scene.world.Frame();
    ASSERT_EQ(level->CurrentPlayableCharacters.size(), 1u);
    PlayableCharacter* chosen = level->CurrentPlayableCharacters[0].get();
    EXPECT_EQ(chosen->gameObject().name(), "Chosen");
    EXPECT_TRUE(chosen->gameObject().activeInHierarchy());
    // The chosen character ends up at the top of the hierarchy, with no parent left from where it
    // was kept.
    EXPECT_EQ(chosen->transform().parent(), nullptr);
    EXPECT_EQ(chosen->initialPosition(), glm::vec3(0.0f, 0.0f, 7.0f));
    EXPECT_THAT(scene.events, ElementsAre("PlayableCharactersInstantiated", "GameStart"));
}

TEST(RunnerLevelManagerTest, WithNoCharactersToCreateNoneIsCreatedAndNothingIsSent) {
    RoundScene scene;
    // Nothing is filled in, so both the starting position and the characters are missing. The
    // level still starts, which the GameStart event shows.
    RunnerLevelManager* level = scene.Build<RunnerLevelManager>();
    scene.world.Frame();
    EXPECT_TRUE(level->CurrentPlayableCharacters.empty());
    EXPECT_THAT(scene.events, ElementsAre("GameStart"));
    EXPECT_TRUE(scene.log->Contains("no starting position"));
}

} // namespace
} // namespace lr::test
