// The enemy sheet sets, the map chips of each area and each stage's sprites.
#pragma once

#include "world/stage_table.h"

struct AssetList;

extern int stage_assets_loaded;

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
