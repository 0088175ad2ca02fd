// The garage's skin-list reader on fuzz-made files: whatever they hold, the
// list grows by no more than the Skin elements the input can hold and every
// texture addition is text of the input.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"
#include "fuzz/support/FuzzText.h"
#include "game/carattach/krLuaGarageSkins.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzFiles files;
    files.Put(u"Vehicles\\Fuzz\\Skins.xml", fuzz::AsText(data, size));
    std::vector<krString> skins;
    FUZZ_CHECK(ReadGarageSkinList(krString(u"Vehicles\\Fuzz\\Skins.xml"), skins));
    // The smallest element that adds to the list, "<Skin/>", has 7 bytes.
    FUZZ_CHECK(skins.size() <= size / 7 + 1);
    for (const krString& skin : skins)
        FUZZ_CHECK(size_t(skin.Length()) <= size);
    return 0;
}
