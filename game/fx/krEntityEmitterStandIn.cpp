#include "game/fx/krEntityEmitterStandIn.h"

int krEntityEmitterKind::OnStartElement(const char*, const char**)
{
    return 1;
}

int krEntityEmitterKind::OnEndElement(const char*)
{
    return 1;
}

std::unique_ptr<krEntityEmitterKind> krEntityEmitterKind::Clone() const
{
    return nullptr;
}

void krEntityEmitterKind::Spawn(krScene*, const krVertex&, const krQuaternion&, const krVertex&,
                                const krVertex&)
{
}

std::map<uint32_t, krEmitterKindFactory*>& krEntityEmitter::EmitterKinds()
{
    static std::map<uint32_t, krEmitterKindFactory*> kinds;
    return kinds;
}
