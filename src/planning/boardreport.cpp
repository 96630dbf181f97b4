/*
 * Turns a planning board model into a printable report. It loads the board template and removes
 * the prototype objects and bands from it. It then adds suffixed copies of them: a grid line and
 * header label for each day, a shaded column for some days, a legend entry for each state plus one
 * for clashes, and a band for each vehicle row with its bars. The header band is pushed before the
 * row bands. printBoard and saveBoardPdf prepare the same report and differ only in where it goes.
 */
#include "planning/boardreport.h"

#include "planning/boardview.h"
#include "planning/planningtexts.h"
#include "report/reportlayout.h"
#include "report/reportoutput.h"
#include "ui/widgets/appearance.h"

#include <algorithm>

namespace planning {

namespace {

// Takes the object `name` out of `objects`: the design a copy is made from.
report::ReportObject takePrototype(std::vector<report::ReportObject> &objects, const QString &name)
{
    // Names match case-insensitively and only the first match is taken; a missing name throws
    // ReportError and stops the whole report.
    const auto it = std::find_if(objects.begin(), objects.end(), [&name](const report::ReportObject &o) {
        return o.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (it == objects.end())
        throw report::ReportError(QStringLiteral("The board's template has no object \"%1\"").arg(name));
    report::ReportObject prototype = *it;
    // Erasing the prototype keeps it out of the output, so only its suffixed copies are drawn.
    objects.erase(it);
    return prototype;
}

report::ReportBand takeBand(std::vector<report::ReportBand> &bands, const QString &name)
{
    const auto it = std::find_if(bands.begin(), bands.end(), [&name](const report::ReportBand &b) {
        return b.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (it == bands.end())
        throw report::ReportError(QStringLiteral("The board's template has no band \"%1\"").arg(name));
    report::ReportBand band = *it;
    // A band is taken out the same way, so the page ends up with only the header and row bands
    // pushed later.
    bands.erase(it);
    return band;
}

report::ReportObject copyOf(const report::ReportObject &prototype, const QString &suffix)
{
    report::ReportObject copy = prototype;
    // The suffix keeps copy names unique, so "txtGiorno" for day 3 becomes "txtGiorno_3".
    copy.name = prototype.name + QLatin1Char('_') + suffix;
    return copy;
}

} // namespace

report::Report boardReport(const BoardModel &model)
{
    report::Report document = report::Report::load(kBoardTemplate);
    report::ReportPage &page = document.page(0);
    const records::Board &board = *model.board();
    const int days = model.days();

    report::ReportBand header = takeBand(page.bands, QStringLiteral("Testata"));
    report::ReportBand rowDesign = takeBand(page.bands, QStringLiteral("Riga"));

    // The days: from the left of the design's first day to the right edge.
    const report::ReportObject dayDesign = takePrototype(header.objects, QStringLiteral("txtGiorno"));
    const double left = dayDesign.rect.left();
    const double right = page.area().width();
    // Gives the width of one day; for example, a first day at 30, a page area 270 wide and 14 days
    // give (270 - 30) / 14 ≈ 17.1 per day.
    const double width = (right - left) / days;
    const auto dayLeft = [&](double offset) { return left + offset * width; };

    const report::ReportObject column = takePrototype(page.objects, QStringLiteral("shpColonna"));
    const report::ReportObject grid = takePrototype(page.objects, QStringLiteral("shpGriglia"));
    for (int d = 0; d < days; ++d) {
        const records::DayNumber day = model.firstDay() + d;
        const QString n = QString::number(d);
        // A day with a weekday value of 5 or more gets a shaded column, and so does the board's
        // current day whatever its weekday; only the current day's shade replaces the prototype's
        // fill with a pale yellow.
        if (records::weekday(day) >= 5 || day == board.now.day) {
            report::ReportObject shade = copyOf(column, n);
            shade.rect.setLeft(dayLeft(d));
            shade.rect.setWidth(width);
            if (day == board.now.day)
                shade.fill = QColor(0xFF, 0xF4, 0xCC);
            page.objects.push_back(shade);
        }
        report::ReportObject line = copyOf(grid, n);
        line.rect.moveLeft(dayLeft(d));
        // The grid line of every day with weekday value 0 gets a darker grey fill than the
        // prototype's.
        if (records::weekday(day) == 0)
            line.fill = QColor(0x70, 0x80, 0x90);
        page.objects.push_back(line);

        report::ReportObject label = copyOf(dayDesign, n);
        label.rect.moveLeft(dayLeft(d));
        label.rect.setWidth(width);
        // The label has two lines, the first two characters of the weekday name and the day of the
        // month.
        label.setText(QStringLiteral("%1\n%2").arg(weekdayName(day).left(2)).arg(toDate(day).day()));
        header.objects.push_back(label);
    }

    for (report::ReportObject &o : header.objects) {
        if (o.name.compare(QStringLiteral("txtPeriodo"), Qt::CaseInsensitive) == 0) {
            // The last day is firstDay + days - 1 because the period includes its first day; 14
            // days from day 100 end at day 113.
            QString text =
                QStringLiteral("From %1 to %2").arg(dayText(model.firstDay()), dayText(model.firstDay() + days - 1));
            if (!model.typeFilter().isEmpty())
                text += QStringLiteral(", type %1").arg(model.typeFilter());
            text +=
                QStringLiteral(", as of %1 %2").arg(ui::formatDate(toDate(board.now.day)), timeText(board.now.minute));
            o.setText(text);
        }
    }

    // The legend, one entry after the other.
    const report::ReportObject swatch = takePrototype(header.objects, QStringLiteral("shpLegenda"));
    const report::ReportObject caption = takePrototype(header.objects, QStringLiteral("txtLegenda"));
    // The entries share the width of the page.
    const int entries = static_cast<int>(stateLooks().size()) + 1;
    // The entries split the width from the swatch's left edge; for example, a left edge of 10, a
    // right edge of 270 and 6 entries give a step of about 43.3.
    const double step = (right - swatch.rect.left()) / entries;
    int entry = 0;
    const auto addLegend = [&](const QColor &fill, const QString &text) {
        report::ReportObject s = copyOf(swatch, QString::number(entry));
        s.rect.moveLeft(swatch.rect.left() + entry * step);
        s.fill = fill;
        report::ReportObject c = copyOf(caption, QString::number(entry));
        c.rect.moveLeft(caption.rect.left() + entry * step);
        // Each caption's width is the step, less the distance between the swatch and caption left
        // edges, less 1, so a caption stops short of the next swatch.
        c.rect.setWidth(step - (caption.rect.left() - swatch.rect.left()) - 1);
        c.setText(text);
        header.objects.push_back(s);
        header.objects.push_back(c);
        ++entry;
    };
    for (const StateLook &look : stateLooks())
        addLegend(look.fill, QString::fromUtf8(look.legend));
    addLegend(clashFill(), clashLegend());
    page.bands.push_back(header);

    // One band per vehicle.
    const report::ReportObject plate = takePrototype(rowDesign.objects, QStringLiteral("txtTarga"));
    const report::ReportObject vehicle = takePrototype(rowDesign.objects, QStringLiteral("txtVeicolo"));
    const report::ReportObject barShape = takePrototype(rowDesign.objects, QStringLiteral("shpBarra"));
    const report::ReportObject barText = takePrototype(rowDesign.objects, QStringLiteral("txtBarra"));
    // The product is taken in 64 bits, so multiplying a day number by the minutes per day cannot
    // overflow an int.
    const std::int64_t periodStart = std::int64_t{model.firstDay()} * records::kMinutesPerDay;
    const std::int64_t periodEnd = periodStart + std::int64_t{days} * records::kMinutesPerDay;
    const double perMinute = width / records::kMinutesPerDay;
    for (int r = 0; r < model.rowCount(); ++r) {
        const records::BoardRow &row = model.boardRow(r);
        report::ReportBand band = rowDesign;
        band.name = QStringLiteral("Riga_%1").arg(r);
        const QString n = QString::number(r);
        report::ReportObject p = copyOf(plate, n);
        p.setText(rowName(row));
        report::ReportObject v = copyOf(vehicle, n);
        v.setText(row.inFleet ? vehicleText(row) : vehicleText(row) + QStringLiteral(" (not in the fleet)"));
        band.objects.push_back(p);
        band.objects.push_back(v);
        // The bar area's height is shared among the row's lanes; max(1, …) keeps a row with zero
        // lanes from dividing by zero.
        const double laneHeight = barShape.rect.height() / std::max(1, row.lanes);
        int b = 0;
        for (std::size_t index : model.shownBars(r)) {
            const records::BoardBar &bar = board.bars[index];
            // Bars are clipped to the period, so a bar starting before the first day starts at the
            // left edge and one ending after the period stops at the right edge.
            const double from = left + (std::max(bar.drawStart, periodStart) - periodStart) * perMinute;
            const double to = left + (std::min(bar.drawEnd, periodEnd) - periodStart) * perMinute;
            // Widths are at least 0.3 so a very short bar still shows; with more than one lane,
            // 0.3 is taken off each lane's height to leave a gap between stacked bars.
            const QRectF where(from, barShape.rect.top() + bar.lane * laneHeight, std::max(0.3, to - from),
                               laneHeight - (row.lanes > 1 ? 0.3 : 0));
            const StateLook &look = stateLook(bar.state);
            // The id joins the row and the bar's count within it, so the first bar of row 2 yields
            // "shpBarra_2_0" and "txtBarra_2_0".
            const QString id = n + QLatin1Char('_') + QString::number(b++);
            report::ReportObject s = copyOf(barShape, id);
            s.rect = where;
            s.fill = bar.clash ? clashFill() : look.fill;
            if (bar.clash)
                s.outline = clashFill().darker(160);
            report::ReportObject t = copyOf(barText, id);
            t.rect = where;
            // A clashing bar takes the clash fill, ink and a darker outline whatever its state;
            // any other bar takes its state's look.
            t.font.colour = bar.clash ? clashInk() : look.ink;
            if (row.lanes > 1)
                t.font.points = std::min(t.font.points, std::max(3.5, t.font.points * 0.8 * 2 / row.lanes));
            t.setText(barLabel(board, bar));
            band.objects.push_back(s);
            band.objects.push_back(t);
        }
        page.bands.push_back(band);
    }
    return document;
}

void printBoard(QWidget *parent, const BoardModel &model)
{
    // The report is built and laid out fresh on each call, so the print shows the model as it is
    // at that moment.
    const report::PreparedReport prepared = report::prepare(boardReport(model));
    report::printReport(parent, prepared);
}

void saveBoardPdf(const BoardModel &model, const QString &fileName)
{
    // This uses the same build and layout as printing, so the PDF matches the printed board.
    report::exportPdf(report::prepare(boardReport(model)), fileName);
}

} // namespace planning
