#pragma once

// The name rules of a locale, by Qt's collator and Unicode case folding: what the programs put
// in force at start-up (core/name_collation.h).

#include "core/name_collation.h"

#include <QLocale>

#include <memory>

namespace kvarnel {

// Orders by the locale's collation ignoring letter case; compares ignoring case by Unicode.
std::shared_ptr<const NameCollation> LocaleNameCollation(const QLocale& locale);

// Puts the default locale's rules (QLocale()) in force for the process.
void UseUserLocaleNames();

}  // namespace kvarnel
