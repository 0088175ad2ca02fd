/*
 * Reads the ParticleContainer element into this pool: the shared pool attributes, plus
 * FadeTexture.
 */
#include "game/fx/particles/krParticleContainer.h"

#include "game/fx/particles/krPoolContainerElement.h"

int32_t krParticleContainer::OnStartElement(krXmlParseContext& context, const char* name,
                                            const char** attributes)
{
    // Pushed for every element; any element with another name is then passed over.
    context.Push(this);
    if (!StrEqualNoCase(name, "ParticleContainer")) return 1;
    ReadPoolContainer(attributes, "MaxParticles", registration_, *this,
                      [this](const char* key, const krString& value)
                      {
                          if (StrEqualNoCase(key, "FadeTexture")) SetFadeTexture(value);
                      });
    return 1;
}
