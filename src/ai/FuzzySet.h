#pragma once

// The labels of a fuzzy variable: a name and a membership shape over the variable's values.

#include <cmath>
#include <limits>
#include <string>

namespace Korvo3D {

// The value of an input that has nothing to measure (no current move, say): below every label,
// so its membership is 0 everywhere (and 1 in a negated clause).
inline constexpr float kNoFuzzyValue = -std::numeric_limits<float>::max();

// A membership function: a trapezoid (a triangle is one with b = c) or a singleton. Plain data,
// so a parsed rule keeps its own copy next to the clause that tests it.
class MembershipFunction {
public:
    enum class Kind : unsigned char { Trapezoid, Singleton };

    // 0 up to a, rising linearly to 1 at b, 1 to c, falling linearly to 0 at d, 0 beyond;
    // coinciding corners give a vertical edge.
    static constexpr MembershipFunction Trapezoid(float a, float b, float c, float d) {
        return MembershipFunction(Kind::Trapezoid, a, b, c, d);
    }
    static constexpr MembershipFunction Triangle(float a, float b, float c) { return Trapezoid(a, b, b, c); }
    // 1 exactly at v, 0 elsewhere.
    static constexpr MembershipFunction Singleton(float v) { return MembershipFunction(Kind::Singleton, v, v, v, v); }

    float Membership(float x) const {
        if (x == kNoFuzzyValue || !(x >= a_ && x <= d_)) { // also false for NaN
            return 0;
        }
        if (kind_ == Kind::Singleton) {
            return 1;
        }
        if (x < b_) {
            return (x - a_) / (b_ - a_);
        }
        if (x <= c_) {
            return 1;
        }
        return (d_ - x) / (d_ - c_);
    }

    Kind GetKind() const { return kind_; }
    // The first and last corners: where the shape leaves and meets 0.
    float LeftLimit() const { return a_; }
    float RightLimit() const { return d_; }
    // The value the label stands for when an output is defuzzified: the middle of its support.
    float Centre() const { return (a_ + d_) / 2; }
    // Corners that are finite and do not decrease.
    bool IsWellFormed() const { return std::isfinite(a_) && std::isfinite(d_) && a_ <= b_ && b_ <= c_ && c_ <= d_; }

private:
    constexpr MembershipFunction(Kind kind, float a, float b, float c, float d)
        : kind_(kind), a_(a), b_(b), c_(c), d_(d) {}

    Kind kind_;
    float a_, b_, c_, d_;
};

// A named label of a fuzzy variable.
struct FuzzySet {
    std::string name;
    MembershipFunction shape;
};

} // namespace Korvo3D
