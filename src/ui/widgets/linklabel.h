#pragma once

#include <QLabel>

namespace ui {

// A clickable text: underlined, dark blue at rest, orange while the mouse
// button is held on it, dark blue again after the click, which emits
// `activated`. Pictures beside it can share the behaviour through
// `attachPicture`. It stays underlined whatever font the window gives it.
class LinkLabel final : public QLabel
{
    Q_OBJECT

public:
    LinkLabel(const QString &objectName, const QString &text, QWidget *parent = nullptr);
    void attachPicture(QWidget *picture);

    static const QColor &restColour();
    static const QColor &pressedColour();

Q_SIGNALS:
    void activated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setColour(const QColor &colour);
    void underline();
};

} // namespace ui
