# Stage 4's recorded run.
# On easy from the drop to the tally: the intro, the drop, the dash-out, the
# fights, the mech and the walking boss (about 5750 frames).
zorvath_stage_replay(stage4_whole SCRIPT stage4_whole.txt ARGS --stage 4 --difficulty 0 --weapons 2 2)
