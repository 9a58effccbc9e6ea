// The role of each sprite sheet row, named after the game's handler of the
// row (enemies/handler_tables.cpp): the stand-in art shapes a sheet by it.
// Its tables are laid out by hand (or by their generator), not by the formatter.
// clang-format off
#include "services/asset_catalogue.h"
#include "tools/standin/art.h"

namespace standin {

namespace {

// Indexed by sheet set first and row second, the reverse of the stage tables. Names are matched as
// substrings by shape_of, which tries whole-unit words before part words: set 2, row 3 is
// "hover_pod", so "hover" makes it a FLYER before "pod" could make it a GUN. An empty entry
// matches no word and leaves the choice to the file name, then to HULL.
const char* const MAP_ENEMY_BY_SET[2][10] = {
    {"small_cannon", "pillbox", "big_walker", "bunker", "missile_walker", "", "", "", "popup_gun_left",
     "popup_gun_right"},
    {"small_cannon", "triple_turret", "big_walker", "hover_pod", "missile_walker", "hover_platform", "gunship",
     "bomb", "", ""},
};
// Indexed by row minus 10, then stage minus 1: row 12 at stage 3 reads [2][2], "elevator".
// draw_enemy_cell compares "missile_ship", "station" and "wrecked_mech" in full, so changing one
// of these spellings drops its special drawing. "boss" and "midboss" hold no shape word, so their
// sheets are shaped by file name.
const char* const MAP_ENEMY_BY_STAGE[8][7] = {
    {"midboss", "midboss", "midboss", "midboss", "midboss", "midboss", "missile_ship"},
    {"boss", "boss", "boss", "boss", "boss", "boss", "station"},
    {"transport", "falling_terrain", "elevator", "intro_script", "mothership", "boss_true_form", "wrecked_mech"},
    {"building", "mech_midboss", "spider", "open_container", "missile_ship", "ceiling_turret_a", ""},
    {"building", "building", "", "", "station", "floor_turret_a", ""},
    {"building", "knocked_object", "", "", "item_drop", "ceiling_turret_b", ""},
    {"carrier", "carrier", "", "", "first_waves", "floor_turret_b", ""},
    {"", "", "", "", "second_waves", "ceiling_turret_c", ""},
};
// Word order in UNIT_SHAPES decides names that hold several words: "multi_leg_walker" becomes a
// WALKER because unit words are searched before the part word "leg".
const char* const SPAWNED_UNIT_BY_SET[2][10] = {
    {"punch_trooper", "gun_trooper", "heavy_walker", "multi_leg_walker", "light_tank", "heavy_tank", "flyer",
     "diving_flyer", "cannon_walker", ""},
    {"assault_trooper", "gun_trooper", "heavy_trooper", "flyer", "crawler", "missile_trooper", "", "", "", ""},
};
// Covers rows 10 to 13; a later row gets an empty role. The "ally" in "ally_walker" also matters,
// since is_ally looks for it to pick the grey palette over the warm one.
const char* const SPAWNED_UNIT_BY_STAGE[4][7] = {
    {"ally_walker", "", "hatch", "ally_walker", "missile", "electric_discharge", ""},
    {"", "", "", "intro_walker", "", "electric_discharge", ""},
    {"", "", "", "drop_container", "", "warp_aimed_pod", ""},
    {"", "", "", "dust_streak", "", "warp_ring_pod", ""},
};
// Launched units depend on the set alone. The same row can differ between sets: row 3 is
// "drop_missile" in set 1 and "aimed_missile" in set 2.
const char* const LAUNCHED_UNIT_BY_SET[2][8] = {
    {"aimed_missile", "crab", "homing_missile", "drop_missile", "", "", "", ""},
    {"swaying_bomb", "rocket", "homing_missile", "aimed_missile", "squad_flyer", "fast_squad_flyer",
     "roaming_drone", "strike_drone"},
};
// Indexed by the unshifted row, then stage minus 1. draw_scenery_shape tests "tower_shield" first,
// then words of fire such as "shot" and "laser", then effects such as "blast" and "cloud", and
// draws the rest as units. So "ally_laser" becomes a dim shot, while "ally_small_ship" becomes a
// flyer in ally colours.
const char* const SCENERY_BY_STAGE[16][7] = {
    {"ally_squad", "ally_troops_near", "burning_wreck", "balloons_near", "cloud_emitter",
     "ceiling_discharge_emitter", ""},
    {"bombardment", "ally_troops_mid", "flying_debris", "balloons_mid", "near_cloud", "floor_discharge_emitter", ""},
    {"shell", "ally_troops_far", "smoke", "balloons_far", "ally_small_ship", "", ""},
    {"sky_flash", "", "", "", "ally_large_ship", "", ""},
    {"enemy_squad", "", "", "", "sky_beam", "", ""},
    {"ally_shot", "", "", "", "small_ship_spawner", "", ""},
    {"small_blast", "", "", "", "large_ship_spawner", "", ""},
    {"tower_shield", "", "", "", "far_explosion", "", ""},
    {"ally_reinforcement", "", "", "", "far_explosion", "", ""},
    {"enemy_shot", "", "", "", "far_cloud", "", ""},
    {"ally_laser", "", "", "", "", "", ""},
    {"tower_laser", "", "", "", "", "", ""},
    {"large_blast", "", "", "", "", "", ""},
    {"ally_trio_a", "", "", "", "", "", ""},
    {"ally_trio_b", "", "", "", "", "", ""},
    {"warship_wreck", "", "", "", "", "", ""},
};
// For parts, shape_of searches the part words first, so "walker_gun" is a GUN here and not a
// WALKER. "paired_leg" and "jointed_leg" are compared in full for set 1, which draws them dimmed
// behind the body.
const char* const PART_BY_SET[2][20] = {
    {"walking_legs", "punch_arm", "gun_arm", "leg", "twin_gun", "", "paired_leg", "small_track", "large_track",
     "turret", "jointed_leg", "flyer_gun", "fatal_marker", "target_marker", "beam_cannon", "leg_chain",
     "walker_gun", "walking_legs", "leg_chain", ""},
    {"grounded_walking_legs", "punch_arm", "pile_gun_arm", "landing_legs", "long_walking_legs",
     "heavy_pile_gun_arm", "leg", "rocket_launcher", "follower", "turret", "long_walking_legs", "gun_pod",
     "fatal_marker", "target_marker", "missile_bay", "chain_segment", "lagging_follower", "legs_or_arm",
     "landing_legs_or_gun", "long_walking_legs"},
};
// Indexed by row minus 20, then stage minus 1. The two blank lines stand for rows 42 and 43 and
// keep the last line at row 44; removing them would shift its names. For the boss tentacles, the
// "_tip" ending selects the tip drawing over the segment.
const char* const PART_BY_STAGE[25][7] = {
    {"boss_outer_leg", "boss_leg", "boss_core", "boss_leg", "boss_leg", "boss_core", "missile_ship_hatch"},
    {"boss_middle_leg", "boss_upper_arm", "boss_long_tentacle", "boss_arm", "boss_arm", "boss_armor_plate",
     "station_module"},
    {"boss_arm", "boss_punch_arm", "boss_long_tentacle_tip", "boss_knee", "boss_overlay",
     "boss_true_form_upper_limb", ""},
    {"boss_arm_gun", "midboss_pod", "boss_medium_tentacle", "boss_cannon", "boss_jet", "boss_true_form_lower_limb",
     ""},
    {"midboss_track", "midboss_upper_hull", "boss_medium_tentacle_tip", "boss_mortar", "boss_beam_cannon",
     "boss_true_form_plate", ""},
    {"midboss_core", "midboss_hull", "boss_short_tentacle", "boss_laser", "mothership_wreck",
     "boss_true_form_segment", ""},
    {"midboss_turret", "midboss_turret", "boss_short_tentacle_tip", "", "missile_ship_hatch", "boss_arm", ""},
    {"midboss_main_gun", "boss_arm_link", "", "", "station_module", "boss_fist", ""},
    {"boss_crab_launcher", "boss_gatling", "mech_walking_legs", "mech_walking_legs", "mothership_beam",
     "midboss_leg", ""},
    {"midboss_aa_gun", "boss_beam_cannon", "mech_jumping_legs", "mech_jumping_legs", "", "boss_fist_weak_point", ""},
    {"boss_exhaust", "falling_terrain_piece", "mech_landing_legs", "mech_landing_legs", "mothership_damage",
     "boss_gun", ""},
    {"battle_unit", "mech_walking_legs", "mech_left_punch", "midboss_left_gun", "midboss_right_blade",
     "midboss_right_blade", ""},
    {"grounded_walking_legs", "mech_jumping_legs", "midboss_right_gun", "midboss_right_cannon",
     "midboss_left_turret", "midboss_left_beam_cannon", ""},
    {"ally_walker_arm", "mech_landing_legs", "mech_right_punch", "midboss_right_gun", "midboss_left_blade",
     "midboss_left_blade", ""},
    {"landing_legs", "mech_left_punch", "midboss_left_gun", "midboss_left_cannon", "midboss_right_turret",
     "midboss_right_beam_cannon", ""},
    {"crab_sprite", "mech_midboss_right_gun", "midboss_beam_cannon", "midboss_mortar", "midboss_booster",
     "midboss_booster", ""},
    {"warship_wreck_blast", "mech_right_punch", "", "balloon", "midboss_top_plate", "midboss_top_plate", ""},
    {"tank_gun", "mech_midboss_left_gun", "", "ally_walker_arm", "midboss_leg", "midboss_flyer_launcher", ""},
    {"", "mech_midboss_mortar", "spider_leg", "walking_legs", "midboss_flyer_launcher", "boss_true_form_core", ""},
    {"", "ally_troop", "spider_beam", "intro_walker_gun", "boss_drone_launcher", "boss_true_form_missile_pod", ""},
    {"", "midboss_missile_bay", "elevator_player", "container_hatch", "boss_leg_missile_pod",
     "boss_true_form_ball_launcher", ""},
    {"", "", "wreck_flame", "container_landing_blast", "boss_body_missile_pod", "turret_gun", ""},
    {"", "", "", "", "", "", ""},
    {"", "", "", "", "", "", ""},
    {"", "", "boss_scrolling_overlay", "container_wall", "mothership_thruster", "boss_claw", ""},
};

// Must equal the row count of the two by-set tables it splits from: a larger value would send row
// 10 to a table ending at row 9 and give an empty role.
constexpr int STAGE_ROWS_FIRST = 10;  // map enemies, spawned units and scenery of a stage
constexpr int STAGE_PART_ROWS_FIRST = 20;

// The sizes are deduced from the table, so the bounds follow when lines are added. Fill unused
// cells with "": an omitted initialiser would be a null pointer, from which a std::string must not
// be built.
template <int R, int C>
std::string at(const char* const (&table)[R][C], int r, int c) {
    return r >= 0 && r < R && c >= 0 && c < C ? table[r][c] : "";
}

}  // namespace

// Turns a sheet's place in the catalogue into its role name. Low rows of a split table depend on
// sheet_set and high rows on stage; the other number is then ignored. A part in row 26 at stage 2
// reads PART_BY_STAGE[6][1], "midboss_turret".
std::string sheet_role(int table, int row, int sheet_set, int stage) {
    // Sets and stages count from 1. A value outside the tables needs no check here, because at()
    // answers it with an empty role: stage 99 gives column 98.
    const int set = sheet_set - 1, column = stage - 1;
    switch (table) {
    case ASSET_MAP_ENEMY:
        // A negative row also takes the by-set branch, where at() rejects it.
        return row < STAGE_ROWS_FIRST ? at(MAP_ENEMY_BY_SET, set, row) : at(MAP_ENEMY_BY_STAGE, row - STAGE_ROWS_FIRST, column);
    case ASSET_SPAWNED_UNIT:
        return row < STAGE_ROWS_FIRST ? at(SPAWNED_UNIT_BY_SET, set, row)
                                      : at(SPAWNED_UNIT_BY_STAGE, row - STAGE_ROWS_FIRST, column);
    case ASSET_LAUNCHED_UNIT: return at(LAUNCHED_UNIT_BY_SET, set, row);
    case ASSET_SCENERY: return at(SCENERY_BY_STAGE, row, column);
    case ASSET_PART:
        return row < STAGE_PART_ROWS_FIRST ? at(PART_BY_SET, set, row)
                                           : at(PART_BY_STAGE, row - STAGE_PART_ROWS_FIRST, column);
    // Tables without roles get an empty string, which callers can search like any other role.
    default: return "";
    }
}

}  // namespace standin
