// Seeds of ConfigTextFuzz: property text with and without includes, and the
// "VAR" text the table writes for the shader loader (see the harness for the
// layout of an input).
#include "engine/core/config/krPropertyTable.h"
#include "fuzz/support/SeedFolder.h"

#include <string>
#include <utility>
#include <vector>

namespace
{

// Builds one harness input: the main text first, then for each extra file a NUL byte, its name, a
// line feed and its body. For example, text "X" with {{"A.cfg", "B"}} gives "X\0A.cfg\nB".
std::string ConfigTextInput(std::string_view text,
                            const std::vector<std::pair<std::string, std::string>>& files = {})
{
    std::string input(text);
    for (const auto& [name, body] : files)
        input += '\0' + name + '\n' + body;
    return input;
}

} // namespace

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    // Covers a comment line, doubled spaces and a trailing tab inside a value, a key with no
    // value, a leading space and a value ending in a backslash.
    seeds.Add("settings",
              ConfigTextInput("; display\r\nResX 1024\r\nResY 768\r\nName  two  spaces \t\r\nAlone\r\n"
                              " lead space\r\nWritePath Save\\\r\nDataPassword hidden\r\n"));
    seeds.Add("includes",
              ConfigTextInput("Order outer\r\nFILE Main.cfg\r\nFILE missing.cfg\r\nLast 1\r\n",
                              {{"Main.cfg", "FILE Inner.cfg\r\nAfter 1\r\n"},
                               {"Inner.cfg", "Inner yes\r\nOrder inner\r\nFILE Deepest.cfg\r\n"},
                               {"Deepest.cfg", "Deepest \xC3\xA9t\xC3\xA9\r\nquote \"a\\b\"\r\n"}}));
    seeds.Add("lone-line-feeds",
              ConfigTextInput("ResX 1024\nResY 768\rXNext 1\r\nresx 640\r\nRESX 1024\r\n"));
    // A.cfg includes B.cfg twice, and B.cfg includes A.cfg back, so includes both repeat and form
    // a cycle.
    seeds.Add("chain", ConfigTextInput("FILE A.cfg\r\n", {{"A.cfg", "A 1\r\nFILE B.cfg\r\nFILE B.cfg\r\n"},
                                                          {"B.cfg", "B 2\r\nFILE C.cfg\r\nFILE A.cfg\r\n"},
                                                          {"C.cfg", "C 3\r\n"}}));

    // The shader-vars seed is parsed property text passed back through BuildVarText, so it is in
    // exactly the format the table writes.
    krPropertyTable table;
    table.Parse(krString(u"Fog 0.5\r\nSun 1 1 0\r\nTint \"red\"\r\n"));
    seeds.Add("shader-vars", ConfigTextInput(table.BuildVarText().ToUtf8()));
    return 0;
}
