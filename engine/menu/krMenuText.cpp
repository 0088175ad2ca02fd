#include "engine/menu/krMenuText.h"

#include "engine/menu/krMenuWidgetsStandIn.h"
#include "engine/runtime/krEngine.h"

krString GetLanguageText(const krString& key)
{
    return krEngine::Global().GetLanguageTable().GetText(key);
}

krString GetLanguageTextByNumber(int32_t number)
{
    return krEngine::Global().GetLanguageTable().GetTextByNumber(number);
}

krString GetMenuItemText(const krTextButton& button)
{
    return GetLanguageText(button.key);
}

void SetMenuItemText(krTextButton& button, const krString& text)
{
    button.text = text;
}

void AppendMenuItemText(krTextButton& button, const krString& text)
{
    std::u16string joined(button.text.View());
    joined += text.View();
    joined += GetLanguageText(krString(u"newline")).View();
    button.text = krString(joined);
}
