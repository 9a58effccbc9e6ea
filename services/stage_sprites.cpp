// The two enemy sheet sets, the sprites of each stage and the chip sheets and
// background pictures of each stage area.
// Its tables are laid out by hand (or by their generator), not by the formatter.
// clang-format off
#include "services/stage_sprites.h"

#include <cstdio>

#include "platform/platform.h"
#include "services/asset_catalogue.h"
#include "records/game_state.h"
#include "records/stage_table.h"

// Loads and frees enemy, stage and area pictures from tables whose entries name a destination slot
// (table, row, frame) and its source. The tables are wrapped with a folder into STAGE_LISTS, and
// the functions that choose lists take an action, so the same choice either runs them or notes
// their files for decoding ahead. Three lifetimes nest: the sheet set recorded in asset_half, the
// stage sprites flagged by stage_assets_loaded, and the area backgrounds. The sheet set has to be
// loaded before the stage, because changing it clears rows that stages also fill.
int stage_assets_loaded;

namespace {

using namespace asset_lists;

// These short names keep the table entries below on one line. The first argument of an entry, and
// the source of a cut-out or copy, is one of them.
constexpr AssetTable ME = ASSET_MAP_ENEMY;
constexpr AssetTable SU = ASSET_SPAWNED_UNIT;
constexpr AssetTable LU = ASSET_LAUNCHED_UNIT;
constexpr AssetTable SC = ASSET_SCENERY;
constexpr AssetTable PA = ASSET_PART;
constexpr AssetTable EF = ASSET_EFFECT;
constexpr AssetTable EB = ASSET_ENEMY_BULLET;
constexpr AssetTable LA = ASSET_LASER;
constexpr AssetTable IT = ASSET_ITEM;
constexpr AssetTable IS = ASSET_ITEM_SHEET;

// ---- first sheet set (stages 1 to 3) --------------------------------------------

const AssetLoad SET1_ENEMY_LOADS[] = {
    cutout(IT, 5, 0, IS, 0, 0, 33, 0, 16, 12),
    cutout(IT, 5, 1, IS, 0, 0, 48, 0, 16, 12),
    cutout(IT, 5, 2, IS, 0, 0, 63, 0, 16, 12),
    cutout(IT, 5, 3, IS, 0, 0, 78, 0, 16, 12),
    sheet(ME, 0, 0, "enemyR1_000.bmp", 6, 6, 60, 60),
    sheet(ME, 1, 0, "enemyR1_001.bmp", 2, 2, 80, 80),
    sheet(ME, 2, 0, "enemyR1_002.bmp", 2, 2, 205, 160),
    picture(ME, 3, 0, "enemyR1_003.bmp"),
    sheet(ME, 4, 0, "enemyR1_4.bmp", 4, 4, 64, 64),
    sheet(ME, 8, 0, "enemyR1_008.bmp", 16, 4, 72, 36),
    sheet(ME, 9, 0, "enemyR1_008.bmp", 16, 4, 72, 36),
    sheet(SU, 0, 0, "enemyR2_0.bmp", 4, 4, 64, 64),
    sheet(SU, 1, 0, "enemyR2_1.bmp", 4, 4, 64, 64),
    sheet(SU, 2, 0, "enemyR2_2.bmp", 3, 3, 118, 164),
    sheet(SU, 3, 0, "enemyR2_3.bmp", 4, 4, 64, 52),
    sheet(SU, 4, 0, "enemyR2_004.bmp", 4, 4, 96, 52),
};
// Spawned-unit type 5 differs by difficulty, chosen when the set loads.
const AssetLoad SET1_UNIT5_HARD_LOADS[] = {
    sheet(SU, 5, 0, "enemyR2_005.bmp", 4, 4, 144, 96),
};
// Fills the same slots with the same cell layout as the hard list, so the two differ only in the
// file. One of them runs per load of the first set.
const AssetLoad SET1_UNIT5_EASY_LOADS[] = {
    sheet(SU, 5, 0, "enemyR2_005_.bmp", 4, 4, 144, 96),
};
// Entry order matters where an entry reads another slot. Frame 15 of part row 3 is loaded before
// frames 0 to 11 are cut from it, and part row 14 before row 9 frame 3 copies its first frame.
// Spawned-unit rows 6, 7 and 9 take the same file but have slots of their own.
const AssetLoad SET1_ENEMY_LATER_LOADS[] = {
    sheet(SU, 6, 0, "enemyR2_006.bmp", 4, 4, 48, 48),
    sheet(SU, 7, 0, "enemyR2_006.bmp", 4, 4, 48, 48),
    sheet(SU, 8, 0, "enemyR2_008.bmp", 4, 4, 64, 80),
    sheet(SU, 9, 0, "enemyR2_006.bmp", 4, 4, 48, 48),
    sheet(LU, 0, 0, "enemyR3_000.bmp", 12, 4, 48, 48),
    sheet(LU, 1, 0, "enemyR3_001.bmp", 16, 4, 76, 76),
    sheet(LU, 2, 0, "enemyR3_002.bmp", 8, 4, 56, 56),
    sheet(LU, 3, 0, "enemyR3_003.bmp", 8, 4, 32, 32),
    sheet(PA, 0, 0, "enemyR2_0parts0.bmp", 12, 3, 56, 64),
    sheet(PA, 1, 0, "enemyR2_0parts1.bmp", 16, 2, 128, 32),
    sheet(PA, 2, 0, "enemyR2_0parts2.bmp", 4, 2, 76, 40),
    picture(PA, 3, 15, "enemyR2_2parts0.bmp"),
    cutout(PA, 3, 0, PA, 3, 15, 1, 1, 208, 36),
    cutout(PA, 3, 1, PA, 3, 15, 1, 39, 208, 42),
    cutout(PA, 3, 2, PA, 3, 15, 211, 1, 56, 94),
    cutout(PA, 3, 3, PA, 3, 15, 269, 1, 208, 36),
    cutout(PA, 3, 4, PA, 3, 15, 269, 39, 208, 42),
    cutout(PA, 3, 5, PA, 3, 15, 479, 1, 56, 94),
    cutout(PA, 3, 6, PA, 3, 15, 1, 97, 208, 36),
    cutout(PA, 3, 7, PA, 3, 15, 1, 135, 208, 42),
    cutout(PA, 3, 8, PA, 3, 15, 211, 97, 56, 94),
    cutout(PA, 3, 9, PA, 3, 15, 269, 97, 208, 36),
    cutout(PA, 3, 10, PA, 3, 15, 269, 135, 208, 42),
    cutout(PA, 3, 11, PA, 3, 15, 479, 97, 56, 94),
    picture(PA, 4, 0, "enemyR2_2parts1.bmp"),
    sheet(PA, 6, 0, "enemyR1_002parts0.bmp", 12, 2, 352, 48),
    sheet(PA, 7, 0, "Cater00.bmp", 4, 1, 76, 16),
    sheet(PA, 8, 0, "Cater01.bmp", 4, 1, 144, 32),
    picture(PA, 9, 0, "tank_hou00.bmp"),
    picture(PA, 9, 1, "tank_hou01.bmp"),
    picture(PA, 9, 2, "hou02.bmp"),
    picture(PA, 9, 4, "enemyR2_8parts1.bmp"),
    picture(PA, 9, 5, "enemyR1_1parts0.bmp"),
    picture(PA, 9, 6, "enemyR1_3parts0.bmp"),
    sheet(PA, 10, 0, "enemyR1_002parts1.bmp", 6, 1, 352, 32),
    sheet(PA, 11, 0, "enemyR2_6parts0.bmp", 2, 2, 60, 26),
    sheet(PA, 14, 0, "enemyR1_002parts2.bmp", 3, 1, 160, 32),
    same(PA, 9, 3, PA, 14, 0),
    sheet(PA, 15, 0, "enemyR2_003parts0.bmp", 12, 2, 64, 16),
    sheet(PA, 16, 0, "enemyR2_003parts1.bmp", 4, 2, 48, 48),
    sheet(PA, 17, 0, "enemyR2_8parts0.bmp", 12, 3, 56, 80),
    sheet(PA, 18, 0, "enemyR1_004parts0.bmp", 12, 2, 96, 32),
};
// Rows 3 to 5 are absent here and in the second set's list because stages load their own bullets
// there. Several sheets can share a row when their frames do not overlap: in row 9 the first
// sheet's 8 frames take 0 to 7 and the next sheet's 4 take 8 to 11.
const AssetLoad SET1_BULLET_LOADS[] = {
    sheet(EB, 0, 0, "b0.png", 12, 4, 80, 40),
    sheet(EB, 1, 0, "b1.png", 12, 4, 38, 38),
    sheet(EB, 2, 0, "b2.png", 12, 4, 74, 74),
    sheet(EB, 6, 0, "b6.png", 12, 4, 48, 48),
    sheet(EB, 8, 0, "laser02yokoku.bmp", 2, 1, 160, 18),
    sheet(EB, 8, 4, "laser02yokoku.bmp", 2, 1, 160, 18),
    sheet(EB, 9, 0, "laser02.bmp", 8, 4, 96, 96),
    sheet(EB, 9, 8, "laser02hit.bmp", 4, 2, 192, 96),
    sheet(EB, 10, 0, "laser01yokoku.bmp", 2, 1, 160, 18),
    sheet(EB, 10, 4, "laser01yokoku.bmp", 2, 1, 160, 18),
    sheet(EB, 11, 0, "laser01.bmp", 8, 4, 96, 96),
    sheet(EB, 11, 8, "laser01hit.bmp", 4, 2, 192, 96),
    sheet(EB, 13, 0, "b13.png", 12, 4, 38, 38),
    sheet(EB, 14, 0, "b14.png", 12, 4, 74, 74),
    sheet(EB, 15, 0, "napalm.bmp", 9, 3, 96, 160),
    sheet(EB, 17, 0, "laser01sui.bmp", 6, 3, 16, 16),
    sheet(EB, 17, 6, "laser02sui.bmp", 6, 3, 16, 16),
    sheet(EB, 18, 0, "laser01kai.bmp", 4, 4, 104, 104),
    sheet(EB, 18, 4, "laser02kai.bmp", 4, 4, 104, 104),
    picture(EB, 19, 0, "b19.png"),
    picture(EB, 19, 1, "b19_2.png"),
    sheet(EB, 21, 0, "b21.png", 12, 4, 37, 37),
    sheet(EB, 22, 0, "b22.png", 12, 4, 48, 48),
    sheet(EB, 25, 0, "b25.png", 12, 4, 120, 80),
};
// The laser pictures are the set's own sheets (its enemy folder), not bullets.
const AssetLoad LASER_LOADS[] = {
    picture(LA, 0, 0, "laser1.bmp"),
    picture(LA, 0, 1, "laser2.bmp"),
};

// ---- second sheet set (stages 4 to 7) ---------------------------------------------

const AssetLoad SET2_ENEMY_LOADS[] = {
    cutout(IT, 5, 0, IS, 0, 0, 193, 60, 16, 8),
    cutout(IT, 5, 1, IS, 0, 0, 208, 60, 16, 8),
    cutout(IT, 5, 2, IS, 0, 0, 223, 60, 16, 8),
    cutout(IT, 5, 3, IS, 0, 0, 238, 60, 16, 8),
    sheet(ME, 0, 0, "enemyR1_000.bmp", 6, 6, 60, 60),
    sheet(ME, 1, 0, "enemyR1_001.bmp", 2, 2, 104, 68),
    sheet(ME, 3, 0, "enemyR1_003.bmp", 8, 4, 64, 80),
    picture(ME, 5, 0, "enemyR1_005.bmp"),
    picture(ME, 6, 0, "enemyR1_006.bmp"),
    picture(ME, 7, 0, "enemyR1_007.bmp"),
    sheet(SU, 3, 0, "enemyR2_3.bmp", 4, 4, 80, 64),
    sheet(SU, 4, 0, "enemyR2_4.bmp", 4, 4, 96, 96),
    sheet(LU, 0, 0, "enemyR3_000.bmp", 12, 4, 48, 48),
    sheet(LU, 1, 0, "enemyR3_001.bmp", 8, 4, 76, 76),
    sheet(LU, 2, 0, "enemyR3_002.bmp", 8, 4, 56, 56),
    sheet(LU, 3, 0, "enemyR3_003.bmp", 8, 4, 32, 32),
    sheet(LU, 4, 0, "enemyR3_004.bmp", 8, 4, 48, 48),
    sheet(LU, 5, 0, "enemyR3_005.bmp", 8, 4, 48, 48),
    sheet(LU, 6, 0, "enemyR3_006.bmp", 8, 4, 48, 48),
    sheet(LU, 7, 0, "enemyR3_007.bmp", 8, 4, 48, 48),
    picture(PA, 9, 0, "enemyR1_1parts0.bmp"),
    picture(PA, 9, 2, "hou02.bmp"),
    sheet(PA, 9, 3, "enemyR1_5parts0.bmp", 3, 1, 256, 64),
    sheet(PA, 14, 0, "enemyR1_5parts1.bmp", 4, 4, 16, 16),
    picture(PA, 14, 4, "enemyR1_5parts6.bmp"),
    picture(PA, 14, 5, "enemyR1_5parts5.bmp"),
    sheet(PA, 14, 8, "enemyR2_5partsVer.bmp", 2, 2, 64, 32),
    sheet(PA, 15, 0, "enemyR1_5parts2.bmp", 4, 2, 96, 32),
    sheet(PA, 15, 4, "enemyR1_6parts0.bmp", 4, 1, 128, 32),
    sheet(PA, 15, 8, "enemyR2_3parts1.bmp", 8, 1, 144, 32),
    picture(PA, 16, 0, "enemyR1_5parts3.bmp"),
    picture(PA, 16, 1, "enemyR1_6parts1.bmp"),
    sheet(PA, 16, 2, "enemyR2_3parts2.bmp", 2, 1, 98, 40),
    sheet(PA, 16, 4, "enemyR2_3parts3.bmp", 8, 4, 96, 64),
};
// The same row can hold another picture or cell size than in the first set: row 1 is a 38 by 38
// sheet there and a 96 by 160 one here. Two entries name files of the first set's folder by their
// whole path. Row 15 holds 8 sheet frames followed by four loads of one picture in frames 8 to 11.
const AssetLoad SET2_BULLET_LOADS[] = {
    sheet(EB, 0, 0, "b0.png", 12, 4, 80, 40),
    sheet(EB, 1, 0, "napalm.bmp", 9, 3, 96, 160),
    sheet(EB, 2, 0, "b2.png", 12, 4, 96, 96),
    sheet(EB, 6, 0, "b6.png", 8, 4, 74, 74),
    sheet(EB, 7, 0, "b7.png", 12, 4, 64, 64),
    sheet(EB, 8, 0, "laser02yokoku.bmp", 2, 1, 160, 18),
    sheet(EB, 8, 4, "laser02yokoku.bmp", 2, 1, 160, 18),
    sheet(EB, 9, 0, "laser01.bmp", 8, 4, 96, 96),
    sheet(EB, 9, 8, "laser01hit.bmp", 4, 2, 192, 96),
    sheet(EB, 10, 0, "laser01yokoku.bmp", 2, 1, 160, 18),
    sheet(EB, 10, 4, "laser01yokoku.bmp", 2, 1, 160, 18),
    sheet(EB, 11, 0, "laser01.bmp", 8, 4, 96, 96),
    sheet(EB, 11, 8, "laser01hit.bmp", 4, 2, 192, 96),
    sheet(EB, 12, 0, "b12.png", 8, 4, 256, 256),
    sheet(EB, 13, 0, "b13.png", 12, 4, 64, 64),
    sheet(EB, 14, 0, "b5.bmp", 8, 2, 96, 96),
    sheet(EB, 15, 0, "laser02.bmp", 4, 2, 240, 200),
    picture(EB, 15, 8, "laser2sentan.bmp"),
    picture(EB, 15, 9, "laser2sentan.bmp"),
    picture(EB, 15, 10, "laser2sentan.bmp"),
    picture(EB, 15, 11, "laser2sentan.bmp"),
    picture(EB, 16, 0, "laser_tame.png"),
    sheet(EB, 17, 0, "laser01sui.bmp", 6, 3, 16, 16),
    sheet(EB, 17, 6, "laser02sui.bmp", 6, 3, 16, 16),
    sheet(EB, 18, 0, "laser01kai.bmp", 4, 4, 104, 104),
    sheet(EB, 18, 4, "laser02kai.bmp", 4, 4, 104, 104),
    picture(EB, 19, 0, "data/bullet/half1/b19.png"),
    sheet(EB, 19, 1, "b19.bmp", 5, 1, 192, 96),
    sheet(EB, 21, 0, "b21.png", 12, 4, 48, 48),
    sheet(EB, 22, 0, "data/bullet/half1/b22.png", 12, 4, 48, 48),
    sheet(EB, 23, 0, "b23.png", 12, 4, 74, 74),
    sheet(EB, 24, 0, "b24.bmp", 12, 4, 192, 128),
    sheet(EB, 25, 0, "b25.bmp", 12, 4, 128, 80),
};

// ---- stage 1 --------------------------------------------------------------------

const AssetLoad STAGE1_LOADS[] = {
    sheet(EF, 18, 0, "data/effect/bak18.png", 6, 3, 256, 256),
    sheet(ME, 10, 0, "chuboss1.bmp", 2, 1, 1110, 272),
    sheet(ME, 11, 0, "boss1.bmp", 2, 1, 394, 208),
    picture(ME, 12, 0, "data/vrel/yuso.bmp"),
    sheet(ME, 13, 0, "tatemono1.bmp", 2, 2, 128, 200),
    sheet(ME, 14, 0, "tatemono2.bmp", 2, 2, 128, 296),
    sheet(ME, 15, 0, "tatemono3.bmp", 2, 2, 64, 48),
    sheet(SU, 10, 0, "data/enemy/stage4/enemyR2_1.bmp", 4, 4, 64, 83),
    sheet(SC, 2, 0, "hougeki.png", 16, 4, 32, 32),
    picture(SC, 3, 0, "skybaku.png"),
    sheet(SC, 5, 0, "shot1.png", 12, 3, 32, 32),
    sheet(SC, 6, 0, "bak_1.png", 8, 4, 32, 32),
    sheet(SC, 6, 8, "bak_2.png", 8, 4, 48, 48),
    sheet(SC, 7, 0, "towershield.png", 4, 2, 512, 400),
    sheet(SC, 9, 0, "shot2.png", 12, 3, 32, 32),
    sheet(SC, 10, 0, "laser1.png", 12, 3, 80, 80),
    sheet(SC, 11, 0, "laser2.png", 12, 3, 80, 80),
    sheet(SC, 12, 0, "bak_3.png", 8, 4, 96, 96),
    sheet(SC, 12, 8, "bak_4.png", 8, 4, 224, 160),
    sheet(PA, 20, 0, "boss1parts0.bmp", 12, 2, 448, 96),
    sheet(PA, 21, 0, "boss1parts1.bmp", 6, 1, 448, 96),
    sheet(PA, 22, 0, "boss1parts2.bmp", 2, 2, 80, 160),
    picture(PA, 23, 0, "boss1parts3.bmp"),
    sheet(PA, 24, 0, "chuboss1parts0.bmp", 4, 1, 384, 112),
    picture(PA, 25, 0, "chuboss1parts1.bmp"),
    sheet(PA, 26, 0, "chuboss1parts2.bmp", 2, 1, 94, 48),
    picture(PA, 27, 0, "chuboss1parts3.bmp"),
    sheet(PA, 28, 0, "boss1parts4.bmp", 4, 2, 48, 32),
    sheet(PA, 29, 0, "chuboss1parts4.bmp", 4, 4, 40, 40),
    sheet(PA, 30, 0, "data/effect/bak18.png", 6, 3, 256, 256),
    blank(PA, 30, 0),  // frame 0 of this row draws nothing
    picture(PA, 31, 0, "mikata1.png"),
    picture(PA, 31, 1, "mikata2.png"),
    picture(PA, 31, 2, "mikata3.png"),
    picture(PA, 31, 3, "mikata4.png"),
    picture(PA, 31, 4, "teki1.png"),
    picture(PA, 31, 5, "teki2.png"),
    picture(PA, 31, 6, "mikata1.png"),
    picture(PA, 31, 7, "mikata2_.png"),
    picture(PA, 31, 8, "mikata3_.png"),
    picture(PA, 31, 9, "mikata4_.png"),
    picture(PA, 31, 10, "teki1_.png"),
    picture(PA, 31, 11, "teki2_.png"),
    sheet(PA, 32, 0, "data/enemy/stage4/enemyR2_1parts0.bmp", 12, 3, 64, 64),
    sheet(PA, 33, 0, "data/enemy/stage4/enemyR2_1parts2.bmp", 4, 2, 80, 48),
    sheet(PA, 34, 0, "data/enemy/stage4/enemyR2_1parts3.bmp", 8, 2, 64, 64),
    sheet(PA, 35, 0, "kani.bmp", 4, 2, 48, 48),
    picture(PA, 36, 0, "senkanbaku.bmp"),
    sheet(PA, 37, 0, "data/enemy/half1/tank_hou01_.bmp", 5, 1, 50, 16),
    sheet(PA, 37, 5, "data/enemy/half1/tank_hou01_2.bmp", 5, 1, 50, 16),
};

// ---- stage 2 --------------------------------------------------------------------

const AssetLoad STAGE2_LOADS[] = {
    sheet(EB, 5, 0, "data/bullet/half1/b5.png", 12, 4, 38, 38),
    picture(ME, 10, 0, "chuboss2.bmp"),
    sheet(ME, 11, 0, "boss2.bmp", 2, 2, 288, 288),
    picture(ME, 12, 1, "chikei.bmp"),
    sheet(ME, 13, 0, "chuboss2_2.bmp", 4, 4, 128, 128),
    same(ME, 16, 0, ME, 10, 0),
    picture(ME, 14, 2, "tatemono.bmp"),
    cutout(ME, 14, 0, ME, 14, 2, 0, 0, 160, 150),
    cutout(ME, 14, 1, ME, 14, 2, 160, 0, 160, 150),
    cutout(ME, 15, 0, ME, 14, 2, 0, 150, 160, 150),
    cutout(ME, 15, 1, ME, 14, 2, 160, 150, 160, 150),
    picture(PA, 20, 15, "boss2parts0.bmp"),
    cutout(PA, 20, 0, PA, 20, 15, 0, 0, 352, 128),
    cutout(PA, 20, 1, PA, 20, 15, 0, 128, 352, 96),
    sheet(PA, 20, 2, "boss2parts0_1.bmp", 3, 3, 198, 284),
    cutout(PA, 20, 6, PA, 20, 15, 0, 224, 352, 128),
    cutout(PA, 20, 7, PA, 20, 15, 0, 352, 352, 96),
    sheet(PA, 20, 8, "boss2parts0_2.bmp", 3, 3, 198, 284),
    sheet(PA, 21, 0, "boss2parts1.bmp", 4, 1, 512, 160),
    sheet(PA, 22, 0, "boss2parts2.bmp", 4, 1, 288, 96),
    sheet(PA, 23, 0, "chuboss2parts0.png", 2, 2, 96, 96),
    picture(PA, 24, 0, "chuboss2parts1.bmp"),
    picture(PA, 25, 0, "chuboss2parts2.bmp"),
    picture(PA, 26, 0, "chuboss2parts3.bmp"),
    picture(PA, 27, 0, "boss2parts2b.bmp"),
    sheet(PA, 28, 0, "boss2gatling.bmp", 4, 1, 80, 32),
    picture(PA, 29, 0, "boss2parts3.bmp"),
    picture(PA, 30, 1, "chikeipart1.bmp"),
    sheet(PA, 31, 0, "chuboss2_2parts0_0.bmp", 12, 3, 128, 144),
    sheet(PA, 32, 0, "chuboss2_2parts0_1.bmp", 16, 4, 128, 144),
    sheet(PA, 33, 0, "chuboss2_2parts0_2.bmp", 8, 2, 128, 144),
    sheet(PA, 34, 0, "chuboss2_2parts1.bmp", 14, 2, 256, 128),
    sheet(PA, 35, 0, "chuboss2_2parts2.bmp", 2, 2, 160, 96),
    sheet(PA, 36, 0, "chuboss2_2parts1.bmp", 14, 2, 256, 128),
    sheet(PA, 37, 0, "chuboss2_2parts2.bmp", 2, 2, 160, 96),
    sheet(PA, 38, 0, "chuboss2_2parts3.bmp", 4, 4, 16, 16),
    picture(PA, 39, 0, "mikata0.png"),
    picture(PA, 39, 1, "mikata1.png"),
    picture(PA, 39, 2, "mikata2.png"),
    picture(PA, 39, 3, "mikata0_.png"),
    picture(PA, 39, 4, "mikata1_.png"),
    picture(PA, 39, 5, "mikata2_.png"),
    sheet(PA, 40, 0, "chuboss2parts4.bmp", 4, 1, 28, 14),
};

// ---- stage 3 --------------------------------------------------------------------

const AssetLoad STAGE3_LOADS[] = {
    sheet(EB, 3, 0, "data/bullet/half1/b3.png", 12, 4, 74, 74),
    sheet(EB, 4, 0, "data/bullet/half1/b4.png", 12, 4, 74, 74),
    sheet(ME, 10, 0, "chuboss3.bmp", 4, 4, 128, 128),
    picture(ME, 11, 0, "boss3.bmp"),
    picture(ME, 12, 0, "elevator.bmp"),
    picture(ME, 13, 0, "spider.bmp"),
    sheet(SU, 10, 0, "hatch.bmp", 4, 2, 58, 32),
    sheet(PA, 20, 0, "boss3parts_hit.png", 4, 1, 192, 80),
    sheet(PA, 21, 0, "boss3parts0.bmp", 5, 1, 160, 48),
    sheet(PA, 22, 0, "boss3parts1.bmp", 4, 2, 160, 96),
    sheet(PA, 23, 0, "boss3parts2.bmp", 5, 1, 160, 48),
    sheet(PA, 24, 0, "boss3parts3.bmp", 4, 2, 160, 96),
    sheet(PA, 25, 0, "boss3parts4.bmp", 5, 1, 160, 48),
    sheet(PA, 26, 0, "boss3parts5.bmp", 4, 2, 160, 96),
    sheet(PA, 28, 0, "chuboss3parts0_0.bmp", 12, 3, 128, 144),
    sheet(PA, 29, 0, "chuboss3parts0_1.bmp", 16, 4, 128, 144),
    sheet(PA, 30, 0, "chuboss3parts0_2.bmp", 8, 2, 128, 144),
    sheet(PA, 31, 0, "chuboss3parts1.bmp", 14, 2, 256, 128),
    sheet(PA, 32, 0, "chuboss3parts2.bmp", 2, 2, 160, 96),
    sheet(PA, 33, 0, "chuboss3parts1.bmp", 14, 2, 256, 128),
    sheet(PA, 34, 0, "chuboss3parts2.bmp", 2, 2, 160, 96),
    sheet(PA, 35, 0, "chuboss3parts3.bmp", 2, 1, 160, 32),
    sheet(PA, 38, 0, "spider_reg.bmp", 6, 2, 320, 64),
    sheet(PA, 39, 0, "spider_beam.bmp", 6, 2, 256, 64),
    sheet(PA, 40, 1, "elevatorjiki.bmp", 6, 3, 120, 80),
    sheet(PA, 41, 0, "burn.png", 4, 2, 32, 32),
    sheet(SC, 0, 0, "burn.png", 4, 2, 32, 32),
    picture(SC, 1, 0, "koku.png"),
    picture(SC, 2, 0, "koku2.png"),
};

// ---- stage 4 --------------------------------------------------------------------

const AssetLoad STAGE4_LOADS[] = {
    sheet(EB, 3, 0, "data/bullet/half2/b3.png", 12, 4, 74, 74),
    sheet(EB, 4, 0, "data/bullet/half2/b4.PNG", 12, 4, 96, 96),
    sheet(EB, 5, 0, "data/bullet/half2/b5.bmp", 8, 2, 96, 96),
    sheet(ME, 2, 0, "enemyR1_002.bmp", 4, 2, 240, 160),
    sheet(ME, 4, 0, "enemyR1_004.bmp", 4, 4, 128, 94),
    sheet(SU, 0, 0, "enemyR2_0.bmp", 4, 4, 64, 83),
    sheet(SU, 1, 0, "enemyR2_1.bmp", 4, 4, 64, 83),
    sheet(SU, 2, 0, "enemyR2_2.bmp", 4, 4, 80, 94),
    sheet(PA, 0, 0, "enemyR2_0parts0.bmp", 12, 3, 64, 64),
    sheet(PA, 1, 0, "enemyR2_0parts1.bmp", 16, 2, 144, 48),
    sheet(PA, 2, 0, "enemyR2_1parts2.bmp", 4, 2, 80, 48),
    sheet(PA, 2, 5, "data/enemy/half2/pile.png", 4, 2, 128, 64),
    sheet(PA, 3, 0, "enemyR2_0parts3.bmp", 8, 2, 64, 64),
    sheet(PA, 4, 0, "enemyR2_2parts0.bmp", 12, 3, 64, 64),
    sheet(PA, 5, 0, "enemyR2_2parts1.bmp", 10, 2, 176, 48),
    // The source of the row 6 cut-outs stays loaded with the stage.
    picture(ME, 11, 15, "enemyR1_2parts0.bmp"),
    cutout(PA, 6, 0, ME, 11, 15, 0, 0, 192, 96),
    cutout(PA, 6, 1, ME, 11, 15, 0, 96, 192, 96),
    cutout(PA, 6, 2, ME, 11, 15, 192, 0, 64, 192),
    cutout(PA, 6, 3, ME, 11, 15, 256, 0, 64, 192),
    cutout(PA, 6, 4, ME, 11, 15, 320, 0, 192, 96),
    cutout(PA, 6, 5, ME, 11, 15, 320, 96, 192, 96),
    cutout(PA, 6, 6, ME, 11, 15, 512, 0, 64, 192),
    cutout(PA, 6, 7, ME, 11, 15, 576, 0, 64, 192),
    cutout(PA, 6, 8, ME, 11, 15, 0, 192, 192, 96),
    cutout(PA, 6, 9, ME, 11, 15, 0, 288, 192, 96),
    cutout(PA, 6, 10, ME, 11, 15, 192, 192, 64, 192),
    cutout(PA, 6, 11, ME, 11, 15, 256, 192, 64, 192),
    cutout(PA, 6, 12, ME, 11, 15, 320, 192, 192, 96),
    cutout(PA, 6, 13, ME, 11, 15, 320, 288, 192, 96),
    cutout(PA, 6, 14, ME, 11, 15, 512, 192, 64, 192),
    cutout(PA, 6, 15, ME, 11, 15, 576, 192, 64, 192),
    sheet(PA, 7, 0, "enemyR1_2parts1.bmp", 8, 2, 192, 64),
    sheet(PA, 8, 0, "enemyR1_2parts2.bmp", 2, 1, 96, 32),
    sheet(PA, 10, 0, "enemyR1_4parts0.bmp", 12, 3, 80, 64),
    sheet(PA, 11, 0, "enemyR1_4parts1.bmp", 4, 2, 128, 64),
    sheet(PA, 17, 0, "enemyR2_1parts0.bmp", 12, 3, 64, 64),
    sheet(PA, 18, 0, "enemyR2_1parts3.bmp", 8, 2, 64, 64),
    sheet(ME, 10, 0, "chuboss4.bmp", 4, 4, 128, 140),
    picture(ME, 11, 0, "boss4.bmp"),
    picture(ME, 11, 1, "boss4dead.bmp"),
    picture(ME, 13, 0, "cont.bmp"),
    sheet(SU, 10, 0, "enemyR2_1.bmp", 4, 4, 64, 83),
    sheet(SU, 11, 0, "data/enemy/half1/enemyR2_1.bmp", 4, 4, 64, 64),
    picture(SU, 12, 0, "cont.bmp"),
    picture(SU, 13, 0, "hokori.png"),
    picture(PA, 20, 15, "boss4parts0.bmp"),
    cutout(PA, 20, 0, PA, 20, 15, 0, 0, 320, 64),
    cutout(PA, 20, 1, PA, 20, 15, 0, 64, 320, 64),
    sheet(PA, 20, 2, "boss4parts0_1.bmp", 3, 3, 160, 256),
    cutout(PA, 20, 6, PA, 20, 15, 0, 128, 320, 64),
    cutout(PA, 20, 7, PA, 20, 15, 0, 192, 320, 64),
    sheet(PA, 20, 8, "boss4parts0_2.bmp", 3, 3, 160, 256),
    sheet(PA, 21, 0, "boss4parts1.bmp", 4, 1, 384, 128),
    picture(PA, 21, 4, "boss4parts4.bmp"),
    picture(PA, 22, 0, "boss4parts0_3.bmp"),
    picture(PA, 22, 1, "boss4parts0_4.bmp"),
    picture(PA, 23, 0, "boss4parts2.bmp"),
    sheet(PA, 24, 0, "boss4parts3.bmp", 4, 4, 16, 32),
    sheet(PA, 28, 0, "chuboss4parts0_0.bmp", 12, 3, 64, 128),
    sheet(PA, 29, 0, "chuboss4parts0_1.bmp", 16, 4, 96, 128),
    sheet(PA, 30, 0, "chuboss4parts0_2.bmp", 8, 2, 64, 128),
    sheet(PA, 31, 0, "chuboss4parts1.bmp", 2, 2, 192, 160),
    sheet(PA, 32, 0, "chuboss4parts2.bmp", 2, 2, 192, 160),
    sheet(PA, 33, 0, "chuboss4parts1.bmp", 2, 2, 192, 160),
    sheet(PA, 34, 0, "chuboss4parts2.bmp", 2, 2, 192, 160),
    sheet(PA, 35, 0, "chuboss4parts3.bmp", 2, 2, 128, 64),
    picture(PA, 36, 0, "baloon0.bmp"),
    picture(PA, 36, 1, "baloon1.bmp"),
    picture(PA, 36, 2, "baloon2.bmp"),
    sheet(PA, 37, 0, "enemyR2_1parts2.bmp", 4, 2, 80, 48),
    sheet(PA, 38, 0, "data/enemy/half1/enemyR2_0parts0.bmp", 12, 3, 56, 64),
    sheet(PA, 39, 0, "data/enemy/half1/enemyR2_0parts2.bmp", 4, 2, 76, 40),
    picture(PA, 40, 0, "conthatch.bmp"),
    sheet(PA, 41, 0, "data/effect/bak10.png", 6, 3, 256, 256),
};

// ---- stage 5 --------------------------------------------------------------------

const AssetLoad STAGE5_LOADS[] = {
    sheet(PA, 17, 0, "data/enemy/half2/enemyR2_3parts0.bmp", 14, 2, 128, 96),
    sheet(PA, 18, 0, "data/enemy/half2/enemyR2_4parts0.bmp", 2, 2, 90, 48),
    sheet(ME, 10, 0, "chuboss5.bmp", 4, 4, 128, 160),
    picture(ME, 11, 0, "boss5.bmp"),
    picture(ME, 11, 1, "boss5_R.bmp"),
    picture(ME, 12, 0, "bokan1.bmp"),
    picture(ME, 13, 0, "bokan2.bmp"),
    picture(ME, 14, 0, "station.bmp"),
    sheet(SU, 10, 0, "bokan2missile.bmp", 8, 2, 48, 32),
    picture(SC, 1, 0, "cloud1.png"),
    sheet(SC, 2, 0, "mikata1_1.png", 2, 1, 48, 32),
    sheet(SC, 2, 2, "mikata1_2.png", 2, 1, 48, 32),
    sheet(SC, 3, 0, "mikata2_1.png", 2, 1, 192, 96),
    sheet(SC, 3, 2, "mikata2_2.png", 2, 1, 192, 96),
    sheet(SC, 4, 0, "beam2.png", 8, 1, 640, 40),
    sheet(SC, 7, 0, "data/enemy/stage1/bak_2.png", 8, 4, 48, 48),
    sheet(SC, 7, 8, "data/enemy/stage1/bak_3.png", 8, 4, 96, 96),
    sheet(SC, 8, 0, "data/enemy/stage1/bak_3.png", 8, 4, 96, 96),
    sheet(SC, 8, 8, "data/enemy/stage1/bak_4.png", 8, 4, 224, 160),
    picture(SC, 9, 0, "cloud2.png"),
    sheet(PA, 20, 0, "boss5parts0.bmp", 12, 3, 192, 96),
    sheet(PA, 21, 0, "boss5parts1.bmp", 4, 2, 256, 64),
    picture(PA, 22, 0, "boss5parts2.bmp"),
    picture(PA, 22, 1, "boss5parts2_R.bmp"),
    sheet(PA, 23, 0, "jet.png", 6, 2, 192, 96),
    sheet(PA, 24, 0, "boss5parts3.bmp", 2, 1, 320, 48),
    sheet(PA, 25, 0, "bokan1death.bmp", 2, 2, 512, 232),
    sheet(PA, 26, 0, "bokan2parts1.bmp", 5, 5, 48, 48),
    sheet(PA, 26, 6, "bokan2parts2.bmp", 1, 1, 48, 16),
    sheet(PA, 26, 7, "bokan2parts3.bmp", 4, 4, 80, 80),
    picture(PA, 27, 0, "stationparts.bmp"),
    sheet(PA, 28, 0, "beam.png", 8, 1, 640, 80),
    picture(PA, 30, 0, "bokan1damage.bmp"),
    sheet(PA, 31, 0, "chuboss5parts1.png", 12, 2, 384, 256),
    sheet(PA, 32, 0, "chuboss5parts2.bmp", 2, 2, 160, 96),
    sheet(PA, 33, 0, "chuboss5parts1.png", 12, 2, 384, 256),
    sheet(PA, 34, 0, "chuboss5parts2.bmp", 2, 2, 160, 96),
    sheet(PA, 35, 0, "chuboss5parts3.bmp", 8, 2, 160, 64),
    sheet(PA, 36, 0, "chuboss5parts4.bmp", 2, 2, 48, 48),
    sheet(PA, 37, 0, "chuboss5parts0.bmp", 12, 3, 96, 48),
    sheet(PA, 39, 0, "boss5parts4.bmp", 8, 4, 64, 64),
    sheet(PA, 40, 0, "boss5parts5.bmp", 4, 2, 96, 48),
    sheet(PA, 41, 0, "boss5parts6.bmp", 8, 4, 64, 64),
};

// ---- stage 6 --------------------------------------------------------------------

const AssetLoad STAGE6_LOADS[] = {
    picture(EB, 3, 0, "data/bullet/half2/b3_6.bmp"),
    sheet(EB, 5, 0, "data/bullet/half2/b5_6.bmp", 9, 3, 120, 120),
    sheet(EF, 18, 0, "data/effect/bak18_6.png", 6, 3, 128, 64),
    sheet(ME, 2, 0, "enemyR1_002.bmp", 4, 2, 240, 160),
    sheet(ME, 4, 0, "enemyR1_004.bmp", 4, 4, 128, 94),
    sheet(SU, 0, 0, "enemyR2_0.bmp", 4, 4, 64, 83),
    sheet(SU, 1, 0, "enemyR2_1.bmp", 4, 4, 64, 83),
    sheet(SU, 5, 0, "enemyR2_5.bmp", 4, 4, 80, 94),
    sheet(PA, 0, 0, "data/enemy/stage4/enemyR2_0parts0.bmp", 12, 3, 64, 64),
    sheet(PA, 1, 0, "enemyR2_0parts1.bmp", 16, 2, 144, 48),
    sheet(PA, 2, 0, "enemyR2_1parts2.bmp", 4, 2, 80, 48),
    sheet(PA, 2, 5, "data/enemy/half2/pile.png", 4, 2, 128, 64),
    sheet(PA, 3, 0, "data/enemy/stage4/enemyR2_0parts3.bmp", 8, 2, 64, 64),
    // The source of the row 6 cut-outs stays loaded with the stage.
    picture(ME, 11, 15, "enemyR1_2parts0.bmp"),
    cutout(PA, 6, 0, ME, 11, 15, 0, 0, 192, 96),
    cutout(PA, 6, 1, ME, 11, 15, 0, 96, 192, 96),
    cutout(PA, 6, 2, ME, 11, 15, 192, 0, 64, 192),
    cutout(PA, 6, 3, ME, 11, 15, 192, 0, 64, 192),
    cutout(PA, 6, 4, ME, 11, 15, 256, 0, 192, 96),
    cutout(PA, 6, 5, ME, 11, 15, 256, 96, 192, 96),
    cutout(PA, 6, 6, ME, 11, 15, 448, 0, 64, 192),
    cutout(PA, 6, 7, ME, 11, 15, 448, 0, 64, 192),
    cutout(PA, 6, 8, ME, 11, 15, 0, 192, 192, 96),
    cutout(PA, 6, 9, ME, 11, 15, 0, 288, 192, 96),
    cutout(PA, 6, 10, ME, 11, 15, 192, 192, 64, 192),
    cutout(PA, 6, 11, ME, 11, 15, 192, 192, 64, 192),
    cutout(PA, 6, 12, ME, 11, 15, 256, 192, 192, 96),
    cutout(PA, 6, 13, ME, 11, 15, 256, 288, 192, 96),
    cutout(PA, 6, 14, ME, 11, 15, 448, 192, 64, 192),
    cutout(PA, 6, 15, ME, 11, 15, 448, 192, 64, 192),
    sheet(PA, 7, 0, "enemyR1_2parts1.bmp", 8, 2, 192, 64),
    sheet(PA, 8, 0, "data/enemy/stage4/enemyR1_2parts2.bmp", 2, 1, 96, 32),
    sheet(PA, 10, 0, "data/enemy/stage4/enemyR1_4parts0.bmp", 12, 3, 80, 64),
    sheet(PA, 11, 0, "data/enemy/stage4/enemyR1_4parts1.bmp", 4, 2, 128, 64),
    sheet(PA, 11, 4, "enemyR2_5parts1.bmp", 4, 2, 256, 64),
    sheet(PA, 17, 0, "data/enemy/stage4/enemyR2_1parts0.bmp", 12, 3, 64, 64),
    sheet(PA, 18, 0, "data/enemy/stage4/enemyR2_1parts3.bmp", 8, 2, 64, 64),
    sheet(PA, 19, 0, "data/enemy/stage4/enemyR2_2parts0.bmp", 12, 3, 64, 64),
    sheet(ME, 10, 0, "chuboss6.bmp", 4, 4, 128, 160),
    picture(ME, 11, 0, "boss6.bmp"),
    picture(ME, 11, 1, "boss6_death.bmp"),
    picture(ME, 12, 0, "boss6sin.bmp"),
    picture(ME, 13, 0, "enemyR1_013.bmp"),
    picture(ME, 14, 0, "enemyR1_014.bmp"),
    picture(ME, 15, 0, "enemyR1_013.bmp"),
    picture(ME, 16, 0, "enemyR1_014.bmp"),
    picture(ME, 17, 0, "enemyR1_013.bmp"),
    sheet(SU, 10, 0, "dengeki_d.bmp", 10, 2, 112, 32),
    sheet(SU, 11, 0, "dengeki_u.bmp", 10, 2, 112, 32),
    sheet(SU, 12, 0, "warp1.bmp", 6, 3, 64, 64),
    sheet(SU, 13, 0, "warp2.bmp", 6, 3, 64, 64),
    sheet(PA, 20, 0, "boss6parts0.png", 4, 1, 160, 120),
    sheet(PA, 20, 4, "boss6parts0_2.png", 4, 1, 80, 80),
    picture(PA, 20, 8, "boss6parts0_3.bmp"),
    sheet(PA, 20, 9, "bossBeam.png", 6, 1, 1280, 16),
    sheet(PA, 21, 0, "boss6parts1.bmp", 2, 2, 200, 200),
    sheet(PA, 22, 0, "boss6sin_parts1.bmp", 6, 3, 320, 224),
    sheet(PA, 23, 0, "boss6sin_parts2.bmp", 4, 2, 320, 96),
    picture(PA, 24, 0, "boss6sin_parts3.bmp"),
    picture(PA, 25, 0, "boss6sin_parts4_1.bmp"),
    picture(PA, 25, 1, "boss6sin_parts4_2.bmp"),
    picture(PA, 25, 2, "boss6sin_parts4_3.bmp"),
    sheet(PA, 26, 0, "boss6parts2.bmp", 2, 1, 576, 224),
    sheet(PA, 27, 0, "boss6parts3.bmp", 2, 1, 576, 256),
    sheet(PA, 28, 0, "chuboss6parts0.bmp", 12, 3, 96, 48),
    sheet(PA, 29, 0, "boss6parts4.bmp", 2, 1, 224, 192),
    sheet(PA, 30, 0, "boss6parts5.bmp", 4, 1, 92, 48),
    picture(PA, 30, 4, "boss6parts6.bmp"),
    sheet(PA, 31, 0, "chuboss6parts1.png", 12, 2, 384, 256),
    sheet(PA, 32, 0, "chuboss6parts2.bmp", 10, 2, 320, 96),
    sheet(PA, 33, 0, "chuboss6parts1.png", 12, 2, 384, 256),
    sheet(PA, 34, 0, "chuboss6parts2.bmp", 10, 2, 320, 96),
    sheet(PA, 35, 0, "chuboss6parts3.bmp", 8, 2, 160, 64),
    sheet(PA, 36, 0, "chuboss6parts4.bmp", 2, 2, 48, 48),
    picture(PA, 38, 0, "boss6sincore.bmp"),
    picture(PA, 39, 0, "boss6sin_parts5.bmp"),
    picture(PA, 41, 0, "enemyR1_013part1.bmp"),
};

// ---- stage 7 (files of stage 5) -----------------------------------------------------

const AssetLoad STAGE7_LOADS[] = {
    picture(ME, 10, 0, "data/enemy/stage5/bokan2.bmp"),
    picture(ME, 11, 0, "data/enemy/stage5/station.bmp"),
    picture(ME, 12, 0, "data/enemy/stage5/jikidamage.bmp"),
    sheet(ME, 12, 1, "data/enemy/stage5/pilot.bmp", 6, 3, 32, 32),
    sheet(PA, 20, 0, "data/enemy/stage5/bokan2parts2.bmp", 5, 5, 48, 16),
    sheet(PA, 20, 7, "data/enemy/stage5/bokan2parts3.bmp", 4, 4, 80, 80),
    picture(PA, 21, 0, "data/enemy/stage5/stationparts.bmp"),
};

// ---- every stage, then the extras of some stages ----------------------------------------

const AssetLoad DASH_LOADS[] = {
    sheet(PA, 42, 0, "data/vrel/dash_eff1.bmp", 4, 2, 80, 48),
    sheet(PA, 42, 4, "data/enemy/dash_eff1R.bmp", 4, 2, 80, 48),
    sheet(PA, 42, 8, "data/enemy/dash_eff2.bmp", 8, 2, 160, 96),
};
// Whole paths are needed in the extra lists, since STAGE_LISTS gives them an empty folder.
const AssetLoad STAGE3_EXTRA_LOADS[] = {
    picture(PA, 43, 0, "data/enemy/stage3/boss3_black.bmp"),
    picture(PA, 43, 1, "data/enemy/stage3/boss3_ue.bmp"),
    picture(PA, 43, 2, "data/enemy/stage3/boss3eff.png"),
    picture(PA, 44, 0, "data/enemy/stage3/boss3_purple.bmp"),
};
// Shared by stages 4 and 5. Row 43 is divided up: frames 0 to 5 are cut from the picture in frame
// 15, and the sheet of 6 fills 6 to 11. The source has to come before its cut-outs, which reach to
// x 320 and y 256 in it.
const AssetLoad STAGE45_EXTRA_LOADS[] = {
    sheet(PA, 43, 6, "data/enemy/half2/enemyR2_5partsReg.bmp", 6, 3, 64, 32),
    picture(PA, 43, 15, "data/enemy/half2/enemyR1_5parts4.bmp"),
    cutout(PA, 43, 0, PA, 43, 15, 0, 0, 256, 64),
    cutout(PA, 43, 1, PA, 43, 15, 0, 64, 256, 64),
    cutout(PA, 43, 2, PA, 43, 15, 256, 0, 64, 128),
    cutout(PA, 43, 3, PA, 43, 15, 0, 128, 256, 64),
    cutout(PA, 43, 4, PA, 43, 15, 0, 192, 256, 64),
    cutout(PA, 43, 5, PA, 43, 15, 256, 128, 64, 128),
};
// Row 44 is shared between stages: 3, 4, 5 and 6 each put a different picture there, so the
// previous stage's must be unloaded first.
const AssetLoad STAGE4_EXTRA_LOADS[] = {
    sheet(PA, 44, 0, "data/enemy/stage4/contpart.bmp", 4, 2, 256, 96),
};
// A sheet of 2, so frames 0 and 1 of row 44 are filled, against the 4 frames stage 4 loads there.
const AssetLoad STAGE5_EXTRA_LOADS[] = {
    sheet(PA, 44, 0, "data/enemy/stage5/vern.bmp", 2, 1, 64, 64),
};
const AssetLoad STAGE6_EXTRA_LOADS[] = {
    sheet(PA, 44, 0, "data/enemy/stage6/crow.png", 4, 2, 224, 192),
};

// ---- the sky pictures of stages 5 and 7 -------------------------------------------------

const AssetLoad STAGE5_SKY_LOADS[] = {
    picture(ASSET_FAR_BACKGROUND, 0, 0, "data/map/stage5_1/map5b.bmp"),
    picture(ASSET_FAR_BACKGROUND, 0, 1, "data/map/stage5_1/map5b_.bmp"),
    picture(ASSET_FAR_BACKGROUND, 0, 2, "data/map/stage5_1/map5b2.png"),
    picture(ASSET_FAR_BACKGROUND, 0, 3, "data/map/stage5_1/map5b2_.bmp"),
    picture(ASSET_FAR_BACKGROUND, 0, 4, "data/map/stage5_1/bill_sav1.png"),
    picture(ASSET_FAR_BACKGROUND, 0, 5, "data/map/stage5_1/bill_sav2.png"),
    picture(ASSET_FAR_BACKGROUND, 0, 6, "data/map/stage5_1/bill_sav3.png"),
};
// Two of the stage 5 sky files, but in frames 0 and 1, where stage 5 has them in frames 2 and 3.
// Code that draws the sky has to index by stage.
const AssetLoad STAGE7_SKY_LOADS[] = {
    picture(ASSET_FAR_BACKGROUND, 0, 0, "data/map/stage5_1/map5b2.png"),
    picture(ASSET_FAR_BACKGROUND, 0, 1, "data/map/stage5_1/map5b2_.bmp"),
};

// Taking the array by reference lets the compiler deduce N, so the count follows the table when
// entries are added. The result keeps pointers to the folder and the table rather than copies, so
// both must outlive it; the tables here have static storage.
template <int N>
constexpr AssetList make_list(const char* folder, const AssetLoad (&loads)[N]) {
    return AssetList{folder, loads, N};
}

// Each name is the index of its entry in STAGE_LISTS, so a new list goes in at the same position
// in both. The last name is the number of lists and must stay last.
enum {
    SET1_ENEMY, SET1_UNIT5_HARD, SET1_UNIT5_EASY, SET1_ENEMY_LATER, SET1_BULLETS, SET1_LASERS,
    SET2_ENEMY, SET2_BULLETS, SET2_LASERS,
    STAGE1, STAGE2, STAGE3, STAGE4, STAGE5, STAGE6, STAGE7,
    DASH, STAGE3_EXTRA, STAGE45_EXTRA, STAGE4_EXTRA, STAGE5_EXTRA, STAGE6_EXTRA,
    STAGE5_SKY, STAGE7_SKY,
    STAGE_LIST_COUNT
};

// Order must match the enum above. LASER_LOADS appears twice, as entry 5 with the half1 folder and
// as entry 8 with half2, so one table serves both sets. With fewer initializers than
// STAGE_LIST_COUNT the remaining entries would be zeroed without a compile error.
const AssetList STAGE_LISTS[STAGE_LIST_COUNT] = {
    make_list("data/enemy/half1/", SET1_ENEMY_LOADS),
    make_list("data/enemy/half1/", SET1_UNIT5_HARD_LOADS),
    make_list("data/enemy/half1/", SET1_UNIT5_EASY_LOADS),
    make_list("data/enemy/half1/", SET1_ENEMY_LATER_LOADS),
    make_list("data/bullet/half1/", SET1_BULLET_LOADS),
    make_list("data/enemy/half1/", LASER_LOADS),
    make_list("data/enemy/half2/", SET2_ENEMY_LOADS),
    make_list("data/bullet/half2/", SET2_BULLET_LOADS),
    make_list("data/enemy/half2/", LASER_LOADS),
    make_list("data/enemy/stage1/", STAGE1_LOADS),
    make_list("data/enemy/stage2/", STAGE2_LOADS),
    make_list("data/enemy/stage3/", STAGE3_LOADS),
    make_list("data/enemy/stage4/", STAGE4_LOADS),
    make_list("data/enemy/stage5/", STAGE5_LOADS),
    make_list("data/enemy/stage6/", STAGE6_LOADS),
    make_list("data/enemy/stage5/", STAGE7_LOADS),
    make_list("", DASH_LOADS),
    make_list("", STAGE3_EXTRA_LOADS),
    make_list("", STAGE45_EXTRA_LOADS),
    make_list("", STAGE4_EXTRA_LOADS),
    make_list("", STAGE5_EXTRA_LOADS),
    make_list("", STAGE6_EXTRA_LOADS),
    make_list("", STAGE5_SKY_LOADS),
    make_list("", STAGE7_SKY_LOADS),
};

// Difficulties from this value up take the hard sheet for spawned-unit type 5; 0 and 1 take the
// easy one.
constexpr int HARD_SHEETS_DIFFICULTY = 2;
// Splits the map-enemy table by lifetime: rows 0 to 9 are freed with the sheet set, rows from 10
// on with the stage. A new sheet must go on the side that matches how long it has to live.
constexpr int STAGE_ROWS_FIRST_MAP_ENEMY = 10;
constexpr int STAGE_ROWS_FIRST_SPAWNED_UNIT = 10;
// Part rows from here on are freed with the stage, including the dash smoke in row 42 and the
// extras in rows 43 and 44. Rows 0 to 19 are freed with the sheet set, apart from the markers.
constexpr int STAGE_ROWS_FIRST_PART = 20;
constexpr int SET_PART_ROWS_LAST = 19;
constexpr int SET_ITEM_ROW = 5;
constexpr int SET_ITEM_FRAMES = 4;
// Rows 12 and 13 lie inside the sheet set's range of part rows, so unloading the set has to step
// around them. None of the lists here loads into them.
constexpr int FIRST_MARKER_PART_ROW = 12;
constexpr int LAST_MARKER_PART_ROW = 13;
// Bullet rows 3 to 5 hold the stage's own bullets inside a table that otherwise belongs to the
// sheet set, which is why load_stage_assets clears them separately.
constexpr int STAGE_BULLET_ROW_FIRST = 3;
constexpr int STAGE_BULLET_ROW_LAST = 5;
constexpr int STAGE_EFFECT_ROW = 18;
// Large enough for the chip sheet names: "data/map/stage6_1/map6b2.bmp" takes 28 characters and a
// terminator. snprintf would cut a longer name short.
constexpr int PATH_SIZE = 64;
// Chips are square, so 16 per row of 40 pixels make a sheet 640 pixels wide; the background
// sheets, with 12 of 80, are 960 wide.
constexpr int MAP_CHIP_CELL = 40;
constexpr int MAP_CHIPS_PER_ROW = 16;
constexpr int BACKGROUND_CHIP_CELL = 80;
constexpr int BACKGROUND_CHIPS_PER_ROW = 12;

// What is done with each list a load chooses: run it, or note its files.
using ListAction = void (*)(int index);

// The action that really loads. The index is not checked, so callers must filter out NO_LIST
// first.
void run_list(int index) { run_asset_loads(STAGE_LISTS[index]); }

// The difficulty is read on each call, so the noting pass and the loading pass choose the same
// type 5 sheet as long as it does not change between them.
void first_sheet_set_lists(ListAction act) {
    act(SET1_ENEMY);
    act(get_difficulty() >= HARD_SHEETS_DIFFICULTY ? SET1_UNIT5_HARD : SET1_UNIT5_EASY);
    act(SET1_ENEMY_LATER);
    act(SET1_BULLETS);
    act(SET1_LASERS);
}

void second_sheet_set_lists(ListAction act) {
    act(SET2_ENEMY);
    act(SET2_BULLETS);
    act(SET2_LASERS);
}

// Any value other than FIRST_SHEET_SET selects the second set, 0 included, so the caller must pass
// a real set number.
void sheet_set_lists(int16_t set, ListAction act) {
    if (set == FIRST_SHEET_SET) {
        first_sheet_set_lists(act);
    } else {
        second_sheet_set_lists(act);
    }
}

// What each stage's own sprites are, by asset stage 1 to 7: its list, whether
// it first drops the second set's sheets it replaces, the lists it adds after
// the dash smoke, and the sky it draws instead of map chips.
constexpr int NO_LIST = -1;
constexpr int MAX_EXTRA_LISTS = 2;
struct StageSprites {
    // Index into STAGE_LISTS, as are extras and sky; the latter two may hold NO_LIST, while this
    // one is used without a check.
    int list;
    // When true, load_stage_list clears the variant rows before it runs the list. It is set for
    // stages 4 to 6.
    bool replaces_variant_sheets;
    // Run in order after the dash smoke. Unused places hold NO_LIST, because a zero would mean
    // SET1_ENEMY.
    int extras[MAX_EXTRA_LISTS];
    // Read only for stage rows without chip layers; otherwise the chip sheets are loaded and this
    // is ignored.
    int sky;
};
// Entry 0 is asset stage 1. Stages 4 and 5 share STAGE45_EXTRA and add one list each, which fills
// both extra places.
const StageSprites STAGE_SPRITES[] = {
    {STAGE1, false, {NO_LIST, NO_LIST}, NO_LIST},
    {STAGE2, false, {NO_LIST, NO_LIST}, NO_LIST},
    {STAGE3, false, {STAGE3_EXTRA, NO_LIST}, NO_LIST},
    {STAGE4, true, {STAGE45_EXTRA, STAGE4_EXTRA}, NO_LIST},
    {STAGE5, true, {STAGE45_EXTRA, STAGE5_EXTRA}, STAGE5_SKY},
    {STAGE6, true, {STAGE6_EXTRA, NO_LIST}, NO_LIST},
    {STAGE7, false, {NO_LIST, NO_LIST}, STAGE7_SKY},
};
// Derived from the table, so adding a row also widens the range that stage_sprites accepts.
constexpr int SPRITE_STAGES = sizeof STAGE_SPRITES / sizeof STAGE_SPRITES[0];

// An area whose background picture is its own, not the stage's.
struct BackgroundPicture {
    int stage, area;
    const char* path;
};
// Pairs of stage and area not listed here keep whatever background_picture holds at the time.
const BackgroundPicture AREA_BACKGROUND_PICTURES[] = {
    {3, 2, "data/map/stage3_2/map3b3.bmp"},
    {6, 1, "data/map/stage6_1/map6b3.bmp"},
};

// Returns null outside 1 to SPRITE_STAGES, and the callers test for it: such a stage gets no list
// of its own and no sky.
const StageSprites* stage_sprites(int stage) {
    return stage >= 1 && stage <= SPRITE_STAGES ? &STAGE_SPRITES[stage - 1] : nullptr;
}

// The variant rows must be dropped before the list runs, because the list loads into some of those
// same rows. Dropping them afterwards would delete the sheets just loaded.
void load_stage_list(int stage) {
    const StageSprites* sprites = stage_sprites(stage);
    if (!sprites) return;
    if (sprites->replaces_variant_sheets) unload_stage_variant_sheets();
    run_list(sprites->list);
}

void stage_extra_lists(int stage, ListAction act) {
    // The dash smoke is handled before the stage lookup, so it is loaded even for a stage number
    // with no entry in STAGE_SPRITES.
    act(DASH);
    const StageSprites* sprites = stage_sprites(stage);
    if (!sprites) return;
    for (int list : sprites->extras) {
        if (list != NO_LIST) act(list);
    }
}

// The four chip sheets of an area, in load order.
struct ChipSheet {
    const char* format;  // stage, area, stage
    // Start of the global handle array that receives the sheet's cells. It needs room for count
    // handles.
    int* slots;
    // The number of cell rows is count / per_row in integers, so count has to be a multiple of
    // per_row or the last, partly filled row would be lost.
    int count, per_row, cell;
};
// Used in this order both for loading and for noting files ahead, so the decoded pictures are
// listed in the order in which the load asks for them.
const ChipSheet CHIP_SHEETS[] = {
    {"data/map/stage%d_%d/map%db.bmp", far_background_images, BACKGROUND_CHIP_IMAGE_COUNT,
     BACKGROUND_CHIPS_PER_ROW, BACKGROUND_CHIP_CELL},
    {"data/map/stage%d_%d/map%db2.bmp", middle_background_images, BACKGROUND_CHIP_IMAGE_COUNT,
     BACKGROUND_CHIPS_PER_ROW, BACKGROUND_CHIP_CELL},
    {"data/map/stage%d_%d/map%d_2.bmp", map_back_images, MAP_CHIP_IMAGE_COUNT, MAP_CHIPS_PER_ROW, MAP_CHIP_CELL},
    {"data/map/stage%d_%d/map%d_1.bmp", map_front_images, MAP_CHIP_IMAGE_COUNT, MAP_CHIPS_PER_ROW, MAP_CHIP_CELL},
};

// The stage goes in twice, so a format must take exactly three integers: stage 3, area 2 with the
// first sheet gives "data/map/stage3_2/map3b.bmp".
void chip_sheet_path(const ChipSheet& sheet, int stage, int area, char* path, int size) {
    std::snprintf(path, static_cast<size_t>(size), sheet.format, stage, area, stage);
}

// Nothing here deletes handles already in the slots, so unload_area_assets has to run before
// another area's sheets are loaded.
void load_chip_sheet(const ChipSheet& sheet, int stage, int area) {
    char path[PATH_SIZE];
    chip_sheet_path(sheet, stage, area, path, sizeof path);
    gfx_load_image_cells(path, sheet.count, sheet.per_row, sheet.count / sheet.per_row, sheet.cell, sheet.cell,
                         sheet.slots, 0);
}

// ---- the picture files a stage's first load reads, for decoding ahead ----------

constexpr int PREDECODE_PATHS = 512;
constexpr int PREDECODE_PATH_SIZE = 160;
// Owns the text that predecode_paths points to. Static storage keeps the strings in place after
// the noting functions return, until the next predecode overwrites them. 512 entries of 160 bytes
// take 81920 bytes.
char predecode_path_text[PREDECODE_PATHS][PREDECODE_PATH_SIZE];
const char* predecode_paths[PREDECODE_PATHS];
// Counts the valid entries of both arrays. predecode_first_area_pictures sets it back to 0 before
// it notes anything.
int predecode_path_count;

// Copies the text because callers pass a local buffer that they overwrite for the next file. Once
// the table is full, further paths are dropped; the ordinary load does not depend on this list. A
// file named by several entries is noted once for each of them.
void note_path(const char* path) {
    if (predecode_path_count >= PREDECODE_PATHS) return;
    char* text = predecode_path_text[predecode_path_count];
    std::snprintf(text, PREDECODE_PATH_SIZE, "%s", path);
    predecode_paths[predecode_path_count++] = text;
}

// The files of a list that run_asset_loads would read, in its order.
void note_list_files(int index) {
    const AssetList& list = STAGE_LISTS[index];
    char path[PREDECODE_PATH_SIZE];
    for (int i = 0; i < list.count; ++i) {
        const AssetLoad& load = list.loads[i];
        // Cut-outs, copies and blank entries read no file of their own, so only pictures and
        // sheets are noted.
        if (load.kind != LOAD_PICTURE && load.kind != LOAD_SHEET) continue;
        if (!asset_slot(load.table, load.row, load.frame)) continue;
        // Leaves out a sheet with no cells or one that would run past the end of its row. In a
        // table of 16 frames, a sheet of 8 starting at frame 8 ends exactly at 16 and is kept,
        // while one starting at frame 9 is skipped.
        if (load.kind == LOAD_SHEET &&
            (load.count <= 0 || load.per_row <= 0 || load.frame + load.count > asset_table_frames(load.table))) {
            continue;
        }
        asset_load_path(list, load, path, sizeof path);
        note_path(path);
    }
}

// The old image is deleted first, and the global is set to 0 so that it does not hold a deleted
// handle while the new file loads.
void replace_background_picture(const char* path) {
    gfx_delete_image(background_picture, 0);
    background_picture = 0;
    background_picture = gfx_load_image(path, 0);
}

}  // namespace

int stage_asset_list_count() { return STAGE_LIST_COUNT; }

// Gives read access to a list by index, for walking from 0 to stage_asset_list_count() - 1. An
// index outside that range gives null, and the pointer refers to a static table that the caller
// must not free.
const AssetList* stage_asset_list(int index) {
    return (index >= 0 && index < STAGE_LIST_COUNT) ? &STAGE_LISTS[index] : nullptr;
}

namespace {

// Follows the same branches as load_area_assets but records paths instead of loading. A change to
// what an area loads has to be made in both, or the files decoded ahead no longer match those the
// load reads.
void note_area_files(const StageRow& row, int area) {
    const int stage = row.asset_stage;
    // A stage without chip layers has its sky list and nothing else here, so the area number plays
    // no part in it.
    if (!row.has_chip_layers) {
        const StageSprites* sprites = stage_sprites(stage);
        if (sprites && sprites->sky != NO_LIST) note_list_files(sprites->sky);
        return;
    }
    char path[PATH_SIZE];
    for (const ChipSheet& sheet : CHIP_SHEETS) {
        chip_sheet_path(sheet, stage, area, path, sizeof path);
        note_path(path);
    }
    for (const BackgroundPicture& picture : AREA_BACKGROUND_PICTURES) {
        if (picture.stage == stage && picture.area == area) note_path(picture.path);
    }
}

}  // namespace

// Builds the list of files that the coming load will read: sheet set, first area, stage list, then
// extras. It must run before the sheet set is switched, since it compares asset_half with the
// wanted set. It changes no image slot itself.
void predecode_first_area_pictures(const StageRow& row) {
    const int stage = row.asset_stage;
    predecode_path_count = 0;
    // load_enemy_half_assets returns early when the set is already in place, so decoding its files
    // again would be wasted work.
    if (asset_half != row.sheet_set) sheet_set_lists(row.sheet_set, note_list_files);
    note_area_files(row, 1);
    const StageSprites* sprites = stage_sprites(stage);
    // Notes the list directly instead of going through load_stage_list, which would also delete
    // the variant rows, still in use at this point.
    if (sprites) note_list_files(sprites->list);
    stage_extra_lists(stage, note_list_files);
    gfx_predecode_images(predecode_paths, predecode_path_count);
}

// Does nothing when the wanted set is already loaded, so consecutive stages of one set keep their
// sheets. Pass one of the set numbers: in asset_half, 0 means that no set is loaded.
void load_enemy_half_assets(int16_t wanted) {
    if (asset_half == wanted) return;
    // The sets do not fill the same rows. Map-enemy row 2, for one, is in the first set's list but
    // not the second's, so without this unload its old sheet would stay behind.
    if (asset_half != 0) unload_enemy_half_assets();
    sheet_set_lists(wanted, run_list);
    asset_half = wanted;
}

// Clears whole ranges, including rows that stages 4 to 6 filled inside the set's part of the
// tables. After it, a stage's sprites have to be loaded again along with a set.
void unload_enemy_half_assets() {
    if (asset_half == 0) return;
    // Frees just the four cut-outs in frames 0 to 3 of item row 5. The item sheet they were cut
    // from is not touched, and the next set cuts its own four from it.
    delete_asset_slots(ASSET_ITEM, SET_ITEM_ROW, SET_ITEM_ROW, 0, SET_ITEM_FRAMES - 1);
    delete_asset_rows(ME, 0, STAGE_ROWS_FIRST_MAP_ENEMY - 1);
    delete_asset_rows(SU, 0, STAGE_ROWS_FIRST_SPAWNED_UNIT - 1);
    // This table can go as a whole, because the stage and extra lists put nothing in it.
    delete_asset_table(LU);
    // The boss markers of rows 12 and 13 are common assets and stay.
    delete_asset_rows(PA, 0, FIRST_MARKER_PART_ROW - 1);
    // Continues past the markers: the call before this one covers part rows 0 to 11, and this one
    // covers 14 to 19.
    delete_asset_rows(PA, LAST_MARKER_PART_ROW + 1, SET_PART_ROWS_LAST);
    // Takes the stage's own bullets in rows 3 to 5 with it, which is one reason for loading the
    // sheet set before the stage.
    delete_asset_table(EB);
    delete_asset_table(LA);
    asset_half = 0;
}

// Frees the rows below the stage ranges that stages 4, 5 and 6 fill with their own sheets.
// unload_stage_assets starts at rows 10 and 20, so these survive a stage change. Stage 5 fills
// just part rows 17 and 18 of them; without this call stage 4's other sheets would still be there.
// The rows in between, such as part rows 9 and 14 to 16, belong to the second set and are left
// out.
void unload_stage_variant_sheets() {
    delete_asset_rows(ME, 2, 2);
    delete_asset_rows(ME, 4, 4);
    delete_asset_rows(SU, 0, 2);
    delete_asset_rows(SU, 5, 5);
    delete_asset_rows(PA, 0, 8);
    delete_asset_rows(PA, 10, 11);
    delete_asset_rows(PA, 17, 19);
}

// Expects the sheet set to be loaded and the previous stage unloaded, because apart from the rows
// cleared here and in load_stage_list it loads straight into the stage rows. The area's
// backgrounds are separate and come from load_area_assets.
void load_stage_assets(const StageRow& row) {
    const int stage = row.asset_stage;
    // unload_stage_assets does not cover these bullet rows or the effect row below, so the
    // previous stage's pictures are removed here. After stage 1, which fills effect row 18, stage
    // 2 starts with that row empty.
    delete_asset_rows(EB, STAGE_BULLET_ROW_FIRST, STAGE_BULLET_ROW_LAST);
    delete_asset_rows(EF, STAGE_EFFECT_ROW, STAGE_EFFECT_ROW);
    load_stage_list(stage);
    stage_extra_lists(stage, run_list);
    // Without this flag unload_stage_assets would return at once and the stage's images would stay
    // loaded.
    stage_assets_loaded = 1;
}

// A second call in a row does nothing, as the flag is already 0. The area's backgrounds go with
// the stage, but the sheet set stays for the next stage to reuse.
void unload_stage_assets() {
    if (!stage_assets_loaded) return;
    unload_area_assets();
    // Rows 0 to 9 are kept, because they belong to the sheet set or are replaced through
    // unload_stage_variant_sheets.
    delete_asset_rows(ME, STAGE_ROWS_FIRST_MAP_ENEMY, MAP_ENEMY_IMAGE_ROWS - 1);
    delete_asset_rows(SU, STAGE_ROWS_FIRST_SPAWNED_UNIT, SPAWNED_UNIT_IMAGE_ROWS - 1);
    // Deleted whole, because the sheet set lists load nothing into the scenery table.
    delete_asset_table(SC);
    delete_asset_rows(PA, STAGE_ROWS_FIRST_PART, PART_IMAGE_ROWS - 1);
    stage_assets_loaded = 0;
}

// Loads either the stage's sky or four chip sheets, depending on has_chip_layers. Call
// unload_area_assets before moving to another area, since the slots are the same for every area.
void load_area_assets(const StageRow& row, int area) {
    const int stage = row.asset_stage;
    if (!row.has_chip_layers) {
        const StageSprites* sprites = stage_sprites(stage);
        // The sky pictures go into the far background table, which chip stages use for their first
        // sheet, so unload_area_assets frees both kinds.
        if (sprites && sprites->sky != NO_LIST) run_list(sprites->sky);
        return;
    }
    for (const ChipSheet& sheet : CHIP_SHEETS) load_chip_sheet(sheet, stage, area);
    for (const BackgroundPicture& picture : AREA_BACKGROUND_PICTURES) {
        // Happens just for stage 3 area 2 and stage 6 area 1. The new picture then remains after
        // the area is left, because unload_area_assets does not touch background_picture.
        if (picture.stage == stage && picture.area == area) replace_background_picture(picture.path);
    }
}

// Clears the four background and map tables whichever kind of area filled them. It looks at no
// flag, so it can be called between areas while the stage's sprites stay loaded.
void unload_area_assets() {
    delete_asset_table(ASSET_FAR_BACKGROUND);
    delete_asset_table(ASSET_MIDDLE_BACKGROUND);
    delete_asset_table(ASSET_MAP_BACK);
    delete_asset_table(ASSET_MAP_FRONT);
}
