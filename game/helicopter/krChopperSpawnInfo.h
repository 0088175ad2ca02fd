#pragma once
// What a mission's helicopter is made from: the helicopter type (a folder name
// under "Choppers\"), its hit points and ammunition, where it starts and its
// starting rotation. The two reserved words are carried in mission files and
// read by nothing. The record lists its fields once for the mission node's
// dump writer and reader (game/missions/krNodeFields.h).
#include "engine/core/base/krString.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"

#include <array>
#include <cstdint>

struct krChopperSpawnInfo
{
    // Dumps of versions kFirstWithoutAmmo up to kFirstWithAmmoAgain went
    // without the ammunition and reserved1; reserved1 came with
    // kFirstWithReserved1.
    static constexpr int32_t kFirstWithReserved1 = 51;
    static constexpr int32_t kFirstWithoutAmmo = 60;
    static constexpr int32_t kFirstWithAmmoAgain = 65;

    krString type;
    int32_t reserved0 = 0;
    // The construction's respawn replaces it by maxHp.
    float hp = 0.0f;
    float maxHp = 0.0f;
    std::array<int32_t, 3> ammo{};
    int32_t reserved1 = 0;
    krVertex position;
    krQuaternion orientation;

    // The dump's order: type, reserved0, hp, maxHp, position, orientation,
    // then ammo and reserved1 where the version has them. A reader starts
    // from a zeroed record, so that fields its version lacks are 0.
    template <class Fields> void ListFields(Fields& fields)
    {
        fields.String(type);
        fields.Int32(reserved0);
        fields.Float(hp);
        fields.Float(maxHp);
        fields.XYZW(position);
        fields.XYZW(orientation);
        const bool current = fields.Has(kFirstWithAmmoAgain);
        const bool beforeGap = !fields.Has(kFirstWithoutAmmo);
        if (current || beforeGap) fields.Int32s(ammo);
        if (current || (beforeGap && fields.Has(kFirstWithReserved1))) fields.Int32(reserved1);
    }

    // The editor's drawing of the node: looks the type's definition up, which
    // builds the helicopter list on first use; draws nothing.
    void Preview() const;
};
