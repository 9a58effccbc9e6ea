// The enemy sheet sets, the map chips of each area and each stage's sprites.
#pragma once

#include "records/stage_table.h"

struct AssetList;

extern int stage_assets_loaded;

// Decodes the pictures that the first area of the stage will load (on several
// threads), so that the loads below only make their textures.
void predecode_first_area_pictures(int stage);
void load_enemy_half_assets(int stage);
void unload_enemy_half_assets();
void load_stage_assets(int stage);
void unload_stage_assets();
void load_area_assets(int stage, int area);
void unload_area_assets();
void unload_stage_variant_sheets();

// The sheet-set and stage lists, for asset_list (asset_catalogue.h).
int stage_asset_list_count();
const AssetList* stage_asset_list(int index);
