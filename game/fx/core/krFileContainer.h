#pragma once
// What the containers that load files share (sounds, textures, shaders): a
// name under which the container is in its game's table of named containers
// while it is in a scene, an element whose FileName patterns load every file
// they match, and no copy per effect instance.
//
// Container names the kind through its static kRegistryKind ("SoundContainer"),
// which is also the name of its element.
#include "engine/core/scene/krScene.h"
#include "engine/video/shaders/krXmlAttributes.h"
#include "game/fx/core/krContainerRegistry.h"
#include "game/fx/core/krEffectFilePatterns.h"
#include "game/fx/core/krXmlElementHandler.h"

#include <string>

template <class Container> class krFileContainer : public krMessageReceiver, public krXmlElementHandler
{
public:
    // Enters the table of that game.
    explicit krFileContainer(krRunningGame& game) : registration_(game) {}

    // Containers are never copied.
    std::unique_ptr<krMessageReceiver> Clone() override { return nullptr; }

    // Enters its game's table unless a container holds the name's key.
    virtual void OnSceneAdd() { registration_.Enter(static_cast<Container*>(this)); }
    // Erases the key, whichever container holds it.
    virtual void OnSceneDel() { registration_.Leave(); }

    const krString& GetName() const { return registration_.GetName(); }
    // The game whose table it enters.
    krRunningGame& Game() const { return registration_.Game(); }
    // The container of that game in a scene under that name (any letter case), or null.
    static Container* Find(const krRunningGame& game, const krString& name)
    {
        return krContainerRegistry<Container>::Find(game, name.Hash());
    }

protected:
    // Pushes this handler; reads only its own element: Name, and each
    // FileName's files handed to load(file) in listing order, other
    // attributes to other(key, value), in the order they stand.
    template <class Load, class Other>
    int32_t ReadElement(krXmlParseContext& context, const char* name, const char** attributes, Load&& load,
                        Other&& other)
    {
        context.Push(this);
        static const std::string element = krString(Container::kRegistryKind).ToUtf8();
        if (!StrEqualNoCase(name, element.c_str())) return 1;
        for (; attributes[0]; attributes += 2)
        {
            const char* key = attributes[0];
            if (StrEqualNoCase(key, "Name"))
                registration_.SetName(krString::FromUtf8(attributes[1]));
            else if (StrEqualNoCase(key, "FileName"))
                for (const krString& file :
                     ListEffectContainerFiles(krString::FromUtf8(attributes[1]), Container::kRegistryKind))
                    load(file);
            else
                other(key, attributes[1]);
        }
        return 1;
    }

    krContainerRegistration<Container> registration_;
};
