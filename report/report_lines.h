#pragma once

// The lines of a comparison report and the texts of its warning boxes, exactly as the users know
// them. T is a table name, F a field name, a and b the file names of databases A and B.

#include "core/finding.h"

#include <string>

namespace kvarnel::report {

inline constexpr const char* kSeparator = "_______________________________";
inline constexpr const char* kFooter = "Táblák összehasonlítása kész...";
inline constexpr const char* kWarningCaption = "FIGYELEM";
inline constexpr const char* kNotBothChosen = "Nincs mindkét GDB kiválasztva!!!";
inline constexpr const char* kSameDatabase = "A két GDB nem lehet ugyanaz!!!";

inline constexpr const char* kHeaderStart = "Táblák összehasonlítása ";
inline constexpr const char* kHeaderEnd = ".......";

inline std::string Header(const std::string& a, const std::string& b) {
    return kHeaderStart + a + " -> " + b + kHeaderEnd;
}
inline std::string MissingTable(const std::string& t, const std::string& a) {
    return t + " tábla hiányzik a " + a + " adatbázisból.";
}
inline std::string MissingField(const std::string& f, const std::string& t) {
    return " ----  " + f + " mező hiányzik a " + t + " táblából.";
}
inline std::string TypeDiffers(const std::string& f, const std::string& t) {
    return " >>>>  " + f + " mezők adatípusa eltérő a(z) " + t + " táblákban.";
}
inline std::string LengthDiffers(const std::string& f, const std::string& t) {
    return " >>>>  " + f + " karakter típusú mezők adathossza eltérő a(z) " + t + " táblákban.";
}
inline std::string TableUnreadable(const std::string& t) {
    return t +
           " táblák tulajdonosa valószínű nem KORVENT, ezért a tartalom nem kerül megvizsgálásra.";
}

}  // namespace kvarnel::report

namespace kvarnel {

// The report line of the finding, exactly as the pane shows it.
std::string ReportLine(const Finding& finding);

}  // namespace kvarnel
