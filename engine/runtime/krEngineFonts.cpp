#include "engine/runtime/krEngineFonts.h"

#include "engine/runtime/krEngine.h"
#include "engine/fonts/krFontSystem.h"

void InitFonts()
{
    krEngine& engine = krEngine::Global();
    krFontSystem& fonts = krFontSystem::Global();
    // Before any language was loaded the program speaks the default one.
    const krString& language = engine.GetLanguageTable().GetPath();
    fonts.LoadFonts(engine.GetVideo(), language.IsEmpty() ? krString(u"Misc\\English.KRL") : language);
    if (fonts.GetDefaultFont()) engine.SetDefaultFont(fonts.GetDefaultFont());
}
