#include "game/fx/particles/krParticleContainer.h"

#include "game/base/krRunningGame.h"

krParticleContainer::krParticleContainer()
{
    SetParent(RunningGame().GetWorldParams());
}

int32_t krParticleContainer::OnStartElement(krXmlParseContext& context, const char* name,
                                            const char** attributes)
{
    context.Push(this);
    if (!StrEqualNoCase(name, "ParticleContainer")) return 1;
    for (; attributes[0]; attributes += 2)
    {
        const char* key = attributes[0];
        const krString value = krString::FromUtf8(attributes[1]);
        if (StrEqualNoCase(key, "Name"))
            registration_.SetName(value);
        else if (StrEqualNoCase(key, "MaxParticles"))
            Init(value.ToInt());
        else if (StrEqualNoCase(key, "Texture"))
            SetTexture(value);
        else if (StrEqualNoCase(key, "FadeTexture"))
            SetFadeTexture(value);
        else if (StrEqualNoCase(key, "Shader"))
            SetShader(value);
    }
    return 1;
}
