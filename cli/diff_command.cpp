#include "cli/diff_command.h"

#include "cli/console_window.h"
#include "core/errors.h"
#include "compare/compare_structure.h"
#include "report/diff_json.h"
#include "report/error_text.h"
#include "core/text_escape.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <ostream>
#include <sstream>
#include <system_error>
#include <thread>

namespace kvarnel {

namespace {

// Both panes as kvarnel-diff prints them; false when the stream refused any of it. No lock is
// held while writing: a stop signal ends the process even while the write waits on a reader.
bool PrintPanes(const ConsoleWindow& window, std::ostream& out) {
    errno = 0;
    for (const auto& line : window.Pane(Side::Left)) out << EscapeControls(line) << '\n';
    out << '\n';
    for (const auto& line : window.Pane(Side::Right)) out << EscapeControls(line) << '\n';
    out << std::flush;
    return static_cast<bool>(out);
}

// The report as one JSON document; false when the stream refused any of it.
bool PrintJson(const ConsoleWindow& window, const std::string& leftPath,
               const std::string& rightPath, const std::optional<DiffRecord::Message>& failure,
               std::ostream& out) {
    DiffRecord record{leftPath, rightPath, {}, {}, failure};
    for (const Side pass : window.PassesBegun()) {
        record.passes.push_back({pass, window.FindingsOf(pass)});
    }
    for (const auto& box : window.Boxes()) record.warnings.push_back({box.pass, box.text});
    const std::string json = DiffJson(record);
    errno = 0;
    out.write(json.data(), static_cast<std::streamsize>(json.size()));
    out << std::flush;
    return static_cast<bool>(out);
}

}  // namespace

std::string FailureText(const std::exception& failure) {
    std::string place;
    if (const auto* own = dynamic_cast<const Exception*>(&failure);
        own != nullptr && !own->PlaceDatabase().empty()) {
        place = own->PlaceDatabase() + ": ";
        if (!own->PlaceTable().empty()) place += own->PlaceTable() + ": ";
    }
    return place + StandardErrorText(UnixLineEnds(FailureMessage(failure)));
}

void PrintFailure(const std::exception& failure, std::ostream& err) {
    err << kApplicationTitle << ": " << FailureText(failure) << '\n' << std::flush;
}

DiffStatus DiffExitStatus(bool failed, int boxesShown, int findings) {
    if (failed || boxesShown > 0) return kTrouble;
    return findings > 0 ? kDifferences : kNoDifferences;
}

DiffStatus RunDiffCommand(DatabaseConnection& IBDatabase1, DatabaseConnection& IBDatabase2,
                          const std::string& leftPath, const std::string& rightPath,
                          std::ostream& out, std::ostream& err, const DiffOptions& options,
                          SecondPassConnections* secondPass) {
    ConsoleWindow window(leftPath, rightPath, err, options.verbose);
    NameList ListBox1, ListBox2, ListBox3, ListBox4;
    ComparisonComponents c{window,   IBDatabase1, IBDatabase2, ListBox1,
                           ListBox2, ListBox3,    ListBox4};

    // The right pass on connections of its own, begun once the left pass has listed both
    // databases' tables (its header is written then) and run while the left pass walks them.
    // Its lines for stderr wait until the left pass is over, so that they come in the order of
    // the passes; when the left pass fails, the right pass's work is dropped unseen.
    std::ostringstream secondErr;
    ConsoleWindow secondWindow(leftPath, rightPath, secondErr, options.verbose);
    NameList secondBox1, secondBox2, secondBox3, secondBox4;
    std::optional<ComparisonComponents> second;
    if (secondPass != nullptr && !options.sequential) {
        second.emplace(ComparisonComponents{secondWindow, secondPass->IBDatabase1,
                                            secondPass->IBDatabase2, secondBox1, secondBox2,
                                            secondBox3, secondBox4});
    }
    std::thread secondThread;
    std::exception_ptr secondFailure;
    if (second) {
        window.OnFirstLine([&] {
            try {
                secondThread = std::thread([&] {
                    try {
                        CompareStructure(*second, rightPath, leftPath, Side::Right);
                    } catch (...) {
                        secondFailure = std::current_exception();
                    }
                });
            } catch (const std::system_error&) {
                // No thread to be had: the right pass follows the left one, as without a
                // second pair.
            }
        });
    }

    std::exception_ptr failure;
    try {
        CompareStructure(c, leftPath, rightPath, Side::Left);
    } catch (...) {
        failure = std::current_exception();
    }
    const bool overlapped = secondThread.joinable();
    if (overlapped) secondThread.join();
    if (!failure) {
        if (overlapped) {
            window.AdoptPass(secondWindow, Side::Right);
            err << secondErr.str() << std::flush;
            failure = secondFailure;
        } else {
            try {
                CompareStructure(c, rightPath, leftPath, Side::Right);
            } catch (...) {
                failure = std::current_exception();
            }
        }
    }

    // What ended the command, if anything, with the pane of the pass it ended; its message as
    // the error box shows it, empty for a failure shown nowhere.
    std::optional<DiffRecord::Message> failed;
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& ended) {
            failed = DiffRecord::Message{window.CurrentPass(), {}};
            if (!IsSilentFailure(ended)) {
                failed->text = FailureText(ended);
                PrintFailure(ended, err);
            }
        }
    }

    const bool printed = options.format == DiffFormat::Json
                             ? PrintJson(window, leftPath, rightPath, failed, out)
                             : PrintPanes(window, out);
    if (!printed) {
        const int error = errno;
        err << kApplicationTitle << ": A jelentés nem írható ki a szabványos kimenetre"
            << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << ".\n"
            << std::flush;
        return kTrouble;
    }
    return DiffExitStatus(failed.has_value(), window.BoxesShown(), window.Findings());
}

}  // namespace kvarnel
