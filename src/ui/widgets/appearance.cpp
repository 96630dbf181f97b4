/*
 * Sets up the fonts the windows ask for and formats dates and times for screens and printed
 * documents. Dates always come out day, month, year with the region's separator; times follow the
 * region's long format with any time-zone part removed, and printedLine joins the two.
 */
#include "ui/widgets/appearance.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace ui {

void installFontSubstitutes()
{
    // Each family's substitutes are tried in the order given when the named font is not installed.
    QFont::insertSubstitutions(QStringLiteral("Verdana"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Courier New"),
                               {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
}

QFont windowFont(const QString &family, int pixels, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QChar regionalDateSeparator()
{
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    // Letters, quotes and spaces belong to the format's fields or literals, so the first other
    // character is the separator: "M/d/yy" gives '/', "dd.MM.yyyy" gives '.'. A format with none
    // falls back to '/'.
    for (const QChar c : format) {
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace())
            return c;
    }
    return QLatin1Char('/');
}

QString formatDate(const QDate &date)
{
    const QChar sep = regionalDateSeparator();
    // Day and month are padded to two digits and the year to four, so day 5 and month 3 print as
    // "05" and "03" whatever order the region uses.
    return QStringLiteral("%1%2%3%4%5")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(sep)
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(sep)
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString todayText() { return formatDate(QDate::currentDate()); }

QString formatTime(const QTime &time)
{
    // The desk reads the hour it is, not the zone it is in.
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // Removes the zone tokens t, tt and so on, together with surrounding parentheses: "HH:mm:ss t"
    // becomes "HH:mm:ss" after simplified() squeezes the spaces. If nothing is left, a 24-hour
    // format is used.
    format.replace(QRegularExpression(QStringLiteral("\\(?\\bt+\\b\\)?")), QStringLiteral(" "));
    format = format.simplified();
    if (format.isEmpty())
        format = QStringLiteral("HH:mm:ss");
    return QLocale::system().toString(time, format);
}

QString printedLine(const QDateTime &when)
{
    return QStringLiteral("Printed on ") + formatDate(when.date()) + QStringLiteral(" at ") + formatTime(when.time())
           + QStringLiteral(" hrs");
}

void requestSoftwareRendering() { QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL); }

} // namespace ui
