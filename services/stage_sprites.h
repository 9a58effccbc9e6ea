// The enemy sheet sets, the map chips of each area and each stage's sprites.
#pragma once

#include "records/stage_table.h"

struct AssetList;

extern int stage_assets_loaded;

// A stage's pictures are loaded in parts, each from the stage's row: the chip
// sheets of an area (or the sky of a stage without chips), the enemy sheet set
// the stage plays with, and the stage's own sprites.

// Decodes the pictures that the first area of the stage will load (on several
// threads), so that the loads below only make their textures.
void predecode_first_area_pictures(const StageRow& row);
// Nothing when that set is the one loaded.
void load_enemy_half_assets(int16_t sheet_set);
void unload_enemy_half_assets();
// The stage's own sprites, over the sheet set's rows it replaces.
void load_stage_assets(const StageRow& row);
void unload_stage_assets();
void load_area_assets(const StageRow& row, int area);
void unload_area_assets();
void unload_stage_variant_sheets();

// The sheet-set and stage lists, for asset_list (asset_catalogue.h).
int stage_asset_list_count();
const AssetList* stage_asset_list(int index);
