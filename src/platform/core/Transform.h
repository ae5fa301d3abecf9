#pragma once

#include "platform/core/Component.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace lr {

enum class Space { World, Self };

// Position, rotation and scale relative to the parent. Coordinates are left-handed: x right, y up, z forward.
// Euler angles are in degrees and apply z first, then x, then y.
//
// The world pose is kept from one reading to the next: a change of the local pose or of the parent marks it and
// everything below as out of date, and the next reading works it out again from the parent's.
class Transform : public Component {
public:
    Transform() = default;
    // A copy keeps the local pose but belongs to no hierarchy until the runtime places it.
    Transform(const Transform& other);

    glm::vec3 localPosition() const { return _localPosition; }
    glm::quat localRotation() const { return _localRotation; }
    glm::vec3 localScale() const { return _localScale; }
    glm::vec3 localEulerAngles() const;
    void SetLocalPosition(glm::vec3 position);
    void SetLocalRotation(glm::quat rotation);
    void SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(EulerToQuat(degrees)); }
    void SetLocalScale(glm::vec3 scale);

    glm::vec3 position() const { return glm::vec3(WorldPose().matrix[3]); }
    glm::quat rotation() const { return WorldPose().rotation; }
    glm::vec3 eulerAngles() const;
    // Product of the scales up the hierarchy; exact as long as no parent is both rotated and unevenly scaled.
    glm::vec3 lossyScale() const { return WorldPose().lossyScale; }
    // Differs from an earlier reading whenever the world position, rotation or scale may have changed since then
    // (a move of this transform or of an ancestor, or a new parent). Read the pose with it, to know when to again.
    uint32_t poseVersion() const { return _poseVersion; }
    void SetPosition(glm::vec3 position);
    void SetRotation(glm::quat rotation);
    void SetEulerAngles(glm::vec3 degrees) { SetRotation(EulerToQuat(degrees)); }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    // Moves by `offset`, given in world axes or in the object's own axes.
    void Translate(glm::vec3 offset, Space space = Space::Self);
    // Turns the object so that its forward axis points at `target` and its up axis leans to `worldUp`.
    void LookAt(glm::vec3 target, glm::vec3 worldUp = glm::vec3(0, 1, 0));
    void LookAt(const Transform& target, glm::vec3 worldUp = glm::vec3(0, 1, 0)) { LookAt(target.position(), worldUp); }
    void Rotate(glm::vec3 eulerDegrees, Space space = Space::Self);

    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const { return rotation() * local; }
    glm::vec3 InverseTransformDirection(glm::vec3 world) const { return glm::inverse(rotation()) * world; }
    glm::mat4 localToWorldMatrix() const { return WorldPose().matrix; }

    Transform* parent() const { return _parent; }
    // With `worldPositionStays` the world pose is kept; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return _children; }
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;
    // Finds a descendant by a slash-separated path of names, e.g. "Canvas/Start".
    Transform* Find(std::string_view path) const;

    static glm::quat EulerToQuat(glm::vec3 degrees);
    static glm::vec3 QuatToEuler(glm::quat rotation);

private:
    friend class World;

    struct Pose {
        glm::mat4 matrix{1.0f}; // local to world
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 lossyScale{1.0f};
        glm::mat4 inverse{1.0f}; // world to local, worked out only when asked for
        bool hasInverse = false;
    };
    // The world pose, worked out again first if it is out of date.
    const Pose& WorldPose() const;
    const glm::mat4& WorldToLocal() const;
    // The world pose of this transform and of everything below it changed.
    void PoseChanged();

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    Transform* _parent = nullptr;      // not owned
    std::vector<Transform*> _children; // not owned; in order
    mutable Pose _world;
    // Out of date; then so is everything below it, so a change stops where it finds one already out of date.
    mutable bool _worldStale = true;
    uint32_t _poseVersion = 0; // counts changes from up to date to out of date
};

} // namespace lr
