#pragma once
// The language option: a list of the languages there are files for
// ("Misc\<language>.KRL"), the "Language" variable loading the language
// chosen, and images named after the language for the elements that ask
// ("<language>_<Name>"), asked of the device once per name.
#include "engine/core/config/krProperty.h"
#include "game/menus/krConfigFunc.h"

class krLanguageFunc : public krConfigFunc, public krPropertyListener
{
    KR_CLASS(krLanguageFunc, krConfigFunc)
public:
    static void DeclareMessages(krMessageDeclarer<krLanguageFunc>& messages)
    {
        messages.Handle<krMenuClicked, &krLanguageFunc::OnMenuClicked>();
        messages.Handle<krMenuItemUpdateItems, &krLanguageFunc::OnMenuItemUpdateItems>();
        messages.Handle<krMenuImage, &krLanguageFunc::OnMenuImage>();
    }
    // Forgets the images asked for, so that the elements ask the device again
    // under the current language. The images handed out stay alive: an element
    // whose new image fails keeps drawing the one it had.
    virtual void OnMenuClicked(krMenuCallData& record);
    // One entry per language file, in the order the file systems list them;
    // entries are made or dropped only for the difference, and all relabelled.
    virtual void OnMenuItemUpdateItems(const krMenuItemUpdateItemsData& record);
    // The image of the element's "Name" in the current "Language".
    virtual void OnMenuImage(krMenuImageData& record);
    // In debug mode the language named is loaded; otherwise the one the online
    // platform plays in (none there: the loaded one stays).
    bool OnPropertyChanged(const krString& name, const krString& value) override;
};

// The languages there are files for: "Misc\*.KRL" without the extension, mount
// by mount, each name once; a name holding control characters is left out.
std::vector<krString> LanguageFileNames();
