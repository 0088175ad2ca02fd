#include "engine/video/krAnimatedTexture.h"

#include "engine/video/krVideo.h"

#include <algorithm>

namespace
{
// Never destroyed: script values may delete instances after static destructors ran.
std::vector<krAnimatedTextureInstance*>& Instances()
{
    static auto& instances = *new std::vector<krAnimatedTextureInstance*>;
    return instances;
}
} // namespace

const std::vector<krAnimatedTextureInstance*>& LiveAnimatedTextures()
{
    return Instances();
}

krAnimatedTexture::krAnimatedTexture(const krString& name, krVideo* video, uint32_t fileId)
    : Video(video), FileId(fileId)
{
    CacheKey = name;
}

krAnimatedTexture::~krAnimatedTexture()
{
    if (Video) Video->UnloadTexture(this);
}

krTexture* krAnimatedTexture::CreateInterface()
{
    return NewInstance();
}

krAnimatedTextureInstance* krAnimatedTexture::NewInstance()
{
    return new krAnimatedTextureInstance(this);
}

krAnimatedTextureInstance::krAnimatedTextureInstance(krAnimatedTexture* animation) : Animation(animation)
{
    ++animation->InstanceCount;
    Instances().push_back(this);
}

krAnimatedTextureInstance::~krAnimatedTextureInstance()
{
    auto& instances = Instances();
    instances.erase(std::find(instances.begin(), instances.end(), this));
    if (--Animation->InstanceCount == 0) delete Animation;
}

void krAnimatedTextureInstance::Restart()
{
    Playing = true;
    Index = 0;
    RemainingLoops = -1;
    Time = 0.0f;
}

void krAnimatedTextureInstance::SetFrame(int32_t index)
{
    if (index < 0 || size_t(index) >= Animation->Sequence.size()) return;
    Index = index;
    Time = 0.0f;
}
