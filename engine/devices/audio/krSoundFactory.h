#pragma once
// The resource factory of sounds: finds a sound file in its search folders and
// keeps the loaders, each of which names the extensions it serves and makes a
// decoder for a file.
#include "engine/core/io/krResourceFactory.h"
#include "engine/devices/audio/krSoundSource.h"

#include <memory>
#include <vector>

class krSoundLoader
{
public:
    explicit krSoundLoader(std::vector<krString> extensions) : extensions_(std::move(extensions)) {}
    virtual ~krSoundLoader() = default;

    // A new decoder for the source's resolved file.
    virtual std::unique_ptr<krSoundDecoder> Create(const krSoundSource& source) const = 0;

    const std::vector<krString>& GetExtensions() const { return extensions_; }

private:
    std::vector<krString> extensions_;
};

// ".WAV": RIFF WAVE files with PCM data.
class krWavLoader : public krSoundLoader
{
public:
    krWavLoader();
    std::unique_ptr<krSoundDecoder> Create(const krSoundSource& source) const override;
};

// ".OGG": Ogg Vorbis.
class krOggLoader : public krSoundLoader
{
public:
    krOggLoader();
    std::unique_ptr<krSoundDecoder> Create(const krSoundSource& source) const override;
};

// ".MP3".
class krMp3Loader : public krSoundLoader
{
public:
    krMp3Loader();
    std::unique_ptr<krSoundDecoder> Create(const krSoundSource& source) const override;
};

class krSoundFactory : public ResourceFactory
{
public:
    krSoundFactory();

    // Resolves name into source.file as LoadSound does, reporting a missing file.
    bool FindSound(krSoundSource& source, const krString& name) const;
    // The first loader, in list order, with an extension that ends name (the name
    // as passed, not the resolved path) makes the decoder. Prints a line when no
    // loader serves the name; null then and when the list is empty.
    std::unique_ptr<krSoundDecoder> CreateDecoder(const krSoundSource& source, const krString& name) const;

    // Asked in order.
    std::vector<std::unique_ptr<krSoundLoader>> Loaders;
};

extern krSoundFactory SoundFactory;

// Start-up: the search folder "Audio" and the WAV, Ogg and MP3 loaders, in this order.
void AddDefaultSoundFolderAndLoaders();
