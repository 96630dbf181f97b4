/*
 * Starts several copies of the worker program in "share" mode on one record file, collects what
 * each acknowledged on its standard output, then reads the file raw and counts each kind of damage
 * against those acknowledgements. runWriters starts the writers and waits for each to print "R".
 * It releases them together with "go" and waits for them to exit. It parses their "D" and "E"
 * lines into a map keyed by writer and serial. It opens the file once through RecordFile so that a
 * journal is undone, and then walks the records. The test slots call it with the lock on
 * (expecting a clean, interleaved file), with the lock on under full CPU load, and with the lock
 * off (expecting a loss within six runs).
 */
#include "durabilitysupport.h"
#include "records/recordfile.h"
#include "support/testsupport.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

#include <atomic>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <thread>
#include <vector>

// Several copies of the program appending to one record file at once, and
// overwriting their own earlier records, must lose nothing and write nothing
// twice. The same run without the file lock shows that the check sees a loss
// when there is one.

namespace {

using durability::kRecordBytes;

// The last acknowledged generation for one writer's serial, and the position its append reported;
// overwrite lines change only the generation, so a serial with no append line keeps position 0.
struct Acknowledged {
    std::uint64_t generation = 0;
    std::size_t position = 0;
};

// What one run left, by kind of damage.
struct Outcome {
    int records = 0;
    int acknowledgedRecords = 0;
    int writeErrors = 0;
    int torn = 0;
    int duplicated = 0;
    int missing = 0;   // acknowledged, not in the file
    int stale = 0;     // in the file without its last acknowledged overwrite
    int misplaced = 0; // not at the position its append reported
    int unknown = 0;   // never acknowledged
    bool journalLeft = false;
    // Counted only across records that parse; a torn record in between is skipped without
    // resetting the previous writer.
    int turns = 0; // neighbouring records of different writers
    QStringList details;

    // Only missing and stale records count as loss; torn, duplicated, misplaced or unknown ones do
    // not.
    int lost() const { return missing + stale; }
    bool clean() const
    {
        // Turns are not damage and do not affect cleanliness; a journal left non-empty does.
        return torn + duplicated + missing + stale + misplaced + unknown + writeErrors == 0 && !journalLeft;
    }
    QString summary() const
    {
        return QStringLiteral("%1 records, %2 acknowledged; %3 write errors, %4 torn, %5 duplicated, %6 missing, "
                              "%7 stale, %8 misplaced, %9 unknown; %10 changes of writer along the file")
            .arg(records)
            .arg(acknowledgedRecords)
            .arg(writeErrors)
            .arg(torn)
            .arg(duplicated)
            .arg(missing)
            .arg(stale)
            .arg(misplaced)
            .arg(unknown)
            .arg(turns);
    }
};

using Key = std::pair<int, std::uint64_t>; // writer, serial

// Returns an empty string when every writer started, finished with code 0 and the file opened;
// otherwise returns the reason, with `outcome` possibly only partly filled.
QString runWriters(int writers, int ops, bool locking, std::uint64_t seed, Outcome &outcome, bool eager = false)
{
    testing::TempDataFolder data;
    // Each writer's seed argument is drawn from this generator, so one `seed` repeats the same set
    // of writer seeds.
    std::mt19937_64 random(seed);
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int w = 0; w < writers; ++w) {
        auto p = std::make_unique<QProcess>();
        // Standard error goes straight to the test's own, so only standard output is parsed below.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(durability::workerPath(),
                 {QStringLiteral("share"), QString::number(w), QString::number(ops), QString::number(random()),
                  locking ? QStringLiteral("1") : QStringLiteral("0"),
                  eager ? QStringLiteral("eager") : QStringLiteral("calm")});
        if (!p->waitForStarted(30000))
            return QStringLiteral("writer %1 did not start").arg(w);
        processes.push_back(std::move(p));
    }
    // Each writer waits for "go" once it runs, so that all start together.
    std::vector<QByteArray> output(writers);
    for (int w = 0; w < writers; ++w) {
        const QDeadlineTimer ready(30000);
        // Reading stops once the output begins with "R\n", the deadline passes, or a one-second
        // wait brings nothing; bytes after "R\n" stay in `output` and are parsed later.
        while (!output[w].startsWith("R\n") && !ready.hasExpired() && processes[w]->waitForReadyRead(1000))
            output[w] += processes[w]->readAllStandardOutput();
        if (!output[w].startsWith("R\n"))
            return QStringLiteral("writer %1 did not get ready").arg(w);
    }
    // QProcess writes from its event loop: without waiting here, a writer
    // would only get its "go" once the one before it had finished.
    for (auto &p : processes) {
        p->write("go\n");
        if (!p->waitForBytesWritten(30000))
            return QStringLiteral("a writer did not take its start");
    }
    for (int w = 0; w < writers; ++w) {
        // A writer still running after 180 s is killed and waited for before the error is
        // returned.
        if (!processes[w]->waitForFinished(180000)) {
            processes[w]->kill();
            processes[w]->waitForFinished(10000);
            return QStringLiteral("writer %1 did not finish").arg(w);
        }
        // Appended to the bytes read before "go", so every line of the writer is parsed once.
        output[w] += processes[w]->readAllStandardOutput();
        if (processes[w]->exitStatus() != QProcess::NormalExit || processes[w]->exitCode() != 0)
            return QStringLiteral("writer %1 ended with %2").arg(w).arg(processes[w]->exitCode());
    }

    std::map<Key, Acknowledged> acknowledged;
    for (int w = 0; w < writers; ++w) {
        for (const QByteArray &line : output[w].split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            // A line such as "D A 7 1 12" sets key {w, 7} to generation 1 at position 12; a later
            // "D O 7 3 12" changes only the generation, to 3.
            if (line.startsWith("D ") && words.size() == 5) {
                Acknowledged &a = acknowledged[{w, words[2].toULongLong()}];
                a.generation = words[3].toULongLong();
                if (words[1] == "A")
                    a.position = words[4].toULongLong();
            } else if (line.startsWith("E ")) {
                ++outcome.writeErrors;
                outcome.details.append(QString::fromUtf8(line));
            }
        }
    }
    // Distinct keys, so overwrites of a record do not raise the count.
    outcome.acknowledgedRecords = int(acknowledged.size());

    const std::filesystem::path file = data.path(QStringLiteral("Clients.Pro"));
    try {
        // The one opening with the program's code undoes an interrupted write from the journal, as
        // the program's next opening would.
        records::RecordFile opened(file, kRecordBytes);
        opened.close();
    } catch (const records::RecordFileError &e) {
        return QStringLiteral("the record file does not open: ") + QString::fromUtf8(e.what());
    }
    // After that opening, any bytes left in the journal are a fault.
    if (const std::uint64_t left = durability::fileSize(records::RecordFile::journalPath(file)); left != 0) {
        outcome.journalLeft = true;
        outcome.details.append(QStringLiteral("the journal holds %1 bytes after opening").arg(left));
    }
    const std::string bytes = durability::fileBytes(file);
    // A trailing partial record counts as one torn record; the loop below walks whole records
    // only.
    if (bytes.size() % kRecordBytes != 0) {
        ++outcome.torn;
        outcome.details.append(QStringLiteral("the file ends in a partial record"));
    }
    outcome.records = int(bytes.size() / kRecordBytes);

    // For example "W2S15G3;" gives writer 2, serial 15, generation 3.
    static const std::regex shape("W([0-9]+)S([0-9]+)G([0-9]+);");
    std::set<Key> seen;
    int previousWriter = -1;
    // Positions start at 1, as the appended positions reported by the writers do.
    for (std::size_t position = 1; position <= bytes.size() / kRecordBytes; ++position) {
        const auto token =
            durability::recordToken(std::string_view(bytes).substr((position - 1) * kRecordBytes, kRecordBytes));
        std::smatch m;
        // A record whose token is absent or has another shape counts as torn and is not checked
        // further.
        if (!token || !std::regex_match(*token, m, shape)) {
            ++outcome.torn;
            outcome.details.append(QStringLiteral("record %1 is torn").arg(position));
            continue;
        }
        const Key key{std::stoi(m[1]), std::stoull(m[2])};
        const std::uint64_t generation = std::stoull(m[3]);
        // For writers 0, 0, 1, 0 along the file this adds 2.
        if (previousWriter >= 0 && key.first != previousWriter)
            ++outcome.turns;
        previousWriter = key.first;
        // A second copy is counted and still checked against the acknowledgement below.
        if (!seen.insert(key).second) {
            ++outcome.duplicated;
            outcome.details.append(QStringLiteral("W%1S%2 twice").arg(key.first).arg(key.second));
        }
        const auto a = acknowledged.find(key);
        if (a == acknowledged.end()) {
            ++outcome.unknown;
            continue;
        }
        if (generation != a->second.generation) {
            ++outcome.stale;
            outcome.details.append(QStringLiteral("W%1S%2 holds generation %3, acknowledged %4")
                                       .arg(key.first)
                                       .arg(key.second)
                                       .arg(generation)
                                       .arg(a->second.generation));
        }
        // A serial whose append line was never seen keeps position 0, which no record position
        // matches.
        if (position != a->second.position)
            ++outcome.misplaced;
    }
    // Acknowledged keys that no whole record carried.
    for (const auto &[key, a] : acknowledged) {
        if (!seen.count(key)) {
            ++outcome.missing;
            outcome.details.append(QStringLiteral("W%1S%2 is missing").arg(key.first).arg(key.second));
        }
    }
    return {};
}

} // namespace

class TestConcurrentWriters final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void writersLoseNothing_data();
    void writersLoseNothing();
    void busyWritersAllGetTheirTurn();
    void withoutTheLockTheCheckSeesLoss();
};

void TestConcurrentWriters::initTestCase() { durability::masterSeed(); }

void TestConcurrentWriters::writersLoseNothing_data()
{
    QTest::addColumn<int>("writers");
    QTest::addColumn<int>("ops");
    QTest::newRow("2 writers") << 2 << 60;
    QTest::newRow("4 writers") << 4 << 40;
}

void TestConcurrentWriters::writersLoseNothing()
{
    QFETCH(int, writers);
    QFETCH(int, ops);
    // Each data row has its own repeatable stream of run seeds.
    std::mt19937_64 random(durability::seedFor(QString::fromLatin1(QTest::currentDataTag())));
    const int total = durability::rounds(2);
    for (int round = 0; round < total; ++round) {
        Outcome outcome;
        const QString error = runWriters(writers, ops, true, random(), outcome);
        const QString where =
            QStringLiteral("round %1 (CARVELLO_DURABILITY_SEED=%2): ").arg(round).arg(durability::masterSeed());
        QVERIFY2(error.isEmpty(), qPrintable(where + error));
        QVERIFY2(outcome.clean(), qPrintable(where + outcome.summary() + QLatin1String("; ")
                                             + outcome.details.mid(0, 10).join(QLatin1String("; "))));
        QCOMPARE(outcome.records, outcome.acknowledgedRecords);
        // Writers that ran one after the other would test nothing here.
        QVERIFY2(outcome.turns > writers - 1, qPrintable(where + QLatin1String("the writers did not take turns")));
        if (round == 0)
            qInfo().noquote() << outcome.summary();
    }
}

void TestConcurrentWriters::busyWritersAllGetTheirTurn()
{
    // Four copies saving without a pause, each waiting for the lock only as
    // long as the program does, on a machine kept busy: a writer that waits
    // must be served when the lock comes free, not find it taken again at
    // every look.
    std::atomic<bool> stop{false};
    std::vector<std::thread> burners;
    // At least two spinning threads, one per hardware thread; `volatile` keeps the loop from being
    // optimised away.
    for (unsigned k = 0; k < std::max(2u, std::thread::hardware_concurrency()); ++k)
        burners.emplace_back([&stop]() {
            volatile std::uint64_t spin = 0;
            while (!stop.load(std::memory_order_relaxed))
                spin = spin + 1;
        });
    Outcome outcome;
    const QString error =
        runWriters(4, 250 * durability::rounds(4), true, durability::seedFor(QStringLiteral("busy")), outcome, true);
    // Set before any check, so the threads are joined even when the run failed and QVERIFY returns
    // early; a joinable std::thread destroyed on return would end the process.
    stop = true;
    for (std::thread &t : burners)
        t.join();
    const QString where = QStringLiteral("CARVELLO_DURABILITY_SEED=%1: ").arg(durability::masterSeed());
    QVERIFY2(error.isEmpty(), qPrintable(where + error));
    QVERIFY2(outcome.clean(), qPrintable(where + outcome.summary() + QLatin1String("; ")
                                         + outcome.details.mid(0, 10).join(QLatin1String("; "))));
    QCOMPARE(outcome.records, outcome.acknowledgedRecords);
    qInfo().noquote() << outcome.summary();
}

void TestConcurrentWriters::withoutTheLockTheCheckSeesLoss()
{
    // Loss without the lock depends on how the writers interleave, so a few
    // runs are allowed; a check that never sees any cannot see real loss.
    std::mt19937_64 random(durability::seedFor(QStringLiteral("unlocked")));
    // A run whose writers happen not to overlap loses nothing, so several runs are tried.
    constexpr int kAttempts = 6;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        Outcome outcome;
        const QString error = runWriters(4, 30, false, random(), outcome);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        qInfo().noquote() << QStringLiteral("without the lock, run %1: ").arg(attempt) + outcome.summary();
        // The first run with a missing or stale record ends the test as passed.
        if (outcome.lost() > 0)
            return;
    }
    QFAIL("the check saw no lost record in any run without the lock");
}

QTEST_GUILESS_MAIN(TestConcurrentWriters)
#include "test_concurrentwriters.moc"
