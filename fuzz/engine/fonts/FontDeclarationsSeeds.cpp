// Seeds of FontDeclarationsFuzz: declaration files with every element and
// attribute the reader knows, in the forms the game's files use.
#include "fuzz/support/SeedFolder.h"

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    // The first seed gives each kind of declaration: a Font with colours, outline and an Image
    // child, a Font with line spacing and weight, and a UserFont with a SpecialCharacter. Each
    // doubled backslash in the C++ literal is one backslash in the file.
    seeds.Add(
        "fonts.krFont",
        "<Fonts>\n"
        "  <Font Name=\"DefaultFont\" Font=\"Arial\" Size=\"20\" Bold=\"1\" AA=\"0.5\" OutLine=\"1\"\n"
        "        Color1r=\"255\" Color1g=\"200\" Color1b=\"0\" Color2r=\"0\" Color2g=\"0\" Color2b=\"0\" "
        "Color2a=\"255\">\n"
        "    <Image Name=\"Menu\\Images\\Key.png\" Key=\"1\"/>\n"
        "  </Font>\n"
        "  <Font Name=\"A\" Font=\"Arial\" LineSpacing=\"30\" Size=\"12\" BoldValue=\"600\" Italic=\"1\"/>\n"
        "  <UserFont Name=\"B\" Characters=\"0123456789:\" Width=\"16\" Height=\"24\" CharWidth=\"14\"\n"
        "            Texture=\"Fonts\\Digits.png\" LineSpacing=\"26\" OffsetY=\"24\">\n"
        "    <SpecialCharacter Char=\"1:\" Width=\"8\"/>\n"
        "  </UserFont>\n"
        "</Fonts>\n");
    // This seed writes the name A again as a, spells element and attribute names in other letter
    // cases, quotes with apostrophes and uses another root element.
    seeds.Add("duplicates.krFont", "<F><Font Name='A'/><Font name='a' size='9'/><USERFONT NAME='B'/></F>");
    return 0;
}
