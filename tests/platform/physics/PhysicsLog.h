#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsWorld.h"

#include <string>
#include <vector>

namespace lr::physicstest {

// What one object heard from the physics, with the step it came in.
struct PhysicsEvent {
    std::string kind;  // "contact", "enter" or "exit"
    std::string other; // the other object's name
    int64_t step;
    Contact contact; // for contacts; its pointers are only good during the callback
};

class PhysicsLog : public Behaviour {
public:
    std::vector<PhysicsEvent> events;

    int Count(const std::string& kind) const {
        int n = 0;
        for (const auto& e : events)
            n += e.kind == kind;
        return n;
    }
    const PhysicsEvent* First(const std::string& kind) const {
        for (const auto& e : events) {
            if (e.kind == kind)
                return &e;
        }
        return nullptr;
    }

protected:
    void OnContactEnter(const Contact& contact) override {
        events.push_back({"contact", contact.otherObject->name(), Step(), contact});
    }
    void OnTriggerEnter(Collider& other) override {
        events.push_back({"enter", other.gameObject().name(), Step(), {}});
    }
    void OnTriggerExit(Collider& other) override { events.push_back({"exit", other.gameObject().name(), Step(), {}}); }

private:
    int64_t Step() const { return world().System<PhysicsWorld>().stepCount(); }
};

} // namespace lr::physicstest
