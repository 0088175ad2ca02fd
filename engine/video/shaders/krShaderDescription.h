#pragma once
// The loaded form of one shader description file read with one set of
// load-time definitions, shared by every shader instance of that file and
// those definitions. It owns the records the file holds (and one use of each
// of their programs) and gives the draws what they need: the pass masks, the
// technique for a style by detail level, validated on the device with fallback
// to the next technique, and the application of one fragment of a pass.
#include "engine/core/base/krString.h"
#include "engine/video/shaders/krShaderPrograms.h"
#include "engine/video/shaders/krShaderRecords.h"

#include <cstdint>
#include <vector>

class krPropertyTable;
class krShaderDevice;
class krShaderParams;

struct krShaderDescription
{
    // Empty: for a reader that fills it itself.
    krShaderDescription();
    // Reads the file at the resolved path.
    krShaderDescription(krShaderDevice* device, const krString& path, const krPropertyTable& defines);
    krShaderDescription(krShaderDescription&& other) noexcept;
    krShaderDescription& operator=(krShaderDescription&& other) noexcept;
    // Gives back the uses of its programs.
    ~krShaderDescription();

    // Reads the file again into fresh records; the definitions, the style
    // table, the detail level and the validation rule stay.
    void Reload();
    krString GetPath() const { return Path; }
    // Bit (Index & 31) of every pass of the technique; 0 when there is none.
    uint32_t PassMask(int32_t style, int32_t technique) const;
    // Of the pass used for the pass index; 0 when there is none.
    int32_t FragmentCount(int32_t style, int32_t technique, int32_t passIndex) const;
    // The pass of that Index, else the technique's first; null when the style
    // or technique is not there or the technique has no passes.
    const krShaderPass* PassFor(int32_t style, int32_t technique, int32_t passIndex) const;
    krShaderPass* PassFor(int32_t style, int32_t technique, int32_t passIndex);
    // After the detail level changed: every style validates again.
    void ResetValidation();
    // Whether the style can draw the pass index with its selected technique,
    // validating on the device (and choosing another technique) when that was
    // not done since the last reset. False while the device is not operational.
    bool Validate(int32_t style, int32_t& selected, int32_t passIndex, krShaderParams* block);
    // Binds the fragment's programs with the block's values, sets its states;
    // false, setting nothing, when one of its programs is missing.
    bool ApplyFragment(int32_t style, int32_t technique, int32_t passIndex, int32_t fragment,
                       krShaderParams* block, krBindingCache& vertexCache, krBindingCache& pixelCache,
                       krBindingCache& stencilCache);
    // The same for a fragment of its own records, found already.
    bool ApplyFragment(const krShaderFragment& f, krShaderParams* block, krBindingCache& vertexCache,
                       krBindingCache& pixelCache, krBindingCache& stencilCache);
    // Valid only when every pass with fragments has been validated.
    static void MarkTechniqueValid(krShaderTechnique& technique);

    krShaderDevice* Device = nullptr; // the one it draws with; not owned
    // The resolved path, named in messages.
    krString Path;
    // Shader instances using it.
    int32_t RefCount = 0;
    // In file order.
    std::vector<krShaderStyle> Styles;
    // The shader detail level the technique choice aims at; 0 for none.
    int32_t Detail = 0;
    // Put before every technique's definitions when a program is compiled.
    std::vector<krShaderDefine> LoadDefines;
    // By style id: bit n set when the style's first technique has a pass of
    // index n (modulo 32). Reading only grows it.
    std::vector<uint32_t> StyleTable;
    // Under which the registry keeps it.
    krString Key;
    // A style none of whose techniques validates is reported and refused.
    bool StrictValidation = true;
    // In order of making: orders descriptions the same way in every run.
    uint64_t Serial = 0;

private:
    void ReleasePrograms();
};
