#pragma once
// A vertex program read from a fixed-function program file: no compiled code,
// but the device's transforms (World, View, Proj and one texture transform per
// stage) and material taken from shader parameters, and each stage's texture
// coordinate source. Lights, fog, specular and clip planes are read and kept but
// never applied: these programs draw with lighting off.
//
// What was last sent is remembered program-wide, shared by every such program,
// so that a transform or material part already on the device is not sent again;
// ResetFixedFunctionState forgets it when the device forgets its own.
#include "engine/video/shaders/krShaderPrograms.h"

#include <cstdint>
#include <vector>

class krShaderDevice;

void ResetFixedFunctionState();

class krFixedVertexProgram : public krVertexProgram
{
public:
    struct Stage
    {
        // TEXCOORDINDEX: the coordinate set, plus a generation flag.
        uint32_t TexCoordIndex = 0;
        uint32_t TexTransform = 0xFFFFFFFF; // parameter id
    };
    struct Light
    {
        uint32_t Type = 0x7FFFFFFF;
        uint32_t Ambient = 0xFFFFFFFF, Diffuse = 0xFFFFFFFF, Specular = 0xFFFFFFFF, Dir = 0xFFFFFFFF,
                 Position = 0xFFFFFFFF;
    };
    // Parameter ids of the material parts, in the order they are applied.
    struct Material
    {
        uint32_t Emissive = 0xFFFFFFFF, Ambient = 0xFFFFFFFF, Diffuse = 0xFFFFFFFF, Specular = 0xFFFFFFFF,
                 Shininess = 0xFFFFFFFF;
    };

    // Reads the file at the resolved path.
    krFixedVertexProgram(krShaderDevice* device, const krString& path);

    void Apply(krShaderParams* block, krBindingCache& cache) override;

    krShaderDevice* Device; // not owned
    std::vector<Stage> Stages;
    std::vector<uint32_t> ClipPlanes; // parameter ids
    std::vector<Light> Lights;
    Material MaterialParams;
    bool Lighting = false;
    bool Fogging = false;
    bool Specular = false;

private:
    void OnElement(const krString& element, const char** attributes);
    void ReadStage(const char** attributes);
    // transformsHeld: nothing to send; statesHeld: the stage states are still
    // set from the last apply.
    void ApplyTransforms(krShaderParams* block, krBindingCache& cache, bool transformsHeld, bool statesHeld);
    void ApplyMaterial(krShaderParams* block, krBindingCache& cache);

    krString path_;
    bool stagesReported_ = false;
    // The device's state mark after the last apply (krShaderDevice::StateMark).
    uint64_t statesMark_ = 0;
};
