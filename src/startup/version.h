#pragma once
// The program's version as the start window shows it: the version number at
// characters 7 to 11 (compared with the newest version that the maker announces)
// and the date of this release.
namespace startup {
inline constexpr char versionCaption[] = "Ver.  7.8.1   12.12.26";
}  // namespace startup
