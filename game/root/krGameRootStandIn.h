#pragma once
// Stand-in for the game root until it is built: only its handlers that put
// geometries and bodies into the physics world of the running game (the one the
// engine's game access reports). Without a world they print a console line and
// do nothing. Delete when krGameRoot lands.
#include "engine/core/base/krClass.h"
#include "engine/physics/krPhysicsMessages.h"

class krGameRootStandIn : public krMessageReceiver
{
    KR_CLASS(krGameRootStandIn, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krGameRootStandIn>& messages);

private:
    void OnGeometryAdd(krGeometryMessageData* message);
    void OnGeometryDel(krGeometryMessageData* message);
    void OnBodyInit(krBodyInitData* message);
};
