#include "engine/menu/krTextKey.h"

#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krMenuText.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krTexture.h"
#include "engine/video/krVideo.h"

#include <map>
#include <memory>

namespace
{

// Failed loads are kept too: a missing image is not looked for again until a
// click empties the cache. The program empties it before its devices end;
// never destroyed, so that a handle left (a test's) outlives nothing it needs.
std::map<krString, std::unique_ptr<krTextureRef>, krStringLess>& TextKeyImages()
{
    static auto& images = *new std::map<krString, std::unique_ptr<krTextureRef>, krStringLess>;
    return images;
}

krString LanguageKey(const krPropertyTable& properties)
{
    return krString::Format(u"%ls%ls", properties.Get(u"TextKey").GetValue(),
                            properties.Get(u"Key").GetValue());
}

// The function the attribute names, when there is one.
krMessageReceiver* NamedFunction(const krPropertyTable& properties, const char16_t* attribute)
{
    const krString& name = properties.Get(attribute).GetValue();
    return name.IsEmpty() ? nullptr : FindMenuFuncByName(name);
}

} // namespace

void krTextKey::OnText(krMenuTextData& record)
{
    record.text = GetLanguageText(LanguageKey(record.properties));
    if (krMessageReceiver* next = NamedFunction(record.properties, u"TextFunc"))
        krSendMessage<krMenuText>(*next, record);
}

void krTextKey::OnImage(krMenuImageData& record)
{
    const krString path = krString::Format(u"%ls%ls", GetLanguageText(LanguageKey(record.properties)),
                                           record.properties.Get(u"Name").GetValue());
    auto& images = TextKeyImages();
    auto found = images.find(path);
    if (found == images.end())
    {
        krVideo* video = krEngine::Global().GetVideo();
        auto texture = std::make_unique<krTextureRef>(video != nullptr ? video->LoadTexture(path) : nullptr);
        found = images.emplace(path, std::move(texture)).first;
    }
    record.texture = found->second->Get();
    if (krMessageReceiver* next = NamedFunction(record.properties, u"ImageFunc"))
        krSendMessage<krMenuImage>(*next, record);
}

void krTextKey::OnClicked(krMenuCallData&)
{
    ClearTextKeyImages();
}

void ClearTextKeyImages()
{
    TextKeyImages().clear();
}

size_t TextKeyImageCount()
{
    return TextKeyImages().size();
}
