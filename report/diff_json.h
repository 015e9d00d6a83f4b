#pragma once

// kvarnel-diff's JSON document: the two sides, each pass's findings with their report lines,
// the warnings shown and the failure that ended the command.

#include "core/finding.h"
#include "core/side.h"

#include <optional>
#include <string>
#include <vector>

namespace kvarnel {

struct DiffRecord {
    struct Pass {
        Side side;
        std::vector<Finding> findings;
    };
    struct Message {
        Side side;
        std::string text;
    };

    std::string leftPath;
    std::string rightPath;
    std::vector<Pass> passes;  // the passes that began, in order
    std::vector<Message> warnings;
    std::optional<Message> failure;
};

// The document, indented, UTF-8, ending in a line break.
std::string DiffJson(const DiffRecord& record);

}  // namespace kvarnel
