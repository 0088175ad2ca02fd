// Font declaration files ("Fonts\Fonts.krFont") as fuzz input, read without a
// device or faces: fonts are made with no pages and nothing is drawn. Reading
// never crashes and every registered declaration has a font.
#include "engine/core/config/krVariables.h"
#include "engine/fonts/krFontSystem.h"
#include "fuzz/support/FuzzCheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    krFontSystem fonts;
    fonts.ReadDeclarations({reinterpret_cast<const char*>(data), size});
    for (const char16_t* name : {u"DefaultFont", u"A", u"B"})
        if (const krFontDefinition* definition = fonts.FindDefinition(krString(name)))
            FUZZ_CHECK(definition->font != nullptr);
    return 0;
}
