/*
 * Gives a label the behaviour of a link: on creation it takes the rest colour, a hand cursor, its
 * text as accessible name and an underlined font, and a later font change puts the underline back.
 * Presses and releases, on the label itself or on a picture attached through the event filter,
 * switch the text colour through the palette. activated is emitted only when the release lands
 * inside the rect of the widget that received it.
 */
#include "ui/widgets/linklabel.h"

#include <QMouseEvent>

namespace ui {

const QColor &LinkLabel::restColour()
{
    static const QColor c(0x00, 0x00, 0x8B);
    return c;
}

const QColor &LinkLabel::pressedColour()
{
    static const QColor c(0xFF, 0xA5, 0x00);
    return c;
}

LinkLabel::LinkLabel(const QString &objectName, const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setObjectName(objectName);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(text);
    setColour(restColour());
    underline();
}

void LinkLabel::underline()
{
    // Returning early matters: setFont raises FontChange, which calls underline again through
    // changeEvent, and this check ends that second pass.
    if (font().underline())
        return;
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
}

void LinkLabel::changeEvent(QEvent *event)
{
    // A window sets its own font on the link after creating it.
    if (event->type() == QEvent::FontChange)
        underline();
    QLabel::changeEvent(event);
}

void LinkLabel::attachPicture(QWidget *picture)
{
    picture->setCursor(Qt::PointingHandCursor);
    picture->installEventFilter(this);
}

void LinkLabel::setColour(const QColor &colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, colour);
    setPalette(pal);
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        setColour(pressedColour());
    QLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Any button's release restores the colour, but only a left-button release inside the label
    // counts as a click, so dragging off before letting go cancels it.
    setColour(restColour());
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT activated();
    QLabel::mouseReleaseEvent(event);
}

bool LinkLabel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        setColour(pressedColour());
    } else if (event->type() == QEvent::MouseButtonRelease) {
        setColour(restColour());
        auto *w = qobject_cast<QWidget *>(watched);
        const auto *me = static_cast<QMouseEvent *>(event);
        if (w && w->rect().contains(me->position().toPoint()))
            Q_EMIT activated();
    }
    // Passing on the base class's answer leaves the event unfiltered, so the attached picture
    // still handles its own clicks.
    return QLabel::eventFilter(watched, event);
}

} // namespace ui
