#include "platform/spline/SplinePath.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace lr {
namespace {

// Knots per span between two control points, and the finer parameter steps used to measure the curve.
constexpr int kKnotsPerSegment = 64;
constexpr int kMeasuresPerSegment = 128;
// Points closer than this to the previous one are the same point (local units).
constexpr float kSamePoint = 1e-6f;

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

glm::vec3 Normalized(glm::vec3 v, glm::vec3 fallback) {
    float size = glm::length(v);
    return size > 1e-12f && std::isfinite(size) ? v / size : fallback;
}

double CleanPercent(double percent) {
    if (!(percent > 0.0))
        return 0.0; // also catches NaN
    return percent < 1.0 ? percent : 1.0;
}

// One span between two control points: p(t) = ((a t + b) t + c) t + d for t in [0, 1].
struct Span {
    glm::vec3 a, b, c, d;

    glm::vec3 At(float t) const { return ((a * t + b) * t + c) * t + d; }
    glm::vec3 TangentAt(float t) const { return (3.0f * a * t + 2.0f * b) * t + c; }
};

// The Hermite form of one centripetal Catmull-Rom span from p1 to p2, with neighbours p0 and p3.
// Knot intervals are the square roots of the leg lengths; the tangents are scaled to the span's [0, 1].
Span CentripetalSpan(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3) {
    float t01 = std::sqrt(glm::length(p1 - p0));
    float t12 = std::sqrt(glm::length(p2 - p1));
    float t23 = std::sqrt(glm::length(p3 - p2));
    glm::vec3 m1 = ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12) + (p2 - p1) / t12) * t12;
    glm::vec3 m2 = ((p2 - p1) / t12 - (p3 - p1) / (t12 + t23) + (p3 - p2) / t23) * t12;
    return {2.0f * p1 - 2.0f * p2 + m1 + m2, -3.0f * p1 + 3.0f * p2 - 2.0f * m1 - m2, m1, p1};
}

// The whole curve by parameter u = span index + t.
struct Curve {
    std::vector<Span> spans;

    const Span& SpanAt(double u, float& t) const {
        size_t index = std::min(static_cast<size_t>(std::max(u, 0.0)), spans.size() - 1);
        t = static_cast<float>(std::clamp(u - static_cast<double>(index), 0.0, 1.0));
        return spans[index];
    }
    glm::vec3 At(double u) const {
        float t;
        return SpanAt(u, t).At(t);
    }
    glm::vec3 TangentAt(double u) const {
        float t;
        return SpanAt(u, t).TangentAt(t);
    }
};

// Up for a unit tangent: the reference up (any length) with its along-tangent part removed, made unit; the
// fallback the same way when the reference is parallel to the tangent.
glm::vec3 UpFor(glm::vec3 direction, glm::vec3 reference, glm::vec3 fallback) {
    for (glm::vec3 candidate : {reference, fallback}) {
        glm::vec3 up = candidate - direction * glm::dot(candidate, direction);
        float squared = glm::dot(up, up);
        if (squared > 1e-8f * glm::dot(candidate, candidate) && squared > 1e-30f)
            return up * glm::inversesqrt(squared);
    }
    // Only a degenerate (squashed) object gets here: take any axis at right angles.
    return glm::normalize(
        glm::cross(direction, std::abs(direction.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1)));
}

// The rotation whose forward is `direction` (unit) and whose up leans to `reference`.
glm::quat FrameFor(glm::vec3 direction, glm::vec3 reference, glm::vec3 fallback) {
    glm::vec3 up = UpFor(direction, reference, fallback);
    // The basis is orthonormal by construction, so its quaternion is unit.
    return glm::quat_cast(glm::mat3(glm::cross(up, direction), up, direction));
}

} // namespace

SplinePath::SplinePath(std::vector<glm::vec3> localPoints) {
    SetPoints(std::move(localPoints));
}

void SplinePath::SetPoints(std::vector<glm::vec3> localPoints) {
    _points = std::move(localPoints);
    Rebuild();
    _reported = false;
    if (attached())
        Report();
}

void SplinePath::OnCreate() {
    if (!_reported)
        Report();
}

void SplinePath::Report() {
    _reported = true;
    if (valid() && _droppedPoints == 0)
        return;
    std::string line = "Spline path " + gameObject().name() + ": ";
    if (_droppedPoints > 0) {
        line += "dropped " + std::to_string(_droppedPoints) + " control point" + (_droppedPoints == 1 ? "" : "s") +
                " that " + (_droppedPoints == 1 ? "is" : "are") + " not finite";
        if (!valid())
            line += "; ";
    }
    if (!valid()) {
        line += "needs at least two distinct control points, has " + std::to_string(_points.size()) +
                "; the path has no length";
    }
    world().log().Write(line);
}

void SplinePath::Rebuild() {
    _knots.clear();
    _localLength = 0.0;
    _knotStep = 0.0f;
    _hasSinglePoint = false;
    _droppedPoints = 0;
    _lengthBasis = glm::mat3(0.0f);
    _worldLength = 0.0f;

    std::vector<glm::vec3> p;
    p.reserve(_points.size());
    for (glm::vec3 point : _points) {
        if (!Finite(point)) {
            ++_droppedPoints;
            continue;
        }
        if (!p.empty() && glm::length(point - p.back()) <= kSamePoint)
            continue;
        p.push_back(point);
    }
    if (!p.empty()) {
        _singlePoint = p.front();
        _hasSinglePoint = true;
    }
    if (p.size() < 2)
        return;

    // The ends continue their legs straight, through mirrored neighbours.
    size_t n = p.size() - 1;
    auto at = [&](long i) -> glm::vec3 {
        if (i < 0)
            return 2.0f * p[0] - p[1];
        if (i > static_cast<long>(n))
            return 2.0f * p[n] - p[n - 1];
        return p[static_cast<size_t>(i)];
    };
    Curve curve;
    curve.spans.reserve(n);
    for (long i = 0; i < static_cast<long>(n); ++i)
        curve.spans.push_back(CentripetalSpan(at(i - 1), at(i), at(i + 1), at(i + 2)));

    // Measure: arc length at fine, even steps of the parameter.
    size_t measures = n * kMeasuresPerSegment;
    std::vector<glm::vec3> measured(measures + 1);
    std::vector<double> distance(measures + 1, 0.0);
    for (size_t i = 0; i <= measures; ++i) {
        measured[i] = curve.At(static_cast<double>(i) / kMeasuresPerSegment);
        if (i > 0)
            distance[i] = distance[i - 1] + glm::length(measured[i] - measured[i - 1]);
    }
    _localLength = distance.back();

    // Knots at even steps of arc length: find each one's parameter in the measures, then let Newton steps
    // correct for the parameter's changing speed within a measure.
    size_t knots = n * kKnotsPerSegment;
    _knotStep = static_cast<float>(_localLength / static_cast<double>(knots));
    _knots.resize(knots + 1);
    size_t j = 0;
    for (size_t k = 0; k <= knots; ++k) {
        double s = _localLength * static_cast<double>(k) / static_cast<double>(knots);
        while (j + 1 < measures && distance[j + 1] <= s)
            ++j;
        double span = distance[j + 1] - distance[j];
        double low = static_cast<double>(j) / kMeasuresPerSegment;
        double high = static_cast<double>(j + 1) / kMeasuresPerSegment;
        double u = low + (high - low) * (span > 0.0 ? std::clamp((s - distance[j]) / span, 0.0, 1.0) : 0.0);
        for (int step = 0; step < 2; ++step) {
            double reached = distance[j] + glm::length(curve.At(u) - measured[j]);
            double speed = glm::length(curve.TangentAt(u));
            if (speed > 1e-9)
                u = std::clamp(u + (s - reached) / speed, low, high);
        }
        if (k == knots)
            u = static_cast<double>(n);
        glm::vec3 chord = measured[std::min(j + 1, measures)] - measured[j];
        Knot& knot = _knots[k];
        knot.position = curve.At(u);
        knot.tangent = Normalized(curve.TangentAt(u), Normalized(chord, glm::vec3(0, 0, 1)));
        knot.frame = FrameFor(knot.tangent, glm::vec3(0, 1, 0), glm::vec3(0, 0, -1));
        // Neighbouring frames on the same side of the quaternion sphere, so that blending needs no check.
        if (k > 0 && glm::dot(_knots[k - 1].frame, knot.frame) < 0.0f)
            knot.frame = -knot.frame;
    }
}

void SplinePath::Locate(double percent, size_t& knot, float& across) const {
    double x = CleanPercent(percent) * static_cast<double>(_knots.size() - 1);
    knot = std::min(static_cast<size_t>(x), _knots.size() - 2);
    across = static_cast<float>(x - static_cast<double>(knot));
}

glm::vec3 SplinePath::LocalPoint(size_t knot, float w, glm::vec3* tangent) const {
    const Knot& a = _knots[knot];
    const Knot& b = _knots[knot + 1];
    // Cubic Hermite in arc length: the tangents are unit per unit of length, so they scale by the step.
    glm::vec3 ta = a.tangent * _knotStep;
    glm::vec3 tb = b.tangent * _knotStep;
    float w2 = w * w;
    float w3 = w2 * w;
    if (tangent) {
        *tangent = (6.0f * w2 - 6.0f * w) * (a.position - b.position) + (3.0f * w2 - 4.0f * w + 1.0f) * ta +
                   (3.0f * w2 - 2.0f * w) * tb;
    }
    return (2.0f * w3 - 3.0f * w2 + 1.0f) * a.position + (w3 - 2.0f * w2 + w) * ta +
           (3.0f * w2 - 2.0f * w3) * b.position + (w3 - w2) * tb;
}

const SplinePath::EvenChain& SplinePath::Chain() const {
    const Transform& own = transform();
    // Reading the world pose brings the whole chain up to date, so that any later change along it moves the
    // version.
    (void)own.rotation();
    if (_chain.read && own.poseVersion() == _chain.poseVersion)
        return _chain;
    _chain.levels.clear();
    glm::quat turn(1.0f, 0.0f, 0.0f, 0.0f);
    float product = 1.0f;
    bool even = true;
    for (const Transform* t = &own; t; t = t->parent()) {
        glm::vec3 scale = t->localScale();
        if (!(scale.x > 0.0f) || scale.x != scale.y || scale.y != scale.z) {
            even = false;
            product = 0.0f;
            _chain.levels.clear();
            break;
        }
        _chain.levels.push_back({t->localPosition(), t->localRotation(), scale.x});
        turn = t->localRotation() * turn;
        product *= scale.x;
    }
    _chain.turn = turn;
    _chain.even = even;
    _chain.scale = product;
    _chain.poseVersion = own.poseVersion();
    _chain.read = true;
    return _chain;
}

bool SplinePath::ThroughEvenChain(glm::vec3& point, glm::quat* rotation) const {
    const EvenChain& chain = Chain();
    if (!chain.even)
        return false;
    glm::vec3 p = point;
    for (const EvenChain::Level& level : chain.levels)
        p = level.position + level.turn * (level.scale * p);
    point = p;
    if (rotation)
        *rotation = chain.turn;
    return true;
}

SplinePose SplinePath::Fallback() const {
    const Transform& t = transform();
    SplinePose pose;
    pose.position = _hasSinglePoint ? t.TransformPoint(_singlePoint) : t.position();
    pose.rotation = t.rotation();
    pose.direction = pose.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    pose.up = pose.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    return pose;
}

SplinePose SplinePath::Evaluate(double percent) const {
    if (!valid()) {
        SplinePose pose = Fallback();
        pose.percent = CleanPercent(percent);
        return pose;
    }
    SplinePose pose;
    pose.percent = CleanPercent(percent);
    size_t knot;
    float across;
    Locate(percent, knot, across);
    glm::vec3 tangent;
    glm::vec3 local = LocalPoint(knot, across, &tangent);

    // Evenly scaled objects (the usual case): the local frame turned by the object's rotation.
    glm::vec3 position = local;
    glm::quat turn;
    if (ThroughEvenChain(position, &turn)) {
        const glm::quat& a = _knots[knot].frame;
        const glm::quat& b = _knots[knot + 1].frame;
        pose.position = position;
        pose.rotation = turn * glm::normalize(a + (b - a) * across);
        pose.direction = pose.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
        pose.up = pose.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
        return pose;
    }

    // Unevenly scaled: tangent and up go through the full matrix.
    glm::mat4 m = transform().localToWorldMatrix();
    glm::mat3 basis(m);
    pose.position = glm::vec3(m * glm::vec4(local, 1.0f));
    pose.direction = Normalized(basis * tangent, Normalized(basis[2], glm::vec3(0.0f, 0.0f, 1.0f)));
    // The object's own up, kept at right angles to the path; on a vertical stretch, the object's back.
    pose.rotation = FrameFor(pose.direction, basis[1], -basis[2]);
    pose.up = pose.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    return pose;
}

glm::vec3 SplinePath::EvaluatePosition(double percent) const {
    if (!valid())
        return Fallback().position;
    size_t knot;
    float across;
    Locate(percent, knot, across);
    glm::vec3 point = LocalPoint(knot, across, nullptr);
    if (ThroughEvenChain(point, nullptr))
        return point;
    return glm::vec3(transform().localToWorldMatrix() * glm::vec4(LocalPoint(knot, across, nullptr), 1.0f));
}

float SplinePath::CalculateLength() const {
    if (!valid())
        return 0.0f;
    if (float scale = EvenChainScale(); scale > 0.0f)
        return static_cast<float>(_localLength * scale);
    glm::mat3 basis(transform().localToWorldMatrix());
    if (basis == _lengthBasis)
        return _worldLength;
    _lengthBasis = basis;
    float sx = glm::length(basis[0]), sy = glm::length(basis[1]), sz = glm::length(basis[2]);
    float tolerance = 1e-5f * std::max({sx, sy, sz});
    bool even = std::abs(sx - sy) <= tolerance && std::abs(sy - sz) <= tolerance &&
                std::abs(glm::dot(basis[0], basis[1])) <= tolerance * sx &&
                std::abs(glm::dot(basis[1], basis[2])) <= tolerance * sy &&
                std::abs(glm::dot(basis[0], basis[2])) <= tolerance * sx;
    if (even) {
        _worldLength = static_cast<float>(_localLength * sx);
    } else {
        double sum = 0.0;
        for (size_t i = 1; i < _knots.size(); ++i) {
            sum += glm::length(basis * (_knots[i].position - _knots[i - 1].position));
        }
        _worldLength = static_cast<float>(sum);
    }
    if (!std::isfinite(_worldLength))
        _worldLength = 0.0f;
    return _worldLength;
}

double SplinePath::PercentAtDistance(double distance) const {
    double length = CalculateLength();
    if (!(length > 0.0))
        return 0.0;
    return CleanPercent(distance / length);
}

double SplinePath::DistanceAtPercent(double percent) const {
    return CleanPercent(percent) * CalculateLength();
}

double SplinePath::Travel(double fromPercent, double distance) const {
    double length = CalculateLength();
    if (!(length > 0.0) || !std::isfinite(distance))
        return CleanPercent(fromPercent);
    return CleanPercent(CleanPercent(fromPercent) + distance / length);
}

double SplinePath::Project(glm::vec3 worldPoint) const {
    if (!valid())
        return 0.0;
    glm::mat4 m = transform().localToWorldMatrix();
    double best = std::numeric_limits<double>::infinity();
    double bestKnots = 0.0; // knots from the start, fractional
    glm::vec3 previous = glm::vec3(m * glm::vec4(_knots[0].position, 1.0f));
    for (size_t i = 1; i < _knots.size(); ++i) {
        glm::vec3 next = glm::vec3(m * glm::vec4(_knots[i].position, 1.0f));
        glm::vec3 chord = next - previous;
        float chordSquared = glm::dot(chord, chord);
        float t =
            chordSquared > 0.0f ? std::clamp(glm::dot(worldPoint - previous, chord) / chordSquared, 0.0f, 1.0f) : 0.0f;
        glm::vec3 closest = previous + chord * t;
        double distance = glm::dot(worldPoint - closest, worldPoint - closest);
        if (distance < best) {
            best = distance;
            bestKnots = static_cast<double>(i - 1) + t;
        }
        previous = next;
    }
    return CleanPercent(bestKnots / static_cast<double>(_knots.size() - 1));
}

} // namespace lr
