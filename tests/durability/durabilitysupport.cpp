/*
 * Gives the durability tests reproducible randomness: one run-wide seed, fixed on first use and
 * printed, from which each row's seed is derived so that a row replays on its own. The rest adapts
 * the decoder and the fault hooks to Qt-based tests.
 */
#include "durabilitysupport.h"

#include <QCryptographicHash>
#include <QDebug>

#include <random>

namespace durability {

std::uint64_t masterSeed()
{
    static const std::uint64_t seed = [] {
        bool ok = false;
        const std::uint64_t set = qEnvironmentVariable("CARVELLO_DURABILITY_SEED").toULongLong(&ok);
        // When the variable is unset or unparsable, two random_device draws fill the high and low
        // halves.
        const std::uint64_t value = ok ? set : (std::uint64_t(std::random_device()()) << 32) ^ std::random_device()();
        qInfo().noquote() << QStringLiteral("CARVELLO_DURABILITY_SEED=%1 replays this run").arg(value);
        return value;
    }();
    return seed;
}

std::uint64_t seedFor(const QString &row)
{
    const QByteArray digest = QCryptographicHash::hash(row.toUtf8(), QCryptographicHash::Sha1);
    std::uint64_t mixed = masterSeed();
    // XORs the first 8 SHA-1 bytes into the master seed, byte k into bits 8k to 8k+7.
    for (int k = 0; k < 8; ++k)
        mixed ^= std::uint64_t(static_cast<unsigned char>(digest[k])) << (8 * k);
    return mixed;
}

int rounds(int normal)
{
    bool ok = false;
    const int set = qEnvironmentVariableIntValue("CARVELLO_DURABILITY_ROUNDS", &ok);
    return ok && set > 0 ? set : normal;
}

QString workerPath() { return QStringLiteral(CARVELLO_DURABILITY_WORKER); }

QStringList temporaryFiles(const std::filesystem::path &folder)
{
    QStringList found;
    for (const std::string &name : temporaryFileNames(folder))
        found.append(QString::fromStdString(name));
    return found;
}

bool faultFired(records::faults::Op op, int nth)
{
    // Each call to shouldFail counts against the armed fault; a true within nth calls means it had
    // not gone off yet.
    for (int k = 0; k < nth; ++k) {
        if (records::faults::shouldFail(op))
            return false;
    }
    return true;
}

QString firstDifference(std::string_view actual, std::string_view expected)
{
    std::size_t k = 0;
    // k ends as the length of the common prefix: "abcd" against "abXd" gives 2.
    while (k < actual.size() && k < expected.size() && actual[k] == expected[k])
        ++k;
    return QStringLiteral("%1 bytes where %2 were expected, first difference at byte %3")
        .arg(actual.size())
        .arg(expected.size())
        .arg(k);
}

} // namespace durability
