#pragma once
// Records that both the car catalogue's descriptions and the driving car's
// settings hold: looks (skins, parts, decals), engine-sound layers, action
// effects and weapons, as the car files declare them.
#include "engine/core/base/krString.h"
#include "engine/core/math/krVertex.h"
#include "engine/video/krTexture.h"
#include "engine/video/shaders/krShader.h"

#include <cstdint>
#include <memory>
#include <vector>

// Effect files of a car action.
struct krCarActionEffect
{
    krString AttachedEffect;
    krString Effect;
};

// The action groups that a car's settings and its catalogue entry both carry.
struct krCarActions
{
    float RamForce = 0.0f;
    float RamTimer = 0.0f;
    float RamMinSpeed = 0.0f;
    float RamDelay = 0.0f;
    krVertex SpinAxisMin;
    krVertex SpinAxisMax;
    float SpinSpeed = 0.0f;
    krCarActionEffect SpinEffects;
    float DelayForce = 0.0f;
    krCarActionEffect DelayEffects;
    krCarActionEffect SteerBlockEffects;
    krCarActionEffect RandomSteerEffects;
    krCarActionEffect HitEffects;
    float HitTime = 0.0f;
    float CrashSpeed = 200.0f;
};

enum krSpecialActionType : int32_t
{
    krSpecialActionNone = -1,
    krSpecialActionRam = 0,
    krSpecialActionFart = 1,
    krSpecialActionSlick = 2,
    krSpecialActionUfo = 3,
    krSpecialActionSlip = 4,
    krSpecialActionDelay = 5,
};

struct krCarChassisModel
{
    krString FileName;
    float MinHP = 0.0f;
    float MaxHP = 1.0f;
};

// A skin of the catalogue: the menu colour and the shadow's look.
struct krCarSkin
{
    krString Name;
    // Handed to the mesh loader with a chassis model file.
    krString TextureAdd;
    float MenuR = 1.0f;
    float MenuG = 1.0f;
    float MenuB = 1.0f;
    float MenuA = 1.0f;
    float ShadowR = 0.0f;
    float ShadowG = 0.0f;
    float ShadowB = 0.0f;
    float ShadowA = 1.0f;
    krString ShadowTexture{u"CarShadow.KRT"};
    krString ShadowShader{u"krCarShadow.KRS"};
    // The shader style index.
    int32_t ShadowStyle = 0;
    float ScaleX = 2.26875f;
    float ScaleY = 2.2f;
};

// A skin of the driving car's settings: no menu colour, other defaults.
struct krCarSettingsSkin
{
    krString Name;
    krString TextureAdd;
    float ShadowR = 1.0f;
    float ShadowG = 1.0f;
    float ShadowB = 1.0f;
    float ShadowA = 1.0f;
    krString ShadowTexture;
    krString ShadowShader;
    int32_t ShadowStyle = 0;
    float ScaleX = 0.0f;
    float ScaleY = 0.0f;
};

struct krCarPartVariation
{
    krString Name;
    // The model nodes the variation shows.
    std::vector<krString> Nodes;
};

struct krCarPart
{
    krString Name;
    std::vector<krCarPartVariation> Variations;
};

struct krCarDecalVariation
{
    int32_t Number = 0;
    // Null without a video device.
    std::unique_ptr<krTexture> Texture;
    std::unique_ptr<krShader> Shader;
};

struct krCarDecal
{
    int32_t Number = 0;
    // The model node the decal is placed by.
    krString Reference;
    float Aspect = 0.0f;
    std::vector<krCarDecalVariation> Variations;
};

struct krEngineSoundLayer
{
    krString FileName;
    int32_t Type = 0;
    float RpmStart0 = 0.0f;
    float RpmStart1 = 0.0f;
    float RpmEnd0 = 0.0f;
    float RpmEnd1 = 0.0f;
    float RpmVolume = 0.0f;
    float PitchStart = 0.0f;
    float PitchEnd = 0.0f;
    float VolumeWeight = 0.0f;
    float VolumeScale = 0.0f;
    float AccelScale = 0.0f;
};

// A weapon of the catalogue.
struct krCarWeapon
{
    krString AttachedEffect;
    krString Effect;
    krString ShowObject;
    float AutoActivate = 0.0f;
    float VisibleTime = 0.0f;
    // Each column sums to 1 over the car's weapons after a read.
    float ChanceFirst = 0.0f;
    float ChanceMiddle = 0.0f;
    float ChanceLast = 0.0f;
};

// A weapon of the driving car's settings.
struct krCarWeaponSettings : krCarWeapon
{
    bool ImmedatelyShowObject = true;
};

// Each chance column of the weapons sums to 1, unless its sum is not positive.
template <class Weapon> void NormaliseWeaponChances(std::vector<Weapon>& weapons)
{
    for (float krCarWeapon::*column :
         {&krCarWeapon::ChanceFirst, &krCarWeapon::ChanceMiddle, &krCarWeapon::ChanceLast})
    {
        float sum = 0.0f;
        for (const Weapon& weapon : weapons)
            sum += weapon.*column;
        if (!(sum > 0.0f)) continue;
        for (Weapon& weapon : weapons)
            weapon.*column /= sum;
    }
}
