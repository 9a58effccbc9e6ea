// Circle geometry of the hit tests: overlaps, the swept overlap along a
// move, and hit-circle centres mirrored by a facing. Replays depend on these
// to the bit.
#pragma once

// (r1 + r2)^2 > distance^2, strictly.
bool circles_overlap(double x1, double y1, double x2, double y2, double r1, double r2);
// Circle 1 at its position and at probe points back along its last move of
// length. The angle value is taken as radians as it stands (callers pass
// 1024-step angles); replays depend on exactly these probe points.
bool swept_circles_overlap(double x1, double y1, double x2, double y2, double r1, double r2, double length,
                           double angle);
// The cosines and sines a sweep at that angle steps by (back along the move,
// then forward), worked out once for every test of the same move; the
// overlap with them is the one above, to the bit. They are read only when
// r1 + r2 < length.
struct SweepTurn {
    double back_cos, back_sin, step_cos, step_sin;
};
SweepTurn sweep_turn(double angle);
bool swept_circles_overlap(double x1, double y1, double x2, double y2, double r1, double r2, double length,
                           const SweepTurn& turn);

// Hit-circle centres: an actor's circle with its along-offset mirrored by the
// facing sign, and a part's with its across-offset mirrored.
double offset_x_mirrored(int sign, double x, double along, double across, int angle);
double offset_y_mirrored(int sign, double y, double along, double across, int angle);
double offset_x_side_mirrored(int sign, double x, double along, double across, int angle);
double offset_y_side_mirrored(int sign, double y, double along, double across, int angle);

// The swept overlap of two circles of positive radii with this reach (see
// swept_circles_overlap), inline for the hit pass's inner loop; sweep_turn_of
// gives the sweep's turn, asked for only when the probe row is walked.
template <class TurnOf>
inline bool sweep_touches(double x1, double y1, double x2, double y2, double reach, double length,
                          TurnOf sweep_turn_of) {
    if (reach < length) {
        // Every probe point lies within length of circle 1: a target farther
        // than length + reach (and a pixel for rounding) cannot be touched,
        // and the row need not be walked.
        const double ox = x1 - x2;
        const double oy = y1 - y2;
        const double bound = length + reach + 1.0;
        if (ox * ox + oy * oy > bound * bound) return false;
        const SweepTurn& turn = sweep_turn_of();
        double px = x1 + length * turn.back_cos;
        double py = y1 + length * turn.back_sin;
        for (int i = 0; i < length / reach; ++i) {
            const double dx = px - x2;
            const double dy = py - y2;
            if (reach * reach > dx * dx + dy * dy) return true;
            px += reach * turn.step_cos;
            py += reach * turn.step_sin;
        }
    }
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    return reach * reach > dx * dx + dy * dy;
}
