#pragma once
// The administrator's password of the practice: the one key of every operation that
// only the program's administrator may run (the customisation's administration
// frame, the viewing lock of the portal's results, the drawers' locked operations).
#include <QString>

namespace core {

inline const QString administratorPassword = QStringLiteral("482604");

// The typed text is the administrator's password, exactly (nothing trimmed).
inline bool isAdministratorPassword(const QString& typed) { return typed == administratorPassword; }

}  // namespace core
