#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/ContactKinds.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/GameClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneRegistry.h"
#include "platform/core/Service.h"
#include "platform/core/Store.h"
#include "platform/core/TypeName.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace lr {

// The progress of an asynchronous scene load.
class SceneLoad {
public:
    explicit SceneLoad(std::string sceneName) : _sceneName(std::move(sceneName)) {}
    const std::string& sceneName() const { return _sceneName; }
    bool isDone() const { return _done; }
    float progress() const { return _done ? 1.0f : 0.0f; }

private:
    friend class World;
    std::string _sceneName;
    bool _done = false;
};

// The engine runtime: the live scene and its templates, the objects kept across scenes, the frame loop, time,
// input, routines, the stored settings, the log and the random generator.
//
// A frame (Frame()) is one tick of 1/60 s of real time, in this fixed order:
//   1. take the input snapshot of this frame (systems' AfterInput follows)
//   2. run pending OnSceneStart steps
//   3. run the fixed physics steps that are due (systems' FixedStep; contacts follow each step)
//   4. OnFrame steps, in creation order
//   5. resume routines whose wait is over
//   6. advance spline followers and tweens (systems' Animate)
//   7. OnLateFrame steps
//   8. draw (the window's draw hook, if any)
//   9. resume routines waiting for the end of the frame
//  10. run the work posted for this frame (World::Post, FrameTicket), in the order it was reserved
//  11. carry out pending destroys, then a pending scene load
class World {
public:
    explicit World(uint64_t seed = 0);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    GameClock& clock() { return _clock; }
    const GameClock& clock() const { return _clock; }
    const Input& input() const { return _input; }
    Log& log() { return _log; }
    Store& store() { return _store; }
    Random& random() { return _random; }
    SceneRegistry& scenes() { return _scenes; }
    RoutineScheduler& routines() { return _routines; }
    // The kinds of object that behaviours' contact interests name in this world.
    ContactKinds& contactKinds() { return _contactKinds; }
    const ContactKinds& contactKinds() const { return _contactKinds; }

    // --- Objects ---------------------------------------------------------------------------------------------
    // A new live object, at the root or under `parent` (keeping its local pose at zero). Under a template parent
    // the object is part of that template.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // The root of a new template, held outside the live scene.
    GameObject* CreateTemplate(std::string name);

    // Deep-copies `original` (a template or a live object) into the live scene. Handles inside the copied
    // hierarchy that point inside it are pointed at the copies; others stay. The copy's OnCreate steps run inside
    // this call when it is active; its OnSceneStart steps run before its first frame.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                            Transform* parent = nullptr);
    // Copies the component's object and returns the copy's matching component.
    template <class T> T* Instantiate(const T& component, Transform* parent = nullptr) {
        return static_cast<T*>(CopyOf(component, *Instantiate(component.gameObject(), parent)));
    }
    template <class T>
    T* Instantiate(const T& component, glm::vec3 position, glm::quat rotation, Transform* parent = nullptr) {
        return static_cast<T*>(CopyOf(component, *Instantiate(component.gameObject(), position, rotation, parent)));
    }

    // Destroys at the end of the frame, or at the end of the first frame at least `delaySeconds` game seconds
    // later. Children go with their parent. Handles read as gone once it is carried out.
    void Destroy(GameObject* object, float delaySeconds = 0.0f);
    void Destroy(Component* component, float delaySeconds = 0.0f);

    // The root object survives scene replacement.
    void KeepAcrossScenes(GameObject& object);

    // --- Lookups over live, active objects (and kept ones), in creation order ---------------------------------
    template <class T> T* FindFirst(bool includeInactive = false) const {
        for (const auto& object : _objects) {
            if (!Findable(*object, includeInactive))
                continue;
            if (T* found = object->GetComponent<T>())
                return found;
        }
        return nullptr;
    }
    template <class T> std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& object : _objects) {
            if (!Findable(*object, includeInactive))
                continue;
            for (T* component : object->GetComponents<T>())
                found.push_back(component);
        }
        return found;
    }
    GameObject* FindObject(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;

    // The scene's one instance of a manager: found on first access, remembered until the scene is replaced.
    template <class T> T* Singleton() {
        RefBase& cached = _singletons[std::type_index(typeid(T))];
        if (auto* object = cached.object())
            return static_cast<T*>(static_cast<Component*>(object));
        T* found = FindFirst<T>();
        cached.Retarget(found);
        return found;
    }

    int liveObjectCount() const;
    int templateCount() const;
    // Objects made since the world began, templates and copies included: a watcher that keeps its own list of
    // objects knows from it when there may be new ones to find.
    uint64_t objectsMade() const { return _nextSerial - 1; }

    // --- Scenes ----------------------------------------------------------------------------------------------
    // Builds a scene at once. Use it to start the world, before the first frame.
    bool Boot(std::string_view name);
    // Replaces the current scene at the end of this frame. Unknown names are logged and ignored.
    void LoadScene(std::string_view name);
    // Replaces the current scene at the end of a later frame. Null (and a log line) for an unknown name.
    std::shared_ptr<const SceneLoad> LoadSceneAsync(std::string_view name);
    bool CanLoadScene(std::string_view name) const { return _scenes.Has(name); }
    const std::string& activeSceneName() const { return _activeScene; }

    // --- Frames ----------------------------------------------------------------------------------------------
    void Frame();
    void RunFrames(int count);
    // Runs as many frames as fit in `realSeconds` (rounded to whole frames).
    void Advance(double realSeconds);

    void SetInputSource(std::shared_ptr<InputSource> source) { _inputSource = std::move(source); }
    InputSource* inputSource() const { return _inputSource.get(); }
    // Sees every input event of every frame, whatever its source (for recording).
    void SetInputObserver(std::function<void(int64_t frame, const InputEvent&)> observer) {
        _inputObserver = std::move(observer);
    }
    // Finds the screen centre of a named UI control, for "press" events.
    void SetControlLocator(std::function<std::optional<glm::vec2>(std::string_view)> locator) {
        _controlLocator = std::move(locator);
    }
    void SetDrawHook(std::function<void()> draw) { _drawHook = std::move(draw); }

    // --- Work handed over from other threads ------------------------------------------------------------------
    // Work reaches the main thread at a frame fixed when it is asked for, never at a time on a clock, so a replay
    // applies it at the same frame whatever the other threads did. Both calls are for the main thread; the next
    // posted-work step is this frame's step 10 if it is still to come, else the next frame's.
    //
    // A ticket for work that another thread will post, due `framesAhead` frames after the next posted-work step.
    // At that frame the main thread waits for the ticket to close (see MainThreadQueue for the limit).
    FrameTicket Reserve(int framesAhead = 0);
    // Runs `work` in the posted-work step `framesAhead` frames after the next one.
    void Post(std::function<void()> work, int framesAhead = 0);
    MainThreadQueue& postQueue() { return _posted; }

    // True while the world is being destroyed: objects get their disable and destroy steps and nothing else.
    bool tearingDown() const { return _tearingDown; }

    // --- Services ---------------------------------------------------------------------------------------------
    // Makes and registers the world's service of type T, as T(world, args...). Whoever builds a world registers
    // every service its objects will use, once each, before the first frame, in the order they are to be made
    // (and, for frame systems of equal order, stepped); they go in the reverse order when the world ends.
    template <class T, class... Args> T& Register(Args&&... args) {
        static_assert(std::is_base_of_v<Service, T>, "services derive from Service");
        assert(!FindSystem<T>() && "each service is registered once");
        auto service = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& made = *service;
        AddService(std::type_index(typeid(T)), std::move(service));
        return made;
    }
    // The registered service of type T. Asking for one that was never registered is a mistake in the code that
    // built the world: the program says which and stops.
    template <class T> T& System() const {
        T* found = FindSystem<T>();
        if (!found)
            MissingService(TypeName(typeid(T)));
        return *found;
    }
    // The registered service of type T, or null.
    template <class T> T* FindSystem() const {
        auto it = _servicesByType.find(std::type_index(typeid(T)));
        return it == _servicesByType.end() ? nullptr : static_cast<T*>(it->second);
    }

    // --- Physics delivery: contact callbacks to every behaviour of an active object; none while the world ends
    // `object` is told of its contact with `other` (the object of the contact's other collider). A behaviour that
    // names the objects whose contacts it hears (Behaviour::ContactsHeard) is told of no others.
    void SendContactEnter(GameObject& object, const GameObject& other, const Contact& contact);
    void SendTriggerEnter(GameObject& object, Collider& other);
    void SendTriggerExit(GameObject& object, Collider& other);

    // --- Called by objects, transforms and behaviours; not for gameplay --------------------------------------
    void OnActiveChanged(GameObject& object, bool wasActiveInHierarchy);
    void OnComponentAdded(GameObject& object, Component& component);
    void OnEnabledChanged(Behaviour& behaviour);

private:
    struct PendingDestroy {
        RefBase target;
        double due; // game time
    };
    struct PendingLoad {
        std::string name;
        int64_t dueFrame;
        std::shared_ptr<SceneLoad> operation; // null for a load at the end of this frame
    };
    using CloneMap = std::unordered_map<const Object*, Object*>;

    GameObject* MakeObject(std::string name, bool isTemplate);
    GameObject* CopyTree(const GameObject& original, Transform* parent, CloneMap& map);
    GameObject* InstantiateWith(const GameObject& original, Transform* parent, const glm::vec3* position,
                                const glm::quat* rotation);
    Component* CopyOf(const Component& component, GameObject& copy) const;
    bool Findable(const GameObject& object, bool includeInactive) const;
    bool Reachable(const GameObject& object) const;
    void Refresh(Behaviour& behaviour);
    void Enlist(Behaviour& behaviour);
    void RunFrameSteps(const std::vector<Behaviour*>& behaviours, const char* step, void (Behaviour::*run)());
    void Activate(const std::vector<GameObject*>& objects);
    void RunStarts();
    void ApplyInput();
    void RunPhysics();
    void CarryOutDestroys();
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void Purge();
    void Replace(const std::string& name);
    void AddService(std::type_index type, std::unique_ptr<Service> service);
    [[noreturn]] static void MissingService(const std::string& type);
    const std::vector<FrameSystem*>& SystemsNow();
    int64_t RequestFrame() const;
    int64_t PostFrame() const;
    bool OnMainThread() const { return std::this_thread::get_id() == _mainThread; }

    template <class Step> void Call(Behaviour& behaviour, const char* step, Step&& run);

    GameClock _clock;
    Input _input;
    Log _log;
    Store _store{_log};
    Random _random;
    ContactKinds _contactKinds;
    SceneRegistry _scenes;
    RoutineScheduler _routines{_clock, _log};

    std::vector<std::shared_ptr<GameObject>> _objects;   // live and kept objects, creation order
    std::vector<std::shared_ptr<GameObject>> _templates; // template objects
    // Live behaviours whose classes have a frame step / a late frame step, in creation order.
    std::vector<Behaviour*> _frameBehaviours;
    std::vector<Behaviour*> _lateFrameBehaviours;
    std::vector<Ref<Behaviour>> _startQueue;
    std::vector<PendingDestroy> _destroyQueue;
    std::vector<PendingLoad> _pendingLoads; // in the order asked for
    std::unordered_map<std::type_index, RefBase> _singletons;
    std::vector<std::unique_ptr<Service>> _services; // registration order
    std::unordered_map<std::type_index, Service*> _servicesByType;
    std::vector<FrameSystem*> _systems;    // the frame systems among them, in phase order
    std::vector<FrameSystem*> _systemsNow; // the systems of the phase being run

    MainThreadQueue _posted;

    bool _inFrame = false;
    bool _postedRun = false; // this frame's posted-work step has begun
    bool _tearingDown = false;
    std::thread::id _mainThread = std::this_thread::get_id();
    int _building = 0;               // >0 while a scene builder runs
    std::vector<GameObject*> _built; // objects a running builder made, activated when it returns
    bool _purgeNeeded = false;
    uint64_t _nextSerial = 1;
    std::string _activeScene;
    double _physicsAccumulator = 0.0; // game seconds not yet stepped

    std::shared_ptr<InputSource> _inputSource;
    std::function<void(int64_t, const InputEvent&)> _inputObserver;
    std::function<std::optional<glm::vec2>(std::string_view)> _controlLocator;
    std::function<void()> _drawHook;
    std::vector<InputEvent> _frameEvents;
};

} // namespace lr
