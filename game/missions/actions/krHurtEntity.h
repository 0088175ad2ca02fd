#pragma once
// The mission node that damages entities. Fired while enabled it sends one
// forced damage record of its type and amount, naming as source the last
// entity its source link answers, to every entity its target links answer (or
// the instigator's, without target links), in order; each receiver gets the
// record as the one before left it. Then its links fire with its own id. It
// does not replicate. Main thread only.
#include "game/missions/krTrigger.h"

#include <cstdint>
#include <vector>

class krHurtEntity : public krTrigger
{
    KR_CLASS(krHurtEntity, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krHurtEntity>& messages);

    // The editor's entries; receivers know further types, passed unchanged.
    enum DamageType : int32_t
    {
        kFireDamage = 0,
        kExplosionDamage = 1,
        kBulletDamage = 2,
        kHitDamage = 3
    };

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    virtual void OnTriggerMessage(int32_t instigator);

    std::vector<int32_t> targetLinks;
    // 0: no source.
    int32_t sourceLink = 0;
    int32_t damageType = kExplosionDamage;
    float damage = 0.0f;

private:
    template <class Fields> void ListFields(Fields& fields);
};
