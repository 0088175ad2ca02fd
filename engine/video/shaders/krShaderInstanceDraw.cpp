// The draw side of a shader instance: validation, fragment counts and the
// application of fragments with this instance's values and caches.
#include "engine/video/shaders/krShaderInstance.h"

// Gives -1 when there is no description, the style is out of range, or the style's selected index
// lies outside its techniques. For example, a style with two techniques and SelectedTechnique 2
// gives -1, and so does SelectedTechnique -1.
int32_t krShaderInstance::SelectedTechnique(int32_t style) const
{
    if (Description == nullptr || style < 0 || size_t(style) >= Description->Styles.size()) return -1;
    const krShaderStyle& s = Description->Styles[size_t(style)];
    const int32_t technique = s.SelectedTechnique;
    return technique >= 0 && size_t(technique) < s.Techniques.size() ? technique : -1;
}

// A negative style or technique turns into a huge size_t here, so it fails the range check like
// any other out-of-range index.
krPassBindings* krShaderInstance::PassCaches(int32_t style, int32_t technique, int32_t passKey)
{
    if (size_t(style) >= Bindings.size() || size_t(technique) >= Bindings[size_t(style)].size())
        return nullptr;
    std::vector<krPassBindings>& passes = Bindings[size_t(style)][size_t(technique)];
    if (passes.empty()) return nullptr;
    // Picks the caches whose Index matches the key. When none matches, the first set of the
    // technique is used instead, so null comes only from a missing or empty technique slot.
    for (krPassBindings& candidate : passes)
        if (candidate.Index == passKey) return &candidate;
    return &passes.front();
}

krDrawPass krShaderInstance::DrawPass(int32_t passKey, int32_t style)
{
    const int32_t technique = SelectedTechnique(style);
    // Resolves the selected technique first, so callers never pass an index that SelectedTechnique
    // has not checked.
    return technique < 0 ? krDrawPass{} : DrawPass(passKey, style, technique);
}

krDrawPass krShaderInstance::DrawPass(int32_t passKey, int32_t style, int32_t technique)
{
    // The third field is the fragment count of the pass found, and an empty krDrawPass when the
    // description has no such pass.
    krShaderPass* pass = Description->PassFor(style, technique, passKey);
    if (pass == nullptr) return {};
    return {pass, PassCaches(style, technique, passKey), int32_t(pass->Fragments.size())};
}

bool krShaderInstance::Validate(int32_t passKey, int32_t style)
{
    const int32_t technique = SelectedTechnique(style);
    if (technique < 0) return false;
    // SelectedTechnique(style) has checked this index just above, so it equals technique.
    return Description->Validate(style, Description->Styles[size_t(style)].SelectedTechnique, passKey, this);
}

int32_t krShaderInstance::FragmentCount(int32_t passKey, int32_t style) const
{
    const int32_t technique = SelectedTechnique(style);
    return technique < 0 ? 0 : Description->FragmentCount(style, technique, passKey);
}

krDrawPass krShaderInstance::ValidDrawPass(int32_t passKey, int32_t style)
{
    const int32_t technique = SelectedTechnique(style);
    if (technique < 0) return {};
    // A technique validated before needs no device: the common case, without the detour.
    if (Description->Styles[size_t(style)].Techniques[size_t(technique)].Valid)
        return DrawPass(passKey, style, technique);
    // Validation chooses the technique, so the two-argument overload reads the selection again
    // instead of reusing the technique found before validating.
    return Validate(passKey, style) ? DrawPass(passKey, style) : krDrawPass{};
}

void krShaderInstance::ApplyFragment(int32_t passKey, int32_t fragment, int32_t style)
{
    ApplyFragment(DrawPass(passKey, style), fragment);
}

void krShaderInstance::ApplyFragment(const krDrawPass& draw, int32_t fragment)
{
    // A fragment index outside the pass, or a draw without a pass, applies nothing.
    if (draw.pass == nullptr || fragment < 0 || size_t(fragment) >= draw.pass->Fragments.size()) return;
    const krShaderFragment& f = draw.pass->Fragments[size_t(fragment)];
    // Caches are used only when the pass has bindings that reach this fragment, so what
    // Description->ApplyFragment stores in them is kept for the next draw.
    if (draw.bindings && size_t(fragment) < draw.bindings->Fragments.size())
    {
        krFragmentBindings& caches = draw.bindings->Fragments[size_t(fragment)];
        Description->ApplyFragment(f, this, caches.VertexConstants, caches.PixelConstants, caches.StencilRef);
        return;
    }
    // A clone made before a reload has no caches for the new records.
    krFragmentBindings empty;
    // These caches die with the call, so nothing resolved for this fragment is kept.
    Description->ApplyFragment(f, this, empty.VertexConstants, empty.PixelConstants, empty.StencilRef);
}

void krShaderInstance::ApplyAllPasses()
{
    const int32_t technique = SelectedTechnique(CurrentStyle);
    if (technique < 0) return;
    const auto passes =
        int32_t(Description->Styles[size_t(CurrentStyle)].Techniques[size_t(technique)].Passes.size());
    // Pass keys run from 0 to the pass count minus one. The fragment count is asked again for each
    // key, and each fragment builds its draw pass anew.
    for (int32_t key = 0; key < passes; ++key)
        for (int32_t j = 0; j < Description->FragmentCount(CurrentStyle, technique, key); ++j)
            ApplyFragment(key, j, CurrentStyle);
}

// Ignores its argument and checks the current style. A technique with no passes or no fragments
// counts as complete.
bool krShaderInstance::IsComplete(int32_t)
{
    const int32_t technique = SelectedTechnique(CurrentStyle);
    if (technique < 0) return false;
    for (const krShaderPass& pass :
         Description->Styles[size_t(CurrentStyle)].Techniques[size_t(technique)].Passes)
        for (const krShaderFragment& fragment : pass.Fragments)
            if (fragment.VertexProgram == nullptr || fragment.PixelProgram == nullptr) return false;
    return true;
}

int32_t krShaderInstance::StyleValidity(int32_t, int32_t styleId)
{
    // Style id 0 means the current style. A negative index from FindStyle is turned away by
    // SelectedTechnique.
    const int32_t style = styleId != 0 ? FindStyle(styleId) : CurrentStyle;
    if (SelectedTechnique(style) < 0) return -1;
    // Any valid technique of the style gives 1, not only the selected one. 0 means none has been
    // validated yet.
    for (const krShaderTechnique& technique : Description->Styles[size_t(style)].Techniques)
        if (technique.Valid) return 1;
    return 0;
}

bool krShaderInstance::IsStyleValid(int32_t styleId)
{
    if (Description == nullptr) return false;
    // Id 0 falls back to DefaultStyleId, and only when that is 0 too does the current style stand.
    if (styleId == 0) styleId = DefaultStyleId;
    const int32_t style = styleId == 0 ? CurrentStyle : FindStyle(styleId);
    if (style < 0 || size_t(style) >= Description->Styles.size()) return false;
    const krShaderStyle& s = Description->Styles[size_t(style)];
    if (s.SelectedTechnique == -1) return false;
    // A style without techniques counts as valid unless its selection is -1.
    if (s.Techniques.empty()) return true;
    const int32_t technique = SelectedTechnique(style);
    // For example, SelectedTechnique 3 on a style with two techniques gives false here even though
    // index 3 is not -1.
    return technique >= 0 && s.Techniques[size_t(technique)].Valid;
}
