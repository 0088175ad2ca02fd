/*
 * Handles each element the description-file parser reports. Load reads another file through the
 * shader factory. Style, Technique, Pass and Fragment append records to the last record of the
 * level above, and Define and Stencil fill in the latest technique or fragment. Elements must
 * therefore arrive in nesting order; one that finds no parent is reported and dropped. Programs
 * are compiled the moment their attribute is read, from the definitions gathered so far, so the
 * order of attributes within a fragment matters.
 */
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krResourceFactory.h"
#include "engine/video/shaders/krShaderCompiler.h"
#include "engine/video/shaders/krShaderDefines.h"
#include "engine/video/shaders/krShaderDescriptionFile.h"
#include "engine/video/shaders/krShaderDescriptionReader.h"
#include "engine/video/shaders/krShaderDevice.h"
#include "engine/video/shaders/krShaderFragmentStates.h"
#include "engine/video/shaders/krShaderParams.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "engine/video/shaders/krShaderValueText.h"

namespace
{
// Calls read(name, value) for each attribute, both as text.
template <class Read> void ForEachAttribute(const char** attributes, Read read)
{
    // Attributes come as a null-terminated array of name and value pairs, so the loop steps by two
    // and stops at a null name.
    for (const char** pair = attributes; pair[0] != nullptr; pair += 2)
        read(krString::FromUtf8(pair[0]), krString::FromUtf8(pair[1]));
}

void Append(std::vector<krShaderDefine>& to, const std::vector<krShaderDefine>& defines)
{
    to.insert(to.end(), defines.begin(), defines.end());
}
} // namespace

void krShaderDescriptionReader::OnElement(const char* name, const char** attributes)
{
    const krString element = krString::FromUtf8(name);
    // Names are compared with EqualsW; any other element name falls through with no message.
    if (element.EqualsW(u"Load"))
        ReadLoad(attributes);
    else if (element.EqualsW(u"Style"))
        ReadStyle(attributes);
    else if (element.EqualsW(u"Technique"))
        ReadTechnique(element, attributes);
    else if (element.EqualsW(u"Pass"))
        ReadPass(element, attributes);
    else if (element.EqualsW(u"Define"))
        ReadDefine(element, attributes);
    else if (element.EqualsW(u"Stencil"))
        ReadStencil(element, attributes);
    else if (element.EqualsW(u"Fragment"))
        ReadFragment(element, attributes);
}

void krShaderDescriptionReader::ReadLoad(const char** attributes)
{
    ForEachAttribute(attributes,
                     [this](const krString& name, const krString& value)
                     {
                         if (!name.EqualsW(u"Name")) return;
                         krString found;
                         // A Load whose file is not found adds a style named Default instead of
                         // stopping the read.
                         if (!ShaderFactory.FindFile(found, value, true))
                             AddStyle(krString(u"Default"));
                         else if (MayLoadMore(value))
                         {
                             // depth_ is raised only around the nested ReadFile, so it counts the
                             // Load levels open at once.
                             ++depth_;
                             ReadFile(found);
                             --depth_;
                         }
                     });
}

bool krShaderDescriptionReader::MayLoadMore(const krString& name)
{
    // Both limits are checked before reading. The message goes out once per reader, and later
    // refusals are silent.
    if (depth_ < kMaxShaderLoadDepth && files_ < kMaxShaderLoadFiles) return true;
    if (!limitReported_)
        krConsoleHub::Printf("D3D9Video: %ls: %ls not loaded, files may nest %d deep and number %d", path_,
                             name, kMaxShaderLoadDepth, kMaxShaderLoadFiles);
    limitReported_ = true;
    return false;
}

void krShaderDescriptionReader::ReadStyle(const char** attributes)
{
    krShaderStyle& style = description_.Styles.emplace_back();
    bool named = false;
    ForEachAttribute(attributes,
                     [&](const krString& name, const krString& value)
                     {
                         if (!name.EqualsW(u"Name")) return;
                         SetStyleName(style, value);
                         named = true;
                     });
    // Without a Name the style has the empty name's id.
    if (!named) SetStyleName(style, krString());
}

void krShaderDescriptionReader::AddStyle(const krString& name)
{
    // The style has no techniques, so any Technique that follows attaches to it.
    SetStyleName(description_.Styles.emplace_back(), name);
}

void krShaderDescriptionReader::SetStyleName(krShaderStyle& style, const krString& name)
{
    style.Name = name;
    style.StyleId = GetShaderStyleId(name);
    std::vector<uint32_t>& table = description_.StyleTable;
    // The table grows to cover the highest id read, with new entries 0; ids 0 and 7 make it 8
    // long. Nothing here shrinks it.
    if (table.size() < size_t(style.StyleId) + 1) table.resize(size_t(style.StyleId) + 1, 0);
}

void krShaderDescriptionReader::ReadTechnique(const krString& element, const char** attributes)
{
    // A Technique before any Style is reported and dropped.
    if (description_.Styles.empty()) return ReportIgnored(element, u"Style");
    krShaderTechnique& technique = description_.Styles.back().Techniques.emplace_back();
    // Each technique starts from a copy of the global list as it stands when the technique is
    // read, so later changes to that list do not reach it.
    technique.Defines = GlobalShaderDefines();
    ForEachAttribute(attributes,
                     [&](const krString& name, const krString& value)
                     {
                         // Only DetailID is read; every other attribute is ignored.
                         if (name.EqualsW(u"DetailID")) technique.DetailID = ReadShaderInt(value);
                     });
}

void krShaderDescriptionReader::ReadPass(const krString& element, const char** attributes)
{
    krShaderTechnique* technique = LastTechnique(element);
    if (technique == nullptr) return;
    krShaderPass& pass = technique->Passes.emplace_back();
    ForEachAttribute(attributes,
                     [&](const krString& name, const krString& value)
                     {
                         // Only Index is read; a pass without it keeps the default Index.
                         if (name.EqualsW(u"Index")) pass.Index = ReadShaderInt(value);
                     });
}

void krShaderDescriptionReader::ReadDefine(const krString& element, const char** attributes)
{
    krShaderTechnique* technique = LastTechnique(element);
    if (technique == nullptr) return;
    ForEachAttribute(attributes,
                     [&](const krString& name, const krString& value) {
                         // Every attribute, whatever its name, is appended as a name and value
                         // pair after the global copy and after earlier Define elements.
                         technique->Defines.push_back({name, value});
                     });
}

void krShaderDescriptionReader::ReadStencil(const krString& element, const char** attributes)
{
    krShaderFragment* fragment = LastFragment(element);
    if (fragment == nullptr) return;
    // SetStencilState chooses the field to set from the attribute name.
    ForEachAttribute(attributes, [&](const krString& name, const krString& value)
                     { SetStencilState(*fragment, name, value); });
}

void krShaderDescriptionReader::ReadFragment(const krString& element, const char** attributes)
{
    krShaderPass* pass = LastPass(element);
    if (pass == nullptr) return;
    krShaderFragment& fragment = pass->Fragments.emplace_back();
    ForEachAttribute(attributes, [&](const krString& name, const krString& value)
                     { ReadFragmentAttribute(fragment, name, value); });
    // Runs after every attribute has been read, with whether the device's caps report the
    // ColorWriteEnable bit.
    ApplyColorWriteRule(fragment, DeviceMasksColorWrites());
}

void krShaderDescriptionReader::ReadFragmentAttribute(krShaderFragment& fragment, const krString& name,
                                                      const krString& value)
{
    // Define adds a name with an empty value. An attribute that is not a program, a clip plane or
    // a state SetFragmentState accepts also becomes a definition, with its name and value.
    if (name.EqualsW(u"Define"))
        fragment.Defines.push_back({value, krString()});
    else if (name.EqualsW(u"VShader"))
        ReadProgram(fragment, value, false);
    else if (name.EqualsW(u"PShader"))
        ReadProgram(fragment, value, true);
    else if (name.EqualsW(u"ClipPlane"))
        AddClipPlane(fragment, value);
    else if (!SetFragmentState(fragment, name, value))
        fragment.Defines.push_back({name, value});
}

// Only the definitions read so far take part: the load's, the technique's and
// the fragment's attributes before this one.
void krShaderDescriptionReader::ReadProgram(krShaderFragment& fragment, const krString& name, bool pixel)
{
    krString path;
    if (!ShaderFactory.FindFile(path, name, false))
    {
        krConsoleHub::Printf("%ls: %ls ^1%ls^7 not found while compiling %ls!", ShaderFactory.GetName(),
                             ShaderFactory.GetKind(), name, description_.Path);
        // The slot is set to null, so ApplyFragment refuses this fragment and Validate fails its
        // pass.
        if (pixel)
            fragment.PixelProgram = nullptr;
        else
            fragment.VertexProgram = nullptr;
        return;
    }
    // For example, a fragment with Define="A", then PShader, then Define="B" compiles its pixel
    // program with A but without B.
    std::vector<krShaderDefine> defines = description_.LoadDefines;
    // The fragment being read belongs to the last technique of the last style, so that technique's
    // definitions apply.
    Append(defines, description_.Styles.back().Techniques.back().Defines);
    Append(defines, fragment.Defines);
    if (pixel)
        fragment.PixelProgram = CompilePixelProgram(description_, path, defines);
    else
        fragment.VertexProgram = CompileVertexProgram(description_, path, defines);
}

void krShaderDescriptionReader::AddClipPlane(krShaderFragment& fragment, const krString& value)
{
    // Plane names become parameter ids. Once kMaxShaderClipPlanes is reached, each further plane
    // is reported and dropped.
    if (fragment.ClipPlanes.size() < kMaxShaderClipPlanes)
        fragment.ClipPlanes.push_back(krShaderParams::IdOf(value));
    else
        krConsoleHub::Printf("D3D9Video: %ls: a fragment takes %d clip planes, %ls left out", path_,
                             int32_t(kMaxShaderClipPlanes), value);
}

krShaderTechnique* krShaderDescriptionReader::LastTechnique(const krString& element)
{
    std::vector<krShaderStyle>& styles = description_.Styles;
    if (styles.empty() || styles.back().Techniques.empty())
    {
        ReportIgnored(element, u"Technique");
        return nullptr;
    }
    return &styles.back().Techniques.back();
}

krShaderPass* krShaderDescriptionReader::LastPass(const krString& element)
{
    krShaderTechnique* technique = LastTechnique(element);
    if (technique == nullptr) return nullptr;
    // A Fragment or Stencil in a technique with no Pass yet is reported and dropped.
    if (technique->Passes.empty())
    {
        ReportIgnored(element, u"Pass");
        return nullptr;
    }
    return &technique->Passes.back();
}

krShaderFragment* krShaderDescriptionReader::LastFragment(const krString& element)
{
    krShaderPass* pass = LastPass(element);
    if (pass == nullptr) return nullptr;
    if (pass->Fragments.empty())
    {
        ReportIgnored(element, u"Fragment");
        return nullptr;
    }
    return &pass->Fragments.back();
}

void krShaderDescriptionReader::ReportIgnored(const krString& element, const char16_t* missing) const
{
    krConsoleHub::Printf("D3D9Video: %ls: %ls ignored, no %ls before it", path_, element, missing);
}

bool krShaderDescriptionReader::DeviceMasksColorWrites() const
{
    // Without a device the answer is false.
    const krShaderDevice* device = description_.Device;
    return device != nullptr &&
           (device->GetCaps().primitiveMiscCaps & gfx::PrimitiveMiscCaps::ColorWriteEnable) != 0;
}
