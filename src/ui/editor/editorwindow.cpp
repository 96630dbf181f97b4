/*
 * Builds an editor window: a gradient background, a scroll area holding a fixed-size panel centred
 * in it, and a hint bar on the panel. Factory methods add picture buttons with hints and
 * shortcuts, toolbar boxes, the position label, and one line edit per field definition, plus a
 * hidden label for each hidden layout field, named exactly as RecordEditorEngine looks them up.
 * Call order matters: makeFields must run before buildArea, fieldColumn, copyFields and
 * createEngine, which all work on m_fields or on the controls it names; placeAfter must come
 * before buildArea; and makePositionLabel before createEngine, or the engine gets no position
 * label.
 */
#include "ui/editor/editorwindow.h"

#include "ui/qtext.h"
#include "ui/widgets/appearance.h"
#include "ui/widgets/hintbar.h"
#include "ui/widgets/navigation.h"
#include "ui/widgets/picturebutton.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ui {

EditorWindow::EditorWindow(const QString &className, const QString &caption, const QColor &gradientTop,
                           const QString &greeting, QWidget *parent)
    : GradientWidget(gradientTop, Qt::white, parent)
{
    setObjectName(className);
    setWindowTitle(caption);
    // With WA_QuitOnClose off, this window is not counted when Qt decides whether closing the last
    // window quits the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The panel keeps its design size and is centred; on a screen smaller
    // than the panel the area scrolls instead of clipping the fields.
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The area only scrolls; Tab moves between the fields, never to it.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    // Created without a parent; setWidget below makes the scroll area its owner.
    m_panelHost = new QWidget;
    m_panelHost->setAutoFillBackground(false);
    auto *hostLayout = new QGridLayout(m_panelHost);
    hostLayout->setContentsMargins(8, 8, 8, 8);
    m_panel = new QWidget(m_panelHost);
    m_panel->setObjectName(QStringLiteral("panMain"));
    // AlignCenter keeps the panel at its own size in the middle of the host instead of stretching
    // it.
    hostLayout->addWidget(m_panel, 0, 0, Qt::AlignCenter);
    scroll->setWidget(m_panelHost);
    // setWidget turns background filling on; the gradient must show through.
    m_panelHost->setAutoFillBackground(false);
    outer->addWidget(scroll, 1);

    m_hintBar = new HintBar(colours::editorHintBar, greeting, m_panel);
    // The window's own background surfaces are handed to the hint bar's clearOver, as every
    // container built below is too.
    clearsHint({this, m_panelHost, m_panel, m_hintBar, m_hintBar->label()});
}

void EditorWindow::setPanelSize(int width, int height) { m_panel->setFixedSize(width, height); }

// Every picture button made here gets its hint registered on the hint bar in the same step.
PictureButton *EditorWindow::makeButton(const QString &name, const QString &picture, const QString &hint,
                                        QWidget *parent, QSize size)
{
    auto *button = new PictureButton(name, picture, hint, parent);
    button->setFixedSize(size);
    m_hintBar->addHint(button, hint);
    return button;
}

// Pictures are loaded from ":/artwork/<picture>.svg". New and Save use the platform's standard key
// sequences; browsing uses Ctrl or Ctrl+Shift with Page Up or Page Down.
RecordButtons EditorWindow::makeRecordButtons(const RecordButtonNames &names, QWidget *parent)
{
    // The pictures stay out of the fields' Tab cycle; their keys work from
    // any field, and are what a screen reader announces with them. Browsing
    // drops what was typed and not saved, as a click does: its keys are
    // chords no one presses by mistake while typing, never a key alone.
    auto make = [this, parent](const char *name, const char *picture, const char *hint, const QKeySequence &keys) {
        PictureButton *button =
            makeButton(QString::fromLatin1(name), QStringLiteral(":/artwork/%1.svg").arg(QLatin1String(picture)),
                       QString::fromLatin1(hint), parent);
        button->setShortcut(keys);
        return button;
    };
    const RecordButtons buttons{
        make(names.newRecord, "new", "Enter new record.", QKeySequence::New),
        make(names.duplicate, "duplicate", "Duplicate record.", QKeySequence(Qt::CTRL | Qt::Key_D)),
        make(names.save, "save", "Save record.", QKeySequence::Save),
        make(names.first, "first", "View first record.", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageUp)),
        make(names.previous, "previous", "View previous record.", QKeySequence(Qt::CTRL | Qt::Key_PageUp)),
        make(names.next, "next", "View next record.", QKeySequence(Qt::CTRL | Qt::Key_PageDown)),
        make(names.last, "last", "View last record.", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageDown)),
        make(names.close, "close", "Close window.", QKeySequence()),
    };
    // Clicking Close closes the window, which goes through closeEvent below.
    connect(buttons.close, &QAbstractButton::clicked, this, &QWidget::close);
    return buttons;
}

QWidget *EditorWindow::makeToolbarBox(const QList<QWidget *> &items, QWidget *parent)
{
    auto *box = makeBox(Qt::white, parent, 6);
    box->setBorder(QColor(0xC8, 0xD6, 0xE3));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(8, 5, 8, 5);
    row->setSpacing(6);
    // Each item is reparented into the box, so the box owns it, and centred vertically in one row.
    for (QWidget *w : items) {
        w->setParent(box);
        row->addWidget(w, 0, Qt::AlignVCenter);
    }
    clearsHint({box});
    return box;
}

QLabel *EditorWindow::makePositionLabel(QWidget *parent)
{
    // The engine receives this label through m_position in createEngine, so it must be made first.
    m_position = new QLabel(parent);
    m_position->setObjectName(QStringLiteral("lblPosizione"));
    m_position->setFont(windowFont(QStringLiteral("Verdana"), 14, true));
    m_position->setAlignment(Qt::AlignCenter);
    m_position->setMinimumWidth(54);
    // No accessible name of its own: assistive technology reads the text.
    m_position->setAccessibleDescription(QStringLiteral("Record position"));
    clearsHint({m_position});
    return m_position;
}

// Each definition becomes a "txt" + name line edit on the panel, limited to the layout field's
// capacity when the layout has that name. Only titled fields advance the counter, and titleNumber
// overrides it without holding it back: with titles on the first and third definitions only, they
// are named titlePrefix + "001" and titlePrefix + "002". A field without an English title gets no
// title and no accessible name.
void EditorWindow::makeFields(std::span<const EditorFieldDef> table, const records::Layout &layout,
                              const QString &titlePrefix)
{
    int number = 1;
    for (const EditorFieldDef &def : table) {
        auto *edit = new QLineEdit(m_panel);
        edit->setObjectName(QStringLiteral("txt") + toQt(def.name));
        styleEditorField(edit, def.whiteRest ? colours::white : colours::aliceBlue);
        edit->setFixedWidth(def.width);
        if (const auto index = layout.indexOf(def.name))
            edit->setMaxLength(layout.field(*index).capacity);
        installTypingFilter(edit, def.filter);
        QLabel *title = nullptr;
        if (def.english) {
            title = new QLabel(QString::fromUtf8(def.english), m_panel);
            const int titleNumber = def.titleNumber > 0 ? def.titleNumber : number;
            ++number;
            title->setObjectName(titlePrefix + QStringLiteral("%1").arg(titleNumber, 3, 10, QLatin1Char('0')));
            title->setFont(windowFont(QStringLiteral("Verdana"), 11, true));
            title->setStyleSheet(QStringLiteral("color: #1F3A5F;"));
            title->setBuddy(edit);
            edit->setAccessibleName(QString::fromUtf8(def.english));
            // A title stands on the box around it: the hint goes there too.
            clearsHint({title});
        }
        m_fields.append({def, edit, title});
    }
    // One hidden "lbl" + name label per hidden layout field, so the engine finds a control for
    // every field.
    for (const records::FieldDef &f : layout.fields()) {
        if (f.kind != records::FieldKind::Hidden)
            continue;
        auto *hidden = new QLabel(m_panel);
        hidden->setObjectName(QStringLiteral("lbl") + toQt(f.name));
        hidden->hide();
    }
}

// Linear search of the table order; the first definition with that name wins, and an unknown name
// gives nullptr.
QLineEdit *EditorWindow::field(std::string_view name) const
{
    for (const FieldEntry &e : m_fields) {
        if (e.def.name == name)
            return e.edit;
    }
    return nullptr;
}

// Names with no field in this window are skipped; each value is looked up in the record by name.
void EditorWindow::copyFields(const records::Record &record, std::span<const std::string_view> names)
{
    for (const std::string_view name : names) {
        if (QLineEdit *edit = field(name))
            RecordEditorEngine::setText(edit, toQt(record.text(name)));
    }
}

// The title goes beside the edit (horizontal, spacing 8) when titleLeft is set, otherwise above it
// (vertical, spacing 1, title fixed at 17 pixels). Title and edit are reparented into the new
// column, which is returned; a definition not in m_fields gives nullptr.
QWidget *EditorWindow::fieldColumn(const EditorFieldDef &def, QWidget *parent)
{
    for (const FieldEntry &e : std::as_const(m_fields)) {
        if (e.def.name != def.name)
            continue;
        auto *column = new QWidget(parent);
        QBoxLayout *layout = def.titleLeft ? static_cast<QBoxLayout *>(new QHBoxLayout(column))
                                           : static_cast<QBoxLayout *>(new QVBoxLayout(column));
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(def.titleLeft ? 8 : 1);
        if (e.title) {
            e.title->setParent(column);
            if (!def.titleLeft)
                e.title->setFixedHeight(17);
            layout->addWidget(e.title);
        }
        e.edit->setParent(column);
        layout->addWidget(e.edit);
        clearsHint({column});
        return column;
    }
    return nullptr;
}

// Lays out rows 0 to the highest row used in the area, so a row number with no fields still
// becomes an empty row with spacing. Within a row, fields keep the table order, each followed by
// whatever placeAfter attached to it, all bottom-aligned so edits line up under titles of
// different heights. An area with no fields gets no rows.
QWidget *EditorWindow::buildArea(int area, QWidget *parent, int rowSpacing, int columnSpacing)
{
    auto *box = new QWidget(parent);
    auto *rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(rowSpacing);
    int maxRow = -1;
    for (const FieldEntry &e : std::as_const(m_fields)) {
        if (e.def.area == area)
            maxRow = std::max(maxRow, e.def.row);
    }
    for (int r = 0; r <= maxRow; ++r) {
        auto *row = new QHBoxLayout;
        row->setSpacing(columnSpacing);
        for (const FieldEntry &e : std::as_const(m_fields)) {
            if (e.def.area != area || e.def.row != r)
                continue;
            row->addWidget(fieldColumn(e.def, box), 0, Qt::AlignBottom);
            for (const auto &after : std::as_const(m_after)) {
                if (after.first == e.def.name) {
                    after.second->setParent(box);
                    row->addWidget(after.second, 0, Qt::AlignBottom);
                }
            }
        }
        // The stretches push the fields to the left and to the top.
        row->addStretch(1);
        rows->addLayout(row);
    }
    rows->addStretch(1);
    clearsHint({box});
    return box;
}

QWidget *EditorWindow::makeFlags(QWidget *parent)
{
    auto *flags = new QWidget(parent);
    auto *row = new QHBoxLayout(flags);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *ita = makeButton(QStringLiteral("optItaliano"), QStringLiteral(":/artwork/flag_it.svg"),
                           QStringLiteral("Traduci i campi di testo in italiano."), flags, QSize(36, 24));
    auto *eng = makeButton(QStringLiteral("optEnglish"), QStringLiteral(":/artwork/flag_uk.svg"),
                           QStringLiteral("Translate the text fields into English."), flags, QSize(36, 24));
    // Each flag switches every field title, and the accessible names with them, to its language.
    connect(ita, &QAbstractButton::clicked, this, [this] { setLanguage(Language::Italian); });
    connect(eng, &QAbstractButton::clicked, this, [this] { setLanguage(Language::English); });
    row->addWidget(ita);
    row->addWidget(eng);
    return flags;
}

// The name is kept as a string_view, so the text it points at must stay valid until buildArea
// reads it.
void EditorWindow::placeAfter(std::string_view field, QWidget *widget) { m_after.append({field, widget}); }

// Fields without a title are left alone; the chosen language is recorded in m_language.
void EditorWindow::setLanguage(Language language)
{
    m_language = language;
    for (const FieldEntry &e : std::as_const(m_fields)) {
        if (!e.title)
            continue;
        const QString title = QString::fromUtf8(language == Language::English ? e.def.english : e.def.italian);
        e.title->setText(title);
        e.edit->setAccessibleName(title);
    }
}

void EditorWindow::createEngine(const records::RecordFileDescriptor &file, RecordEditorEngine::ChosenFile chosen)
{
    // The engine finds its controls by name now, so every field and hidden label must already
    // exist.
    m_engine = new RecordEditorEngine(this, file, std::move(chosen), m_position);
    QList<QWidget *> cycle;
    for (const FieldEntry &e : std::as_const(m_fields))
        cycle.append(e.edit);
    // The field cycle follows the table order and is owned by the window; its first field is the
    // one New and Duplicate focus.
    new FieldCycle(cycle, this);
    if (!cycle.isEmpty())
        m_engine->setFirstField(cycle.first());
}

void EditorWindow::clearsHint(const QList<QWidget *> &areas)
{
    for (QWidget *w : areas)
        m_hintBar->clearOver(w);
}

void EditorWindow::closeEvent(QCloseEvent *event)
{
    // Editors never end the program: closing one brings the launcher back.
    event->ignore();
    backToLauncher(this);
}

} // namespace ui
