/*
 * A Qt Test suite that drives the ui widget helpers with simulated keys, mouse moves and focus
 * changes, then checks what the user would see: text left after typing filters, where focus lands
 * after Enter or Tab, colours read back from painted pixels, focus-frame geometry, hint-bar text,
 * accessibility answers and date text. Each slot builds its own widgets on the stack or parented
 * to a local window, which deletes them at the end of the slot. Data-driven slots pair with a
 * _data function that QTest runs first to fill the rows that QFETCH reads. Slots that need real
 * focus show the window and wait for it to be exposed or active before setting focus, because
 * focus checks fail on an inactive window.
 */
#include "ui/widgets/appearance.h"
#include "ui/widgets/fieldbehaviour.h"
#include "ui/widgets/hintbar.h"
#include "ui/widgets/linklabel.h"
#include "ui/widgets/picturebutton.h"

#include <QAccessible>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace ui;

// QTEST_MAIN runs each private slot as a test case, in declaration order, and each _data slot
// feeds the slot of the same name.
class TestFieldBehaviour final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typingFilter_data();
    void typingFilter();
    void filterAppliesToTypingOnly();
    void enterChainWraps();
    void digitsOnly_data();
    void digitsOnly();
    void digitsOnlyEnterMovesToConfirm();
    void focusColouring();
    void focusFrameFollowsFocus();
    void hintBar();
    void pictureButtonStaysOutOfTabOrder();
    void pictureButtonAsTabStop();
    void longCaptionIsDrawnWhole_data();
    void longCaptionIsDrawnWhole();
    void dateFormat();
    void linkColours();
};

void TestFieldBehaviour::typingFilter_data()
{
    // The filter is stored as int and turned back with TypingFilter(filter) in the test, so each
    // row writes int(...).
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // TrimUpper turns a typed "m" into "M" and removes a lone blank entirely; Trim drops the
    // trailing blank but keeps case; Upper keeps inner blanks and the hyphen.
    QTest::newRow("gender lower") << int(TypingFilter::TrimUpper) << "m"
                                  << "M";
    QTest::newRow("gender blank removed") << int(TypingFilter::TrimUpper) << " "
                                          << "";
    QTest::newRow("email trailing blank") << int(TypingFilter::Trim) << "a@b.it "
                                          << "a@b.it";
    QTest::newRow("email case kept") << int(TypingFilter::Trim) << "Ab@X.it"
                                     << "Ab@X.it";
    QTest::newRow("plate upper, blanks kept") << int(TypingFilter::Upper) << "ab 12-cd"
                                              << "AB 12-CD";
}

void TestFieldBehaviour::typingFilter()
{
    QFETCH(int, filter);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QLineEdit edit;
    installTypingFilter(&edit, TypingFilter(filter));
    edit.show();
    // keyClicks sends one press and release per character, so the expected text is what is left
    // after the filter has seen each key.
    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.text(), shown);
}

void TestFieldBehaviour::filterAppliesToTypingOnly()
{
    // Only the plain b is raised; à, é and the blank come back unchanged, which is what this
    // comparison requires.
    QCOMPARE(applyTypingFilter(QStringLiteral("àb é"), TypingFilter::Upper), QStringLiteral("àB é"));
    QLineEdit edit;
    installTypingFilter(&edit, TypingFilter::TrimUpper);
    // setText does not go through the filter, so a lower-case "f" survives even under TrimUpper.
    edit.setText(QStringLiteral("f"));
    QCOMPARE(edit.text(), QStringLiteral("f")); // stored by another program: shown as it is
}

void TestFieldBehaviour::enterChainWraps()
{
    QWidget w;
    auto *layout = new QVBoxLayout(&w);
    QList<QWidget *> fields;
    for (int k = 0; k < 3; ++k) {
        auto *e = new QLineEdit(&w);
        layout->addWidget(e);
        fields.append(e);
    }
    // FieldCycle is parented to w, which owns and deletes it; the order of the list is the order
    // Enter follows.
    new FieldCycle(fields, &w);
    w.show();
    // Waiting for exposure and activating the window lets setFocus take effect, so hasFocus
    // answers are meaningful.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    fields[0]->setFocus();
    // Both Return and keypad Enter advance, and Return on the last field wraps back to the first.
    QTest::keyClick(fields[0], Qt::Key_Return);
    QVERIFY(fields[1]->hasFocus());
    QTest::keyClick(fields[1], Qt::Key_Enter);
    QVERIFY(fields[2]->hasFocus());
    QTest::keyClick(fields[2], Qt::Key_Return);
    QVERIFY(fields[0]->hasFocus());
    // An empty text shows the key was consumed rather than inserted.
    QCOMPARE(static_cast<QLineEdit *>(fields[0])->text(), QString()); // Enter types nothing
}

void TestFieldBehaviour::digitsOnly_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("result");
    QTest::newRow("digits") << "2026"
                            << "2026";
    // Letters between the digits are dropped, so "2a0b2c6" leaves "2026"; every symbol row,
    // including minus, plus, dot, blank and slash, leaves nothing.
    QTest::newRow("letters swallowed") << "2a0b2c6"
                                       << "2026";
    QTest::newRow("symbols swallowed") << "-+. /"
                                       << "";
}

void TestFieldBehaviour::digitsOnly()
{
    QFETCH(QString, keys);
    QFETCH(QString, result);
    QLineEdit edit;
    // No confirm target is given here.
    installDigitsOnly(&edit, nullptr);
    edit.show();
    QTest::keyClicks(&edit, keys);
    QCOMPARE(edit.text(), result);
    // Editing keys pass.
    edit.setText(QStringLiteral("123"));
    // Cursor at 3, Left moves it to 2, Backspace removes "2" giving "13" with cursor at 1, Delete
    // removes "3", leaving "1".
    edit.setCursorPosition(3);
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QCOMPARE(edit.text(), QStringLiteral("1"));
    // If Home passed, the cursor would move to 0 and the result would be "91"; "19" proves it
    // stayed at the end.
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClicks(&edit, QStringLiteral("9"));
    QCOMPARE(edit.text(), QStringLiteral("19")); // Home was swallowed
}

void TestFieldBehaviour::digitsOnlyEnterMovesToConfirm()
{
    QWidget w;
    auto *layout = new QVBoxLayout(&w);
    auto *edit = new QLineEdit(&w);
    auto *other = new QLineEdit(&w);
    auto *ok = new QPushButton(QStringLiteral("Open"), &w);
    layout->addWidget(edit);
    layout->addWidget(other);
    layout->addWidget(ok);
    // The button is given as the place Enter leads to.
    installDigitsOnly(edit, ok);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Tab);
    QVERIFY(edit->hasFocus()); // Tab does nothing
    // Return skips the other field and lands on the button.
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(ok->hasFocus());
}

void TestFieldBehaviour::focusColouring()
{
    QWidget w;
    auto *layout = new QVBoxLayout(&w);
    auto *a = new QLineEdit(&w);
    auto *b = new QLineEdit(&w);
    layout->addWidget(a);
    layout->addWidget(b);
    // Each field gets its own resting fill, so losing focus must restore that field's colour.
    styleEditorField(a, colours::aliceBlue);
    styleEditorField(b, colours::white);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    // The fill is sampled 4 pixels in from the right edge at mid-height, away from left-aligned
    // text; the border is sampled on the top row.
    auto fill = [](QLineEdit *e) { return e->grab().toImage().pixelColor(e->width() - 4, e->height() / 2); };
    auto border = [](QLineEdit *e) { return e->grab().toImage().pixelColor(e->width() / 2, 0); };
    a->setFocus();
    // QTRY_COMPARE retries until the repaint after the focus change shows the colour, or the
    // timeout is reached.
    QTRY_COMPARE(fill(a), colours::focusYellow);
    QCOMPARE(fill(b), colours::white);
    QCOMPARE(border(b), colours::skyBlue);
    b->setFocus();
    QTRY_COMPARE(fill(b), colours::focusYellow);
    // a returns to aliceBlue, its own colour, not the white of b.
    QCOMPARE(fill(a), colours::aliceBlue);
}

void TestFieldBehaviour::focusFrameFollowsFocus()
{
    QWidget w;
    auto *a = new QLineEdit(&w);
    auto *b = new QLineEdit(&w);
    a->setGeometry(20, 20, 100, 22);
    b->setGeometry(20, 60, 100, 22);
    QWidget *frame = addFocusFrame(a, QStringLiteral("effCampo01"));
    w.resize(200, 120);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    b->setFocus();
    QTRY_VERIFY(!frame->isVisible());
    a->setFocus();
    QTRY_VERIFY(frame->isVisible());
    // The frame is the field's rectangle grown by 4 on every side: (20-4, 20-4, 100+8, 22+8) gives
    // (16, 16, 108, 30).
    QCOMPARE(frame->geometry(), QRect(16, 16, 108, 30));
    b->setFocus();
    QTRY_VERIFY(!frame->isVisible());
}

void TestFieldBehaviour::hintBar()
{
    QWidget w;
    auto *bar = new HintBar(colours::editorHintBar, QStringLiteral("Ready"), &w);
    auto *button = new PictureButton(QStringLiteral("cmdSave"), QString(), QStringLiteral("Save record."), &w);
    auto *field = new QLineEdit(&w);
    // The button's hint text is the third constructor argument, shown later as "Save record.".
    bar->addHint(button, button->hint());
    // Before any hover the bar still shows the resting text; the end of the test expects hovering
    // w to empty it.
    bar->clearOver(&w);
    QCOMPARE(bar->text(), QStringLiteral("Ready"));
    QCOMPARE(bar->label()->objectName(), QStringLiteral("panInfo"));
    w.resize(300, 200);
    button->setGeometry(10, 10, 30, 30);
    field->setGeometry(10, 60, 100, 22);
    bar->setGeometry(0, 170, 300, 24);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // (5, 5) lies inside the button's 30 by 30 area.
    QTest::mouseMove(button, QPoint(5, 5));
    QTRY_COMPARE(bar->text(), QStringLiteral("Save record."));
    QTest::mouseMove(&w, QPoint(200, 100));
    QTRY_COMPARE(bar->text(), QString());
}

void TestFieldBehaviour::pictureButtonStaysOutOfTabOrder()
{
    PictureButton b(QStringLiteral("cmdNew"), QString(), QStringLiteral("Enter new record."));
    // NoFocus keeps the button out of the Tab chain, unlike the tab-stop case below.
    QCOMPARE(b.focusPolicy(), Qt::NoFocus);
    QCOMPARE(b.cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(b.accessibleName(), QStringLiteral("Enter new record."));
    // Assistive technology sees a named button it can press.
    b.show();
    QSignalSpy clicked(&b, &QAbstractButton::clicked);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&b);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Button);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Enter new record."));
    QVERIFY(iface->actionInterface());
    // The accessible press must emit clicked exactly once.
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(clicked.count(), 1);
    // A label that shows a value is read by its current text.
    QLabel position;
    // The label's accessible name follows its current text.
    position.setText(QStringLiteral("12"));
    QCOMPARE(QAccessible::queryAccessibleInterface(&position)->text(QAccessible::Name), QStringLiteral("12"));
}

void TestFieldBehaviour::pictureButtonAsTabStop()
{
    QWidget w;
    auto *first = new PictureButton(QStringLiteral("btnFirst"), QString(), QStringLiteral("First"), &w);
    auto *second = new PictureButton(QStringLiteral("btnSecond"), QString(), QStringLiteral("Second"), &w);
    first->setGeometry(10, 10, 60, 30);
    second->setGeometry(80, 10, 60, 30);
    // setTabStop makes these buttons reachable by Tab, against the NoFocus default.
    first->setTabStop();
    second->setTabStop();
    w.show();
    // An active window is needed for Tab and focus to work.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    first->setFocus();
    // The second button's unfocused image is kept to compare with its focused look.
    const QImage plain = second->grab().toImage();
    QTest::keyClick(first, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), second);
    // The one reached is ringed: it looks otherwise than without the focus.
    QVERIFY(second->grab().toImage() != plain);
    QSignalSpy clicked(second, &QAbstractButton::clicked);
    // Space on the focused button clicks it once.
    QTest::keyClick(second, Qt::Key_Space);
    QCOMPARE(clicked.size(), 1);
}

// The launcher's line of the day grows with the desk's figures; it must never
// be cut at either end, in or out of focus.
void TestFieldBehaviour::longCaptionIsDrawnWhole_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("focused");
    const QString quiet = QStringLiteral("Today 13/12/2026: 2 vehicles out");
    const QString busy = QStringLiteral("Today 13/12/2026: 128 vehicles out · 31 due back · 17 not checked in · 12 "
                                        "clashes · 230 to check");
    QTest::newRow("short") << quiet << false;
    QTest::newRow("short, focused") << quiet << true;
    QTest::newRow("busy desk") << busy << false;
    QTest::newRow("busy desk, focused") << busy << true;
}

void TestFieldBehaviour::longCaptionIsDrawnWhole()
{
    QFETCH(QString, caption);
    QFETCH(bool, focused);
    QWidget w;
    auto *line = new PictureButton(QStringLiteral("lnkOggi"), QString(), caption, &w);
    // The caption is bold 11-point Verdana in black, on a 540 by 28 button.
    line->setCaption(caption, ui::windowFont(QStringLiteral("Verdana"), 11, true), Qt::black);
    line->setGeometry(0, 0, 540, 28);
    line->setTabStop();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    if (focused)
        line->setFocus();
    else
        line->clearFocus();
    QTRY_COMPARE(line->hasFocus(), focused);
    const QImage image = line->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The text's dark pixels, the ring left out (it lies within 4 pixels of
    // the edge and is not black).
    int left = image.width();
    // left starts at the width and right at -1, so any dark pixel moves both; if none is found
    // right stays below left and the next check fails.
    int right = -1;
    // Rows 5 to height-6, rows 5 to 22 for 28 pixels, skip the top and bottom bands.
    for (int y = 5; y < image.height() - 5; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Gray below 60 counts as text.
            if (qGray(image.pixel(x, y)) < 60) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    QVERIFY2(right > left, "no text drawn");
    // The text must keep 6 pixels clear of each side: left at least 6 and right at most 533 for
    // width 540; the message shows the range found.
    QVERIFY2(left >= 6 && right < image.width() - 6, qPrintable(QStringLiteral("%1..%2").arg(left).arg(right)));
}

void TestFieldBehaviour::dateFormat()
{
    const QString sep = regionalDateSeparator();
    // Day and month are zero-padded to two digits, day first: 7 March 2026 gives "07", "03",
    // "2026" joined by the regional separator.
    QCOMPARE(formatDate(QDate(2026, 3, 7)),
             QStringLiteral("07") + sep + QStringLiteral("03") + sep + QStringLiteral("2026"));
    // Ten characters holds only with a one-character separator, since dd, mm and yyyy take eight.
    QCOMPARE(todayText().size(), 10);
}

void TestFieldBehaviour::linkColours()
{
    QWidget w;
    auto *link = new LinkLabel(QStringLiteral("lnkWeb"), QStringLiteral("Visit"), &w);
    auto *picture = new QWidget(&w);
    link->setGeometry(0, 0, 80, 20);
    picture->setGeometry(0, 30, 20, 20);
    // After attaching, pressing the picture must behave like pressing the link.
    link->attachPicture(picture);
    QSignalSpy activated(link, &LinkLabel::activated);
    w.show();
    // The link's colour is read from its palette's WindowText role.
    auto colour = [link] { return link->palette().color(QPalette::WindowText); };
    QCOMPARE(colour(), LinkLabel::restColour());
    // Press shows the pressed colour; release restores the rest colour and emits activated once.
    QTest::mousePress(link, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(colour(), LinkLabel::pressedColour());
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(colour(), LinkLabel::restColour());
    QCOMPARE(activated.count(), 1);
    // The same press and release on the picture raises the count to 2.
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(colour(), LinkLabel::pressedColour());
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(colour(), LinkLabel::restColour());
    QCOMPARE(activated.count(), 2);
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFieldBehaviour)
#include "test_fieldbehaviour.moc"
