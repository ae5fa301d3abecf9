/*
 * Checks the prefix a component puts before its reports: the class name, then the object's name.
 * Components of a plain class, a template and the built-in transform report in turn, and a capture
 * sink collects the lines in order.
 */
#include "platform/core/Component.h"

#include "platform/core/CaptureSink.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

namespace road {
class Pothole : public Behaviour {};
// A template, because its name carries an argument: the namespaces must go, but <int> has to stay.
template <class T> class Marker : public Behaviour {};
} // namespace road

TEST(ComponentTest, AReportNamesTheClassWithoutItsNamespacesAndTheObject) {
    World world(1);
    auto log = std::make_shared<CaptureSink>();
    world.log().AddSink(log);
    GameObject* chunk = world.CreateObject("Chunk 3");
    chunk->AddComponent<road::Pothole>()->Report("too deep to ride through");
    chunk->AddComponent<road::Marker<int>>()->Report("no colour");
    chunk->transform().Report("scale is zero");
    EXPECT_EQ(log->lines(),
              (std::vector<std::string>{"Pothole on Chunk 3: too deep to ride through",
                                        "Marker<int> on Chunk 3: no colour", "Transform on Chunk 3: scale is zero"}));
}

} // namespace
} // namespace lr
