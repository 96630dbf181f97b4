/*
 * Exercises the login and change-password windows against a real password file in a temporary data
 * folder. Before each test, init creates a temporary data folder and scripted dialogs whose
 * recorded messages the tests check. It also writes a seed password file into a program folder and
 * builds every window. cleanup tears all of it down again. Tests find windows and fields by object
 * name, act through clicks, key events or setText, and then check visibility, the recorded
 * messages and the bytes of the password file. Some tests call restart to end the run and build
 * fresh windows, so that those windows read the file again.
 */
#include "app/passwordwindows.h"
#include "app/startup.h"
#include "records/accesspassword.h"
#include "records/inifile.h"
#include "records/osfile.h"
#include "records/password.h"
#include "support/testsupport.h"
#include "ui/dialogs/scripteddialogs.h"
#include "ui/programfolder.h"
#include "ui/qtext.h"
#include "ui/widgets/navigation.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace {

// Types `text` one character at a time, as a keyboard of any script does
// (QTest::keyClicks takes Latin-1 only).
void type(QWidget *field, const QString &text)
{
    // Walks the string in UTF-16 units but sends one event per character, so an emoji or other
    // character outside the basic plane arrives whole.
    for (qsizetype k = 0; k < text.size(); ++k) {
        // A high surrogate starts a two-unit pair. For the emoji row, desk plus a key emoji is six
        // units: k=4 sends units 4 and 5 as one event.
        const qsizetype length = text.at(k).isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, text.mid(k, length), Qt::NoModifier);
        // Together with ++k this skips the low surrogate: at k=4 with length 2, k becomes 5 here
        // and 6 at the loop step, which ends the loop.
        k += length - 1;
    }
}

} // namespace

// The login and change-password windows over a real password file.
class TestAccessWindows final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs initTestCase once for the whole run, and init and cleanup around every test
    // function and every data row.
    void initTestCase();
    void init();
    void cleanup();

    void showingSeedsAMissingPasswordFile();
    // Each _data slot fills a table, and Qt Test runs the slot of the same name without the suffix
    // once per row.
    void okIsEnabledByATrimmedEntry_data();
    void okIsEnabledByATrimmedEntry();
    void login_data();
    void login();
    void corruptedValueIsADecodingError();
    void change_data();
    void change();
    void changedPasswordIsRequiredAtOnce();
    void missingSeedAndPasswordFileRefuseEveryEntry();
    void failedChangeKeepsTheOldPassword_data();
    void failedChangeKeepsTheOldPassword();
    void newPasswordMustFitTheCodePage_data();
    void newPasswordMustFitTheCodePage();
    void focusFrameTakesInTheEyeButton_data();
    void focusFrameTakesInTheEyeButton();
    void linkIsUnderlined();

private:
    // Types the three fields of the change-password window, opened from the
    // login window, and presses OK.
    void changePassword(const QString &old, const QString &fresh, const QString &confirm);
    // Ends the run and starts a new one: fresh windows read the file again.
    void restart();
    // Types `typed` at the login and presses Enter; whether the launcher came.
    bool logIn(const QString &typed);

    // The helpers below use the looked-up window and child directly, so every name passed to them
    // must exist.
    QWidget *window(const char *name) const { return ui::primaryWindow(QString::fromLatin1(name)); }
    app::TfrmPassword *loginWindow() const { return ui::primary<app::TfrmPassword>(QStringLiteral("TfrmPassword")); }
    QLineEdit *edit(const char *window, const char *name) const
    {
        return this->window(window)->findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    QPushButton *push(const char *window, const char *name) const
    {
        return this->window(window)->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    // Same file name as the seed, but inside the data folder. This is the file the windows read
    // and write.
    QString passwordFile() const { return m_data->file(QStringLiteral("unins000.log")); }
    // Writes the file in the same layout as the seed: a Login section whose Value holds the
    // scrambled plain text, with CRLF line ends.
    void store(const char *plain) const
    {
        // The data folder may not exist yet, because the windows create it only when shown.
        QDir().mkpath(m_data->dataFolder());
        testing::writeFile(passwordFile(),
                           "[Login]\r\nValue=" + QByteArray::fromStdString(records::scramble(plain)) + "\r\n");
    }

    // The three members live for one test: init creates them and cleanup releases them.
    testing::TempDataFolder *m_data = nullptr;
    ui::ScriptedDialogs *m_dialogs = nullptr;
    QList<QWidget *> m_windows;
};

// Runs once, before any window exists.
void TestAccessWindows::initTestCase() { app::prepareApplication(*qApp); }

void TestAccessWindows::init()
{
    // A new folder per test, so no test sees a file that an earlier test changed.
    m_data = new testing::TempDataFolder;
    m_dialogs = new ui::ScriptedDialogs;
    const QString seedFolder = m_data->root() + QStringLiteral("/program");
    QDir().mkpath(seedFolder);
    // The seed holds the scrambled CARVELLO. The login test accepts it in any case, so this is the
    // password every test starts from.
    testing::writeFile(seedFolder + QStringLiteral("/unins000.log"),
                       "[Login]\r\nValue=" + QByteArray::fromStdString(records::scramble("CARVELLO")) + "\r\n");
    // Set before createWindows, because showing the login copies this seed into a missing data
    // file, as showingSeedsAMissingPasswordFile checks.
    ui::setProgramFolderForTests(seedFolder.toStdString());
    m_windows = app::createWindows();
}

void TestAccessWindows::cleanup()
{
    // Windows go first, then the dialogs and the folder, the reverse of init.
    app::destroyWindows(m_windows);
    delete m_dialogs;
    delete m_data;
}

void TestAccessWindows::showingSeedsAMissingPasswordFile()
{
    // The first showing finds no data file and copies the seed byte for byte.
    ui::showPrimary(app::mainWindow());
    QCOMPARE(app::mainWindow()->objectName(), QStringLiteral("TfrmPassword"));
    QCOMPARE(testing::readFile(passwordFile()),
             "[Login]\r\nValue=" + QByteArray::fromStdString(records::scramble("CARVELLO")) + "\r\n");
    // The password field holds the focus, so the user can type at once.
    QCOMPARE(loginWindow()->focusWidget(), edit("TfrmPassword", "txtPassword"));
    // An existing file is never replaced; a deleted one comes back.
    store("OTHER");
    loginWindow()->hide();
    loginWindow()->show();
    QCOMPARE(testing::readFile(passwordFile()),
             "[Login]\r\nValue=" + QByteArray::fromStdString(records::scramble("OTHER")) + "\r\n");
    // Once the file is deleted, the next showing writes it again.
    QFile::remove(passwordFile());
    loginWindow()->hide();
    loginWindow()->show();
    QVERIFY(QFile::exists(passwordFile()));
}

void TestAccessWindows::okIsEnabledByATrimmedEntry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enabled");
    // Empty or blank entries leave OK disabled. A non-breaking space counts as content, because
    // the trim applied does not strip U+00A0.
    QTest::newRow("nothing") << QString() << false;
    QTest::newRow("blanks") << QStringLiteral("  ") << false;
    QTest::newRow("a letter") << QStringLiteral("a") << true;
    QTest::newRow("non-breaking space") << QStringLiteral("\u00A0") << true;
}

void TestAccessWindows::okIsEnabledByATrimmedEntry()
{
    QFETCH(QString, typed);
    QFETCH(bool, enabled);
    ui::showPrimary(app::mainWindow());
    QVERIFY(!push("TfrmPassword", "cmdOK")->isEnabled());
    // keyClicks takes Latin-1, which covers every row here.
    QTest::keyClicks(edit("TfrmPassword", "txtPassword"), typed);
    QCOMPARE(push("TfrmPassword", "cmdOK")->isEnabled(), enabled);
    QCOMPARE(edit("TfrmPassword", "txtPassword")->echoMode(), QLineEdit::Password);
}

void TestAccessWindows::login_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // Matching ignores case and blanks around the entry, such as a tab, but not a blank inside. A
    // prefix of the stored word is refused.
    QTest::newRow("as stored") << QStringLiteral("CARVELLO") << true;
    QTest::newRow("lower case") << QStringLiteral("carvello") << true;
    QTest::newRow("blanks around") << QStringLiteral("  CarVello\t") << true;
    QTest::newRow("another word") << QStringLiteral("carvel") << false;
    QTest::newRow("blank inside") << QStringLiteral("CAR VELLO") << false;
}

void TestAccessWindows::login()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    ui::showPrimary(app::mainWindow());
    QTest::keyClicks(edit("TfrmPassword", "txtPassword"), typed);
    // Return submits just as the OK button does.
    QTest::keyClick(edit("TfrmPassword", "txtPassword"), Qt::Key_Return);
    QCOMPARE(window("TfrmAvvio")->isVisible(), accepted);
    QCOMPARE(loginWindow()->isVisible(), !accepted);
    // An accepted entry shows the launcher, hides the login and shows no message.
    if (accepted) {
        QVERIFY(m_dialogs->messages.isEmpty());
        return;
    }
    // A refusal shows exactly one plain message and empties the field for the next try.
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].kind, ui::MessageKind::Plain);
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("Spiacente, password errata!."));
    QCOMPARE(edit("TfrmPassword", "txtPassword")->text(), QString());
}

void TestAccessWindows::corruptedValueIsADecodingError()
{
    QDir().mkpath(m_data->dataFolder());
    // A Value that cannot be unscrambled. Any entry then meets the decoding message instead of a
    // yes or no.
    testing::writeFile(passwordFile(), "[Login]\r\nValue=65ZZ\r\n");
    ui::showPrimary(app::mainWindow());
    edit("TfrmPassword", "txtPassword")->setText(QStringLiteral("carvello"));
    push("TfrmPassword", "cmdOK")->click();
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("Attenzione! Si è verificato un errore nella decodifica della "
                                                   "password. Si consiglia di reinstallare il software."));
    // Unlike a wrong password, the decoding error leaves the typed text in place.
    QCOMPARE(edit("TfrmPassword", "txtPassword")->text(), QStringLiteral("carvello"));
    QVERIFY(loginWindow()->isVisible());
}

void TestAccessWindows::change_data()
{
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("stored"); // the plain password afterwards
    // The new password is stored upper-cased, but the è stays as typed: caffè2 is kept as CAFFè2.
    QTest::newRow("changed") << "carvello"
                             << "caffè2"
                             << "caffè2" << QStringLiteral("La password è stata cambiata con successo!")
                             << QByteArray("CAFFè2");
    // The old password is checked against the file. A wrong one leaves the stored CARVELLO.
    QTest::newRow("wrong old") << "other"
                               << "new"
                               << "new" << QStringLiteral("Attenzione! Vecchia password errata!")
                               << QByteArray("CARVELLO");
    // The confirmation must equal the new password exactly, case included, even though the old
    // password check ignores case.
    QTest::newRow("confirmation in another case")
        << "carvello"
        << "new"
        << "NEW"
        << QStringLiteral("Attenzione! La nuova password non è stata confermata correttamente. Inserire nuovamente "
                          "entrambi i valori.")
        << QByteArray("CARVELLO");
}

void TestAccessWindows::change()
{
    QFETCH(QString, old);
    QFETCH(QString, fresh);
    QFETCH(QString, confirm);
    QFETCH(QString, message);
    QFETCH(QByteArray, stored);
    ui::showPrimary(app::mainWindow());
    // The change button swaps the windows: the change window shows and the login hides.
    push("TfrmPassword", "btnCambiaPassword")->click();
    QVERIFY(window("TfrmCambiaPassword")->isVisible());
    QVERIFY(!loginWindow()->isVisible());
    QPushButton *ok = push("TfrmCambiaPassword", "cmdOK");
    // OK stays disabled until all three fields hold text, as the checks before and after each
    // setText show.
    QVERIFY(!ok->isEnabled());
    edit("TfrmCambiaPassword", "txtPasswordOld")->setText(old);
    edit("TfrmCambiaPassword", "txtPasswordNew")->setText(fresh);
    QVERIFY(!ok->isEnabled());
    edit("TfrmCambiaPassword", "txtConferma")->setText(confirm);
    QVERIFY(ok->isEnabled());
    ok->click();
    QCOMPARE(m_dialogs->lastText(), message);
    // Reads the file directly, so the check does not depend on how the windows compare passwords.
    const std::string value = records::readIniString(passwordFile().toStdString(), "Login", "Value", "");
    QCOMPARE(QByteArray::fromStdString(*records::unscramble(value)),
             QByteArray::fromStdString(std::string(stored.constData())));
    // Only the success message begins this way. Only success returns to the login, with its field
    // emptied.
    const bool done = message.startsWith(QStringLiteral("La password"));
    QCOMPARE(loginWindow()->isVisible(), done);
    if (done)
        QCOMPARE(edit("TfrmPassword", "txtPassword")->text(), QString());
}

// The new password applies in the same run: the old one is refused and the new one opens.
void TestAccessWindows::changedPasswordIsRequiredAtOnce()
{
    ui::showPrimary(app::mainWindow());
    push("TfrmPassword", "btnCambiaPassword")->click();
    edit("TfrmCambiaPassword", "txtPasswordOld")->setText(QStringLiteral("CARVELLO"));
    edit("TfrmCambiaPassword", "txtPasswordNew")->setText(QStringLiteral("desk"));
    edit("TfrmCambiaPassword", "txtConferma")->setText(QStringLiteral("desk"));
    push("TfrmCambiaPassword", "cmdOK")->click();
    QVERIFY(loginWindow()->isVisible());
    edit("TfrmPassword", "txtPassword")->setText(QStringLiteral("carvello"));
    push("TfrmPassword", "cmdOK")->click();
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("Spiacente, password errata!."));
    // Upper-case DESK opens the stored desk, because login ignores case.
    edit("TfrmPassword", "txtPassword")->setText(QStringLiteral("DESK"));
    push("TfrmPassword", "cmdOK")->click();
    QVERIFY(window("TfrmAvvio")->isVisible());
}

void TestAccessWindows::missingSeedAndPasswordFileRefuseEveryEntry()
{
    // With the seed removed, showing the login has nothing to copy, and no data file appears.
    QFile::remove(m_data->root() + QStringLiteral("/program/unins000.log"));
    ui::showPrimary(app::mainWindow());
    QVERIFY(!QFile::exists(passwordFile()));
    QVERIFY(!push("TfrmPassword", "cmdOK")->isEnabled());
    for (const QString &typed : {QStringLiteral("CARVELLO"), QStringLiteral("x"), QStringLiteral(" ")}) {
        m_dialogs->clear();
        edit("TfrmPassword", "txtPassword")->setText(typed);
        // A blank entry leaves OK disabled, so for that entry the loop only checks that trimming
        // empties it.
        if (!push("TfrmPassword", "cmdOK")->isEnabled()) {
            QVERIFY(ui::trimControl(typed).isEmpty());
            continue;
        }
        push("TfrmPassword", "cmdOK")->click();
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("Spiacente, password errata!."));
        QVERIFY(loginWindow()->isVisible());
    }
}

void TestAccessWindows::failedChangeKeepsTheOldPassword_data()
{
    QTest::addColumn<int>("op");
    // Each row makes one step of saving the new file fail every time: opening it, writing it or
    // renaming it into place.
    QTest::newRow("the new file cannot be made") << int(records::faults::Op::Open);
    QTest::newRow("disk full") << int(records::faults::Op::Write);
    QTest::newRow("rename refused") << int(records::faults::Op::Rename);
}

void TestAccessWindows::failedChangeKeepsTheOldPassword()
{
    QFETCH(int, op);
    ui::showPrimary(app::mainWindow());
    push("TfrmPassword", "btnCambiaPassword")->click();
    edit("TfrmCambiaPassword", "txtPasswordOld")->setText(QStringLiteral("carvello"));
    edit("TfrmCambiaPassword", "txtPasswordNew")->setText(QStringLiteral("desk"));
    edit("TfrmCambiaPassword", "txtConferma")->setText(QStringLiteral("desk"));
    // Armed only around the click. It is cleared before the checks, because a failing QCOMPARE
    // returns at once and would otherwise leave the fault set for later tests.
    records::faults::failAlways(static_cast<records::faults::Op>(op));
    push("TfrmCambiaPassword", "cmdOK")->click();
    records::faults::clear();
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("Attenzione! Si è verificato un errore nella modifica della "
                                                   "password. Si consiglia di installare nuovamente il software."));
    // The exit button leads back to the login, where the old password still opens the launcher.
    push("TfrmCambiaPassword", "cmdEsci")->click();
    QVERIFY(loginWindow()->isVisible());
    edit("TfrmPassword", "txtPassword")->setText(QStringLiteral("CARVELLO"));
    push("TfrmPassword", "cmdOK")->click();
    QVERIFY(window("TfrmAvvio")->isVisible());
}

// Types through key events rather than setText, so characters outside Latin-1 reach the fields as
// a user would enter them.
void TestAccessWindows::changePassword(const QString &old, const QString &fresh, const QString &confirm)
{
    ui::showPrimary(app::mainWindow());
    push("TfrmPassword", "btnCambiaPassword")->click();
    type(edit("TfrmCambiaPassword", "txtPasswordOld"), old);
    type(edit("TfrmCambiaPassword", "txtPasswordNew"), fresh);
    type(edit("TfrmCambiaPassword", "txtConferma"), confirm);
    push("TfrmCambiaPassword", "cmdOK")->click();
}

void TestAccessWindows::restart()
{
    // Destroying and recreating the windows drops any state they hold, so the login that follows
    // reads the file afresh.
    app::destroyWindows(m_windows);
    m_windows = app::createWindows();
    ui::showPrimary(app::mainWindow());
}

bool TestAccessWindows::logIn(const QString &typed)
{
    QLineEdit *field = edit("TfrmPassword", "txtPassword");
    // Cleared first, so each call tests only the text passed in.
    field->clear();
    type(field, typed);
    QTest::keyClick(field, Qt::Key_Return);
    // Accepted means that the launcher came up.
    return window("TfrmAvvio")->isVisible();
}

void TestAccessWindows::newPasswordMustFitTheCodePage_data()
{
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("misfits"); // empty: the password is taken
    QTest::addColumn<QString>("retyped"); // another way to type it at the login
    // Misfits lists each character that cannot be stored, space-separated and once each in order
    // of first use: 密码密码 yields "密 码".
    QTest::newRow("polish") << QStringLiteral("Łukasz") << QStringLiteral("Ł") << QStringLiteral("lukasz");
    QTest::newRow("cyrillic") << QStringLiteral("пароль") << QStringLiteral("п а р о л ь") << QStringLiteral("??????");
    QTest::newRow("greek") << QStringLiteral("κλειδί7") << QStringLiteral("κ λ ε ι δ ί") << QStringLiteral("??????7");
    QTest::newRow("chinese") << QStringLiteral("密码密码") << QStringLiteral("密 码") << QStringLiteral("????");
    QTest::newRow("emoji") << QString::fromUtf8("desk\xF0\x9F\x94\x91") << QString::fromUtf8("\xF0\x9F\x94\x91")
                           << QStringLiteral("desk?");
    QTest::newRow("one misfit among latin letters")
        << QStringLiteral("Dvořák") << QStringLiteral("ř") << QStringLiteral("dvorak");
    // Rows with empty misfits are taken, and retyped must open the file in the next run. CAFé
    // matches café because case is ignored.
    QTest::newRow("accented latin") << QStringLiteral("café") << QString() << QStringLiteral("CAFé");
    QTest::newRow("umlaut and euro") << QStringLiteral("Müller€") << QString() << QStringLiteral("  müller€");
    // The password is typed as e plus a combining acute accent, and the precomposed café opens it
    // afterwards, so the two forms count as the same password.
    QTest::newRow("accent typed apart") << QString::fromUtf8("cafe\xCC\x81") << QString() << QStringLiteral("café");
}

void TestAccessWindows::newPasswordMustFitTheCodePage()
{
    QFETCH(QString, fresh);
    QFETCH(QString, misfits);
    QFETCH(QString, retyped);
    ui::showPrimary(app::mainWindow());
    // A byte snapshot, so a refused change can be shown to leave the file untouched.
    const QByteArray before = testing::readFile(passwordFile());
    changePassword(QStringLiteral("carvello"), fresh, fresh);
    const bool taken = misfits.isEmpty();
    if (taken) {
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("La password è stata cambiata con successo!"));
        QVERIFY(testing::readFile(passwordFile()) != before);
    } else {
        // Exactly one plain message: the refusal is not followed by a second report.
        QCOMPARE(m_dialogs->messages.size(), 1);
        QCOMPARE(m_dialogs->messages[0].kind, ui::MessageKind::Plain);
        QCOMPARE(m_dialogs->lastText(),
                 QStringLiteral("Attenzione! La nuova password contiene caratteri che non possono essere "
                                "memorizzati: %1. Usare lettere dell'alfabeto latino, anche accentate, cifre e "
                                "simboli comuni. Inserire nuovamente entrambi i valori.")
                     .arg(misfits));
        QCOMPARE(testing::readFile(passwordFile()), before);
        // The window stays for another try, with the new password to type again.
        QVERIFY(window("TfrmCambiaPassword")->isVisible());
        // Only the old password survives the refusal.
        QCOMPARE(edit("TfrmCambiaPassword", "txtPasswordOld")->text(), QStringLiteral("carvello"));
        QCOMPARE(edit("TfrmCambiaPassword", "txtPasswordNew")->text(), QString());
        QCOMPARE(edit("TfrmCambiaPassword", "txtConferma")->text(), QString());
        // Focus goes to the new password field, the first one to retype.
        QCOMPARE(window("TfrmCambiaPassword")->focusWidget(), edit("TfrmCambiaPassword", "txtPasswordNew"));
        // Nothing else can store it either.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, records::writePassword(ui::toStd(fresh)));
        QCOMPARE(testing::readFile(passwordFile()), before);
    }

    // The next run reads the file afresh: what the user typed is what opens
    // it, also typed another way, and nothing else.
    restart();
    // In the next run the password typed opens the launcher only if it was taken.
    QCOMPARE(logIn(fresh), taken);
    if (taken) {
        restart();
        QVERIFY(logIn(retyped));
        return;
    }
    // A refused password opens nothing under another typing either, and the old password still
    // works in the same run.
    QVERIFY(!logIn(retyped));
    QVERIFY(logIn(QStringLiteral("carvello")));
}

void TestAccessWindows::focusFrameTakesInTheEyeButton_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("eye");
    QTest::addColumn<QString>("frame");
    QTest::newRow("login") << "TfrmPassword"
                           << "txtPassword"
                           << "btnPassword"
                           << "effPassword";
    QTest::newRow("old password") << "TfrmCambiaPassword"
                                  << "txtPasswordOld"
                                  << "btnPasswordOld"
                                  << "effPasswordOld";
    QTest::newRow("new password") << "TfrmCambiaPassword"
                                  << "txtPasswordNew"
                                  << "btnPasswordNew"
                                  << "effPasswordNew";
    QTest::newRow("confirmation") << "TfrmCambiaPassword"
                                  << "txtConferma"
                                  << "btnConferma"
                                  << "effConferma";
}

void TestAccessWindows::focusFrameTakesInTheEyeButton()
{
    QFETCH(QString, window);
    QFETCH(QString, field);
    QFETCH(QString, eye);
    QFETCH(QString, frame);
    ui::showPrimary(app::mainWindow());
    // The change window is reached only through the login's change button.
    if (window == QLatin1String("TfrmCambiaPassword"))
        push("TfrmPassword", "btnCambiaPassword")->click();
    QWidget *shown = ui::primaryWindow(window);
    // Focus and the frame follow the active window, so the test waits for activation before
    // setting focus.
    shown->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shown));
    auto *edit = shown->findChild<QLineEdit *>(field);
    auto *button = shown->findChild<QWidget *>(eye);
    auto *rectangle = shown->findChild<QWidget *>(frame);
    // The frame is looked up by name in each window, so a missing widget fails here rather than
    // later.
    QVERIFY(edit && button && rectangle);
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(edit, QStringLiteral("desk"));
    // The frame shows while the field has focus and holds text.
    QVERIFY(rectangle->isVisible());
    // 4 units around the field and its eye button, behind both.
    QCOMPARE(rectangle->parentWidget(), button->parentWidget());
    // Edit (10,10,100x20) and eye (110,10,20x20) unite to (10,10,120x20). Growing that by 4 on
    // each side gives (6,6,128x28).
    QCOMPARE(rectangle->geometry(), edit->geometry().united(button->geometry()).adjusted(-4, -4, 4, 4));
    // Siblings are painted in the order of this list, so a lower index is drawn behind.
    const QObjectList stack = rectangle->parentWidget()->children();
    QVERIFY(stack.indexOf(rectangle) < stack.indexOf(edit));
    QVERIFY(stack.indexOf(rectangle) < stack.indexOf(button));
    // Saves a picture of the window only when the variable names a folder. The test passes or
    // fails without it.
    if (const QString out = qEnvironmentVariable("CARVELLO_TEST_OUTPUT"); !out.isEmpty()) {
        QDir().mkpath(out);
        shown->grab().save(out + QStringLiteral("/focus_frame_%1.png").arg(field));
    }
    // The window's own layout may move the eye: the frame follows it.
    button->move(button->pos() + QPoint(3, 0));
    // Moving the eye 3 units right widens the union, and the frame must match the new geometry.
    QCOMPARE(rectangle->geometry(), edit->geometry().united(button->geometry()).adjusted(-4, -4, 4, 4));
}

void TestAccessWindows::linkIsUnderlined()
{
    ui::showPrimary(app::mainWindow());
    // The link label of the login window must exist and be underlined.
    auto *link = loginWindow()->findChild<QLabel *>(QStringLiteral("lnkWeb"));
    QVERIFY(link);
    QCOMPARE(link->text(), QStringLiteral("Contatta l'autore se hai dimenticato la password"));
    QVERIFY(link->font().underline());
}

QTEST_MAIN(TestAccessWindows)
#include "test_accesswindows.moc"
