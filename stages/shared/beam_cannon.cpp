/*
 * Turns a cannon's shot table into bullets fixed to a boss part. A handler calls charge, open_beam
 * and burn for single frames of its own timing, and each of them goes through fire, which makes
 * the bullet and ties it to the part. Nothing is remembered between calls: the rhythm and the
 * beam's picture come from the part's age.
 */
#include "stages/shared/beam_cannon.h"

#include "services/sound.h"
#include "stages/shared/biped_mech.h"
#include "world/enemy_bullets.h"

namespace beam_cannon {

namespace {

int16_t fire(const Cannon& c, const Shot& s, Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index,
             double across) {
    const ActorPart& p = parts[index];
    const int16_t angle = s.along_part ? p.angle : 0;
    if (!c.born_at_part) {
        return biped_mech::fire_tied_bullet(s.kind, angle, s.speed, pool, slot, parts, index, s.along, across, s.size);
    }
    const int16_t b = spawn_enemy_bullet(s.kind, angle, s.speed, p.x, p.y, 0);
    if (b >= 0) {
        attach_enemy_bullet(b, static_cast<int16_t>(slot), static_cast<int16_t>(index), s.along, across, pool, parts,
                            s.size);
    }
    return b;
}

}  // namespace

void charge(const Cannon& c, Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, double across) {
    ActorPart& p = parts[index];
    p.firing = 1;
    fire(c, c.pulse, pool, slot, parts, index, across);
    if (p.age % 2 == 0) fire(c, c.particle, pool, slot, parts, index, across);
}

void open_beam(const Cannon& c, int sound, Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index,
               double across) {
    request_sound(sound);
    fire(c, c.glow, pool, slot, parts, index, across);
}

void burn(const Cannon& c, Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, double across) {
    ActorPart& p = parts[index];
    p.firing = 1;
    // A negative index means no bullet was made, so the pool must not be touched. With frame_every
    // 4, first_frame 10 and frames 3, age 20 shows 10 + 5 % 3 = 12 and age 21 shows -1.
    const int16_t beam = fire(c, c.beam, pool, slot, parts, index, across);
    if (beam >= 0) {
        enemy_bullet_pool[beam].frame =
            static_cast<int16_t>(p.age % c.frame_every == 0 ? c.first_frame + (p.age / c.frame_every) % c.frames : -1);
    }
}

}  // namespace beam_cannon
