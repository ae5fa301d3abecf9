/*
 * Checks how one scene gives way to another. Scenes are registered under a name with a function
 * that builds their objects, and the fixture boots the menu before each test. A plain load waits
 * for the end of the frame, an asynchronous one for a later frame, and both then destroy the old
 * objects and run the new scene's builder. The tests follow the notes of the recorders, weak
 * references and lookups by name to see what went, what was kept and what was created.
 */
#include "platform/core/World.h"

#include "platform/core/CaptureSink.h"
#include "platform/core/Recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lr {
namespace {

using coretest::Recorder;
using coretest::Steps;
using ::testing::ElementsAre;

// The level tells which scene a director was built by: 0 for Menu, 1 for Level.
class Director : public Behaviour {
public:
    int level = 0;
};

// "Menu" holds a director, a camera and a music player; "Level" holds a director and a road.
class SceneLoadTest : public ::testing::Test {
protected:
    SceneLoadTest() {
        world.log().AddSink(sink);
        // The builder runs on every load of the scene, so menu and music then point to the newest
        // objects. A test that must follow an older one holds a Ref to it.
        world.scenes().Register("Menu", [this](World& w) {
            menu = AddQuiet(w, "Menu");
            menu->gameObject().AddComponent<Director>()->level = 0;
            music = AddQuiet(w, "Music");
            w.CreateObject("Speaker", &music->transform());
        });
        world.scenes().Register("Level", [this](World& w) {
            AddQuiet(w, "Road");
            w.CreateObject("LevelDirector")->AddComponent<Director>()->level = 1;
        });
        world.Boot("Menu");
        // Runs one frame so that the scene start is over, then clears the list; the tests see just
        // what their own loads cause.
        world.Frame();
        steps.clear();
    }

    Recorder* AddQuiet(World& w, const std::string& name) {
        Recorder* recorder = w.CreateObject(name)->AddComponent<Recorder>(steps, name);
        recorder->recordFrames = false;
        return recorder;
    }

    // Must come before the world: recorders note their OnDestroy while the world is torn down.
    Steps steps;
    World world{1};
    std::shared_ptr<CaptureSink> sink = std::make_shared<CaptureSink>();
    Recorder* menu = nullptr;
    Recorder* music = nullptr;
};

TEST_F(SceneLoadTest, LoadingReplacesTheSceneAtTheEndOfTheFrame) {
    // The plain pointer would dangle after the load. The Ref turns empty when its object is
    // destroyed, which makes the end testable.
    Ref<Recorder> menuRef(menu);
    std::string sceneDuringLateFrame;
    menu->onFrame = [&](Recorder& self) {
        world.LoadScene("Level");
        self.Note("LoadAsked");
    };
    menu->onLateFrame = [&](Recorder& self) {
        self.Note("StillHere");
        sceneDuringLateFrame = world.activeSceneName();
    };

    world.Frame();

    EXPECT_THAT(steps, ElementsAre("Menu.LoadAsked", "Menu.StillHere",   // the old scene runs on
                                   "Menu.OnDisable", "Menu.OnDestroy",   // then goes,
                                   "Music.OnDisable", "Music.OnDestroy", //
                                   "Road.OnCreate", "Road.OnEnable"));   // and the new one wakes
    EXPECT_EQ(sceneDuringLateFrame, "Menu");
    EXPECT_EQ(world.activeSceneName(), "Level");
    EXPECT_FALSE(menuRef);
    // Speaker was not recorded in the steps, but as a child of Music it has to go along with it.
    EXPECT_EQ(world.FindObject("Speaker"), nullptr);
    EXPECT_NE(world.FindObject("Road"), nullptr);
}

TEST_F(SceneLoadTest, AKeptObjectSurvivesWithItsStateAndChildren) {
    world.KeepAcrossScenes(*world.FindObject("Speaker")); // keeps the whole object it belongs to
    world.RunFrames(4);
    Ref<Recorder> musicRef(music);

    world.LoadScene("Level");
    world.Frame();
    world.Frame();

    ASSERT_TRUE(musicRef);
    // One frame from the fixture, four before the load and two after it was asked for. The count
    // goes on although recordFrames is off, and a rebuilt player would have started again from
    // zero.
    EXPECT_EQ(music->frames, 1 + 4 + 2);
    EXPECT_EQ(music->transform().childCount(), 1);
    EXPECT_EQ(world.FindObject("Music"), &music->gameObject());
    EXPECT_THAT(steps,
                ElementsAre("Menu.OnDisable", "Menu.OnDestroy", "Road.OnCreate", "Road.OnEnable", "Road.OnSceneStart"));

    world.LoadScene("Menu"); // kept objects stay kept; the scene builds a new music player beside it
    world.Frame();
    EXPECT_TRUE(musicRef);
    // The three are the kept music player, the new Menu and the new Music. Road went with its
    // scene, and musicRef still follows the kept player although music now points to the new one.
    EXPECT_EQ(world.FindAll<Recorder>().size(), 3u);
}

TEST_F(SceneLoadTest, AnAsynchronousLoadCompletesOnALaterFrame) {
    std::shared_ptr<const SceneLoad> load;
    menu->onFrame = [&](Recorder&) {
        // onFrame runs in every frame, so the check makes sure that the load is asked for once.
        if (!load)
            load = world.LoadSceneAsync("Level");
    };

    world.Frame();
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->sceneName(), "Level");
    EXPECT_FALSE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 0.0f);
    EXPECT_EQ(world.activeSceneName(), "Menu");
    EXPECT_NE(world.FindObject("Menu"), nullptr);

    // The test shares ownership of the load, so it can still be read after the menu that asked for
    // it is gone.
    world.Frame();
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(world.activeSceneName(), "Level");
    EXPECT_EQ(world.FindObject("Menu"), nullptr);
}

TEST_F(SceneLoadTest, EveryRequestedLoadIsCarriedOutInOrderAndAnAsynchronousOneAlwaysCompletes) {
    // An asynchronous load, then a load at the end of the same frame: the second comes first, the first still
    // completes a frame later instead of waiting forever.
    std::shared_ptr<const SceneLoad> load = world.LoadSceneAsync("Level");
    world.LoadScene("Menu");
    world.Frame();
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(world.activeSceneName(), "Menu");
    world.Frame();
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(world.activeSceneName(), "Level");
}

TEST_F(SceneLoadTest, OnlyRegisteredScenesCanBeLoadedAndOthersAreLogged) {
    struct Case {
        const char* name;
        bool loadable;
    };
    // Names must match exactly, including case, so "level" does not find "Level".
    const Case cases[] = {{"Level", true}, {"Menu", true}, {"Nowhere", false}, {"level", false}, {"", false}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(world.CanLoadScene(test.name), test.loadable);
    }

    world.LoadScene("Nowhere");
    EXPECT_EQ(world.LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_FALSE(world.Boot("Nowhere"));
    world.RunFrames(2);

    // One line each from LoadScene, LoadSceneAsync and Boot. CanLoadScene was also asked about
    // this name and adds none.
    EXPECT_EQ(sink->Count("Scene Nowhere cannot be loaded: no scene of that name"), 3);
    EXPECT_EQ(world.activeSceneName(), "Menu");
    EXPECT_NE(world.FindObject("Menu"), nullptr);
}

TEST_F(SceneLoadTest, TheSceneSingletonIsFoundOnceAndForgottenWhenTheSceneIsReplaced) {
    Director* first = world.Singleton<Director>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->level, 0);

    // Remembered, even where a fresh lookup would no longer find it.
    first->gameObject().SetActive(false);
    // FindFirst passes over inactive objects, so the next line can succeed only through the
    // remembered pointer.
    EXPECT_EQ(world.FindFirst<Director>(), nullptr);
    EXPECT_EQ(world.Singleton<Director>(), first);

    world.LoadScene("Level");
    world.Frame();
    Director* second = world.Singleton<Director>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->level, 1);

    // None in the scene: nothing is remembered, so a later one is found.
    world.Destroy(&second->gameObject());
    // The destroy takes effect at the end of the frame; before that the second director would
    // still be there.
    world.Frame();
    EXPECT_EQ(world.Singleton<Director>(), nullptr);
    Director* third = world.CreateObject("Late")->AddComponent<Director>();
    EXPECT_EQ(world.Singleton<Director>(), third);
}

} // namespace
} // namespace lr
