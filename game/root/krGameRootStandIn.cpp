/*
 * Receives geometry and body messages and passes them to the running game's physics world, which
 * is looked up again through GetGamePhysicsWorld for every message. When there is no world,
 * RunningWorld prints a console line naming the message and the handler drops it.
 */
#include "game/root/krGameRootStandIn.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/physics/body/krBody.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "engine/runtime/krGameAccess.h"

namespace
{

krPhysicsWorld* RunningWorld(const char* message)
{
    krPhysicsWorld* world = GetGamePhysicsWorld();
    if (!world) krConsoleHub::PrintfLevel1("^1%S: no level with a physics world is loaded^7", message);
    return world;
}

} // namespace

void krGameRootStandIn::DeclareMessages(krMessageDeclarer<krGameRootStandIn>& messages)
{
    messages.Handle<krGeometryAdd, &krGameRootStandIn::OnGeometryAdd>();
    messages.Handle<krGeometryDel, &krGameRootStandIn::OnGeometryDel>();
    messages.Handle<krBodyInit, &krGameRootStandIn::OnBodyInit>();
}

void krGameRootStandIn::OnGeometryAdd(krGeometryMessageData* message)
{
    if (krPhysicsWorld* world = RunningWorld("krGeometryAdd")) world->AddGeometry(message->geometry);
}

void krGameRootStandIn::OnGeometryDel(krGeometryMessageData* message)
{
    if (krPhysicsWorld* world = RunningWorld("krGeometryDel")) world->RemoveGeometry(message->geometry);
}

void krGameRootStandIn::OnBodyInit(krBodyInitData* message)
{
    // A body init that carries a null body is dropped without any console line.
    if (krPhysicsWorld* world = RunningWorld("krBodyInit"))
        if (message->body) message->body->Create(world);
}
