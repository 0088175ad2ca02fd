#pragma once
// The working folder of one in-process run of the program body: a fresh
// temporary folder made current, gone afterwards with what the run wrote.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class krProgramRunFolder
{
public:
    krProgramRunFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ruvex-start-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~krProgramRunFolder()
    {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
    }
    krProgramRunFolder(const krProgramRunFolder&) = delete;
    krProgramRunFolder& operator=(const krProgramRunFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // A file below the folder, its folders made.
    void Write(const std::filesystem::path& relative, const std::string& bytes) const
    {
        const std::filesystem::path path = path_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// Autoexec.lua lines that keep a run's intro movie from playing: the game's
// start commands, the movie's among them, are registered after Autoexec.lua
// has run, so the movie is silenced as GameInit starts.
inline constexpr const char* kIntroMovieSilenced = R"(local demoGameInit = GameInit
function GameInit()
    PlayMovie = function(name) end
    demoGameInit()
end
)";
