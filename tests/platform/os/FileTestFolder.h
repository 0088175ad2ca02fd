#pragma once
// A fresh folder under the system's temporary folder for one test, removed with
// everything in it when the test ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

class FileTestFolder
{
public:
    FileTestFolder()
    {
        std::random_device seed;
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        const std::string leaf = std::string("ruvex-") + (test ? test->name() : "test") + "-" +
                                 std::to_string(seed()) + "-" + std::to_string(seed());
        root_ = std::filesystem::temp_directory_path() / leaf;
        std::filesystem::create_directories(root_);
    }
    ~FileTestFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    FileTestFolder(const FileTestFolder&) = delete;
    FileTestFolder& operator=(const FileTestFolder&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    // The root as a disk path text ending with '/'.
    std::string Prefix() const { return root_.string() + "/"; }
    std::string Path(const std::string& relative) const { return (root_ / relative).string(); }

    // Writes a file, making its folders.
    void Write(const std::string& relative, const std::string& bytes) const
    {
        const auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void MakeFolder(const std::string& relative) const
    {
        std::filesystem::create_directories(root_ / relative);
    }
    // The file's bytes; "<missing>" when there is none.
    std::string Read(const std::string& relative) const
    {
        std::ifstream in(root_ / relative, std::ios::binary);
        if (!in) return "<missing>";
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path root_;
};
