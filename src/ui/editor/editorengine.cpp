/*
 * Binds each field of a record layout to a window control found by object name, copies text
 * between those controls and records, and runs browsing, saving, New and Duplicate through the
 * records functions. The position label is the shared state: browsing and Save write it, Next,
 * Previous and Save read it back as the current record, and Duplicate refuses while it is blank.
 * Editor hooks run at fixed points inside these actions, and a records::RecordFileError thrown by
 * the records calls or by a hook becomes the cannot-open message.
 */
#include "ui/editor/editorengine.h"

#include "records/recordfile.h"
#include "ui/dialogs/dialogs.h"
#include "ui/qtext.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ui {

// Hidden fields are looked up as "lbl" + name and every other kind as "txt" + name; m_controls
// gets one entry per field in layout order, so entry k always belongs to field k. Line edits are
// limited to the field's capacity so typing cannot exceed what the record holds.
RecordEditorEngine::RecordEditorEngine(QWidget *window, const records::RecordFileDescriptor &file, ChosenFile chosen,
                                       QLabel *position)
    : QObject(window),
      m_window(window),
      m_file(&file),
      m_layout(&file.layout),
      m_chosen(std::move(chosen)),
      m_position(position)
{
    for (const records::FieldDef &f : m_layout->fields()) {
        const QString name = toQt(f.name);
        const QString prefix = f.kind == records::FieldKind::Hidden ? QStringLiteral("lbl") : QStringLiteral("txt");
        QWidget *w = window->findChild<QWidget *>(prefix + name);
        Q_ASSERT_X(w, "RecordEditorEngine", qPrintable(prefix + name));
        m_controls.append(w);
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->setMaxLength(f.capacity);
    }
}

std::filesystem::path RecordEditorEngine::filePath() const
{
    // With no chooser an empty path goes to the descriptor, which then decides the file on its
    // own.
    return m_file->path(m_chosen ? m_chosen() : std::filesystem::path());
}

// Line edits and labels give their text, the two text editors their plain text; any other widget
// type reads as an empty string.
QString RecordEditorEngine::text(const QWidget *control)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(control))
        return plain->toPlainText();
    if (const auto *rich = qobject_cast<const QTextEdit *>(control))
        return rich->toPlainText();
    return {};
}

void RecordEditorEngine::setText(QWidget *control, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->setText(text);
        // Puts the caret at the start so the beginning of a value longer than the box is what
        // shows.
        edit->setCursorPosition(0);
    } else if (auto *label = qobject_cast<QLabel *>(control)) {
        label->setText(text);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(control)) {
        plain->setPlainText(text);
    } else if (auto *rich = qobject_cast<QTextEdit *>(control)) {
        rich->setPlainText(text);
    }
}

// Without a position label the position is always empty, so Next and Previous pass an empty
// position and Duplicate refuses.
QString RecordEditorEngine::position() const { return m_position ? m_position->text() : QString(); }

void RecordEditorEngine::setPosition(const QString &text)
{
    if (m_position)
        m_position->setText(text);
}

QWidget *RecordEditorEngine::control(const QString &fieldName) const
{
    // A name not in the layout gives nullptr, as does a control that has since been destroyed,
    // since the QPointer then holds null.
    const auto index = m_layout->indexOf(toStd(fieldName));
    return index ? m_controls.at(static_cast<qsizetype>(*index)).data() : nullptr;
}

QList<QWidget *> RecordEditorEngine::textFields() const
{
    QList<QWidget *> fields;
    // Only Text fields, in layout order; hidden labels are left out.
    for (std::size_t k = 0; k < m_layout->fieldCount(); ++k) {
        if (m_layout->field(k).kind == records::FieldKind::Text)
            fields.append(m_controls.at(static_cast<qsizetype>(k)));
    }
    return fields;
}

void RecordEditorEngine::fillControls(const records::Record &record)
{
    // Writes every field, hidden labels included, from the record's text at the same index.
    for (std::size_t k = 0; k < m_layout->fieldCount(); ++k)
        setText(m_controls.at(static_cast<qsizetype>(k)), toQt(record.text(k)));
}

records::Record RecordEditorEngine::collect() const
{
    // Builds a record of the editor's layout and fills each field from its control, so an unknown
    // control type saves an empty field.
    records::Record record(*m_layout);
    for (std::size_t k = 0; k < m_layout->fieldCount(); ++k)
        record.setText(k, toStd(text(m_controls.at(static_cast<qsizetype>(k)))));
    return record;
}

void RecordEditorEngine::clearControls()
{
    for (QWidget *w : std::as_const(m_controls))
        setText(w, QString());
}

// Only hidden labels are emptied; the visible text stays, which is what Duplicate relies on.
void RecordEditorEngine::clearHidden()
{
    for (std::size_t k = 0; k < m_layout->fieldCount(); ++k) {
        if (m_layout->field(k).kind == records::FieldKind::Hidden)
            setText(m_controls.at(static_cast<qsizetype>(k)), QString());
    }
}

void RecordEditorEngine::reportError() { error(m_window, messages::cannotOpen); }

void RecordEditorEngine::showRecord(const records::Record &record, std::size_t position)
{
    fillControls(record);
    setPosition(QString::number(position));
    if (afterShow)
        afterShow(position);
}

// Each step fills a fresh buffer, so a failed step leaves the controls as they were. The position
// label is updated whenever the result carries one, whatever the outcome. Only Shown fills the
// controls and returns true; Empty tells the user there is no record, Nothing stays silent.
// afterShow runs inside the try, so its RecordFileError is reported the same way.
bool RecordEditorEngine::runBrowse(const std::function<records::BrowseResult(records::Record &)> &step)
{
    records::Record buffer(*m_layout);
    try {
        const records::BrowseResult result = step(buffer);
        if (result.position)
            setPosition(toQt(*result.position));
        switch (result.outcome) {
        case records::BrowseOutcome::Shown:
            fillControls(buffer);
            if (afterShow)
                afterShow(records::parsePosition(toStd(position())));
            return true;
        case records::BrowseOutcome::Empty:
            information(m_window, messages::noRecord);
            return false;
        case records::BrowseOutcome::Nothing:
            return false;
        }
    } catch (const records::RecordFileError &) {
        reportError();
    }
    return false;
}

bool RecordEditorEngine::first()
{
    return runBrowse([this](records::Record &b) { return records::browseFirst(filePath(), b); });
}

bool RecordEditorEngine::last()
{
    return runBrowse([this](records::Record &b) { return records::browseLast(filePath(), b); });
}

bool RecordEditorEngine::next()
{
    // The position is read now and copied into the step, so the step uses the record on screen
    // when the button was pressed.
    const std::string pos = toStd(position());
    return runBrowse([this, pos](records::Record &b) { return records::browseNext(filePath(), b, pos); });
}

bool RecordEditorEngine::previous()
{
    const std::string pos = toStd(position());
    return runBrowse([this, pos](records::Record &b) { return records::browsePrevious(filePath(), b, pos); });
}

bool RecordEditorEngine::checkRequired()
{
    // Checked in list order: the first control whose text is empty after trimControl gets the
    // warning and the focus, and Save stops there. A name with no matching child is skipped.
    for (const RequiredField &r : std::as_const(m_required)) {
        QWidget *w = m_window->findChild<QWidget *>(r.control);
        if (w && trimControl(text(w)).isEmpty()) {
            warning(m_window, r.warning);
            w->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

// Required fields come first, then beforeWrite, then the write, so a refused check opens no file.
// The record is saved with the current position text, and the label then takes the position the
// save reports.
bool RecordEditorEngine::save()
{
    if (!checkRequired())
        return false;
    if (beforeWrite && !beforeWrite())
        return false;
    try {
        const records::SaveResult result = records::saveRecord(filePath(), collect(), toStd(position()));
        setPosition(QString::number(result.position));
        // afterSave runs inside the try: if it throws, the error is reported, no success message
        // is shown and Save returns false, although the record was already written.
        if (afterSave)
            afterSave(result.position);
        // Appended gets the plain saved message; any other outcome gets the changes-saved one.
        information(m_window,
                    result.outcome == records::SaveOutcome::Appended ? messages::saved : messages::changesSaved);
        return true;
    } catch (const records::RecordFileError &) {
        reportError();
    }
    return false;
}

void RecordEditorEngine::newRecord()
{
    // When set, newRecordSteps replaces all the default steps: nothing is cleared, the position is
    // kept, afterClear does not run and no field is focused.
    if (newRecordSteps) {
        try {
            newRecordSteps();
        } catch (const records::RecordFileError &) {
            reportError();
        }
        return;
    }
    clearControls();
    setPosition(QString());
    if (afterClear)
        afterClear();
    if (m_firstField)
        m_firstField->setFocus(Qt::OtherFocusReason);
}

bool RecordEditorEngine::duplicate()
{
    // A blank position means the record on screen was never saved or loaded.
    if (trimControl(position()).isEmpty()) {
        warning(m_window, messages::duplicateRefused);
        return false;
    }
    // Hidden values and the position are cleared before the hooks run, so they are already gone
    // even when a hook then fails.
    clearHidden();
    setPosition(QString());
    try {
        if (afterClear)
            afterClear();
        if (duplicateSteps)
            duplicateSteps();
        else if (m_firstField)
            m_firstField->setFocus(Qt::OtherFocusReason);
    } catch (const records::RecordFileError &) {
        reportError();
        return false;
    }
    information(m_window, messages::duplicateDone);
    return true;
}

} // namespace ui
