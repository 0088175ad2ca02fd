#pragma once
// What a game's effects find through their game: its current sky and the
// cache of its level's global effect. Each holder empties its own entry when
// it goes; the game keeps the record longer than any holder.
class krEffectCache;
class krSky;

struct krGameFxSlots
{
    krSky* sky = nullptr;
    krEffectCache* effectCache = nullptr;
};
