// Seeds of UserDirsFuzz: "user-dirs.dirs" files in the forms the desktop
// writes and users edit: quoted "$HOME"-relative and absolute folders,
// escapes, comments, blanks around the sign, and a file without the entry.
#include "fuzz/support/SeedFolder.h"

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    seeds.Add("home-relative", "# the desktop keeps this file\n"
                               "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                               "XDG_MUSIC_DIR=\"$HOME/Music\"\n");
    seeds.Add("absolute", "XDG_MUSIC_DIR=\"/srv/media/music\"\n");
    seeds.Add("quoted with escapes", "  XDG_MUSIC_DIR = \"$HOME/My \\\"Songs\\\\\"\n");
    seeds.Add("home itself", "XDG_MUSIC_DIR=\"$HOME\"\nXDG_MUSIC_DIR=\"$HOME/\"\n");
    seeds.Add("missing", "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n");
    seeds.Add("unquoted and relative", "XDG_MUSIC_DIR=$HOME/Music\nXDG_MUSIC_DIR=\"Music\"\n");
    seeds.Add("unterminated", "XDG_MUSIC_DIR=\"$HOME/Mus");
    return 0;
}
