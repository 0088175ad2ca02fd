#include "game/menus/krLanguageFunc.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/io/krFile.h"
#include "engine/video/krTexture.h"
#include "engine/video/krVideo.h"
#include "game/menus/krMenuServices.h"
#include "game/menus/krOptionListEntries.h"

#include <algorithm>
#include <map>
#include <memory>

namespace
{

// The images handed out, by name; a name that loaded nothing keeps null until
// the next flush. An element only borrows the image it was given and keeps
// drawing it while later requests answer null, so a flush forgets the names
// but never destroys a handle handed out: those stay for the run (they are
// weak, and go with their device), and a name loaded again that gives the
// same texture is answered with its old handle.
struct krLanguageImages
{
    // The device the names were asked of: another one is asked anew.
    const krVideo* device = nullptr;
    std::map<krString, const krTextureRef*, krStringLess> byName;
    std::multimap<krString, std::unique_ptr<krTextureRef>, krStringLess> handedOut;

    const krTextureRef* Keep(const krString& name, krTexture* loaded)
    {
        if (loaded == nullptr) return nullptr;
        const auto [first, last] = handedOut.equal_range(name);
        for (auto held = first; held != last; ++held)
        {
            krTexture* texture = held->second->Get();
            if (texture != nullptr && texture->GetImplementation() != nullptr &&
                texture->GetImplementation() == loaded->GetImplementation())
            {
                delete loaded;
                return held->second.get();
            }
        }
        return handedOut.emplace(name, std::make_unique<krTextureRef>(loaded))->second.get();
    }
};

krLanguageImages& LanguageImageCache()
{
    static krLanguageImages* images = new krLanguageImages;
    return *images;
}

constexpr int32_t kExtensionLength = 4; // ".KRL"

} // namespace

std::vector<krString> LanguageFileNames()
{
    std::vector<krString> names;
    for (const krString& file : ListFilePaths(krString(u"Misc\\*.KRL")))
    {
        const krString name = file.Substring({0, file.Length() - kExtensionLength});
        if (!IsUsableEntryName(name, "language file")) continue;
        const auto same = [&](const krString& known) { return known.Equals(name); };
        if (std::none_of(names.begin(), names.end(), same)) names.push_back(name);
    }
    return names;
}

void krLanguageFunc::OnMenuClicked(krMenuCallData&)
{
    LanguageImageCache().byName.clear();
}

void krLanguageFunc::OnMenuItemUpdateItems(const krMenuItemUpdateItemsData& record)
{
    krMenuItemList* entries = OptionEntriesOf(record);
    if (entries == nullptr) return;
    const std::vector<krString> languages = LanguageFileNames();
    if (entries->size() > languages.size()) entries->resize(languages.size());
    const krPropertyTable& attributes = record.properties;
    const krString& templateName = attributes.Get(u"Template").GetValue();
    const float offsetX = attributes.Get(u"OffsetX").GetFloat(0.0f);
    const float offsetY = attributes.Get(u"OffsetY").GetFloat(24.0f);
    while (entries->size() < languages.size())
    {
        std::unique_ptr<krGameMenuItem> entry = MakeOptionEntry(templateName, record.item);
        if (!entry) break;
        const float place = float(entries->size());
        entry->x += offsetX * place;
        entry->y += offsetY * place;
        AppendMenuItem(*entries, record.item, std::move(entry));
    }
    for (size_t i = 0; i < entries->size(); ++i)
        LabelOptionEntry(*(*entries)[i], languages[i], languages[i]);
}

void krLanguageFunc::OnMenuImage(krMenuImageData& record)
{
    const krString name = krString::Format(u"%ls_%ls", MenuVariables().Get(u"Language").GetValue(),
                                           record.properties.Get(u"Name").GetValue());
    krLanguageImages& images = LanguageImageCache();
    if (images.device != MenuVideo())
    {
        images.byName.clear();
        images.device = MenuVideo();
    }
    auto found = images.byName.find(name);
    if (found == images.byName.end())
        found = images.byName.emplace(name, images.Keep(name, LoadMenuTexture(name))).first;
    record.texture = found->second != nullptr ? found->second->Get() : nullptr;
}

bool krLanguageFunc::OnPropertyChanged(const krString&, const krString& value)
{
    if (value.IsEmpty() || value.Equals(LoadedLanguageName())) return true;
    if (MenuDebugMode())
        LoadMenuLanguage(value);
    else if (const std::optional<krString> platformLanguage = PlatformGameLanguage())
        LoadMenuLanguage(*platformLanguage);
    return true;
}
