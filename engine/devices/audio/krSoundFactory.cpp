/*
 * Registers the WAV, Ogg and MP3 loaders with the global sound factory. It also routes a sound
 * name to the first loader whose extension ends it. The Ogg and MP3 loaders open the file at once,
 * and their decoders read its header in the constructor. A WAV decoder gets only the path and
 * opens the file in Open.
 */
#include "engine/devices/audio/krSoundFactory.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/devices/audio/krMp3Decoder.h"
#include "engine/devices/audio/krOggDecoder.h"
#include "engine/devices/audio/krWavDecoder.h"

// The one factory that LoadSound and the start-up code share.
krSoundFactory SoundFactory;

krWavLoader::krWavLoader() : krSoundLoader({krString(u".WAV")}) {}

std::unique_ptr<krSoundDecoder> krWavLoader::Create(const krSoundSource& source) const
{
    // The header is read by Open, on the thread that plays the sound.
    return std::make_unique<krWavDecoder>(source.file);
}

krOggLoader::krOggLoader() : krSoundLoader({krString(u".OGG")}) {}

// The decoder owns the opened stream.
std::unique_ptr<krSoundDecoder> krOggLoader::Create(const krSoundSource& source) const
{
    return std::make_unique<krOggDecoder>(source.file, OpenFileRead(source.file));
}

krMp3Loader::krMp3Loader() : krSoundLoader({krString(u".MP3")}) {}

std::unique_ptr<krSoundDecoder> krMp3Loader::Create(const krSoundSource& source) const
{
    return std::make_unique<krMp3Decoder>(source.file, OpenFileRead(source.file));
}

krSoundFactory::krSoundFactory() : ResourceFactory(krString(u"SoundFactory"), krString(u"Sound")) {}

bool krSoundFactory::FindSound(krSoundSource& source, const krString& name) const
{
    return FindFile(source.file, name, true);
}

std::unique_ptr<krSoundDecoder> krSoundFactory::CreateDecoder(const krSoundSource& source,
                                                              const krString& name) const
{
    // An empty list returns null without printing a line.
    if (Loaders.empty()) return nullptr;
    for (const auto& loader : Loaders)
        for (const krString& extension : loader->GetExtensions())
            if (name.EndsWith(extension)) return loader->Create(source);
    krConsoleHub::Printf("%ls: %ls %ls cannot be decoded!", GetName(), GetKind(), name);
    return nullptr;
}

void AddDefaultSoundFolderAndLoaders()
{
    // The push order here is the order in which CreateDecoder asks the loaders.
    SoundFactory.AddFolder(krString(u"Audio"));
    SoundFactory.Loaders.push_back(std::make_unique<krWavLoader>());
    SoundFactory.Loaders.push_back(std::make_unique<krOggLoader>());
    SoundFactory.Loaders.push_back(std::make_unique<krMp3Loader>());
}
