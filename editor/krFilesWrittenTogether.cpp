#include "editor/krFilesWrittenTogether.h"

#include "engine/core/io/krFileReplacement.h"

#include <memory>
#include <string>
#include <string_view>

namespace
{

// Puts back the old files of the first count files, last first; the reason
// then names the files that still hold their new bytes.
void PutBack(std::vector<std::unique_ptr<krPreviousFile>>& previous, size_t count,
             const std::vector<krFileToWrite>& files, krString& whyNot)
{
    for (size_t i = count; i-- > 0;)
        if (!previous[i]->PutBack())
            whyNot = krString::Joined(
                {whyNot.View(), u"; ", files[i].name.View(), u" holds the new version already"});
}

} // namespace

bool WriteFilesTogether(const std::vector<krFileToWrite>& files, krString& whyNot)
{
    std::vector<std::unique_ptr<krNewFile>> written;
    for (const krFileToWrite& file : files)
    {
        written.push_back(
            std::make_unique<krNewFile>(file.name, file.bytes.data(), int32_t(file.bytes.size())));
        if (!written.back()->IsWritten())
        {
            whyNot = krString::Joined({file.name.View(), u": ", written.back()->GetFailure().View()});
            return false;
        }
    }
    // The last file's place is taken last: only the ones before it may need putting back.
    std::vector<std::unique_ptr<krPreviousFile>> previous;
    for (size_t i = 0; i + 1 < files.size(); ++i)
        previous.push_back(std::make_unique<krPreviousFile>(files[i].name));
    for (size_t i = 0; i < files.size(); ++i)
    {
        if (written[i]->TakePlace()) continue;
        whyNot = krString::Joined({files[i].name.View(), u": ", written[i]->GetFailure().View()});
        PutBack(previous, i, files, whyNot);
        return false;
    }
    return true;
}
