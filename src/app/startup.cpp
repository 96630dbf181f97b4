/*
 * Prepares the process and the primary windows. prepareApplication sets the application names, the
 * default font and the input behaviour. createWindows installs the planning hooks, then builds and
 * registers each primary window, and destroyWindows unregisters and deletes them. removeLeftovers
 * clears stale temporaries from the data folder and two of its subfolders. quitWhenShown installs
 * an application-wide event filter that quits after the first expose of a given window.
 */
#include "app/startup.h"

#include "agreements/agreementeditor.h"
#include "agreements/yearselection.h"
#include "app/launcher.h"
#include "app/passwordwindows.h"
#include "clients/clienteditor.h"
#include "fleet/fleeteditor.h"
#include "help/helpwindow.h"
#include "planning/planninghooks.h"
#include "records/datafolder.h"
#include "records/safefile.h"
#include "ui/accessibility.h"
#include "ui/widgets/appearance.h"
#include "ui/widgets/fieldbehaviour.h"
#include "ui/widgets/navigation.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>

#include <cstdio>

namespace app {

void prepareApplication(QApplication &application)
{
    application.setApplicationName(QStringLiteral("Carvello"));
    application.setApplicationDisplayName(QString());
    application.setOrganizationName(QStringLiteral("Carvello"));
    ui::installFontSubstitutes();
    ui::installAccessibleScrollAreas();
    ui::installFocusedButtonsTakeEnter();
    application.setFont(ui::windowFont(QStringLiteral("Tahoma"), 12));
}

namespace {

// Installed on the whole application, so it sees the events of every object, native window handles
// included.
class QuitWhenShown final : public QObject
{
public:
    QuitWhenShown(QWidget *window, QObject *parent) : QObject(parent), m_window(window) { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // m_window is a QPointer, so a deleted window leaves it null and the filter stops
        // reacting. m_seen makes the quit happen only once.
        if (event->type() != QEvent::Expose || m_seen || !m_window)
            return false;
        auto *handle = qobject_cast<QWindow *>(watched);
        if (!handle || handle != m_window->windowHandle() || !handle->isExposed())
            return false;
        m_seen = true;
        // Queued, so that the widgets paint while the expose is handled and
        // the time read outside includes the first picture.
        QMetaObject::invokeMethod(
            this,
            [] {
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
                QCoreApplication::quit();
            },
            Qt::QueuedConnection);
        // The event is never consumed, so the expose still reaches the window and is painted.
        return false;
    }

private:
    QPointer<QWidget> m_window;
    bool m_seen = false;
};

} // namespace

void quitWhenShown(QWidget *window)
{
    // The watcher is parented to the application object, so it lives as long as that object.
    auto *watcher = new QuitWhenShown(window, qApp);
    qApp->installEventFilter(watcher);
}

void removeLeftovers()
{
    const std::filesystem::path folder = records::dataFolderPath();
    // The empty name stands for the data folder itself.
    for (const char *sub : {"", "Vehicle_Fleet", "Attachments"})
        records::removeStaleTemporaries(*sub ? folder / sub : folder);
}

void installPlanningHooks()
{
    planning::setAgreementOpener([](QWidget *caller, const planning::AgreementToOpen &agreement) {
        // The opener does nothing when no agreement editor is registered. The editor gets the
        // caller's top-level window, or null when there is no caller.
        auto *editor = ui::primary<agreements::TfrmRent_Receipts>(QStringLiteral("TfrmRent_Receipts"));
        if (editor)
            editor->showAgreement(agreement.file, agreement.year, agreement.record, agreement.position,
                                  caller ? caller->window() : nullptr);
    });
    planning::setHelpOpener([](QWidget *caller) { help::showHelp(caller, help::Topic::Planning); });
}

QList<QWidget *> createWindows()
{
    installPlanningHooks();
    QList<QWidget *> windows;
    auto add = [&windows](QWidget *w) {
        ui::registerPrimary(w);
        windows.append(w);
    };
    add(new TfrmPassword);
    add(new TfrmCambiaPassword);
    add(new TfrmAvvio);
    add(new clients::TfrmClients);
    add(new fleet::TfrmFleet);
    add(new agreements::TfrmMenuRicevute);
    add(new agreements::TfrmRent_Receipts);
    return windows;
}

void destroyWindows(const QList<QWidget *> &windows)
{
    // Each window is unregistered before it is deleted, so the registry never holds a deleted
    // window.
    for (QWidget *w : windows) {
        ui::unregisterPrimary(w);
        delete w;
    }
}

QWidget *mainWindow() { return ui::primaryWindow(QStringLiteral("TfrmPassword")); }

} // namespace app
