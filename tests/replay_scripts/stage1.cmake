# Stage 1's recorded runs.
# A fight through the stand-in map on hard.
zorvath_stage_replay(stage1_fight SCRIPT stage1_fight.txt ARGS --stage 1 --difficulty 2)
# On easy from the drop to the tally (about 9200 frames).
zorvath_stage_replay(stage1_whole SCRIPT stage1_whole.txt ARGS --stage 1 --difficulty 0 --weapons 0 1)
