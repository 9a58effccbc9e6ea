/*
 * Tests whether two circles meet, where they stand or along a recent move, and places hit-circle
 * centres mirrored by a facing. The sweep that takes an angle works out its turn and passes it to
 * the overload below, which runs sweep_touches. The mirrored offsets flip the sign of one input
 * and leave the rest to the inline offset functions.
 */
#include "records/circle_geometry.h"

#include "records/maths.h"

namespace {

constexpr double PI = 3.1415926535898;

}  // namespace

bool circles_overlap(double x1, double y1, double x2, double y2, double r1, double r2) {
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    const double reach = r1 + r2;
    return reach * reach > dx * dx + dy * dy;
}

SweepTurn sweep_turn(double angle) {
    const double theta = angle;  // a 1024-step angle read as radians, as the game always has
    // Adding PI reverses the direction: with reach 10 and length 25 the probes lie 25, 15 and 5
    // behind circle 1.
    return SweepTurn{radian_cos(theta + PI), radian_sin(theta + PI), radian_cos(theta), radian_sin(theta)};
}

bool swept_circles_overlap(double x1, double y1, double x2, double y2, double r1, double r2, double length,
                           double angle) {
    if (r1 <= 0 || r2 <= 0) return false;
    const double reach = r1 + r2;
    // With reach at or above length, sweep_touches goes straight to the plain overlap and never
    // asks for the turn, so an empty one saves four trigonometric calls.
    return swept_circles_overlap(x1, y1, x2, y2, r1, r2, length, reach < length ? sweep_turn(angle) : SweepTurn{});
}

bool swept_circles_overlap(double x1, double y1, double x2, double y2, double r1, double r2, double length,
                           const SweepTurn& turn) {
    if (r1 <= 0 || r2 <= 0) return false;
    return sweep_touches(x1, y1, x2, y2, r1 + r2, length, [&turn]() -> const SweepTurn& { return turn; });
}

double offset_x_mirrored(int sign, double x, double along, double across, int angle) {
    return offset_x_by_angle(x, sign * along, across, angle);
}

double offset_y_mirrored(int sign, double y, double along, double across, int angle) {
    return offset_y_by_angle(y, sign * along, across, angle);
}

double offset_x_side_mirrored(int sign, double x, double along, double across, int angle) {
    return offset_x_by_angle(x, along, sign * across, angle);
}

double offset_y_side_mirrored(int sign, double y, double along, double across, int angle) {
    return offset_y_by_angle(y, along, sign * across, angle);
}
