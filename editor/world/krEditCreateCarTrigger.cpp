/*
 * The create-car node edits a car's type, speed, health, driver, skin and flags through a dialog,
 * takes its pose from the free camera, and draws a preview of the car in the editor's world
 * render. Each render's first pass calls PrepareRender, which builds the world matrix and picks a
 * cached mesh through PreviewModel and PreviewFor. Later passes reuse that choice and draw the
 * mesh only in passes its style mask lists. The helpers cache the catalogue scan and the
 * "ShowEditorCars" variable, since the render asks for them often.
 */
#include "editor/world/krEditCreateCarTrigger.h"

#include "editor/dialogs/krNodeDialogs.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/io/krFileSystem.h"
#include "engine/mesh/krMesh.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "game/base/krRunningGame.h"
#include "game/cardata/krCarCatalogue.h"

#include <algorithm>
#include <climits>

namespace
{

// The catalogue's size. An empty catalogue is scanned again only once the
// mounts changed: the world render asks 32 times a frame for every car node.
int32_t CatalogueSize()
{
    static bool scanned = false;
    static std::vector<const krFileSystem*> scannedMounts;
    // Only an empty catalogue leads to a scan; a filled one is returned as is.
    if (CarCatalogue().GetCount() == 0)
    {
        std::vector<const krFileSystem*> mounts;
        {
            // The mounts are copied under the reading guard, then compared as pointers after it is
            // released.
            const krMountListReading reading;
            const std::vector<krFileSystem*>& list = krFileSystem::GetMounts();
            mounts.assign(list.begin(), list.end());
        }
        // The first empty look scans; later ones scan again only when the mount list differs, e.g.
        // after a mount was added.
        if (!scanned || mounts != scannedMounts)
        {
            ListCarModels();
            scanned = true;
            scannedMounts = std::move(mounts);
        }
    }
    return CarCatalogue().GetCount();
}

// "ShowEditorCars" present and not 0; read again only when the variables changed.
bool ShowEditorCars()
{
    // UINT32_MAX as the start value makes the first call read the variable.
    static uint32_t seen = UINT32_MAX;
    static bool show = false;
    const uint32_t changes = krVariables.GetChangeCount();
    if (changes != seen)
    {
        const krProperty& variable = krVariables.Get(u"ShowEditorCars");
        show = variable.IsPresent() && variable.GetInt(0) != 0;
        seen = changes;
    }
    return show;
}

// The catalogue's spelling of a type typed in another case; the type itself
// when the catalogue spells it so or knows no such name.
std::string CatalogueSpelling(const std::string& typed)
{
    const std::vector<std::string> names = CarTypeNames();
    // An exact match wins; otherwise the first name equal ignoring case does, e.g. "TAXI" becomes
    // "Taxi" when the catalogue lists "Taxi".
    if (std::find(names.begin(), names.end(), typed) != names.end()) return typed;
    for (const std::string& name : names)
        if (StrEqualNoCase(name.c_str(), typed.c_str())) return name;
    return typed;
}

} // namespace

void krEditCreateCarTrigger::DeclareMessages(krMessageDeclarer<krEditCreateCarTrigger>& messages)
{
    messages.Handle<krTriggerSendOrientation, &krEditCreateCarTrigger::OnSendOrientation>();
    messages.Handle<krTriggerRender, &krEditCreateCarTrigger::OnRender>();
    DeclareNodeMessages(messages);
}

krEditCreateCarTrigger::krEditCreateCarTrigger() : krEditWorldNode(1)
{
    Refresh();
}

krEditCreateCarTrigger::krEditCreateCarTrigger(const krEditCreateCarTrigger& source) : krEditWorldNode(source)
{
}

krEditCreateCarTrigger::~krEditCreateCarTrigger() = default;

int32_t krEditCreateCarTrigger::ShownColor(int32_t stored)
{
    // Widened to int64 so INT_MAX cannot overflow: stored 0 shows 1, and INT_MAX stays INT_MAX.
    return int32_t(std::min<int64_t>(int64_t(stored) + 1, INT_MAX));
}

int32_t krEditCreateCarTrigger::StoredColor(int32_t typed)
{
    // Typed 1 stores 0; INT_MIN stays INT_MIN instead of wrapping.
    return int32_t(std::max<int64_t>(int64_t(typed) - 1, INT_MIN));
}

bool krEditCreateCarTrigger::ShowSettings(ui::WindowId /*parent*/)
{
    krCreateCarDialog dialog;
    dialog.Type = carName.ToUtf8();
    dialog.Velocity = velocity.z;
    dialog.HP = hitPoints;
    dialog.MaxHP = maxHitPoints;
    dialog.TurnOnHorn = CheckOf(horn);
    dialog.TurnOnLights = CheckOf(lights);
    dialog.Driver = characterNames[0].ToUtf8();
    dialog.Priority = priority;
    dialog.Color = ShownColor(settings.Skin());
    dialog.AllowSpot = CheckOf(playerCar);
    dialog.Boost = boost;
    return RunSettings(dialog,
                       [&]
                       {
                           carName = krString::FromUtf8(CatalogueSpelling(dialog.Type).c_str());
                           // Only the forward speed is edited; x, y and w become 0.
                           velocity = {0.0f, 0.0f, dialog.Velocity, 0.0f};
                           hitPoints = dialog.HP;
                           maxHitPoints = dialog.MaxHP;
                           horn = FlagOf(dialog.TurnOnHorn);
                           lights = FlagOf(dialog.TurnOnLights);
                           characterNames[0] = krString::FromUtf8(dialog.Driver.c_str());
                           priority = dialog.Priority;
                           settings.SetInt(krCarSettingsBlock::kSkin, StoredColor(dialog.Color));
                           playerCar = FlagOf(dialog.AllowSpot);
                           boost = dialog.Boost;
                       });
}

void krEditCreateCarTrigger::OnCopied()
{
    // The copy starts with no created entries of its own.
    created.clear();
}

void krEditCreateCarTrigger::RefreshTexts()
{
    textLines.SetLine(0, krString::Format(u"Type: %ls", carName));
}

void krEditCreateCarTrigger::OnSendOrientation(const krTriggerSendOrientationData& pose)
{
    position = pose.position;
    orientation = pose.orientation;
}

int32_t krEditCreateCarTrigger::PreviewModel()
{
    const int32_t count = CatalogueSize();
    if (count == 0) return -1;
    // The catalogue only grows, and each type is looked up once.
    if (chosenModel_ < 0 || chosenCount_ != count || !chosenFor_.Equals(carName))
    {
        chosenFor_ = carName;
        chosenCount_ = count;
        const int32_t named = FindCarIndex(carName, false);
        // An unknown type gets a model from previewChoice_ modulo the count, kept until one of
        // those conditions changes.
        chosenModel_ = named >= 0 ? named : previewChoice_.NextInt() % count;
    }
    return chosenModel_;
}

krEditCreateCarTrigger::PreviewEntry* krEditCreateCarTrigger::PreviewFor(int32_t carModel)
{
    const krCarDescription& car = CarCatalogue().GetEntry(carModel);
    // A car without skins or chassis models has no preview.
    if (car.Skins.empty() || car.ChassisModels.empty()) return nullptr;
    const int32_t last = int32_t(car.Skins.size()) - 1;
    // The skin is clamped into range: with 3 skins, 7 uses 2 and -1 uses 0.
    const int32_t colorIndex = std::clamp(settings.Skin(), 0, last);
    // One mesh per model and colour is made, then reused.
    for (PreviewEntry& entry : preview_)
        if (entry.carModel == carModel && entry.colorIndex == colorIndex) return &entry;
    PreviewEntry& entry = preview_.emplace_back();
    entry.carModel = carModel;
    entry.colorIndex = colorIndex;
    entry.mesh =
        std::make_unique<krMesh>(car.ChassisModels[0].FileName, car.Skins[size_t(colorIndex)].TextureAdd, 1);
    return &entry;
}

void krEditCreateCarTrigger::PrepareRender()
{
    world_ = krMatrix34::FromRotation(orientation.ToMatrix(), position);
    // shown_ is cleared first, so a hidden or missing preview draws no mesh this render.
    shown_ = nullptr;
    if (!ShowEditorCars()) return;
    const int32_t model = PreviewModel();
    PreviewEntry* entry = model >= 0 ? PreviewFor(model) : nullptr;
    if (!entry) return;
    entry->mesh->SetParent(context ? context->GetWorldParams() : nullptr);
    // Boost nodes are hidden once, when the mesh has sub-meshes; until then each render tries
    // again.
    if (!entry->boostHidden && !entry->mesh->GetSubMeshes().empty())
    {
        HideBoostNodes(entry->mesh.get());
        entry->boostHidden = true;
    }
    shown_ = entry->mesh.get();
    // INT32_MIN makes the first pass look up the style mask.
    shownStyle_ = INT32_MIN;
}

void krEditCreateCarTrigger::OnRender(const krTriggerRenderData& pass)
{
    krVideo* video = krEngine::Global().GetVideo();
    if (!video) return;
    // A render sends its passes in rising order: the pose, the variable and
    // the preview are looked at once a render, not in each of its 32 passes.
    if (pass.pass <= lastPass_) PrepareRender();
    lastPass_ = pass.pass;
    if (shown_)
    {
        // Most passes have nothing of the car's: those skip the mesh at once.
        if (pass.style != shownStyle_)
        {
            shownStyle_ = pass.style;
            shownPasses_ = shown_->GetStyleMask(pass.style);
        }
        // Bit (pass & 31) of the style's mask says whether the mesh draws in this pass: pass 5
        // tests the value 32.
        if (shownPasses_ & (1u << (uint32_t(pass.pass) & 31u)))
            shown_->DrawOne(world_, pass.pass, pass.style);
    }
    // The marker's lines are immediate draws: once a render, both in one
    // list, rather than once in each of its 32 passes.
    if (pass.pass != kMarkerPass) return;
    // The heading is the world matrix's third column, the rotated z axis.
    const krVertex heading{world_.m[0][2], world_.m[1][2], world_.m[2][2], 0.0f};
    const krVertex marker[4] = {position, position + krVertex{0.0f, 10.0f, 0.0f, 0.0f}, position,
                                position + heading * 10.0f};
    // Four vertices make two lines: 10 units straight up from the position, and 10 units along the
    // heading.
    video->DrawUser(marker, {0, 4}, krColor::White, krLineList);
}
