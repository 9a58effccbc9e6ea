# Stage 5's recorded run on easy, from the start of the flight to the stage
# won on the lift (some 10600 frames).
zorvath_stage_replay(stage5_whole SCRIPT stage5_whole.txt ARGS --stage 5 --difficulty 0 --weapons 0 1)
