/*
 * Draws a button from either an SVG renderer or a pixmap, never both: loading an SVG clears the
 * pixmap, and setting a pixmap deletes the renderer. Painting shifts the picture by one unit while
 * it is down, then lays an optional caption, a hover veil and a two-ring focus frame over it. The
 * hint serves as the accessible name and is emitted through hovered whenever the mouse enters or
 * moves over the button, while the tool tip is kept empty.
 */
#include "ui/widgets/picturebutton.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

namespace ui {

namespace {
// Room kept free on each side of the caption, so the text stays clear of the focus rings.
constexpr qreal kCaptionMargin = 6;
// The caption shrinks no further than this point size; past that it is elided instead.
constexpr qreal kSmallestCaption = 7;
} // namespace

PictureButton::PictureButton(const QString &objectName, const QString &picture, const QString &hint, QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(objectName);
    setCursor(Qt::PointingHandCursor);
    // The button stays out of the Tab order unless setTabStop switches it to strong focus.
    setFocusPolicy(Qt::NoFocus);
    // Mouse tracking delivers mouseMoveEvent with no button held, so hovered is sent again as the
    // pointer moves.
    setMouseTracking(true);
    setHint(hint);
    if (!picture.isEmpty())
        setPicture(picture);
}

void PictureButton::setPicture(const QString &picture)
{
    // The extension alone chooses the SVG renderer, in any letter case; any other path is loaded
    // as a pixmap, and one that fails to load gives a null pixmap, which paints nothing.
    if (picture.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        if (!m_svg)
            m_svg = new QSvgRenderer(this);
        m_svg->load(picture);
        m_svg->setAspectRatioMode(Qt::KeepAspectRatio);
        m_pixmap = QPixmap();
    } else {
        setPixmap(QPixmap(picture));
    }
    // A new picture can change sizeHint, so the layout is told before repainting.
    updateGeometry();
    update();
}

void PictureButton::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    if (m_svg) {
        delete m_svg;
        m_svg = nullptr;
    }
    update();
}

void PictureButton::setCaption(const QString &caption, const QFont &font, const QColor &colour)
{
    m_caption = caption;
    m_captionFont = font;
    m_captionColour = colour;
    update();
}

void PictureButton::setHint(const QString &hint)
{
    m_hint = hint;
    setAccessibleName(hint);
    // The tool tip is emptied, so the hint reaches the user through hovered and not through a tool
    // tip.
    setToolTip(QString());
}

void PictureButton::setTabStop() { setFocusPolicy(Qt::StrongFocus); }

QSize PictureButton::sizeHint() const
{
    // The SVG's own size comes first, then the pixmap's size in device-independent units, so a
    // 64-pixel pixmap at ratio 2 asks for 32; with neither picture, 32 by 32.
    if (m_svg && m_svg->isValid())
        return m_svg->defaultSize();
    if (!m_pixmap.isNull())
        return m_pixmap.deviceIndependentSize().toSize();
    return {32, 32};
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QRectF area = rect();
    if (isDown())
        area.translate(1, 1);
    if (m_svg && m_svg->isValid()) {
        m_svg->render(&p, area);
    } else if (!m_pixmap.isNull()) {
        // The pixmap is fitted to the area with its proportions kept and then centred: a 100x50
        // pixmap in a 40x40 area becomes 40x20, placed 10 units from the top.
        const QSizeF scaled = m_pixmap.deviceIndependentSize().scaled(area.size(), Qt::KeepAspectRatio);
        const QRectF target(area.center().x() - scaled.width() / 2, area.center().y() - scaled.height() / 2,
                            scaled.width(), scaled.height());
        p.drawPixmap(target, m_pixmap, m_pixmap.rect());
    }
    if (!m_caption.isEmpty()) {
        // A caption wider than the picture (the day's line on a busy desk)
        // is drawn smaller rather than cut; the focus ring keeps its room.
        const QRectF room = area.adjusted(kCaptionMargin, 0, -kCaptionMargin, 0);
        QFont font = m_captionFont;
        // Each pass takes off half a point: a 10-point caption too wide at every size stops at 7,
        // and elidedText then cuts it with an ellipsis.
        while (QFontMetricsF(font).horizontalAdvance(m_caption) > room.width() && font.pointSizeF() > kSmallestCaption)
            font.setPointSizeF(std::max(kSmallestCaption, font.pointSizeF() - 0.5));
        p.setFont(font);
        p.setPen(m_captionColour);
        const QString shown = QFontMetricsF(font).elidedText(m_caption, Qt::ElideRight, room.width());
        p.drawText(room, Qt::AlignCenter, shown);
    }
    if (underMouse() && isEnabled()) {
        // A light veil tells the user the picture can be clicked.
        p.setPen(Qt::NoPen);
        // The veil is fainter while the button is held down.
        p.setBrush(QColor(255, 255, 255, isDown() ? 30 : 50));
        p.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 4, 4);
    }
    if (hasFocus()) {
        // Dark on the light pictures, light on the dark strip: two rings.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x1F, 0x4E, 0x79), 2));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
        p.setPen(QPen(QColor(0xFF, 0xB0, 0x20), 2));
        p.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 3, 3);
    }
}

void PictureButton::enterEvent(QEnterEvent *event)
{
    Q_EMIT hovered(m_hint);
    update();
    QAbstractButton::enterEvent(event);
}

void PictureButton::mouseMoveEvent(QMouseEvent *event)
{
    Q_EMIT hovered(m_hint);
    QAbstractButton::mouseMoveEvent(event);
}

} // namespace ui
