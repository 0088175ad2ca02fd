// The turret's definition: the keys of its model node, read once, and the
// weapon they name, made and set up from the same keys.
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/mesh/krSubMesh.h"
#include "game/weapons/krBomb.h"
#include "game/weapons/krChainGun.h"
#include "game/weapons/krMine.h"
#include "game/weapons/krRocketWeapons.h"
#include "game/weapons/krTankCannon.h"
#include "game/weapons/krTurret.h"

#include <cmath>
#include <memory>

namespace
{
// pi / 180 in single precision, the quotient taken first.
constexpr float kDefinitionDegrees = 3.1415927f / 180.0f;

// What the keys of one node read, with the turret's name for the console.
class TurretKeys
{
public:
    // Holds references: the table and the name must outlive it, as they do in ReadDefinition.
    TurretKeys(const krPropertyTable& table, const krString& turret) : table_(table), turret_(turret) {}

    bool Has(const char16_t* key) const { return table_.Get(key).IsPresent(); }

    // The fallback stands only for an absent key; a key present with an empty value gives the
    // empty string.
    krString Text(const char16_t* key, const char16_t* fallback) const
    {
        const krProperty& property = table_.Get(key);
        return property.IsPresent() ? property.GetValue() : krString(fallback);
    }

    int32_t Int(const char16_t* key, int32_t fallback) const { return table_.Get(key).GetInt(fallback); }

    // A value that is no finite number would spread through every later step:
    // the default stands in for it.
    float Float(const char16_t* key, float fallback) const
    {
        const float value = table_.Get(key).GetFloat(fallback);
        if (std::isfinite(value)) return value;
        krConsoleHub::Printf("Turret %ls: %ls %ls is no finite number, %f taken", turret_, krString(key),
                             table_.Get(key).GetValue(), double(fallback));
        return fallback;
    }

    // Truncated toward zero; one no integer holds takes the default.
    int32_t Truncated(const char16_t* key, int32_t fallback) const
    {
        // Read through Float first, so a non-finite value has already become the fallback.
        const float value = Float(key, float(fallback));
        // 2^31 bounds the int32 range, and every float below it truncates into range. 3.9 gives 3,
        // -3.9 gives -3, and 3e9 gives the fallback with a message.
        if (std::fabs(value) < 2147483648.0f) return int32_t(value);
        krConsoleHub::Printf("Turret %ls: %ls %ls is out of range, %d taken", turret_, krString(key),
                             table_.Get(key).GetValue(), fallback);
        return fallback;
    }

    // The sound files the pattern names, with their folder; a pattern that would
    // reach outside the data names none.
    krStringArray SoundFiles(const char16_t* key, const char16_t* fallback) const
    {
        krStringArray files;
        const krString pattern = Text(key, fallback);
        // A rejected pattern leaves the array empty.
        if (!IsNameInsideMounts(pattern))
            krConsoleHub::Printf("Turret %ls: %ls %ls is outside the data", turret_, krString(key), pattern);
        else
            ListFiles(files, pattern, true, false);
        return files;
    }

private:
    const krPropertyTable& table_;
    const krString& turret_;
};

void ReadChainGunKeys(krChainGun& gun, const TurretKeys& keys)
{
    gun.soundFiles = keys.SoundFiles(u"WEAPONLOOP", u"Audio\\Chaingun_Fire.WAV");
    krBulletParams& bullets = gun.bulletParameters;
    // Each number falls back to its default when it is absent or not finite.
    bullets.baseDamage = keys.Float(u"BASEDAMAGE", 2.0f);
    bullets.additionalDamage = keys.Float(u"ADDITIONALDAMAGE", 2.5f);
    gun.bulletRate = keys.Float(u"BPS", 10.0f);
    gun.spread = keys.Float(u"SPREAD", 0.001f);
    bullets.initialSpeed = keys.Float(u"BULLETVELOCITY", 1500.0f);
    bullets.deathSpeed = keys.Float(u"BULLETDIEVELOCITY", 1400.0f);
    bullets.deceleration = keys.Float(u"BULLETDECELLERATION", 50.0f);
    bullets.meshName = keys.Text(u"BULLETMESH", u"Models\\Bullet.KRM");
    bullets.impactEffectName = keys.Text(u"ImpactEffect", u"FX\\BulletImpact.xml");
    bullets.damageImpactEffectName = keys.Text(u"DamageImpactEffect", u"FX\\BulletImpact.xml");
    // SIDE goes through Truncated, so 1.7 gives side 1.
    bullets.side = keys.Truncated(u"SIDE", 1);
    bullets.directDamage = keys.Float(u"DIRECTDAMAGE", 0.0f);
}

void ReadRocketKeys(krRocketWeapon& weapon, const TurretKeys& keys, float rechargeTime)
{
    krRocketParams& rocket = weapon.parameters;
    // Both rocket kinds share these key names and defaults; only the recharge default is passed
    // in.
    weapon.modelName = keys.Text(u"WEAPONMODEL", u"Models\\Rocket.KRM");
    rocket.fireSoundName = keys.Text(u"WEAPONSOUND", u"Rocket_Fire.WAV");
    rocket.loopSoundName = keys.Text(u"WEAPONLOOP", u"Rocket_Loop.WAV");
    rocket.baseDamage = keys.Float(u"BASEDAMAGE", 200.0f);
    rocket.homingLerp = keys.Float(u"HOMINGLERP", 2.5f);
    // The limit is given in degrees and kept as its cosine: 45 gives cos(0.7854), about 0.707.
    rocket.homingLimitCosine = std::cos(keys.Float(u"HOMINGLIMIT", 45.0f) * kDefinitionDegrees);
    rocket.velocityLerp = keys.Float(u"VELOCITYLERP", 0.9f);
    rocket.maximumVelocity = keys.Float(u"MAXVELOCITY", 11500.0f);
    rocket.lifetime = keys.Float(u"TTL", 10.0f);
    rocket.explosionName = keys.Text(u"EXPLOSION", u"Fx\\Explosion.xml");
    rocket.fireType = keys.Int(u"ROCKETFIRETYPE", 0);
    // The default differs by kind: 0.25 s for the launcher, 1 s for the single rocket.
    rocket.rechargeTime = keys.Float(u"RECHARGETIME", rechargeTime);
    rocket.side = keys.Truncated(u"SIDE", 1);
    rocket.velocityMultiplier = keys.Float(u"VelMult", 1.0f);
    rocket.destroyOnInvisible = keys.Int(u"DestroyOnInvisible", 0) != 0;
}

// The weapon kinds in the order their names are tried.
struct TurretWeaponKind
{
    // Compared with the WEAPON key, and the first kind whose name matches is made.
    const char16_t* name;
    // Each maker sets the owner and only the parts its weapon reads. The cannon, chain gun and
    // single rocket take the node; the launchers take none.
    std::unique_ptr<krMessageReceiver> (*make)(krRunningGame& game, krMessageReceiver* owner, krSubMesh* node,
                                               const TurretKeys& keys);
};

// A name makes at most one weapon, since ReadDefinition returns on the first match.
const TurretWeaponKind kTurretWeaponKinds[] = {
    {u"krTankCannon",
     [](krRunningGame& game, krMessageReceiver* owner, krSubMesh* node,
        const TurretKeys&) -> std::unique_ptr<krMessageReceiver>
     {
         // The cannon reads no keys; its range, damage and reload are its own constants.
         auto cannon = std::make_unique<krTankCannon>(game);
         cannon->owner = owner;
         cannon->node = node;
         return cannon;
     }},
    {u"krChaingun",
     [](krRunningGame& game, krMessageReceiver* owner, krSubMesh* node,
        const TurretKeys& keys) -> std::unique_ptr<krMessageReceiver>
     {
         auto gun = std::make_unique<krChainGun>(game);
         gun->owner = owner;
         ReadChainGunKeys(*gun, keys);
         gun->node = node;
         // Runs last, once BULLETMESH has set the mesh name it loads.
         gun->LoadBulletMesh();
         return gun;
     }},
    {u"krRocketLauncher",
     [](krRunningGame& game, krMessageReceiver* owner, krSubMesh*,
        const TurretKeys& keys) -> std::unique_ptr<krMessageReceiver>
     {
         auto launcher = std::make_unique<krRocketLauncher>(game);
         launcher->owner = owner;
         ReadRocketKeys(*launcher, keys, 0.25f);
         return launcher;
     }},
    {u"krRocket",
     [](krRunningGame& game, krMessageReceiver* owner, krSubMesh* node,
        const TurretKeys& keys) -> std::unique_ptr<krMessageReceiver>
     {
         auto rocket = std::make_unique<krRocket>(game);
         rocket->owner = owner;
         ReadRocketKeys(*rocket, keys, 1.0f);
         rocket->node = node;
         return rocket;
     }},
    {u"krBombLauncher",
     [](krRunningGame& game, krMessageReceiver* owner, krSubMesh*,
        const TurretKeys&) -> std::unique_ptr<krMessageReceiver>
     {
         auto launcher = std::make_unique<krBombLauncher>(game);
         launcher->owner = owner;
         return launcher;
     }},
    {u"krMineLauncher",
     [](krRunningGame& game, krMessageReceiver* owner, krSubMesh*,
        const TurretKeys& keys) -> std::unique_ptr<krMessageReceiver>
     {
         // Only damage, model and explosion are read for mines; the other rocket keys do not reach
         // it.
         auto launcher = std::make_unique<krMineLauncher>(game);
         launcher->owner = owner;
         launcher->baseDamage = keys.Float(u"BASEDAMAGE", 200.0f);
         launcher->modelName = keys.Text(u"WEAPONMODEL", u"Models\\Mine.KRM");
         launcher->explosionName = keys.Text(u"EXPLOSION", u"Fx\\Explosion.xml");
         return launcher;
     }},
};

// Both limits of one axis in degrees: +-LIMIT when it is given, else MIN and MAX.
void ReadTurretLimits(const TurretKeys& keys, const char16_t* limit, const char16_t* minimum,
                      const char16_t* maximum, float& low, float& high)
{
    // LIMITX 30 gives -30 to 30 degrees, about -0.524 to 0.524 radians. With none of the three
    // keys, both limits are 0 and the clamp holds that axis at 0.
    if (keys.Has(limit))
    {
        const float value = keys.Float(limit, 0.0f);
        low = -value;
        high = value;
    }
    else
    {
        // MIN and MAX each fall back to 0 on their own.
        low = keys.Float(minimum, 0.0f);
        high = keys.Float(maximum, 0.0f);
    }
    low *= kDefinitionDegrees;
    high *= kDefinitionDegrees;
}
} // namespace

void krTurret::ReadDefinition(krSubMesh* node, const krPropertyTable& properties)
{
    // A second reading replaces the node and the name, and SetWeapon(nullptr) deletes any weapon
    // made before.
    node_ = node;
    SetWeapon(nullptr);
    targetId = 0;
    name_ = node ? node->name : krString();
    const TurretKeys keys(properties, name_);

    // Empty unless given, which makes OnInitMeshEntity skip the parent search.
    parentName = keys.Text(u"PARENT", u"");
    ReadTurretLimits(keys, u"LIMITX", u"MINX", u"MAXX", minAngles[0], maxAngles[0]);
    ReadTurretLimits(keys, u"LIMITY", u"MINY", u"MAXY", minAngles[1], maxAngles[1]);
    // The default of 1e11 degrees a second is kDefaultSpeedLimit, about 1.75e9 radians a second,
    // so a single turn step covers any angle.
    speedLimits[0] = keys.Float(u"VELLIMITX", 1e11f) * kDefinitionDegrees;
    speedLimits[1] = keys.Float(u"VELLIMITY", 1e11f) * kDefinitionDegrees;
    // A mask of 0 makes QueryAmmunition skip asking the owner, so ammunition keeps its value.
    weaponMask = keys.Int(u"WEAPONID", 0);
    // With AutoHide set, WriteNode hides the node whenever ammunition is 0.
    autoHide = keys.Int(u"AutoHide", 0) != 0;
    fireEffect = keys.Text(u"FireEffect", u"");
    // Non-empty by default, so Destroy plays it and prints its line unless the key is set empty.
    explosionEffect = keys.Text(u"ExplosionEffect", u"FX\\Turret_Explode.xml");
    fireEffectOffset = {keys.Float(u"FireEffectOffsetX", 0.0f), keys.Float(u"FireEffectOffsetY", 0.0f),
                        keys.Float(u"FireEffectOffsetZ", 0.0f), 0.0f};

    // With "None", the default, no weapon is made and nothing is printed. An unknown name is
    // printed and leaves the turret without a weapon, so OnTurretFind passes it over.
    const krString weapon = keys.Text(u"WEAPON", u"None");
    for (const TurretWeaponKind& kind : kTurretWeaponKinds)
    {
        if (!weapon.EqualsW(kind.name)) continue;
        SetWeapon(kind.make(game_, owner_, node, keys));
        // A cannon counts its shells as none: with nothing to answer otherwise,
        // AutoHide hides its node.
        if (weapon_ && weapon_->GetClassId() == krTankCannon::ClassId) ammunition = 0;
        return;
    }
    // Reached only when no kind matched.
    if (!weapon.EqualsW(u"None")) krConsoleHub::Printf("Invalid weapon %ls", weapon);
}
