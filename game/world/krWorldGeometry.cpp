#include "game/world/krWorldGeometry.h"

#include "game/root/krDamageMessages.h"

bool krWorldGeometry::ShowFaces = false;
bool krWorldGeometry::ShowWireframe = false;

void krWorldGeometry::DeclareMessages(krMessageDeclarer<krWorldGeometry>& messages)
{
    messages.Handle<krExtDamageMessage, &krWorldGeometry::OnExtDamage>();
}
