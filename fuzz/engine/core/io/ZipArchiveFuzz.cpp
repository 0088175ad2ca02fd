// A zip archive from disk, mounted as "Data.bin" is: its directory, then every
// entry it lists, decrypted with the program's password, inflated and checked.
#include "engine/core/io/krZipFileSystem.h"
#include "engine/core/io/krZipFileSystemPassword.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/InputFile.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::InputFile input("Data.bin");
    input.Write({data, size});
    krZipFS zip({krString::FromUtf8(input.Path().c_str())}, std::string(krGetDefaultDataPassword()));
    std::vector<krString> names;
    zip.ListFiles(names, krString(u"*.*"), true, false);
    zip.ListFiles(names, krString(u"Menu\\*.*"), true, false);
    for (const krString& name : names)
    {
        // Null when the entry does not decode and check out; else all of it.
        const std::unique_ptr<krReadStream> stream = zip.OpenRead(name);
        if (!stream) continue;
        const int32_t length = stream->GetSize();
        FUZZ_CHECK(length >= 0);
        std::vector<uint8_t> bytes(size_t(length) + 1);
        FUZZ_CHECK(stream->Read(bytes.data(), length + 1) == length);
    }
    return 0;
}
