#pragma once
// Streams over disk files, made by the disk-folder file system (krFolderFS).
#include "engine/core/io/krReadStream.h"
#include "engine/core/io/krWriteStream.h"

#include <memory>

namespace os
{
class File;
}

class krFileReadStream : public krReadStream
{
public:
    // Opens the trimmed path; size -1 when it is not a readable file. With output
    // files on, the file is also copied below "Output\".
    explicit krFileReadStream(const krString& path);
    // A file the system opened already, named path.
    krFileReadStream(const krString& path, std::unique_ptr<os::File> file);
    ~krFileReadStream() override;

    bool IsOpen() const { return file_ != nullptr; }
    int32_t Tell() const override;

protected:
    int32_t ReadBytes(void* buffer, int32_t count) override;
    bool SeekTo(int32_t position) override;

private:
    void CopyToOutput();

    std::unique_ptr<os::File> file_;
};

class krFileWriteStream : public krWriteStream
{
public:
    // Creates the file "WritePath" + the path (trimmed, '/' turned into '\'),
    // making missing folders. The name and its full form go to standard output.
    // A name that is absolute or has a ".." component is refused with a console
    // line; the stream is then not open and everything written to it is lost.
    explicit krFileWriteStream(const krString& path);
    // A file the system made already, named path.
    krFileWriteStream(const krString& path, std::unique_ptr<os::File> file);
    ~krFileWriteStream() override;

    bool IsOpen() const override { return file_ != nullptr; }
    int32_t Tell() const override;
    // 0 when the bytes reached the system.
    int32_t Flush() override;
    int32_t Sync() override;
    krString GetFailureReason() const override;

protected:
    int32_t WriteBytes(const void* buffer, int32_t count) override;
    int32_t End() const override;
    bool SeekTo(int32_t position) override;

private:
    std::unique_ptr<os::File> file_;
};
