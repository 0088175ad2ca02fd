#pragma once
// What the particle and quad emitters share: their look, spawn and placement
// settings, their element and children, binding by name at scene entry and
// the spawn loop into the container that holds the name in this update.
#include "engine/core/base/krString.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "game/base/krRunningGame.h"
#include "game/fx/core/krContainerRegistry.h"
#include "game/fx/core/krXmlElementHandler.h"
#include "game/fx/particles/krEmitterLook.h"
#include "game/fx/particles/krEmitterSpawn.h"

#include <cstdint>

template <class Container> class krPoolEmitter : public krMessageReceiver, public krXmlElementHandler
{
public:
    virtual void OnSceneAdd() { krContainerRegistry<Container>::FindOrReport(game_, containerName); }
    virtual void OnSceneDel() {}
    virtual void OnUpdateOrientation(const krUpdateOrientationData& data) { placement.Place(data); }
    virtual void OnUpdateEffectVar(const krUpdateEffectVarData& data) { spawn.OnVariable(data); }

    krEmitterLook look;
    krEmitterSpawn spawn;
    krEmitterPlacement placement;
    krString containerName;

protected:
    // Spawns near the cameras of that game's players.
    explicit krPoolEmitter(krRunningGame& game) : game_(game) {}
    // Every setting and the placement; shapes cloned, the accumulator at 0.
    krPoolEmitter(const krPoolEmitter& other)
        : krMessageReceiver(other), krXmlElementHandler(other), look(other.look), spawn(other.spawn),
          placement(other.placement), containerName(other.containerName), game_(other.game_)
    {
        spawn.accumulator = 0.0f;
    }

    // Its own element (named `element`): Container, the spawn settings and
    // `own` for the rest; a child: Pos, Vel, the look, then `child`.
    template <class Own, class Child>
    int32_t ReadElement(krXmlParseContext& context, const char* element, const char* name,
                        const char** attributes, Own&& own, Child&& child)
    {
        context.Push(this);
        if (!StrEqualNoCase(name, element))
        {
            if (!placement.ReadChild(name, attributes) && !look.ReadChild(name, attributes))
                child(name, attributes);
            return 1;
        }
        for (const char** a = attributes; a[0]; a += 2)
        {
            if (StrEqualNoCase(a[0], "Container")) containerName = krString::FromUtf8(a[1]);
            spawn.ReadAttribute(element, a[0], a[1]);
            own(a[0], a[1]);
        }
        return 1;
    }

    // Spawns what the step makes due: add(container, rotation, k) for the
    // k-th of this update, the container null when the name finds none (the
    // spawn still makes its draws, so that seeded runs stay in step). Looked
    // up by name each update, so a container that left is never reached.
    template <class Add> void Emit(float dt, Add&& add)
    {
        if (!spawn.Begin(game_, dt, placement.position)) return;
        Container* container = krContainerRegistry<Container>::Find(game_, containerName.Hash());
        const size_t capacity = container ? container->GetRing().Capacity() : 0;
        const krMatrix33 rotation = placement.rotation.ToMatrix();
        // Without a ring as many as the largest pool holds.
        spawn.Emit(capacity > 0 ? capacity : size_t(kMaxUnpooledSpawns) + 1,
                   [&](int32_t k) { add(container, rotation, k); });
    }

private:
    // What the largest pool holds in one update.
    static constexpr int32_t kMaxUnpooledSpawns = 16383;

    krRunningGame& game_;
};
