// The per-frame pass over the four actor pools.
#pragma once

void update_actors();
