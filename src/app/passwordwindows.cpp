/*
 * Builds the login window and the password-change window. The login window converts what is typed
 * with storedPasswordForm and compares it with the value from readStoredPassword; on a match it
 * switches to the launcher primary window. The change window checks the old password, then the
 * confirmation, then that the new password survives the file's code page, and only after all three
 * does it write it. Both windows compose accents before converting, so typed and stored passwords
 * meet in the same form. The windows hand over to each other through switchPrimary: closing the
 * change window brings the login window back with its field cleared, and closing the login window
 * emits endProgram.
 */
#include "app/passwordwindows.h"

#include "records/accesspassword.h"
#include "records/codepage.h"
#include "records/inifile.h"
#include "records/password.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/tmisc.h"
#include "ui/programfolder.h"
#include "ui/qtext.h"
#include "ui/widgets/appearance.h"
#include "ui/widgets/fieldbehaviour.h"
#include "ui/widgets/linklabel.h"
#include "ui/widgets/navigation.h"
#include "ui/widgets/picturebutton.h"
#include "ui/widgets/usewindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSvgWidget>
#include <QVBoxLayout>

#include <optional>

namespace app {

namespace {

const QColor kSteelBlue(0x46, 0x82, 0xB4);
const QColor kInk(0x1F, 0x3A, 0x5F);
const QString kSupportAddress = QStringLiteral("support@carvello-rental.example");

const QString kWrongPassword = QStringLiteral("Spiacente, password errata!.");
const QString kDecodeFailed = QStringLiteral(
    "Attenzione! Si è verificato un errore nella decodifica della password. Si consiglia di reinstallare il software.");
const QString kWrongOld = QStringLiteral("Attenzione! Vecchia password errata!");
const QString kNotConfirmed = QStringLiteral(
    "Attenzione! La nuova password non è stata confermata correttamente. Inserire nuovamente entrambi i valori.");
// The %1 is filled by the change window's cmdOKClick with the refused characters, separated by
// spaces.
const QString kNotStorable = QStringLiteral(
    "Attenzione! La nuova password contiene caratteri che non possono essere memorizzati: %1. Usare lettere "
    "dell'alfabeto latino, anche accentate, cifre e simboli comuni. Inserire nuovamente entrambi i valori.");
const QString kChanged = QStringLiteral("La password è stata cambiata con successo!");
const QString kChangeFailed = QStringLiteral(
    "Attenzione! Si è verificato un errore nella modifica della password. Si consiglia di installare nuovamente il "
    "software.");

// What the user typed, accents composed: a letter typed as base letter and
// accent is the same letter as the precomposed one, which is the only form
// the code page of the password file holds.
QString typed(const QLineEdit *field) { return field->text().normalized(QString::NormalizationForm_C); }

// A fixed dialog of its design size, centred on the screen, without title-
// bar buttons, shown and hidden like every primary window.
void makeFixedPrimary(QWidget *window, const QString &name, const QString &caption, QSize size)
{
    window->setObjectName(name);
    window->setWindowTitle(caption);
    // CustomizeWindowHint clears the default hints, so only the title hint given here is kept.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setFixedSize(size);
    // Closing or hiding this window never counts towards Qt quitting when the last window closes;
    // the program ends through endProgram instead.
    window->setAttribute(Qt::WA_QuitOnClose, false);
    window->setProperty("carvelloFixedDialog", true);
}

// A masked field with its eye icon, which shows and hides what is typed, and
// the focus frame that takes in both.
QLineEdit *maskedField(const QString &name, const QString &accessible, QWidget *parent, QHBoxLayout *row,
                       const QString &eyeName, const QString &frameName)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setEchoMode(QLineEdit::Password);
    field->setFont(ui::windowFont(QStringLiteral("Verdana"), 14, true));
    field->setAccessibleName(accessible);
    field->setMinimumHeight(28);
    auto *eye = new ui::PictureButton(eyeName, QStringLiteral(":/artwork/eye.svg"),
                                      QStringLiteral("Mostra o nascondi la password."), parent);
    eye->setFixedSize(30, 24);
    // The field is the context object, so the connection ends with the field. Each click flips the
    // field between masked and plain text.
    QObject::connect(eye, &QAbstractButton::clicked, field, [field] {
        field->setEchoMode(field->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
    });
    row->addWidget(field, 1);
    row->addWidget(eye);
    ui::addFocusFrame(field, frameName, eye);
    return field;
}

QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFont(ui::windowFont(QStringLiteral("Tahoma"), 13, true));
    b->setMinimumSize(150, 32);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The program's name on a white card, readable on the gradient.
QWidget *logo(QWidget *parent)
{
    auto *card = ui::makeBox(Qt::white, parent, 10);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(14, 8, 14, 8);
    auto *picture = new QSvgWidget(QStringLiteral(":/artwork/title.svg"), card);
    picture->setObjectName(QStringLiteral("imgLogo"));
    picture->setFixedSize(300, 48);
    layout->addWidget(picture);
    return card;
}

} // namespace

// The box holds the prompt, the field with its eye, and OK. The link, Esci and Cambia password sit
// outside the box.
TfrmPassword::TfrmPassword(QWidget *parent) : ui::GradientWidget(kSteelBlue, Qt::white, parent)
{
    makeFixedPrimary(this, QStringLiteral("TfrmPassword"), QStringLiteral(" Carvello - Login"), QSize(390, 428));

    auto *box = ui::makeBox(Qt::white, this, 10);
    box->setObjectName(QStringLiteral("shpPassword"));
    auto *prompt = new QLabel(QStringLiteral("Immetti la password e premi OK."), box);
    prompt->setObjectName(QStringLiteral("lblPassword"));
    prompt->setFont(ui::windowFont(QStringLiteral("Verdana"), 13, true));
    prompt->setStyleSheet(QStringLiteral("color: #1F3A5F;"));
    auto *fieldRow = new QHBoxLayout;
    m_password = maskedField(QStringLiteral("txtPassword"), QStringLiteral("Password"), box, fieldRow,
                             QStringLiteral("btnPassword"), QStringLiteral("effPassword"));
    prompt->setBuddy(m_password);
    m_ok = button(QStringLiteral("cmdOK"), QStringLiteral("OK"), box);
    // OK starts disabled and is enabled only by updateOk, so a blank field is never checked.
    m_ok->setEnabled(false);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(16, 14, 16, 14);
    boxLayout->setSpacing(10);
    boxLayout->addWidget(prompt);
    boxLayout->addLayout(fieldRow);
    boxLayout->addWidget(m_ok, 0, Qt::AlignRight);

    auto *link = new ui::LinkLabel(QStringLiteral("lnkWeb"),
                                   QStringLiteral("Contatta l'autore se hai dimenticato la password"), this);
    link->setFont(ui::windowFont(QStringLiteral("Verdana"), 11));
    link->setAlignment(Qt::AlignCenter);

    auto *quit = button(QStringLiteral("cmdEsci"), QStringLiteral("Esci"), this);
    auto *change = button(QStringLiteral("btnCambiaPassword"), QStringLiteral("Cambia password"), this);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(quit);
    bottom->addStretch(1);
    bottom->addWidget(change);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(20, 18, 20, 18);
    main->setSpacing(14);
    main->addWidget(logo(this), 0, Qt::AlignHCenter);
    main->addWidget(box);
    main->addWidget(link);
    main->addStretch(1);
    main->addLayout(bottom);

    // Every edit re-evaluates whether OK may be pressed, including the clear after a wrong try.
    connect(m_password, &QLineEdit::textChanged, this, &TfrmPassword::updateOk);
    connect(m_ok, &QPushButton::clicked, this, &TfrmPassword::cmdOKClick);
    connect(quit, &QPushButton::clicked, this, &TfrmPassword::cmdEsciClick);
    connect(change, &QPushButton::clicked, this, &TfrmPassword::btnCambiaPasswordClick);
    connect(link, &ui::LinkLabel::activated, this, &TfrmPassword::lnkWebClick);
    // Enter logs in when there is something to check, and does nothing else.
    connect(m_password, &QLineEdit::returnPressed, this, [this] {
        if (m_ok->isEnabled())
            cmdOKClick();
    });
}

// A field holding only what trimControl strips counts as empty, so OK stays disabled for it.
void TfrmPassword::updateOk() { m_ok->setEnabled(!ui::trimControl(m_password->text()).isEmpty()); }

void TfrmPassword::showEvent(QShowEvent *event)
{
    // Spontaneous shows come from the window system, such as restoring a minimised window. Only a
    // show the program asks for recentres the window and runs FormShow.
    if (!event->spontaneous())
        ui::centreWindow(this, nullptr);
    ui::GradientWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmPassword::FormShow()
{
    // Runs on each program-requested show, so seedPasswordFile gets the program folder before any
    // check can read the stored password.
    records::seedPasswordFile(ui::programFolder());
    m_password->setFocus(Qt::OtherFocusReason);
}

void TfrmPassword::cmdOKClick()
{
    // An empty optional means the stored value could not be read or decoded. The user is told, and
    // the field keeps its text.
    const std::optional<std::string> stored = records::readStoredPassword();
    if (!stored) {
        ui::notice(this, kDecodeFailed);
        return;
    }
    // The typed text goes through the same conversion as the stored value and is not trimmed, so
    // leading or trailing spaces count as part of the password.
    const std::string entered = records::storedPasswordForm(ui::toStd(typed(m_password)));
    if (entered == *stored) {
        m_leaving = true;
        // The launcher is looked up by its object name. This window is passed to switchPrimary as
        // the one being left.
        ui::switchPrimary(ui::primaryWindow(QStringLiteral("TfrmAvvio")), this);
        return;
    }
    ui::notice(this, kWrongPassword);
    // Clearing the field also disables OK, through textChanged and updateOk.
    m_password->clear();
    m_password->setFocus(Qt::OtherFocusReason);
}

void TfrmPassword::cmdEsciClick() { Q_EMIT endProgram(); }

void TfrmPassword::btnCambiaPasswordClick()
{
    ui::switchPrimary(ui::primaryWindow(QStringLiteral("TfrmCambiaPassword")), this);
}

// The mailto target is wrapped in double quotes before TMisc::Open receives it.
void TfrmPassword::lnkWebClick() { TMisc::Open(QStringLiteral("\"mailto:") + kSupportAddress + QStringLiteral("\"")); }

void TfrmPassword::closeEvent(QCloseEvent *event)
{
    // Closing the login window ends the program, as "Esci" does.
    event->ignore();
    Q_EMIT endProgram();
}

// Builds three rows of caption and masked field. Each field feeds updateOk, so OK needs all three
// to be filled.
TfrmCambiaPassword::TfrmCambiaPassword(QWidget *parent) : ui::GradientWidget(kSteelBlue, Qt::white, parent)
{
    makeFixedPrimary(this, QStringLiteral("TfrmCambiaPassword"), QStringLiteral(" Cambia password"), QSize(411, 418));
    auto *box = ui::makeBox(Qt::white, this, 10);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(16, 12, 16, 12);
    boxLayout->setSpacing(4);
    struct Row {
        const char *field, *label, *eye, *frame;
    };
    // Each row gives the field's name, its caption (also used as its accessible name), its eye
    // button and its focus frame. The row order fixes which field becomes m_old, m_new and
    // m_confirm.
    const Row rows[] = {{"txtPasswordOld", "Vecchia password:", "btnPasswordOld", "effPasswordOld"},
                        {"txtPasswordNew", "Nuova password:", "btnPasswordNew", "effPasswordNew"},
                        {"txtConferma", "Conferma nuova password:", "btnConferma", "effConferma"}};
    QList<QLineEdit *> fields;
    for (const Row &r : rows) {
        auto *caption = new QLabel(QString::fromUtf8(r.label), box);
        caption->setFont(ui::windowFont(QStringLiteral("Verdana"), 12, true));
        caption->setStyleSheet(QStringLiteral("color: #1F3A5F;"));
        auto *line = new QHBoxLayout;
        QLineEdit *field = maskedField(QString::fromLatin1(r.field), QString::fromUtf8(r.label), box, line,
                                       QString::fromLatin1(r.eye), QString::fromLatin1(r.frame));
        caption->setBuddy(field);
        boxLayout->addWidget(caption);
        boxLayout->addLayout(line);
        boxLayout->addSpacing(6);
        fields.append(field);
        connect(field, &QLineEdit::textChanged, this, &TfrmCambiaPassword::updateOk);
    }
    // These indices follow the order of rows above.
    m_old = fields[0];
    m_new = fields[1];
    m_confirm = fields[2];
    auto *cycle = new ui::FieldCycle(QList<QWidget *>(fields.begin(), fields.end()), this);
    cycle->setTabWraps(false);

    auto *close = button(QStringLiteral("cmdEsci"), QStringLiteral("Chiudi"), this);
    m_ok = button(QStringLiteral("cmdOK"), QStringLiteral("OK"), this);
    m_ok->setEnabled(false);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(close);
    bottom->addStretch(1);
    bottom->addWidget(m_ok);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(20, 14, 20, 16);
    main->setSpacing(10);
    main->addWidget(logo(this), 0, Qt::AlignHCenter);
    main->addWidget(box);
    main->addStretch(1);
    main->addLayout(bottom);

    // Chiudi goes through close(), so it ends in closeEvent, the same as a close from the window
    // system.
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_ok, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdOKClick);
}

void TfrmCambiaPassword::updateOk()
{
    m_ok->setEnabled(!ui::trimControl(m_old->text()).isEmpty() && !ui::trimControl(m_new->text()).isEmpty()
                     && !ui::trimControl(m_confirm->text()).isEmpty());
}

void TfrmCambiaPassword::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        ui::centreWindow(this, nullptr);
    ui::GradientWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // Every program-requested show starts from empty fields, so text from an earlier visit never
    // lingers.
    for (QLineEdit *field : {m_old, m_new, m_confirm})
        field->clear();
    m_old->setFocus(Qt::OtherFocusReason);
}

void TfrmCambiaPassword::cmdOKClick()
{
    // Any std::exception from reading, converting or writing ends in the single failure notice.
    // The window then stays open with its fields as they were.
    try {
        const std::optional<std::string> stored = records::readStoredPassword();
        // An unreadable stored password is raised as an IniFileError so that it reaches the same
        // catch as a failed write.
        if (!stored)
            throw records::IniFileError(records::passwordFilePath());
        // The old password is compared in stored form and untrimmed, as at login. A mismatch
        // clears only the old field.
        if (records::storedPasswordForm(ui::toStd(typed(m_old))) != *stored) {
            ui::notice(this, kWrongOld);
            m_old->clear();
            m_old->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Compared as typed: a confirmation in another case is not one.
        if (ui::trimControl(typed(m_new)) != ui::trimControl(typed(m_confirm))) {
            ui::notice(this, kNotConfirmed);
            m_new->clear();
            m_confirm->clear();
            m_new->setFocus(Qt::OtherFocusReason);
            return;
        }
        // A character the file would store changed (a best-fit letter, a
        // question mark) could never be typed back at the login: refused
        // before anything is written.
        const std::string fresh = ui::toStd(typed(m_new));
        // cp1252Misfits receives the stored form and returns the characters that would not
        // survive; an empty result means every character fits.
        const std::string misfits = records::cp1252Misfits(records::storedPasswordForm(fresh));
        if (!misfits.empty()) {
            QStringList shown;
            // The misfits are read back as UTF-8 and split by code point. A character outside the
            // basic plane, which takes two UTF-16 units, still shows as one.
            for (const uint point : QString::fromStdString(misfits).toUcs4()) {
                const auto character = static_cast<char32_t>(point);
                shown.append(QString::fromUcs4(&character, 1));
            }
            ui::notice(this, kNotStorable.arg(shown.join(QLatin1Char(' '))));
            m_new->clear();
            m_confirm->clear();
            m_new->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The untrimmed new password is handed to writePassword, not its stored form.
        records::writePassword(fresh);
    } catch (const std::exception &) {
        ui::notice(this, kChangeFailed);
        return;
    }
    // Success is reported only after writePassword returned without throwing. Closing then returns
    // to the login window.
    ui::notice(this, kChanged);
    close();
}

void TfrmCambiaPassword::closeEvent(QCloseEvent *event)
{
    // A primary window is only hidden; the login window comes back empty.
    event->ignore();
    // When no login window is registered under that name, the change window only hides.
    auto *login = ui::primary<TfrmPassword>(QStringLiteral("TfrmPassword"));
    if (login) {
        // The login field is cleared before the switch and given focus after it.
        login->passwordField()->clear();
        ui::switchPrimary(login, this);
        login->passwordField()->setFocus(Qt::OtherFocusReason);
    } else {
        hide();
    }
}

} // namespace app
