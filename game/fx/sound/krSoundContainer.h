#pragma once
// The effect file's SoundContainer: a named bank of sounds loaded when its
// element is read. Effect sounds that name it start a voice of one of its
// sounds, at random, with its priority; the container itself plays nothing.
#include "engine/core/base/krClass.h"
#include "engine/devices/audio/krSound.h"
#include "game/fx/core/krFileContainer.h"

#include <vector>

class krSoundContainer : public krFileContainer<krSoundContainer>
{
    KR_CLASS(krSoundContainer, krMessageReceiver)
public:
    static constexpr const char16_t* kRegistryKind = u"SoundContainer";

    static void DeclareMessages(krMessageDeclarer<krSoundContainer>& messages)
    {
        messages.Handle<krSceneAdd, &krSoundContainer::OnSceneAdd>();
        messages.Handle<krSceneDel, &krSoundContainer::OnSceneDel>();
    }

    explicit krSoundContainer(krRunningGame& game) : krFileContainer(game) {}
    // Gives every sound back to the audio device.
    ~krSoundContainer() override;

    // Name, Spatial, FileName, Priority, in the order they stand: Spatial
    // decides how the files of the FileName patterns after it load.
    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;

    // One per listed file, in loading order (a file that matched two patterns
    // is here twice); never null.
    const std::vector<krSound*>& GetSounds() const { return sounds_; }

    // Handed to every voice started from the container.
    float priority = 0.5f;
    // Files are loaded as 3D sounds.
    bool spatial = true;

private:
    void Load(const krString& file);

    std::vector<krSound*> sounds_;
    // The device that loaded them, which takes them back.
    krAudio* audio_ = nullptr;
};
