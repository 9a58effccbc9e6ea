// The fixed sine and cosine tables against the table loop run over the C
// library's sin and cos: at most a last-bit difference, and every entry that
// differs is named.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "records/maths.h"

namespace {

constexpr double TABLE_ANGLE_STEP = 0.0061359231515425786;

// Distance in units in the last place between two finite doubles.
int64_t ulps_between(double a, double b) {
    int64_t ia, ib;
    std::memcpy(&ia, &a, sizeof ia);
    std::memcpy(&ib, &b, sizeof ib);
    if (ia < 0) ia = INT64_MIN - ia;
    if (ib < 0) ib = INT64_MIN - ib;
    return ia > ib ? ia - ib : ib - ia;
}

TEST(AngleTablesTest, AgreeWithTheLibraryLoopToTheLastBit) {
    build_sin_cos_tables();
    std::string differing;
    double x = 0.0;
    for (int i = 0; i < ANGLE_STEPS; ++i) {
        const double library_sin = std::sin(x);
        const double library_cos = std::cos(x);
        EXPECT_LE(ulps_between(sin_table[i], library_sin), 1) << "sin_table[" << i << "]";
        EXPECT_LE(ulps_between(cos_table[i], library_cos), 1) << "cos_table[" << i << "]";
        if (sin_table[i] != library_sin) differing += " sin[" + std::to_string(i) + "]";
        if (cos_table[i] != library_cos) differing += " cos[" + std::to_string(i) + "]";
        x = x + TABLE_ANGLE_STEP;
    }
    if (!differing.empty()) std::printf("last-bit differences from this C library:%s\n", differing.c_str());
}

TEST(AngleTablesTest, QuarterTurnsAndTheFirstEntry) {
    build_sin_cos_tables();
    EXPECT_EQ(sin_table[0], 0.0);
    EXPECT_EQ(cos_table[0], 1.0);
    // The quarter turns come out within rounding of the axes.
    EXPECT_EQ(sin_table[256], 1.0);
    EXPECT_EQ(cos_table[512], -1.0);
    EXPECT_EQ(sin_table[768], -1.0);
    EXPECT_LT(std::fabs(cos_table[256]), 1e-13);
    EXPECT_LT(std::fabs(sin_table[512]), 1e-13);
    EXPECT_LT(std::fabs(cos_table[768]), 1e-13);
}

}  // namespace
