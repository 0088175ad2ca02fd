/*
 * Builds a shader description from a file and its load-time definitions, owns the program uses
 * held by its fragments, and answers lookups by style, technique and pass index. The constructor
 * copies the property table into LoadDefines before the file is read, so every program compiled
 * during the read sees them; it then fills StyleTable from each style's first technique. Move
 * assignment and destruction first give back the target's own programs, since each fragment holds
 * one use of each program. Reload releases, clears and rereads, in that order.
 */
#include "engine/video/shaders/krShaderDescription.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/video/shaders/krShaderCompiler.h"
#include "engine/video/shaders/krShaderDescriptionFile.h"

#include <utility>

namespace
{
// Shared by both constructors, so the first description made gets 1. A moved-to description takes
// the source's serial instead of drawing a new one.
uint64_t NextSerial()
{
    static uint64_t serial = 0;
    return ++serial;
}
} // namespace

krShaderDescription::krShaderDescription() : Serial(NextSerial()) {}

krShaderDescription::krShaderDescription(krShaderDevice* device, const krString& path,
                                         const krPropertyTable& defines)
    : Device(device), Path(path), Serial(NextSerial())
{
    // Copied before the file is read because ReadProgram puts LoadDefines first in the definitions
    // of every compile.
    for (const krProperty* property : defines.GetRecords())
        LoadDefines.push_back({property->GetName(), property->GetValue()});
    ReadShaderDescriptionFile(*this, Path);
    for (size_t i = 0; i < Styles.size(); ++i)
    {
        // The reader sized the table for every style it read.
        const auto id = size_t(Styles[i].StyleId);
        // Each entry comes from the style's technique 0. For example, a first technique with
        // passes of Index 0 and 2 sets the entry for that StyleId to 0b101, which is 5.
        if (id < StyleTable.size()) StyleTable[id] = PassMask(int32_t(i), 0);
    }
    krConsoleHub::PrintfLevel3("D3D9Video: %ls created", Path);
}

krShaderDescription::krShaderDescription(krShaderDescription&& other) noexcept
{
    *this = std::move(other);
}

krShaderDescription& krShaderDescription::operator=(krShaderDescription&& other) noexcept
{
    if (this == &other) return *this;
    // The target's own program uses go back before its Styles are overwritten; otherwise they
    // would never be released.
    ReleasePrograms();
    Device = other.Device;
    Path = std::move(other.Path);
    RefCount = other.RefCount;
    Styles = std::move(other.Styles);
    // A moved-from vector's contents are unspecified, so it is cleared. The source's destructor
    // then finds no fragments and releases nothing that now belongs to this object.
    other.Styles.clear();
    Detail = other.Detail;
    LoadDefines = std::move(other.LoadDefines);
    StyleTable = std::move(other.StyleTable);
    Key = std::move(other.Key);
    StrictValidation = other.StrictValidation;
    Serial = other.Serial;
    return *this;
}

krShaderDescription::~krShaderDescription()
{
    ReleasePrograms();
}

void krShaderDescription::ReleasePrograms()
{
    for (krShaderStyle& style : Styles)
        for (krShaderTechnique& technique : style.Techniques)
            for (krShaderPass& pass : technique.Passes)
                for (krShaderFragment& fragment : pass.Fragments)
                {
                    ReleasePixelProgram(fragment.PixelProgram);
                    ReleaseVertexProgram(fragment.VertexProgram);
                    fragment.PixelProgram = nullptr;
                    fragment.VertexProgram = nullptr;
                }
}

void krShaderDescription::Reload()
{
    // The programs of the records it drops go back; the new records take
    // theirs from the program caches.
    ReleasePrograms();
    // Reading appends styles, so the old ones must go first or they would stay ahead of the new
    // ones.
    Styles.clear();
    ReadShaderDescriptionFile(*this, Path);
}

uint32_t krShaderDescription::PassMask(int32_t style, int32_t technique) const
{
    if (style < 0 || size_t(style) >= Styles.size()) return 0;
    const std::vector<krShaderTechnique>& techniques = Styles[size_t(style)].Techniques;
    if (technique < 0 || size_t(technique) >= techniques.size()) return 0;
    uint32_t mask = 0;
    for (const krShaderPass& pass : techniques[size_t(technique)].Passes)
        mask |= 1u << (uint32_t(pass.Index) & 31);
    return mask;
}

const krShaderPass* krShaderDescription::PassFor(int32_t style, int32_t technique, int32_t passIndex) const
{
    if (style < 0 || size_t(style) >= Styles.size()) return nullptr;
    const std::vector<krShaderTechnique>& techniques = Styles[size_t(style)].Techniques;
    if (technique < 0 || size_t(technique) >= techniques.size()) return nullptr;
    const std::vector<krShaderPass>& passes = techniques[size_t(technique)].Passes;
    for (const krShaderPass& pass : passes)
        if (pass.Index == passIndex) return &pass;
    // An unknown pass index does not give null here. It falls back to the first pass in the list,
    // whatever that pass's Index is.
    return passes.empty() ? nullptr : &passes.front();
}

krShaderPass* krShaderDescription::PassFor(int32_t style, int32_t technique, int32_t passIndex)
{
    // The const lookup serves both forms. Casting away const is allowed because this overload is
    // only reached on a non-const object.
    return const_cast<krShaderPass*>(std::as_const(*this).PassFor(style, technique, passIndex));
}

int32_t krShaderDescription::FragmentCount(int32_t style, int32_t technique, int32_t passIndex) const
{
    const krShaderPass* pass = PassFor(style, technique, passIndex);
    return pass ? int32_t(pass->Fragments.size()) : 0;
}

void krShaderDescription::ResetValidation()
{
    for (krShaderStyle& style : Styles)
        for (krShaderTechnique& technique : style.Techniques)
        {
            // Without StrictValidation the passes keep their flags. Validate then returns true at
            // once for a pass it accepted before, without choosing a technique again.
            technique.Valid = 0;
            if (StrictValidation)
                for (krShaderPass& pass : technique.Passes)
                    pass.Valid = 0;
        }
}

void krShaderDescription::MarkTechniqueValid(krShaderTechnique& technique)
{
    technique.Valid = 1;
    // A pass without fragments has nothing to test on the device, so it counts as valid. Any other
    // pass not yet validated leaves the technique invalid: passes {valid, unvalidated with
    // fragments} give 0.
    for (krShaderPass& pass : technique.Passes)
    {
        if (pass.Valid) continue;
        if (pass.Fragments.empty())
            pass.Valid = 1;
        else
            technique.Valid = 0;
    }
}
