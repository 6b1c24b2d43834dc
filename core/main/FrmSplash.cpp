/*
 * Runs the log-in dialog, from reading the installation's settings to an open user session.
 * Execute calls PrepareLogin, which fills the connections and languages and picks password, card
 * or external access; BtnEntraClick then opens the chosen connection and logIn obtains a session
 * code from a stored function. The current row of CFConnessioni is shared state: locateConnection
 * moves it and connectionField reads it, so the first has to run before the second. After the code
 * is accepted, logIn positions CFUtenti on the user, and renewPasswordIfAsked may still end the
 * session. Two replaceable functions stand in for the card-binding and password-renewal dialogs.
 */
#include "core/main/FrmSplash.h"
#include "core/controls/Captions.h"

#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "values/MultiLang.h"
#include "values/Password.h"
#include "values/TextHelpers.h"
#include "core/controls/DlgEdit.h"
#include "i18n/Translations.h"
#include "core/main/FrmCambioPWD.h"
#include "core/main/FrmInfo.h"
#include "core/shell/Shell.h"
#include "platform/smartcard/SmartCard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace corvan {

namespace {
const QString CaptionCorvan = QStringLiteral("Corvan");
const QString CaptionApp = QStringLiteral("@-Corvan");

QString versionText(const QString& digits)
{
    QStringList parts;
    for (QChar c : digits.left(4))
        parts << QString(c);
    return parts.join(QLatin1Char('.'));
}

// The window's own choice of the card's user: a list of the candidates and the password.
std::optional<CardBindingChoice> chooseInDialog(TCVOraQuery& candidates, QWidget* parent)
{
    QDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("FormAssociaCarta"));
    dlg.setWindowTitle(QCoreApplication::translate("corvan::TFormSplash", "Associazione della carta"));
    auto* root = new QVBoxLayout(&dlg);
    auto* text = new QLabel(QCoreApplication::translate("corvan::TFormSplash", "La carta non è associata ad alcun utente.\nScegliere il proprio utente e confermare con la sua password."), &dlg);
    text->setWordWrap(true);
    root->addWidget(text);
    auto* form = new QFormLayout;
    auto* users = new QComboBox(&dlg);
    users->setObjectName(QStringLiteral("CBUtente"));
    // The loop leaves the query past its last row, so the caller has to locate the chosen user
    // again before it reads any field.
    for (candidates.first(); !candidates.eof(); candidates.next()) {
        const QString name = candidates.fieldByName(QStringLiteral("DESUTENTE"))->asString();
        const QString description = candidates.fieldByName(QStringLiteral("DESESTESA"))->displayText();
        // The item's data carries the id and the bare name, in that order, because the visible
        // text may have the description added and could not be used to log in.
        users->addItem(description.isEmpty() ? name : name + QStringLiteral(" - ") + description,
            QVariantList { candidates.fieldByName(QStringLiteral("IDRUTENTE"))->asInteger(), name });
    }
    auto* password = new QLineEdit(&dlg);
    password->setObjectName(QStringLiteral("EdtPassword"));
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Utente"), users);
    form->addRow(QStringLiteral("Password"), password);
    root->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = TrCaptionIn(new QPushButton(&dlg), QT_TRANSLATE_NOOP("corvan::FrmSplash", "Conferma"), "corvan::FrmSplash");
    ok->setDefault(true);
    auto* cancel = TrCaptionIn(new QPushButton(&dlg), QT_TRANSLATE_NOOP("corvan::FrmSplash", "Annulla"), "corvan::FrmSplash");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    root->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dlg, &QDialog::reject);
    // An empty list has the current index -1, so confirming without a user counts as a cancel.
    if (dlg.exec() != QDialog::Accepted || users->currentIndex() < 0)
        return std::nullopt;
    const QVariantList data = users->currentData().toList();
    return CardBindingChoice { data.value(0).toLongLong(), data.value(1).toString(), password->text() };
}

// The function is held in a local static, created at the first call, and handed out by reference
// so that SetCardBindingChooser can replace it in place.
CardBindingChooser& cardBindingChooser()
{
    static CardBindingChooser chooser = chooseInDialog;
    return chooser;
}

// Shows the wait cursor for the length of a scope. Qt keeps override cursors on a stack, so each
// set needs exactly one restore; the destructor gives it on early returns and exceptions too.
struct CursorGuard {
    CursorGuard() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorGuard() { QApplication::restoreOverrideCursor(); }
};
} // namespace

// An empty function brings the built-in dialog back, so bindCard can call the stored one without
// testing it.
void SetCardBindingChooser(CardBindingChooser chooser) { cardBindingChooser() = chooser ? std::move(chooser) : chooseInDialog; }

namespace {
// The default opens the password window with mode 1, while the Cambio Password menu item opens it
// with mode 0.
PasswordRenewal& passwordRenewal()
{
    static PasswordRenewal renewal = [](QWidget* parent) { TFormCambioPWD::ShowForm(1, parent); };
    return renewal;
}
} // namespace

// As with the card chooser, an empty function restores the default, and renewPasswordIfAsked
// relies on there being something to call.
void SetPasswordRenewal(PasswordRenewal renewal)
{
    passwordRenewal() = renewal ? std::move(renewal) : [](QWidget* parent) { TFormCambioPWD::ShowForm(1, parent); };
}

// Builds the widgets but reads no connection data: the two lists stay empty until PrepareLogin.
// Some labels and buttons are created without text and get it from retranslateUi, which therefore
// has to come last, when all of them exist.
TFormSplash::TFormSplash(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSplash"));
    // With CustomizeWindowHint only the hints listed are given, so there is a title but no close
    // button; the user leaves through Esci or the Escape key.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(492, 295);
    TrCaption(this, QT_TR_NOOP("@-Corvan - Servizio Finanziario"), tr, CaptionRole::WindowTitle);
    // The picture is looked up in the working folder. When it can't be loaded the pixmap stays
    // null and paintEvent draws a background of its own.
    m_picture.load(QDir::current().filePath(QStringLiteral("Immagini/Splash.bmp")));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(20, 14, 20, 10);
    root->setSpacing(6);
    auto* title = TrCaption(new QLabel(this), QT_TR_NOOP("@-Corvan"), tr);
    title->setObjectName(QStringLiteral("LTitolo"));
    title->setStyleSheet(QStringLiteral("color: white; font-size: 26px; font-weight: bold;"));
    auto* subtitle = TrCaption(new QLabel(this), QT_TR_NOOP("Servizio Finanziario"), tr);
    subtitle->setObjectName(QStringLiteral("LSottotitolo"));
    subtitle->setStyleSheet(QStringLiteral("color: #dfe8f5; font-size: 13px;"));
    root->addWidget(title);
    root->addWidget(subtitle);

    LServizio = TrCaption(new QLabel(this), QT_TR_NOOP("Connessione al servizio in corso ..."), tr);
    LServizio->setObjectName(QStringLiteral("LServizio"));
    LServizio->setStyleSheet(QStringLiteral("color: #ffe9a8;"));
    root->addWidget(LServizio);

    auto* body = new QFrame(this);
    body->setObjectName(QStringLiteral("PCorpo"));
    // the masked fields show "*"
    body->setStyleSheet(QStringLiteral("#PCorpo { background: rgba(255,255,255,225); border-radius: 6px; } "
                                       "QLineEdit { lineedit-password-character: 42; }"));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(12, 8, 12, 8);
    bodyLayout->setSpacing(4);

    PLogIn = new QFrame(body);
    PLogIn->setObjectName(QStringLiteral("PLogIn"));
    auto* logIn = new QFormLayout(PLogIn);
    logIn->setContentsMargins(0, 0, 0, 0);
    CBCitta = new QComboBox(PLogIn);
    CBCitta->setObjectName(QStringLiteral("CBCitta"));
    CmBLingua = new QComboBox(PLogIn);
    CmBLingua->setObjectName(QStringLiteral("CmBLingua"));
    LLingua = new QLabel(PLogIn);
    LLingua->setObjectName(QStringLiteral("LLingua"));
    // No member keeps this empty label; retranslateUi finds it again through the form layout, as
    // the label of CBCitta's row.
    logIn->addRow(new QLabel(PLogIn), CBCitta);
    logIn->addRow(LLingua, CmBLingua);
    bodyLayout->addWidget(PLogIn);

    PPassword = new QFrame(body);
    PPassword->setObjectName(QStringLiteral("PPassword"));
    auto* pwd = new QFormLayout(PPassword);
    pwd->setContentsMargins(0, 0, 0, 0);
    EdtName = new QLineEdit(PPassword);
    EdtName->setObjectName(QStringLiteral("EdtName"));
    EdtPwd = new QLineEdit(PPassword);
    EdtPwd->setObjectName(QStringLiteral("EdtPwd"));
    EdtPwd->setEchoMode(QLineEdit::Password);
    pwd->addRow(new QLabel(PPassword), EdtName);
    pwd->addRow(TrCaption(new QLabel(PPassword), QT_TR_NOOP("Password"), tr), EdtPwd);
    bodyLayout->addWidget(PPassword);

    PSmartCard = new QFrame(body);
    PSmartCard->setObjectName(QStringLiteral("PSmartCard"));
    auto* card = new QFormLayout(PSmartCard);
    card->setContentsMargins(0, 0, 0, 0);
    auto* cardTitle = TrCaption(new QLabel(PSmartCard), QT_TR_NOOP("ACCESSO CON SMART CARD"), tr);
    cardTitle->setStyleSheet(QStringLiteral("font-weight: bold;"));
    card->addRow(cardTitle);
    EdtPIN = new QLineEdit(PSmartCard);
    EdtPIN->setObjectName(QStringLiteral("EdtPIN"));
    EdtPIN->setEchoMode(QLineEdit::Password);
    card->addRow(TrCaption(new QLabel(PSmartCard), QT_TR_NOOP("Codice PIN"), tr), EdtPIN);
    // Hidden until PrepareLogin has found a usable reader; it then takes the place of the name and
    // password panel.
    PSmartCard->hide();
    bodyLayout->addWidget(PSmartCard);
    root->addWidget(body, 1);

    auto* buttons = new QHBoxLayout;
    LblAvanzate = new QToolButton(this);
    LblAvanzate->setObjectName(QStringLiteral("LblAvanzate"));
    LblAvanzate->setPopupMode(QToolButton::InstantPopup);
    LblAvanzate->setAutoRaise(true);
    // white on the window's blue; the pop-up menu, a child of the button, keeps the menus' own colours
    LblAvanzate->setStyleSheet(QStringLiteral("QToolButton#LblAvanzate { color: white; text-decoration: underline; }"));
    auto* menu = new QMenu(LblAvanzate);
    menu->setObjectName(QStringLiteral("PMAvanzate"));
    connect(TrCaption(menu->addAction(QString()), QT_TR_NOOP("Informazioni"), tr), &QAction::triggered, this, [this] { TFormInfo::ShowDialog(this); });
    connect(TrCaption(menu->addAction(QString()), QT_TR_NOOP("Manuali"), tr), &QAction::triggered, this, [] {
        OpenInBrowser(QUrl::fromLocalFile(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("manuali/menù manuali.htm"))).toString());
    });
    connect(TrCaption(menu->addAction(QString()), QT_TR_NOOP("Cambio Password"), tr), &QAction::triggered, this, [this] { TFormCambioPWD::ShowForm(0, this); });
    LblAvanzate->setMenu(menu);
    ImgIntegrazione = new QToolButton(this);
    ImgIntegrazione->setObjectName(QStringLiteral("ImgIntegrazione"));
    TrCaption(ImgIntegrazione, QT_TR_NOOP("INTEGRAZIONI"), tr, CaptionRole::ToolTip);
    ImgIntegrazione->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    ImgIntegrazione->setAutoRaise(true);
    connect(ImgIntegrazione, &QToolButton::clicked, this, [this] { TFormDlgHint::ShowDialog(this); });
    BtnAccessoStandard = new QToolButton(this);
    BtnAccessoStandard->setObjectName(QStringLiteral("BtnAccessoStandard"));
    TrCaption(BtnAccessoStandard, QT_TR_NOOP("Accesso Standard"), tr, CaptionRole::ToolTip);
    BtnAccessoStandard->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    BtnAccessoStandard->setEnabled(false);
    BtnAccessoStandard->hide(); // only the card and the external mode have a standard access to go back to
    connect(BtnAccessoStandard, &QToolButton::clicked, this, &TFormSplash::BtnAccessoStandardClick);
    BtnEntra = new QPushButton(this);
    BtnEntra->setObjectName(QStringLiteral("BtnEntra"));
    BtnEntra->setDefault(true);
    BtnEntra->setAutoDefault(true);
    BtnEntra->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    connect(BtnEntra, &QPushButton::clicked, this, &TFormSplash::BtnEntraClick);
    BtnEsci = new QPushButton(this);
    BtnEsci->setObjectName(QStringLiteral("BtnEsci"));
    // Without this, Esci would become the default button when it gets the focus, and Enter would
    // leave instead of logging in.
    BtnEsci->setAutoDefault(false);
    BtnEsci->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(BtnEsci, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(LblAvanzate);
    buttons->addWidget(ImgIntegrazione);
    buttons->addWidget(BtnAccessoStandard);
    buttons->addStretch();
    buttons->addWidget(BtnEntra);
    buttons->addWidget(BtnEsci);
    root->addLayout(buttons);

    auto* versions = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    LVersione = TrCaption(new QLabel(this), QT_TR_NOOP("Versione Applicativo : "), tr);
    LVersione->setObjectName(QStringLiteral("LVersione"));
    LVersioneDb = TrCaption(new QLabel(this), QT_TR_NOOP("Versione DataBase   : "), tr);
    LVersioneDb->setObjectName(QStringLiteral("LVersioneDb"));
    for (QLabel* l : { LVersione, LVersioneDb }) {
        l->setStyleSheet(QStringLiteral("color: #dfe8f5; font-size: 10px;"));
        left->addWidget(l);
    }
    LNews = TrCaption(new QLabel(this), QT_TR_NOOP("News"), tr);
    LNews->setObjectName(QStringLiteral("LNews"));
    LNews->setStyleSheet(QStringLiteral("color: #ffe9a8; font-size: 10px; text-decoration: underline;"));
    versions->addLayout(left);
    versions->addStretch();
    versions->addWidget(LNews, 0, Qt::AlignBottom);
    root->addLayout(versions);

    // This signal also fires when code changes the index, so selecting a connection from
    // BtnEntraClick reloads the languages just as a click does. PrepareLogin has to block it while
    // it fills the list.
    connect(CBCitta, &QComboBox::currentIndexChanged, this, [this] { CBCittaChange(); });
    // the window speaks the language chosen at once (Italian and German have a translation)
    connect(CmBLingua, &QComboBox::activated, this, [this](int index) {
        // The activated signal comes from the user's choice and not from setCurrentIndex, so the
        // preselection made by fillLanguages doesn't switch the captions. Choosing Ladin or French
        // leaves them as they are.
        const QString digit = CmBLingua->itemData(index).toString();
        if (digit == QString(LangItalian) || digit == QString(LangGerman))
            SwitchCaptionLanguage(digit.at(0));
    });
    LNews->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the click is caught in eventFilter.
    LNews->installEventFilter(this);
    retranslateUi();
}

TFormSplash::~TFormSplash() = default;

// Runs at the end of the constructor and at each language change, so everything here must be
// repeatable and must work while the language list is still empty.
void TFormSplash::retranslateUi()
{
    RetranslateCaptions(this);
    // Finds the label of a field's row from the field itself. It needs the field's parent to have
    // a layout, and gives null when that is not a form layout, which the callers test.
    auto labelFor = [](QWidget* field) {
        auto* form = qobject_cast<QFormLayout*>(field->parentWidget()->layout());
        return form ? qobject_cast<QLabel*>(form->labelForField(field)) : nullptr;
    };
    if (QLabel* l = labelFor(CBCitta))
        TrCaption(l, QT_TR_NOOP("Ente"), tr);
    TrCaption(LLingua, QT_TR_NOOP("Lingua"), tr);
    if (QLabel* l = labelFor(EdtName))
        TrCaption(l, QT_TR_NOOP("Nome"), tr);
    TrCaption(BtnEntra, QT_TR_NOOP("Entra"), tr);
    TrCaption(BtnEsci, QT_TR_NOOP("Esci"), tr);
    TrCaption(LblAvanzate, QT_TR_NOOP("Avanzate"), tr);
    // Taking the first character requires each item to carry a non-empty digit as its data;
    // fillLanguages adds them that way.
    for (int i = 0; i < CmBLingua->count(); ++i)
        CmBLingua->setItemText(i, LanguageName(CmBLingua->itemData(i).toString().at(0)));
    showVersions();
}

bool TFormSplash::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on the release of a mouse button and returns true, so the label itself doesn't handle
    // that event any more.
    if (watched == LNews && event->type() == QEvent::MouseButtonRelease) {
        LNewsClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormSplash::LNewsClick()
{
    // the news document of the working folder, with the desktop's program for it; nothing when missing
    const QString news = QDir::current().filePath(QStringLiteral("WhatsNew.doc"));
    if (QFileInfo(news).isFile())
        OpenInBrowser(news);
}

void TFormSplash::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed, which makes the open window
    // follow the new language without being rebuilt.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TFormSplash::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    if (!m_picture.isNull()) {
        p.drawPixmap(rect(), m_picture);
    } else {
        QLinearGradient g(0, 0, width(), height());
        g.setColorAt(0, QColor(0x1f, 0x3c, 0x6e));
        g.setColorAt(1, QColor(0x3b, 0x6f, 0xb6));
        p.fillRect(rect(), g);
        p.setPen(QPen(QColor(255, 255, 255, 40), 18));
        // In the 492 pixel wide window the centre is at (432, 40). With radius 120 the ring
        // reaches from x 312 to 552 and from y -80 to 160, so the top and right edges cut it off.
        p.drawEllipse(QPoint(width() - 60, 40), 120, 120);
    }
    QDialog::paintEvent(event);
}

void TFormSplash::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Subtracts half the window from the middle of the usable area: on 1920 by 1040 that is (959,
    // 519) less (245, 147), which puts the corner at (714, 372).
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    // isVisible is true only when the parents are shown as well. Qt marks the children visible
    // before it delivers this event, so the test works here but would fail before the window is
    // shown. With external access the name is disabled and the focus is left alone.
    if (PSmartCard->isVisible())
        EdtPIN->setFocus();
    else if (PPassword->isVisible() && EdtName->isEnabled())
        EdtName->setFocus();
}

void TFormSplash::closeEvent(QCloseEvent* event)
{
    m_reader.reset();
    if (DMMain)
        DMMain->ConnectionTIRM->setConnected(false);
    QDialog::closeEvent(event);
}

// Runs the whole log-in and returns true when a session is open. The dialog deletes itself at the
// end, so it must be created with new, Execute can be called once, and the caller must not touch
// the pointer afterwards.
bool TFormSplash::Execute()
{
    FailedAttempts = 0;
    PrepareLogin();
    bool ok = false;
    if (AutoLogin) {
        // The window isn't shown on this path: accept and reject still set the result, which is
        // read straight after. There is a single attempt, and a refused one leaves the result at
        // its initial value, Rejected.
        BtnEntraClick();
        ok = result() == QDialog::Accepted;
    } else {
        ok = exec() == QDialog::Accepted;
    }
    m_reader.reset();
    // After a successful log-in this connection has already been closed by logIn, so only the
    // other outcomes need it here.
    if (DMMain && !ok)
        DMMain->ConnectionTIRM->setConnected(false);
    // The result is kept in a local variable because no member may be read after this line.
    delete this;
    return ok;
}

// Reads a field of the current row of CFConnessioni, whichever that is. Without a data module, an
// open table or any rows it gives an empty text, and callers treat that as a missing value.
QString TFormSplash::connectionField(const QString& name) const
{
    if (!DMMain || !DMMain->CFConnessioni->active() || DMMain->CFConnessioni->isEmpty())
        return {};
    return DMMain->CFConnessioni->fieldByName(name)->asString();
}

// Moves the current row to the connection named in the list, matching on the visible text. False
// means that the table isn't available or has no such row.
bool TFormSplash::locateConnection()
{
    if (!DMMain || !DMMain->CFConnessioni->active())
        return false;
    return DMMain->CFConnessioni->locate(QStringLiteral("DESCONNESSIONE"), CBCitta->currentText());
}

// Prepares the dialog before it is shown: settings, the list of connections, the languages, the
// card reader, the system user and finally the panels that suit them. An exception on the way
// leaves a window from which the user can only exit or open the side menus.
void TFormSplash::PrepareLogin()
{
    CursorGuard cursor;
    Settings = InstallationSettings::read();
    ExternalAccess = Settings.externalAccess();
    const bool cardAsked = Settings.cardAccessAsked();
    CardAccess = false;
    try {
        if (!DMMain)
            throw EDatabaseError(tr("Modulo dati non creato"));
        DMMain->ConnectionTIRM->setServer(Settings.localServer() ? Settings.serviceName : Settings.directAddress());
        DMMain->ConnectionTIRM->setConnected(true);
        TCVOraTable* conn = DMMain->CFConnessioni;
        conn->close();
        // The null test has to be written out, since in SQL a comparison with NULL is not true and
        // such rows would be lost.
        conn->setFilterSql(QStringLiteral("(( CODAPPLICATIVO = 'S' ) OR ( CODAPPLICATIVO IS NULL ))"));
        conn->open();
        {
            // Adding the first item to an empty list changes its index. Unblocked, the signal
            // would run CBCittaChange in the middle of the loop, and its locate would move the
            // very table being read. The change is therefore handled once, by the explicit call
            // after the block.
            QSignalBlocker block(CBCitta);
            CBCitta->clear();
            for (conn->first(); !conn->eof(); conn->next())
                CBCitta->addItem(conn->fieldByName(QStringLiteral("DESCONNESSIONE"))->asString());
            conn->first();
            CBCitta->setCurrentIndex(CBCitta->count() > 0 ? 0 : -1);
        }
        CBCittaChange();
        // Logging in without showing the window requires that nothing is left to choose: external
        // access, at most one connection and no language list. CBCittaChange must have run first,
        // as it hides or shows that list. isHidden is used because isVisible is false for
        // everything before the window is shown.
        AutoLogin = ExternalAccess && conn->recordCount() <= 1 && CmBLingua->isHidden();
        if (cardAsked) {
            m_reader = smartcard::CreateCardReader(smartcard::CardSettings::read(InstallationSettings::defaultIniFile()));
            if (!m_reader) {
                // CardAccess is still false here, so after the message the window falls back to
                // the name and password.
                ShowMsgDlg(CaptionApp,
                    tr("Non è possibile accedere tramite Smart Card! \n\rControllare che sia stato collegato il lettore e/o "
                                   "installati gli eventuali drivers."),
                    IconError, BtnOk);
            } else {
                const QString state = m_reader->ReaderState();
                // An answer beginning with "03" rules the card out. The message shown is the text
                // after that code and the one character following it, hence mid(3).
                CardAccess = !state.startsWith(QLatin1String("03"));
                if (!CardAccess)
                    ShowMsgDlg(CaptionCorvan, state.mid(3), IconError, BtnOk);
            }
        }
        if (ExternalAccess) {
            const smartcard::CardAnswer a = smartcard::ParseCardAnswer(smartcard::OsWorkstationIdentity());
            if (a.ok()) {
                const QString id = a.field(2);
                // The identity is split at the first backslash: "SEDE\rossi" gives the domain
                // "SEDE" and the user "rossi".
                ExternalDomain = id.section(QLatin1Char('\\'), 0, 0);
                ExternalUser = id.section(QLatin1Char('\\'), 1);
            } else {
                ShowMsgDlg(CaptionCorvan, tr("Lettura dei dati dell'utente del sistema non riuscita"), IconError, BtnOk);
            }
        }
        PLogIn->show();
        PPassword->setVisible(!CardAccess);
        PSmartCard->setVisible(CardAccess);
        EdtName->setEnabled(!ExternalAccess);
        EdtPwd->setEnabled(!ExternalAccess);
        if (ExternalAccess) {
            EdtName->setText(ExternalUser);
            EdtPwd->setText(ExternalUser);
        }
        BtnAccessoStandard->setEnabled(CardAccess || ExternalAccess);
        BtnAccessoStandard->setVisible(CardAccess || ExternalAccess);
        LServizio->setText(QString());
    } catch (const std::exception&) {
        // Every failure above ends here, a missing data module included. With Entra disabled no
        // log-in can start from a half-prepared window.
        TrCaption(LServizio, QT_TR_NOOP("Errore : Configurare correttamente le impostazioni"), tr);
        PLogIn->hide();
        PPassword->hide();
        PSmartCard->hide();
        BtnEntra->setEnabled(false);
        BtnAccessoStandard->setEnabled(false);
    }
    // Stands outside the try so that the versions are shown after a failure too. CBCittaChange has
    // already shown the schema version, but before the program version was read, so both lines are
    // written again.
    m_programVersion = GetProgramVersion();
    showSchemaVersion();
}

void TFormSplash::showSchemaVersion()
{
    try {
        const QString v = GetSchemaVersion(connectionField(QStringLiteral("USERNAME")));
        // An empty answer is turned into an exception so that it shares the path of a failed
        // query: the version is cleared and shown as not available.
        if (v.isEmpty())
            throw EDatabaseError(QString());
        m_schemaVersion = versionText(v);
    } catch (const std::exception&) {
        m_schemaVersion.clear();
    }
    m_versionsRead = true;
    showVersions();
}

// The versions read, in the language of the window: shown again when the language changes.
void TFormSplash::showVersions()
{
    // Before the first reading, the call from the constructor must not claim that the versions are
    // unavailable; the neutral captions stay until then.
    if (!m_versionsRead)
        return;
    if (m_programVersion.isEmpty()) {
        TrCaption(LVersione, QT_TR_NOOP("Versione Applicativo : non reperibile"), tr);
        TrCaption(LNews, QT_TR_NOOP("News Versione"), tr);
    } else {
        // The number is joined to a translated text, so the line has to be composed anew after
        // each language change.
        LVersione->setText(tr("Versione Applicativo : ") + m_programVersion);
        LNews->setText(tr("News ") + m_programVersion);
    }
    if (m_schemaVersion.isEmpty())
        TrCaption(LVersioneDb, QT_TR_NOOP("Versione DataBase   : non reperibile"), tr);
    else
        LVersioneDb->setText(tr("Versione DataBase   : ") + m_schemaVersion);
}

// Fills the language list for the chosen connection. When the connection is the one already
// loaded, it keeps the list and only returns to its first entry; otherwise it asks the database
// through a short-lived session of its own.
void TFormSplash::fillLanguages(bool sameConnection)
{
    if (!sameConnection) {
        CmBLingua->clear();
        LanguageOrder.clear();
        // Cleared before the attempt and set once the session is open, so a connection that fails
        // isn't taken for a loaded one and is tried again next time.
        m_lastConnection.clear();
        try {
            // A separate session leaves DMMain->Connection alone until the user confirms. It is
            // declared before the queries that use it, so they are destroyed first.
            TCVOraSession temp;
            temp.setObjectName(QStringLiteral("SessioneLingue"));
            temp.setUserName(connectionField(QStringLiteral("USERNAME")));
            temp.setConnector(DMMain->Connector());
            temp.setConnected(true);
            m_lastConnection = CBCitta->currentText();
            TCVOraQuery q(&temp, QStringLiteral("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'ORDCOLLANG'"));
            q.open();
            LanguageOrder = q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("OPZIONE"))->asString();
            q.close();
            // The option decides which languages are offered, not their order in the list, which
            // is the fixed one written here. Its first digit only picks the preselected entry. The
            // value for a single language adds none.
            for (QChar d : { LangItalian, LangGerman, LangLadin, LangFrench })
                if (LanguageOrder.trimmed() != OneLanguageOrder && LanguageOrder.contains(d))
                    CmBLingua->addItem(QIcon(controls::LanguageFlag(d)), LanguageName(d), QString(d));
            if (CmBLingua->count() > 0) {
                const int at = LanguageOrder.isEmpty() ? -1 : CmBLingua->findData(QString(LanguageOrder.at(0)));
                CmBLingua->setCurrentIndex(at >= 0 ? at : 0);
            }
            // the user's own default language
            const QString name = EdtName->text().trimmed();
            // Only a name already in the field when the connection changes is looked up; one typed
            // later doesn't change the selection.
            if (CmBLingua->count() > 0 && !name.isEmpty()) {
                TCVOraQuery u(&temp, QStringLiteral("SELECT o.OPZIONEUT FROM CFOPZIONIUTENTI o JOIN CFUTENTI u ON u.IDRUTENTE = o.IDRUTENTE "
                                                    "WHERE UPPER(u.DESUTENTE) = :NOME AND o.DESOPZIONEUT = 'LINGUA DEFAULT'"));
                u.paramByName(QStringLiteral("NOME")).setAsString(name.toUpper());
                u.open();
                // without a default of the user's own (or one the body lacks) the first language
                const int at = u.isEmpty() ? -1 : CmBLingua->findData(u.fieldByName(QStringLiteral("OPZIONEUT"))->asString().trimmed());
                CmBLingua->setCurrentIndex(at >= 0 ? at : 0);
                u.close();
            }
            temp.setConnected(false);
        } catch (const std::exception&) {
            m_lastConnection.clear();
        }
    } else if (CmBLingua->count() > 0) {
        CmBLingua->setCurrentIndex(0);
    }
    // With no language to choose, both widgets are hidden. PrepareLogin and languageDigit read
    // that state, so it has to be set after success and failure alike.
    LLingua->setVisible(CmBLingua->count() > 0);
    CmBLingua->setVisible(CmBLingua->count() > 0);
}

void TFormSplash::CBCittaChange()
{
    // Must come first: the languages and the schema version are both read with the USERNAME of the
    // current row.
    locateConnection();
    const bool same = !m_lastConnection.isEmpty() && m_lastConnection == CBCitta->currentText();
    fillLanguages(same);
    showSchemaVersion();
}

// Gives the digit sent to the log-in functions, or "0" when there is no choice. The second half of
// the test covers the automatic log-in, where the window isn't shown: isVisible is false then, but
// a list that wasn't hidden explicitly still counts.
QString TFormSplash::languageDigit() const
{
    if (CmBLingua->isVisible() || (!CmBLingua->isHidden() && CmBLingua->count() > 0))
        if (CmBLingua->currentIndex() >= 0)
            return CmBLingua->currentData().toString();
    return QStringLiteral("0");
}

void TFormSplash::BtnAccessoStandardClick()
{
    // logIn takes the card branch also while the card panel is visible, so the panel has to be
    // hidden along with the flag being cleared.
    if (CardAccess) {
        PPassword->show();
        PSmartCard->hide();
        CardAccess = false;
    } else if (ExternalAccess) {
        EdtName->setEnabled(true);
        EdtPwd->setEnabled(true);
        EdtName->clear();
        EdtPwd->clear();
        ExternalAccess = false;
    }
    BtnAccessoStandard->setEnabled(false);
}

// Makes one log-in attempt: it opens the connection chosen, sets the language order, and then lets
// logIn do the rest. The dialog closes on success, on a failed connection or at the third refusal.
void TFormSplash::BtnEntraClick()
{
    if (!DMMain)
        return;
    CursorGuard cursor;
    // the developer shortcut exists only when the installation names its account and connection
    if (Settings.hasDeveloperShortcut() && (QGuiApplication::keyboardModifiers() & Qt::ControlModifier)) {
        // The name is filled in before the connection is selected, because that selection may run
        // fillLanguages, which looks up the default language of the name it finds.
        EdtName->setText(Settings.developerAccount);
        EdtPwd->setText(qEnvironmentVariable("CORVAN_DEVELOPER_PASSWORD"));
        const int at = CBCitta->findText(Settings.developerConnection);
        if (at >= 0)
            CBCitta->setCurrentIndex(at);
    }
    locateConnection();
    TCVOraSession* conn = DMMain->Connection;
    try {
        // Closed first, so that a second attempt opens with the user and server of the row now
        // chosen.
        conn->setConnected(false);
        conn->setUserName(connectionField(QStringLiteral("USERNAME")));
        const QString server = connectionField(QStringLiteral("SERVER"));
        // A row without a server uses the direct address from the installation's settings.
        conn->setServer(server.isEmpty() ? Settings.directAddress() : server);
        conn->setConnected(true);
    } catch (const std::exception&) {
        // Takes the wait cursor away while the message is open, then puts it back, because the
        // guard's destructor will restore once more.
        QApplication::restoreOverrideCursor();
        ShowMsgDlg(CaptionCorvan, tr("Impossibile stabilire la connessione al DataBase. Riprovare"), IconNone, BtnOk | BtnDettagli);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // A connection that can't be opened ends the dialog at once and isn't counted among the
        // failed attempts.
        reject();
        return;
    }
    // Has to follow the opening of the connection and precede logIn, whose stored functions go
    // through DMMain->Stored.
    DMMain->BindStoredToConnection();
    const QString order = LanguageOrder.trimmed();
    if (!order.isEmpty() && order != OneLanguageOrder && CmBLingua->currentIndex() >= 0) {
        const QString digit = CmBLingua->currentData().toString();
        // The digit chosen follows at most eight characters of the order: an order of eight gives
        // nine characters with the digit last. A shorter order isn't padded, so the digit then
        // stands earlier.
        conn->setMultiLangOrd(LanguageOrder.left(8) + digit);
        // the captions follow the language chosen (Italian and German have a translation)
        if (!digit.isEmpty())
            SwitchCaptionLanguage(digit.at(0));
    } else {
        conn->setMultiLangOrd(QString());
        SwitchCaptionLanguage(LangItalian);
    }

    if (logIn()) {
        accept();
        return;
    }
    // Any false from logIn counts, an unreadable card as well as a wrong password. The first two
    // leave the window open, and the third closes it.
    ++FailedAttempts;
    if (FailedAttempts >= 3)
        reject();
}

// Each of the three kinds of access calls its own stored function for the session code and sets
// the fields that identify the user. The common part then positions CFUtenti on that user, and a
// failure there has to close the session just obtained.
bool TFormSplash::logIn()
{
    const QDate today = QDate::currentDate();
    const QString year = QString::number(today.year());
    const QString date = FormatDate(today);
    QString sessionCode;
    // the fields and values the user's row is found by
    QString locateField;
    QVariantList locateValue;
    if (CardAccess || PSmartCard->isVisible()) {
        if (!m_reader)
            m_reader = smartcard::CreateCardReader(smartcard::CardSettings::read(InstallationSettings::defaultIniFile()));
        // A missing reader is written as an answer with an error code, so it goes through the same
        // parser and message as a card that can't be read.
        const smartcard::CardAnswer a = smartcard::ParseCardAnswer(m_reader ? m_reader->ReadCard(EdtPIN->text().trimmed())
                                                                            : QStringLiteral("99|Lettore non disponibile|"));
        if (!a.ok()) {
            ShowMsgDlg(CaptionCorvan, a.message, IconNone, BtnOk);
            return false;
        }
        m_card = { a.field(4), a.field(5), a.field(6), a.field(10) };
        // The two "?" arguments are filled by the function: position 9 receives the session code
        // and position 10 tells whether the card is bound. The order of the list is therefore part
        // of the call.
        auto call = [&] {
            QStringList args { a.field(5), a.field(6), a.field(4), a.field(10), year, date, GetLocalComputerName(),
                GetProgramVersionDigits(), languageDigit(), QStringLiteral("?"), QStringLiteral("?") };
            const bool ok = CallStoredFunction(DMMain->Stored, QStringLiteral("pkContPerson"), QStringLiteral("fnSmartCardCNN"), args);
            sessionCode = args[9];
            return std::make_pair(ok, args[10]);
        };
        auto [ok, bound] = call();
        // Only the answer "N" leads to binding the card; any other refusal ends the attempt below.
        if (!ok && bound == QLatin1String("N")) {
            // the card's holder proves who they are with their password; that log-in is the session
            const std::optional<QString> code = bindCard(a.field(10));
            if (!code)
                return false;
            sessionCode = *code;
            ok = true;
        }
        if (!ok)
            return false;
        locateField = QStringLiteral("CODCARD");
        locateValue = { a.field(10) };
    } else if (ExternalAccess) {
        const smartcard::CardAnswer a = smartcard::ParseCardAnswer(smartcard::OsWorkstationIdentity());
        if (!a.ok()) {
            ShowMsgDlg(CaptionCorvan, a.message, IconNone, BtnOk);
            return false;
        }
        QStringList args { ExternalUser, EncodePassword(ExternalUser), year, date, GetLocalComputerName(), GetProgramVersionDigits(),
            languageDigit(), ExternalDomain, QStringLiteral("?") };
        if (!CallStoredFunction(DMMain->Stored, QStringLiteral("pkContPerson"), QStringLiteral("fnEsternaCnn"), args))
            return false;
        // The code comes back in the last argument, position 8 here against 9 in the other two
        // calls, because this list is shorter.
        sessionCode = args[8];
        // Name and domain are matched together, as the same user name can occur in more than one
        // domain. The values must follow the order of the fields.
        locateField = QStringLiteral("DESUTENTE;DOMINIO");
        locateValue = { ExternalUser, ExternalDomain };
    } else {
        QString coded;
        try {
            // Encoding throws on characters it doesn't accept, so such a password is refused
            // before the database is asked.
            coded = EncodePassword(EdtPwd->text());
        } catch (const std::exception&) {
            ShowMsgDlg(CaptionCorvan, tr("La password contiene caratteri non ammessi"), IconError, BtnOk);
            return false;
        }
        QStringList args { EdtName->text().trimmed(), coded, year, date, GetLocalComputerName(), GetProgramVersionDigits(), languageDigit(),
            QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("?") };
        if (!CallStoredFunction(DMMain->Stored, QStringLiteral("pkContPerson"), QStringLiteral("fnCfUtentiCnn"), args))
            return false;
        sessionCode = args[9];
        locateField = QStringLiteral("DESUTENTE");
        locateValue = { EdtName->text().trimmed() };
    }
    // Reached only after an accepted log-in, so the typed password doesn't stay in the field; a
    // refused one is left for the user to correct.
    EdtPwd->clear();
    DMMain->SetSessionCode(sessionCode);
    try {
        // Reopened to read current rows: when bindCard has just stored the card's code, the search
        // by CODCARD depends on seeing it.
        DMMain->CFUtenti->close();
        DMMain->CFUtenti->open();
        // the program must never go on as whichever user happens to be the first row
        if (!DMMain->CFUtenti->locate(locateField, locateValue, LocateCaseInsensitive))
            throw EDatabaseError(tr("Utente non trovato tra gli utenti dell'ente"));
        DMMain->CFGruppi->close();
        DMMain->CFGruppi->open();
        DMMain->CFGruppi->locate(QStringLiteral("IDRGRUTENTI"), DMMain->CFUtenti->fieldByName(QStringLiteral("IDRGRUTENTI"))->value());
        DMMain->CFConnessioni->close();
        DMMain->ConnectionTIRM->setConnected(false);
        DMMain->CFOpzioni->open();
        // Applies when the option is "S" and the dialog has a parent. Qt hides a visible window
        // when its flags are changed, so this belongs before the main window is shown.
        if (DMMain->OptionText(QStringLiteral("FLCITRIX")) == QLatin1String("S"))
            if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr)
                main->setWindowFlags((main->windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) | Qt::WindowSystemMenuHint);
        DMMain->CFOpzioni->close();
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(CaptionCorvan, e.message(), IconError, BtnOk);
        // the accepted session is of no use without its user: it ends here
        QStringList args { sessionCode };
        CallStoredFunction(DMMain->Stored, QStringLiteral("pkContPerson"), QStringLiteral("fnCFUtentiDnn"), args);
        DMMain->SetSessionCode(QString());
        DMMain->CFUtenti->close();
        DMMain->CFGruppi->close();
        return false;
    }
    return renewPasswordIfAsked();
}

// A password set by an administrator (a reset gives a one-time one) opens nothing until it is changed.
bool TFormSplash::renewPasswordIfAsked()
{
    // Reads the current row of CFUtenti, so the table must be open and positioned on the user each
    // time it is called.
    auto mustChange = [] { return DMMain->CFUtenti->fieldByName(QStringLiteral("FLMODPWD"))->asString() == QLatin1String("S"); };
    try {
        if (!mustChange())
            return true;
        ShowMsgDlg(CaptionCorvan, tr("È necessario cambiare la password prima di continuare."), IconInfo, BtnOk);
        passwordRenewal()(this);
        // The id is kept because closing the table loses the position. Reopening shows what the
        // renewal stored, and the flag read again decides, not how the password window was closed.
        const QVariant id = DMMain->CFUtenti->fieldByName(QStringLiteral("IDRUTENTE"))->value();
        DMMain->CFUtenti->close();
        DMMain->CFUtenti->open();
        DMMain->CFUtenti->locate(QStringLiteral("IDRUTENTE"), id);
        if (!mustChange())
            return true;
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(CaptionCorvan, e.message(), IconError, BtnOk);
    }
    // Reached when the flag is still "S" and after a database error. The session is ended with its
    // code before the code is cleared, and the false returned counts as a failed attempt.
    QStringList args { DMMain->SessionCode };
    CallStoredFunction(DMMain->Stored, QStringLiteral("pkContPerson"), QStringLiteral("fnCFUtentiDnn"), args);
    DMMain->SetSessionCode(QString());
    DMMain->CFUtenti->close();
    DMMain->CFGruppi->close();
    ShowMsgDlg(CaptionCorvan, tr("La password non è stata cambiata: accesso annullato."), IconWarning, BtnOk);
    return false;
}

// Ties an unknown card to a user, who confirms with the password. It returns the code of the
// session opened by that confirmation, which logIn goes on using, or nothing when any step fails.
std::optional<QString> TFormSplash::bindCard(const QString& cardCode)
{
    std::optional<CardBindingChoice> choice;
    try {
        // Offers active users who have no card yet and have either no DTASCADUSER or a positive
        // GGSCADUSER; the user with id 1 is left out.
        TCVOraQuery lookup(DMMain->Connection,
            QStringLiteral("SELECT IDRUTENTE, DESUTENTE, DESESTESA, IDRUTENTE AS ID FROM VWFRMCFUTENTI WHERE INDATTIVO = 'S' "
                           "AND (DTASCADUSER IS NULL OR GGSCADUSER > 0) AND CODCARD IS NULL AND IDRUTENTE <> 1 ORDER BY DESUTENTE"));
        lookup.setObjectName(QStringLiteral("LookupUtenti"));
        lookup.setMultiLanguageFields({ QStringLiteral("DESESTESA") });
        lookup.open();
        if (lookup.isEmpty()) {
            ShowMsgDlg(CaptionCorvan, tr("L'utente non è registrato e non è possibile farlo adesso."), IconError, BtnOk);
            return std::nullopt;
        }
        choice = cardBindingChooser()(lookup, this);
        // Confirms that the id returned is one of the candidates, which matters because the
        // chooser can be replaced, and repositions the query after the chooser has walked through
        // it.
        if (!choice || !lookup.locate(QStringLiteral("IDRUTENTE"), choice->userId))
            return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    QString coded;
    try {
        coded = EncodePassword(choice->password);
    } catch (const std::exception&) {
        ShowMsgDlg(CaptionCorvan, tr("La password contiene caratteri non ammessi"), IconError, BtnOk);
        return std::nullopt;
    }
    const QDate today = QDate::currentDate();
    // The arguments are those of the password branch in logIn, in the same order, with the session
    // code again at position 9.
    QStringList logIn { choice->userName, coded, QString::number(today.year()), FormatDate(today), GetLocalComputerName(),
        GetProgramVersionDigits(), languageDigit(), QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("?") };
    if (!CallStoredFunction(DMMain->Stored, QStringLiteral("pkContPerson"), QStringLiteral("fnCfUtentiCnn"), logIn))
        return std::nullopt;
    const QString session = logIn[9];
    QStringList bind { QString::number(choice->userId), cardCode, session };
    // The binding is made under the new session. If it is refused, that session is closed at once,
    // because the caller gets no code with which to end it later.
    if (!CallStoredFunction(DMMain->Stored, QStringLiteral("pkContPerson"), QStringLiteral("fnCFUtentiCardUpd"), bind)) {
        QStringList out { session };
        CallStoredFunction(DMMain->Stored, QStringLiteral("pkContPerson"), QStringLiteral("fnCFUtentiDnn"), out);
        return std::nullopt;
    }
    return session;
}

} // namespace corvan
