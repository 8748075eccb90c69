#pragma once
// Settings of this installation that the databases do not hold: where the
// fiscalisation program keeps its database, and the web addresses the program
// opens (the anti-ransomware tool of the customisation window, the insurer's
// supplementary-card check). They live in the optional file
// Postavke.ini of the program folder; none has a default beyond what its reader
// says, and a setting that is missing or empty reads as the empty text.
//
//   [Kasnor]
//   Mapa=/home/ordinacija/Kasnor1
//   [Poveznice]
//   Antiransomware=https://...
//   ProvjeraIskaznice=https://.../provjera_iskaznice.htm
#include <QString>

namespace startup {

inline constexpr const char* localSettingsFile = "Postavke.ini";

// The setting's text ("Kasnor/Mapa"); empty when not set.
QString localSetting(const QString& key);

namespace settingkey {
inline constexpr const char* fiscalFolder = "Kasnor/Mapa";
inline constexpr const char* antiRansomware = "Poveznice/Antiransomware";
inline constexpr const char* cardCheckPage = "Poveznice/ProvjeraIskaznice";
}  // namespace settingkey

}  // namespace startup
