/*
 * Holds the process-wide hooks in function-local statics, each created empty on first use. The
 * setters replace the stored function, and the getters return it by reference, so callers must
 * check it before calling.
 */
#include "planning/planninghooks.h"

#include "planning/planningtexts.h"

namespace planning {

namespace {

AgreementOpener &openerSlot()
{
    static AgreementOpener opener;
    return opener;
}

HelpOpener &helpSlot()
{
    static HelpOpener opener;
    return opener;
}

Clock &clockSlot()
{
    static Clock clock;
    return clock;
}

} // namespace

void setAgreementOpener(AgreementOpener opener) { openerSlot() = std::move(opener); }
void setHelpOpener(HelpOpener opener) { helpSlot() = std::move(opener); }
const AgreementOpener &agreementOpener() { return openerSlot(); }
const HelpOpener &helpOpener() { return helpSlot(); }

void setClock(Clock clock) { clockSlot() = std::move(clock); }

// Falls back to the machine's clock whenever the stored clock is empty.
QDateTime currentMoment() { return clockSlot() ? clockSlot()() : QDateTime::currentDateTime(); }

records::Now currentNow() { return nowOf(currentMoment()); }

} // namespace planning
