// The fixed sine and cosine values that build_sin_cos_tables copies into
// sin_table and cos_table (entry i: the i-th accumulated table angle).
#pragma once

#include "records/maths.h"

extern const double angle_table_sines[ANGLE_STEPS];
extern const double angle_table_cosines[ANGLE_STEPS];
