/*
 * Owns the objects, templates and services of a running game and drives them frame by frame. New
 * objects are enlisted in the frame lists and brought to life by Refresh, which decides from flags
 * which lifecycle step a behaviour is owed. Frame runs the phases in a fixed order and leaves
 * requested destroys and scene loads to the end, when no frame list is being walked. Destroying
 * has two stages: DestroyNow runs the teardown steps and sets flags, and Purge later clears the
 * raw pointers and frees the memory. While a scene is being built, activation is held back until
 * the builder is done.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>

namespace lr {

namespace {
// Slack for comparing summed times, so that rounding does not put off by a frame a step or destroy
// that is due just now.
constexpr double kTimeEpsilon = 1e-6;
// A long frame at a tiny physics step would otherwise run an unbounded number of steps.
constexpr int kMaxPhysicsStepsPerFrame = 16;

// Lists parents before their children. Callers walk this snapshot rather than the live hierarchy,
// which lifecycle steps may change under them.
void CollectTree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().children())
        CollectTree(child->gameObject(), out);
}
} // namespace

World::World(uint64_t seed) : _random(seed) {}

World::~World() {
    // Ending the world ends every object, with their disable and destroy steps, before the services go.
    _tearingDown = true;
    // Gathered first because a teardown step may create objects, and growing _objects would break
    // a loop running over it.
    std::vector<GameObject*> roots;
    for (auto* list : {&_objects, &_templates}) {
        for (const auto& object : *list) {
            if (!object->transform().parent())
                roots.push_back(object.get());
        }
    }
    for (GameObject* root : roots)
        DestroyNow(*root);
    Purge();
    // Both containers hold raw pointers into _services, so they are emptied before the services
    // are freed.
    _systems.clear();
    _servicesByType.clear();
    while (!_services.empty())
        _services.pop_back(); // the last made goes first
}

// --- Objects -------------------------------------------------------------------------------------------------

GameObject* World::MakeObject(std::string name, bool isTemplate) {
    auto object = std::make_shared<GameObject>(*this, std::move(name), isTemplate);
    object->_serial = _nextSerial++;
    GameObject* raw = object.get();
    (isTemplate ? _templates : _objects).push_back(std::move(object));
    // During a scene build the flag makes Refresh pass the object over; Replace clears it and
    // activates what is in _built. Templates need neither, as Refresh ignores them.
    if (_building > 0 && !isTemplate) {
        raw->_awaitingActivation = true;
        _built.push_back(raw);
    }
    return raw;
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
    // An object made under a template becomes part of that template, which keeps SetParent's rule
    // that the two kinds do not mix.
    bool isTemplate = parent && parent->gameObject().isTemplate();
    GameObject* object = MakeObject(std::move(name), isTemplate);
    if (parent)
        object->transform().SetParent(parent, false);
    return object;
}

GameObject* World::CreateTemplate(std::string name) {
    return MakeObject(std::move(name), true);
}

// Copies one object, then its children by recursion, and notes in the map which copy stands for
// which original object, transform and component. The copies are live objects even when the
// original is a template. No lifecycle step is run here; InstantiateWith or Replace sees to that
// once the tree is complete.
GameObject* World::CopyTree(const GameObject& original, Transform* parent, CloneMap& map) {
    GameObject* copy = MakeObject(original.name(), false);
    copy->_tag = original._tag;
    copy->_active = original._active;
    map[&original] = copy;
    Transform& transform = copy->transform();
    transform.SetLocalPosition(original.transform().localPosition());
    transform.SetLocalRotation(original.transform().localRotation());
    transform.SetLocalScale(original.transform().localScale());
    map[&original.transform()] = &transform;
    if (parent) {
        // Placed directly: lifecycle steps wait until the whole copy exists.
        transform._parent = parent;
        parent->_children.push_back(&transform);
    }
    // Starts at 1 because index 0 is the transform, whose values were copied above. Destroyed
    // components are left out, so positions in the copy can differ from those in the original;
    // CopyOf allows for that.
    for (size_t i = 1; i < original._components.size(); ++i) {
        const Component& source = *original._components[i];
        if (source._destroyed)
            continue;
        assert(source._cloner && "this component cannot be copied");
        if (!source._cloner)
            continue;
        std::shared_ptr<Component> component = source._cloner(source);
        component->_gameObject = copy;
        // Keeping the cloner lets the copy be copied in its turn.
        component->_cloner = source._cloner;
        map[&source] = component.get();
        // Enlisting early is harmless: RunFrameSteps passes over a behaviour that is not yet live
        // and started.
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
            Enlist(*behaviour);
        copy->_components.push_back(std::move(component));
    }
    // The components were pushed straight into the list, so what the object derives from them is
    // brought up to date once, after the last.
    copy->RefreshPhysicsCallbacks();
    for (Transform* child : original.transform().children())
        CopyTree(child->gameObject(), &transform, map);
    return copy;
}

// Copies a tree, redirects its inner handles, places it and only then activates it, so that the
// first OnCreate finds a complete hierarchy in its final position.
GameObject* World::InstantiateWith(const GameObject& original, Transform* parent, const glm::vec3* position,
                                   const glm::quat* rotation) {
    assert(!(parent && parent->gameObject().isTemplate()) && "copies go into the live scene");
    CloneMap map;
    GameObject* copy = nullptr;
    {
        CloneScope scope;
        // The copy is made without a parent and linked further down. If `parent` lay inside the
        // original, linking first would make CopyTree meet its own copy among the children and go
        // on without end.
        copy = CopyTree(original, nullptr, map);
        // Handles that point inside the copied hierarchy now point at the copies.
        for (RefBase* ref : scope.refs()) {
            // The map is complete only now, after the whole tree was copied. A handle to something
            // outside the tree is not in the map and keeps its target.
            auto it = map.find(ref->object());
            if (it != map.end())
                ref->Retarget(it->second);
        }
    }
    Transform& transform = copy->transform();
    // Linked by hand rather than through SetParent, which would call OnActiveChanged before the
    // copy is placed. The new transform starts out of date, so its world pose will be worked out
    // under this parent.
    if (parent) {
        transform._parent = parent;
        parent->_children.push_back(&transform);
    }
    // These are world values and convert through the parent, so they come after the link. Without
    // them the copy keeps the original's local pose under its new parent.
    if (position)
        transform.SetPosition(*position);
    if (rotation)
        transform.SetRotation(*rotation);
    // During a scene build MakeObject has already put the copies in _built, and Replace activates
    // them.
    if (_building == 0) {
        std::vector<GameObject*> tree;
        CollectTree(*copy, tree);
        Activate(tree);
    }
    return copy;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
    return InstantiateWith(original, parent, nullptr, nullptr);
}

GameObject* World::Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation, Transform* parent) {
    return InstantiateWith(original, parent, &position, &rotation);
}

// Finds the counterpart by position, with j counting the components that CopyTree did not skip. If
// the original holds a transform, a destroyed component and B, then B is at i = 2 but at j = 1 in
// the copy. This holds only while neither list has changed since the copying.
Component* World::CopyOf(const Component& component, GameObject& copy) const {
    const auto& originals = component.gameObject()._components;
    for (size_t i = 0, j = 0; i < originals.size(); ++i) {
        if (originals[i]->_destroyed)
            continue;
        if (originals[i].get() == &component)
            return copy._components[j].get();
        ++j;
    }
    assert(false && "component not found on its own object");
    return nullptr;
}

// Queues the destroy for CarryOutDestroys, so the object stays usable for the rest of the frame's
// phases. A due time of -1 means at the next opportunity; otherwise it is game time. The queue
// holds a handle because the target may go by another way before its time comes.
void World::Destroy(GameObject* object, float delaySeconds) {
    if (!object || object->_destroyed)
        return;
    // A delayed destroy leaves the object unmarked while it waits.
    if (delaySeconds <= 0.0f)
        object->_destroyPending = true;
    _destroyQueue.push_back({RefBase(object), delaySeconds <= 0.0f ? -1.0 : _clock.time() + delaySeconds});
}

void World::Destroy(Component* component, float delaySeconds) {
    if (!component || component->_destroyed)
        return;
    // An object without a transform would break the code here that calls transform()
    // unconditionally, Purge and CollectTree among it.
    if (dynamic_cast<Transform*>(component)) {
        _log.Write("Cannot destroy the transform of " + component->gameObject().name() + "; destroy the object");
        return;
    }
    _destroyQueue.push_back({RefBase(component), delaySeconds <= 0.0f ? -1.0 : _clock.time() + delaySeconds});
}

void World::KeepAcrossScenes(GameObject& object) {
    assert(!object.isTemplate() && "templates belong to their scene");
    // The flag goes on the root because Replace looks only at roots. It keeps the tree as it
    // stands at a scene change: an object moved from here to an unmarked root goes with that root.
    object.transform().root().gameObject()._persistent = true;
}

bool World::Findable(const GameObject& object, bool includeInactive) const {
    return !object._destroyed && (includeInactive || object.activeInHierarchy());
}

// Gives the earliest created match among active objects. Templates are in a list of their own and
// are not found, while an object whose destroy is still queued is.
GameObject* World::FindObject(std::string_view name) const {
    for (const auto& object : _objects) {
        if (Findable(*object, false) && object->name() == name)
            return object.get();
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& object : _objects) {
        if (Findable(*object, false) && object->CompareTag(tag))
            return object.get();
    }
    return nullptr;
}

int World::liveObjectCount() const {
    // Destroyed objects stay in the list until Purge, so the size of the list would count too
    // many. Inactive objects are included.
    return static_cast<int>(
        std::count_if(_objects.begin(), _objects.end(), [](const auto& o) { return !o->_destroyed; }));
}

int World::templateCount() const {
    return static_cast<int>(
        std::count_if(_templates.begin(), _templates.end(), [](const auto& o) { return !o->_destroyed; }));
}

// --- Lifecycle -----------------------------------------------------------------------------------------------

template <class Step> void World::Call(Behaviour& behaviour, const char* step, Step&& run) {
    // An exception ends only the step that threw it; the caller goes on with the next behaviour.
    // Callers set their flags before the call, so a step that failed is not run again.
    try {
        run();
    } catch (const std::exception& e) {
        _log.Write(std::string("Error in ") + step + " of " + behaviour.gameObject().name() + ": " + e.what());
    } catch (...) {
        _log.Write(std::string("Error in ") + step + " of " + behaviour.gameObject().name());
    }
}

// Compares what a behaviour has been through with what should hold now, and runs the steps that
// are missing. It can be called at any change and does nothing when the state already fits. A step
// may itself cause another Refresh of the same behaviour, so each flag is set before its step
// runs.
void World::Refresh(Behaviour& behaviour) {
    GameObject& object = behaviour.gameObject();
    if (object._isTemplate || object._destroyed || behaviour._destroyed)
        return;
    if (object._awaitingActivation)
        return;
    if (!object.activeInHierarchy()) {
        if (behaviour._live) {
            behaviour._live = false;
            Call(behaviour, "OnDisable", [&] { behaviour.OnDisable(); });
        }
        return;
    }
    // OnCreate does not depend on _enabled: a disabled behaviour on an active object is created
    // but gets no OnEnable.
    if (!behaviour._created) {
        behaviour._created = true;
        Call(behaviour, "OnCreate", [&] { behaviour.OnCreate(); });
    }
    // OnCreate may have changed what holds now.
    bool shouldLive = behaviour._enabled && !behaviour._destroyed && !object._destroyed && object.activeInHierarchy();
    if (shouldLive && !behaviour._live) {
        behaviour._live = true;
        Call(behaviour, "OnEnable", [&] { behaviour.OnEnable(); });
        // OnSceneStart comes once in a lifetime, so later enables do not queue it again;
        // _startQueued prevents a second entry when the behaviour is switched off and on before
        // RunStarts.
        if (!behaviour._started && !behaviour._startQueued) {
            behaviour._startQueued = true;
            _startQueue.emplace_back(&behaviour);
        }
    } else if (!shouldLive && behaviour._live) {
        behaviour._live = false;
        Call(behaviour, "OnDisable", [&] { behaviour.OnDisable(); });
    }
}

// Finishes OnCreate and OnEnable of one behaviour before going to the next, in the order of the
// given objects. A step can thus rely on the objects before its own being awake, but not on those
// after it.
void World::Activate(const std::vector<GameObject*>& objects) {
    // Handles, not pointers: an earlier object's OnCreate may destroy a later one outright (scene teardown).
    std::vector<Ref<Behaviour>> behaviours;
    for (GameObject* object : objects) {
        for (const auto& component : object->_components) {
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
                behaviours.emplace_back(behaviour);
        }
    }
    for (const Ref<Behaviour>& behaviour : behaviours) {
        if (Behaviour* b = behaviour.get())
            Refresh(*b);
    }
}

void World::OnActiveChanged(GameObject& object, bool wasActiveInHierarchy) {
    // What counts is the state in the hierarchy: switching an object on under an inactive parent
    // changes nothing and ends here.
    if (object._isTemplate || object.activeInHierarchy() == wasActiveInHierarchy)
        return;
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    bool nowActive = object.activeInHierarchy();
    // A member below a switched-off one does get past the check that follows, but Refresh finds it
    // still inactive and not live, and leaves it alone.
    for (GameObject* member : tree) {
        // Members that are themselves switched off did not change.
        if (member != &object && !member->activeSelf())
            continue;
        for (Behaviour* behaviour : member->GetComponents<Behaviour>()) {
            // Routines end before Refresh runs OnDisable, so a routine started in OnDisable is not
            // stopped by this call.
            if (!nowActive)
                _routines.StopAll(*behaviour);
            Refresh(*behaviour);
        }
    }
}

// On an active object OnCreate and OnEnable run before this returns. On an object still awaiting
// activation the behaviour is only enlisted, and Refresh holds the steps back.
void World::OnComponentAdded(GameObject& object, Component& component) {
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    if (!behaviour || object._isTemplate)
        return;
    Enlist(*behaviour);
    Refresh(*behaviour);
}

// Into the frame lists its class takes part in, in creation order.
void World::Enlist(Behaviour& behaviour) {
    // A behaviour stays listed while it is disabled; RunFrameSteps checks its state each time, and
    // Purge takes it out once destroyed.
    if (behaviour._hasFrame)
        _frameBehaviours.push_back(&behaviour);
    if (behaviour._hasLateFrame)
        _lateFrameBehaviours.push_back(&behaviour);
}

void World::OnEnabledChanged(Behaviour& behaviour) {
    Refresh(behaviour);
}

void World::RunStarts() {
    // Steps that start further behaviours (a copy made in OnSceneStart) are served in the same pass.
    while (!_startQueue.empty()) {
        // The batch is swapped out because OnSceneStart may add to _startQueue, which would upset
        // a loop over it. The outer loop then takes up what was added.
        std::vector<Ref<Behaviour>> queue;
        queue.swap(_startQueue);
        for (const Ref<Behaviour>& ref : queue) {
            Behaviour* behaviour = ref.get();
            if (!behaviour)
                continue;
            // Cleared before the checks: a behaviour that was disabled before its start is dropped
            // here, and its next OnEnable can queue it again.
            behaviour->_startQueued = false;
            if (behaviour->_started || !behaviour->_live || behaviour->_destroyed)
                continue;
            behaviour->_started = true;
            Call(*behaviour, "OnSceneStart", [&] { behaviour->OnSceneStart(); });
        }
    }
}

// --- Destroying ----------------------------------------------------------------------------------------------

void World::DestroyNow(GameObject& root) {
    // Ends a whole tree at once, parents before children, and leaves the memory to Purge. A second
    // call for the same object returns here.
    if (root._destroyed)
        return;
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    // The whole tree is marked before the first teardown step, so steps no longer find its members
    // by name or tag, and Refresh starts nothing new on them.
    for (GameObject* object : tree)
        object->_destroyed = true;
    for (GameObject* object : tree) {
        // By index: a teardown step may add components to its own object.
        for (size_t i = 0; i < object->_components.size(); ++i) {
            Component* component = object->_components[i].get();
            if (auto* behaviour = dynamic_cast<Behaviour*>(component)) {
                if (behaviour->_live) {
                    behaviour->_live = false;
                    Call(*behaviour, "OnDisable", [&] { behaviour->OnDisable(); });
                }
                _routines.StopAll(*behaviour);
                // OnDestroy pairs with OnCreate: a behaviour that never became active gets
                // neither.
                if (behaviour->_created)
                    Call(*behaviour, "OnDestroy", [&] { behaviour->OnDestroy(); });
            }
            // Also reached for components added by a teardown step, since the loop reads the size
            // anew each time. They were never created, as Refresh refuses a destroyed object.
            component->_destroyed = true;
        }
    }
    // Teardown steps may have started routines on behaviours of the tree; they end with their owners.
    for (GameObject* object : tree) {
        for (const auto& component : object->_components) {
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
                _routines.StopAll(*behaviour);
        }
    }
    // Only the root is cut loose; links inside the tree can stay, as both of their ends are freed
    // in the same Purge.
    if (Transform* parent = root.transform().parent()) {
        std::erase(parent->_children, &root.transform());
        root.transform()._parent = nullptr;
        root.transform().PoseChanged();
    }
    _purgeNeeded = true;
}

void World::DestroyNow(Component& component) {
    if (component._destroyed)
        return;
    // The same order as for a whole object: OnDisable if live, then the routines, then OnDestroy
    // if it was created. The owning object and its other components carry on.
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
        if (behaviour->_live) {
            behaviour->_live = false;
            Call(*behaviour, "OnDisable", [&] { behaviour->OnDisable(); });
        }
        _routines.StopAll(*behaviour);
        if (behaviour->_created)
            Call(*behaviour, "OnDestroy", [&] { behaviour->OnDestroy(); });
        _routines.StopAll(*behaviour); // any it started in its own teardown steps
    }
    component._destroyed = true;
    _purgeNeeded = true;
}

void World::CarryOutDestroys() {
    // Destroy steps may ask for more destroys; those due now are carried out in the same frame.
    for (;;) {
        std::vector<RefBase> due;
        // Takes out entries whose target is already gone along with those now due. The due ones
        // move to a vector of their own because the steps run by DestroyNow may add to
        // _destroyQueue.
        std::erase_if(_destroyQueue, [&](const PendingDestroy& pending) {
            if (!pending.target.alive())
                return true;
            if (pending.due >= 0.0 && _clock.time() + kTimeEpsilon < pending.due)
                return false;
            due.push_back(pending.target);
            return true;
        });
        if (due.empty())
            break;
        for (const RefBase& target : due) {
            // An earlier entry may have taken this target down with it. If the handle gives null,
            // both casts fail; if the object is merely marked, DestroyNow returns at once.
            Object* object = target.object();
            if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
                DestroyNow(*gameObject);
            } else if (auto* component = dynamic_cast<Component*>(object)) {
                DestroyNow(*component);
            }
        }
    }
    Purge();
}

// Frees what DestroyNow marked. Raw pointers and hierarchy links go first, the memory last. It
// must not run while a frame list is being walked, which is why Frame reaches it only after its
// phases.
void World::Purge() {
    if (!_purgeNeeded)
        return;
    // Cleared at the start, so that a destroy made during the purge asks for another one.
    _purgeNeeded = false;
    for (auto* list : {&_frameBehaviours, &_lateFrameBehaviours})
        std::erase_if(*list, [](const Behaviour* behaviour) { return behaviour->_destroyed; });
    // Keep the dead alive until every list is clean, then let them go together.
    std::vector<std::shared_ptr<Component>> deadComponents;
    std::vector<std::shared_ptr<GameObject>> deadObjects;
    for (auto* list : {&_objects, &_templates}) {
        for (const auto& object : *list) {
            // A teardown step may have moved a dying object under a live one, or a live one under a dying one;
            // no live transform may keep pointing at a freed one.
            Transform& transform = object->transform();
            // Unequal flags mean that one end of the link dies and the other lives. The survivor
            // becomes a root, or loses the dying child, and keeps its local values.
            if (transform._parent && transform._parent->gameObject()._destroyed != object->_destroyed) {
                std::erase(transform._parent->_children, &transform);
                transform._parent = nullptr;
                transform.PoseChanged();
            }
            // Components of a dead object need no sorting out; they go with it.
            if (object->_destroyed)
                continue;
            auto& components = object->_components;
            for (auto& component : components) {
                if (component->_destroyed)
                    deadComponents.push_back(component);
            }
            if (std::erase_if(components, [](const auto& component) { return component->_destroyed; }) > 0)
                object->RefreshPhysicsCallbacks();
        }
        std::erase_if(*list, [&](const auto& object) {
            if (!object->_destroyed)
                return false;
            deadObjects.push_back(object);
            return true;
        });
    }
    // Done while the dead are still held by the two vectors, so reading _destroyed through a
    // handle touches valid memory.
    std::erase_if(_startQueue, [](const Ref<Behaviour>& ref) { return !ref.get() || ref->_destroyed; });
    deadComponents.clear();
    deadObjects.clear();
}

// --- Scenes --------------------------------------------------------------------------------------------------

bool World::Boot(std::string_view name) {
    if (!_scenes.Has(name)) {
        _log.Write("Scene " + std::string(name) + " cannot be loaded: no scene of that name");
        return false;
    }
    // Takes effect before returning, unlike LoadScene, which waits for the end of a frame.
    Replace(std::string(name));
    return true;
}

void World::LoadScene(std::string_view name) {
    if (!_scenes.Has(name)) {
        _log.Write("Scene " + std::string(name) + " cannot be loaded: no scene of that name");
        return;
    }
    _pendingLoads.push_back(PendingLoad{std::string(name), RequestFrame(), nullptr});
}

// Returns null for an unknown scene. Otherwise the caller gets an operation that Frame marks done
// once the scene is built.
std::shared_ptr<const SceneLoad> World::LoadSceneAsync(std::string_view name) {
    if (!_scenes.Has(name)) {
        _log.Write("Scene " + std::string(name) + " cannot be loaded: no scene of that name");
        return nullptr;
    }
    auto operation = std::make_shared<SceneLoad>(std::string(name));
    // Due one frame later than LoadScene: asked for during frame 10, LoadScene is due in frame 10
    // and this in frame 11. Between frames 10 and 11 the two are due in 11 and 12.
    _pendingLoads.push_back(PendingLoad{std::string(name), RequestFrame() + 1, operation});
    return operation;
}

// Ends the current scene, apart from persistent roots, and builds the named one. The callers have
// checked that the name exists. OnCreate and OnEnable run in here, while OnSceneStart waits for
// RunStarts in the next frame.
void World::Replace(const std::string& name) {
    const SceneRegistry::Builder* builder = _scenes.Find(name);
    assert(builder);
    std::vector<GameObject*> roots;
    for (auto* list : {&_objects, &_templates}) {
        for (const auto& object : *list) {
            if (!object->_destroyed && !object->transform().parent() && !object->_persistent) {
                roots.push_back(object.get());
            }
        }
    }
    for (GameObject* root : roots)
        DestroyNow(*root);
    // Purged before building, so that the builder starts with only the surviving objects in the
    // lists.
    Purge();
    _singletons.clear();
    _activeScene = name;

    // While this is above zero, MakeObject collects new objects in _built and InstantiateWith does
    // not activate its copies. A builder that throws a standard exception is logged, and what it
    // had made by then still goes live.
    ++_building;
    try {
        (*builder)(*this);
    } catch (const std::exception& e) {
        _log.Write("Scene " + name + " failed to build: " + e.what());
    }
    // Lowered before Activate, so that copies made in an OnCreate are activated at once rather
    // than collected in _built with nobody to take them up.
    --_building;
    std::vector<GameObject*> built;
    built.swap(_built);
    // The flags are cleared on all the objects before the first step runs, so an OnCreate that
    // switches a later object on or off gets its proper effect.
    for (GameObject* object : built)
        object->_awaitingActivation = false;
    Activate(built);
}

// --- Frames --------------------------------------------------------------------------------------------------

void World::ApplyInput() {
    _input.BeginFrame();
    _frameEvents.clear();
    if (_inputSource)
        _inputSource->Poll(_clock.frame(), _frameEvents);
    for (const InputEvent& event : _frameEvents) {
        // The observer sees the event as it came from the source: a press still carries its
        // control's name, not a position.
        if (_inputObserver)
            _inputObserver(_clock.frame(), event);
        if (event.kind != InputEvent::Kind::Press) {
            _input.Apply(event);
            continue;
        }
        // A press names a control, and it is turned into a down and an up at that control's centre
        // within the same frame. Without a locator no control can be found, and the press is
        // logged and dropped.
        std::optional<glm::vec2> centre = _controlLocator ? _controlLocator(event.name) : std::nullopt;
        if (!centre) {
            _log.Write("Press " + event.name + ": no such control is shown");
            continue;
        }
        _input.Apply(InputEvent::Down(centre->x, centre->y));
        _input.Apply(InputEvent::Up());
    }
    for (FrameSystem* system : SystemsNow())
        system->AfterInput();
}

void World::RunPhysics() {
    // Time left over is carried to the next frame. With a frame of 0.05 and a step of 0.02, two
    // steps run and 0.01 stays.
    _physicsAccumulator += _clock.deltaTime();
    float step = _clock.fixedDeltaTime();
    int steps = 0;
    while (_physicsAccumulator + kTimeEpsilon >= step) {
        _physicsAccumulator -= step;
        // The 17th step is not run and the remaining time is thrown away. Carrying it over would
        // make the following frames hit the limit as well.
        if (++steps > kMaxPhysicsStepsPerFrame) {
            _physicsAccumulator = 0.0;
            break;
        }
        for (FrameSystem* system : SystemsNow())
            system->FixedStep(step);
    }
}

void World::Frame() {
    assert(OnMainThread() && "frames run on the thread that made the world");
    // The clock moves first, so the frame number used by input, posted work and loads below is
    // that of the frame now running.
    _clock.Tick();
    _inFrame = true;
    _postedRun = false;
    // 1-3: input, scene starts, physics.
    ApplyInput();
    RunStarts();
    RunPhysics();
    // 4: frame steps.
    RunFrameSteps(_frameBehaviours, "OnFrame", &Behaviour::OnFrame);
    // 5: routines whose wait is over.
    _routines.ResumeDue();
    // 6: followers and tweens.
    for (FrameSystem* system : SystemsNow())
        system->Animate(_clock.deltaTime());
    // 7: late frame steps.
    RunFrameSteps(_lateFrameBehaviours, "OnLateFrame", &Behaviour::OnLateFrame);
    // 8: draw.
    if (_drawHook)
        _drawHook();
    // 9: routines waiting for the end of the frame.
    _routines.ResumeEndOfFrame();
    // 10: work posted for this frame.
    _postedRun = true;
    // _postedRun is set before this call, so work posted by posted work belongs to the next frame
    // instead of a step that has already begun.
    _posted.Run(_clock.frame(), _log);
    // 11: destroys, then scene loads. Every load is carried out once due, in the order asked for; a later one
    // replaces the scene an earlier one built.
    CarryOutDestroys();
    while (true) {
        auto due = std::find_if(_pendingLoads.begin(), _pendingLoads.end(),
                                [&](const PendingLoad& load) { return load.dueFrame <= _clock.frame(); });
        if (due == _pendingLoads.end())
            break;
        // Moved out and erased before Replace, whose steps may request further loads and so
        // reallocate the vector. One asked for by LoadScene there is due in this same frame, and
        // the loop searches again to find it.
        PendingLoad load = std::move(*due);
        _pendingLoads.erase(due);
        Replace(load.name);
        // Set after the new scene's OnCreate and OnEnable steps, but before its OnSceneStart.
        if (load.operation)
            load.operation->_done = true;
    }
    _inFrame = false;
}

// By index, re-reading the size: a step may add behaviours (they wait for their start) or destroy some.
void World::RunFrameSteps(const std::vector<Behaviour*>& behaviours, const char* step, void (Behaviour::*run)()) {
    for (size_t i = 0; i < behaviours.size(); ++i) {
        Behaviour* behaviour = behaviours[i];
        // A behaviour enabled after RunStarts is live but not started, so its first frame step
        // comes in the next frame at the earliest. Destroyed entries are still valid to read, as
        // Purge comes after these phases.
        if (behaviour->_live && behaviour->_started && !behaviour->_destroyed)
            Call(*behaviour, step, [&] { (behaviour->*run)(); });
    }
}

// The frame a request made now belongs to: the running frame, or between frames the next one.
int64_t World::RequestFrame() const {
    return _inFrame ? _clock.frame() : _clock.frame() + 1;
}

// The frame of the next posted-work step: this one's, unless it has begun.
int64_t World::PostFrame() const {
    // During OnFrame of frame 10 this gives 10; from posted work in that frame, or after it, 11.
    return _inFrame && !_postedRun ? _clock.frame() : _clock.frame() + 1;
}

FrameTicket World::Reserve(int framesAhead) {
    assert(OnMainThread() && "tickets are reserved on the main thread, when the work is asked for");
    assert(framesAhead >= 0 && "work cannot be due in the past");
    // The frame is fixed when the ticket is reserved, not when its work arrives. The max keeps a
    // negative count at zero where assertions are compiled out.
    return _posted.Reserve(PostFrame() + std::max(framesAhead, 0));
}

void World::Post(std::function<void()> work, int framesAhead) {
    Reserve(framesAhead).Post(std::move(work)); // the ticket closes as it goes
}

void World::RunFrames(int count) {
    for (int i = 0; i < count; ++i)
        Frame();
}

void World::Advance(double realSeconds) {
    // Rounds to the nearest whole frame, so less than half a frame of time runs nothing, and the
    // remainder is not carried to the next call.
    RunFrames(static_cast<int>(std::llround(realSeconds / GameClock::kFrameSeconds)));
}

// A copy of the list, so that a system registered during a phase neither shifts the loop nor runs twice. The
// buffer is kept, so a frame allocates nothing here; phases never nest.
const std::vector<FrameSystem*>& World::SystemsNow() {
    // The next call overwrites this buffer, so the returned reference must not be kept beyond the
    // loop that uses it.
    _systemsNow.assign(_systems.begin(), _systems.end());
    return _systemsNow;
}

void World::AddService(std::type_index type, std::unique_ptr<Service> service) {
    // Registering a type again redirects the lookup to the new service; the earlier one stays
    // owned by _services until the world ends.
    _servicesByType[type] = service.get();
    if (auto* system = dynamic_cast<FrameSystem*>(service.get())) {
        // upper_bound inserts after systems of equal order, so ties run in the order of
        // registration: a new 20 added to 10, 20, 30 goes between 20 and 30.
        auto position = std::upper_bound(_systems.begin(), _systems.end(), system->order(),
                                         [](int order, const FrameSystem* other) { return order < other->order(); });
        _systems.insert(position, system);
    }
    _services.push_back(std::move(service));
}

void World::MissingService(const std::string& type) {
    // Does not return: the message goes to stderr and the process is aborted.
    std::fprintf(stderr,
                 "lanerider: no %s service was registered with the world; register it where the world is "
                 "built\n",
                 type.c_str());
    std::abort();
}

// --- Physics delivery ----------------------------------------------------------------------------------------

// Contacts reach live, active objects, and nothing while the world ends: colliders that go then owe exits to
// objects that are going too.
bool World::Reachable(const GameObject& object) const {
    return !_tearingDown && !object._destroyed && object.activeInHierarchy();
}

void World::SendContactEnter(GameObject& object, const GameObject& other, const Contact& contact) {
    if (!Reachable(object))
        return;
    // The other object's kinds are read once and serve as a filter, so a behaviour that does not
    // listen for them is passed over.
    ContactKindBits otherKinds = other.contactKinds();
    for (Behaviour* behaviour : object.GetComponents<Behaviour>()) {
        if (!behaviour->HearsContactWith(otherKinds))
            continue;
        // Asks for _created, not _live, so a disabled behaviour on an active object still hears
        // contacts. The check is made per behaviour because an earlier handler may have changed
        // the state of a later one.
        if (behaviour->_created && !behaviour->_destroyed) {
            Call(*behaviour, "OnContactEnter", [&] { behaviour->OnContactEnter(contact); });
        }
    }
}

void World::SendTriggerEnter(GameObject& object, Collider& other) {
    if (!Reachable(object))
        return;
    // Triggers have no filter by kind; otherwise the conditions are those of SendContactEnter.
    for (Behaviour* behaviour : object.GetComponents<Behaviour>()) {
        if (behaviour->_created && !behaviour->_destroyed) {
            Call(*behaviour, "OnTriggerEnter", [&] { behaviour->OnTriggerEnter(other); });
        }
    }
}

void World::SendTriggerExit(GameObject& object, Collider& other) {
    // An exit is held back from an object that has meanwhile become inactive or been destroyed, so
    // an enter is not certain to be followed by its exit.
    if (!Reachable(object))
        return;
    for (Behaviour* behaviour : object.GetComponents<Behaviour>()) {
        if (behaviour->_created && !behaviour->_destroyed) {
            Call(*behaviour, "OnTriggerExit", [&] { behaviour->OnTriggerExit(other); });
        }
    }
}

} // namespace lr
