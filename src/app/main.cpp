/*
 * Starts the program. It sets up rendering and the application, then finishes or undoes an
 * interrupted restore and removes leftovers before any window touches the data folder. It creates
 * every window and connects the launcher's and the password window's endProgram to quitting. It
 * then shows the main window and reports a resumed restore once the event loop runs. The windows
 * are destroyed after the loop ends.
 */
#include "app/launcher.h"
#include "app/passwordwindows.h"
#include "app/startup.h"
#include "ui/backup/backupactions.h"
#include "ui/dialogs/dialogs.h"
#include "ui/widgets/appearance.h"
#include "ui/widgets/navigation.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    ui::requestSoftwareRendering();
    QApplication application(argc, argv);
    app::prepareApplication(application);
    // Before anything looks at the data folder: a restore cut short is
    // finished or undone first.
    const QString resumed = ui::resumeInterruptedRestore();
    app::removeLeftovers();
    const QList<QWidget *> windows = app::createWindows();
    for (QWidget *w : windows) {
        if (auto *launcher = qobject_cast<app::TfrmAvvio *>(w))
            QObject::connect(launcher, &app::TfrmAvvio::endProgram, &application, &QCoreApplication::quit);
        if (auto *login = qobject_cast<app::TfrmPassword *>(w))
            QObject::connect(login, &app::TfrmPassword::endProgram, &application, &QCoreApplication::quit);
    }
    // When CARVELLO_EXIT_WHEN_SHOWN is set, quitWhenShown is applied to the main window before it
    // is first shown.
    if (qEnvironmentVariableIsSet("CARVELLO_EXIT_WHEN_SHOWN"))
        app::quitWhenShown(app::mainWindow());
    ui::showPrimary(app::mainWindow());
    if (!resumed.isEmpty())
        QTimer::singleShot(0, app::mainWindow(), [resumed]() { ui::information(app::mainWindow(), resumed); });
    const int code = application.exec();
    // The windows are destroyed after exec returns, while the QApplication still exists.
    app::destroyWindows(windows);
    return code;
}
