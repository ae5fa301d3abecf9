/*
 * Builds a small level in code and runs it frame by frame under scripted input. The constructor
 * hooks up the log, input and audio, then boots a scene whose builder, Build, creates the objects
 * and stores pointers to them in the struct. Start sets the game going, after which Press, MoveTo
 * and Release each queue one pointer event for the coming frame and run that frame, so results can
 * be read as soon as they return. Pointer input sent before Start does not steer, because the
 * rider is still frozen.
 */
#pragma once

// A small level for the rider's tests: a road of 40-unit chunks whose path runs from z = 2 to z = 38 of each
// chunk, the level run controller, the screens, the vibration manager and a rider with the parts it switches.

#include "level/GameController.h"
#include "level/UIManager.h"
#include "platform/PlatformServices.h"
#include "platform/core/CaptureSink.h"
#include "platform/core/ScriptedInput.h"
#include "platform/core/World.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/media/AudioSystem.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/NullAudioBackend.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/sdk/HapticsSdk.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "player/LaneRunner.h"
#include "road/ChunkGenerator.h"
#include "settings/VibrationManager.h"

#include <algorithm>
#include <memory>

namespace lr::test {

// The scene builder registered in the constructor captures this, so the object has to stay at one
// address for as long as its world may load the scene.
struct RiderScene {
    static constexpr float kChunkLength = 40.0f;
    static constexpr float kPathStart = 2.0f; // of each chunk, in z
    static constexpr float kPathEnd = 38.0f;
    static constexpr float kSceneSpeed = 15.0f; // the follower's designer speed
    // The borders are not mirror images, so a mix-up of left and right shows in the rider's final
    // x.
    static constexpr float kLeftBorder = -6.0f;
    static constexpr float kRightBorder = 7.5f;

    World world{7};
    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
    std::shared_ptr<ScriptedInput> input = std::make_shared<ScriptedInput>();
    std::shared_ptr<NullAudioBackend> audio = std::make_shared<NullAudioBackend>();

    // These are borrowed: the world owns the objects. Build fills them in while the constructor
    // body runs, after these null defaults have been applied.
    LaneRunner* rider = nullptr;
    SplineFollower* follower = nullptr;
    GameController* controller = nullptr;
    UIManager* screens = nullptr;
    ChunkGenerator* road = nullptr;
    Animator* anim = nullptr;
    GameObject* sphere = nullptr;
    GameObject* sphereVisual = nullptr;
    GameObject* lightning = nullptr;
    GameObject* body = nullptr;
    MeshRenderer* bodyMesh = nullptr;
    MeshRenderer* bikeMesh = nullptr;
    SpriteRenderer* shadow = nullptr;
    GameObject* reviveParticle = nullptr;
    CapsuleCollider* capsule = nullptr;

    RiderScene() {
        // Sink, input source, audio backend and platform flag all go in before Boot, so the
        // scene's own start-up already meets them.
        world.log().AddSink(log);
        RegisterPlatformServices(world);
        world.SetInputSource(input);
        world.System<AudioSystem>().SetBackend(audio);
        world.System<HapticsSdk>().isMobilePlatform = true; // so that the long vibration is recorded
        world.scenes().Register("Level", [this](World& w) { Build(w); });
        world.Boot("Level");
        world.Frame(); // the scene-start steps run; the rider is frozen until the game starts
    }

    void Build(World& w) {
        GameObject* chunk = w.CreateTemplate("Chunk");
        w.CreateObject("Path", &chunk->transform())
            ->AddComponent<SplinePath>(std::vector<glm::vec3>{{0, 0, kPathStart}, {0, 0, kPathEnd}});
        // A flat quad of two triangles sharing a diagonal, 16 units wide. Its edges at x = -8 and
        // 8 lie outside both borders, with half a unit to spare on the right (8 - 7.5).
        w.CreateObject("Road", &chunk->transform())
            ->AddComponent<MeshCollider>(
                std::vector<glm::vec3>{{-8, 0, 0}, {8, 0, 0}, {8, 0, kChunkLength}, {-8, 0, kChunkLength}},
                std::vector<uint32_t>{0, 1, 2, 0, 2, 3});

        GameObject* explosion = w.CreateTemplate("Explosion");
        explosion->AddComponent<SpriteRenderer>("explosion");

        GameObject* riderObject = w.CreateObject("Rider");
        riderObject->SetTag("Player");
        follower = riderObject->AddComponent<SplineFollower>();
        follower->followSpeed = kSceneSpeed;
        follower->applyPositionX = false; // the rider steers its own world x
        capsule = riderObject->AddComponent<CapsuleCollider>(0.5f, 2.0f, 1, glm::vec3(0, 1, 0));
        auto* source = riderObject->AddComponent<AudioSource>();
        anim = riderObject->AddComponent<Animator>();
        rider = riderObject->AddComponent<LaneRunner>();

        // The visible mesh sits on a child, so it can be switched off while the sphere object
        // itself stays active.
        sphere = w.CreateObject("ImmortalSphere", &riderObject->transform());
        sphereVisual = w.CreateObject("SphereVisual", &sphere->transform());
        sphereVisual->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveKind::Sphere));
        lightning = w.CreateObject("Lightning", &riderObject->transform());
        // Off from the outset, so a test that finds it on knows it was switched on during play.
        lightning->SetActive(false);
        body = w.CreateObject("Body", &riderObject->transform());
        bodyMesh = body->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveKind::Capsule));
        bikeMesh = w.CreateObject("Bike", &riderObject->transform())
                       ->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveKind::Box));
        shadow = w.CreateObject("Shadow", &riderObject->transform())->AddComponent<SpriteRenderer>("shadow");
        reviveParticle = w.CreateObject("ReviveParticle", &riderObject->transform());
        reviveParticle->SetActive(false);

        // The borders are the only tuning numbers set here. Speeds and times keep LaneRunner's own
        // defaults, so read them from the rider instead of writing them into a test.
        rider->src = source;
        rider->damage = AudioClip::Tone("damage", 220.0f, 0.2f).Share();
        rider->revive = AudioClip::Tone("revive", 660.0f, 0.3f).Share();
        rider->anim = anim;
        rider->follower = follower;
        rider->LeftEdgeBorder = kLeftBorder;
        rider->RightEdgeBorder = kRightBorder;
        rider->ImmortalSphere = sphere;
        rider->ImmortalSphereRenderer = sphereVisual;
        rider->lightningParticles = lightning;
        rider->characterObject = body;
        rider->Explosion = explosion;
        rider->ReviveParticle = reviveParticle;

        GameObject* generatorObject = w.CreateObject("ChunkGenerator");
        road = generatorObject->AddComponent<ChunkGenerator>();
        // With a single entry, the generator has just one kind of chunk to lay.
        road->chunks.emplace_back(chunk);

        GameObject* panels = w.CreateObject("Canvas");
        auto panel = [&](const char* name, bool shown) {
            GameObject* made = w.CreateObject(name, &panels->transform());
            made->SetActive(shown);
            return made;
        };
        screens = w.CreateObject("UIManager")->AddComponent<UIManager>();
        screens->startMenuUI = panel("startMenuUI", true);
        screens->gameOverUI = panel("gameOverUI", false);
        screens->pauseUI = panel("pauseUI", false);
        screens->ingameUI = panel("ingameUI", false);

        controller = w.CreateObject("GameController")->AddComponent<GameController>();
        controller->laneRunner = rider;
        controller->splineFollower = follower;

        w.CreateObject("VibrationManager")->AddComponent<VibrationManager>();
    }

    // The clock gives the frame already run. After frame 5 an event must be stamped 6 to be read
    // by the next world.Frame().
    int64_t next() const { return world.clock().frame() + 1; }

    void Start() {
        controller->StartGame();
        world.Frame();
    }

    // Holds mouse button `button` down at x in the next frame.
    void Press(float x, int button = 0) {
        // The first frame of a press only sets the anchor; steering needs a MoveTo after it.
        input->Down(next(), x, 500.0f, button);
        world.Frame();
    }
    // The drag counts from the press point, not from the last position: Press(200), MoveTo(300),
    // MoveTo(310) steers by 100 pixels and then by 110. It goes on steering in every further frame
    // until the release or a border.
    void MoveTo(float x) {
        input->Move(next(), x, 500.0f);
        world.Frame();
    }
    // Pass the button that was pressed; the default would leave a held button 1 down.
    void Release(int button = 0) {
        input->Up(next(), button);
        world.Frame();
    }

    // The follower does not apply x, so a change here comes from steering and not from the path.
    float x() const { return rider->transform().position().x; }

    // Counts over the whole recorded list, not just the last frame, so compare the counts before
    // and after an action to see what it caused.
    int Haptics(HapticKind kind) {
        const auto& requests = world.System<HapticsSdk>().requests();
        return static_cast<int>(std::count_if(requests.begin(), requests.end(),
                                              [&](const HapticsSdk::Request& r) { return r.kind == kind; }));
    }
};

} // namespace lr::test
