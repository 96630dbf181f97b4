/*
 * Turns a JSON report template into a Report made of pages, bands and objects, and finds its
 * objects and bands by name. load and fromJson parse the text, then fromJsonObject either reads
 * the pages itself or, when "extends" is given, loads the base template recursively and applies
 * the "changes" to named objects through applyObject. Small readers (number, boolean, string,
 * colour, choice) check one property each and throw ReportError naming the place, while checkKeys
 * refuses unknown properties at every level. Once a report is built, checkUniqueNames makes object
 * and band names unique regardless of case, so the case-insensitive lookups each find at most one
 * match.
 */
#include "report/reportmodel.h"

#include "report/pictures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <utility>

namespace report {

namespace {

// A template refers to another one only through "extends"; a short chain is
// plenty and a loop must not hang the program.
constexpr int kMaxExtends = 4;

// Being [[noreturn]] lets callers such as choice and Report::band end on a call to fail without a
// return statement.
[[noreturn]] void fail(const QString &message) { throw ReportError(message); }

// Every key must appear in `known`, and the first unknown key throws; an empty object passes. A
// non-object value read with toObject() arrives here as an empty object, so it passes too.
void checkKeys(const QJsonObject &json, const QStringList &known, const QString &where)
{
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!known.contains(it.key()))
            fail(QStringLiteral("Unknown property \"%1\" in %2").arg(it.key(), where));
    }
}

// An absent key yields an undefined value, which is not a double, so this also makes the property
// required. Optional properties are therefore guarded by contains() at the call site. JSON
// integers count as doubles here.
double number(const QJsonObject &json, const QString &key, const QString &where)
{
    const QJsonValue v = json.value(key);
    if (!v.isDouble())
        fail(QStringLiteral("Property \"%1\" of %2 must be a number").arg(key, where));
    return v.toDouble();
}

// There is no coercion: 0, 1 or the text "true" are refused.
bool boolean(const QJsonObject &json, const QString &key, const QString &where)
{
    const QJsonValue v = json.value(key);
    if (!v.isBool())
        fail(QStringLiteral("Property \"%1\" of %2 must be true or false").arg(key, where));
    return v.toBool();
}

QString string(const QJsonObject &json, const QString &key, const QString &where)
{
    const QJsonValue v = json.value(key);
    if (!v.isString())
        fail(QStringLiteral("Property \"%1\" of %2 must be a text").arg(key, where));
    return v.toString();
}

// An empty text or "none" gives an invalid QColor, which the model reads as transparent or no
// outline. Other text goes to QColor::fromString (for example "#ff0000" or "red"), and text it
// cannot parse throws.
QColor colour(const QJsonObject &json, const QString &key, const QString &where)
{
    const QString text = string(json, key, where);
    if (text.isEmpty() || text == QLatin1String("none"))
        return QColor();
    const QColor c = QColor::fromString(text);
    if (!c.isValid())
        fail(QStringLiteral("Colour \"%1\" of %2 is not a colour").arg(text, where));
    return c;
}

// Words are compared exactly and with case, so "Left" is refused where "left" is expected. When no
// option matches, control falls through to fail.
template <typename Enum>
Enum choice(const QJsonObject &json, const QString &key, const QString &where,
            std::initializer_list<std::pair<const char *, Enum>> options)
{
    const QString text = string(json, key, where);
    for (const auto &[word, value] : options) {
        if (text == QLatin1String(word))
            return value;
    }
    fail(QStringLiteral("Property \"%1\" of %2 has the unknown value \"%3\"").arg(key, where, text));
}

// The picture is read by readPicture, and a null result is treated as unreadable, so a template
// never silently shows an empty picture it names.
QImage loadDesignPicture(const QString &path, const QString &where)
{
    const QImage image = readPicture(path);
    if (image.isNull())
        fail(QStringLiteral("Picture \"%1\" of %2 cannot be read").arg(path, where));
    return image;
}

// Reads the properties present in `json` into `object`; absent ones keep
// their value, so the same reader builds an object and changes one.
void applyObject(ReportObject &object, const QJsonObject &json, const QString &where)
{
    // "name" is accepted but never read here: readObject reads it itself, and inside "changes" it
    // is ignored, so a change cannot rename an object.
    checkKeys(json, {QStringLiteral("name"),        QStringLiteral("kind"),    QStringLiteral("left"),
                     QStringLiteral("top"),         QStringLiteral("width"),   QStringLiteral("height"),
                     QStringLiteral("text"),        QStringLiteral("lines"),   QStringLiteral("font"),
                     QStringLiteral("hAlign"),      QStringLiteral("vAlign"),  QStringLiteral("wordWrap"),
                     QStringLiteral("background"),  QStringLiteral("gapX"),    QStringLiteral("gapY"),
                     QStringLiteral("lineSpacing"), QStringLiteral("picture"), QStringLiteral("centred"),
                     QStringLiteral("direction"),   QStringLiteral("fill"),    QStringLiteral("outline")},
              where);
    if (json.contains(QLatin1String("kind"))) {
        object.kind = choice<ObjectKind>(json, QStringLiteral("kind"), where,
                                         {{"text", ObjectKind::Text},
                                          {"picture", ObjectKind::Picture},
                                          {"line", ObjectKind::Line},
                                          {"shape", ObjectKind::Shape}});
    }
    // The rectangle is edited on a copy and stored only after the size check. moveLeft and moveTop
    // keep the size, and setWidth and setHeight keep the position. For example, (10,10,50,20) with
    // {"width": 30} becomes (10,10,30,20).
    QRectF r = object.rect;
    if (json.contains(QLatin1String("left")))
        r.moveLeft(number(json, QStringLiteral("left"), where));
    if (json.contains(QLatin1String("top")))
        r.moveTop(number(json, QStringLiteral("top"), where));
    if (json.contains(QLatin1String("width")))
        r.setWidth(number(json, QStringLiteral("width"), where));
    if (json.contains(QLatin1String("height")))
        r.setHeight(number(json, QStringLiteral("height"), where));
    if (r.width() < 0 || r.height() < 0)
        fail(QStringLiteral("%1 has a negative size").arg(where));
    object.rect = r;

    // "text" is applied before "lines", so when both are given, "lines" wins.
    if (json.contains(QLatin1String("text")))
        object.setText(string(json, QStringLiteral("text"), where));
    if (json.contains(QLatin1String("lines"))) {
        const QJsonValue v = json.value(QLatin1String("lines"));
        if (!v.isArray())
            fail(QStringLiteral("Property \"lines\" of %1 must be a list of texts").arg(where));
        // The old lines are replaced, not extended. Each element goes through toString(), so an
        // element that is not a text becomes an empty line.
        object.lines.clear();
        for (const QJsonValue line : v.toArray())
            object.lines.append(line.toString());
    }
    // Only the font properties that are present change; the rest keep their current or default
    // value.
    if (json.contains(QLatin1String("font"))) {
        const QJsonValue v = json.value(QLatin1String("font"));
        if (!v.isObject())
            fail(QStringLiteral("Property \"font\" of %1 must be an object").arg(where));
        const QJsonObject f = v.toObject();
        const QString fontWhere = QStringLiteral("the font of ") + where;
        checkKeys(f,
                  {QStringLiteral("family"), QStringLiteral("size"), QStringLiteral("bold"), QStringLiteral("italic"),
                   QStringLiteral("colour")},
                  fontWhere);
        if (f.contains(QLatin1String("family")))
            object.font.family = string(f, QStringLiteral("family"), fontWhere);
        if (f.contains(QLatin1String("size"))) {
            object.font.points = number(f, QStringLiteral("size"), fontWhere);
            if (object.font.points <= 0)
                fail(QStringLiteral("%1 has no size").arg(fontWhere));
        }
        if (f.contains(QLatin1String("bold")))
            object.font.bold = boolean(f, QStringLiteral("bold"), fontWhere);
        if (f.contains(QLatin1String("italic")))
            object.font.italic = boolean(f, QStringLiteral("italic"), fontWhere);
        // Unlike background, fill and outline, a font colour must be a real colour: "none" or ""
        // is refused here.
        if (f.contains(QLatin1String("colour"))) {
            object.font.colour = colour(f, QStringLiteral("colour"), fontWhere);
            if (!object.font.colour.isValid())
                fail(QStringLiteral("%1 needs a colour").arg(fontWhere));
        }
    }
    if (json.contains(QLatin1String("hAlign"))) {
        object.hAlign = choice<HAlign>(json, QStringLiteral("hAlign"), where,
                                       {{"left", HAlign::Left}, {"centre", HAlign::Centre}, {"right", HAlign::Right}});
    }
    if (json.contains(QLatin1String("vAlign"))) {
        object.vAlign = choice<VAlign>(json, QStringLiteral("vAlign"), where,
                                       {{"top", VAlign::Top}, {"centre", VAlign::Centre}, {"bottom", VAlign::Bottom}});
    }
    if (json.contains(QLatin1String("wordWrap")))
        object.wordWrap = boolean(json, QStringLiteral("wordWrap"), where);
    if (json.contains(QLatin1String("background")))
        object.background = colour(json, QStringLiteral("background"), where);
    if (json.contains(QLatin1String("gapX")))
        object.gapX = number(json, QStringLiteral("gapX"), where);
    if (json.contains(QLatin1String("gapY")))
        object.gapY = number(json, QStringLiteral("gapY"), where);
    if (json.contains(QLatin1String("lineSpacing")))
        object.lineSpacing = number(json, QStringLiteral("lineSpacing"), where);
    if (json.contains(QLatin1String("picture"))) {
        const QString path = string(json, QStringLiteral("picture"), where);
        // An empty path clears the picture without reading anything.
        object.picture = path.isEmpty() ? QImage() : loadDesignPicture(path, where);
    }
    if (json.contains(QLatin1String("centred")))
        object.centred = boolean(json, QStringLiteral("centred"), where);
    if (json.contains(QLatin1String("direction"))) {
        object.direction =
            choice<LineDirection>(json, QStringLiteral("direction"), where,
                                  {{"horizontal", LineDirection::Horizontal}, {"vertical", LineDirection::Vertical}});
    }
    if (json.contains(QLatin1String("fill")))
        object.fill = colour(json, QStringLiteral("fill"), where);
    if (json.contains(QLatin1String("outline")))
        object.outline = colour(json, QStringLiteral("outline"), where);
}

// Unlike a change, a new object must have a non-empty name and a kind. A name that is not a text
// reads as empty and is refused. Properties that are not given keep the ReportObject defaults.
ReportObject readObject(const QJsonValue &value, const QString &container)
{
    if (!value.isObject())
        fail(QStringLiteral("An object of %1 is not described by an object").arg(container));
    const QJsonObject json = value.toObject();
    const QString name = json.value(QLatin1String("name")).toString();
    if (name.isEmpty())
        fail(QStringLiteral("An object of %1 has no name").arg(container));
    if (!json.contains(QLatin1String("kind")))
        fail(QStringLiteral("Object \"%1\" has no kind").arg(name));
    ReportObject object;
    object.name = name;
    applyObject(object, json, QStringLiteral("object \"%1\"").arg(name));
    // When no direction is given, a line is vertical only if it has zero width and a positive
    // height. Width 0 with height 40 gives vertical; width 0 with height 0 gives horizontal.
    if (object.kind == ObjectKind::Line && !json.contains(QLatin1String("direction"))) {
        object.direction = object.rect.width() == 0.0 && object.rect.height() > 0.0 ? LineDirection::Vertical
                                                                                    : LineDirection::Horizontal;
    }
    return object;
}

// An absent "objects" gives an empty list, but an explicit null or any other non-list value
// throws.
std::vector<ReportObject> readObjects(const QJsonObject &json, const QString &container)
{
    std::vector<ReportObject> objects;
    const QJsonValue v = json.value(QLatin1String("objects"));
    if (v.isUndefined())
        return objects;
    if (!v.isArray())
        fail(QStringLiteral("The objects of %1 must be a list").arg(container));
    for (const QJsonValue item : v.toArray())
        objects.push_back(readObject(item, container));
    return objects;
}

// The name, kind, top and height of a band are required, since choice and number refuse absent
// values.
ReportBand readBand(const QJsonValue &value)
{
    if (!value.isObject())
        fail(QStringLiteral("A band is not described by an object"));
    const QJsonObject json = value.toObject();
    ReportBand band;
    band.name = json.value(QLatin1String("name")).toString();
    if (band.name.isEmpty())
        fail(QStringLiteral("A band has no name"));
    const QString where = QStringLiteral("band \"%1\"").arg(band.name);
    checkKeys(json,
              {QStringLiteral("name"), QStringLiteral("kind"), QStringLiteral("top"), QStringLiteral("height"),
               QStringLiteral("rows"), QStringLiteral("allowSplit"), QStringLiteral("objects")},
              where);
    band.kind = choice<BandKind>(json, QStringLiteral("kind"), where,
                                 {{"reportTitle", BandKind::ReportTitle},
                                  {"pageHeader", BandKind::PageHeader},
                                  {"masterData", BandKind::MasterData},
                                  {"footer", BandKind::Footer}});
    band.top = number(json, QStringLiteral("top"), where);
    band.height = number(json, QStringLiteral("height"), where);
    // The row count is truncated toward zero, so 2.7 gives 2.
    if (json.contains(QLatin1String("rows")))
        band.rowCount = static_cast<int>(number(json, QStringLiteral("rows"), where));
    if (json.contains(QLatin1String("allowSplit")))
        band.allowSplit = boolean(json, QStringLiteral("allowSplit"), where);
    band.objects = readObjects(json, where);
    return band;
}

// A page name may be empty, because page names take no part in the uniqueness check.
ReportPage readPage(const QJsonValue &value)
{
    if (!value.isObject())
        fail(QStringLiteral("A page is not described by an object"));
    const QJsonObject json = value.toObject();
    ReportPage page;
    page.name = json.value(QLatin1String("name")).toString();
    const QString where = QStringLiteral("page \"%1\"").arg(page.name);
    checkKeys(json,
              {QStringLiteral("name"), QStringLiteral("paper"), QStringLiteral("orientation"),
               QStringLiteral("margins"), QStringLiteral("objects"), QStringLiteral("bands")},
              where);
    // A missing "paper" becomes an empty object, so the width check below reports it.
    const QJsonObject paper = json.value(QLatin1String("paper")).toObject();
    const QString paperWhere = QStringLiteral("the paper of ") + where;
    checkKeys(paper, {QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("code")}, paperWhere);
    page.paperWidth = number(paper, QStringLiteral("width"), paperWhere);
    page.paperHeight = number(paper, QStringLiteral("height"), paperWhere);
    if (page.paperWidth <= 0 || page.paperHeight <= 0)
        fail(QStringLiteral("%1 has no size").arg(paperWhere));
    // Without "code" the page keeps the default paper size code.
    if (paper.contains(QLatin1String("code")))
        page.paperSizeCode = static_cast<int>(number(paper, QStringLiteral("code"), paperWhere));
    if (json.contains(QLatin1String("orientation"))) {
        // This sets only the field and, unlike setOrientation, does not swap the paper's width and
        // height, so the paper size is taken exactly as written.
        page.orientation =
            choice<Orientation>(json, QStringLiteral("orientation"), where,
                                {{"portrait", Orientation::Portrait}, {"landscape", Orientation::Landscape}});
    }
    if (json.contains(QLatin1String("margins"))) {
        const QJsonObject m = json.value(QLatin1String("margins")).toObject();
        const QString marginWhere = QStringLiteral("the margins of ") + where;
        checkKeys(m, {QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("right"), QStringLiteral("bottom")},
                  marginWhere);
        page.margins =
            QMarginsF(m.value(QLatin1String("left")).toDouble(), m.value(QLatin1String("top")).toDouble(),
                      m.value(QLatin1String("right")).toDouble(), m.value(QLatin1String("bottom")).toDouble());
    }
    page.objects = readObjects(json, where);
    const QJsonValue bands = json.value(QLatin1String("bands"));
    // Absent bands leave the page without bands; any non-list value other than absence throws.
    if (bands.isArray()) {
        for (const QJsonValue band : bands.toArray())
            page.bands.push_back(readBand(band));
    } else if (!bands.isUndefined()) {
        fail(QStringLiteral("The bands of %1 must be a list").arg(where));
    }
    return page;
}

// QFile opens both resource paths (":/...") and files, so one reader serves both.
QByteArray readTemplateFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("The report template \"%1\" cannot be read").arg(path));
    return file.readAll();
}

// Both a syntax error and a valid document whose top level is not an object are refused.
QJsonObject parse(const QByteArray &json, const QString &origin)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        fail(QStringLiteral("The report template %1 is not valid (%2 at offset %3)")
                 .arg(origin, error.errorString())
                 .arg(error.offset));
    }
    return doc.object();
}

} // namespace

// The message is stored in the std::string that what() returns; message() decodes it back as
// UTF-8.
ReportError::ReportError(const QString &message) : std::runtime_error(message.toStdString()) { }

void ReportObject::setText(const QString &text)
{
    // The order of the alternatives matters: "\r\n" is tried first so a CR LF pair counts as one
    // break. "a\r\nb" gives ["a","b"], whereas with "\r|\n" it would give ["a","","b"]. The
    // expression is compiled once.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    // Splitting an empty text would give one empty line, so an empty list is used instead. A
    // trailing break still adds an empty last line: "a\n" gives ["a",""].
    lines = text.isEmpty() ? QStringList() : text.split(breaks);
}

void ReportPage::setOrientation(Orientation value)
{
    // Setting the current orientation again does nothing, so repeated calls do not swap the sizes
    // back. For example, an A4 portrait page of 210 x 297 becomes 297 x 210 in landscape.
    if (value == orientation)
        return;
    orientation = value;
    std::swap(paperWidth, paperHeight);
}

// The area is in millimetres from the paper's corner. A 210 x 297 page with 10 mm margins gives
// (10,10,190,277).
QRectF ReportPage::area() const { return QRectF(0, 0, paperWidth, paperHeight).marginsRemoved(margins); }

// Depth 0 starts the count of "extends" steps.
Report Report::load(const QString &path) { return fromJsonObject(parse(readTemplateFile(path), path), path, 0); }

Report Report::fromJson(const QByteArray &json, const QString &origin)
{
    return fromJsonObject(parse(json, origin), origin, 0);
}

// With "extends", the pages come entirely from the base and any "pages" of this template are
// ignored. After that, "report", "preview" and "print" given here override the base's values.
Report Report::fromJsonObject(const QJsonObject &root, const QString &origin, int depth)
{
    checkKeys(root,
              {QStringLiteral("report"), QStringLiteral("preview"), QStringLiteral("print"), QStringLiteral("pages"),
               QStringLiteral("extends"), QStringLiteral("changes")},
              QStringLiteral("the report template ") + origin);
    Report report;
    if (root.contains(QLatin1String("extends"))) {
        // The root has depth 0 and each base one more. A template at depth 4 may not extend
        // further, so at most four steps are allowed, and a template that extends itself fails
        // here instead of recursing forever.
        if (depth >= kMaxExtends)
            fail(QStringLiteral("The report template %1 extends too many others").arg(origin));
        // The path is used as given; it is not resolved against the location of the extending
        // template.
        const QString base = root.value(QLatin1String("extends")).toString();
        report = fromJsonObject(parse(readTemplateFile(base), base), base, depth + 1);
        // A missing "changes" gives no changes. Each key is looked up case-insensitively and must
        // name an existing object, or object() throws. A value that is not an object reads as
        // empty and changes nothing. Messages use the base's own spelling of the name.
        const QJsonObject changes = root.value(QLatin1String("changes")).toObject();
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            ReportObject &object = report.object(it.key());
            applyObject(object, it.value().toObject(), QStringLiteral("object \"%1\"").arg(object.name));
        }
    } else {
        const QJsonValue pages = root.value(QLatin1String("pages"));
        // Without "extends", at least one page is required.
        if (!pages.isArray() || pages.toArray().isEmpty())
            fail(QStringLiteral("The report template %1 has no page").arg(origin));
        for (const QJsonValue page : pages.toArray())
            report.m_pages.push_back(readPage(page));
    }
    if (root.contains(QLatin1String("report")))
        report.m_name = root.value(QLatin1String("report")).toString();
    if (root.contains(QLatin1String("preview"))) {
        const QJsonObject p = root.value(QLatin1String("preview")).toObject();
        const QString where = QStringLiteral("the preview options");
        checkKeys(p, {QStringLiteral("buttons"), QStringLiteral("allowEdit")}, where);
        if (p.contains(QLatin1String("buttons"))) {
            // When "buttons" is given, all five buttons start hidden and only the listed ones are
            // shown, so an empty list hides them all. Because `options` is fresh, assigning it
            // also resets allowEdit to false, including a value inherited from a base; allowEdit
            // is read afterwards, so a value in this template still applies.
            PreviewOptions options;
            options.print = options.zoom = options.fullScreen = options.close = options.pdf = false;
            for (const QJsonValue b : p.value(QLatin1String("buttons")).toArray()) {
                // An item that is not a text reads as empty and is refused as an unknown button.
                const QString word = b.toString();
                if (word == QLatin1String("print"))
                    options.print = true;
                else if (word == QLatin1String("zoom"))
                    options.zoom = true;
                else if (word == QLatin1String("fullScreen"))
                    options.fullScreen = true;
                else if (word == QLatin1String("close"))
                    options.close = true;
                else if (word == QLatin1String("pdf"))
                    options.pdf = true;
                else
                    fail(QStringLiteral("Unknown preview button \"%1\"").arg(word));
            }
            report.m_preview = options;
        }
        if (p.contains(QLatin1String("allowEdit")))
            report.m_preview.allowEdit = boolean(p, QStringLiteral("allowEdit"), where);
    }
    if (root.contains(QLatin1String("print"))) {
        const QJsonObject p = root.value(QLatin1String("print")).toObject();
        const QString where = QStringLiteral("the print options");
        checkKeys(p, {QStringLiteral("copies"), QStringLiteral("showDialog")}, where);
        if (p.contains(QLatin1String("copies")))
            report.m_print.copies = qMax(1, static_cast<int>(number(p, QStringLiteral("copies"), where)));
        if (p.contains(QLatin1String("showDialog")))
            report.m_print.showDialog = boolean(p, QStringLiteral("showDialog"), where);
    }
    // This also runs for each base, but changes cannot add names, so the final check here is what
    // guards the loaded report.
    report.checkUniqueNames();
    return report;
}

// One set holds the object and band names of every page, so an object and a band cannot share a
// name either. Names are case-folded, so "Total" and "TOTAL" collide, and the message shows the
// spelling met second.
void Report::checkUniqueNames() const
{
    QSet<QString> seen;
    auto check = [&seen](const QString &name) {
        const QString key = name.toCaseFolded();
        if (seen.contains(key))
            fail(QStringLiteral("The name \"%1\" is used twice").arg(name));
        seen.insert(key);
    };
    for (const ReportPage &page : m_pages) {
        for (const ReportObject &o : page.objects)
            check(o.name);
        for (const ReportBand &band : page.bands) {
            check(band.name);
            for (const ReportObject &o : band.objects)
                check(o.name);
        }
    }
}

ReportPage &Report::page(int index)
{
    if (index < 0 || index >= pageCount())
        fail(QStringLiteral("The report \"%1\" has no page %2").arg(m_name).arg(index + 1));
    return m_pages[static_cast<std::size_t>(index)];
}

// The const overload reuses the checked non-const one; that path only reads.
const ReportPage &Report::page(int index) const { return const_cast<Report *>(this)->page(index); }

// The search goes page by page, through the page objects first and then the objects of each band,
// and returns the first case-insensitive match. The pointer refers into m_pages, so it stays valid
// only while those vectors are not resized. Band names are not considered.
ReportObject *Report::findObject(const QString &name)
{
    for (ReportPage &page : m_pages) {
        for (ReportObject &o : page.objects) {
            if (o.name.compare(name, Qt::CaseInsensitive) == 0)
                return &o;
        }
        for (ReportBand &band : page.bands) {
            for (ReportObject &o : band.objects) {
                if (o.name.compare(name, Qt::CaseInsensitive) == 0)
                    return &o;
            }
        }
    }
    return nullptr;
}

// Objects are searched first, then band names, across all pages.
bool Report::contains(const QString &name) const
{
    if (const_cast<Report *>(this)->findObject(name))
        return true;
    for (const ReportPage &page : m_pages) {
        for (const ReportBand &band : page.bands) {
            if (band.name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

// Unlike findObject, this never returns nothing: a missing name throws.
ReportObject &Report::object(const QString &name)
{
    ReportObject *o = findObject(name);
    if (!o)
        fail(QStringLiteral("Object \"%1\" not found in the report \"%2\"").arg(name, m_name));
    return *o;
}

// The kind is checked after the lookup, and the error uses the object's stored spelling rather
// than the caller's.
ReportObject &Report::textObject(const QString &name)
{
    ReportObject &o = object(name);
    if (o.kind != ObjectKind::Text)
        fail(QStringLiteral("Object \"%1\" of the report \"%2\" is not a text object").arg(o.name, m_name));
    return o;
}

ReportObject &Report::pictureObject(const QString &name)
{
    ReportObject &o = object(name);
    if (o.kind != ObjectKind::Picture)
        fail(QStringLiteral("Object \"%1\" of the report \"%2\" is not a picture object").arg(o.name, m_name));
    return o;
}

// Only band names are searched, so an object with the requested name is not found here. Control
// falls through to fail when no band matches.
ReportBand &Report::band(const QString &name)
{
    for (ReportPage &page : m_pages) {
        for (ReportBand &b : page.bands) {
            if (b.name.compare(name, Qt::CaseInsensitive) == 0)
                return b;
        }
    }
    fail(QStringLiteral("Band \"%1\" not found in the report \"%2\"").arg(name, m_name));
}

} // namespace report
