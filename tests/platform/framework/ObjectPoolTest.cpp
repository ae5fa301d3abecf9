/*
 * Exercises the pool together with the poolable objects it copies from a template. A pool hands
 * out a copy that is still switched off, the caller switches it on to claim it, and `Recycle`
 * switches it off again, so the active flag alone decides what is free. The last test covers how a
 * poolable object measures its bounds.
 */
#include "platform/framework/ObjectPool.h"

#include "platform/framework/FrameworkServices.h"

#include "platform/core/CaptureSink.h"
#include "platform/core/World.h"
#include "platform/framework/PoolableObject.h"
#include "platform/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <memory>

namespace lr {
namespace {

TEST(ObjectPoolTest, HandsOutSwitchedOffCopiesAndGrowsOnlyWhenAllowed) {
    for (bool canGrow : {false, true}) {
        SCOPED_TRACE(canGrow ? "can grow" : "fixed");
        World world;
        test::RegisterFrameworkServices(world);
        GameObject* crate = world.CreateTemplate("Crate");
        crate->AddComponent<PoolableObject>();
        GameObject* object = world.CreateObject("Pool");
        // The object is off while the component is added, so `Template`, `Size` and `CanGrow` are
        // in place before `SetActive(true)` lets the pool make its copies.
        object->SetActive(false);
        auto* pool = object->AddComponent<ObjectPool>();
        pool->Template = crate;
        pool->Size = 2;
        pool->CanGrow = canGrow;
        object->SetActive(true);
        EXPECT_EQ(pool->count(), 2) << "made when the pool is created";
        EXPECT_EQ(pool->activeCount(), 0);

        GameObject* first = pool->GetPooledGameObject();
        ASSERT_NE(first, nullptr);
        EXPECT_FALSE(first->activeSelf());
        EXPECT_EQ(first->name(), "Crate");
        EXPECT_EQ(pool->GetPooledGameObject(), first) << "until it is switched on, it is still in the pool";
        first->SetActive(true);
        GameObject* second = pool->GetPooledGameObject();
        ASSERT_NE(second, nullptr);
        EXPECT_NE(second, first);
        second->SetActive(true);
        EXPECT_EQ(pool->activeCount(), 2);

        // Both copies are in use here, so a fixed pool returns null and stays at 2, while a
        // growing one makes a third. That third copy is never switched on, so the active count
        // below is the same in both runs.
        GameObject* third = pool->GetPooledGameObject();
        EXPECT_EQ(third != nullptr, canGrow);
        EXPECT_EQ(pool->count(), canGrow ? 3 : 2);

        first->GetComponent<PoolableObject>()->Recycle();
        EXPECT_FALSE(first->activeSelf());
        EXPECT_EQ(pool->activeCount(), 1);
        // In the growing run the third copy is free as well, so this also pins the order: the
        // earlier copy wins.
        EXPECT_EQ(pool->GetPooledGameObject(), first) << "a recycled object is handed out again first";
    }
}

TEST(ObjectPoolTest, APoolWithoutATemplateSaysSoOnceAndHandsOutNothing) {
    auto log = std::make_shared<CaptureSink>();
    World world;
    test::RegisterFrameworkServices(world);
    world.log().AddSink(log);
    auto* pool = world.CreateObject("Pool")->AddComponent<ObjectPool>();
    EXPECT_EQ(pool->GetPooledGameObject(), nullptr);
    EXPECT_EQ(pool->GetPooledGameObject(), nullptr);
    // Two requests were made, yet the line appears once, so a caller asking every frame would not
    // flood the log.
    EXPECT_EQ(log->Count("ObjectPool on Pool: no template to copy"), 1);
}

TEST(ObjectPoolTest, BoundsComeFromTheColliderOrTheRendererAsAskedOrElseThePosition) {
    auto log = std::make_shared<CaptureSink>();
    World world;
    test::RegisterFrameworkServices(world);
    world.log().AddSink(log);
    GameObject* boxed = world.CreateObject("Boxed");
    boxed->transform().SetPosition({1.0f, 2.0f, 3.0f});
    boxed->AddComponent<BoxCollider>(glm::vec3(2.0f, 4.0f, 6.0f));
    auto* fromCollider = boxed->AddComponent<PoolableObject>();
    EXPECT_EQ(fromCollider->GetBounds().center, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(fromCollider->GetBounds().size(), glm::vec3(2.0f, 4.0f, 6.0f));

    // The collider is still there, but it does not stand in for the missing renderer: the size
    // falls to zero and the centre to the object's position. Both measurements below lack a
    // renderer, and the log still holds a single line.
    fromCollider->BoundsBasedOn = ObjectBounds::Source::Renderer;
    EXPECT_EQ(fromCollider->GetBounds().size(), glm::vec3(0.0f)) << "no renderer: a point";
    EXPECT_EQ(fromCollider->GetBounds().center, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(log->Count("PoolableObject on Boxed: no renderer to measure"), 1);
}

} // namespace
} // namespace lr
