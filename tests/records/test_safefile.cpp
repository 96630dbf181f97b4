/*
 * Tests records::replaceFileWithCopy on files built from numbered 1 MiB blocks, checking size and
 * every byte of the copy against the same generator. One test copies 160 blocks and checks that
 * peak resident memory grows by less than 16 MiB. Another copies a file onto itself. A data-driven
 * test uses records::faults to fail the nth open, read, write, sync, close or rename, then checks
 * that the target is unchanged and that no extra file is left in the folder. cleanup clears any
 * armed fault so it cannot carry into the next test.
 */
#include "records/osfile.h"
#include "records/safefile.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

// Copies into the data folder go through the safe writer in blocks: a scan of
// any size is copied whole or not at all, in little memory.

namespace {

// Bytes per block; a file of b blocks and tail t holds b*kBlock + t bytes, e.g. 3 blocks and 77
// give 3145805.
constexpr std::size_t kBlock = 1 << 20;

// A block whose bytes tell their offset, so that a block copied to the wrong
// place or twice is seen.
std::vector<char> blockAt(std::uint64_t index)
{
    std::vector<char> block(kBlock);
    for (std::size_t k = 0; k < kBlock; ++k)
        block[k] = char((index * 131 + k * 7 + (k >> 12)) & 0xFF);
    return block;
}

void writeBlocks(const std::filesystem::path &file, std::uint64_t blocks, std::size_t tail)
{
    std::ofstream out(file, std::ios::binary);
    for (std::uint64_t b = 0; b < blocks; ++b)
        out.write(blockAt(b).data(), kBlock);
    // The tail uses the pattern of block `blocks`, the first index not written in full, so it
    // cannot match an earlier block; a tail of 0 writes nothing.
    out.write(blockAt(blocks).data(), std::streamsize(tail));
}

bool sameBlocks(const std::filesystem::path &file, std::uint64_t blocks, std::size_t tail)
{
    std::error_code ec;
    // A wrong size fails at once; so does a missing file, because file_size with an error_code
    // then returns uintmax_t(-1).
    if (std::filesystem::file_size(file, ec) != blocks * kBlock + tail)
        return false;
    std::ifstream in(file, std::ios::binary);
    std::vector<char> got(kBlock);
    // Runs blocks+1 times; the last pass compares only the tail, and with a tail of 0 it compares
    // nothing.
    for (std::uint64_t b = 0; b <= blocks; ++b) {
        const std::size_t n = b == blocks ? tail : kBlock;
        in.read(got.data(), std::streamsize(n));
        const std::vector<char> want = blockAt(b);
        if (!in || !std::equal(got.begin(), got.begin() + std::ptrdiff_t(n), want.begin()))
            return false;
    }
    return true;
}

// High-water mark of resident memory for the whole process (KiB on Linux); on Windows it is 0, so
// the memory check below is compiled only off Windows.
long peakKiB()
{
#ifndef _WIN32
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#else
    return 0;
#endif
}

std::vector<std::string> namesIn(const std::filesystem::path &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorted so comparisons with literal name lists do not depend on directory order.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

class TestSafeFile final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { records::faults::clear(); }
    void largeCopyIsWholeInLittleMemory();
    void copyOntoItselfKeepsTheContent();
    void failedCopyLeavesTheTargetAndNoTemporary_data();
    void failedCopyLeavesTheTargetAndNoTemporary();
};

void TestSafeFile::largeCopyIsWholeInLittleMemory()
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    const std::uint64_t blocks = 160; // a 160 MB scan
    writeBlocks(folder / "scan.tif", blocks, 12345);
    // The peak is a high-water mark, so the difference counts only growth past what writing the
    // source already reached.
    const long before = peakKiB();
    QVERIFY(records::replaceFileWithCopy(folder / "copy.tif", folder / "scan.tif"));
    const long grown = peakKiB() - before;
    QVERIFY(sameBlocks(folder / "copy.tif", blocks, 12345));
#ifndef _WIN32
    // Reading the whole file first would need its 160 MB.
    QVERIFY2(grown < 16 * 1024, qPrintable(QStringLiteral("peak memory grew by %1 KiB").arg(grown)));
#endif
    // Only the source and the copy remain, so no temporary file from the copy is left behind.
    QCOMPARE(namesIn(folder), (std::vector<std::string>{"copy.tif", "scan.tif"}));
}

void TestSafeFile::copyOntoItselfKeepsTheContent()
{
    QTemporaryDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "licence.pdf";
    writeBlocks(file, 3, 77);
    // Source and target are the same path; the content must survive, and only the one file may
    // remain.
    QVERIFY(records::replaceFileWithCopy(file, file));
    QVERIFY(sameBlocks(file, 3, 77));
    QCOMPARE(namesIn(file.parent_path()), std::vector<std::string>{"licence.pdf"});
}

void TestSafeFile::failedCopyLeavesTheTargetAndNoTemporary_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("nth");
    using records::faults::Op;
    QTest::newRow("source not opened") << int(Op::Open) << 1;
    // The second open is the file the copy creates, after the source.
    QTest::newRow("new file not made") << int(Op::Open) << 2;
    QTest::newRow("first read") << int(Op::Read) << 1;
    QTest::newRow("a read half-way") << int(Op::Read) << 3;
    QTest::newRow("disk full half-way") << int(Op::Write) << 3;
    QTest::newRow("flush") << int(Op::Sync) << 1;
    QTest::newRow("close") << int(Op::Close) << 1;
    QTest::newRow("rename") << int(Op::Rename) << 1;
}

void TestSafeFile::failedCopyLeavesTheTargetAndNoTemporary()
{
    QFETCH(int, op);
    QFETCH(int, nth);
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    writeBlocks(folder / "new.pdf", 5, 10);
    // The target holds 300 bytes of block 0's pattern, so any partial overwrite with the source's
    // data fails sameBlocks.
    writeBlocks(folder / "stored.pdf", 0, 300);
    records::faults::failNth(records::faults::Op(op), nth);
    QVERIFY(!records::replaceFileWithCopy(folder / "stored.pdf", folder / "new.pdf"));
    // Cleared straight after the call so no later step runs with the fault still armed.
    records::faults::clear();
    QVERIFY(sameBlocks(folder / "stored.pdf", 0, 300));
    QCOMPARE(namesIn(folder), (std::vector<std::string>{"new.pdf", "stored.pdf"}));
}

QTEST_GUILESS_MAIN(TestSafeFile)
#include "test_safefile.moc"
