/*
 * The layer runs the engine's input pass from its own Update, which is why the constructor sets
 * SkipEngineInput. Each game frame raises the engine's smoothing count by one, and Leave sets it
 * back to 1.
 */
#include "game/root/krGameLayerStandIn.h"

#include "engine/runtime/krEngine.h"

krGameLayerStandIn::krGameLayerStandIn(krEngine& engine) : engine_(engine)
{
    SetName(krString(u"Game"));
    SetFlag(krMLPFlag::SkipEngineInput, true);
}

krGameLayerStandIn::~krGameLayerStandIn()
{
    engine_.RemoveMLP(this);
    if (engine_.GetCurrentMLP() == this) engine_.SetMLP(nullptr, true);
}

void krGameLayerStandIn::Update(float dt)
{
    engine_.Update(dt); // one fixed step's input pass
    engine_.SetSmoothCount(engine_.GetSmoothCount() + 1);
}

void krGameLayerStandIn::Enter()
{
    SetCover(1.5f);
}

void krGameLayerStandIn::Leave()
{
    engine_.SetSmoothCount(1);
}
