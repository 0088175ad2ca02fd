// Seeds of ActionTriggerFuzz: effect files whose action triggers use every
// attribute and element the trigger reads, in several letter cases, beside one
// with numbers that are no numbers, one nested deeper than the reader takes
// and one cut short.
#include "fuzz/support/SeedFolder.h"

#include <string>

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    // Two triggers. The first sets every attribute, a PosOffset, five typed actions and one action
    // with only a filename. Its SpawnEffect names FX\Fuzz.xml, the path ActionTriggerFuzz stores
    // its input under, so spawning reads this same file again. The second trigger gives Start,
    // type and TYPE with values that disagree.
    const std::string every = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<Effect>\n"
                              "  <ActionTrigger Start0=\"0\" Start1=\"0.5\" TTL=\"5\" Radius=\"2.5\" "
                              "Type=\"Hit\" AutoDestroy=\"0.5\"\n"
                              "                 TriggerDelay=\"2\">\n"
                              "    <PosOffset x=\"0\" y=\"1\" z=\"2\"/>\n"
                              "    <Action Type=\"SpawnEffect\" Filename=\"FX\\Fuzz.xml\"/>\n"
                              "    <Action Type=\"360 Spin\"/>\n"
                              "    <Action Type=\"Delay\"/>\n"
                              "    <Action Type=\"ForceSteer\"/>\n"
                              "    <Action Type=\"RandomSteer\"/>\n"
                              "    <Action Filename=\"FX\\None.xml\"/>\n"
                              "  </ActionTrigger>\n"
                              "  <ActionTrigger Start=\"0\" type=\"hit\" TYPE=\"Wobble\"/>\n"
                              "</Effect>\n";
    seeds.Add("every attribute", every);
    // The same element and attribute names in lower and upper case, under a root named fx.
    seeds.Add("letter cases",
              "<fx><actiontrigger start=\"0\" radius=\"1\" type=\"DELAY\"><posoffset X=\"3\"/>"
              "<ACTION TYPE=\"forcesteer\"/></actiontrigger></fx>");
    // Values that give no finite float: nan, inf, -inf, 1e39 (beyond the float range) and the
    // letter x.
    seeds.Add("not numbers",
              "<FX><ActionTrigger Start=\"nan\" TTL=\"inf\" Radius=\"-inf\" AutoDestroy=\"nan\" "
              "TriggerDelay=\"1e39\"><PosOffset x=\"nan\" y=\"inf\" z=\"x\"/></ActionTrigger></FX>");
    // A radius below zero, set against the harness's check that the radius it reads is at least 0.
    seeds.Add("negative radius", "<FX><ActionTrigger Start=\"0\" Radius=\"-4\" Type=\"Hit\"/></FX>");
    std::string deep = "<FX><ActionTrigger Start=\"0\" Type=\"Hit\">";
    // 300 Action elements nested inside each other, with none of them closed, nor the trigger or
    // the root.
    for (int i = 0; i < 300; ++i)
        deep += "<Action>";
    seeds.Add("deep", deep);
    // The first half of every, cut off mid-document; a 700-byte string would keep its first 350
    // bytes.
    seeds.Add("cut", every.substr(0, every.size() / 2));
    return 0;
}
