#pragma once

#include <QFont>
#include <QString>

class QDate;
class QDateTime;
class QTime;

namespace ui {

// The fonts the windows and documents name (Verdana, Tahoma, Arial, Courier
// New) are mapped to metric-compatible families that Debian ships.
void installFontSubstitutes();

// A font of `pixels` device-independent pixels ("size 12" of a window).
QFont windowFont(const QString &family, int pixels, bool bold = false);

// The regional date separator: the first character of the system's short
// date format that is not part of a day, month or year field.
QChar regionalDateSeparator();
// "dd/mm/yyyy" with the regional separator in place of "/".
QString formatDate(const QDate &date);
QString todayText();
// The regional long time format's hours, minutes and seconds; the time zone
// that many regional formats add is left out.
QString formatTime(const QTime &time);
// "Printed on dd/mm/yyyy at <regional time> hrs", the line of every printed
// document that says when it was printed: the day always comes first,
// whatever order the regional settings give; their separators are kept.
QString printedLine(const QDateTime &when);

// Requests software rendering; call before the application object exists.
void requestSoftwareRendering();

} // namespace ui
