// What a billboard layer reads: its description elements and its level record.
#include "engine/core/config/krPropertyTable.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShader.h"
#include "engine/video/shaders/krShaderParamEntry.h"
#include "engine/video/shaders/krXmlAttributes.h"
#include "game/fx/environment/krBillboardFoliage.h"
#include "game/fx/environment/krFoliage.h"
#include "game/level/krLevelData.h"

#include <algorithm>

namespace
{
// Indices are 16-bit; the list is a weight table, not a store.
constexpr size_t kMostBillboardObjects = 32767;
constexpr size_t kMostBillboardWeights = 1 << 16;

void ReadBillboardVector(float* xyz, const char** attributes, int32_t axes)
{
    // Only the first axes of x, y, z are read; a missing attribute keeps the value already there.
    static const char* const kAxes[3] = {"x", "y", "z"};
    for (int32_t i = 0; i < axes; ++i)
        if (const char* value = krXml::Find(attributes, kAxes[i])) xyz[i] = krXml::Float(value);
}

krShader* LoadBillboardShader(krVideo* video, const krString& name)
{
    return video ? video->LoadShader(name, krPropertyTable()) : nullptr;
}

krTexture* LoadBillboardTexture(krVideo* video, const krString& name)
{
    return video ? video->LoadTexture(name) : nullptr;
}
} // namespace

void krBillboardFoliage::SetShader(krFoliage& foliage, krShader* shader)
{
    // The previous shader is freed here; with a null shader ShouldDraw refuses every pass.
    shader_.reset(shader);
    if (shader_) shader_->SetParent(&foliage.params);
}

void krBillboardFoliage::SetTexture(krTexture* texture)
{
    texture_.Reset(texture);
    if (!shader_) return;
    // The texture is bound as Tex0 only when a shader exists; otherwise it is only kept.
    shader_->SetTexture(shader_->AddParam(krString(u"Tex0"), krShaderParamTexture, true, false), texture);
}

krFoliageObject* krBillboardFoliage::LastObject(krFoliage& foliage, const char* element)
{
    if (!objects.empty()) return &objects.back();
    foliage.IgnoreElement(element);
    return nullptr;
}

void krBillboardFoliage::OnStartElement(krFoliage& foliage, const char* name, const char** attributes)
{
    if (StrEqualNoCase(name, "Shader"))
    {
        if (const char* file = krXml::Find(attributes, "Name"))
            SetShader(foliage, LoadBillboardShader(game_.GetVideo(), krXml::Text(file)));
    }
    else if (StrEqualNoCase(name, "Tex0"))
    {
        const char* file = krXml::Find(attributes, "Name");
        // Tex0 needs a shader first, because the texture is bound through the shader's parameters.
        if (!shader_ || !file)
            foliage.IgnoreElement(name);
        else
            SetTexture(LoadBillboardTexture(game_.GetVideo(), krXml::Text(file)));
    }
    else if (StrEqualNoCase(name, "Object"))
    {
        const char* multText = krXml::Find(attributes, "Mult");
        // Mult defaults to 1; zero or a negative value adds the object with no entries in
        // weightedObjects.
        const int32_t mult = multText ? krXml::Int(multText) : 1;
        // The weight test compares against the room left rather than a sum, so it cannot overflow.
        // Example: with 65530 entries, a Mult of 7 is refused.
        if (objects.size() >= kMostBillboardObjects ||
            (mult > 0 && size_t(mult) > kMostBillboardWeights - weightedObjects.size()))
            foliage.IgnoreElement(name);
        else
        {
            objects.emplace_back();
            if (mult > 0)
                weightedObjects.insert(weightedObjects.end(), size_t(mult), int16_t(objects.size() - 1));
        }
    }
    else if (StrEqualNoCase(name, "MinScale") || StrEqualNoCase(name, "MaxScale"))
    {
        if (krFoliageObject* object = LastObject(foliage, name))
        {
            ReadBillboardVector(object->scale, attributes, 3);
            // tallest keeps the largest y scale, which PrepareCameraSlot uses to push the frustum
            // planes out.
            if (StrEqualNoCase(name, "MaxScale")) tallest = std::max(tallest, object->scale[1]);
        }
    }
    else if (StrEqualNoCase(name, "TexOffset") || StrEqualNoCase(name, "TexScale"))
    {
        krTexture* texture = texture_.Get();
        const float w = texture ? texture->GetWidth() : 0.0f;
        const float h = texture ? texture->GetHeight() : 0.0f;
        // Offsets and scales come in texels and are divided by the texture size. Without a sized
        // texture the element is ignored. Example: TexOffset x 64 on a 256-wide texture gives
        // 0.25.
        if (!(w > 0.0f && h > 0.0f))
            foliage.IgnoreElement(name);
        else if (krFoliageObject* object = LastObject(foliage, name))
        {
            float* uv = StrEqualNoCase(name, "TexOffset") ? object->textureOffset : object->textureScale;
            ReadBillboardVector(uv, attributes, 2);
            uv[0] /= w;
            uv[1] /= h;
        }
    }
    // The base layer sees every element, including the ones handled here.
    krFoliageLayer::OnStartElement(foliage, name, attributes);
}

void krBillboardFoliage::ReadFromLevel(krFoliage& foliage, const krLevelFoliageLayer& record)
{
    krFoliageLayer::ReadFromLevel(foliage, record);
    SetShader(foliage, LoadBillboardShader(game_.GetVideo(), record.shader));
    SetTexture(LoadBillboardTexture(game_.GetVideo(), record.texture));
    krTexture* texture = texture_.Get();
    // A missing or unsized texture divides by 1, so texel values pass through unchanged.
    const float w = texture && texture->GetWidth() > 0.0f ? texture->GetWidth() : 1.0f;
    const float h = texture && texture->GetHeight() > 0.0f ? texture->GetHeight() : 1.0f;
    // The level record replaces any objects read before, but tallest is only raised here and never
    // reset.
    objects.clear();
    for (const krLevelFoliageObject& source : record.objects)
    {
        krFoliageObject& object = objects.emplace_back();
        std::copy(std::begin(source.scale), std::end(source.scale), object.scale);
        object.spare = source.spare;
        object.textureOffset[0] = source.textureOffset[0] / w;
        object.textureOffset[1] = source.textureOffset[1] / h;
        object.textureScale[0] = source.textureScale[0] / w;
        object.textureScale[1] = source.textureScale[1] / h;
        tallest = std::max(tallest, object.scale[1]);
    }
    // The weight table is taken as it is, without the caps the element reader applies.
    weightedObjects = record.indices;
}
