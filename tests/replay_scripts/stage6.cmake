# Stage 6's recorded runs: the start, the traps, the blade mech, the climb and
# the boss's fade-in and fight.
# The normal run, with the rifle and the beam cannon, wins: a beam for the
# mech, one for each armour plate and the core, and the rifle to finish it;
# the boss falls at play frame 4935 with the armour at 80, the tally after 5255.
zorvath_stage_replay(stage6_normal SCRIPT stage6_normal.txt ARGS --stage 6 --difficulty 1 --weapons 0 2)
# Stage 6 on hard with the rifle and the beam cannon, from the start to the
# tally (5734 frames): the mech burnt by the first beam, the plates and the
# core by the other two and the rifle, then the true form by the rifle; the
# stage is won at frame 5573 with the armour at 55. The first 800 frames hold
# the dashes through the traps and the beam that fells the blade mech.
zorvath_stage_replay(stage6_hard SCRIPT stage6_hard.txt ARGS --stage 6 --difficulty 2 --weapons 0 2)
# Stage 6 on easy with the rifle and the missile launcher, from the start to
# the tally (about 11080 frames): the boss beaten with the armour at 11.
zorvath_stage_replay(stage6_whole SCRIPT stage6_whole.txt ARGS --stage 6 --difficulty 0 --weapons 0 1)
