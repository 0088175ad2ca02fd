// Seeds of the option-values harness: the hostile values of the video,
// display, quality, audio, language and key options, and size messages of
// every kind.
#include "fuzz/support/SeedFolder.h"

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    // Each line is name=value as OptionValuesFuzz reads it. VideoMode= sets an empty text, and the
    // other values give no x, oversized and negative sizes, nan and plain words.
    seeds.Add("VideoModes.txt", "VideoMode=\nVideoMode=x\nVideoMode=99999999x99999999\nVideoMode=-5x-5\n"
                                "VideoMode=nan\nVideoMode=window\nResX=-1\nResY=1e40\nVideoMode=desktop\n");
    // Brightness, Contrast and Gamma values that are negative, huge, nan or inf; afterwards the
    // harness checks that the red gamma ramp never falls.
    seeds.Add("Ramp.txt", "Brightness=-1\nBrightness=6\nBrightness=1e40\nBrightness=nan\nContrast=2.5\n"
                          "Contrast=5.1\nGamma=inf\n");
    seeds.Add("Quality.txt", "LightingQuality=2\nTextureQuality=-2147483648\nReflectionQuality=abc\n"
                             "ShadowQuality=9\nPostFX=1\nVideoPreset=..\\..\\x\n");
    // A quote and a parenthesis inside a device name, an empty device, a path as the language, and
    // volumes of nan and -1e40.
    seeds.Add("Devices.txt", "InputDevice0=Pad\")var(\"x\nInputDevice3=\nLanguage=/etc/passwd\nFXVolume=nan\n"
                             "MusicVolume=-1e40\n");
    // The same key is set to a key name and then to an empty text; the next keys get a negative
    // number, a large number and an unknown name.
    seeds.Add("Keys.txt", "Keyboard_ForwardKey_0=KRK_UP\nKeyboard_ForwardKey_0=\nKeyboard_ForwardKey_1=-3\n"
                          "Keyboard_ForwardKey_2=99999\nKeyboard_ForwardKey_3=NoSuchKey\nMusicPreference=..\\..\n"
                          "Language=it's\nFXVolume=-1\nMusicVolume=2\n");
    // Lines starting with @ become size messages of kind, width and height. 70000 is past the
    // 16384 limit the harness checks after all lines, and the NewLighting line sits between two
    // size messages.
    seeds.Add("SizeMessages.txt", "@0 1000 700\n@1 640 480\n@0 0 0\n@2 10 300\n@0 -5 200\n@0 70000 70000\n"
                                  "NewLighting=1\n@0 800 600\n");
    return 0;
}
