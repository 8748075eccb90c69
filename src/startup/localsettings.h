#pragma once
// Settings of this installation that the databases do not hold: where the
// fiscalisation program keeps its database, the web addresses the program
// opens (the anti-ransomware tool of the customisation window, the insurer's
// supplementary-card check, the maker's contact page), and the maker's name,
// telephone, web address and e-mail that the start window shows. They live in
// the optional file
// Postavke.ini of the program folder; none has a default beyond what its reader
// says, and a setting that is missing or empty reads as the empty text.
//
//   [Kasnor]
//   Mapa=/home/ordinacija/Kasnor1
//   [Poveznice]
//   Antiransomware=https://...
//   ProvjeraIskaznice=https://.../provjera_iskaznice.htm
//   Kontakt=https://...
//   CroatiaOsiguranje=https://...
//   HZZOStatusOsiguranja=https://...
//   HZZOPortal=https://...
//   ENarucivanje=host
//   ENarucivanjeTest=host
//   AgencijaZaLijekove=https://... (the medicines agency, its drug search)
//   [Kovra]
//   MapaPreuzimanja=... (the companion's download folder; by default "release")
//   [Pelko]
//   Naziv=...
//   Telefon=...
//   Web=...
//   Email=...
#include <QString>

namespace startup {

inline constexpr const char* localSettingsFile = "Postavke.ini";

// The setting's text ("Kasnor/Mapa"); empty when not set.
QString localSetting(const QString& key);

namespace settingkey {
inline constexpr const char* fiscalFolder = "Kasnor/Mapa";
inline constexpr const char* antiRansomware = "Poveznice/Antiransomware";
inline constexpr const char* cardCheckPage = "Poveznice/ProvjeraIskaznice";
inline constexpr const char* contactPage = "Poveznice/Kontakt";
// The web addresses (without path) of Croatia osiguranje and of the national
// insurer, whose pages check a supplementary card and the status of insurance.
inline constexpr const char* croatiaInsurerSite = "Poveznice/CroatiaOsiguranje";
inline constexpr const char* insuranceStatusSite = "Poveznice/HZZOStatusOsiguranja";
// The secure address of the national health network's portal (without its path).
inline constexpr const char* insurerPortalSite = "Poveznice/HZZOPortal";
// The host names of the national e-booking application and of the insurer's test
// server for it (scheme, port and path are the program's).
inline constexpr const char* eBookingHost = "Poveznice/ENarucivanje";
inline constexpr const char* eBookingTestHost = "Poveznice/ENarucivanjeTest";
// The folder into which the companion downloads the insurer's lists; only a file in
// it is taken over. Relative to the program folder unless absolute.
inline constexpr const char* companionDownloads = "Kovra/MapaPreuzimanja";
inline constexpr const char* makerName = "Pelko/Naziv";
inline constexpr const char* makerTelephone = "Pelko/Telefon";
inline constexpr const char* makerWeb = "Pelko/Web";
inline constexpr const char* makerMail = "Pelko/Email";
}  // namespace settingkey

}  // namespace startup
