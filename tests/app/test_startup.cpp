#include "records/safefile.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

// The start-up clean-up removes what a killed writer left, and nothing else:
// a user's file that merely looks like a temporary one, here or in the
// attachments folder, stays through a start of the real program.

namespace {

// No process has this id: it is above the largest id either system hands out.
const QString kDeadPid = QStringLiteral("99999999");
const QString kHex = QStringLiteral("0123456789abcdef");

QString leftover(const QString &name, const QString &pid = kDeadPid, const QString &random = kHex)
{
    return name + QStringLiteral(".~carvello-") + pid + QLatin1Char('-') + random + QStringLiteral(".tmp");
}

// Names that must survive: every form of the old temporary names, and names
// close to the new form without being it.
QStringList lookalikes()
{
    const QString live = QString::number(QCoreApplication::applicationPid());
    return {
        QStringLiteral("Minutes.~2024-12"),
        QStringLiteral("Clients.Pro.~99999999-0"),
        QStringLiteral("scan.~1-1"),
        QStringLiteral("a.~12-34"),
        QStringLiteral("Logo.bmp.~99999998-7"),
        leftover(QStringLiteral("no-end"), kDeadPid, kHex).chopped(4),
        leftover(QStringLiteral("upper"), kDeadPid, kHex.toUpper()),
        leftover(QStringLiteral("short"), kDeadPid, kHex.chopped(1)),
        leftover(QStringLiteral("long"), kDeadPid, kHex + QLatin1Char('0')),
        leftover(QStringLiteral("zero"), QLatin1Char('0') + kDeadPid),
        leftover(QStringLiteral("nopid"), QString()),
        leftover(QString()),
        leftover(QStringLiteral("live"), live),
        leftover(QStringLiteral("x")) + QStringLiteral(".pdf"),
    };
}

QStringList namesIn(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

} // namespace

class TestStartup final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyTrueLeftoversGoAtAStart();
    void temporaryNamesAreRecognisedExactly_data();
    void temporaryNamesAreRecognisedExactly();
};

void TestStartup::onlyTrueLeftoversGoAtAStart()
{
    testing::TempDataFolder data;
    const QStringList folders = {data.dataFolder(), data.dataFolder() + QStringLiteral("/Attachments"),
                                 data.dataFolder() + QStringLiteral("/Vehicle_Fleet"),
                                 data.dataFolder() + QStringLiteral("/Elsewhere")};
    QStringList kept = lookalikes();
    kept.sort();
    for (const QString &folder : folders) {
        QVERIFY(QDir().mkpath(folder));
        for (const QString &name : kept)
            testing::writeFile(folder + QLatin1Char('/') + name, "user's file");
        testing::writeFile(folder + QLatin1Char('/') + leftover(QStringLiteral("Clients.Pro")), "left by a kill");
    }

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), data.root());
    env.insert(QStringLiteral("CARVELLO_EXIT_WHEN_SHOWN"), QStringLiteral("1"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(CARVELLO_PROGRAM_FOLDER "/carvello"), {});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 0);

    for (const QString &folder : folders) {
        QStringList names = namesIn(folder);
        // Only where the program writes its own temporaries is a leftover
        // of its form removed.
        const bool own = !folder.endsWith(QLatin1String("Elsewhere"));
        QVERIFY2(names.contains(leftover(QStringLiteral("Clients.Pro"))) != own, qPrintable(folder));
        names.removeAll(leftover(QStringLiteral("Clients.Pro")));
        for (const QString &name : kept) {
            QVERIFY2(names.contains(name),
                     qPrintable(folder + QStringLiteral(": ") + name + QStringLiteral(" is gone")));
            QCOMPARE(testing::readFile(folder + QLatin1Char('/') + name), QByteArray("user's file"));
        }
    }
}

void TestStartup::temporaryNamesAreRecognisedExactly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("temporary");
    for (const QString &name : lookalikes())
        QTest::newRow(qPrintable(name)) << name << name.contains(QLatin1String("live"));
    QTest::newRow("true leftover") << leftover(QStringLiteral("Clients.Pro")) << true;
    QTest::newRow("accents before the mark") << leftover(QStringLiteral("Prenotazione città")) << true;
}

void TestStartup::temporaryNamesAreRecognisedExactly()
{
    QFETCH(QString, name);
    QFETCH(bool, temporary);
    // The form alone decides: Browse refuses it whatever process wrote it.
    QCOMPARE(records::isTemporaryName(std::filesystem::path(name.toStdString())), temporary);
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
