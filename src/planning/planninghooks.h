#pragma once

#include "records/planning.h"
#include "records/record.h"

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <filesystem>
#include <functional>

class QWidget;

namespace planning {

// What the board needs from windows above it, handed in at start-up by the
// program (src/app), so that the board and the windows that open it never
// include each other.

// An agreement chosen on the board, read afresh from its year file.
struct AgreementToOpen {
    std::filesystem::path file;
    QString year;
    std::size_t position = 0;
    records::Record record;
};

// Puts the agreement into the agreement editor at its position, as a search
// retrieval does, and brings the editor up over `caller`'s window.
using AgreementOpener = std::function<void(QWidget *caller, const AgreementToOpen &agreement)>;
// Opens the board's help topic over `caller`.
using HelpOpener = std::function<void(QWidget *caller)>;

void setAgreementOpener(AgreementOpener opener);
void setHelpOpener(HelpOpener opener);
const AgreementOpener &agreementOpener();
const HelpOpener &helpOpener();

// The moment the board reads as now: the machine's clock, unless a test has
// set a clock of its own (an empty one gives the machine's back).
using Clock = std::function<QDateTime()>;
void setClock(Clock clock);
QDateTime currentMoment();
records::Now currentNow();

} // namespace planning
