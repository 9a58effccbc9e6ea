// The stand-in stage maps, one writer per stage (tools/standin/stageN_map.cpp).
#pragma once

namespace standin {

bool write_stage1_maps();
bool write_stage2_maps();
bool write_stage3_maps();  // both areas
bool write_stage4_maps();
bool write_stage5_maps();
bool write_stage6_maps();
bool write_stage7_maps();
bool write_check_maps();  // the control check's map

// Every map of the game; false if any could not be written.
bool write_maps();

}  // namespace standin
