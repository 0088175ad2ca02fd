#include "editor/krFilesWrittenTogether.h"

#include "engine/core/io/krFile.h"

#include <memory>
#include <utility>

namespace
{

krString TemporaryName(const krString& name)
{
    return krString::Format(u"%ls.tmp", name);
}

} // namespace

bool WriteFilesTogether(const std::vector<krFileToWrite>& files, krString& whyNot)
{
    // Temporaries not yet in their file's place go again when anything fails.
    const auto fail = [&files, &whyNot](size_t from, krString reason)
    {
        for (size_t i = from; i < files.size(); ++i)
            RemoveWrittenFile(TemporaryName(files[i].name));
        whyNot = std::move(reason);
        return false;
    };
    for (const krFileToWrite& file : files)
    {
        const std::unique_ptr<krWriteStream> stream = OpenFileWrite(TemporaryName(file.name), -1);
        stream->Write(file.bytes.data(), int32_t(file.bytes.size()));
        if (stream->Sync() != 0 || stream->HasFailed())
            return fail(0, krString::Format(u"%ls could not be written", TemporaryName(file.name)));
    }
    for (size_t i = 0; i < files.size(); ++i)
        if (!RenameFile(TemporaryName(files[i].name), files[i].name))
            return fail(i, krString::Format(u"%ls could not take the old file's place",
                                            TemporaryName(files[i].name)));
    return true;
}
