#pragma once
// The exact answer to each of a step's casts, from the shapes where a world has them, in double
// precision (tests/engine/physics/exact_casts.h), and the check of what the world found against it.

#include <optional>
#include <string>
#include <vector>

#include "level.h"
#include "tests/engine/physics/exact_casts.h"

namespace bench {

class LevelReference {
public:
    explicit LevelReference(const Level& level);

    // The moving shapes where the world has them now.
    void Place(const LevelPoses& poses);
    // Empty when `found` is the exact answer to `query` within `tolerance` (m), else a line saying how not.
    // A cast that grazes a shape, or ends right at one, may hit or miss it; two shapes met within the
    // tolerance of each other may either be named. `worst` grows to the largest error (m) of a hit that
    // agreed, grazing ones aside.
    std::string Check(const Query& query, const Found& found, double tolerance, double& worst) const;

private:
    struct Shape {
        bool isBox = true;
        engine::exact::Box box;
        engine::exact::Capsule capsule;
        uint32_t layerBit = 0;
        engine::exact::Vec center{0.0};  // of a sphere round it
        double bound = 0.0;
    };
    struct Cast {
        engine::exact::Vec origin;
        engine::exact::Vec direction;
        double length;
        double radius;
    };
    static Cast ToCast(const Query& query);
    bool IsNear(const Shape& shape, const Cast& cast) const;
    std::optional<engine::exact::Hit> CastAt(const Shape& shape, const Cast& cast) const;
    double LeastGap(const Shape& shape, const Cast& cast) const;
    double Distance(const Shape& shape, const engine::exact::Vec& point) const;

    std::vector<Shape> shapes;
    size_t pushableStart = 0;
    size_t racerStart = 0;
};

}  // namespace bench
