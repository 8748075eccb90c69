#pragma once
// The phases of the prosthetic work under a certificate: the nine phases that can
// be added, the question before a phase of fixed work, and the overview of a
// certificate with its phases.
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace prosthetics {

// The items of the phase list: the code, a tab, the text.
QStringList phaseItems();

// A phase as an item adds it: the code and the text without blanks around them.
struct PhaseEntry {
    QString code;
    QString text;
};
PhaseEntry phaseOfItem(const QString& item);

// The phases of fixed work (codes ending in a digit above 6) ask before they go
// onto a certificate that holds neither of the two removable aids 52342 and 52344.
bool asksBeforeAdding(const QString& item, const std::array<QString, 6>& aidCodes);
QString fixedWorkQuestion(const QString& item);

// The overview of a certificate and its phases, one line each.
struct OverviewCertificate {
    QString practiceName;
    QString patient;
    QString mb;
    QString number;
    std::array<QString, 6> codes;
    std::array<QString, 6> quantities;
};
struct OverviewPhase {
    QString date, code, text;  // as the phase list shows them
};
QStringList phaseOverview(const OverviewCertificate& c, const std::vector<OverviewPhase>& phases);

}  // namespace prosthetics
