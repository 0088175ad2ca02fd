#pragma once
// A pixel program read from a fixed-function program file: the device's
// texture-stage blending, one stage record a <Stage> element, each binding the
// texture parameter it names. Stages after the last are switched off.
#include "engine/video/shaders/krShaderPrograms.h"

#include <cstdint>
#include <vector>

class krShaderDevice;

class krFixedPixelProgram : public krPixelProgram
{
public:
    // Operations and arguments are the device's texture-stage values; the
    // defaults modulate the texture by the vertex colour.
    struct Stage
    {
        uint32_t Texture = 0; // parameter id; kNoShaderParam binds none
        uint32_t ResultArg = 1;
        uint32_t ColorOp = 4;
        uint32_t ColorArg0 = 1;
        uint32_t ColorArg1 = 2;
        uint32_t ColorArg2 = 0;
        uint32_t AlphaOp = 4;
        uint32_t AlphaArg0 = 1;
        uint32_t AlphaArg1 = 2;
        uint32_t AlphaArg2 = 0;
    };

    // Reads the file at the resolved path.
    krFixedPixelProgram(krShaderDevice* device, const krString& path);

    // Whether the device has the blend stages and textures the program uses.
    bool CanRun() const;
    void Apply(krShaderParams* block, krBindingCache& cache) override;
    void Preload(krShaderParams* block, krBindingCache& cache) override;

    krShaderDevice* Device; // not owned
    std::vector<Stage> Stages;

private:
    void ReadStage(const char** attributes);
    void BindTexture(int32_t index, krShaderParams* block, uintptr_t& slot);

    // The device's state mark after the last apply (krShaderDevice::StateMark).
    uint64_t statesMark_ = 0;
};
