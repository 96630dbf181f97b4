#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <exception>
#include <functional>

class QDialog;
class QFileDialog;
class QPrinter;
class QWidget;

namespace ui {

enum class MessageKind { Warning, Error, Information, Confirmation, Plain };
enum class Buttons { OkCancel, YesNo, Ok };
enum class Answer { Ok, Cancel, Yes, No };

struct FileDialogRequest {
    QString title;
    QString filter;
    QString proposedName; // save dialogs only
    QString directory;
    bool confirmOverwrite = false;
    // Save dialogs: added to a name typed without an extension, before the
    // dialog asks about replacing an existing file.
    QString defaultSuffix;
};

// Every message box, question, file dialog, print dialog, per-use modal window
// and shell-open of the program goes through this interface, so that tests
// can install a scripted implementation that never blocks.
class Dialogs
{
public:
    virtual ~Dialogs();

    virtual Answer message(QWidget *parent, MessageKind kind, const QString &text, Buttons buttons) = 0;
    // Empty result: the user cancelled.
    virtual QString openFileName(QWidget *parent, const FileDialogRequest &request) = 0;
    virtual QString saveFileName(QWidget *parent, const FileDialogRequest &request) = 0;
    // A folder; empty when the user cancelled.
    virtual QString chooseFolder(QWidget *parent, const FileDialogRequest &request) = 0;
    // False: the user cancelled.
    virtual bool choosePrinter(QWidget *parent, QPrinter &printer) = 0;
    // Shows a per-use window modally and returns its result code.
    virtual int execModal(QDialog *dialog) = 0;
    virtual void shellOpen(const QString &target) = 0;

    // The implementation in force; the real one unless a test installed another.
    static Dialogs &instance();
    // Installs `dialogs` (not owned); nullptr restores the real implementation.
    static void install(Dialogs *dialogs);
};

// A filter written the Windows way, "JPEG (*.jpg; *.jpeg);;Bitmap (*.bmp)",
// in the form Qt's file dialogs match: "JPEG (*.jpg *.jpeg);;Bitmap (*.bmp)";
// "All files (*.*)" matches every file, so it becomes "All files (*)".
QString qtFileFilter(const QString &filter);
// The entries of a Windows filter for a dialog that hides the details of its
// name filters: each entry keeps its caption as written and gets the patterns
// of qtFileFilter() after it, "All files (*.*) (*)", so the list shows
// "All files (*.*)" and the dialog lists every file.
QStringList qtNameFilters(const QString &filter);

enum class FileAccess { Open, Save };

// Sets up a desktop file dialog for `request`: title, folder and filter
// entries, and for saving the proposed name, the suffix added to a bare name
// and the question before replacing a file.
void prepareFileDialog(QFileDialog &dialog, const FileDialogRequest &request, FileAccess access);

// What the desktop opens for a shell-open command: a web address or mail-to
// link as a URL (a mail-to address percent-encoded), anything else as a
// local file or folder. The command may be in double quotes. Empty for an
// empty command.
QUrl shellTarget(const QString &command);

// The desktop implementation: real message boxes and file dialogs.
class DesktopDialogs final : public Dialogs
{
public:
    Answer message(QWidget *parent, MessageKind kind, const QString &text, Buttons buttons) override;
    QString openFileName(QWidget *parent, const FileDialogRequest &request) override;
    QString saveFileName(QWidget *parent, const FileDialogRequest &request) override;
    QString chooseFolder(QWidget *parent, const FileDialogRequest &request) override;
    bool choosePrinter(QWidget *parent, QPrinter &printer) override;
    int execModal(QDialog *dialog) override;
    void shellOpen(const QString &target) override;
};

// Shorthands for the message kinds of the program. Warnings, errors and
// information come with OK and Cancel, and the answer is not used.
void warning(QWidget *parent, const QString &text);
void error(QWidget *parent, const QString &text);
void information(QWidget *parent, const QString &text);
// An action that reports no failure of its own (a print) still tells the user
// why it failed: an error message with the failure's own text.
void showFailure(QWidget *parent, const std::exception &failure);
// A plain notice with a single OK button.
void notice(QWidget *parent, const QString &text);
// Yes/No question; true unless the answer is No.
bool confirm(QWidget *parent, const QString &text);
// The name of a PDF file to write, asked with a save dialog that offers
// `proposedName` and asks before replacing a file; it ends in ".pdf" however
// it was typed. Empty when the user cancelled.
QString askPdfFileName(QWidget *parent, const QString &title, const QString &proposedName);

} // namespace ui
