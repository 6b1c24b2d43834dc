/*
 * Shows, edits, inserts and deletes one subject of the register behind the data module's CFCredDeb
 * query, and hands its id back on closing. The mode string drives the form: RICERCA shows,
 * INSERIMENTO and MODIFICA open the edits, while tipoChange and nazionalitaChange fit masks,
 * visibility and required edits to type and nationality. CaricaDati reads the query's current row,
 * so locate() comes first; Valori turns the edits into positional arguments for the stored
 * functions. A change to an existing record needs its lock, which ends with the update, the
 * deletion or the close.
 */
#include "inventory/assets/FrmDlgCredDeb.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "creditors/FrmDlgRuoliInv.h"
#include "creditors/Municipalities.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/common/RecordTexts.h"
#include "movements/DMGestGenerale.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "values/MultiLang.h"
#include "values/TextHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <array>
#include <utility>

namespace corvan::inventory {

namespace {

// The three modes are compared as strings and also shown as they are in the status bar, so a new
// wording here changes what the user reads.
const QString kRicerca = QStringLiteral("RICERCA");
const QString kInserimento = QStringLiteral("INSERIMENTO");
const QString kModifica = QStringLiteral("MODIFICA");

// Shared by all instances of the form. While it is empty, Ruoli opens the creditors' own dialog.
TFormDlgCredDeb::RolesDialog g_roles;

// the languages of the combo: item text, image index, letter sent
struct Language {
    const char* text;
    char letter;
};
// The position is a key, not just an order: fillLanguages matches digit 1 of the ORDCOLLANG option
// with entry 1, DEU. Moving an entry would offer the wrong language, and a fifth one would also
// need the loop bound and the remainder there changed.
const Language kLanguages[] = { { "IT", 'I' }, { "DEU", 'D' }, { "LAD", 'L' }, { "FR", 'F' } };

// Masks of the fiscal code (blank "_"): a person's in Italy, the same after homonyms, a body's digits.
const QString kMaskPerson = QStringLiteral(">aaaaaa00a00a000a;_");
// The seven places that take a digit in kMaskPerson accept a letter or a digit here; the rest is
// the same. In these masks "a", "n" and "0" are optional places, so a half-filled code passes the
// mask.
const QString kMaskHomonym = QStringLiteral(">aaaaaannannannna;_");
const QString kMaskDigits = QStringLiteral("0000000000000000;_");

// A town on a row of `form`: postcode, town, province and the town's hidden code beside the town's
// look-up link; `names` are theirs in the order postcode, province, town, code, link.
QPushButton* PlaceRow(QGroupBox* box, QFormLayout* form, const char* const (&names)[5], const char* caption, TrFunction tr,
                      const std::array<controls::TCVEdit**, 4>& edits)
{
    // edits and names run in parallel: postcode, province, town, code. The layout below follows
    // another order, with the town before the province, so an index here is not a place on screen.
    for (int i = 0; i < 4; ++i)
        *edits[i] = Named(new controls::TCVEdit(box), names[i]);
    (*edits[0])->setMaxLength(10);
    (*edits[1])->setMaxLength(2);
    (*edits[3])->hide();
    // The code edit sits in the row though it is hidden: its text still changes and its
    // textChanged signal still fires, which is what fills the other three.
    auto* row = new QHBoxLayout;
    row->addWidget(*edits[0]);
    row->addWidget(*edits[2], 1);
    row->addWidget(*edits[1]);
    row->addWidget(*edits[3]);
    QPushButton* link = LookUpLink(box, names[4], caption, tr);
    form->addRow(link, row);
    return link;
}

} // namespace

TFormDlgCredDeb::RolesDialog TFormDlgCredDeb::SetRolesDialog(RolesDialog dialog)
{
    // The dialog replaced is returned, so a test can put it back when it ends.
    return std::exchange(g_roles, std::move(dialog));
}

TFormDlgCredDeb::TFormDlgCredDeb(TDMInventario* inventario, const QString& id, QWidget* parent)
    : QDialog(parent), m_inv(inventario), m_subjects(inventario->CFCredDeb), m_id(id.trimmed())
{
    setObjectName(L("FormDlgCredDeb"));
    TrCaption(this, QT_TR_NOOP("Anagrafica Creditori/Debitori"), tr, CaptionRole::WindowTitle);
    auto* top = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Codice Interno"), tr));
    IdDebCred = Named(new QLabel(this), "IdDebCred");
    head->addWidget(IdDebCred);
    RGTipo = Named(new controls::TCVRadioGroup(this), "RGTipo");
    // The codes stand in the order of the captions that retranslateUi gives the group: F with
    // Fisica, G with Giuridica, D with Diversi. Changing one list without the other would store
    // the wrong type.
    RGTipo->Values = { L("F"), L("G"), L("D") };
    head->addWidget(RGTipo);
    RGNazionalita = Named(new controls::TCVRadioGroup(this), "RGNazionalita");
    RGNazionalita->Values = { L("N"), L("S") };
    head->addWidget(RGNazionalita);
    CBAvvisoPag = TrCaption(Named(new QCheckBox(this), "CBAvvisoPag"), QT_TR_NOOP("Invio avviso di pagamento"), tr);
    head->addWidget(CBAvvisoPag);
    CmBLingua = Named(new QComboBox(this), "CmBLingua");
    head->addWidget(CmBLingua);
    top->addLayout(head);

    auto* ident = TrCaption(new QGroupBox(this), QT_TR_NOOP("Dati Identificativi"), tr);
    auto* identForm = new QFormLayout(ident);
    // Left without a caption here: its text depends on the type of subject and is set by
    // tipoChange.
    LblNome = new QLabel(ident);
    CvERagSoc = Named(new controls::TCVEdit(ident), "CvERagSoc");
    CvERagSoc->SetMandatory(true);
    CVECognome = Named(new controls::TCVEdit(ident), "CVECognome");
    CVECognome->SetMandatory(true);
    CVENome = Named(new controls::TCVEdit(ident), "CVENome");
    CVENome->SetMandatory(true);
    // The company name and the pair of surname and name share one row; tipoChange shows one or the
    // other.
    auto* names = new QHBoxLayout;
    names->addWidget(CvERagSoc);
    names->addWidget(CVECognome);
    names->addWidget(CVENome);
    identForm->addRow(LblNome, names);
    // The validator takes nothing but digits while typing, up to 20 of them, so a plus sign, a
    // blank or a dash is refused. An empty number is accepted.
    const auto phone = [&](controls::TCVEdit*& e, const char* name, const char* caption) {
        e = Named(new controls::TCVEdit(ident), name);
        e->setMaxLength(20);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,20}")), e));
        identForm->addRow(TrCaption(new QLabel(ident), caption, tr), e);
    };
    phone(CVETel, "CVETel", QT_TR_NOOP("Telefono"));
    phone(CVEFax, "CVEFax", QT_TR_NOOP("Fax"));
    phone(CVECell, "CVECell", QT_TR_NOOP("Cellulare"));
    CVEemail = Named(new controls::TCVEdit(ident), "CVEemail");
    identForm->addRow(TrCaption(new QLabel(ident), QT_TR_NOOP("E-mail"), tr), CVEemail);
    top->addWidget(ident);

    GBPersona = TrCaption(Named(new QGroupBox(this), "GBPersona"), QT_TR_NOOP(" Dati Persona Fisica "), tr);
    auto* person = new QFormLayout(GBPersona);
    RGSesso = Named(new controls::TCVRadioGroup(GBPersona), "RGSesso");
    RGSesso->Values = { L("M"), L("F") };
    person->addRow(TrCaption(new QLabel(GBPersona), QT_TR_NOOP(" Sesso "), tr), RGSesso);
    EdtDataNas = Named(new controls::TCVDBDateTime(GBPersona), "EdtDataNas");
    person->addRow(TrCaption(new QLabel(GBPersona), QT_TR_NOOP("Data di Nascita"), tr), EdtDataNas);
    LblComN = PlaceRow(GBPersona, person, { "CVECAPN", "CVEProvN", "CVEComN", "EdtCodComN", "LblComN" }, QT_TR_NOOP("Comune di Nascita\n( Italiano )"), tr,
                       { &CVECAPN, &CVEProvN, &CVEComN, &EdtCodComN });
    CBStatoEstero = Combo(GBPersona, "CBStatoEstero", m_inv->DSNazioni, "IDRNAZIONE", { L("DESNAZIONE\t40\tNazione") });
    person->addRow(TrCaption(new QLabel(GBPersona), QT_TR_NOOP("Stato Estero"), tr), CBStatoEstero);
    top->addWidget(GBPersona);

    GBFiscali = TrCaption(Named(new QGroupBox(this), "GBFiscali"), QT_TR_NOOP(" Dati Fiscali "), tr);
    auto* fiscal = new QFormLayout(GBFiscali);
    CVECodFisc = Named(new controls::TCVEdit(GBFiscali), "CVECodFisc");
    BtnCalcolaCF = TrCaption(Named(new QPushButton(GBFiscali), "BtnCalcolaCF"), QT_TR_NOOP("Calcola codice fiscale"), tr);
    BtnOmocodice = TrCaption(Named(new QPushButton(GBFiscali), "BtnOmocodice"), QT_TR_NOOP("Omocodice"), tr);
    auto* cf = new QHBoxLayout;
    cf->addWidget(CVECodFisc, 1);
    cf->addWidget(BtnCalcolaCF);
    cf->addWidget(BtnOmocodice);
    fiscal->addRow(TrCaption(new QLabel(GBFiscali), QT_TR_NOOP("Codice Fiscale"), tr), cf);
    CVEPIVA = Named(new controls::TCVEdit(GBFiscali), "CVEPIVA");
    fiscal->addRow(TrCaption(new QLabel(GBFiscali), QT_TR_NOOP("Partita IVA"), tr), CVEPIVA);
    top->addWidget(GBFiscali);

    GBIndirizzo = Named(new QGroupBox(this), "GBIndirizzo");
    auto* address = new QFormLayout(GBIndirizzo);
    CVEIndRF = Named(new controls::TCVEdit(GBIndirizzo), "CVEIndRF");
    address->addRow(TrCaption(new QLabel(GBIndirizzo), QT_TR_NOOP("Indirizzo"), tr), CVEIndRF);
    LblComRF = PlaceRow(GBIndirizzo, address, { "CVECAPRF", "CVEProvRF", "CVEComRF", "EdtCodComRF", "LblComRF" }, QT_TR_NOOP("Comune"), tr,
                        { &CVECAPRF, &CVEProvRF, &CVEComRF, &EdtCodComRF });
    top->addWidget(GBIndirizzo);
    Note = Named(new controls::TCVMemo(this), "Note");
    Note->SetMultiLanguage(true);
    Note->setMaximumHeight(50);
    top->addWidget(Note);

    // The row gets the addresses of the button members, so the members can be used only after this
    // call; the connections below rely on it.
    top->addLayout(ButtonRow(this, tr,
        { { &BtnModifica, "BtnModifica", QT_TR_NOOP("Modifica") }, { &BtnInserimento, "BtnInserimento", QT_TR_NOOP("Inserimento") },
            { &BtnCancella, "BtnCancella", QT_TR_NOOP("Cancella") }, { &BtnAnnulla, "BtnAnnulla", QT_TR_NOOP("Annulla") },
            { &BtnConferma, "BtnConferma", QT_TR_NOOP("Conferma") }, { &BtnRuoli, "BtnRuoli", QT_TR_NOOP("Ruoli Inventario") },
            { &BtnApplica, "BtnApplica", QT_TR_NOOP("Applica") } },
        RowAlign::Packed));
    StatusBar = Named(new controls::TCVStatusBar(this), "StatusBar");
    // The order of the panels counts: ImpostaModo writes the mode into panel 2, the third one.
    StatusBar->AddPanel(L("Autorizzazione"), 100);
    StatusBar->AddPanel(L("Utente"), 100);
    StatusBar->AddPanel(L("Stato"), 120);
    top->addWidget(StatusBar);

    // Code that sets type or nationality calls the two handlers afterwards itself, directly or
    // through ImpostaModo, and does not lean on these signals.
    connect(RGTipo, &controls::TCVRadioGroup::OnChange, this, [this] { tipoChange(); });
    connect(RGNazionalita, &controls::TCVRadioGroup::OnChange, this, [this] { nazionalitaChange(); });
    connect(BtnModifica, &QPushButton::clicked, this, [this] { Modifica(); });
    connect(BtnInserimento, &QPushButton::clicked, this, [this] { Inserimento(); });
    connect(BtnCancella, &QPushButton::clicked, this, [this] { Cancella(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { Annulla(); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnRuoli, &QPushButton::clicked, this, [this] { Ruoli(); });
    connect(BtnApplica, &QPushButton::clicked, this, [this] { Applica(); });
    connect(BtnCalcolaCF, &QPushButton::clicked, this, [this] { CalcolaCodiceFiscale(); });
    // Changes the mask and nothing else. The next tipoChange or nazionalitaChange puts back the
    // mask that belongs to the type and nationality.
    connect(BtnOmocodice, &QPushButton::clicked, this, [this] { CVECodFisc->setInputMask(kMaskHomonym); });
    // Writing a code into the hidden edit is enough to show its town, which is how CaricaDati
    // loads both places. textChanged comes only when the text differs, so writing the same code
    // again refreshes nothing. The names are captured as copies because they belong to this loop.
    for (auto [edit, key, post, prov, name] : { std::tuple { CVEComN, EdtCodComN, CVECAPN, CVEProvN, CVEComN },
             { CVEComRF, EdtCodComRF, CVECAPRF, CVEProvRF, CVEComRF } })
        connect(key, &QLineEdit::textChanged, this, [this, key = key, post = post, prov = prov, name = name] {
            ImpostaDatiCitta(m_inv->CPCitta, post, name, prov, key->GetText(), true);
        });
    for (controls::TCVEdit* e : { CVECAPN, CVEProvN, CVEComN, CVECAPRF, CVEProvRF, CVEComRF })
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            // only what the user changed: leaving an edit untouched keeps its place
            if (e->isModified())
                CercaComune(e);
            // editingFinished comes on Return and again on loss of focus. With the flag cleared,
            // the second one does not repeat the search or reopen the look-up.
            e->setModified(false);
        });
    connect(LblComN, &QPushButton::clicked, this, [this] { ScegliComune(true); });
    connect(LblComRF, &QPushButton::clicked, this, [this] { ScegliComune(false); });
    retranslateUi();

    // every row of the register is visible while the editor is open
    m_savedFilter = m_subjects->filterSql();
    // The query belongs to the data module, not to the form, so its filter is kept above and put
    // back by the destructor. Left on, it could hide the requested record from locate().
    m_subjects->close();
    m_subjects->setFilterSql(QString());
    m_subjects->open();
    m_inv->CPNazioni->open();
    m_inv->CPCitta->open();
    // Must come before CaricaDati, which looks for the record's language among the items of the
    // combo.
    fillLanguages();
    // These values stay on screen when the id is empty or not found, since CaricaDati then returns
    // before touching the two groups.
    RGTipo->SetValue(L("F"));
    RGNazionalita->SetValue(L("N"));
    ImpostaModo(kRicerca);
    CaricaDati();
}

TFormDlgCredDeb::~TFormDlgCredDeb()
{
    // Does nothing if done() has already given the lock back; it covers a form destroyed without
    // being closed. The register is then left closed, with the filter it had before.
    release();
    m_inv->CPNazioni->close();
    m_subjects->close();
    m_subjects->setFilterSql(m_savedFilter);
}

// Without a data module the id is left untouched. Otherwise it is overwritten with what the form
// holds at the end: after a deletion the caller gets an empty id and 2. The value of exec() is not
// used, because cancelling hands back a held id too.
int TFormDlgCredDeb::ShowForm(QString& id)
{
    TDMInventario* dm = TDMInventario::instance();
    if (!dm)
        return 2;
    TFormDlgCredDeb form(dm, id);
    const int r = driver() ? driver()(form) : form.exec();
    Q_UNUSED(r);
    id = form.HeldId();
    return id.isEmpty() ? 2 : 1;
}

// Decides whether the language combo is filled, shown and read, so these places must ask the same
// question.
bool TFormDlgCredDeb::bilingual() const { return print::IsInstallazioneBilingue(print::PrintOptions()); }

// Offers the languages whose digit is followed by "S" in the ORDCOLLANG option, in the order of
// kLanguages. With "1S0S2N3N", for instance, the combo gets IT and DEU. If the option is missing
// or the query fails, the combo stays empty.
void TFormDlgCredDeb::fillLanguages()
{
    CmBLingua->clear();
    if (!bilingual())
        return;
    QSqlQuery q(QSqlDatabase::database(m_inv->Session() ? m_inv->Session()->connectionName() : QString()));
    q.prepare(L("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'ORDCOLLANG'"));
    const QString order = q.exec() && q.next() ? q.value(0).toString() : QString();
    for (int i = 0; i < 4; ++i)
        if (order.contains(QStringLiteral("%1S").arg(i)))
            CmBLingua->addItem(L(kLanguages[i].text), QString(QLatin1Char(kLanguages[i].letter)));
    if (CmBLingua->count() > 0) {
        // The first digit names the language to preselect: in "1S0S2N3N" it is 1, letter D, found
        // at index 1. If that language is not offered, as in "2N0S", findData gives -1 and nothing
        // is selected. The remainder keeps digits above 3 inside the table.
        const int first = !order.isEmpty() && order.at(0).isDigit() ? CmBLingua->findData(QString(QLatin1Char(kLanguages[order.at(0).digitValue() % 4].letter))) : 0;
        CmBLingua->setCurrentIndex(first);
    }
}

// Moves the cursor of the shared query as well as testing for the record. Reads through
// Field(m_subjects, ...) take the current row, so they need a successful call first.
bool TFormDlgCredDeb::locate() { return !m_id.isEmpty() && m_subjects->active() && m_subjects->locate(L("IDCREDDEB"), m_id.toLongLong()); }

// Type and nationality are set and their handlers run before the texts, because the fiscal code
// passes through the input mask. Under an Italian mask, a foreign code would lose the characters
// that do not fit.
void TFormDlgCredDeb::CaricaDati()
{
    IdDebCred->setText(m_id);
    if (!locate())
        return;
    const auto f = [this](const char* name) { return Field(m_subjects, name); };
    RGTipo->SetValue(f("FLTIPOSOGG"));
    // the record's own nationality and language, whatever its type
    RGNazionalita->SetValue(f("FLESTERO") == QLatin1String("S") ? L("S") : L("N"));
    // No widget shows this value. It is kept so that an update of a foreign subject can send it
    // back.
    m_nationFisc = f("IDRNAZIONEFISC");
    const int language = CmBLingua->findData(f("INDLINGUA"));
    // Valori falls back on this letter when the installation is not bilingual or nothing is
    // selected, so an update does not blank the record's language.
    CmBLingua->setProperty("stored", f("INDLINGUA"));
    if (language >= 0)
        CmBLingua->setCurrentIndex(language);
    CBAvvisoPag->setChecked(f("FLAVVPAG") == QLatin1String("S"));
    tipoChange();
    nazionalitaChange();
    CVETel->SetText(f("TELEFONO"));
    CVECell->SetText(f("CELLULARE"));
    CVEFax->SetText(f("FAX"));
    CVEemail->SetText(f("EMAIL"));
    CVECodFisc->SetText(f("CODFISC"));
    CVEPIVA->SetText(f("PARTIVA"));
    Note->SetMLText(f("NOTE"));
    CvERagSoc->SetText(f("RAGSOC"));
    CVECognome->SetText(f("COGNOME"));
    CVENome->SetText(f("NOME"));
    EdtDataNas->SetDate(m_subjects->fieldByName(L("DTANAS"))->asDate());
    // The birth data belong to a person alone. The code written here fills postcode, town and
    // province through its textChanged handler.
    if (f("FLTIPOSOGG") == QLatin1String("F")) {
        RGSesso->SetValue(f("SESSO"));
        CBStatoEstero->SetLookupValue(f("IDRNAZIONE"));
        EdtCodComN->SetText(f("IDRCITTANAS"));
    }
    CVEIndRF->SetText(f("INDIRIZZO"));
    EdtCodComRF->SetText(f("IDRCITTARES"));
    // Must follow the town's code, whose handler fills the postcode from the municipality. If the
    // town has 38100 and the record 38122, the edit ends with 38122; in the reverse order the
    // record's own value would be overwritten.
    if (!f("CODCAP").isEmpty())
        CVECAPRF->SetText(f("CODCAP"));
}

// Fits the form to the type, but also reads nationality and mode, so it has to run after any of
// the three changes.
void TFormDlgCredDeb::tipoChange()
{
    const QString type = RGTipo->GetValue();
    const bool person = type == QLatin1String("F");
    LblNome->setText(person ? tr("Cognome") : type == QLatin1String("G") ? tr("Rag. Sociale") : tr("Diversi"));
    GBIndirizzo->setTitle(person ? tr("Residenza") : tr("Domicilio Fiscale"));
    const bool foreign = RGNazionalita->GetValue() == QLatin1String("S");
    if (foreign) {
        CVECodFisc->setInputMask(QString());
        // The limit is set after the mask is removed, because QLineEdit takes its length from the
        // mask and resets it when the mask goes; set earlier, it would be lost.
        CVECodFisc->setMaxLength(30);
    } else {
        CVECodFisc->setInputMask(person ? kMaskPerson : kMaskDigits);
    }
    BtnCalcolaCF->setEnabled(person && m_mode != kRicerca);
    CVECognome->setVisible(person);
    CVENome->setVisible(person);
    CvERagSoc->setVisible(!person);
    // The address is required of a G subject alone. The flags are rewritten on each call, so
    // switching from G to F lifts them again.
    for (controls::TCVEdit* e : { CVEIndRF, CVECAPRF, CVEComRF, CVEProvRF })
        e->SetMandatory(type == QLatin1String("G"));
    CVECodFisc->SetMandatory(person);
    GBPersona->setVisible(person);
    // A D subject has no fiscal data: the group is hidden, and Valori sends both codes empty even
    // if text is still in the edits.
    GBFiscali->setVisible(type != QLatin1String("D"));
    CmBLingua->setVisible(bilingual());
}

// A birth place is either an Italian municipality or a foreign state. The side that does not apply
// is disabled, and while editing it is also emptied, so the record cannot carry both.
void TFormDlgCredDeb::nazionalitaChange()
{
    const bool foreign = RGNazionalita->GetValue() == QLatin1String("S");
    const bool editing = m_mode != kRicerca;
    for (QWidget* w : { static_cast<QWidget*>(CVECAPN), static_cast<QWidget*>(CVEProvN), static_cast<QWidget*>(CVEComN), static_cast<QWidget*>(LblComN) })
        w->setEnabled(editing && !foreign);
    CBStatoEstero->setEnabled(editing && foreign);
    if (foreign) {
        CVECodFisc->setInputMask(QString());
        CVECodFisc->setMaxLength(30);
        CVEPIVA->setInputMask(QString());
        CVEPIVA->setMaxLength(30);
        // Emptied while editing and not while viewing: there the edits show what the register
        // holds.
        if (editing)
            for (controls::TCVEdit* e : { CVECAPN, CVEProvN, CVEComN, EdtCodComN })
                e->SetText(QString());
    } else {
        CVECodFisc->setInputMask(RGTipo->GetValue() == QLatin1String("F") ? kMaskPerson : kMaskDigits);
        CVEPIVA->setInputMask(L("00000000000;_"));
        if (editing)
            CBStatoEstero->SetLookupValue(QString());
    }
}

// Leaves the three visible edits and the hidden code in agreement: either all come from one
// municipality or all are emptied. Typed text without a code behind it does not stay, since Valori
// sends the town by its code.
void TFormDlgCredDeb::CercaComune(controls::TCVEdit* left)
{
    const bool birth = left == CVECAPN || left == CVEProvN || left == CVEComN;
    controls::TCVEdit* cap = birth ? CVECAPN : CVECAPRF;
    controls::TCVEdit* name = birth ? CVEComN : CVEComRF;
    controls::TCVEdit* prov = birth ? CVEProvN : CVEProvRF;
    controls::TCVEdit* key = birth ? EdtCodComN : EdtCodComRF;
    TCVOraQuery* cities = m_inv->CPCitta;
    // the municipality of the key, or none: the three edits as the loading of a record shows them
    const auto fill = [&](const QString& id) {
        // ImpostaDatiCitta is called as well because an unchanged code sends no signal. If code 17
        // is held, the user alters the town's name and the search finds 17 again, this call is
        // what restores the right name.
        key->SetText(id);
        ImpostaDatiCitta(cities, cap, name, prov, id, true);
        for (controls::TCVEdit* e : { cap, name, prov })
            e->setModified(false);
    };
    if (left->GetText().trimmed().isEmpty()) {
        fill(QString());
        return;
    }
    // The query is shared with the handlers of the two codes, so its filter and open state are
    // noted before narrowing and put back at the end. A narrowed list left behind would hide other
    // municipalities.
    const QString own = cities->filterSql();
    const bool wasOpen = cities->active();
    const creditors::PlaceField field = left == cap ? creditors::PlaceField::Postcode
        : left == name                                 ? creditors::PlaceField::Name
                                                       : creditors::PlaceField::Province;
    const auto narrow = [&](bool onlyLeft) {
        const QString c = cap->GetText(), n = name->GetText(), p = prov->GetText();
        creditors::NarrowMunicipalities(cities, onlyLeft ? creditors::MunicipalityWhere(c, n, p, field) : creditors::MunicipalityWhere(c, n, p));
        cities->open();
        return cities->recordCount();
    };
    // First all three edits together, then the one just left alone. If a new postcode is typed
    // beside the old town and province, the first search finds nothing and the second goes by the
    // postcode.
    int found = narrow(false);
    if (found == 0)
        found = narrow(true);
    // Reads the current row, so it has to be used before the query is closed and its filter
    // restored.
    const auto chosen = [&] { return cities->fieldByName(L("IDRCITTA"))->asString(); };
    if (found == 1) {
        fill(chosen());
    } else if (found > 1) {
        table::TPar params;
        for (auto [edit, field] : { std::pair { name, "DESCITTA" }, { cap, "CODCAP" }, { prov, "DESSIGLAPROV" }, { key, "IDRCITTA" } })
            params.AddParam(edit->objectName(), L(field), QString(), L("OUT"));
        // Leaving the look-up without a choice empties the place, as finding nothing does.
        // ScegliComune differs: there a cancelled look-up changes nothing.
        if (table::ShowLookUp(this, params, m_inv->DSCitta, windowTitle(), table::LastLookUpUser()) && !cities->isEmpty())
            fill(chosen());
        else
            fill(QString());
    } else {
        fill(QString());
    }
    // the municipalities go back as they were
    cities->close();
    cities->setFilterSql(own);
    if (wasOpen)
        cities->open();
}

void TFormDlgCredDeb::ScegliComune(bool birth)
{
    // The caption does nothing while viewing, nor for the birth town of a foreign subject, whose
    // birth place is a state.
    if (m_mode == kRicerca || (birth && RGNazionalita->GetValue() == QLatin1String("S")))
        return;
    controls::TCVEdit* cap = birth ? CVECAPN : CVECAPRF;
    controls::TCVEdit* name = birth ? CVEComN : CVEComRF;
    controls::TCVEdit* prov = birth ? CVEProvN : CVEProvRF;
    controls::TCVEdit* key = birth ? EdtCodComN : EdtCodComRF;
    // the birth place starts from what is typed, the address's from every municipality
    const QString direction = birth ? L("INOUT") : L("OUT");
    table::TPar params;
    // Each parameter ties an edit, by the object name given in PlaceRow, to a column of the
    // municipalities. Renaming an edit therefore reaches the look-up too.
    for (auto [edit, field] : { std::pair { cap, "CODCAP" }, { prov, "DESSIGLAPROV" }, { name, "DESCITTA" }, { key, "IDRCITTA" } })
        params.AddParam(edit->objectName(), L(field), birth ? edit->GetText().trimmed() : QString(), direction);
    TCVOraQuery* cities = m_inv->CPCitta;
    if (!cities->active())
        cities->open();
    if (!table::ShowLookUp(this, params, m_inv->DSCitta, windowTitle(), table::LastLookUpUser()) || cities->isEmpty())
        return;
    const QString id = cities->fieldByName(L("IDRCITTA"))->asString();
    key->SetText(id);
    // Needed besides setting the code: choosing the municipality already held sends no
    // textChanged, and the edits would keep what was typed.
    ImpostaDatiCitta(cities, cap, name, prov, id, true);
}

// Sets the mode and what follows from it. It takes no lock and loads no data: callers do that,
// Modifica before the call and Conferma after it.
void TFormDlgCredDeb::ImpostaModo(const QString& mode)
{
    m_mode = mode;
    StatusBar->Panel(2)->setText(mode);
    const bool viewing = mode == kRicerca;
    const bool held = !m_id.isEmpty();
    BtnModifica->setEnabled(viewing && held);
    BtnInserimento->setEnabled(viewing);
    // Deletion is offered in MODIFICA alone, the mode entered with the lock held; Cancella tests
    // the mode again.
    BtnCancella->setEnabled(mode == kModifica);
    for (QWidget* w : { static_cast<QWidget*>(BtnAnnulla), static_cast<QWidget*>(BtnConferma), static_cast<QWidget*>(BtnOmocodice),
             static_cast<QWidget*>(CBAvvisoPag) })
        w->setEnabled(!viewing);
    BtnRuoli->setEnabled(viewing && held);
    BtnApplica->setEnabled(viewing && held);
    CmBLingua->setEnabled(mode == kInserimento || (mode == kModifica && bilingual()));
    for (QWidget* w : { static_cast<QWidget*>(RGTipo), static_cast<QWidget*>(RGNazionalita), static_cast<QWidget*>(RGSesso),
             static_cast<QWidget*>(CvERagSoc), static_cast<QWidget*>(CVECognome), static_cast<QWidget*>(CVENome), static_cast<QWidget*>(CVETel),
             static_cast<QWidget*>(CVEFax), static_cast<QWidget*>(CVECell), static_cast<QWidget*>(CVEemail), static_cast<QWidget*>(EdtDataNas),
             static_cast<QWidget*>(CVECodFisc), static_cast<QWidget*>(CVEPIVA), static_cast<QWidget*>(CVEIndRF), static_cast<QWidget*>(CVECAPRF),
             static_cast<QWidget*>(CVEProvRF), static_cast<QWidget*>(CVEComRF), static_cast<QWidget*>(LblComN), static_cast<QWidget*>(LblComRF) })
        w->setEnabled(!viewing);
    Note->setReadOnly(viewing);
    // Must come after the loop above, which enables widgets by mode alone. nazionalitaChange then
    // disables the birth town's caption for a foreign subject and sets the birth edits, which the
    // loop leaves out.
    tipoChange();
    nazionalitaChange();
}

// Gives false when the data module or its connection is missing as well as when the function
// fails. args goes in and out: a slot sent as "?" is read back by the callers, such as the new id
// in Conferma.
bool TFormDlgCredDeb::call(const char* package, const char* function, QStringList& args)
{
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    return dm && dm->Proc() && CallStoredFunction(dm->Proc(), L(package), L(function), args);
}

// Asks the server once; while the lock is held, further calls return true at once. The record is
// located first so that the TMSLOCK sent is its own and not that of another row.
bool TFormDlgCredDeb::lock()
{
    if (m_locked)
        return true;
    if (!locate())
        return false;
    QStringList args { m_id, GetSessionCode(), Field(m_subjects, "TMSLOCK"), L("?") };
    m_locked = call("pkGestServ", "fnCFAnagrCredDebRlkDph", args);
    return m_locked;
}

void TFormDlgCredDeb::release()
{
    if (!m_locked)
        return;
    QStringList args { m_id, GetSessionCode() };
    call("pkGestServ", "fnCFAnagrCredDebRls", args);
    // Cleared whatever the server answers, so Annulla, done() and the destructor can call this in
    // turn and only the first call reaches the server.
    m_locked = false;
}

// If the lock is refused the form stays in RICERCA with its edits disabled.
void TFormDlgCredDeb::Modifica()
{
    if (lock())
        ImpostaModo(kModifica);
}

// Empties texts, date and state, but not the radio groups or the payment notice, which Inserimento
// sets. The hidden nationality and language are emptied too, or a new record would inherit those
// of the one shown before.
void TFormDlgCredDeb::clear()
{
    IdDebCred->clear();
    for (controls::TCVEdit* e : { CvERagSoc, CVECognome, CVENome, CVETel, CVEFax, CVECell, CVEemail, CVECAPN, CVEProvN, CVEComN, EdtCodComN,
             CVECodFisc, CVEPIVA, CVEIndRF, CVECAPRF, CVEProvRF, CVEComRF, EdtCodComRF })
        e->SetText(QString());
    EdtDataNas->SetDate(QDate());
    Note->SetMLText(QString());
    CBStatoEstero->SetLookupValue(QString());
    m_nationFisc.clear();
    CmBLingua->setProperty("stored", QString());
}

// Takes no lock, as there is no record yet. m_id keeps the record held before until the insertion
// succeeds, so cancelling hands that earlier id back.
void TFormDlgCredDeb::Inserimento()
{
    ImpostaModo(kInserimento);
    clear();
    RGTipo->SetValue(L("F"));
    RGSesso->SetValue(L("M"));
    RGNazionalita->SetValue(L("N"));
    CBAvvisoPag->setChecked(true);
    tipoChange();
    nazionalitaChange();
}

// The values are positional, so order and number must match the stored functions. What does not
// apply goes out empty whatever the edits hold: a G subject sends its company name but no surname,
// sex or birth data, and a foreign person sends the state but no birth town.
QStringList TFormDlgCredDeb::Valori() const
{
    const QString type = RGTipo->GetValue();
    const bool person = type == QLatin1String("F");
    const bool foreign = RGNazionalita->GetValue() == QLatin1String("S");
    const auto t = [](const controls::TCVEdit* e) { return e->GetText().trimmed(); };
    // an update keeps the register's own kind: a creditor stays one, the server turns it into both
    QString kind = L("D");
    // The mode is tested because during an insertion the query may still stand on the record shown
    // before, whose kind must not pass to the new one.
    if (m_mode == kModifica && m_subjects->active() && !m_subjects->isEmpty() && !Field(m_subjects, "FLCREDDEB").isEmpty())
        kind = Field(m_subjects, "FLCREDDEB");
    QString language = CmBLingua->property("stored").toString();
    if (bilingual() && CmBLingua->currentIndex() >= 0)
        language = CmBLingua->currentData().toString();
    // The mobile number goes before the fax here, the reverse of their order on the form.
    return { kind, type, CBAvvisoPag->isChecked() ? L("S") : L("N"), person ? QString() : t(CvERagSoc), person ? t(CVECognome) : QString(),
        person ? t(CVENome) : QString(), t(CVETel), t(CVECell), t(CVEFax), t(CVEemail), person ? RGSesso->GetValue() : QString(),
        person ? BlankEmptyDate(EdtDataNas->GetText()) : QString(), person && !foreign ? t(EdtCodComN) : QString(),
        person && foreign ? CBStatoEstero->LookupValue() : QString(), t(CVEIndRF), t(EdtCodComRF),
        type == QLatin1String("D") ? QString() : t(CVECodFisc), type == QLatin1String("D") ? QString() : t(CVEPIVA),
        foreign ? L("S") : L("N"), foreign ? m_nationFisc : QString(), Note->GetMLText().trimmed(), t(CVECAPRF), language };
}

// Checks, writes, then reloads the record from the register. When it returns false, the mode, the
// edits and any lock stay as they were, so the user can correct and confirm again.
bool TFormDlgCredDeb::Conferma()
{
    if (!table::CheckMandatoryEdits(this))
        return false;
    if (RGTipo->GetValue().isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Campi obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return false;
    }
    const QString type = RGTipo->GetValue();
    const bool person = type == QLatin1String("F");
    // An insertion sends an empty id, although m_id may still hold the record shown before.
    QStringList exists { m_mode == kModifica ? m_id : QString(), type, person ? QString() : CvERagSoc->GetText().trimmed(),
        person ? CVECognome->GetText().trimmed() : QString(), person ? CVENome->GetText().trimmed() : QString(), CVECodFisc->GetText().trimmed(),
        CVEPIVA->GetText().trimmed(), GetSessionCode(), L("?") };
    if (!call("PkGestServ", "fnCFAnagrCredDebEsiste", exists))
        return false;
    const bool inserting = m_mode == kInserimento;
    QStringList args = Valori();
    // Both calls carry 25 arguments: an insertion sends the 23 values, the session and a slot for
    // the new id; an update sends the id, the 23 values and the session. Only the insertion reads
    // a result back.
    if (inserting) {
        args << GetSessionCode() << L("?");
        if (!call("PKGestServ", "fnCFAnagrCredDebIns", args))
            return false;
        m_id = args.last();
    } else {
        args.prepend(m_id);
        args << GetSessionCode();
        if (!call("PKGestServ", "fnCFAnagrCredDebUpd", args))
            return false;
        // the update released the lock
        m_locked = false;
    }
    // The query is read again before locate(), since a new record is not among the rows fetched
    // earlier. Keeping the position is not enough after an insertion, because that position is
    // another record's.
    table::RefreshKeepingPosition(m_subjects);
    locate();
    ImpostaModo(kRicerca);
    CaricaDati();
    // A new subject goes straight on to its roles. The result is not looked at: the record is
    // already written, whatever happens there.
    if (inserting)
        Ruoli();
    return true;
}

// Takes the lock itself, as Conferma leaves none behind. lock() also places the query on the
// record, which the roles dialog reads from it.
void TFormDlgCredDeb::Ruoli()
{
    if (m_id.isEmpty() || !lock())
        return;
    const int r = g_roles ? g_roles(m_subjects) : creditors::TFormDlgRuoliInv::ShowForm(m_subjects);
    // the roles were written under the lock: it ends with them
    release();
    // On 1 the register is read again, so the next lock() also sends a fresh TMSLOCK. The edits
    // are reloaded in RICERCA alone, to keep from overwriting what is being typed.
    if (r == 1) {
        table::RefreshKeepingPosition(m_subjects);
        locate();
        if (m_mode == kRicerca)
            CaricaDati();
    }
}

void TFormDlgCredDeb::Cancella()
{
    if (m_mode != kModifica)
        return;
    if (ShowMsgDlg(windowTitle(), tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return;
    QStringList args { m_id, GetSessionCode() };
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    // A failed deletion leaves the dialog open in MODIFICA with the lock still held.
    if (!dm || !dm->Proc() || !CallStoredDel(*dm->Proc(), L("PkGestServ"), L("CfAnagrCredDeb"), args))
        return;
    // The flag and the id are cleared before done(), which would otherwise ask to release a
    // deleted record and report 1 with its id.
    m_locked = false;
    table::RefreshKeepingPosition(m_subjects);
    m_id.clear();
    done(2);
}

void TFormDlgCredDeb::Annulla()
{
    // An insertion holds no lock. Cancelling closes the dialog and does not return to RICERCA; the
    // unsaved edits are dropped.
    if (m_mode == kModifica)
        release();
    done(m_id.isEmpty() ? 2 : 1);
}

void TFormDlgCredDeb::Applica()
{
    // The button is disabled without an id; this covers a direct call.
    if (m_id.isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Nessun dato selezionato."), IconInfo, BtnOk);
        return;
    }
    done(1);
}

void TFormDlgCredDeb::done(int result)
{
    // Escape and the window's close button reach this through QDialog::reject, so closing in the
    // middle of a change gives the lock back as well.
    release();
    // whatever closed it: an id held is handed back
    Q_UNUSED(result);
    QDialog::done(m_id.isEmpty() ? 2 : 1);
}

void TFormDlgCredDeb::CalcolaCodiceFiscale()
{
    const bool foreign = RGNazionalita->GetValue() == QLatin1String("S");
    // The birth place is the state for a foreign subject and the municipality's code for an
    // Italian one; the flag sent after it, S or I, says which. That flag is not the register's,
    // which uses S or N.
    const QString place = foreign ? CBStatoEstero->LookupValue().trimmed() : EdtCodComN->GetText().trimmed();
    if (EdtDataNas->IsEmpty() || CVECognome->GetText().trimmed().isEmpty() || CVENome->GetText().trimmed().isEmpty() || place.isEmpty()) {
        ShowMsgDlg(windowTitle(),
            tr("Attenzione! Dati insufficienti per il calcolo del codice fiscale. Bisogna specificare Cognome, Nome , Data e luogo di nascita"),
            IconWarning, BtnOk);
        return;
    }
    QStringList args { CVECognome->GetText().trimmed(), CVENome->GetText().trimmed(), RGSesso->GetValue(), EdtDataNas->GetText(), place,
        foreign ? L("S") : L("I"), L("?") };
    // The seven arguments are numbered from 0, so the answer comes back at index 6, in the place
    // of "?". If the call fails, the edit is emptied and does not keep an older code.
    CVECodFisc->SetText(call("pkUtilityCont", "fnCalcCf", args) ? args.value(6) : QString());
}

void TFormDlgCredDeb::retranslateUi()
{
    RetranslateCaptions(this);
    // New captions replace the items, so the selected code is read before and set again after; a
    // change of language must not alter the record's data.
    const auto items = [](controls::TCVRadioGroup* g, const QStringList& captions) {
        const QString value = g->GetValue();
        g->SetItems(captions);
        g->SetValue(value);
    };
    items(RGTipo, { tr("Fisica"), tr("Giuridica"), tr("Diversi") });
    items(RGNazionalita, { tr("Italiana"), tr("Estera") });
    items(RGSesso, { tr("Maschio"), tr("Femmina") });
    // The name label and the title of the address group are not registered captions: their text
    // depends on the type, and this call translates them.
    tipoChange();
}

void TFormDlgCredDeb::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed, so an open dialog changes
    // language without being rebuilt.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::inventory
