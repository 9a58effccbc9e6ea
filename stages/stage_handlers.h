// The stage handlers that each stage's rows of the handler tables name
// (stages/stageN/handlers.cpp): every stage's mid-boss, boss, set pieces,
// scenery and parts. An actor handler runs one frame of the record in its
// slot; a part handler one frame of that part.
#pragma once

#include <cstdint>

#include "enemies/handler_tables.h"
#include "records/actor_pools.h"

// stages/stage1/background_battle.cpp
void stage1_ally_squad_update(int slot);
// The slot comes without a pool, so an actor handler must itself know which pool it indexes.
// Listed in the row of another pool, it would treat the same slot number as a different record.
void stage1_enemy_squad_update(int slot);
void stage1_ally_reinforcement_update(int slot);
void stage1_ally_trio_a_update(int slot);
void stage1_ally_trio_b_update(int slot);
void stage1_warship_wreck_update(int slot);
// Here pool[slot] is the owning actor and parts[index] the part to run. The parts array can be the
// owner's back or front one, so slot 2 with index 0 can come up twice in a pass, once for each
// array.
void stage1_battle_unit_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
// Part handlers run straight after their owner's handler, back parts before front parts, and
// before the next slot's actor. What the owner wrote this frame can therefore be read here.
void stage1_warship_wreck_blast_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage1/heavy_tank_gun.cpp
void stage1_tank_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage1/intro_transport.cpp
void stage1_transport_update(int slot);
// A new record gets its first call in STATE_NEW, even far off the view. After that a map enemy
// stays frozen until its activity box meets the view: at x 1000 with the view ending at 640, a
// margin of 350 reaches 990 and it waits, while 361 reaches 1001 and it wakes.
void stage1_ally_walker_update(int slot);
// The driver sets facing_sign on the part before this call, from the owner's facing: 0 gives 1, 1
// (turning) gives 0 and 2 gives -1. During a turn, an offset multiplied by it collapses to zero.
void stage1_ally_walker_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage1/land_battleship.cpp
void stage1_midboss_update(int slot);
// The pool decides what leaving the view means. A map enemy that has been activated runs on
// anywhere, while an initialised record in the other pools is freed without a call once its
// activity box is outside.
void stage1_building_update(int slot);
// The driver reads the part count again at every step, so a part handler may append to its own
// array: if part 0 sets up part 1 and raises the count to 2, part 1 runs in the same pass.
void stage1_midboss_track_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage1_midboss_core_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
// Before a part's call the driver moves beam_steps into beam_steps_last and zeroes it. A part that
// left 14 sees 0 and 14 on the next frame, so a beam that should last must be set again each
// frame.
void stage1_midboss_turret_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
// Recoil falls by 0.5 a frame and stops at zero, so 1.2 goes to 0.7, 0.2 and then 0. The part's
// hit_flash drops by 16 in the same way, from 20 to 4 to 0.
void stage1_midboss_main_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
// A glow_drawn mark set during a part's call is cleared again by the end of the pass, so it can't
// carry information over to the next frame.
void stage1_midboss_aa_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage1/tower_shield_and_fire.cpp
void stage1_bombardment_update(int slot);
void stage1_shell_update(int slot);
void stage1_sky_flash_update(int slot);
void stage1_ally_shot_update(int slot);
void stage1_small_blast_update(int slot);
void stage1_tower_shield_update(int slot);
void stage1_enemy_shot_update(int slot);
void stage1_ally_laser_update(int slot);
void stage1_tower_laser_update(int slot);
void stage1_large_blast_update(int slot);

// stages/stage1/walker_boss.cpp
void stage1_boss_update(int slot);
// A part whose state is STATE_FREE is skipped even when its index is below the count, and one at
// or beyond the count is never run. Freeing a part in the middle thus leaves the indices of the
// others unchanged.
void stage1_boss_outer_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage1_boss_middle_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage1_boss_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage1_boss_arm_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage1_boss_crab_launcher_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage1_boss_exhaust_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage1_crab_sprite_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage2/background_troops.cpp
void stage2_ally_troops_near_update(int slot);
// Pools run in a fixed order: scenery, launched units, spawned units, then map enemies, each by
// rising slot. A handler that reads a record from an earlier pool sees it already moved this
// frame.
void stage2_ally_troops_mid_update(int slot);
void stage2_ally_troops_far_update(int slot);
// When an actor's handler frees its own record, the parts still run once in that pass. A part
// handler can therefore find pool[slot] in STATE_FREE and must not take a live owner for granted.
void stage2_ally_troop_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage2/dashing_mech.cpp
void stage2_mech_midboss_update(int slot);
// Part types 20 to 44 are looked up by type minus 20 and then by stage, so type 44 is row 24. With
// a stage number outside the table, such as 99, these types run nothing.
void stage2_mech_midboss_right_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage2_mech_midboss_left_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage2_mech_midboss_mortar_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
// The move gate: true when the mech may start a jump or a dash.
bool stage2_mech_midboss_can_move(int slot);

// stages/stage2/gunship_midboss.cpp
void stage2_midboss_update(int slot);
// Once the stage is won, an active map enemy is freed without a last call of its actor handler,
// yet its parts run one more time. Cleanup that has to happen on a win can't rest on the actor's
// handler alone.
void stage2_midboss_pod_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage2_midboss_upper_hull_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage2_midboss_hull_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage2_midboss_turret_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage2_midboss_missile_bay_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage2/terrain_and_buildings.cpp
void stage2_falling_terrain_update(int slot);
// Winning the stage sets spawned and launched units to STATE_DYING and still calls their handlers,
// so they can play out their dying steps. Scenery keeps its state and runs as before.
void stage2_building_update(int slot);
void stage2_knocked_object_update(int slot);
void stage2_falling_terrain_piece_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage2/walker_boss.cpp
void stage2_boss_update(int slot);
void stage2_boss_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage2_boss_upper_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage2_boss_punch_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage2_boss_arm_link_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage2_boss_gatling_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage2_boss_beam_cannon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage3/burning_wreck.cpp
void stage3_burning_wreck_update(int slot);
// The driver wears knockback_speed down by 0.4 a frame for a map enemy, from 1.0 to 0.6, but
// leaves it alone for scenery, where 2.0 stays 2.0 until a handler changes it.
void stage3_flying_debris_update(int slot);
void stage3_smoke_update(int slot);
void stage3_wreck_flame_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage3/elevator.cpp
void stage3_elevator_update(int slot);
void stage3_elevator_player_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage3/mech_midboss.cpp
void stage3_midboss_update(int slot);
void stage3_midboss_right_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage3_midboss_left_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage3_midboss_beam_cannon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
// The move gate: true when the mech may start a jump or a dash.
bool stage3_midboss_can_move(int slot);

// stages/stage3/spider_walker.cpp
void stage3_spider_update(int slot);
void stage3_spider_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage3_spider_beam_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage3/tentacle_boss.cpp
void stage3_boss_update(int slot);
void stage3_boss_core_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage3_boss_scrolling_overlay_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage3_boss_overlay_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage3/tentacles_and_hatches.cpp
void stage3_hatch_update(int slot);
// Neighbours in the same array are reached through parts, but the owner's other array has to be
// reached through pool[slot]. An index is meaningful only together with the array it came with.
void stage3_boss_long_tentacle_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage3_boss_long_tentacle_tip_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage3_boss_medium_tentacle_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage3_boss_medium_tentacle_tip_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage3_boss_short_tentacle_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage3_boss_short_tentacle_tip_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage4/balloons.cpp
void stage4_balloons_near_update(int slot);
// A map enemy's age stands still while it is frozen and isn't counted on the frame it activates: a
// record waiting at 50 is still 50 in its first active call and 51 in the next. Timings keyed to
// age must allow for this.
void stage4_balloons_mid_update(int slot);
void stage4_balloons_far_update(int slot);
void stage4_balloon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage4/intro_drop.cpp
void stage4_intro_script_update(int slot);
// Records placed by the map are made at stage start, row by row and left to right, and take slots
// in that order. If the pool fills up, the remaining cells are cleared without a record, so those
// placements are lost for the stage.
void stage4_open_container_update(int slot);
void stage4_drop_container_update(int slot);
void stage4_container_hatch_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage4_container_landing_blast_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage4_container_wall_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage4/intro_walkers.cpp
void stage4_ally_walker_update(int slot);
void stage4_intro_walker_update(int slot);
void stage4_ally_walker_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage4_intro_walker_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage4/mech_midboss.cpp
void stage4_midboss_update(int slot);
void stage4_midboss_left_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage4_midboss_right_cannon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage4_midboss_right_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage4_midboss_left_cannon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage4_midboss_mortar_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage4/walking_boss.cpp
void stage4_boss_update(int slot);
void stage4_dust_streak_update(int slot);
void stage4_boss_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage4_boss_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage4_boss_knee_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage4_boss_cannon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage4_boss_mortar_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage4_boss_laser_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage5/arm_and_gun.cpp: in stage 5 the second set's part types 17
// and 18 (see the handler tables)
void stage5_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
// Types 17 and 18 lie below 20, where the per-stage part types begin, so they don't fit the main
// part list of a stage's rows. Those rows end with a separate list for a stage's own handlers of
// common part types.
void stage5_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage5/boss_weapons.cpp
void stage5_boss_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage5_boss_beam_cannon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage5_boss_drone_launcher_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage5_boss_leg_missile_pod_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage5_boss_body_missile_pod_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage5/mech_midboss.cpp
void stage5_midboss_update(int slot);
void stage5_midboss_left_turret_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage5_midboss_right_turret_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage5/missile_ship_and_station.cpp
void stage5_missile_ship_update(int slot);
// This is a separate function from the stage 7 handler of similar name, which stage 7's rows point
// at. A change here doesn't carry over to that stage by itself.
void stage5_station_update(int slot);
void stage5_missile_update(int slot);
void stage5_missile_ship_hatch_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage5_station_module_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage5/mothership.cpp
void stage5_mothership_update(int slot);
void stage5_mothership_wreck_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage5_mothership_beam_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage5_mothership_damage_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage5_mothership_thruster_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage5/sky_scenery.cpp
void stage5_cloud_emitter_update(int slot);
void stage5_near_cloud_update(int slot);
void stage5_ally_small_ship_update(int slot);
void stage5_ally_large_ship_update(int slot);
void stage5_sky_beam_update(int slot);
void stage5_small_ship_spawner_update(int slot);
void stage5_large_ship_spawner_update(int slot);
void stage5_far_explosion_update(int slot);
void stage5_far_cloud_update(int slot);

// stages/stage5/transforming_boss.cpp
void stage5_boss_update(int slot);
void stage5_boss_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage5_boss_overlay_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage5_boss_jet_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage5/wave_scripts.cpp
void stage5_item_drop_update(int slot);
void stage5_first_waves_update(int slot);
void stage5_second_waves_update(int slot);

// stages/stage6/arms_and_fists.cpp
void stage6_boss_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
// The handler for a part is picked afresh each frame from its type, so a table entry that is
// replaced takes effect at the part's next call, with no change to the part itself.
void stage6_boss_fist_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_boss_fist_knuckle_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_boss_claw_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage6/boss_body.cpp
void stage6_boss_update(int slot);
void stage6_boss_core_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_boss_armor_plate_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage6/guns_and_warp_pods.cpp
void stage6_warp_aimed_pod_update(int slot);
void stage6_warp_ring_pod_update(int slot);
void stage6_boss_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage6/mech_midboss.cpp
void stage6_midboss_update(int slot);
void stage6_midboss_left_beam_cannon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_midboss_right_beam_cannon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage6/true_form.cpp
void stage6_boss_true_form_update(int slot);
void stage6_boss_true_form_upper_limb_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_boss_true_form_lower_limb_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_boss_true_form_plate_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_boss_true_form_segment_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_boss_true_form_core_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_boss_true_form_missile_pod_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_boss_true_form_ball_launcher_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage6/turrets_and_discharges.cpp
void stage6_ceiling_turret_a_update(int slot);
void stage6_floor_turret_a_update(int slot);
void stage6_ceiling_turret_b_update(int slot);
void stage6_floor_turret_b_update(int slot);
void stage6_ceiling_turret_c_update(int slot);
void stage6_electric_discharge_update(int slot);
void stage6_ceiling_discharge_emitter_update(int slot);
void stage6_floor_discharge_emitter_update(int slot);
void stage6_turret_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage7/finale.cpp
void stage7_missile_ship_update(int slot);
// The stage 7 handlers are declared in stages/stage7/handlers.h as well. The parameter lists must
// stay identical: a differing one would declare a second overload instead of the same function.
void stage7_station_update(int slot);
// Third entry in stage 7's map enemy row, which starts at type 10, so this serves type 12. Map
// codes are one above the type, hence a cell holding 13 places it.
void stage7_wrecked_mech_update(int slot);
void stage7_missile_ship_hatch_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
// Second entry in stage 7's part row, which starts at type 20, so it serves type 21. Position
// alone sets the type, and a line inserted above it would shift it to 22.
void stage7_station_module_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/shared/biped_mech.cpp
void common_mech_right_punch_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
// The name carries no stage number, so an edit here reaches whatever rows or tables point at it,
// not just one stage.
void common_mech_jumping_legs_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void common_mech_left_punch_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void common_mech_walking_legs_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void common_mech_landing_legs_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/shared/blade_mech_parts.cpp
void stage6_midboss_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
// Although named for stage 6, this is grouped under the shared sources, so look for other users
// before fitting it to one stage.
void stage6_midboss_right_blade_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_midboss_left_blade_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_midboss_booster_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_midboss_top_plate_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_midboss_flyer_launcher_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/shared/carrier_airframe.cpp
void common_carrier_update(int slot);

// Each stage's rows of the handler tables, in stages/stageN/handlers.cpp.
extern const StageHandlerRows stage1_handler_rows;
// Stage 2 has rows but no events script. Spawned unit type 10 has no handler in this stage, so
// such a record stays in STATE_NEW, even off the view, until a win sets it dying and the next pass
// frees it.
extern const StageHandlerRows stage2_handler_rows;
// The extern matters: a const object at namespace scope is otherwise private to its source file,
// so the defining file needs this declaration, or its own header's, in view for the linker to find
// the rows.
extern const StageHandlerRows stage3_handler_rows;
extern const StageHandlerRows stage4_handler_rows;
// stages/stage_procs.cpp keeps just the address of each stage's rows. install_stage_handlers reads
// through it at start-up, going from stage 1 to 7, and has to run before any actor does.
extern const StageHandlerRows stage5_handler_rows;
extern const StageHandlerRows stage6_handler_rows;
// Rows are filled by position and the entries left out are null. Stage 7 names map enemy types 10
// to 12 and part types 20 and 21, and the later types in those rows run nothing.
extern const StageHandlerRows stage7_handler_rows;
