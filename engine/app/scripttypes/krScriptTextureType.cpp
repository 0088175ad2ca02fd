#include "engine/app/scripttypes/krScriptTextureType.h"

#include "engine/app/scripttypes/krScriptType.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krAnimatedTexture.h"

// Named: every script type has its Construct, Collect and kMethods, and a unity
// build compiles several of them together.
namespace krTextureScript
{

struct TextureBlock
{
    krHandle texture;
};

TextureBlock* CheckBlock(lua_State* state, int index)
{
    return CheckScriptBlock<TextureBlock>(state, index, kScriptTextureType);
}

// A plain 2D texture of one level, not cached by id. Without a video device
// there are no textures.
krTexture* CreateTexture(int32_t format, int32_t width, int32_t height)
{
    krVideo* video = krEngine::Global().GetVideo();
    if (!video) return nullptr;
    krTextureDesc desc{};
    desc.Format = format;
    desc.Width = desc.AllocWidth = width;
    desc.Height = desc.AllocHeight = height;
    desc.Levels = 1;
    return video->CreateTexture(&desc, 0);
}

krTexture* LoadTexture(const char* fileName)
{
    krVideo* video = krEngine::Global().GetVideo();
    return video ? video->LoadTexture(krString::FromUtf8(fileName)) : nullptr;
}

// The arguments are read before the value is made, which then owns the reference at once.
int Construct(lua_State* state)
{
    if (lua_isnumber(state, 1))
    {
        const int32_t format = CheckScriptInt(state, 1);
        const int32_t width = CheckScriptInt(state, 2);
        const int32_t height = CheckScriptInt(state, 3);
        TextureBlock* block = NewScriptBlock<TextureBlock>(state, kScriptTextureType);
        block->texture = krTexture::HandleOf(CreateTexture(format, width, height));
        return 1;
    }
    const char* fileName = luaL_checkstring(state, 1);
    TextureBlock* block = NewScriptBlock<TextureBlock>(state, kScriptTextureType);
    block->texture = krTexture::HandleOf(LoadTexture(fileName));
    return 1;
}

int Collect(lua_State* state)
{
    TextureBlock* block = CheckBlock(state, 1);
    delete krTexture::FromHandle(block->texture);
    // A script may call __gc itself; the collector's call then gives nothing back twice.
    block->texture = 0;
    return 0;
}

int ToString(lua_State* state)
{
    const TextureBlock* block = CheckBlock(state, 1);
    PushScriptTextOf(state,
                     [block]
                     {
                         krTexture* texture = krTexture::FromHandle(block->texture);
                         return texture ? texture->GetName() : krString();
                     });
    return 1;
}

// The methods below need a texture: one that failed to load or has ended is a script error.
krTexture* CheckLiveTexture(lua_State* state)
{
    krTexture* texture = CheckScriptTexture(state, 1);
    if (!texture) luaL_error(state, "%s holds no texture", kScriptTextureType);
    return texture;
}

int Clone(lua_State* state)
{
    krTexture* texture = CheckLiveTexture(state);
    PushScriptTexture(state, texture);
    return 1;
}

// The animation methods do nothing on other kinds of texture.
template <void (*Apply)(krAnimatedTextureInstance&, int32_t)> int Animate(lua_State* state)
{
    krTexture* texture = CheckLiveTexture(state);
    const int32_t value = ReadScriptInt(state, 2);
    if (texture->GetType() == krTexture::kAnimatedKind)
        Apply(static_cast<krAnimatedTextureInstance&>(*texture), value);
    return 0;
}

void SetFrame(krAnimatedTextureInstance& texture, int32_t frame)
{
    texture.SetFrame(frame);
}
void SetLoopCount(krAnimatedTextureInstance& texture, int32_t count)
{
    texture.SetLoopCount(count);
}
void Play(krAnimatedTextureInstance& texture, int32_t)
{
    texture.Play();
}
void Pause(krAnimatedTextureInstance& texture, int32_t)
{
    texture.Pause();
}

constexpr krScriptCommand kMethods[] = {
    {"__gc", &Collect},
    {"__tostring", &ToString},
    {"clone", &Clone},
    {"setframe", &Animate<&SetFrame>},
    {"setloopcount", &Animate<&SetLoopCount>},
    {"play", &Animate<&Play>},
    {"pause", &Animate<&Pause>},
};

} // namespace krTextureScript

void RegisterTextureType(krLuaHost& host)
{
    RegisterScriptType(host, kScriptTextureType, "texture", krTextureScript::kMethods,
                       &krTextureScript::Construct);
}

void PushScriptTexture(lua_State* state, krTexture* texture)
{
    // The block comes first, so a full pool raises its error before a reference
    // is taken; making it may end the texture, so it is looked up again after.
    const krHandle handle = krTexture::HandleOf(texture);
    krTextureScript::TextureBlock* block =
        NewScriptBlock<krTextureScript::TextureBlock>(state, kScriptTextureType);
    krTexture* live = krTexture::FromHandle(handle);
    block->texture = krTexture::HandleOf(live ? live->Clone() : nullptr);
}

krTexture* CheckScriptTexture(lua_State* state, int index)
{
    return krTexture::FromHandle(krTextureScript::CheckBlock(state, index)->texture);
}

bool TestScriptTexture(lua_State* state, int index, krTexture*& texture)
{
    const auto* block =
        static_cast<const krTextureScript::TextureBlock*>(TestScriptObject(state, index, kScriptTextureType));
    if (block == nullptr) return false;
    texture = krTexture::FromHandle(block->texture);
    return true;
}
