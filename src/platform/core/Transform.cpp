/*
 * Holds a local pose and derives the world pose from it on demand, through the chain of parents.
 * The setters write local values and call PoseChanged, which marks this transform and its
 * descendants out of date. WorldPose later rebuilds the cached matrix, rotation and scale, and
 * WorldToLocal adds the inverse when a world point has to be brought back. World-space setters
 * convert through the parent first, so the parent link must be in place before they are called.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace lr {

Transform::Transform(const Transform& other)
    : Component(other), _localPosition(other._localPosition), _localRotation(other._localRotation),
      _localScale(other._localScale) {}

glm::vec3 Transform::localEulerAngles() const {
    return QuatToEuler(_localRotation);
}

void Transform::SetLocalPosition(glm::vec3 position) {
    _localPosition = position;
    PoseChanged();
}

void Transform::SetLocalRotation(glm::quat rotation) {
    // WorldPose turns this into a matrix with mat4_cast, which expects a unit quaternion;
    // normalizing also stops rounding from building up over repeated Rotate calls.
    _localRotation = glm::normalize(rotation);
    PoseChanged();
}

void Transform::SetLocalScale(glm::vec3 scale) {
    _localScale = scale;
    PoseChanged();
}

// Stopping at a stale transform is sound because WorldPose refreshes the parent before the child,
// so nothing below a stale transform is fresh. The version therefore moves once per reading: two
// moves with no reading between them count as one.
void Transform::PoseChanged() {
    if (_worldStale)
        return;
    _worldStale = true;
    ++_poseVersion;
    for (Transform* child : _children)
        child->PoseChanged();
}

const Transform::Pose& Transform::WorldPose() const {
    if (!_worldStale)
        return _world;
    // Scaling the columns of the rotation gives translation * rotation * scale, so a local point
    // is scaled first, then turned, then moved.
    glm::mat4 local = glm::mat4_cast(_localRotation);
    local[0] *= _localScale.x;
    local[1] *= _localScale.y;
    local[2] *= _localScale.z;
    local[3] = glm::vec4(_localPosition, 1.0f);
    if (_parent) {
        const Pose& parent = _parent->WorldPose();
        _world.matrix = parent.matrix * local;
        _world.rotation = parent.rotation * _localRotation;
        _world.lossyScale = parent.lossyScale * _localScale;
    } else {
        _world.matrix = local;
        _world.rotation = _localRotation;
        _world.lossyScale = _localScale;
    }
    // The cached inverse belongs to the previous matrix; WorldToLocal must build it anew.
    _world.hasInverse = false;
    _worldStale = false;
    return _world;
}

glm::vec3 Transform::eulerAngles() const {
    return QuatToEuler(rotation());
}

void Transform::SetPosition(glm::vec3 position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(glm::quat rotation) {
    rotation = glm::normalize(rotation);
    // World rotation is parent * local, so local is inverse(parent) * world. The result is already
    // unit length and is stored directly.
    _localRotation = _parent ? glm::normalize(glm::inverse(_parent->rotation()) * rotation) : rotation;
    PoseChanged();
}

void Transform::Translate(glm::vec3 offset, Space space) {
    // A Self offset is turned but not scaled, so its length is in world units whatever the
    // object's scale.
    SetPosition(position() + (space == Space::Self ? rotation() * offset : offset));
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
    glm::vec3 forward = target - position();
    if (glm::dot(forward, forward) < 1e-12f)
        return; // looking at itself: keep the rotation
    forward = glm::normalize(forward);
    // The order of the cross products sets the handedness: up (0,1,0) x forward (0,0,1) gives
    // right (1,0,0), and forward x right gives up again.
    glm::vec3 right = glm::cross(worldUp, forward);
    if (glm::dot(right, right) < 1e-12f) {
        // Up and forward are parallel: pick any right axis perpendicular to forward.
        right = glm::cross(glm::vec3(0, 0, 1), forward);
        if (glm::dot(right, right) < 1e-12f)
            right = glm::cross(glm::vec3(1, 0, 0), forward);
    }
    right = glm::normalize(right);
    glm::vec3 up = glm::cross(forward, right);
    // Columns are the images of the x, y and z axes.
    glm::mat3 basis(right, up, forward);
    SetRotation(glm::quat_cast(basis));
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space space) {
    glm::quat turn = EulerToQuat(eulerDegrees);
    // The right-hand factor of a quaternion product applies first, so a turn on the right is about
    // the object's own axes and one on the left is about the world's.
    if (space == Space::Self) {
        SetLocalRotation(_localRotation * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(WorldPose().matrix * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

const glm::mat4& Transform::WorldToLocal() const {
    // Must come first: if the pose is stale, this rebuilds it and clears hasInverse, so an
    // outdated inverse is not returned.
    const Pose& pose = WorldPose();
    if (pose.hasInverse)
        return pose.inverse;
    // Undo the parent's, then this one's translation, rotation and scale. A zero scale flattens an axis; every
    // point on it maps back to 0 rather than to inf or NaN.
    glm::vec3 unscale(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        if (_localScale[axis] != 0.0f)
            unscale[axis] = 1.0f / _localScale[axis];
    }
    glm::mat4 inverse = glm::mat4_cast(glm::inverse(_localRotation));
    inverse[3] = glm::vec4(-(glm::mat3(inverse) * _localPosition), 1.0f);
    // Multiplying the columns component by component scales the rows, translation included, so the
    // unscaling happens last. With position x = 10 and scale 2, parent-space x = 14 becomes (14 -
    // 10) / 2 = 2.
    for (int column = 0; column < 4; ++column)
        inverse[column] = glm::vec4(glm::vec3(inverse[column]) * unscale, inverse[column].w);
    _world.inverse = _parent ? inverse * _parent->WorldToLocal() : inverse;
    _world.hasInverse = true;
    return _world.inverse;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent)
        return;
    assert(parent != this && !(parent && parent->IsChildOf(*this)) && "a transform cannot become its own descendant");
    GameObject& self = gameObject();
    assert((!parent || parent->gameObject().isTemplate() == self.isTemplate()) &&
           "templates and live objects do not mix in one hierarchy");
    // The old active state and world pose have to be read before the links change. Reading the
    // pose also leaves it fresh, so the PoseChanged below does count and does reach the children.
    bool wasActive = self.activeInHierarchy();
    glm::vec3 worldPosition = position();
    glm::quat worldRotation = rotation();
    glm::vec3 worldScale = lossyScale();
    if (_parent)
        std::erase(_parent->_children, this);
    _parent = parent;
    if (_parent)
        _parent->_children.push_back(this);
    PoseChanged();
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // The local scale is the old world scale over the new parent's: 6 under a parent of 2
        // becomes 3. Under a zero parent scale no quotient exists, and the world value is taken as
        // it is.
        glm::vec3 parentScale = _parent ? _parent->lossyScale() : glm::vec3(1.0f);
        glm::vec3 scale;
        for (int axis = 0; axis < 3; ++axis) {
            scale[axis] = parentScale[axis] != 0.0f ? worldScale[axis] / parentScale[axis] : worldScale[axis];
        }
        SetLocalScale(scale);
    }
    // Last, so that lifecycle steps set off by the new parent's active state see the final pose.
    self.world().OnActiveChanged(self, wasActive);
}

Transform* Transform::GetChild(int index) const {
    assert(index >= 0 && index < childCount());
    return _children[static_cast<size_t>(index)];
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return *t;
}

// The walk starts at this transform, so it counts as a child of itself; SetParent's assertion
// relies on the same walk to rule out cycles.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor)
            return true;
    }
    return false;
}

// Takes the first child of a matching name at each level and does not go back to try a later
// namesake. An empty path gives this transform, and inactive objects are found too.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* child : current->_children) {
            if (child->gameObject().name() == name) {
                next = child;
                break;
            }
        }
        if (!next)
            return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

glm::quat Transform::EulerToQuat(glm::vec3 degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz); // z first, then x, then y
}

glm::vec3 Transform::QuatToEuler(glm::quat rotation) {
    // For R = Ry * Rx * Rz: m[2][1] = -sin(x) (column 2, row 1), in GLM's column-major indexing.
    // Worked in double, and x from atan2 rather than asin, so that pitches within a hair of straight up or down
    // still read back as the same rotation.
    glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
    // Since cx is not negative, x lies within -90 to 90 degrees, and steeper pitches come back as
    // an equal rotation in other angles: (100, 0, 0) reads as (80, 180, 180).
    double cx = std::hypot(m[0][1], m[1][1]); // cos(x) >= 0
    double x = std::atan2(-m[2][1], cx);
    double y, z;
    if (cx > 1e-6) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Straight up or down (gimbal lock): only y - z or y + z is defined; fold it all into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0;
    }
    glm::vec3 degrees = glm::vec3(glm::degrees(glm::dvec3(x, y, z)));
    for (int i = 0; i < 3; ++i) {
        if (degrees[i] < 0.0f)
            degrees[i] += 360.0f;
        // Adding 360 to a tiny negative angle can round to exactly 360 in float; this brings it
        // back to 0 and keeps the range at [0, 360).
        if (degrees[i] >= 360.0f)
            degrees[i] -= 360.0f;
    }
    return degrees;
}

} // namespace lr
