#pragma once

#include "platform/core/Behaviour.h"
#include "platform/spline/SplinePose.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace lr {

// A smooth path through control points given in the path object's local space.
//
// The curve is a centripetal Catmull-Rom spline: it passes through every point, and unlike the uniform kind it
// never forms loops or cusps between unevenly spaced points. The ends continue the first and last legs straight,
// so two points make a straight line. Fractions are by arc length: fraction f lies f * length along the curve.
//
// The curve is built once per SetPoints, with a table that maps arc length to the curve parameter, so an
// evaluation is a table look-up and one cubic. Evaluations take the object's current transform, so moving or
// turning the path object moves the path with it. Lengths honour the object's scale; with uneven scale the
// length stays exact but equal fractions are only roughly equally spaced.
//
// Fewer than two distinct points make no path: one log line names the object, the length is 0, and evaluation
// gives the one point there is (or the object's own position) with the object's own axes.
class SplinePath : public Behaviour {
public:
    SplinePath() = default;
    explicit SplinePath(std::vector<glm::vec3> localPoints);
    SplinePath(const SplinePath&) = default;

    // Replaces the control points and rebuilds the curve. Points that are not finite are dropped, and a point
    // equal to the one before it is skipped.
    void SetPoints(std::vector<glm::vec3> localPoints);
    // The points as given to SetPoints.
    const std::vector<glm::vec3>& points() const { return _points; }
    int pointCount() const { return static_cast<int>(_points.size()); }
    // True when the points make a path with a length.
    bool valid() const { return !_knots.empty(); }

    // Fractions outside [0, 1] are clamped; a fraction that is not a number counts as 0.
    SplinePose Evaluate(double percent) const;
    glm::vec3 EvaluatePosition(double percent) const;

    // Length in world units (the object's scale applied).
    float CalculateLength() const;
    // Length in the object's local units.
    double localLength() const { return _localLength; }

    // The fraction `distance` world units from the start, clamped to [0, 1].
    double PercentAtDistance(double distance) const;
    // World units from the start to the fraction.
    double DistanceAtPercent(double percent) const;
    // The fraction reached by going `distance` world units from `fromPercent`: forward when positive, backward
    // when negative; clamped to [0, 1].
    double Travel(double fromPercent, double distance) const;
    // The fraction of the point of the path nearest to a world point (0 for a path without length).
    double Project(glm::vec3 worldPoint) const;

protected:
    void OnCreate() override;

private:
    // The curve at even steps of arc length, in local space: the position, the unit tangent and the frame
    // (forward along the tangent, up as near local up as it can be). Between two knots the position is the cubic
    // Hermite through them, which keeps fractions even to well under 0.1 %.
    struct Knot {
        glm::vec3 position;
        glm::vec3 tangent;
        glm::quat frame;
    };

    void Rebuild();
    void Report();
    // The knot interval of a fraction and the way across it.
    void Locate(double percent, size_t& knot, float& across) const;
    glm::vec3 LocalPoint(size_t knot, float across, glm::vec3* tangent) const;
    // The transform chain from the path's own object up to the root, as last read: each level's local pose, the
    // chain's turn and the product of its scales, when every level is scaled evenly and positively. Cars ask for
    // a pose every frame while the road's chunks keep still, so it is read again only when the object's pose
    // version moves. A copy of the path reads its own chain afresh.
    struct EvenChain {
        struct Level {
            glm::vec3 position;
            glm::quat turn;
            float scale;
        };

        EvenChain() = default;
        EvenChain(const EvenChain&) {}
        EvenChain& operator=(const EvenChain&) {
            read = false;
            return *this;
        }

        std::vector<Level> levels; // from the object itself up to the root
        glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
        bool even = false;  // every level is scaled evenly and positively
        float scale = 0.0f; // the product of the scales; 0 when not even
        uint32_t poseVersion = 0;
        bool read = false;
    };
    const EvenChain& Chain() const;
    // Carries a local point (and the frame) up the transform chain when every level is scaled evenly and
    // positively; false when the full matrix is needed.
    bool ThroughEvenChain(glm::vec3& point, glm::quat* rotation) const;
    // The product of the chain's scales when every level is scaled evenly and positively; 0 otherwise.
    float EvenChainScale() const { return Chain().scale; }
    SplinePose Fallback() const;

    std::vector<glm::vec3> _points;
    std::vector<Knot> _knots;
    double _localLength = 0.0;
    float _knotStep = 0.0f;       // local arc length between knots
    glm::vec3 _singlePoint{0.0f}; // the one usable point of a path without length
    bool _hasSinglePoint = false;
    int _droppedPoints = 0; // points that were not finite in the last SetPoints
    bool _reported = true;  // the last SetPoints has been logged if it needed to be

    // The world length for the object's scale as last seen.
    mutable glm::mat3 _lengthBasis{0.0f};
    mutable float _worldLength = 0.0f;
    mutable EvenChain _chain;
};

} // namespace lr
