// How an effect is filled: from the cached definition of its path, else by
// parsing its file, whose elements the dispatcher below turns into components.
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krXmlElements.h"
#include "game/base/krRunningGame.h"
#include "game/fx/core/krCameraRumble.h"
#include "game/fx/core/krEffectCache.h"
#include "game/fx/core/krEffectFileNumbers.h"
#include "game/fx/core/krEffectFilePatterns.h"
#include "game/fx/core/krEffectPartMakers.h"
#include "game/fx/core/krEffectSystem.h"
#include "game/fx/core/krVarController.h"

#include <iterator>
#include <memory>

namespace
{
// How the dispatcher treats an element: a container kept for the effect's life, a timed component,
// the destroy-effect list, a timing-only record, or the preload flag.
enum class EffectRowKind
{
    Container,
    Timed,
    DestroyEffect,
    Null,
    PreloadFX,
};

using EffectRowMaker = krEffectPart (*)(krEffectSystem& owner);

// Row maker for a class that is both receiver and handler, built for the owner's game.
template <class Part> krEffectPart MakeEffectRowPart(krEffectSystem& owner)
{
    return MakeEffectPart<Part>(owner.Game());
}

// The var controller is made with its effect as owner, not through the game.
krEffectPart MakeEffectRowController(krEffectSystem& owner)
{
    return EffectPartOf(std::make_unique<krVarController>(&owner));
}

struct EffectRow
{
    const char* name;
    EffectRowKind kind;
    // Null for a class this program builds elsewhere: a maker registered
    // under the row's name fills the row, else the element is transparent.
    EffectRowMaker make;
};

// Compared in this order, first match wins; "Emitter" matches every name
// that ends with it.
constexpr EffectRow kEffectRows[] = {
    {"ParticleContainer", EffectRowKind::Container, nullptr},
    {"QuadContainer", EffectRowKind::Container, nullptr},
    {"MeshContainer", EffectRowKind::Container, nullptr},
    {"SoundContainer", EffectRowKind::Container, nullptr},
    {"TextureContainer", EffectRowKind::Container, nullptr},
    {"ShaderContainer", EffectRowKind::Container, nullptr},
    {"DecalContainer", EffectRowKind::Container, nullptr},
    {"ScreenParticleContainer", EffectRowKind::Container, nullptr},
    {"SparkContainer", EffectRowKind::Container, nullptr},
    {"LightContainer", EffectRowKind::Container, nullptr},
    {"CameraRumble", EffectRowKind::Timed, &MakeEffectRowPart<krCameraRumble>},
    {"ForceField_Box", EffectRowKind::Timed, nullptr},
    {"ForceField", EffectRowKind::Timed, nullptr},
    {"ActionTrigger", EffectRowKind::Timed, nullptr},
    {"MotionBlur", EffectRowKind::Timed, nullptr},
    {"Sound", EffectRowKind::Timed, nullptr},
    {"Light", EffectRowKind::Timed, nullptr},
    {"ParticleEmitter", EffectRowKind::Timed, nullptr},
    {"QuadEmitter", EffectRowKind::Timed, nullptr},
    {"ScreenParticleEmitter", EffectRowKind::Timed, nullptr},
    {"Emitter", EffectRowKind::Timed, nullptr},
    {"DestroyEffect", EffectRowKind::DestroyEffect, nullptr},
    {"ExplodingMesh", EffectRowKind::Timed, nullptr},
    {"VarController", EffectRowKind::Timed, &MakeEffectRowController},
    {"Null", EffectRowKind::Null, nullptr},
    {"PreloadFX", EffectRowKind::PreloadFX, nullptr},
};
// This is the index of the "Emitter" row, the only row matched by suffix. It follows the named
// emitters so that "ParticleEmitter" finds its own row first. The static_assert guards the row
// count this index relies on.
constexpr size_t kEmitterRow = 20;
static_assert(std::size(kEffectRows) == 26);

const EffectRow* FindEffectRow(const char* name)
{
    for (size_t i = 0; i < std::size(kEffectRows); ++i)
    {
        const EffectRow& row = kEffectRows[i];
        if (i == kEmitterRow ? StrEndsWithNoCase(name, row.name) : StrEqualNoCase(name, row.name))
            return &row;
    }
    return nullptr;
}

// The component of a row: a registered maker first, else the row's own class.
krEffectPart MakeEffectRowPart(const EffectRow& row, krEffectSystem& owner)
{
    // A registered maker wins even over a row's own class, so start-up can replace CameraRumble or
    // VarController.
    if (const krEffectPartMaker maker = FindEffectPartMaker(row.name)) return maker(owner.Game());
    // A default part has a null receiver and handler, which the dispatcher treats as a transparent
    // element.
    return row.make ? row.make(owner) : krEffectPart{};
}

// Start0, Start1, Start (both) and TTL, in the order they stand.
void ReadEffectTiming(const char** attributes, krEffectSystem::TimedPart& record)
{
    // Attributes come as name and value pairs, ending at a null name.
    for (; attributes[0]; attributes += 2)
    {
        const char* name = attributes[0];
        const char* value = attributes[1];
        if (StrEqualNoCase(name, "Start0"))
            ReadEffectFloat(value, record.start0);
        else if (StrEqualNoCase(name, "Start1"))
            ReadEffectFloat(value, record.start1);
        else if (StrEqualNoCase(name, "Start"))
        {
            // Start sets both ends. Because attributes are read in order, a later Start0 or Start1
            // still overrides its end: Start="1" Start1="3" gives 1 to 3.
            ReadEffectFloat(value, record.start0);
            ReadEffectFloat(value, record.start1);
        }
        else if (StrEqualNoCase(name, "TTL"))
            ReadEffectFloat(value, record.timeToLive);
    }
}

// Every file the FileName patterns match; names that would leave the mounts are refused.
void ReadDestroyEffects(const char** attributes, std::vector<krString>& paths)
{
    for (; attributes[0]; attributes += 2)
    {
        if (!StrEqualNoCase(attributes[0], "FileName")) continue;
        const krString pattern = krString::FromUtf8(attributes[1]);
        // A refused pattern is skipped after its console line, and later FileName attributes are
        // still listed.
        if (!IsEffectFilePattern(pattern, u"DestroyEffect")) continue;
        krStringArray found;
        ListFiles(found, pattern, true, true);
        paths.insert(paths.end(), found.begin(), found.end());
    }
}
} // namespace

// Placement is reset first. A cached definition with the same path hash is copied unless it is
// this very effect; otherwise the file is parsed.
void krEffectSystem::Load(bool autoRelease)
{
    localOffset = krMatrix34::Identity;
    transform = krMatrix34::Identity;
    autoRelease_ = autoRelease;
    const krEffectCache* cache = krEffectCache::Of(game_);
    if (const krEffectSystem* definition = cache ? cache->Find(name_.Hash()) : nullptr;
        definition && definition != this)
        return CopyDefinition(*definition);
    ReadFile();
}

void krEffectSystem::ReadFile()
{
    // With more than four player slots the MP_-prefixed file is read instead, but the console
    // lines still name the plain path.
    const krString path = game_.GetPlayerSlotCount() > 4 ? krString::Format(u"MP_%ls", name_) : name_;
    std::unique_ptr<krReadStream> stream = FileExists(path) ? OpenFileRead(path) : nullptr;
    if (!stream)
    {
        // Effects are started again and again (by every record a peer sends):
        // the game hears of a missing one once.
        if (game_.IsFirstMissing(name_)) krConsoleHub::Printf("%ls not found", name_);
        return;
    }
    // A failed read, or a file over kMaxFileBytes, gives no bytes and is reported like a parse
    // failure.
    const std::optional<std::vector<char>> bytes = ReadBoundedStream(*stream, kMaxFileBytes);
    stream.reset();
    krXmlParseContext context(*this);
    if (!bytes || !context.Parse(*bytes)) krConsoleHub::PrintfLevel1("Effect reading error %ls", name_);
}

int32_t krEffectSystem::OnStartElement(krXmlParseContext& context, const char* name, const char** attributes)
{
    const EffectRow* row = FindEffectRow(name);
    // An unknown element fails every row check below and is only pushed, with this effect as its
    // handler.
    const EffectRowKind kind = row ? row->kind : EffectRowKind::PreloadFX;
    // A container reads its own start element, then is kept for the effect's life with no scene id
    // until the effect joins a scene.
    if (row && kind == EffectRowKind::Container)
        if (krEffectPart made = MakeEffectRowPart(*row, *this); made.receiver && made.handler)
        {
            made.handler->OnStartElement(context, name, attributes);
            permanentParts.push_back({std::move(made.receiver), 0});
            return 1;
        }
    if (row && kind == EffectRowKind::Timed)
        if (krEffectPart made = MakeEffectRowPart(*row, *this); made.receiver && made.handler)
        {
            // The record owns the part and keeps a non-owning prototype pointer to it, which is
            // what copies of this definition clone.
            TimedPart& record = timedParts.emplace_back();
            record.part = std::move(made.receiver);
            record.prototype = made.handler;
            ReadEffectTiming(attributes, record);
            // The component pushes itself.
            return made.handler->OnStartElement(context, name, attributes);
        }
    if (row && kind == EffectRowKind::DestroyEffect) ReadDestroyEffects(attributes, destroyEffects);
    // A Null element adds a record with timing but no part, which keeps the effect open until its
    // countdown and TTL run out.
    if (row && kind == EffectRowKind::Null) ReadEffectTiming(attributes, timedParts.emplace_back());
    // StartGlobalEffect reads this flag to decide whether to parse every FX file.
    if (row && kind == EffectRowKind::PreloadFX) preloadRequested_ = true;
    // Every other case pushes the effect itself, including a container or timed element whose
    // maker made nothing.
    context.Push(this);
    return 1;
}
