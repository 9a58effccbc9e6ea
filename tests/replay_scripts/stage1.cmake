# Stage 1's recorded runs.
# A fight through the stand-in map on hard.
zorvath_stage_replay(stage1_fight SCRIPT stage1_fight.txt FRAMES 500 ARGS --stage 1 --difficulty 2)
# On easy from the drop to the tally: its first 800 play frames (the drop, the
# landing and the first fights) in the normal run; the whole run, about 9200
# frames and six minutes, with ZORVATH_LONG_REPLAYS.
zorvath_stage_replay(stage1_whole SCRIPT stage1_whole.txt FRAMES 800 ARGS --stage 1 --difficulty 0 --weapons 0 1)
