/*
 * Splits the command line at spaces, turns name=value tokens into configuration variables, and
 * acts on the start-up switches. RunCommandLine calls these in that order, so every variable is
 * set before any switch acts or any service runs.
 */
#include "engine/app/program/krCommandLine.h"

#include "engine/app/service/krService.h"
#include "engine/core/config/krVariables.h"
#include "platform/os/ProgramFolder.h"
#include "platform/os/WorkingFolder.h"

#include <string_view>

krStringArray SplitCommandLine(const krString& line)
{
    krStringArray tokens;
    const std::u16string_view text = line.View();
    size_t start = 0;
    for (;;)
    {
        const size_t space = text.find(u' ', start);
        if (space == std::u16string_view::npos)
        {
            tokens.emplace_back(text.substr(start));
            return tokens;
        }
        tokens.emplace_back(text.substr(start, space - start));
        start = space + 1;
    }
}

void SetCommandLineVariables(const krStringArray& tokens)
{
    for (const krString& token : tokens)
    {
        const int32_t equals = token.FindChar(u'=');
        // For example, "ResX=800" sets ResX to "800", and "a=b=c" sets a to "b=c". A token whose
        // search result equals its length is skipped.
        if (equals == token.Length()) continue;
        krVariables.Set(token.Substring({0, equals}), token.SubstringFrom(equals + 1));
    }
}

bool HandleCommandLine(const krStringArray& tokens)
{
    static constexpr std::u16string_view kService = u"Service=";
    // Set once a service reports that it ran the body; any later "Service=" token is then passed
    // over.
    bool bodyRan = false;
    for (const krString& token : tokens)
    {
        if (token.EndsWithW(u".lua")) continue;
        if (token.StartsWithW(u"OutputFiles=1"))
            SetOutputFiles(true);
        else if (token.StartsWithW(u"ForcePath=1"))
            // A program folder that cannot be read changes nothing.
            os::SetWorkingFolder(os::GetProgramFolder());
        else if (token.StartsWithW(kService.data()) && !bodyRan)
            bodyRan = RunAsService(token.SubstringFrom(int32_t(kService.size())));
    }
    return !bodyRan;
}
