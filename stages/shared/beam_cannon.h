// The beam cannons' firing sequence, which the stage-3 and stage-6 mid-bosses
// and the stage-5 boss share: the charge (a pulse every frame and a particle
// every other one, tied to the muzzle), the glow and sound where the beam
// opens, and the beam frames (the beam bullet and its picture frame). Each
// cannon gives its row of shots; its handler keeps its own timing.
#pragma once

#include <cstdint>

#include "records/actor_pools.h"

namespace beam_cannon {

// One shot of the sequence, tied to the part: its bullet kind, whether it
// flies along the part's angle (else at angle 0), its speed, how far along
// the part it is tied, and the size it is given (the tie's parameter).
struct Shot {
    int kind;
    bool along_part;
    double speed;
    double along;
    int16_t size;
};

struct Cannon {
    Shot pulse, particle, glow, beam;
    // The beam bullet shows frame first_frame + (age / frame_every) % frames
    // on the ages divisible by frame_every, and none (-1) on the others.
    int frame_every;
    int16_t frames, first_frame;
    // The shots are born at the part's own point and tied from there, not
    // born at the point they are tied to.
    bool born_at_part;
};

// A charge frame: firing; the pulse; on even ages, a particle.
void charge(const Cannon& c, Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, double across);
// The frame the beam opens: the cannon's sound and the glow.
void open_beam(const Cannon& c, int sound, Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, double across);
// A beam frame: firing; the beam bullet, showing its frame.
void burn(const Cannon& c, Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, double across);

}  // namespace beam_cannon
