/*
 * Checks that pressing Return or keypad Enter on a focused button clicks it, across search, login,
 * password, logo, help and report preview windows. cases() holds one entry per button: how to open
 * its window, the button's object name and a check for what the press did. The data function makes
 * two rows per entry, one for each key. Each run opens the window, makes it active, focuses the
 * button, sends the key, and expects exactly one click plus the entry's check.
 */
#include "agreements/logowindow.h"
#include "app/passwordwindows.h"
#include "app/startup.h"
#include "clients/clientsearch.h"
#include "help/helpwindow.h"
#include "records/password.h"
#include "report/reportlayout.h"
#include "report/reportpreview.h"
#include "search/listreport.h"
#include "search/searchwindow.h"
#include "support/testsupport.h"
#include "ui/dialogs/scripteddialogs.h"
#include "ui/widgets/navigation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

// Enter on a focused button presses it, whatever the window: the search
// windows and the pending issues list, the login and change-password windows,
// the per-use dialogs, the tool buttons of the report preview.

namespace {

// findChild returns nullptr when no descendant has that object name.
QWidget *child(QWidget *window, const char *name) { return window->findChild<QWidget *>(QString::fromLatin1(name)); }

} // namespace

class TestButtonEnter final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void focusedButtonTakesEnter_data();
    void focusedButtonTakesEnter();

public:
    // One window, the button of it to press and what pressing it does.
    struct Case {
        // Shows the window, ready for the button to be pressed.
        std::function<QWidget *(TestButtonEnter &)> open;
        const char *button;
        std::function<bool(TestButtonEnter &, QWidget *window)> pressed;
    };
    // The table is built once and shared by the data function and the test.
    static const QList<std::pair<const char *, Case>> &cases();

    // A per-use window shown as its opener would, but without a nested loop.
    QWidget *useWindow(QWidget *window)
    {
        // reset() deletes any per-use window shown before, so at most one is alive at a time.
        m_useWindow.reset(window);
        window->show();
        return window;
    }
    QWidget *primary(const char *name)
    {
        QWidget *window = ui::primaryWindow(QString::fromLatin1(name));
        ui::showPrimary(window);
        return window;
    }
    QWidget *changePassword()
    {
        // Clicks Change password on the login window, then returns the change-password window it
        // should bring up.
        static_cast<QAbstractButton *>(child(primary("TfrmPassword"), "btnCambiaPassword"))->click();
        return ui::primaryWindow(QStringLiteral("TfrmCambiaPassword"));
    }

    // Created in init and deleted in cleanup.
    testing::TempDataFolder *m_data = nullptr;
    ui::ScriptedDialogs *m_dialogs = nullptr;
    QList<QWidget *> m_windows;
    std::unique_ptr<QWidget> m_useWindow;
    // Held by the fixture, not by the lambda that prepares it, so it lasts as long as the test.
    report::PreparedReport m_report;
};

const QList<std::pair<const char *, TestButtonEnter::Case>> &TestButtonEnter::cases()
{
    // Each helper below builds the check for one case: a named child is visible, a named primary
    // window is visible, the window has closed, or the last dialog text matches.
    auto visible = [](const char *name) {
        return [name](TestButtonEnter &, QWidget *window) { return child(window, name)->isVisible(); };
    };
    auto shown = [](const char *name) {
        return
            [name](TestButtonEnter &, QWidget *) { return ui::primaryWindow(QString::fromLatin1(name))->isVisible(); };
    };
    auto closed = [](TestButtonEnter &, QWidget *window) { return !window->isVisible(); };
    auto said = [](const char *text) {
        return [text](TestButtonEnter &t, QWidget *) { return t.m_dialogs->lastText() == QString::fromUtf8(text); };
    };
    auto search = [](const search::SearchDesign &design, bool searched) {
        return [&design, searched](TestButtonEnter &t) {
            QWidget *window = t.useWindow(new search::TfrmSearch(design, nullptr));
            // When searched is true, Search is clicked first, so the results buttons such as Find
            // and Close are on screen.
            if (searched)
                static_cast<QAbstractButton *>(child(window, "btnCerca"))->click();
            return window;
        };
    };
    auto login = [](TestButtonEnter &t) { return t.primary("TfrmPassword"); };
    auto loginTyped = [](TestButtonEnter &t) {
        QWidget *window = t.primary("TfrmPassword");
        window->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(QStringLiteral("carvello"));
        return window;
    };
    // Old password, new password and confirmation are filled in so that OK goes on to report
    // success.
    auto changeTyped = [](TestButtonEnter &t) {
        QWidget *window = t.changePassword();
        window->findChild<QLineEdit *>(QStringLiteral("txtPasswordOld"))->setText(QStringLiteral("carvello"));
        window->findChild<QLineEdit *>(QStringLiteral("txtPasswordNew"))->setText(QStringLiteral("desk"));
        window->findChild<QLineEdit *>(QStringLiteral("txtConferma"))->setText(QStringLiteral("desk"));
        return window;
    };
    auto preview = [](TestButtonEnter &t) {
        t.m_report = report::prepare(search::listReport(QStringLiteral("Clients in database"),
                                                        {QStringLiteral("Rossi Mario")}, QDateTime::currentDateTime()));
        return t.useWindow(new report::TfrmReportPreview(t.m_report));
    };
    // clang-format off
    static const QList<std::pair<const char *, Case>> table = {
        {"client search: Search", {search(clients::clientSearch(), false), "btnCerca", visible("panContainer")}},
        {"client search: Close", {search(clients::clientSearch(), false), "btnAnnulla", closed}},
        {"client search results: Find", {search(clients::clientSearch(), true), "btnTrova", said("Empty list!")}},
        {"client search results: Close", {search(clients::clientSearch(), true), "btnChiudi", closed}},
        {"pending issues: Find", {search(clients::pendingIssues(), false), "btnTrova", said("Empty list!")}},
        {"pending issues: Close", {search(clients::pendingIssues(), false), "btnChiudi", closed}},
        {"login: OK", {loginTyped, "cmdOK", shown("TfrmAvvio")}},
        {"login: Cambia password", {login, "btnCambiaPassword", shown("TfrmCambiaPassword")}},
        {"change password: OK", {changeTyped, "cmdOK", said("La password è stata cambiata con successo!")}},
        {"change password: Chiudi", {[](TestButtonEnter &t) { return t.changePassword(); }, "cmdEsci",
                                     shown("TfrmPassword")}},
        {"logo: Cancel", {[](TestButtonEnter &t) { return t.useWindow(new agreements::TfrmLogo); }, "btnAnnulla",
                          closed}},
        {"help: Chiudi", {[](TestButtonEnter &t) { return t.useWindow(new help::TfrmGuida(nullptr)); }, "btnChiudi",
                          closed}},
        {"report preview: Close (a tool button)", {preview, "btnClose", closed}},
    };
    // clang-format on
    return table;
}

// Run once for the whole test, before any window is created.
void TestButtonEnter::initTestCase() { app::prepareApplication(*qApp); }

void TestButtonEnter::init()
{
    m_data = new testing::TempDataFolder;
    m_dialogs = new ui::ScriptedDialogs;
    QDir().mkpath(m_data->dataFolder());
    // The login value is written into the data folder before the windows are created.
    testing::writeFile(m_data->file(QStringLiteral("unins000.log")),
                       "[Login]\r\nValue=" + QByteArray::fromStdString(records::scramble("CARVELLO")) + "\r\n");
    m_windows = app::createWindows();
}

void TestButtonEnter::cleanup()
{
    // The per-use window goes first, then the primary windows; the dialogs and data folder go
    // last.
    m_useWindow.reset();
    app::destroyWindows(m_windows);
    delete m_dialogs;
    delete m_data;
}

void TestButtonEnter::focusedButtonTakesEnter_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("key");
    for (int k = 0; k < cases().size(); ++k) {
        // Each case gives two rows, e.g. "login: OK" and "login: OK, keypad Enter".
        QTest::newRow(cases()[k].first) << k << int(Qt::Key_Return);
        QTest::addRow("%s, keypad Enter", cases()[k].first) << k << int(Qt::Key_Enter);
    }
}

void TestButtonEnter::focusedButtonTakesEnter()
{
    QFETCH(int, index);
    QFETCH(int, key);
    const Case &c = cases()[index].second;
    QWidget *window = c.open(*this);
    QVERIFY(window->isVisible());
    window->activateWindow();
    // The key goes to the active window, so the test waits until this window is active.
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto *button = window->findChild<QAbstractButton *>(QString::fromLatin1(c.button));
    QVERIFY2(button, c.button);
    button->setFocus(Qt::TabFocusReason);
    // Confirms the button really holds the focus, so it is the one the key event reaches.
    QCOMPARE(QApplication::focusWidget(), button);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    // Keypad Enter carries KeypadModifier, as it does when it comes from a real keyboard.
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    // Exactly one click: the key must not be lost, and it must not press the button twice.
    QCOMPARE(clicked.count(), 1);
    QVERIFY(c.pressed(*this, window));
}

QTEST_MAIN(TestButtonEnter)
#include "test_buttonenter.moc"
