#pragma once
// How the car looks: its skin, shadow and damage textures, the dents of its
// body, the model's effect variables (lights, sparks, tyre smoke) and its scale.
#include "engine/core/math/krVertex.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class krShader;
class krTexture;

// One dent of the body: where, how far it reaches and how deep it pushes, in
// the chassis frame; the model's "Deforms" parameter carries them.
struct krCarDent
{
    float position[3] = {};
    float rangeSquared = 0.0f;
    float push[3] = {};
    float inverseRangeSquared = 0.0f;
};
static_assert(sizeof(krCarDent) == 32);

// A model effect variable and the value it was last given.
struct krCarEffectVar
{
    int32_t id = 0;
    float value = -1.0f;
};

inline constexpr int32_t kCarDentCount = 32;
inline constexpr int32_t kCarEffectVarCount = 17;
// The model's effect variables in slot order: the eight lights and sparks,
// then "Alive" and "TireSmoke0" to "TireSmoke7".
enum krCarEffectVarSlot : int32_t
{
    krCarVarHeadLight,
    krCarVarBrakeLight,
    krCarVarRealBrakeLight,
    krCarVarRearLight,
    krCarVarCollisionFader,
    krCarVarSparksLeft,
    krCarVarSparksRight,
    krCarVarBoostLight,
    krCarVarAlive,
    krCarVarTireSmoke0,
};

// The lists the trunk drawing fills each frame, kept so that it does not
// allocate every frame.
struct krCarTrunkLines
{
    std::vector<krVertex> positions;
    std::vector<uint32_t> indices;
    std::vector<krVertex> corners;
};

// The fields, reached only by the car and by tests' set-ups (krCarInternals).
struct krCarLooksFields
{
    int32_t skinIndex = 0;
    std::unique_ptr<krShader> shadowShader;
    int32_t shadowStyle = 0;
    std::unique_ptr<krTexture> shadowTexture;
    float shadowColour[4] = {};
    std::vector<std::unique_ptr<krTexture>> damageTextures;
    std::array<krCarDent, kCarDentCount> dents{};
    // The dents scaled for the draw in progress, which the shader reads.
    std::array<krCarDent, kCarDentCount> shownDents{};
    // Dents in use, at most kCarDentCount - 1.
    int32_t deformCount = 0;
    uint32_t deformsParam = 0;
    uint32_t deformCountParam = 0;
    std::array<krCarEffectVar, kCarEffectVarCount> effectVars{};
    // HeadLight, BrakeLight, RealBrakeLight, RearLight, SparksLeft, SparksRight.
    float lightLevels[6] = {};
    uint8_t headlightsOn = 1;
    uint8_t ownCamera = 0;
    krVertex scale{1.0f, 1.0f, 1.0f, 0.0f};
    float collisionEffectLevel = 0.0f;
    // Which tyre-smoke variable shows the skid smoke: that of the world
    // object surface a wheel last touched.
    int32_t tireSmokeIndex = 0;
    krCarTrunkLines trunkLines;
};

class krCarLooks : private krCarLooksFields
{
public:
    int32_t SkinIndex() const { return skinIndex; }
    const std::unique_ptr<krShader>& ShadowShader() const { return shadowShader; }
    int32_t ShadowStyle() const { return shadowStyle; }
    const std::unique_ptr<krTexture>& ShadowTexture() const { return shadowTexture; }
    std::span<const float, 4> ShadowColour() const { return shadowColour; }
    const std::vector<std::unique_ptr<krTexture>>& DamageTextures() const { return damageTextures; }
    const std::array<krCarDent, kCarDentCount>& Dents() const { return dents; }
    const std::array<krCarDent, kCarDentCount>& ShownDents() const { return shownDents; }
    int32_t DeformCount() const { return deformCount; }
    uint32_t DeformsParam() const { return deformsParam; }
    uint32_t DeformCountParam() const { return deformCountParam; }
    const std::array<krCarEffectVar, kCarEffectVarCount>& EffectVars() const { return effectVars; }
    std::span<const float, 6> LightLevels() const { return lightLevels; }
    uint8_t HeadlightsOn() const { return headlightsOn; }
    uint8_t OwnCamera() const { return ownCamera; }
    const krVertex& Scale() const { return scale; }
    float CollisionEffectLevel() const { return collisionEffectLevel; }
    int32_t TireSmokeIndex() const { return tireSmokeIndex; }
    const krCarTrunkLines& TrunkLines() const { return trunkLines; }

private:
    friend class krNewCar;
    friend struct krCarInternals;
};
