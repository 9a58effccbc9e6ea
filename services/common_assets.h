// The common assets of the whole run, loaded once at start-up, and every list
// the loaders run.
#pragma once

#include "services/asset_catalogue.h"

// The boot's load: the opening's pictures and those of the title menu's
// first frame listed first, then the font, the intro's, the title's others
// and the rest of the common pictures, and the common sounds.
void load_common_assets();
// The pictures the title menu's first frame draws, listed by the boot after
// the opening's, decode from now on (the start-up calls it once the
// opening's first picture is shown); the intro's and the font with them
// once the intro begins.
void let_title_pictures_decode();
void let_intro_pictures_decode();
void unload_common_assets();

// Every list the loaders run, in the order common, loadouts, scenes, sheet
// sets, stages (the stand-in data generator sizes the cut-out sources from it).
int asset_list_count();
const AssetList* asset_list(int index);
