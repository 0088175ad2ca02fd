// Handing printed pages to the printing service (CUPS).
#include "platform/ui/Printing.h"

#include "platform/ui/Services.h"

#include <cups/cups.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace ui
{
namespace
{

void PrintingMessage(const std::string& text)
{
    // Each failure is shown to the user in a warning box captioned Print.
    MessageBox(text, "Print", kMbOk | kMbIconExclamation);
}

// The document in a fresh file of the temporary folder, made only for us;
// empty when it could not be made.
std::string WriteToTemporaryFile(const std::vector<PrintPage>& pages)
{
    const char* folder = std::getenv("TMPDIR");
    // mkstemps replaces the six X's, and the suffix length 4 leaves ".pdf" intact; TMPDIR is used
    // unless it is unset or empty.
    std::string path = std::string(folder && *folder ? folder : "/tmp") + "/ruvex-print-XXXXXX.pdf";
    const int file = mkstemps(path.data(), 4);
    if (file < 0) return {};
    // Only the name is needed, because WritePrintDocument opens the path itself through cairo.
    close(file);
    if (WritePrintDocument(pages, path)) return path;
    // A partly written file is removed, and the empty result tells the caller that it failed.
    std::remove(path.c_str());
    return {};
}

} // namespace

PrintOutcome PrintPages(const std::vector<PrintPage>& pages, const std::string& title)
{
    // A null name and instance ask for the default destination.
    cups_dest_t* destination = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!destination)
    {
        PrintingMessage("No printer is available.");
        return PrintOutcome::NoPrinter;
    }
    PrintOutcome outcome = PrintOutcome::Failed;
    const std::string path = WriteToTemporaryFile(pages);
    if (path.empty())
        PrintingMessage("The pages could not be prepared for printing.");
    else if (cupsPrintFile2(CUPS_HTTP_DEFAULT, destination->name, path.c_str(), title.c_str(),
                            destination->num_options, destination->options) == 0)
        PrintingMessage(std::string("The printer did not take the pages: ") + cupsLastErrorString());
    else
        outcome = PrintOutcome::Printed;
    // The temporary file is removed whatever the outcome.
    if (!path.empty()) std::remove(path.c_str());
    cupsFreeDests(1, destination);
    return outcome;
}

} // namespace ui
