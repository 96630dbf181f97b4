#include "app/startup.h"
#include "durabilitysupport.h"
#include "killcheck.h"
#include "records/recordfile.h"
#include "support/testsupport.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <map>
#include <random>
#include <thread>

// A writer killed at a random moment must leave every file it was writing
// either as it was before the write in flight or as that write makes it:
// records whole and where they belong, settings and whole files entirely of
// one generation, nothing acknowledged lost, and no leftovers once the
// program's start-up cleanup has run.

using durability::KillMode;
using durability::kKillModes;

class TestKillRecovery final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void killedWriterLeavesWholeData_data();
    void killedWriterLeavesWholeData();

private:
    // Checks the files against `state` and the round's transcript and moves
    // `state` on to what they hold. Returns the first problem, or nothing.
    QString checkRound(const testing::TempDataFolder &data, durability::KillState &state,
                       const durability::Transcript &t, bool onCopy);

    // Over all rounds of a row, for the summary: which kind of write was cut,
    // how often a journal was undone, how many leftovers were cleaned.
    std::map<char, int> m_cut;
    int m_journals = 0;
    int m_leftovers = 0;
};

void TestKillRecovery::initTestCase() { durability::masterSeed(); }

void TestKillRecovery::killedWriterLeavesWholeData_data()
{
    QTest::addColumn<int>("mode");
    for (const KillMode &m : kKillModes)
        QTest::newRow(m.mix) << int(&m - kKillModes);
}

void TestKillRecovery::killedWriterLeavesWholeData()
{
    QFETCH(int, mode);
    const KillMode &m = kKillModes[mode];
    const std::uint64_t seed = durability::seedFor(QString::fromLatin1(QTest::currentDataTag()));
    std::mt19937_64 random(seed);
    testing::TempDataFolder data;
    durability::KillState state;
    m_cut.clear();
    m_journals = m_leftovers = 0;
    const int total = durability::rounds(m.rounds);
    for (int round = 0; round < total; ++round) {
        const QString where = QStringLiteral("round %1 of \"%2\", row seed %3 (CARVELLO_DURABILITY_SEED=%4)")
                                  .arg(round)
                                  .arg(QString::fromLatin1(m.mix))
                                  .arg(seed)
                                  .arg(durability::masterSeed());
        const std::uint64_t workerSeed = random();
        const int waitFor = static_cast<int>(random() % (m.maxAcknowledgements + 1));
        const int delayUs = static_cast<int>(random() % (m.maxDelayUs + 1));

        QProcess worker;
        worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        worker.start(durability::workerPath(),
                     {QStringLiteral("kill"), QString::fromLatin1(m.mix), QString::number(workerSeed),
                      QString::number(std::uint64_t(round) * 1000 + 1), QStringLiteral("400")});
        QVERIFY2(worker.waitForStarted(30000), qPrintable(where));
        QByteArray output;
        const QDeadlineTimer deadline(60000);
        while (output.count("D\n") < waitFor && worker.state() == QProcess::Running && !deadline.hasExpired()) {
            worker.waitForReadyRead(100);
            output += worker.readAllStandardOutput();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        worker.kill(); // SIGKILL: no handler, no clean-up, no flushing
        QVERIFY2(worker.waitForFinished(30000), qPrintable(where));
        output += worker.readAllStandardOutput();

        const durability::Transcript t = durability::parseTranscript(output.toStdString());
        QVERIFY2(t.errors.empty(),
                 qPrintable(where + QLatin1String(": ")
                            + QString::fromStdString(t.errors.empty() ? std::string() : t.errors.front())));
        QVERIFY2(worker.exitStatus() == QProcess::CrashExit || worker.exitCode() == 0, qPrintable(where));
        if (t.inFlight)
            ++m_cut[t.inFlight->kind];
        const QString problem = checkRound(data, state, t, round % 2 == 1);
        QVERIFY2(problem.isEmpty(), qPrintable(where + QLatin1String(": ") + problem));
    }
    qInfo().noquote() << QStringLiteral("%1 rounds; cut short: %2 appends, %3 overwrites, %4 settings, %5 whole "
                                        "files; %6 journals left to undo, %7 leftovers removed; %8 records at the end")
                             .arg(total)
                             .arg(m_cut['A'])
                             .arg(m_cut['O'])
                             .arg(m_cut['S'])
                             .arg(m_cut['F'])
                             .arg(m_journals)
                             .arg(m_leftovers)
                             .arg(state.records.size());
}

QString TestKillRecovery::checkRound(const testing::TempDataFolder &data, durability::KillState &state,
                                     const durability::Transcript &t, bool onCopy)
{
    const std::filesystem::path folder = data.path(QString());
    const std::filesystem::path records = data.path(QStringLiteral("Clients.Pro"));
    const std::filesystem::path journal = records::RecordFile::journalPath(records);
    if (durability::fileSize(journal) > 0)
        ++m_journals;

    // Every other round the checks recover a copy and the next writer's own
    // opening undoes the interrupted write in place.
    QTemporaryDir copy;
    std::filesystem::path checked = records;
    if (onCopy) {
        checked = std::filesystem::path(copy.path().toStdString()) / "Clients.Pro";
        std::error_code ec;
        if (std::filesystem::exists(records))
            std::filesystem::copy_file(records, checked, ec);
        if (!ec && std::filesystem::exists(journal))
            std::filesystem::copy_file(journal, records::RecordFile::journalPath(checked), ec);
        if (ec)
            return QStringLiteral("cannot copy the record file: ") + QString::fromStdString(ec.message());
    }
    const std::string problem = durability::checkKilledRound(folder, checked, state, t);
    if (!problem.empty())
        return QString::fromStdString(problem);

    // The program's start-up clean-up takes away what the killed writer left.
    m_leftovers +=
        int(durability::temporaryFiles(folder).size() + durability::temporaryFiles(folder / "Vehicle_Fleet").size());
    app::removeLeftovers();
    const QStringList left = durability::temporaryFiles(folder) + durability::temporaryFiles(folder / "Vehicle_Fleet");
    if (!left.isEmpty())
        return QStringLiteral("left after the clean-up: ") + left.join(QLatin1Char(' '));
    return {};
}

QTEST_GUILESS_MAIN(TestKillRecovery)
#include "test_killrecovery.moc"
