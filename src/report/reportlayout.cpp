/*
 * Turns report pages into prepared pages of positioned items, then draws those pages. prepare()
 * runs one Layouter over every ReportPage, and each page's results are appended to a single
 * PreparedReport. For each page the Layouter first starts a page with the page-level objects and
 * the page header bands. It then places the other bands in order of their top, repeating master
 * data bands once per row, and moves or splits any band that does not fit onto new pages. Layout
 * is in millimetres, but text is measured with fonts sized in units of 1/2880 inch, and renderPage
 * scales the painter back from those units to pixels.
 */
#include "report/reportlayout.h"

#include "ui/widgets/appearance.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace report {

namespace {

// Texts are measured and drawn in units of 1/2880 inch: a font of p points is
// then exactly 40 p of these units high, so no size is rounded, and at that
// size glyph advances are the fonts' design advances, the same on screen, on
// paper and in a PDF file.
constexpr double kFinePerInch = 2880.0;
// About 113.39 fine units per millimetre; layout positions in mm are multiplied by this for
// drawing, and font metrics are divided by it.
constexpr double kFinePerMm = kFinePerInch / 25.4;
// 40 fine units per point, so a 12-point font gets pixel size 480.
constexpr double kFinePerPoint = kFinePerInch / 72.0;
// Lines and outlines: thin, about a hairline of a laser printer.
constexpr double kPenMm = 0.2;
// Tolerance for comparing mm positions, so that a band that exactly fills the remaining room still
// counts as fitting despite rounding.
constexpr double kEpsilon = 1e-6;

// For example, 10 mm gives about 1133.9 fine units.
double fine(double mm) { return mm * kFinePerMm; }
QRectF fine(const QRectF &mm) { return QRectF(fine(mm.left()), fine(mm.top()), fine(mm.width()), fine(mm.height())); }

// The function-local static runs the install only once per process; it is called before any font
// is built, so family lookups see the substitutes.
void ensureFontSubstitutes()
{
    static const bool installed = [] {
        ui::installFontSubstitutes();
        return true;
    }();
    Q_UNUSED(installed);
}

// The metrics of a paperFont() font are in fine units; ascent and descent are stored converted to
// mm so that all layout works in millimetres.
struct Metrics {
    QFontMetricsF metrics;
    double ascent;  // mm
    double descent; // mm

    explicit Metrics(const QFont &font)
        : metrics(font), ascent(metrics.ascent() / kFinePerMm), descent(metrics.descent() / kFinePerMm)
    { }
    double height() const { return ascent + descent; }
    double advance(const QString &text) const { return metrics.horizontalAdvance(text) / kFinePerMm; }
};

// The longest start of `text` whose advance fits `width`: the rest of a line
// that does not fit is cut at the right edge, never wrapped.
qsizetype fittingLength(const Metrics &m, const QString &text, double width)
{
    if (m.advance(text) <= width + kEpsilon)
        return text.size();
    // Binary search keeping the rule that left(low) fits and left(high) does not. For example,
    // with 10 characters of which 6 fit: mid 5 fits, then mid 7 does not, then mid 6 fits, so the
    // result is 6.
    qsizetype low = 0;
    qsizetype high = text.size();
    while (high - low > 1) {
        const qsizetype mid = (low + high) / 2;
        if (m.advance(text.left(mid)) <= width + kEpsilon)
            low = mid;
        else
            high = mid;
    }
    // Steps back before a high surrogate so that a cut never separates a surrogate pair.
    if (low > 0 && text.at(low - 1).isHighSurrogate())
        --low;
    return low;
}

QStringList wrapLine(const Metrics &m, const QString &line, double width)
{
    QStringList out;
    QString rest = line;
    while (!rest.isEmpty()) {
        qsizetype n = fittingLength(m, rest, width);
        if (n >= rest.size()) {
            out.append(rest);
            break;
        }
        // Break after the last blank that fits; a word longer than the line
        // is broken where it reaches the edge.
        const qsizetype blank = rest.lastIndexOf(QLatin1Char(' '), n);
        // A blank at index 0 is ignored, since breaking there would give an empty line. A blank
        // exactly at n also counts; it then leads the rest of the line and is stripped below.
        if (blank > 0)
            n = blank;
        // When not even one character fits, one character is still taken, so the loop always makes
        // progress and ends.
        n = std::max<qsizetype>(n, 1);
        out.append(rest.left(n));
        rest = rest.mid(n);
        while (rest.startsWith(QLatin1Char(' ')))
            rest.remove(0, 1);
    }
    // An empty input line still gives one empty visual line, so blank lines keep their height.
    if (out.isEmpty())
        out.append(QString());
    return out;
}

// Carries state across calls to run(): the page being laid out, its printable area, m_y (the next
// free vertical position in mm) and a font metrics cache.
class Layouter final
{
public:
    explicit Layouter(PreparedReport &out) : m_out(out) { }

    void run(const ReportPage &page)
    {
        m_page = &page;
        m_area = page.area();
        newPage();
        // Page header bands are left out here because newPage() emits them at the top of every
        // page.
        std::vector<const ReportBand *> bands;
        for (const ReportBand &b : page.bands) {
            if (b.kind != BandKind::PageHeader)
                bands.push_back(&b);
        }
        // A stable sort keeps bands that have the same top in their design order.
        std::stable_sort(bands.begin(), bands.end(),
                         [](const ReportBand *a, const ReportBand *b) { return a->top < b->top; });
        for (const ReportBand *band : bands) {
            // A master data band is placed rowCount times, each copy below the previous one, and a
            // negative count gives none. Every other band is placed once.
            const int rows = band->kind == BandKind::MasterData ? std::max(0, band->rowCount) : 1;
            for (int row = 0; row < rows; ++row)
                placeBand(band->objects, band->height, band->allowSplit);
        }
    }

private:
    // Only family, size, bold and italic affect measurement, so they alone make up the cache key.
    const Metrics &metricsFor(const TextFont &font)
    {
        const QString key = QStringLiteral("%1|%2|%3|%4")
                                .arg(font.family)
                                .arg(font.points)
                                .arg(font.bold ? 1 : 0)
                                .arg(font.italic ? 1 : 0);
        auto it = m_metrics.find(key);
        if (it == m_metrics.end())
            it = m_metrics.try_emplace(key, paperFont(font)).first;
        return it->second;
    }

    // Returns the lines as they will be shown: wrapped to the inner width (the rect width minus
    // both side gaps) when wordWrap is set, otherwise unchanged, to be clipped later in
    // layOutText.
    QStringList visualLines(const ReportObject &o)
    {
        if (!o.wordWrap)
            return o.lines;
        const Metrics &m = metricsFor(o.font);
        const double width = std::max(0.0, o.rect.width() - 2 * o.gapX);
        QStringList out;
        for (const QString &line : o.lines)
            out += wrapLine(m, line, width);
        return out;
    }

    // The distance in mm from one line's top to the next.
    double pitch(const ReportObject &o) { return metricsFor(o.font).height() + o.lineSpacing; }

    // Appends a page with the source page's paper settings and resets m_y to the area's top. It
    // then emits the page-level objects relative to the area's top-left and stacks each page
    // header band, so m_y ends up below them.
    void newPage()
    {
        PreparedPage page;
        page.paper = QSizeF(m_page->paperWidth, m_page->paperHeight);
        page.paperSizeCode = m_page->paperSizeCode;
        page.orientation = m_page->orientation;
        m_out.pages.append(page);
        m_y = m_area.top();
        for (const ReportObject &o : m_page->objects)
            emitObject(o, m_area.topLeft());
        for (const ReportBand &b : m_page->bands) {
            if (b.kind == BandKind::PageHeader) {
                emitAll(b.objects);
                m_y += b.height;
            }
        }
    }

    // The last page appended; it is valid only after newPage() has run at least once.
    PreparedPage &current() { return m_out.pages.last(); }

    void emitObject(const ReportObject &o, QPointF origin)
    {
        PreparedItem item;
        item.kind = o.kind;
        item.name = o.name;
        item.frame = o.rect.translated(origin);
        item.rect = item.frame;
        switch (o.kind) {
        case ObjectKind::Text:
            layOutText(o, item);
            break;
        case ObjectKind::Picture:
            item.picture = o.picture;
            // A null picture gets an empty rect, which renderPage skips.
            item.rect = o.picture.isNull() ? QRectF() : fitPicture(o.picture.size(), item.frame, o.centred);
            break;
        case ObjectKind::Line:
            item.direction = o.direction;
            item.rect = o.direction == LineDirection::Horizontal
                            ? QRectF(item.frame.left(), item.frame.top(), item.frame.width(), 0)
                            : QRectF(item.frame.left(), item.frame.top(), 0, item.frame.height());
            break;
        case ObjectKind::Shape:
            item.fill = o.fill;
            item.outline = o.outline;
            break;
        }
        current().items.append(item);
    }

    // Scales the picture to fit while keeping its aspect ratio. For example, a 200x100 picture in
    // a 50x50 frame gets scale min(0.25, 0.5) = 0.25, giving 50x25; when centred it is moved down
    // by 12.5.
    static QRectF fitPicture(QSize size, const QRectF &frame, bool centred)
    {
        // An empty size or frame gives a zero-size rect and avoids dividing by zero.
        if (size.isEmpty() || frame.isEmpty())
            return QRectF(frame.topLeft(), QSizeF(0, 0));
        const double scale = std::min(frame.width() / size.width(), frame.height() / size.height());
        const QSizeF shown(size.width() * scale, size.height() * scale);
        QPointF at = frame.topLeft();
        if (centred)
            at += QPointF((frame.width() - shown.width()) / 2, (frame.height() - shown.height()) / 2);
        return QRectF(at, shown);
    }

    void layOutText(const ReportObject &o, PreparedItem &item)
    {
        item.font = o.font;
        item.background = o.background;
        const Metrics &m = metricsFor(o.font);
        const QRectF r = item.frame;
        const double width = std::max(0.0, r.width() - 2 * o.gapX);
        QStringList lines = visualLines(o);
        if (lines.isEmpty())
            return;
        const double step = m.height() + o.lineSpacing;
        // One lineSpacing is added because the last line has none after it. For example, height
        // 20, gapY 1, line height 4 and spacing 1 give room 19 and step 5, so floor(3.8) = 3 lines
        // fit.
        const double room = r.height() - 2 * o.gapY + o.lineSpacing;
        // At least one line is kept even when the frame is shorter than a line.
        const auto fit = std::max<qsizetype>(1, static_cast<qsizetype>(std::floor(room / step + kEpsilon)));
        if (lines.size() > fit)
            lines = lines.mid(0, fit);
        // The height of the kept lines without trailing spacing, used for vertical alignment;
        // centring ignores gapY.
        const double block = lines.size() * step - o.lineSpacing;
        double top = r.top() + o.gapY;
        if (o.vAlign == VAlign::Centre)
            top = r.top() + (r.height() - block) / 2;
        else if (o.vAlign == VAlign::Bottom)
            top = r.bottom() - o.gapY - block;
        for (const QString &source : std::as_const(lines)) {
            PreparedLine line;
            // Each line is clipped at the inner width, and the clipped line's advance is what
            // alignment uses.
            line.text = source.left(fittingLength(m, source, width));
            const double advance = m.advance(line.text);
            double left = r.left() + o.gapX;
            if (o.hAlign == HAlign::Centre)
                left = r.left() + (r.width() - advance) / 2;
            else if (o.hAlign == HAlign::Right)
                left = r.right() - o.gapX - advance;
            line.box = QRectF(left, top, advance, m.height());
            // renderPage draws the text at this baseline, using the box's left edge.
            line.baseline = top + m.ascent;
            item.lines.append(line);
            top += step;
        }
    }

    // Where a band that does not fit is cut: at most `room` down, and above
    // the first line of every text that would not fit whole.
    double cutPosition(const std::vector<ReportObject> &objects, double room)
    {
        // Every text that straddles the cut pulls the cut up to the end of its last whole line, or
        // up to the text's top when no line fits. Moving the cut can make another text straddle
        // it, so this repeats, for at most 8 passes, until the cut stops moving. For example, a
        // text at top 10 with gapY 1, line height 4 and step 5, with the cut at 22: floor(7 / 5) +
        // 1 = 2 lines fit, so the cut becomes 21.
        double cut = room;
        for (int pass = 0; pass < 8; ++pass) {
            double next = cut;
            for (const ReportObject &o : objects) {
                // Non-text objects, and texts wholly above or wholly below the cut, do not
                // constrain it.
                if (o.kind != ObjectKind::Text || o.rect.top() >= next - kEpsilon || o.rect.bottom() <= next + kEpsilon)
                    continue;
                const double step = pitch(o);
                const double lineHeight = metricsFor(o.font).height();
                const auto fitting = static_cast<qsizetype>(
                    std::floor((next - o.rect.top() - o.gapY - lineHeight) / step + kEpsilon) + 1);
                next = fitting <= 0 ? o.rect.top()
                                    : std::min(next, o.rect.top() + o.gapY + static_cast<double>(fitting) * step);
            }
            if (next >= cut - kEpsilon)
                break;
            cut = next;
        }
        return cut;
    }

    // The loop repeats until the remaining part fits. `objects` is taken by value because each
    // pass replaces it with the part left over.
    void placeBand(std::vector<ReportObject> objects, double height, bool allowSplit)
    {
        for (;;) {
            const double room = m_area.bottom() - m_y;
            const bool atTop = m_y <= m_area.top() + kEpsilon;
            if (height <= room + kEpsilon) {
                emitAll(objects);
                m_y += height;
                return;
            }
            // A band that may not split gets cut 0, so it moves whole to the next page.
            double cut = allowSplit ? cutPosition(objects, room) : 0.0;
            if (cut <= kEpsilon) {
                if (!atTop) {
                    newPage();
                    continue;
                }
                // Taller than a page and not splittable: the paper cuts it.
                emitAll(objects);
                m_y += height;
                return;
            }
            std::vector<ReportObject> head;
            std::vector<ReportObject> tail;
            // By default the tail is what lies below the cut; it grows when pieces moved into it
            // need more room.
            double tailHeight = height - cut;
            for (const ReportObject &o : objects) {
                // Objects wholly above the cut stay on this page, and objects wholly below it move
                // up by the cut. Straddling texts are split by lines, and other straddling objects
                // move whole to the tail's top.
                if (o.rect.bottom() <= cut + kEpsilon) {
                    head.push_back(o);
                } else if (o.rect.top() >= cut - kEpsilon) {
                    tail.push_back(o);
                    tail.back().rect.translate(0, -cut);
                } else if (o.kind == ObjectKind::Text) {
                    const QStringList lines = visualLines(o);
                    const double step = pitch(o);
                    // The number of lines whose step fits above the cut, clamped to the lines
                    // available.
                    const auto fitting = std::clamp<qsizetype>(
                        static_cast<qsizetype>(std::floor((cut - o.rect.top() - o.gapY) / step + kEpsilon)), 0,
                        lines.size());
                    ReportObject upper = o;
                    // The pieces keep the lines already wrapped, with wrapping switched off so
                    // they are not wrapped again, and are aligned to the top.
                    upper.wordWrap = false;
                    upper.vAlign = VAlign::Top;
                    upper.lines = lines.mid(0, fitting);
                    upper.rect.setBottom(cut);
                    if (!upper.lines.isEmpty())
                        head.push_back(upper);
                    ReportObject lower = upper;
                    lower.lines = lines.mid(fitting);
                    // The lower piece starts at the top of the tail with no gap, and is tall
                    // enough for all of its lines.
                    lower.gapY = 0;
                    const double needed = lower.lines.size() * step;
                    lower.rect = QRectF(o.rect.left(), 0, o.rect.width(), std::max(o.rect.bottom() - cut, needed));
                    // The tail must reach the lower piece's bottom plus whatever the band held
                    // below the original object.
                    tailHeight = std::max(tailHeight, lower.rect.bottom() + (height - o.rect.bottom()));
                    tail.push_back(lower);
                } else {
                    tail.push_back(o);
                    tail.back().rect.moveTop(0);
                    tailHeight = std::max(tailHeight, o.rect.height() + (height - o.rect.bottom()));
                }
            }
            emitAll(head);
            // The head is emitted at the current m_y. The next pass places the tail on the new
            // page and may split it again.
            newPage();
            objects = std::move(tail);
            height = tailHeight;
        }
    }

    void emitAll(const std::vector<ReportObject> &objects)
    {
        // Object rects in a band are relative to the band's top, which is at m_y.
        const QPointF origin(m_area.left(), m_y);
        for (const ReportObject &o : objects)
            emitObject(o, origin);
    }

    PreparedReport &m_out;
    const ReportPage *m_page = nullptr;
    QRectF m_area;
    double m_y = 0;
    // Node-based, so references handed out stay valid while more are added.
    std::map<QString, Metrics> m_metrics;
};

} // namespace

// Joins the laid-out lines, which are already clipped, with newlines.
QString PreparedItem::text() const
{
    QStringList out;
    for (const PreparedLine &line : lines)
        out.append(line.text);
    return out.join(QLatin1Char('\n'));
}

// Returns the first item whose name matches case-insensitively, or nullptr if none does.
const PreparedItem *PreparedPage::find(const QString &name) const
{
    for (const PreparedItem &item : items) {
        if (item.name.compare(name, Qt::CaseInsensitive) == 0)
            return &item;
    }
    return nullptr;
}

QFont paperFont(const TextFont &font)
{
    ensureFontSubstitutes();
    QFont f(font.family);
    // Sizing fonts in fine units means that, once the painter is scaled, glyphs come out at the
    // exact point size. No hinting and outline rendering keep the advances the same on every
    // device.
    f.setPixelSize(static_cast<int>(std::lround(font.points * kFinePerPoint)));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setKerning(true);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::ForceOutline);
    return f;
}

QString resolvedFamily(const QString &family)
{
    ensureFontSubstitutes();
    // The family the font system actually uses once the substitutes are installed.
    return QFontInfo(QFont(family)).family();
}

PreparedReport prepare(const Report &report)
{
    PreparedReport out;
    out.name = report.name();
    out.preview = report.previewOptions();
    // A single Layouter serves every page, so all pages share the metrics cache.
    Layouter layouter(out);
    for (const ReportPage &page : report.pages())
        layouter.run(page);
    return out;
}

void renderPage(QPainter &painter, const PreparedPage &page, double pixelsPerMm)
{
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Maps fine units to pixels; for example, 4 pixels per mm gives a scale of about 0.0353.
    // save() and restore() leave the painter's state as it was.
    const double scale = pixelsPerMm / kFinePerMm;
    painter.scale(scale, scale);
    // A 0.2 mm pen is about 22.7 fine units wide.
    QPen thin(Qt::black, fine(kPenMm), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    for (const PreparedItem &item : page.items) {
        switch (item.kind) {
        case ObjectKind::Shape:
            if (item.outline.isValid()) {
                QPen outline = thin;
                outline.setColor(item.outline);
                painter.setPen(outline);
            } else {
                // A shape with no valid outline colour is drawn without a pen, and one with no
                // valid fill colour without a brush.
                painter.setPen(Qt::NoPen);
            }
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(fine(item.rect));
            break;
        case ObjectKind::Line:
            painter.setPen(thin);
            if (item.direction == LineDirection::Horizontal)
                painter.drawLine(QPointF(fine(item.rect.left()), fine(item.rect.top())),
                                 QPointF(fine(item.rect.right()), fine(item.rect.top())));
            else
                painter.drawLine(QPointF(fine(item.rect.left()), fine(item.rect.top())),
                                 QPointF(fine(item.rect.left()), fine(item.rect.bottom())));
            break;
        case ObjectKind::Picture:
            if (!item.picture.isNull() && !item.rect.isEmpty())
                painter.drawImage(fine(item.rect), item.picture);
            break;
        case ObjectKind::Text:
            if (item.background.isValid())
                painter.fillRect(fine(item.rect), item.background);
            if (item.lines.isEmpty())
                break;
            painter.setFont(paperFont(item.font));
            painter.setPen(item.font.colour);
            for (const PreparedLine &line : item.lines) {
                // Each line is drawn in the same paper font that was used to measure it.
                if (!line.text.isEmpty())
                    painter.drawText(QPointF(fine(line.box.left()), fine(line.baseline)), line.text);
            }
            break;
        }
    }
    painter.restore();
}

} // namespace report
