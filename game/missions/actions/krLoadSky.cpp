/*
 * One field list reads and writes the sky set, its rotation and the weather block, and fills in
 * defaults for fields that older records lack. With a video device, the pre-cache builds the sky
 * and an optional lens flare ahead of time. A firing hands them to the scene and keeps their ids;
 * without video it reserves two ids instead. Placed decides whether a firing has to add anything,
 * and a game reset clears the reservation.
 */
#include "game/missions/actions/krLoadSky.h"

#include "engine/core/scene/krScene.h"
#include "engine/runtime/krEngine.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/fx/environment/krSky.h"
#include "game/fx/post/krLensFlare.h"
#include "game/missions/krNodeFields.h"

#include <utility>

namespace
{
// Weaker devices took an entity id for their weather stand-in. Every device
// here reports this one version, so every peer decides alike.
constexpr int32_t kLoadSkyDeviceShaderVersion = 30;
constexpr int32_t kLoadSkyWeatherShaderVersion = 20;

bool LoadSkyHasVideo(const krGameServices& game)
{
    return game.GetVideo() != nullptr;
}
} // namespace

void krLoadSky::DeclareMessages(krMessageDeclarer<krLoadSky>& messages)
{
    messages.Handle<krTriggerPreCache, &krLoadSky::PreCache>();
    messages.Handle<krTriggerMessage, &krLoadSky::OnTrigger>();
    messages.Handle<krGameReset, &krLoadSky::OnGameReset>();
}

krLoadSky::krLoadSky() = default;

// Only what never reached the scene is deleted here; the scene owns the rest.
krLoadSky::~krLoadSky() = default;

template <class Fields> void krLoadSky::ListFields(Fields& fields)
{
    fields.String(skySet);
    fields.Float(rotation, kRotationVersion);
    // Records older than kWeatherVersion have no weather block, so the reader sets these values
    // before the reads below, which depend on the same version.
    if constexpr (Fields::kReading)
        if (!fields.Has(kWeatherVersion))
        {
            weatherEnabled = 0;
            weatherTexture = krString(u"Rain");
            weatherShader = krString(u"krRain.KRS");
            density = 15000.0f;
            fallMagnitude = 1000.0f;
            windMagnitude = 500.0f;
            dropSize[0] = 1.0f;
            dropSize[1] = 40.0f;
        }
    fields.Int8(weatherEnabled, kWeatherVersion);
    fields.String(weatherTexture, kWeatherVersion);
    fields.String(weatherShader, kWeatherVersion);
    fields.Float(density, kWeatherVersion);
    fields.Float(fallMagnitude, kWeatherVersion);
    fields.Float(windMagnitude, kWeatherVersion);
    fields.Floats(dropSize, kWeatherVersion);
    // Records older than kDropSplatsVersion are read with drop splats on.
    if constexpr (Fields::kReading)
        if (!fields.Has(kDropSplatsVersion)) drawDropSplats = 1;
    fields.Int8(drawDropSplats, kDropSplatsVersion);
}

void krLoadSky::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krLoadSky::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

void krLoadSky::Build()
{
    // The folder is "Skies\" followed by the set name; for example, a set named Desert gives
    // "Skies\Desert".
    sky_ = std::make_unique<krSky>(Game(), nullptr, rotation, krString::Format(u"Skies\\%ls", skySet));
    // Any flare from an earlier build is dropped, so only the new sky decides whether one exists.
    flare_.reset();
    // A flare is built only when the sky reports one; otherwise flare_ stays null.
    if (sky_->HasFlare()) flare_ = std::make_unique<krLensFlare>(context);
}

void krLoadSky::PreCache()
{
    if (weatherEnabled && kLoadSkyDeviceShaderVersion < kLoadSkyWeatherShaderVersion)
        if (krScene* scene = GetOwnerScene()) scene->NextId();
    // Nothing is built without video or while the last sky is still in the scene.
    if (!LoadSkyHasVideo(Game()) || Placed(true)) return;
    Build();
}

bool krLoadSky::Placed(bool video) const
{
    // Without video no entity exists, so only the reservation flag counts.
    if (!video) return reserved_;
    krScene* scene = GetOwnerScene();
    // An id of 0 means nothing was added, and a sky the scene has released no longer resolves, so
    // either case counts as not placed.
    return scene && skyId_ != 0 && scene->GetEntity(skyId_) != nullptr;
}

void krLoadSky::OnGameReset()
{
    // Clearing the flag lets the next firing without video reserve fresh ids.
    reserved_ = false;
}

void krLoadSky::OnTrigger(int32_t instigator)
{
    if (!enabled) return;
    ReplicateTriggerFire(GetEntityId(), instigator);
    const bool video = LoadSkyHasVideo(Game());
    krScene* scene = GetOwnerScene();
    if (scene && !Placed(video))
    {
        if (video)
        {
            // A flare the scene kept past the sky's release would be doubled.
            if (krMessageReceiver* old = flareId_ != 0 ? scene->GetEntity(flareId_) : nullptr)
                old->Release(false);
            // A firing that comes before the pre-cache builds the sky here.
            if (!sky_) Build();
            // Read before the hand-over, because the exchange leaves flare_ null.
            const bool withFlare = flare_ != nullptr;
            // Handed over whole: one the scene refuses goes.
            skyId_ = scene->AddEntity(std::exchange(sky_, nullptr));
            // Without a flare the flare id is 0, which the release check above treats as having
            // none.
            flareId_ = withFlare ? scene->AddEntity(std::exchange(flare_, nullptr)) : 0;
        }
        else
        {
            // The ids the sky and its flare take on peers that draw.
            skyId_ = int32_t(scene->NextId());
            flareId_ = int32_t(scene->NextId());
            reserved_ = true;
        }
    }
    // The links fire whether or not anything was added, and also when the scene is missing.
    Fire(false);
}
