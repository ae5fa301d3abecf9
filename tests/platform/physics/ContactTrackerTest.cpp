/*
 * Drives a ContactTracker through scripted steps and checks which exits, enters and contacts it
 * sends, and in what order. Recorder takes the place of the game: it writes each event down and
 * can answer one by switching a collider off while sending is still under way. A case keeps one
 * tracker and one recorder through its steps, so later steps depend on what earlier ones left
 * behind. Within a step, colliders leave first, then some are destroyed, then Step works out the
 * events and Send delivers them.
 */
#include "platform/physics/ContactTracker.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace lr {
namespace {

// Records what goes out, as "enter 1 2", "exit 3 1" (leaver first) and "contact 1 2". When an event in
// `switchOffOn` goes out, its callback switches that collider off, as a pickup does to itself.
class Recorder : public ContactTracker::Delivery {
public:
    explicit Recorder(ContactTracker& tracker) : _tracker(tracker) {}

    std::vector<std::string> sent;
    std::map<std::string, ColliderId> switchOffOn;

    // Once off, a collider stays off for the rest of its case; nothing takes an id out of _off.
    bool TakingPart(ColliderId id) const override { return !_off.count(id); }
    void SendExit(ColliderId leaver, ColliderId other) override {
        Heard("exit " + std::to_string(leaver) + " " + std::to_string(other));
    }
    void SendEnter(ColliderPair pair) override { Heard("enter " + Name(pair)); }
    void SendContact(const ContactTracker::Entered& contact) override { Heard("contact " + Name(contact.pair)); }

    void SwitchOff(ColliderId id) {
        _off.insert(id);
        _tracker.Leave(id);
    }

private:
    static std::string Name(ColliderPair pair) { return std::to_string(pair.a) + " " + std::to_string(pair.b); }
    void Heard(const std::string& event) {
        // Noted before the reaction, so the event that switches a collider off is itself in the
        // list.
        sent.push_back(event);
        if (auto it = switchOffOn.find(event); it != switchOffOn.end())
            SwitchOff(it->second);
    }

    ContactTracker& _tracker;
    std::set<ColliderId> _off;
};

struct StepCase {
    std::vector<ColliderId> leave;   // switched off before the step
    std::vector<ColliderId> destroy; // then destroyed, before the step
    std::vector<ColliderPair> overlaps;
    std::vector<ContactTracker::Touch> touches;
    std::map<std::string, ColliderId> switchOffOn;
    std::vector<std::string> expected; // what goes out: on destroying, then in the step
};

struct TrackerCase {
    const char* name;
    std::vector<StepCase> steps;
};
void PrintTo(const TrackerCase& c, std::ostream* out) {
    *out << c.name;
}

// The order of the arguments does not matter: P(3, 2) goes out as "enter 2 3", and P(2, 1)
// continues the overlap of P(1, 2).
ColliderPair P(ColliderId a, ColliderId b) {
    return ColliderPair::Of(a, b);
}
// A negative nearest means the shapes overlap; a positive one is the gap between them.
ContactTracker::Touch T(ColliderId a, ColliderId b, float nearest) {
    return {P(a, b), nearest};
}

// A step reads leave, destroy, overlaps, touches, switchOffOn, expected. The contact cases pin
// down two limits: -0.1 starts a contact and 0.005 does not, yet 0.005 keeps one that has begun,
// while 0.02 ends it so that the next overlap enters again. An exit is owed only for an enter that
// went out: when "enter 1 2" switches 1 off, "enter 1 3" is held back, and the next step sends
// "exit 1 2" alone.
const TrackerCase kCases[] = {
    {"ATriggerPairEntersOnceAndExitsOnce",
     {{{}, {}, {P(1, 2)}, {}, {}, {"enter 1 2"}},
      {{}, {}, {P(2, 1)}, {}, {}, {}},
      {{}, {}, {}, {}, {}, {"exit 1 2"}},
      {{}, {}, {}, {}, {}, {}}}},
    {"PairsGoOutInTheOrderOfTheirNumbersWhateverTheOrderFound",
     {{{}, {}, {P(3, 2), P(1, 3), P(1, 2)}, {}, {}, {"enter 1 2", "enter 1 3", "enter 2 3"}},
      {{}, {}, {P(2, 3)}, {}, {}, {"exit 1 2", "exit 1 3"}}}},
    {"ExitsGoBeforeEntersAndEntersBeforeContacts",
     {{{}, {}, {P(5, 6)}, {}, {}, {"enter 5 6"}},
      {{}, {}, {P(1, 2)}, {T(3, 4, -0.1f)}, {}, {"exit 5 6", "enter 1 2", "contact 3 4"}}}},
    {"ColliderThatLeavesIsOwedItsExitsAtTheNextStep",
     {{{}, {}, {P(1, 2), P(1, 3), P(2, 3)}, {}, {}, {"enter 1 2", "enter 1 3", "enter 2 3"}},
      {{1}, {}, {P(2, 3)}, {}, {}, {"exit 1 2", "exit 1 3"}},
      {{}, {}, {P(2, 3)}, {}, {}, {}}}},
    {"OwedExitsComeBeforeTheExitsOfTheStep",
     {{{}, {}, {P(1, 2), P(3, 4)}, {}, {}, {"enter 1 2", "enter 3 4"}},
      {{2}, {}, {}, {}, {}, {"exit 2 1", "exit 3 4"}}}},
    {"ColliderThatLeavesFromOutsideIsOwedNothing",
     {{{}, {}, {P(1, 2)}, {}, {}, {"enter 1 2"}}, {{3}, {}, {P(1, 2)}, {}, {}, {}}}},
    {"ColliderDestroyedAfterLeavingIsToldAtOnceAndNeverAgain",
     {{{}, {}, {P(1, 2), P(2, 3)}, {}, {}, {"enter 1 2", "enter 2 3"}},
      {{2}, {2}, {}, {}, {}, {"exit 2 1", "exit 2 3"}},
      {{}, {}, {}, {}, {}, {}}}},
    {"DestroyingOneColliderLeavesTheExitsOwedToOthers",
     {{{}, {}, {P(1, 2), P(3, 4)}, {}, {}, {"enter 1 2", "enter 3 4"}},
      {{1, 3}, {1}, {}, {}, {}, {"exit 1 2", "exit 3 4"}}}},
    {"AnEnterHeldBackBecauseACallbackSwitchedASideOffOwesNoExit",
     {{{}, {}, {P(1, 2), P(1, 3)}, {}, {{"enter 1 2", 1}}, {"enter 1 2"}},
      {{}, {}, {}, {}, {}, {"exit 1 2"}},
      {{}, {}, {}, {}, {}, {}}}},
    {"ExitsDueInTheStepStillGoOutWhenACallbackSwitchesASideOff",
     {{{}, {}, {P(1, 2), P(1, 3)}, {}, {}, {"enter 1 2", "enter 1 3"}},
      {{}, {}, {}, {}, {{"exit 1 2", 3}}, {"exit 1 2", "exit 1 3"}},
      {{}, {}, {}, {}, {}, {}}}},
    {"AContactEntersWhenTheShapesFirstOverlapAndOnlyThen",
     {{{}, {}, {}, {T(1, 2, 0.005f)}, {}, {}},
      {{}, {}, {}, {T(1, 2, -0.1f)}, {}, {"contact 1 2"}},
      {{}, {}, {}, {T(1, 2, -0.3f)}, {}, {}},
      {{}, {}, {}, {T(1, 2, 0.005f)}, {}, {}},
      {{}, {}, {}, {T(1, 2, -0.1f)}, {}, {}}}},
    {"AContactThatDriftsApartOrVanishesEntersAgain",
     {{{}, {}, {}, {T(1, 2, -0.1f)}, {}, {"contact 1 2"}},
      {{}, {}, {}, {T(1, 2, 0.02f)}, {}, {}},
      {{}, {}, {}, {T(1, 2, -0.1f)}, {}, {"contact 1 2"}},
      {{}, {}, {}, {}, {}, {}},
      {{}, {}, {}, {T(2, 1, -0.1f)}, {}, {"contact 1 2"}}}},
    {"AContactOfAColliderSwitchedOffByAnEarlierCallbackIsHeldBack",
     {{{}, {}, {}, {T(3, 4, -0.1f), T(1, 2, -0.1f), T(2, 3, -0.1f)}, {{"contact 1 2", 3}}, {"contact 1 2"}}}},
};

class ContactTrackerSteps : public ::testing::TestWithParam<TrackerCase> {};

TEST_P(ContactTrackerSteps, SendExactlyTheEventsOfEachStep) {
    ContactTracker tracker;
    Recorder recorder(tracker);
    int number = 0;
    for (const StepCase& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(++number));
        // Cleared before Forget, because exits sent on destroying belong to this step's expected
        // list, ahead of those from Send.
        recorder.sent.clear();
        recorder.switchOffOn = step.switchOffOn;
        for (ColliderId id : step.leave)
            recorder.SwitchOff(id);
        // When 1 and 3 have left and 1 is destroyed, this sends "exit 1 2" at once, while "exit 3
        // 4" waits for Send.
        tracker.Forget(step.destroy, recorder);
        for (ColliderId id : step.destroy)
            EXPECT_FALSE(tracker.Owes(id));
        // Held in a local while Send runs, since a callback can call Leave on the tracker in the
        // middle of it.
        ContactTracker::Events events = tracker.Step(step.overlaps, step.touches);
        tracker.Send(events, recorder);
        EXPECT_EQ(recorder.sent, step.expected);
        // What overlaps now is remembered, unless a side has switched off since.
        for (ColliderPair pair : step.overlaps) {
            // Asked after Send, so a collider switched off by a callback counts as off here too.
            bool bothOn = recorder.TakingPart(pair.a) && recorder.TakingPart(pair.b);
            EXPECT_EQ(tracker.Overlapping(pair), bothOn);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ContactTrackerSteps, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lr
