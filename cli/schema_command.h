#pragma once

// kvarnel-diff --schema LEFT RIGHT: reads both schemas, compares them and prints every finding,
// as text lines (Hungarian) or as one JSON document.

#include "schema/schema_compare.h"

#include "schema/model.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvarnel::ib {
class IBDatabase;
}  // namespace kvarnel::ib

namespace kvarnel::schema {

// Reads LEFT and RIGHT at the same time (each through its own connection, read in one snapshot
// and disconnected), prints the findings on `out`, a failure on `err` as "Kvarnel: <message>":
// LEFT's when both fail. Returns 0 when there is no finding, 1 when there is one, 2 on a
// failure. Paths are used as given.
int RunSchemaCommand(const std::string& left, const std::string& right, bool json,
                     std::ostream& out, std::ostream& err);

// The report's line of one finding.
std::string FindingLine(const Finding& finding);

// The JSON document of a comparison: the paths, every finding with its line, the failure.
std::string FindingsJson(const std::string& left, const std::string& right,
                         const std::vector<Finding>& findings, const std::string* failure);

// Both databases' schemas, read at the same time, each through an attachment of its own. A
// failure is LEFT's when its reading failed, else RIGHT's, and names the database. With
// keepLeft, LEFT's attachment is not closed but handed over there, connected, when both
// readings succeeded (else it is closed).
std::pair<Model, Model> ReadBothSchemas(const std::string& left, const std::string& right,
                                        std::unique_ptr<ib::IBDatabase>* keepLeft = nullptr);

// The text as a JSON string literal, quotes included.
std::string JsonString(const std::string& text);

}  // namespace kvarnel::schema
