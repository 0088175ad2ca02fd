/*
 * Forwards language lookups to the engine's global language table, and item texts to the button's
 * GetText, SetText and AppendText.
 */
#include "engine/menu/krMenuText.h"

#include "engine/menu/krTextButton.h"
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
    return button.GetText();
}

void SetMenuItemText(krTextButton& button, const krString& text)
{
    button.SetText(text);
}

void AppendMenuItemText(krTextButton& button, const krString& text)
{
    button.AppendText(text);
}
