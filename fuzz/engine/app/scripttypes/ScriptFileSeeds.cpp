// Seeds of ScriptFileFuzz: files written by ruvex.File itself, each with the
// reads that take it back (see the harness for the layout of an input).
#include "fuzz/engine/app/lua/ScriptFuzzHost.h"
#include "fuzz/support/SeedFolder.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

// What the script writes into Out.bin.
std::string Written(fuzz::ScriptFuzzFiles& files, fuzz::ScriptFuzzHost& script, const char* writes)
{
    // A full budget for each script: the counter is static, and at 0 the hook's first call raises
    // an error.
    script.RenewBudget();
    script.Host().RunUtf8(
        0, (std::string("local f = CreateFile('Out.bin', 'Write') ") + writes + " f:Close()").c_str());
    const std::string bytes = files.Get(u"Out.bin");
    // No bytes means no write reached the file, so the tool exits with status 1 rather than write
    // a seed with an empty file part.
    if (bytes.empty())
    {
        std::fprintf(stderr, "the script wrote nothing: %s\n", writes);
        std::exit(1);
    }
    return bytes;
}

} // namespace

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    fuzz::ScriptFuzzFiles files;
    fuzz::ScriptFuzzHost script;
    seeds.Add("settings", "iisb\n" + Written(files, script,
                                             "f:WriteInt(7) f:WriteInt(-2) f:WriteString('ab') "
                                             "f:WriteBoolean(true)"));
    // The ops match the six writes in order, then c closes the file, the space is skipped, and the
    // last i must fail as a read after closing.
    seeds.Add("values", "fsbisfc i\n" + Written(files, script,
                                                "f:WriteFloat(1.5) f:WriteString('caf\\195\\169') "
                                                "f:WriteBoolean(false) f:WriteInt(123456) "
                                                "f:WriteString('') f:WriteFloat(-0.25)"));
    seeds.Add("finaliser", "igsg\n" + Written(files, script, "f:WriteInt(3) f:WriteString('xyz')"));
    // Each s reads "": the count 0x7FFFFFFF exceeds what is left, the next is negative, and after
    // the two b reads shift the bytes, 767 exceeds too; the length 24 keeps the 0 bytes.
    seeds.Add("bad-counts", std::string("ssbbsss\n\xFF\xFF\xFF\x7F"
                                        "ab"
                                        "\xFE\xFF\xFF\xFF"
                                        "\x02\0\0\0"
                                        "ok",
                                        24));
    return 0;
}
