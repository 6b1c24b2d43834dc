/*
 * Runs the modal dialog that inserts, modifies or deletes one payee of a creditor's payment
 * method. ShowForm builds it, Setup keeps the keys and, for MODIFICA, loads the row, and Conferma
 * or Cancella passes the arguments to PkGestServ and closes with 1 or 2. Places are held as IDs in
 * two hidden edits, filled by leaving a visible place edit, by the look-up window or by load().
 * The nationality decides which birthplace is used and which mask the fiscal code follows. While
 * m_loading is set, the place look-ups and the clearing done on a nationality change are held
 * back.
 */
#include "creditors/PlacesSupport.h"
#include "core/controls/Captions.h"
#include "creditors/FrmQuietanzanti.h"

#include "base/MsgDlg.h"
#include "core/controls/CVColors.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "core/table/Permissions.h"
#include "core/table/RightsPanel.h"
#include "creditors/FrmDlgTipiPag.h"
#include "database/creditors/CreditorsCalls.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QValidator>
#include <QVBoxLayout>

namespace corvan {

namespace {
const QString kCaption = QStringLiteral("Gestione Quietanzanti");
// Sixteen positions: six letters, two digits, a letter, two digits, a letter, three digits and a
// letter. The part after the first semicolon is cut off before the mask is used.
const QString kMaskItalian = QStringLiteral(">llllll99l99l999l;1;_");
const QString kMaskForeign = QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa;1;_");
// The same sixteen positions, but the seven digit places also take letters, because a code that
// would be shared by two people has digits replaced by letters.
const QString kMaskOmocode = QStringLiteral(">llllllaalaalaaal;1;_");

QLineEdit* PayeeEdit(QWidget* parent, const QString& name, int maxLength = 0) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // Zero means that no limit is set here; the fiscal code edit relies on this and gets its
    // length from setFiscalMask.
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}

QPushButton* Link(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("text-decoration: underline; color: blue; text-align: left"));
    return b;
}

// "dd/mm/yyyy" as typed; empty when the text is not a date.
QString DateText(const QString& typed) {
    // The parse also rejects impossible days: 31/02/1980 gives an empty string, while 05/03/1980
    // comes back unchanged.
    const QDate d = QDate::fromString(typed.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// A column's text; a null (an integer one reads as 0 on some drivers) is empty.
QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }


// The fiscal code's edit mask: "l" a letter, "9" a digit, "a" a letter or digit, each position
// optional; ">" upper-cases what is typed.
class FiscalMaskValidator : public QValidator {
public:
    // Keeps the part before the first semicolon and takes off the leading ">", so that position i
    // of the slots matches character i of the input.
    FiscalMaskValidator(const QString& mask, QObject* parent) : QValidator(parent) {
        QString body = mask.section(QLatin1Char(';'), 0, 0);
        m_upper = body.startsWith(QLatin1Char('>'));
        if (m_upper) body.remove(0, 1);
        m_slots = body;
    }
    // Text shorter than the mask is Acceptable, not Intermediate, so an acceptable code may still
    // be incomplete: "RSS" passes the Italian mask, and "RS1" fails because the third slot wants a
    // letter. The input is changed in place, which is how typed letters become upper case.
    State validate(QString& input, int&) const override {
        if (m_upper) input = input.toUpper();
        if (input.size() > m_slots.size()) return Invalid;
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            const QChar slot = m_slots.at(i);
            const bool ok = slot == QLatin1Char('l')   ? c.isLetter()
                            : slot == QLatin1Char('9') ? c.isDigit()
                                                       : c.isLetterOrNumber();
            if (!ok) return Invalid;
        }
        return Acceptable;
    }

private:
    QString m_slots;
    bool m_upper = false;
};
} // namespace

// Conferma and Cancella dereference proc, so it must not be null when they run;
// CalcolaCodiceFiscale accepts a null one and empties the code. The municipalities query is only
// prepared here and is opened when the dialog is shown.
TFormDlgQuietanza::TFormDlgQuietanza(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : QDialog(parent), m_session(session), m_proc(proc) {
    setObjectName(QStringLiteral("FormDlgQuietanza"));
    setWindowTitle(kCaption);
    m_cities = new TCVOraQuery(session, QStringLiteral("SELECT * FROM VWFRMCPCITTA ORDER BY DESCITTA"), this);
    m_cities->setObjectName(QStringLiteral("CFComuni"));
    m_cities->setMultiLanguageFields({QStringLiteral("DESCITTA")});
    m_citiesSource = new TDataSource(m_cities, this);
    m_citiesSource->setObjectName(QStringLiteral("DSComuni"));

    auto* lay = new QVBoxLayout(this);
    auto* ident = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Dati identificativi "), tr);
    auto* il = new QGridLayout(ident);
    EdtCognome = PayeeEdit(ident, QStringLiteral("EdtCognome"), 100);
    EdtNome = PayeeEdit(ident, QStringLiteral("EdtNome"), 100);
    il->addWidget(TrCaption(new QLabel(ident), QT_TR_NOOP("Cognome"), tr), 0, 0);
    il->addWidget(EdtCognome, 0, 1);
    il->addWidget(TrCaption(new QLabel(ident), QT_TR_NOOP("Nome"), tr), 1, 0);
    il->addWidget(EdtNome, 1, 1);
    lay->addWidget(ident);

    auto* person = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Dati persona "), tr);
    auto* pl = new QGridLayout(person);
    EdtDtaNas = PayeeEdit(person, QStringLiteral("EdtDtaNas"), 10);
    TrCaption(EdtDtaNas, QT_TR_NOOP("gg/mm/aaaa"), tr, CaptionRole::Placeholder);
    RbMaschio = TrCaption(new QRadioButton(person), QT_TR_NOOP("Maschio"), tr);
    RbMaschio->setObjectName(QStringLiteral("RbMaschio"));
    RbFemmina = TrCaption(new QRadioButton(person), QT_TR_NOOP("Femmina"), tr);
    RbFemmina->setObjectName(QStringLiteral("RbFemmina"));
    // The two pairs of radio buttons get a group each, so choosing a sex does not affect the
    // nationality. Neither sex is checked at the start, and values() then sends an empty one.
    auto* sex = new QButtonGroup(this);
    sex->addButton(RbMaschio);
    sex->addButton(RbFemmina);
    auto* nationality = TrCaption(new QGroupBox(person), QT_TR_NOOP(" Nazionalità "), tr);
    auto* nl = new QHBoxLayout(nationality);
    RbItaliana = TrCaption(new QRadioButton(nationality), QT_TR_NOOP("Italiana"), tr);
    RbItaliana->setObjectName(QStringLiteral("RbItaliana"));
    RbItaliana->setChecked(true);
    RbEstera = TrCaption(new QRadioButton(nationality), QT_TR_NOOP("Estera"), tr);
    RbEstera->setObjectName(QStringLiteral("RbEstera"));
    nl->addWidget(RbItaliana);
    nl->addWidget(RbEstera);
    auto* nat = new QButtonGroup(this);
    nat->addButton(RbItaliana);
    nat->addButton(RbEstera);
    LblComuneNas = Link(person, QStringLiteral("LblComuneNas"), tr("Comune di Nascita"));
    EdtCapNas = PayeeEdit(person, QStringLiteral("EdtCapNas"), 10);
    EdtComuneNas = PayeeEdit(person, QStringLiteral("EdtComuneNas"), 200);
    EdtProvNas = PayeeEdit(person, QStringLiteral("EdtProvNas"), 2);
    // Hidden, but it holds the municipality's ID, and that is what gets saved; the postcode, name
    // and province beside it are there to search and to show.
    EdtIdCittaNas = PayeeEdit(person, QStringLiteral("EdtIdCittaNas"));
    EdtIdCittaNas->hide();
    CmbStatoEstero = new QComboBox(person);
    CmbStatoEstero->setObjectName(QStringLiteral("CmbStatoEstero"));
    pl->addWidget(TrCaption(new QLabel(person), QT_TR_NOOP("Data di Nascita"), tr), 0, 0);
    pl->addWidget(EdtDtaNas, 0, 1);
    pl->addWidget(RbMaschio, 0, 2);
    pl->addWidget(RbFemmina, 0, 3);
    pl->addWidget(nationality, 1, 0, 1, 4);
    pl->addWidget(LblComuneNas, 2, 0);
    pl->addWidget(EdtCapNas, 2, 1);
    pl->addWidget(EdtComuneNas, 2, 2);
    pl->addWidget(EdtProvNas, 2, 3);
    pl->addWidget(TrCaption(new QLabel(person), QT_TR_NOOP("Stato Estero"), tr), 3, 0);
    pl->addWidget(CmbStatoEstero, 3, 1, 1, 3);
    lay->addWidget(person);

    auto* fiscal = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Dati fiscali "), tr);
    auto* fl = new QHBoxLayout(fiscal);
    EdtCodFisc = PayeeEdit(fiscal, QStringLiteral("EdtCodFisc"));
    BtnCalcolaCF = TrCaption(new QPushButton(fiscal), QT_TR_NOOP("Calcola codice fiscale"), tr);
    BtnCalcolaCF->setObjectName(QStringLiteral("BtnCalcolaCF"));
    BtnOmocodice = TrCaption(new QPushButton(fiscal), QT_TR_NOOP("Omocodice"), tr);
    BtnOmocodice->setObjectName(QStringLiteral("BtnOmocodice"));
    fl->addWidget(TrCaption(new QLabel(fiscal), QT_TR_NOOP("Codice Fiscale"), tr));
    fl->addWidget(EdtCodFisc, 1);
    fl->addWidget(BtnCalcolaCF);
    fl->addWidget(BtnOmocodice);
    lay->addWidget(fiscal);

    auto* home = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Residenza "), tr);
    auto* hl = new QGridLayout(home);
    EdtIndirizzo = PayeeEdit(home, QStringLiteral("EdtIndirizzo"), 200);
    LblComuneRes = Link(home, QStringLiteral("LblComuneRes"), tr("Comune"));
    EdtCapRes = PayeeEdit(home, QStringLiteral("EdtCapRes"), 10);
    EdtComuneRes = PayeeEdit(home, QStringLiteral("EdtComuneRes"), 200);
    EdtProvRes = PayeeEdit(home, QStringLiteral("EdtProvRes"), 2);
    EdtIdCittaRes = PayeeEdit(home, QStringLiteral("EdtIdCittaRes"));
    EdtIdCittaRes->hide();
    hl->addWidget(TrCaption(new QLabel(home), QT_TR_NOOP("Indirizzo"), tr), 0, 0);
    hl->addWidget(EdtIndirizzo, 0, 1, 1, 3);
    hl->addWidget(LblComuneRes, 1, 0);
    hl->addWidget(EdtCapRes, 1, 1);
    hl->addWidget(EdtComuneRes, 1, 2);
    hl->addWidget(EdtProvRes, 1, 3);
    lay->addWidget(home);

    auto* buttons = new QHBoxLayout;
    BtnAnnulla = TrCaption(new QPushButton(this), QT_TR_NOOP("Annulla"), tr);
    BtnAnnulla->setObjectName(QStringLiteral("BtnAnnulla"));
    BtnConferma = TrCaption(new QPushButton(this), QT_TR_NOOP("Conferma"), tr);
    BtnConferma->setObjectName(QStringLiteral("BtnConferma"));
    BtnCancella = TrCaption(new QPushButton(this), QT_TR_NOOP("Cancella"), tr);
    BtnCancella->setObjectName(QStringLiteral("BtnCancella"));
    buttons->addWidget(BtnCancella);
    buttons->addStretch();
    buttons->addWidget(BtnAnnulla);
    buttons->addWidget(BtnConferma);
    lay->addLayout(buttons);
    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->AddPanel();
    StatusBar->AddPanel();
    StatusBar->AddPanel();
    lay->addWidget(StatusBar);

    // Provinces are two letters or digits, upper case.
    for (QLineEdit* e : {EdtProvNas, EdtProvRes})
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            // textEdited is emitted for the user's typing and not for setText, so this correction
            // does not call itself again.
            if (t != t.toUpper()) e->setText(t.toUpper());
        });
    // Leaving one of these six edits starts the search for its municipality in eventFilter.
    for (QLineEdit* e : {EdtCapNas, EdtComuneNas, EdtProvNas, EdtCapRes, EdtComuneRes, EdtProvRes}) e->installEventFilter(this);

    // The nations have to be in the list before nationalityChanged selects its first entry. That
    // method is called directly because its signal is connected only below.
    fillNations();
    setFiscalMask(kMaskItalian);
    nationalityChanged();
    // One connection is enough: the two buttons exclude each other, so a change in either
    // direction toggles RbEstera.
    connect(RbEstera, &QRadioButton::toggled, this, &TFormDlgQuietanza::nationalityChanged);
    connect(LblComuneNas, &QPushButton::clicked, this, &TFormDlgQuietanza::ChooseBirthPlace);
    connect(LblComuneRes, &QPushButton::clicked, this, &TFormDlgQuietanza::ChooseResidence);
    connect(BtnCalcolaCF, &QPushButton::clicked, this, &TFormDlgQuietanza::CalcolaCodiceFiscale);
    connect(BtnOmocodice, &QPushButton::clicked, this, &TFormDlgQuietanza::Omocodice);
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { done(2); });
    connect(BtnConferma, &QPushButton::clicked, this, &TFormDlgQuietanza::Conferma);
    connect(BtnCancella, &QPushButton::clicked, this, &TFormDlgQuietanza::Cancella);
}

TFormDlgQuietanza::~TFormDlgQuietanza() {
    // The edits are children and are destroyed after this body has run, so the filter is taken off
    // while the dialog is still whole.
    for (QLineEdit* e : {EdtCapNas, EdtComuneNas, EdtProvNas, EdtCapRes, EdtComuneRes, EdtProvRes}) e->removeEventFilter(this);
}

int TFormDlgQuietanza::ShowForm(TCVOraSession* session, TCVStoredProc* proc, const QString& user, const QString& rights,
                                const QString& mode, const QString& creditor, const QString& numPag,
                                const QString& idQuiet, QWidget* parent) {
    TFormDlgQuietanza dlg(session, proc, parent);
    dlg.Setup(user, rights, mode, creditor, numPag, idQuiet);
    const int r = dlg.exec();
    // Closing the window or pressing Escape ends exec with 0, which is turned into 2 like a
    // cancellation.
    return r == 1 ? 1 : 2;
}

// Must run before the dialog is shown: Conferma and Cancella take their keys from what is kept
// here. The mode is compared as text; MODIFICA loads the row and shows the delete button.
void TFormDlgQuietanza::Setup(const QString& user, const QString& rights, const QString& mode, const QString& creditor,
                              const QString& numPag, const QString& idQuiet) {
    m_user = user;
    m_mode = mode;
    m_creditor = creditor;
    m_numPag = numPag;
    m_idQuiet = idQuiet;
    table::ShowRightsAndUser(StatusBar, rights, user);
    StatusBar->Panel(2)->setText(mode);
    BtnCancella->setVisible(mode == QLatin1String("MODIFICA"));
    if (mode == QLatin1String("MODIFICA")) load();
    // what Conferma asks for
    for (QLineEdit* e : {EdtCognome, EdtNome, EdtCodFisc}) controls::SetMandatoryMark(e, true);
}

void TFormDlgQuietanza::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    try {
        // The query is opened once and stays open if the dialog is shown again. After a failure
        // the dialog remains usable, and choosePlace tries to open it again.
        if (!m_cities->active()) m_cities->open();
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(kCaption, e.message(), IconError, BtnOk);
    }
}

// Reacts to the loss of focus but passes the event on, so the edit still does its own handling.
// During a look-up m_loading is set, since the opening window itself takes the focus away.
bool TFormDlgQuietanza::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !m_loading) {
        auto* e = qobject_cast<QLineEdit*>(watched);
        if (e == EdtCapNas || e == EdtComuneNas || e == EdtProvNas) BirthPlaceExit(e);
        else if (e == EdtCapRes || e == EdtComuneRes || e == EdtProvRes) ResidencePlaceExit(e);
    }
    return QDialog::eventFilter(watched, event);
}

void TFormDlgQuietanza::fillNations() {
    CmbStatoEstero->clear();
    // The blank entry at index 0 means no nation; nationalityChanged and load() both fall back to
    // it. It remains the only entry if there is no session or the query fails.
    CmbStatoEstero->addItem(QString(), QString());
    if (!m_session) return;
    QSqlQuery q(m_session->database());
    // The ID is stored as text because load() searches for it with a string and values() sends it
    // as one.
    if (q.exec(QStringLiteral("SELECT IDRNAZIONE, DESNAZIONE FROM CPNAZIONE ORDER BY DESNAZIONE")))
        while (q.next()) CmbStatoEstero->addItem(m_session->languageText(q.value(1).toString()), q.value(0).toString());
}

void TFormDlgQuietanza::setFiscalMask(const QString& mask) {
    // Only the mask changes: what is typed stays.
    m_cfMask = mask;
    // Read before the validator and the length change, then written back at the end.
    const QString typed = EdtCodFisc->text();
    QString positions = mask.section(QLatin1Char(';'), 0, 0);
    positions.remove(QLatin1Char('>'));
    const QValidator* old = EdtCodFisc->validator();
    // The new validator is set before the old one is deleted, so the edit does not point to a
    // deleted object. setValidator does not free the previous one, and without the delete each
    // change of mask would leave another child on the edit.
    EdtCodFisc->setValidator(new FiscalMaskValidator(mask, EdtCodFisc));
    delete old;
    // Setting a maximum length cuts longer text. With 20 characters typed under the foreign mask
    // and a change to the Italian one, the limit is 20 and not 16, so nothing is lost.
    EdtCodFisc->setMaxLength(qMax(positions.size(), typed.size()));
    EdtCodFisc->setText(typed);
}

// A payee has either an Italian birthplace or a foreign state. Switching to foreign empties the
// municipality edits with the hidden ID, and switching back selects the blank nation; the
// residence is not touched.
void TFormDlgQuietanza::nationalityChanged() {
    const bool foreign = RbEstera->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*> {EdtCapNas, EdtComuneNas, EdtProvNas, LblComuneNas}) w->setEnabled(!foreign);
    CmbStatoEstero->setEnabled(foreign);
    // While loading, only the enabled state follows the radio buttons, so values already filled in
    // are not wiped.
    if (m_loading) return;
    if (foreign) {
        setFiscalMask(kMaskForeign);
        for (QLineEdit* e : {EdtCapNas, EdtComuneNas, EdtProvNas, EdtIdCittaNas}) e->clear();
    } else {
        setFiscalMask(kMaskItalian);
        CmbStatoEstero->setCurrentIndex(0);
    }
}

// Turns a municipality ID into the three visible texts. They are emptied first, so an empty or
// unknown ID leaves no trace of the previous place. The ID edit itself is left to the caller.
void TFormDlgQuietanza::showPlace(const QString& id, QLineEdit* cap, QLineEdit* name, QLineEdit* prov) {
    cap->clear();
    name->clear();
    prov->clear();
    if (id.isEmpty() || !m_session) return;
    const QSqlRecord r = QueryFirstRow(m_session, QStringLiteral("SELECT CODCAP, DESCITTA, DESSIGLAPROV FROM VWFRMCPCITTA WHERE IDRCITTA = ?"),
                                       {id.toLongLong()});
    if (r.isEmpty()) return;
    cap->setText(r.value(0).toString());
    name->setText(m_session->languageText(r.value(1).toString()));
    prov->setText(r.value(2).toString());
}

void TFormDlgQuietanza::load() {
    const QSqlRecord r = QueryFirstRow(m_session,
                                       QStringLiteral("SELECT COGNOME, NOME, DTANAS, SESSO, CODFISC, IDRNAZIONE, IDRCITTA, "
                                                      "IDRCITTARES, INDIRIZZO FROM VWFRMCFQUIETANZANTI "
                                                      "WHERE IDCREDDEB = ? AND NUMPAG = ? AND IDQUIET = ?"),
                                       {m_creditor.toLongLong(), m_numPag.toLongLong(), m_idQuiet.toLongLong()});
    // With no matching row the dialog keeps its empty fields.
    if (r.isEmpty()) return;
    EdtCognome->setText(r.value(0).toString());
    EdtNome->setText(r.value(1).toString());
    // The column is read as ISO text and shown day first: 1980-03-05 becomes 05/03/1980, and a
    // null date an empty edit.
    const QDate birth = QDate::fromString(r.value(2).toString(), Qt::ISODate);
    EdtDtaNas->setText(birth.isValid() ? birth.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    RbMaschio->setChecked(r.value(3).toString() == QLatin1String("M"));
    RbFemmina->setChecked(r.value(3).toString() == QLatin1String("F"));
    // The nationality first: its mask bounds the fiscal code's length.
    const QString nation = Text(r.value(5));
    (nation.isEmpty() ? RbItaliana : RbEstera)->setChecked(true);
    // Called explicitly because an Italian payee leaves the radio button as it was and no signal
    // is emitted. It must precede the place values below, which it would clear, and so m_loading
    // is set only after it.
    nationalityChanged();
    EdtCodFisc->setText(r.value(4).toString());
    m_loading = true;
    EdtIdCittaNas->setText(Text(r.value(6)));
    showPlace(EdtIdCittaNas->text(), EdtCapNas, EdtComuneNas, EdtProvNas);
    // findData gives -1 for a nation that is not in the list, and qMax turns that into the blank
    // entry.
    CmbStatoEstero->setCurrentIndex(qMax(0, CmbStatoEstero->findData(nation)));
    EdtIdCittaRes->setText(Text(r.value(7)));
    EdtIndirizzo->setText(r.value(8).toString());
    showPlace(EdtIdCittaRes->text(), EdtCapRes, EdtComuneRes, EdtProvRes);
    m_loading = false;
}

// Completes a municipality from the edit just left. Emptying any one of the visible edits clears
// all of them with the ID; a single match fills all four, and no match clears them, so unknown
// text is not kept beside an ID.
void TFormDlgQuietanza::resolvePlace(QLineEdit* left, QLineEdit* capEdit, QLineEdit* nameEdit, QLineEdit* provEdit,
                                     QLineEdit* idEdit) {
    auto clear = [&] {
        for (QLineEdit* e : {capEdit, nameEdit, provEdit, idEdit}) e->clear();
    };
    if (left->text().trimmed().isEmpty()) {
        clear();
        return;
    }
    if (!m_session) return;
    // The edit just left is named to the search along with the three texts, so the match knows
    // which one the user has changed. Each row returned holds the ID, postcode, name and province
    // in that order.
    const QList<QStringList> rows = creditors::MatchMunicipalities(m_session->database(), capEdit->text(), nameEdit->text(), provEdit->text(),
        left == capEdit ? creditors::PlaceField::Postcode : left == nameEdit ? creditors::PlaceField::Name : creditors::PlaceField::Province);
    if (rows.size() == 1) {
        idEdit->setText(rows[0][0]);
        capEdit->setText(rows[0][1]);
        nameEdit->setText(m_session->languageText(rows[0][2]));
        provEdit->setText(rows[0][3]);
    } else if (rows.isEmpty()) {
        clear();
    }
    // Several matches: the user narrows them with the other edits.
}

void TFormDlgQuietanza::BirthPlaceExit(QLineEdit* left) {
    if (!m_loading) resolvePlace(left, EdtCapNas, EdtComuneNas, EdtProvNas, EdtIdCittaNas);
}

void TFormDlgQuietanza::ResidencePlaceExit(QLineEdit* left) {
    if (!m_loading) resolvePlace(left, EdtCapRes, EdtComuneRes, EdtProvRes, EdtIdCittaRes);
}

// Opens the look-up on the municipalities, starting from what is already typed. Each parameter
// ties an edit, by its object name, to a column of the query, so renaming an edit must keep the
// two in step. The hidden ID travels with the visible texts, and the four describe the same row.
void TFormDlgQuietanza::choosePlace(QLineEdit* cap, QLineEdit* name, QLineEdit* prov, QLineEdit* id) {
    try {
        if (!m_cities->active()) m_cities->open();
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(kCaption, e.message(), IconError, BtnOk);
        return;
    }
    table::TPar par;
    par.AddParam(cap->objectName(), QStringLiteral("CODCAP"), cap->text().trimmed(), QStringLiteral("OUT"));
    par.AddParam(prov->objectName(), QStringLiteral("DESSIGLAPROV"), prov->text().trimmed(), QStringLiteral("OUT"));
    par.AddParam(name->objectName(), QStringLiteral("DESCITTA"), name->text().trimmed(), QStringLiteral("OUT"));
    par.AddParam(id->objectName(), QStringLiteral("IDRCITTA"), id->text().trimmed(), QStringLiteral("OUT"));
    m_loading = true; // the values come back together: no look-up on each
    table::ShowLookUp(this, par, m_citiesSource, kCaption, m_user);
    m_loading = false;
    // The name arrives as stored in the column; languageText picks the text for the session's
    // language, as showPlace does.
    name->setText(m_session->languageText(name->text()));
}

void TFormDlgQuietanza::ChooseBirthPlace() { choosePlace(EdtCapNas, EdtComuneNas, EdtProvNas, EdtIdCittaNas); }
void TFormDlgQuietanza::ChooseResidence() { choosePlace(EdtCapRes, EdtComuneRes, EdtProvRes, EdtIdCittaRes); }

// Asks the stored function for the code and writes it into the edit, replacing what was there.
// Surname, name, a valid date and a place are required beforehand; the sex is not tested and goes
// empty if neither button is checked.
void TFormDlgQuietanza::CalcolaCodiceFiscale() {
    const bool foreign = RbEstera->isChecked();
    // The same argument carries a nation's ID or a municipality's, and FLLUOGO tells them apart
    // with S or I. The blank nation gives an empty place and ends in the warning.
    const QString place = foreign ? CmbStatoEstero->currentData().toString() : EdtIdCittaNas->text().trimmed();
    const QString birth = DateText(EdtDtaNas->text());
    if (birth.isEmpty() || EdtCognome->text().trimmed().isEmpty() || EdtNome->text().trimmed().isEmpty() || place.isEmpty()) {
        ShowMsgDlg(kCaption, tr("Attenzione! Dati insufficienti per il calcolo del codice fiscale. Bisogna specificare "
                                            "Cognome, Nome , Data e luogo di nascita"),
                   IconWarning, BtnOk);
        return;
    }
    const QString sex = RbMaschio->isChecked() ? QStringLiteral("M") : RbFemmina->isChecked() ? QStringLiteral("F") : QString();
    const auto out = m_proc ? Call<sf::fnCalcCf>(m_proc,
                         { .COGNOME = EdtCognome->text().trimmed(),
                             .NOME = EdtNome->text().trimmed(),
                             .SESSO = sex,
                             .DTANAS = sf::Date::entered(birth),
                             .IDLUOGO = sf::Integer::entered(place),
                             .FLLUOGO = foreign ? QStringLiteral("S") : QStringLiteral("I") })
                            : std::nullopt;
    if (out)
        EdtCodFisc->setText(out->CODFISC.text());
    else
        EdtCodFisc->clear();
}

// Lets letters into the digit positions of the code already typed. The mask stays until the
// nationality is changed, which sets the Italian or foreign one again.
void TFormDlgQuietanza::Omocodice() { setFiscalMask(kMaskOmocode); }

QStringList TFormDlgQuietanza::values() const {
    const QString sex = RbMaschio->isChecked() ? QStringLiteral("M") : RbFemmina->isChecked() ? QStringLiteral("F") : QString();
    const bool foreign = RbEstera->isChecked();
    return {EdtCognome->text().trimmed(),
            EdtNome->text().trimmed(),
            DateText(EdtDtaNas->text()),
            sex,
            foreign ? QString() : EdtIdCittaNas->text().trimmed(),
            foreign ? CmbStatoEstero->currentData().toString() : QString(),
            EdtCodFisc->text().trimmed().toUpper(),
            foreign ? QStringLiteral("S") : QStringLiteral("N"),
            EdtIdCittaRes->text().trimmed(),
            EdtIndirizzo->text().trimmed()};
}

void TFormDlgQuietanza::Conferma() {
    // Checked in this order, the same three edits that Setup marks as mandatory; the first empty
    // one stops the save and the dialog stays open.
    for (QLineEdit* e : {EdtCognome, EdtNome, EdtCodFisc})
        if (e->text().trimmed().isEmpty()) {
            table::ShowMandatoryMissing(kCaption, e);
            return;
        }
    bool ok = false;
    if (m_mode == QLatin1String("INSERIMENTO")) {
        // An insert has no payee ID yet: two keys, ten values, the session code and a closing "?".
        // The update below sends three keys and no "?", so both lists have fourteen entries with
        // the values starting one place later.
        QStringList args {m_creditor, m_numPag};
        args << values() << GetSessionCode() << QStringLiteral("?");
        ok = CallStoredIns(*m_proc, QStringLiteral("PkGestServ"), QStringLiteral("cfQuietanzanti"), args);
    } else {
        QStringList args {m_creditor, m_numPag, m_idQuiet};
        args << values() << GetSessionCode();
        ok = CallStoredUpd(*m_proc, QStringLiteral("PkGestServ"), QStringLiteral("cfQuietanzanti"), args);
    }
    // The dialog closes whatever the outcome, so for the caller 2 means either a cancellation or a
    // call that did not succeed.
    done(ok ? 1 : 2);
}

void TFormDlgQuietanza::Cancella() {
    // A payee not yet saved has no ID to delete by, so the command does nothing outside MODIFICA,
    // where its button is hidden too.
    if (m_mode != QLatin1String("MODIFICA")) return;
    // Any answer but yes leaves the dialog open with its values.
    if (ShowMsgDlg(kCaption, tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes) return;
    QStringList args {m_creditor, m_numPag, m_idQuiet, GetSessionCode()};
    done(CallStoredDel(*m_proc, QStringLiteral("PkGestServ"), QStringLiteral("cfQuietanzanti"), args) ? 1 : 2);
}


void TFormDlgQuietanza::retranslateUi() { RetranslateCaptions(this); }

void TFormDlgQuietanza::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed, so the captions change while
    // the dialog is open. The event still goes to the base class.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan
