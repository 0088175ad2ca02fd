#pragma once
// The pool tests' rig: the pool rows filled, one local player and the global
// effect's container read from a file.
#include "game/fx/particles/krParticleEffectParts.h"
#include "tests/game/fx/core/krEffectTestRig.h"

#include <string>

struct PoolRig : EffectRig
{
    PoolRig()
    {
        RegisterParticleEffectParts();
        game.AddCamera({});
    }
    // The first container of the global effect `text`, in the scene.
    template <class Container> Container* Pool(const std::string& text)
    {
        Put("FX\\Pool.xml", text);
        krEffectSystem* global = Spawn("FX\\Pool.xml", {}, false);
        return static_cast<Container*>(global->PermanentPartOf(0));
    }
};
