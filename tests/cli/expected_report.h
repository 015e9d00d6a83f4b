#pragma once

// What kvarnel-diff prints for a pair: both panes, with their headers, separators and footers
// around the lines each pass found.

#include "report/report_lines.h"

#include <string>
#include <vector>

namespace kvarnel::testing {

inline std::string ExpectedReport(const std::string& a, const std::string& b,
                                  const std::vector<std::string>& leftLines,
                                  const std::vector<std::string>& rightLines) {
    auto pane = [](const std::string& x, const std::string& y,
                   const std::vector<std::string>& lines) {
        std::string text = report::Header(x, y) + "\n" + report::kSeparator + "\n";
        for (const auto& line : lines) text += line + "\n";
        return text + report::kSeparator + "\n" + report::kFooter + "\n";
    };
    return pane(a, b, leftLines) + "\n" + pane(b, a, rightLines);
}

}  // namespace kvarnel::testing
