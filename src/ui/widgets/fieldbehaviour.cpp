/*
 * Event filters and helper objects that change how line edits and buttons handle keys and focus:
 * Enter moves focus along a field cycle or to a set target, Tab can wrap round the cycle, a
 * focused push button is clicked by Enter, typed text is trimmed or upper-cased as it is typed,
 * some fields accept only digits, and a focus frame is drawn behind a field. Each helper is
 * parented to the field it serves, to its parent widget, or to the application, so it lives as
 * long as that owner.
 */
#include "ui/widgets/fieldbehaviour.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QRadioButton>

namespace ui {

// The rest colour is stored in the "restColour" property as well, for code that reads it later; a
// focused field turns focusYellow.
void styleEditorField(QLineEdit *field, const QColor &rest)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(12);
    font.setBold(true);
    field->setFont(font);
    field->setFixedHeight(22);
    field->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; border: 1px solid %2; padding: 0 3px; "
                                        "color: black; selection-background-color: #3399FF; }"
                                        "QLineEdit:focus { background-color: %3; }")
                             .arg(rest.name(), colours::skyBlue.name(), colours::focusYellow.name()));
    field->setProperty("restColour", rest);
}

namespace {

// Both the main Return key and the keypad Enter count.
bool isEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

class EnterMover final : public QObject
{
public:
    EnterMover(QWidget *field, QWidget *target) : QObject(field), m_target(target) { field->installEventFilter(this); }

protected:
    // Enter is always consumed, even when the target has been destroyed.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (isEnter(event)) {
            if (m_target)
                m_target->setFocus(Qt::TabFocusReason);
            return true;
        }
        return false;
    }

private:
    QPointer<QWidget> m_target;
};

class FocusedButtonsTakeEnter final : public QObject
{
public:
    using QObject::QObject;

protected:
    // Installed on the application, so it sees key presses for every widget. Enter with any
    // modifier except the keypad flag passes through, as do check boxes and radio buttons; every
    // other focused button is clicked and the key is consumed, auto-repeats included.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!isEnter(event) || !watched->isWidgetType())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier))
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
            return false;
        // Only the button the key was typed on, not one it travels up to.
        if (button->window()->focusWidget() != button)
            return false;
        // Holding Enter down presses the button once, as holding Space does.
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

class TypingFilterHook final : public QObject
{
public:
    // textEdited fires only for user edits, not for setText, so the setText below does not feed
    // back into this handler.
    TypingFilterHook(QLineEdit *field, TypingFilter filter) : QObject(field), m_filter(filter)
    {
        connect(field, &QLineEdit::textEdited, this, [this, field](const QString &text) {
            const QString filtered = applyTypingFilter(text, m_filter);
            if (filtered == text)
                return;
            // Keep the caret where the user was typing, less what the filter
            // removed before it.
            const int cursor = field->cursorPosition();
            // Counts the blanks and control characters in front of the caret that trimming
            // removed; Upper removes nothing, so it counts none. With "  ab", the caret at 4 and
            // TrimUpper, the text becomes "AB" and the caret 2.
            int leading = 0;
            while (leading < text.size() && leading < cursor && text.at(leading).unicode() <= 32
                   && m_filter != TypingFilter::Upper)
                ++leading;
            field->setText(filtered);
            // The clamp covers characters trimmed from the end.
            field->setCursorPosition(std::min<int>(cursor - leading, static_cast<int>(filtered.size())));
        });
    }

private:
    TypingFilter m_filter;
};

class DigitsOnly final : public QObject
{
public:
    DigitsOnly(QLineEdit *field, QWidget *confirm) : QObject(field), m_confirm(confirm)
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            // Keep Ctrl+V and friends from reaching the field as shortcuts.
            const auto *key = static_cast<QKeyEvent *>(event);
            // Accepting the override turns a Ctrl, Alt or Meta chord into an ordinary key press
            // for the field, where the digit check below swallows it, so it neither edits the
            // field nor fires a window shortcut.
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
                event->accept();
                return false;
            }
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter moves focus to the confirm widget and is consumed, even without one.
            if (m_confirm)
                m_confirm->setFocus(Qt::TabFocusReason);
            return true;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Right:
            // These editing keys work alone; with Ctrl or Alt they are swallowed.
            return key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        default:
            break;
        }
        const QString text = key->text();
        // Only a single typed digit without Ctrl or Alt gets through; any other key, including
        // keys with no text such as Home or End, is swallowed.
        const bool digit = text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9')
                           && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        return !digit;
    }

private:
    QPointer<QWidget> m_confirm;
};

class FocusFrame final : public QWidget
{
public:
    // The frame is a sibling of the field under the same parent, ignores the mouse and stays
    // hidden until the field gets focus.
    FocusFrame(QLineEdit *field, QWidget *beside) : QWidget(field->parentWidget()), m_field(field), m_beside(beside)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        field->installEventFilter(this);
        if (beside)
            beside->installEventFilter(this);
        place();
        hide();
        stackUnder(field);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Events from the widget beside the field only move the frame's edges; none of them are
        // consumed.
        if (watched != m_field) {
            // The control beside the field only moves the frame's edge.
            if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show
                || event->type() == QEvent::Hide)
                place();
            return false;
        }
        switch (event->type()) {
        case QEvent::FocusIn:
            place();
            show();
            // Re-stacked each time it is shown so it stays behind the field whatever order the
            // siblings have taken since.
            stackUnder(m_field);
            break;
        case QEvent::FocusOut:
            hide();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            place();
            break;
        default:
            break;
        }
        return false;
    }

    // A rounded rectangle filled with focusYellow, its border fading from yellow at the top to
    // white at the bottom.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient border(0, 0, 0, height());
        border.setColorAt(0, colours::focusYellow);
        border.setColorAt(1, Qt::white);
        p.setPen(QPen(QBrush(border), 1.5));
        p.setBrush(colours::focusYellow);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
    }

private:
    void place()
    {
        // Covers the field and, when it is visible and has the same parent, the widget beside it,
        // grown 4 pixels on every side: a 100 by 22 field at (10, 10) gives a 108 by 30 frame at
        // (6, 6).
        QRect around = m_field->geometry();
        if (m_beside && !m_beside->isHidden() && m_beside->parentWidget() == m_field->parentWidget())
            around = around.united(m_beside->geometry());
        setGeometry(around.adjusted(-4, -4, 4, 4));
    }

    QLineEdit *m_field;
    QPointer<QWidget> m_beside;
};

} // namespace

// The Tab order is chained in list order, and each field gets this object as its event filter.
FieldCycle::FieldCycle(const QList<QWidget *> &fields, QObject *parent) : QObject(parent)
{
    for (QWidget *f : fields) {
        m_fields.append(f);
        f->installEventFilter(this);
    }
    for (qsizetype k = 0; k + 1 < fields.size(); ++k)
        QWidget::setTabOrder(fields.at(k), fields.at(k + 1));
}

void FieldCycle::setEnterTarget(QWidget *from, QWidget *to)
{
    m_targets.append(qMakePair(QPointer<QWidget>(from), QPointer<QWidget>(to)));
}

bool FieldCycle::eventFilter(QObject *watched, QEvent *event)
{
    // Tab wrapping runs only when m_tabWraps is set; if no field can take focus, the key goes on
    // to its default handling.
    if (m_tabWraps && event->type() == QEvent::KeyPress) {
        // Tab and Shift+Tab go round the fields and never leave them for a
        // stop outside the cycle (a scroll area, a container).
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        const bool backward =
            key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if (forward || backward) {
            const auto index = m_fields.indexOf(qobject_cast<QWidget *>(watched));
            if (index >= 0 && moveFrom(index, forward ? 1 : -1))
                return true;
        }
    }
    if (!isEnter(event))
        return false;
    // An explicit Enter target wins over the cycle and consumes the key even when the target is
    // gone.
    for (const auto &t : std::as_const(m_targets)) {
        if (t.first == watched) {
            if (t.second)
                t.second->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    // Enter in a field outside the cycle and without a target passes through; inside it, Enter
    // always moves forward and is consumed.
    const auto index = m_fields.indexOf(qobject_cast<QWidget *>(watched));
    if (index < 0)
        return false;
    moveFrom(index, 1);
    return true;
}

// Tries up to n positions round the list, skipping null, disabled and hidden fields. Adding n
// before the second modulo keeps the index non-negative going backwards: n = 4, index 0, direction
// -1 gives 3. The last try returns to the field itself, so a lone usable field keeps the focus.
bool FieldCycle::moveFrom(qsizetype index, int direction)
{
    const qsizetype n = m_fields.size();
    for (qsizetype step = 1; step <= n; ++step) {
        QWidget *next = m_fields.at(((index + direction * step) % n + n) % n);
        if (next && next->isEnabled() && next->isVisibleTo(next->window())) {
            next->setFocus(direction > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void moveFocusOnEnter(QWidget *field, QWidget *target) { new EnterMover(field, target); }

void installFocusedButtonsTakeEnter()
{
    // The static guard installs the filter at most once per application; before an application
    // exists nothing is installed, and once it is destroyed the guard is null and a new
    // application can get one.
    static QPointer<FocusedButtonsTakeEnter> installed;
    QCoreApplication *application = QCoreApplication::instance();
    if (installed || !application)
        return;
    installed = new FocusedButtonsTakeEnter(application);
    application->installEventFilter(installed);
}

QString applyTypingFilter(const QString &text, TypingFilter filter)
{
    // Strips characters up to code 32 (space and the control characters) from both ends; other
    // Unicode spaces stay.
    auto trimmed = [](const QString &s) {
        qsizetype begin = 0;
        qsizetype end = s.size();
        while (begin < end && s.at(begin).unicode() <= 32)
            ++begin;
        while (end > begin && s.at(end - 1).unicode() <= 32)
            --end;
        return s.mid(begin, end - begin);
    };
    // Only a to z are raised; accented and other letters are left as typed, so " ab é " with
    // TrimUpper gives "AB é".
    auto upperAscii = [](QString s) {
        for (QChar &c : s) {
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                c = QChar(c.unicode() - 'a' + 'A');
        }
        return s;
    };
    switch (filter) {
    case TypingFilter::None:
        return text;
    case TypingFilter::TrimUpper:
        return upperAscii(trimmed(text));
    case TypingFilter::Trim:
        return trimmed(text);
    case TypingFilter::Upper:
        return upperAscii(text);
    }
    return text;
}

void installTypingFilter(QLineEdit *field, TypingFilter filter)
{
    // None installs nothing, so the field edits as plain Qt.
    if (filter != TypingFilter::None)
        new TypingFilterHook(field, filter);
}

void installDigitsOnly(QLineEdit *field, QWidget *confirm) { new DigitsOnly(field, confirm); }

QWidget *addFocusFrame(QLineEdit *field, const QString &objectName, QWidget *beside)
{
    // The frame is owned by the field's parent widget; the caller gets it back to name and keep.
    auto *frame = new FocusFrame(field, beside);
    frame->setObjectName(objectName);
    return frame;
}

} // namespace ui
