#pragma once
// The common base of the resource loaders (textures, shaders, sounds, models):
// a name and a kind for reports, and the folders a resource file is looked for
// in. Loading and sharing the resources belong to the loaders.
#include "engine/core/base/krString.h"

#include <vector>

class ResourceFactory
{
public:
    ResourceFactory();
    ResourceFactory(const krString& name, const krString& kind);

    const krString& GetName() const { return name_; }
    const krString& GetKind() const { return kind_; }
    // Relative folders without a trailing separator, in the order added; the
    // folder added last is searched first.
    const std::vector<krString>& GetFolders() const { return folders_; }
    void AddFolder(const krString& folder);
    // Removes the first folder equal to folder apart from case; false when none is.
    bool RemoveFolder(const krString& folder);
    // Removes the last folder equal to folder apart from case: the one a
    // caller added for a while, not an older entry of the same name.
    bool RemoveNewestFolder(const krString& folder);
    // Replaces the first folder added (a level's own texture folder takes the
    // place of "Textures"); an empty list gets it as its only folder.
    void SetFirstFolder(const krString& folder);

    // The name itself when a mount can read it, else "<folder>\<name>" for the
    // first folder that has it, last added first. False when none has it; with
    // report set the console then says "<name>: <kind> <file> not found!". A
    // name outside the mounts is found nowhere and gets a line of its own
    // first, whatever report says. result is written only on success.
    bool FindFile(krString& result, const krString& fileName, bool report) const;

private:
    krString name_;
    krString kind_;
    std::vector<krString> folders_;
};

class krTextureLoader;

// Textures also keep the loaders of their file formats, in the order tried.
// The video device's start-up fills the list; the loaders are never deleted.
class krTextureResourceFactory : public ResourceFactory
{
public:
    using ResourceFactory::ResourceFactory;

    std::vector<krTextureLoader*> TextureLoaders;
};

// The engine's factories; they start without folders. The sound factory belongs
// to the audio device (engine/devices/audio/krSoundFactory.h).
extern krTextureResourceFactory TextureFactory;
extern ResourceFactory ShaderFactory;
extern ResourceFactory ModelFactory;

// Adds the engine's default search folders to these factories, in the order of
// registration at start-up.
void AddDefaultFactoryFolders();
