#include "editor/krFilesWrittenTogether.h"

#include "engine/core/io/krFile.h"

#include <memory>

namespace
{

krString TemporaryName(const krString& name)
{
    return krString::Format(u"%ls.tmp", name);
}

} // namespace

bool WriteFilesTogether(const std::vector<krFileToWrite>& files, krString& whyNot)
{
    for (const krFileToWrite& file : files)
    {
        const std::unique_ptr<krWriteStream> stream = OpenFileWrite(TemporaryName(file.name), -1);
        stream->Write(file.bytes.data(), int32_t(file.bytes.size()));
        stream->Flush();
        if (stream->HasFailed())
        {
            whyNot = krString::Format(u"%ls could not be written", TemporaryName(file.name));
            return false;
        }
    }
    for (const krFileToWrite& file : files)
        if (!RenameFile(TemporaryName(file.name), file.name))
        {
            whyNot = krString::Format(u"%ls could not take the old file's place", TemporaryName(file.name));
            return false;
        }
    return true;
}
