/*
 * Holds the desktop implementation of the dialog interface and the helpers around it.
 * Dialogs::instance hands out whichever implementation is installed and falls back to a static
 * DesktopDialogs. The shorthands at the end route every message through it. File filters written
 * the Windows way are rewritten by qtFileFilter and paired with their captions by qtNameFilters,
 * and prepareFileDialog then gives them to a QFileDialog. shellTarget decides whether a shell-open
 * command becomes a web or mail-to URL or a local file before QDesktopServices opens it.
 */
#include "ui/dialogs/dialogs.h"

#include "ui/qtext.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

namespace ui {

namespace {

// The installed implementation, which is not owned. Null means the desktop one is used.
Dialogs *g_installed = nullptr;

// Messages keep their own line breaks ("\n\r\n\r" or "\r\n\r\n"); a box
// shows a carriage return as nothing, so only the line feeds remain.
QString displayText(const QString &text)
{
    // For example, "A\r\n\r\nB" becomes "A\n\nB".
    QString shown = text;
    shown.remove(QLatin1Char('\r'));
    return shown;
}

QString unquoted(const QString &target)
{
    // This strips one pair of surrounding double quotes. A lone quote, or a quote at one end only,
    // stays.
    if (target.size() >= 2 && target.startsWith(QLatin1Char('"')) && target.endsWith(QLatin1Char('"')))
        return target.mid(1, target.size() - 2);
    return target;
}

} // namespace

// Filters are written the Windows way, "JPEG (*.jpg; *.jpeg)"; Qt's dialogs
// split the patterns on blanks only, so "*.jpg;" would match nothing. And
// "*.*" means every file on Windows only: elsewhere it wants a dot in the
// name, so it becomes "*".
QString qtFileFilter(const QString &filter)
{
    // For example, "JPEG (*.jpg; *.jpeg)" yields the patterns "*.jpg; *.jpeg". The semicolons
    // become blanks, the text splits into *.jpg and *.jpeg, and it is rejoined as "JPEG (*.jpg
    // *.jpeg)".
    QStringList entries = filter.split(QStringLiteral(";;"));
    for (QString &entry : entries) {
        const qsizetype open = entry.lastIndexOf(QLatin1Char('('));
        const qsizetype close = entry.lastIndexOf(QLatin1Char(')'));
        // An entry with no closing parenthesis after its last opening one is kept as written.
        if (open < 0 || close < open)
            continue;
        QString patterns = entry.mid(open + 1, close - open - 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QStringList split = patterns.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (QString &pattern : split) {
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        // The caption up to "(" and the text from ")" on are kept, and only the patterns change.
        // Since no ";;" is added, the number of entries stays the same.
        entry = entry.left(open + 1) + split.join(QLatin1Char(' ')) + entry.mid(close);
    }
    return entries.join(QStringLiteral(";;"));
}

QStringList qtNameFilters(const QString &filter)
{
    const QStringList written = filter.split(QStringLiteral(";;"));
    // This splits the same way as the written filter and has one entry for each written entry, so
    // index k pairs them.
    const QStringList matched = qtFileFilter(filter).split(QStringLiteral(";;"));
    QStringList out;
    for (qsizetype k = 0; k < written.size(); ++k) {
        const QString caption = written[k].trimmed();
        // Blank entries, such as the one an empty filter gives, add nothing. An empty result
        // leaves the dialog's filters unset.
        if (caption.isEmpty())
            continue;
        // Qt reads the patterns in the last parentheses of an entry, and an
        // entry without them as patterns itself.
        const QString &entry = matched[k];
        const qsizetype open = entry.lastIndexOf(QLatin1Char('('));
        const qsizetype close = entry.lastIndexOf(QLatin1Char(')'));
        const QString patterns = open < 0 || close < open ? entry.simplified() : entry.mid(open + 1, close - open - 1);
        // For example, "All files (*.*)" becomes "All files (*.*) (*)".
        out.append(caption + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return out;
}

Dialogs::~Dialogs() = default;

Dialogs &Dialogs::instance()
{
    // Built on first use, it lives until the program ends.
    static DesktopDialogs desktop;
    return g_installed ? *g_installed : desktop;
}

void Dialogs::install(Dialogs *dialogs) { g_installed = dialogs; }

Answer DesktopDialogs::message(QWidget *parent, MessageKind kind, const QString &text, Buttons buttons)
{
    QMessageBox box(parent);
    switch (kind) {
    case MessageKind::Warning:
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(QStringLiteral("Warning"));
        break;
    case MessageKind::Error:
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle(QStringLiteral("Error"));
        break;
    case MessageKind::Information:
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(QStringLiteral("Information"));
        break;
    case MessageKind::Confirmation:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(QStringLiteral("Confirm"));
        break;
    case MessageKind::Plain:
        box.setIcon(QMessageBox::NoIcon);
        box.setWindowTitle(QStringLiteral("Carvello"));
        break;
    }
    // Plain text, so angle brackets in a message are not read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(text));
    switch (buttons) {
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Ok:
        return Answer::Ok;
    default:
        // Escape or closing the box gives No for a Yes/No question and Cancel otherwise.
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

void prepareFileDialog(QFileDialog &dialog, const FileDialogRequest &request, FileAccess access)
{
    dialog.setWindowTitle(request.title);
    // Without a folder the dialog keeps the one it opens in by itself (the
    // last one visited).
    if (!request.directory.isEmpty())
        dialog.setDirectory(request.directory);
    // The entries are shown as written, "All files (*.*)" included; the
    // patterns the dialog matches with follow each one, unseen.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (const QStringList filters = qtNameFilters(request.filter); !filters.isEmpty())
        dialog.setNameFilters(filters);
    if (access == FileAccess::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return;
    }
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's option is the inverse of confirmOverwrite.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.proposedName.isEmpty())
        dialog.selectFile(request.proposedName);
}

QString DesktopDialogs::openFileName(QWidget *parent, const FileDialogRequest &request)
{
    QFileDialog dialog(parent);
    prepareFileDialog(dialog, request, FileAccess::Open);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string when nothing is selected.
    return dialog.selectedFiles().value(0);
}

QString DesktopDialogs::saveFileName(QWidget *parent, const FileDialogRequest &request)
{
    QFileDialog dialog(parent);
    prepareFileDialog(dialog, request, FileAccess::Save);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

QString DesktopDialogs::chooseFolder(QWidget *parent, const FileDialogRequest &request)
{
    // Qt's static folder chooser returns empty on cancel. Only the title and folder of the request
    // are used.
    return QFileDialog::getExistingDirectory(parent, request.title, request.directory, QFileDialog::ShowDirsOnly);
}

bool DesktopDialogs::choosePrinter(QWidget *parent, QPrinter &printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

int DesktopDialogs::execModal(QDialog *dialog) { return dialog->exec(); }

QUrl shellTarget(const QString &command)
{
    const QString plain = unquoted(trimControl(command));
    if (plain.isEmpty())
        return {};
    // A mail-to link stays one whatever the address holds: the address is
    // percent-encoded instead of letting a stray character turn the link
    // into a file name.
    static const QString mailto = QStringLiteral("mailto:");
    if (plain.startsWith(mailto, Qt::CaseInsensitive)) {
        QUrl url;
        url.setScheme(QStringLiteral("mailto"));
        // DecodedMode takes the address literally and leaves the percent-encoding to QUrl.
        url.setPath(trimControl(plain.mid(mailto.size())), QUrl::DecodedMode);
        return url;
    }
    // Strict parsing rejects malformed text, which then opens as a local file.
    const QUrl asUrl(plain, QUrl::StrictMode);
    const QString scheme = asUrl.scheme().toLower();
    // A one-letter scheme is a Windows drive letter, not a URL.
    if (asUrl.isValid() && scheme.size() > 1)
        return asUrl;
    return QUrl::fromLocalFile(plain);
}

void DesktopDialogs::shellOpen(const QString &target)
{
    const QUrl url = shellTarget(target);
    // An empty command opens nothing.
    if (!url.isEmpty())
        QDesktopServices::openUrl(url);
}

void warning(QWidget *parent, const QString &text)
{
    Dialogs::instance().message(parent, MessageKind::Warning, text, Buttons::OkCancel);
}

void error(QWidget *parent, const QString &text)
{
    Dialogs::instance().message(parent, MessageKind::Error, text, Buttons::OkCancel);
}

void showFailure(QWidget *parent, const std::exception &failure) { error(parent, QString::fromUtf8(failure.what())); }

void information(QWidget *parent, const QString &text)
{
    Dialogs::instance().message(parent, MessageKind::Information, text, Buttons::OkCancel);
}

void notice(QWidget *parent, const QString &text)
{
    Dialogs::instance().message(parent, MessageKind::Plain, text, Buttons::Ok);
}

bool confirm(QWidget *parent, const QString &text)
{
    // Any answer but No counts as yes.
    return Dialogs::instance().message(parent, MessageKind::Confirmation, text, Buttons::YesNo) != Answer::No;
}

QString askPdfFileName(QWidget *parent, const QString &title, const QString &proposedName)
{
    FileDialogRequest request;
    request.title = title;
    request.filter = QStringLiteral("PDF document (*.pdf)");
    request.proposedName = proposedName;
    request.confirmOverwrite = true;
    request.defaultSuffix = QStringLiteral("pdf");
    QString fileName = Dialogs::instance().saveFileName(parent, request);
    // The check ignores case, so "Report.PDF" stays as typed, while a name without the extension
    // gets ".pdf".
    if (!fileName.isEmpty() && !fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        fileName += QStringLiteral(".pdf");
    return fileName;
}

} // namespace ui
