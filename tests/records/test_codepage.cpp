/*
 * Data-driven tests pin down several text helpers: conversion between UTF-8 text and single-byte
 * code page bytes, the report of characters that would not survive that conversion, trimming of
 * stored cells, and ASCII-only case-insensitive search. Each _data slot fills a table of rows, and
 * QTest feeds those rows one at a time to the slot of the same name without the suffix. That slot
 * fetches the columns by name and type. The round-trip and misfit tests tie toCp1252, fromCp1252
 * and cp1252Misfits together: text reports no misfit exactly when converting it there and back
 * leaves it unchanged.
 */
#include "records/codepage.h"
#include "records/textutil.h"

#include <QTest>

using namespace records;

class TestCodePage final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encode_data();
    void encode();
    void everyByteRoundTrips();
    void decodeHighBytes();
    void misfits_data();
    void misfits();
    void trimAndFold_data();
    void trimAndFold();
    void containsFolded_data();
    void containsFolded();
};

void TestCodePage::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << QStringLiteral("Hello 123") << QByteArray("Hello 123");
    QTest::newRow("latin-1 letters") << QStringLiteral("Città né") << QByteArray("Citt\xE0 n\xE9");
    QTest::newRow("euro and quotes") << QStringLiteral("€ “x” – …") << QByteArray("\x80 \x93x\x94 \x96 \x85");
    // Letters outside the code page lose their marks and fall back to the plain letter. A letter
    // the code page holds itself, like the last one here, stays a single byte of its own.
    QTest::newRow("latin extended best fit") << QStringLiteral("āČőŁżŠ") << QByteArray("aCoLz\x8A");
    QTest::newRow("cyrillic substitute") << QStringLiteral("Жук") << QByteArray("???");
    QTest::newRow("chinese substitute") << QStringLiteral("车") << QByteArray("?");
    // The emoji is one code point but two UTF-16 units, and it still yields a single question
    // mark, so substitution counts code points.
    QTest::newRow("emoji is one substitute") << QString::fromUtf8("a\xF0\x9F\x9A\x97"
                                                                  "b")
                                             << QByteArray("a?b");
    // A combining accent after its letter is dropped rather than replaced, leaving only the base
    // letter.
    QTest::newRow("decomposed accent") << QString::fromUtf8("e\xCC\x81") << QByteArray("e");
    QTest::newRow("fullwidth") << QStringLiteral("ＡＢ１") << QByteArray("AB1");
}

void TestCodePage::encode()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    // Text goes in as UTF-8 through toStdString, and the std::string result is compared byte for
    // byte.
    const std::string out = toCp1252(text.toStdString());
    QCOMPARE(QByteArray(out.data(), static_cast<qsizetype>(out.size())), bytes);
}

void TestCodePage::everyByteRoundTrips()
{
    std::string all;
    // Builds all 256 byte values, so the round trip also covers bytes that have no character
    // assigned.
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    QCOMPARE(toCp1252(fromCp1252(all)), all);
}

void TestCodePage::decodeHighBytes()
{
    QCOMPARE(QString::fromStdString(fromCp1252("\x80\x8A\x9F\xE8")), QStringLiteral("€ŠŸè"));
    // A byte with no assigned character decodes to the code point of the same value, which is what
    // lets it come back unchanged in everyByteRoundTrips.
    QCOMPARE(cp1252ToUnicode(0x81), char32_t(0x81));
}

void TestCodePage::misfits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("misfits"); // each once, in order of appearance
    QTest::newRow("ascii") << QStringLiteral("Hello ?123") << QString();
    QTest::newRow("latin-1 and euro") << QStringLiteral("café Müller €5 ÿ") << QString();
    QTest::newRow("every byte of the code page")
        << QString::fromStdString(fromCp1252(std::string("\x01\x7F\x80\x81\x8D\x9F\xA0\xFF", 8))) << QString();
    // Ł is reported once although it appears twice, and ó is absent because the code page holds
    // it. Best-fit letters still count as misfits, since the stored text would differ from what
    // was typed.
    QTest::newRow("polish best fit") << QStringLiteral("Łukasz Łódź") << QStringLiteral("Łź");
    QTest::newRow("cyrillic") << QStringLiteral("пароль") << QStringLiteral("пароль");
    QTest::newRow("repeated letters once") << QStringLiteral("αβα") << QStringLiteral("αβ");
    QTest::newRow("chinese") << QStringLiteral("密码") << QStringLiteral("密码");
    QTest::newRow("emoji") << QString::fromUtf8("key\xF0\x9F\x94\x91") << QString::fromUtf8("\xF0\x9F\x94\x91");
    QTest::newRow("fullwidth best fit") << QStringLiteral("Ａ1") << QStringLiteral("Ａ");
    QTest::newRow("decomposed accent") << QString::fromUtf8("e\xCC\x81") << QString::fromUtf8("\xCC\x81");
    // U+FFFD cannot be stored and would come back as a question mark, so it is a misfit like any
    // other character.
    QTest::newRow("a question mark of its own") << QStringLiteral("\uFFFD") << QStringLiteral("\uFFFD");
}

void TestCodePage::misfits()
{
    QFETCH(QString, text);
    QFETCH(QString, misfits);
    const std::string utf8 = text.toStdString();
    // Misfits come back as UTF-8, with each code point listed once in the order it is first seen.
    QCOMPARE(QString::fromStdString(cp1252Misfits(utf8)), misfits);
    // No misfit exactly when the text comes back unchanged.
    QCOMPARE(misfits.isEmpty(), fromCp1252(toCp1252(utf8)) == utf8);
}

void TestCodePage::trimAndFold_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("trimmed");
    QTest::newRow("blanks") << QByteArray("  Rossi  ") << QByteArray("Rossi");
    // Tab, CR, LF and the other control bytes are trimmed from both ends just like blanks.
    QTest::newRow("controls") << QByteArray("\t\r\nRossi\x01\x1F") << QByteArray("Rossi");
    QTest::newRow("inner kept") << QByteArray(" a  b ") << QByteArray("a  b");
    QTest::newRow("all blank") << QByteArray(" \t ") << QByteArray();
    // Bytes of a UTF-8 sequence lie above the control range, so they are kept even at the edges.
    QTest::newRow("utf8 kept") << QByteArray(" \xC3\xA0 ") << QByteArray("\xC3\xA0");
}

void TestCodePage::trimAndFold()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, trimmed);
    const std::string out = trimmedCopy(input.toStdString());
    QCOMPARE(QByteArray::fromStdString(out), trimmed);
}

void TestCodePage::containsFolded_data()
{
    QTest::addColumn<QString>("haystack");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<bool>("found");
    // An empty needle is found in any haystack.
    QTest::newRow("empty needle") << QStringLiteral("abc") << QString() << true;
    QTest::newRow("case folded") << QStringLiteral("Mario ROSSI") << QStringLiteral("rossi") << true;
    QTest::newRow("middle") << QStringLiteral("Via Roma 12") << QStringLiteral("roma 1") << true;
    QTest::newRow("absent") << QStringLiteral("Via Roma") << QStringLiteral("milano") << false;
    // Folding covers A to Z only, so an accented capital does not match its lower-case form.
    QTest::newRow("only A-Z fold") << QStringLiteral("CITTÀ") << QStringLiteral("città") << false;
    QTest::newRow("longer needle") << QStringLiteral("ab") << QStringLiteral("abc") << false;
}

void TestCodePage::containsFolded()
{
    QFETCH(QString, haystack);
    QFETCH(QString, needle);
    QFETCH(bool, found);
    QCOMPARE(records::containsFolded(haystack.toStdString(), needle.toStdString()), found);
}

// Runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestCodePage)
#include "test_codepage.moc"
