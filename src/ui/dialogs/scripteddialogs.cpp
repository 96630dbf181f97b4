/*
 * A test double for the dialog interface that installs itself when built and uninstalls itself
 * when destroyed. It records every call in public lists and answers from queues that the test
 * fills, taken in call order. When a queue is empty it answers with a default: Yes or Ok for
 * messages, an empty name for file and folder choices, and a cancelled print dialog.
 */
#include "ui/dialogs/scripteddialogs.h"

#include <QDialog>
#include <QPrinter>
#include <QPushButton>

namespace ui {

ScriptedDialogs::ScriptedDialogs() { Dialogs::install(this); }

ScriptedDialogs::~ScriptedDialogs() { Dialogs::install(nullptr); }

Answer ScriptedDialogs::message(QWidget *, MessageKind kind, const QString &text, Buttons buttons)
{
    messages.append({kind, text, buttons});
    if (!answers.isEmpty())
        return answers.dequeue();
    // With no queued answer, a question counts as Yes, so confirm() goes ahead.
    return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
}

QString ScriptedDialogs::openFileName(QWidget *, const FileDialogRequest &request)
{
    fileRequests.append(request);
    // The three file and folder choosers share one queue of names.
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString ScriptedDialogs::saveFileName(QWidget *, const FileDialogRequest &request)
{
    fileRequests.append(request);
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString ScriptedDialogs::chooseFolder(QWidget *, const FileDialogRequest &request)
{
    fileRequests.append(request);
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

bool ScriptedDialogs::choosePrinter(QWidget *, QPrinter &printer)
{
    ++printDialogs;
    printerOffers.append(
        {printer.printerName(), printer.docName(), printer.copyCount(), printer.printRange() == QPrinter::AllPages});
    // No queued choice means the print dialog was cancelled.
    const bool accepted = printerChoices.isEmpty() ? false : printerChoices.dequeue();
    // An accepted choice with printFile set sends the output to that PDF file instead of a
    // printer.
    if (accepted && !printFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printFile);
    }
    return accepted;
}

int ScriptedDialogs::execModal(QDialog *dialog)
{
    modalShown.append(dialog->objectName());
    dialog->show();
    // With no handler queued, the window is only shown and hidden, and the result is 0.
    int result = 0;
    if (!modalHandlers.isEmpty())
        result = modalHandlers.dequeue()(dialog);
    dialog->hide();
    return result;
}

void ScriptedDialogs::shellOpen(const QString &target) { opened.append(target); }

void ScriptedDialogs::clear()
{
    messages.clear();
    fileRequests.clear();
    opened.clear();
    modalShown.clear();
    printerOffers.clear();
    printDialogs = 0;
}

void ScriptedDialogs::pressWhenShown(const QString &button)
{
    modalHandlers.enqueue([button](QDialog *dialog) {
        // The button is found by object name. If none matches, nothing is clicked and the dialog's
        // current result is returned.
        if (auto *b = dialog->findChild<QPushButton *>(button))
            b->click();
        return dialog->result();
    });
}

} // namespace ui
