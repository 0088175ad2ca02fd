/*
 * Moves one tram car along linked track segments and keeps its physics box and engine sound with
 * it. The constructor loads the model, sends itself a game reset to place both bogies, sizes the
 * box from the model and adds it to the physics world. Update moves both bogies by speed times
 * step through AdvanceBogie. It then places the box between them, unless their lap counts differ.
 * Forks are taken by each bogie's own random sequence, starting at 0 on every reset.
 */
#include "game/world/objects/krTram.h"

#include "engine/core/math/krFastInverseSqrt.h"
#include "engine/core/math/krMathOrientation.h"
#include "engine/core/math/krRandom.h"
#include "engine/devices/audio/krAudio.h"
#include "engine/devices/audio/krNullSound.h"
#include "engine/devices/audio/krVolumeGroup.h"
#include "engine/mesh/krMesh.h"
#include "game/base/krRunningGame.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/world/objects/krTramSegment.h"

#include <cstdlib>

namespace
{

// The bogie reaches a segment's end in a move when it stands this close to it
// (squared), less the move.
constexpr float kTramEndReach = 0.1f;
// Branch choices: a 32-bit linear congruential sequence.
constexpr uint32_t kTramRandomFactor = 1664525u;
// These values are only used in wrapping unsigned arithmetic.
constexpr uint32_t kTramRandomStep = 1013904223u;

// A model without sub-meshes is treated as having no usable bounds.
bool HasBox(const krMesh* mesh)
{
    return mesh && mesh->GetSubMeshCount() > 0;
}

} // namespace

krTram::krTram(krRunningGame& game, krGameLayer* layer, krPhysicsWorld& physics, krShaderParams& worldParams,
               const krString& model, krTramSegment* startSegment, float startOffset, bool engineSound)
    : gameLayer(layer), mesh(std::make_unique<krMesh>(model, krString(), 1)), startSegment(startSegment),
      startOffset(startOffset), game_(game), physicsWorld_(&physics)
{
    mesh->SetParent(&worldParams);
    krSignalData reset{};
    // The mesh already exists here, so the reset's GetLength can read its bounds.
    HandleMessage(krGameReset::ClassId, &reset, int32_t(sizeof(reset)), 0, 0);
    if (HasBox(mesh.get())) box.SetHalfExtents(mesh->GetBounds().halfExtents);
    box.receiver = this;
    // The box is static yet moved by SetTransform on every update.
    box.SetStatic();
    box.SetCategoryBits(krCollisionCategory::kTram);
    box.SetCollideBits(kCollides);
    physicsWorld_->AddGeometry(&box);
    if (engineSound) StartEngineSound();
    // A null node makes the first vis test search for one.
    visNode = nullptr;
}

void krTram::StartEngineSound()
{
    const krString file(u"TramEngine.WAV");
    soundDevice_ = game_.GetAudio();
    // Without an audio device the car keeps a silent sound of its own.
    engineSound = soundDevice_ ? soundDevice_->LoadSound(file, true, false) : new krNullSound;
    SoundVolumeGroup().AddChild(engineSound);
    engineSound->SetMinMax(kSoundNear, kSoundFar);
    // The sound starts at the rear bogie with w cleared; Update later moves it to the car's
    // placement.
    krVertex rear = bogiePosition[0];
    rear.w = 0.0f;
    engineSound->SetPosition(rear, krVertex::Zero);
    // Playback begins at a random point within the sound's length.
    engineSound->PlayFrom(engineSound->GetLength() * RandomFloat(0.0f, 1.0f));
    engineSound->Play(-1);
}

krTram::~krTram()
{
    if (engineSound)
    {
        SoundVolumeGroup().RemoveChild(engineSound);
        engineSound->Stop();
        if (soundDevice_)
            soundDevice_->ReleaseSound(engineSound);
        else
            delete engineSound;
    }
}

float krTram::GetLength() const
{
    // For example, a half length of 5 gives a car length of 10.
    return HasBox(mesh.get()) ? 2.0f * mesh->GetBounds().halfExtents.z : 1.0f;
}

void krTram::AdvanceBogie(krVertex& position, float distance, int32_t& random, int32_t& laps,
                          krTramSegment*& segment, krTramSegment* routeStart)
{
    // A negative or NaN distance compares false and becomes 0.
    float d = distance > 0.0f ? distance : 0.0f;
    // Segments far shorter than the reach would be passed without end.
    for (int32_t hop = 0; hop < kMostHops; ++hop)
    {
        const float s2 = DistanceSquared(segment->endPoint, position);
        // With the end 3 units away (s2 = 9), a move of 2.99 gives 8.9 <= 8.9401, so it reaches
        // the end and moves the full 3.
        const bool reachesEnd = s2 - kTramEndReach <= d * d;
        // On reaching the end, moved is the square root of s2, the whole distance left to the end.
        const float moved = reachesEnd ? 1.0f / krFastInverseSqrt(s2) : d;
        position.x += segment->direction.x * moved;
        position.y += segment->direction.y * moved;
        position.z += segment->direction.z * moved;
        if (!reachesEnd) return;
        if (segment->successors.empty())
        {
            segment = routeStart;
            // The lap count is added as unsigned, so it wraps instead of overflowing.
            laps = int32_t(uint32_t(laps) + 1u);
        }
        else
        {
            // For example, from state 0 the next state is 1013904223; with three successors,
            // 1013904223 % 3 = 1 picks successor 1.
            random = int32_t(uint32_t(random) * kTramRandomFactor + kTramRandomStep);
            // Widening to 64 bits keeps the magnitude of the lowest int32 representable.
            const int64_t magnitude = std::llabs(int64_t(random));
            segment = segment->successors[size_t(magnitude % int64_t(segment->successors.size()))];
        }
        // The bogie restarts exactly at the new segment's start, and the loop continues with the
        // distance left.
        position = segment->startPoint;
        // The end may be reached from a little before it.
        d = d - moved > 0.0f ? d - moved : 0.0f;
    }
}

void krTram::OnGameReset()
{
    for (int32_t k = 0; k < 2; ++k)
    {
        // startSegment is dereferenced, so it must not be null here.
        bogieSegment[k] = startSegment;
        bogieLaps[k] = 0;
        bogiePosition[k] = startSegment->startPoint;
        bogieRandom[k] = 0;
    }
    AdvanceBogie(bogiePosition[0], startOffset, bogieRandom[0], bogieLaps[0], bogieSegment[0], startSegment);
    // Both bogies start from random state 0, so at each fork they draw the same numbers in the
    // same order.
    AdvanceBogie(bogiePosition[1], startOffset + GetLength(), bogieRandom[1], bogieLaps[1], bogieSegment[1],
                 startSegment);
}

krMatrix34 krTram::GetModelTransform() const
{
    const krVertex& rear = bogiePosition[0];
    const krVertex& front = bogiePosition[1];
    const krVertex centre{(rear.x + front.x) / 2.0f, (rear.y + front.y) / 2.0f, (rear.z + front.z) / 2.0f,
                          0.0f};
    // Coinciding bogies give (0, 0, -1).
    const krVertex axis = krVertex{rear.x - front.x, rear.y - front.y, rear.z - front.z, 0.0f}.Normalized();
    return krMatrix34::FromRotation(OrientationFromDirection(axis), centre);
}

void krTram::Update(const krUpdateData& update)
{
    // For example, a step of 1/60 s moves each bogie about 3.7 units.
    const float d = kSpeed * update.stepTime;
    for (int32_t k = 0; k < 2; ++k)
        AdvanceBogie(bogiePosition[k], d, bogieRandom[k], bogieLaps[k], bogieSegment[k], startSegment);
    // While the laps differ, the box and the sound stay at their last placement.
    if (StraddlesTheJump()) return;
    krMatrix34 placement = GetModelTransform();
    if (HasBox(mesh.get()))
    {
        // The model's bounds centre is added to the translation in world axes, not rotated with
        // the car.
        const krVertex& centre = mesh->GetBounds().center;
        placement.m[0][3] += centre.x;
        placement.m[1][3] += centre.y;
        placement.m[2][3] += centre.z;
    }
    box.SetTransform(placement);
    if (engineSound) engineSound->SetPosition(placement.GetTranslation(), krVertex::Zero);
}
