/*
 * Fills the client card report from a record and runs its print window. fillClientCard writes each
 * visible field and the print date into the template's text objects. TfrmPrintClient loads the
 * template, fills it from the editor's collected record and prints it.
 */
#include "clients/clientcard.h"

#include "clients/clienteditor.h"
#include "records/layout.h"
#include "report/reportoutput.h"
#include "ui/dialogs/dialogs.h"
#include "ui/qtext.h"
#include "ui/widgets/appearance.h"

namespace clients {

using namespace report;

void fillClientCard(Report &report, const records::Record &client, const QDateTime &printed)
{
    report.page(0).setOrientation(Orientation::Portrait);
    // The attachment labels travel in the record too, but are not printed.
    for (const records::FieldDef &f : client.layout().fields()) {
        if (f.kind == records::FieldKind::Hidden)
            continue;
        report.textObject(QStringLiteral("txt") + ui::toQt(f.name)).setText(ui::toQt(client.text(f.name)));
    }
    report.textObject(QStringLiteral("txtCalce")).setText(ui::printedLine(printed));
}

TfrmPrintClient::TfrmPrintClient(TfrmClients *editor)
    : DocumentDialog({QStringLiteral("TfrmPrintClient"), QStringLiteral(" Print"), QStringLiteral("imgLogo01"),
                      QStringLiteral(":/artwork/explain_print.svg"), QStringLiteral("Print"), QColor(0x46, 0x82, 0xB4)},
                     editor),
      m_clientEditor(editor)
{ }

void TfrmPrintClient::btnStampaClick()
{
    try {
        // m_clientEditor is a QPointer, so it reads null once the editor window is destroyed; the
        // throw sends that case through the same failure message as a bad template.
        if (!m_clientEditor)
            throw ReportError(QStringLiteral("The client editor is gone."));
        // The template is loaded afresh on every click, so a repeated attempt starts from the
        // unfilled layout.
        Report report = Report::load(m_template);
        fillClientCard(report, m_clientEditor->engine()->collect(), QDateTime::currentDateTime());
        printReport(this, prepare(report));
    } catch (const std::exception &failure) {
        ui::showFailure(this, failure);
        return;
    }
    accept();
}

void printClientCard(TfrmClients *editor) { ui::runUseWindow(new TfrmPrintClient(editor)); }

} // namespace clients
