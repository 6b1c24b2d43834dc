/*
 * Lists the certificates of a declaration year and lets the user view, insert, change, delete,
 * print and export them. A single table, kBoxes, drives the detail page: build makes the controls
 * from it, CaricaRecordH fills them, and values reads them back as arguments of the stored
 * functions. m_mode decides which page is visible and which buttons work, and it is changed
 * through ImpostaModo, which also takes the record lock before an edit. SetYear decides whether
 * the year is the current one, and inserting, changing and exporting depend on that.
 */
#include "withholding/Frm770RecH.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataFiles.h"
#include "core/data/SharedSession.h"
#include "core/data/StoredCall.h"
#include "base/SaveFileDialog.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "core/table/GridColours.h"
#include "core/table/Permissions.h"
#include "core/table/RightsPanel.h"
#include "invoices/VatMiscForms.h"
#include "invoices/VatTableForms.h"
#include "movements/MovementFormTools.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "print/FormTemplates.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "withholding/DM770RecH.h"
#include "withholding/FormParts.h"
#include "withholding/Print770.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QToolButton>

#include <QScrollArea>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>
#include <span>

namespace corvan::withholding {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }
// The package name passed to each stored function called in this form.
const QString kPk = QStringLiteral("pk770");

// The kind picks the control in build and the conversion in CaricaRecordH and values, so a new
// kind has to be handled in all three. Blank has no control; it just keeps a place in the argument
// list. Region, Events and OtherSums are combos whose item index is the code, while Reason maps
// its index to a letter.
enum class BoxKind { Edit, Date, Amount, Check, Region, Events, Reason, OtherSums, Blank };

// One entry per argument of the insert and update functions. values() walks the table in order, so
// moving, adding or removing an entry shifts the arguments after it, and the stored functions must
// change with it. The column is also the key in m_controls, and the label is found again as "Lbl"
// plus the name. The length is used for Edit and Date boxes alone.
struct BoxDef {
    const char* column;
    const char* name;
    const char* caption;
    BoxKind kind;
    int length = 0;
};

// The certificate's values in the order of the insert, with the controls that hold them.
const BoxDef kBoxes[] = {
    {"CFSSOSTIMP", "EdtCFSSOSTIMP", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "CODICE FISCALE DEL SOSTITUTO D'IMPOSTA"), BoxKind::Edit, 16},
    {"", "", "", BoxKind::Blank},
    {"CFS001", "EdtCFS001", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(1) Codice fiscale"), BoxKind::Edit, 16},
    {"DES002", "EdtDes002", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(2) Cognome o Denominazione"), BoxKind::Edit, 255},
    {"DES003", "EdtDes003", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(3) Nome"), BoxKind::Edit, 255},
    {"COD004", "EdtCod004", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(4) Sesso (M o F)"), BoxKind::Edit, 1},
    {"DTA005", "EdtDta005", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(5) Data di nascita"), BoxKind::Date, 10},
    {"DES006", "EdtDes006", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(6) Comune (o Stato estero) di nascita"), BoxKind::Edit, 255},
    {"COD007", "EdtCod007", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(7) Prov. nasc."), BoxKind::Edit, 2},
    {"DES008", "EdtDes008", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(8) Comune"), BoxKind::Edit, 255},
    {"COD009", "EdtCod009", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(9) Prov."), BoxKind::Edit, 2},
    {"COD010", "CBCodReg", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(10) Codice regione"), BoxKind::Region},
    {"DES016", "EdtDes016", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(11) Codice comune"), BoxKind::Edit, 4},
    {"DES011", "EdtDes011", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(12) Via e numero civico"), BoxKind::Edit, 255},
    {"IND012", "CBErede", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(13) Erede"), BoxKind::Check},
    {"COD013", "CBEventiEcc", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(14) Eventi eccezionali"), BoxKind::Events},
    {"CFS012", "EdtCFS012", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(15) Codice di identificazione fiscale estero"), BoxKind::Edit, 16},
    {"DES013", "EdtDes013", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(16) Località di residenza estera"), BoxKind::Edit, 255},
    {"DES014", "EdtDes014", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(17) Via e numero civico"), BoxKind::Edit, 255},
    {"COD015", "EdtCod015", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(18) Codice Stato estero"), BoxKind::Edit, 3},
    {"COD016", "CBCOD016", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(19) Causale"), BoxKind::Reason},
    {"COD017", "EdtCod017", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(20) Anno"), BoxKind::Edit, 4},
    {"IND018", "CkBInd018", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(21) Anticipazione"), BoxKind::Check},
    {"IMP019", "EdtIMP019", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(22) Ammontare lordo corrisposto"), BoxKind::Amount},
    {"IMP020", "EdtIMP020", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(23) Somme non soggette a ritenuta per regime convenzionale"), BoxKind::Amount},
    {"IMP021", "EdtIMP021", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(25) Altre somme non soggette a ritenuta"), BoxKind::Amount},
    {"IMP022", "EdtIMP022", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(26) Imponibile"), BoxKind::Amount},
    {"COD023", "CBCod023", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(24) Codice"), BoxKind::OtherSums},
    {"IMP023", "EdtIMP023", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(27) Ritenute a titolo d'acconto"), BoxKind::Amount},
    {"IMP024", "EdtIMP024", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(28) Ritenute a titolo d'imposta"), BoxKind::Amount},
    {"IMP025", "EdtIMP025", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(29) Ritenute sospese"), BoxKind::Amount},
    {"IMP026", "EdtIMP026", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(30) Addizionale Regionale a titolo d'acconto"), BoxKind::Amount},
    {"IMP027", "EdtIMP027", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(31) Addizionale Regionale a titolo d'imposta"), BoxKind::Amount},
    {"IMP028", "EdtIMP028", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(32) Addizionale Regionale sospesa"), BoxKind::Amount},
    {"IMP039", "EdtIMP039", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(33) Addizionale comunale a titolo d'acconto"), BoxKind::Amount},
    {"IMP040", "EdtIMP040", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(34) Addizionale comunale a titolo d'imposta"), BoxKind::Amount},
    {"IMP041", "EdtIMP041", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(35) Addizionale comunale sospesa"), BoxKind::Amount},
    {"IMP029", "EdtIMP029", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(36) Imponibile anni precedenti"), BoxKind::Amount},
    {"IMP030", "EdtIMP030", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(37) Ritenute operate anni precedenti"), BoxKind::Amount},
    {"IMP031", "EdtImp031", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(38) Contributi previdenziali a carico del soggetto erogante"), BoxKind::Amount},
    {"IMP032", "EdtImp032", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(39) Contributi previdenziali a carico del percipiente"), BoxKind::Amount},
    {"IMP033", "EdtImp033", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(40) Spese rimborsate"), BoxKind::Amount},
    {"IMP034", "EdtImp034", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(41) Ritenute rimborsate"), BoxKind::Amount},
    {"IMP037", "EdtImp037", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(42) Somme corrisposte prima della data di fallimento"), BoxKind::Amount},
    {"IMP038", "EdtImp038", QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "(43) Somme corrisposte dal curatore/commissario"), BoxKind::Amount},
};

// The position carries the code. An empty item goes in front, so "01 - Abruzzo" sits at index 1
// and "08 - Lazio" at index 8, and that index is what gets saved. Sorting the list or leaving out
// an entry would store wrong codes.
const char* const kRegions[] = {"01 - Abruzzo",   "02 - Basilicata", "03 - Bolzano",  "04 - Calabria", "05 - Campania",
                                "06 - Emilia Romagna", "07 - Friuli Venezia Giulia", "08 - Lazio", "09 - Liguria", "10 - Lombardia",
                                "11 - Marche",    "12 - Molise",     "13 - Piemonte", "14 - Puglia",   "15 - Sardegna",
                                "16 - Sicilia",   "17 - Toscana",    "18 - Trento",   "19 - Umbria",   "20 - Valle d'Aosta",
                                "21 - Veneto",    "22 - Sardegna R.S.S.", "23 - Sicilia R.S.S.", "24 - Valle D’Aosta R.S.S."};
// The letter at an index belongs to the text at the same index of kReasonTexts, 23 of each,
// without F, J and K. For example G is at index 5, after A, B, C, D and E. Both lists have to be
// changed together.
const char* const kReasons = "ABCDEGHILMNOPQRSTUVWXYZ";
// The items of the payment reasons, in the order of kReasons: the letter, a dash and the reason.
const char* const kReasonTexts[] = {
    QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "A - prestazioni di lavoro autonomo rientranti nell’esercizio di arte o professione abituale;"),
    QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "B - utilizzazione economica, da parte dell’autore o dell’inventore, di opere dell’ingegno, di brevetti industriali e di processi, formule o informazioni relativi ad esperienze acquisite in campo industriale, commerciale o scientifico;"),
    QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "C - utili derivanti da contratti di associazione in partecipazione e da contratti di cointeressenza, quando l’apporto è costituito esclusivamente dalla prestazione di lavoro;"),
    QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "D - utili spettanti ai soci promotori ed ai soci fondatori delle società di capitali;"),
    QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "E - levata di protesti cambiari da parte dei segretari comunali;"),
    QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "G - indennità corrisposte per la cessazione di attività sportiva professionale;"),
    QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "H - indennità corrisposte per la cessazione dei rapporti di agenzia delle persone fisiche e delle società di persone;"),
    QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "I - indennità corrisposte per la cessazione da funzioni notarili;"),
    QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "L - utilizzazione economica, da parte di soggetto diverso dall’autore o dall’inventore, di opere dell’ingegno, di brevetti industriali e di processi, formule e informazioni relativi ad esperienze acquisite in campo industriale, commerciale o scientifico;"),
    QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "M - prestazioni di lavoro autonomo non esercitate abitualmente, obblighi di fare, di non fare o permettere;"),
    QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "N - indennità di trasferta, rimborso forfetario di spese, premi e compensi erogati nell’esercizio diretto di attività sportive dilettantistiche;"),
    QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "O - prestazioni di lavoro autonomo non esercitate abitualmente, obblighi di fare, di non fare o permettere, per le quali sussiste l’obbligo di iscrizione alla Gestione Separata;"),
    QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "P - compensi corrisposti a soggetti non residenti privi di stabile organizzazione per l’uso o la concessione in uso di attrezzature industriali, commerciali o scientifiche;"),
    QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "Q - provvigioni corrisposte ad agente o rappresentante di commercio monomandatario;"),
    QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "R - provvigioni corrisposte ad agente o rappresentante di commercio plurimandatario;"),
    QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "S - provvigioni corrisposte a commissionario;"),
    QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "T - provvigioni corrisposte a mediatore;"),
    QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "U - provvigioni derivanti da rapporti di procacciamento di affari;"),
    QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "V - provvigioni derivanti da vendita a domicilio e compensi derivanti da attività di vendita a domicilio;"),
    QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "W - corrispettivi erogati per prestazioni relative a contratti d’appalto cui si sono resi applicabili le disposizioni contenute nell’art. 25-ter del D.P.R. n. 600 del 1973;"),
    QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "X - canoni corrisposti nel 2004 da società o enti residenti ovvero da stabili organizzazioni di società estere a società o stabili organizzazioni di società residenti in un altro Stato membro dell’Unione Europea;"),
    QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "Y - canoni corrisposti dal 1° gennaio 2005 al 26 luglio 2005 da società o enti residenti ovvero da stabili organizzazioni di società estere;"),
    QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "Z - titolo diverso dai precedenti. ")};

// The exceptional events of box 14, codes 1 to 4 after the empty item.
const char* const kEventTexts[] = {
    QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH",
        "1 - Vittime di richieste estorsive (art. 20, comma 2, della legge n. 44 del 1999)"),
    QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH",
        "2 - Soggetti colpiti da eventi sismici che hanno fruito della sospensione dei termini"),
    QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH",
        "3 - Soggetti colpiti da altri eventi calamitosi che hanno fruito della sospensione dei termini"),
    QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", "4 - Altri eventi eccezionali")
};
// The other sums not subject to withholding of box 24, codes 1 to 3 after the empty item.
const char* const kOtherSumsTexts[]
    = { QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH",
            "1 - Somme non tassate per il regime agevolato dei docenti e ricercatori"),
          QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH",
              "2 - Somme non tassate per il regime agevolato dei lavoratori rientrati in Italia"),
          QT_TRANSLATE_NOOP(
              "corvan::withholding::TForm770RecH", "3 - Altri redditi non soggetti a ritenuta o esenti") };

// The group boxes of the detail page, each opened by the first column it holds.
struct GroupDef {
    // Compared with the column of each box while the page is built. The match opens the group,
    // which then takes the boxes that follow until another group opens. Moving this column within
    // kBoxes therefore moves the border between two groups.
    const char* first;
    const char* name;
    const char* caption;
};
const GroupDef kGroups[] = { { "CFS001", "GrpPercipiente",
                                 QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH",
                                     " Dati relativi al percipiente delle somme ") },
    { "CFS012", "GrpEsteri",
        QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", " Riservato ai percipienti esteri ") },
    { "COD016", "GrpSomme",
        QT_TRANSLATE_NOOP("corvan::withholding::TForm770RecH", " Dati relativi alle somme erogate ") },
    { "IMP037", "GrpFallimento",
        QT_TRANSLATE_NOOP(
            "corvan::withholding::TForm770RecH", " Fallimento e liquidazione coatta amministrativa ") } };

// The kinds of the lines of the form-770 file in the staging table.
const char* const kFileKinds[] = { "A7", "B7", "H7", "J7", "Z7" };

// Accepts the digits 0 to 9 and nothing else: an empty text, a sign, a blank or a decimal
// separator gives false. A combo index read after this test therefore can't be negative.
bool IsNumerico(const QString& s) { return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }); }


} // namespace

// Shared by all instances of the form and passed on to Show770 with each print.
std::function<void(const report::Document&)> TForm770RecH::s_printHook;

// retranslateUi looks up the labels, combos and tabs that build creates, so it has to come second.
// No data set is opened here; that waits for Open.
TForm770RecH::TForm770RecH(TDM770RecH* dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("Form770RecH"));
    build();
    retranslateUi();
}

TForm770RecH::~TForm770RecH() = default;

// ShowModal calls Setup, then Open, then exec. The rights must be known before Open, because
// choosing the first year already sets the state of the buttons.
void TForm770RecH::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    ShowModal<TForm770RecH, TDM770RecH>(caption, user, rights);
}

// Makes the toolbar, the menu, the list page and the detail page, and connects them. Texts are
// mostly left as source captions that retranslateUi or RetranslateCaptions turns into the current
// language, so a control added here needs one of those routes to follow a change of language.
void TForm770RecH::build()
{
    auto* outer = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    btnLookUp = CaptionedButton(this, "btnLookUp", QT_TR_NOOP("Visualizza"));
    BtnInserimento = CaptionedButton(this, "BtnInserimento", QT_TR_NOOP("Inserimento"));
    BtnModifica = CaptionedButton(this, "BtnModifica", QT_TR_NOOP("Modifica"));
    BtnCancella = CaptionedButton(this, "BtnCancella", QT_TR_NOOP("Cancella"));
    BtnConferma = CaptionedButton(this, "BtnConferma", QT_TR_NOOP("Conferma"));
    BtnAnnulla = CaptionedButton(this, "BtnAnnulla", QT_TR_NOOP("Abbandona"));
    BtnExport = CaptionedButton(this, "BtnExport", QT_TR_NOOP("Genera tracciato"));
    btnRefresh = CaptionedButton(this, "btnRefresh", QT_TR_NOOP("Aggiorna"));
    BtnStampa = CaptionedButton(this, "BtnStampa", QT_TR_NOOP("Stampa"));
    for (QPushButton* b : {btnLookUp, BtnInserimento, BtnModifica, BtnCancella, BtnConferma, BtnAnnulla, BtnExport, btnRefresh, BtnStampa})
        tools->addWidget(b);
    {
        BtnSceltaStampa = new QToolButton(this);
        BtnSceltaStampa->setObjectName(QStringLiteral("BtnSceltaStampa"));
        BtnSceltaStampa->setArrowType(Qt::DownArrow);
        BtnSceltaStampa->setPopupMode(QToolButton::InstantPopup);
        auto* choice = new QMenu(BtnSceltaStampa);
        auto* group = new QActionGroup(choice);
        Stampa770Corrente = TrCaption(choice->addAction(QString()), QT_TR_NOOP("770 Corrente"), tr);
        StampaTutti = TrCaption(choice->addAction(QString()), QT_TR_NOOP("Tutti"), tr);
        // Choosing an item prints at once and also leaves it checked. BtnStampa reads that check
        // mark, so a later click repeats the last choice.
        for (QAction* a : { Stampa770Corrente, StampaTutti }) {
            a->setCheckable(true);
            group->addAction(a);
            connect(a, &QAction::triggered, this, [this, a] { StampaCertificazioni(a == StampaTutti); });
        }
        Stampa770Corrente->setChecked(true);
        BtnSceltaStampa->setMenu(choice);
        tools->addWidget(BtnSceltaStampa);
    }
    btnFirst = ToolRowButton(this, tools, "btnFirst", QT_TR_NOOP("Primo"), tr);
    btnPrior = ToolRowButton(this, tools, "btnPrior", QT_TR_NOOP("Precedente"), tr);
    btnNext = ToolRowButton(this, tools, "btnNext", QT_TR_NOOP("Successivo"), tr);
    btnLast = ToolRowButton(this, tools, "btnLast", QT_TR_NOOP("Ultimo"), tr);
    const std::pair<QToolButton*, const char*> hints[] = {{btnFirst, QT_TR_NOOP("Prima riga della tabella")},
                                                          {btnPrior, QT_TR_NOOP("Riga precedente")},
                                                          {btnNext, QT_TR_NOOP("Riga successiva")},
                                                          {btnLast, QT_TR_NOOP("Ultima riga della tabella")}};
    // These buttons already have a caption from ToolRowButton; the tooltip is registered as a
    // second text under its own role, so that both are translated again.
    for (const auto& [b, hint] : hints)
        TrCaption(b, hint, tr, CaptionRole::ToolTip);
    // The sign of the step gives the direction and its size the distance: 1 is the neighbouring
    // row, 2 the end of the list.
    connect(btnFirst, &QToolButton::clicked, this, [this] { Naviga(-2); });
    connect(btnPrior, &QToolButton::clicked, this, [this] { Naviga(-1); });
    connect(btnNext, &QToolButton::clicked, this, [this] { Naviga(1); });
    connect(btnLast, &QToolButton::clicked, this, [this] { Naviga(2); });
    tools->addStretch(1);
    outer->addLayout(tools);
    // the main menu: each command enabled with its button; "&Trova" finds a row in the list
    auto* menu = new QMenuBar(this);
    QMenu* manage = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("&Gestione"), tr);
    // The result pairs each action with its button. abilitaPulsanti goes through these pairs to
    // copy the enabled state, so a command needs nothing more to follow its button.
    m_menuCommands = movements::form::AddButtonCommands(
        manage,
        {{"Trova1", QT_TR_NOOP("&Trova"), btnLookUp}, {"Inserisci1", QT_TR_NOOP("&Inserisci"), BtnInserimento},
         {"Modifica1", QT_TR_NOOP("&Modifica"), BtnModifica}, {"Cancella1", QT_TR_NOOP("&Cancella"), BtnCancella},
         {"Conferma1", QT_TR_NOOP("C&onferma"), BtnConferma}, {"Abbandona1", QT_TR_NOOP("&Abbandona"), BtnAnnulla}},
        tr);
    // "&Trova" goes with the button's state but finds a row instead of showing the current one
    QAction* trova = m_menuCommands.front().first;
    // Works on the first pair, so Trova1 has to stay at the head of the list above. Without the
    // disconnect, the command would also run what AddButtonCommands had connected to it.
    disconnect(trova, &QAction::triggered, nullptr, nullptr);
    connect(trova, &QAction::triggered, this, [this] {
        if (CercaRecordH())
            CaricaRecordH();
    });
    QAction* esci = TrCaption(manage->addAction(QString()), QT_TR_NOOP("&Esci"), tr);
    esci->setObjectName(QStringLiteral("Esci1"));
    // Goes through reject, so leaving by the menu asks the same question about unsaved input as
    // closing the window.
    connect(esci, &QAction::triggered, this, [this] { reject(); });
    outer->setMenuBar(menu);
    connect(btnLookUp, &QPushButton::clicked, this, &TForm770RecH::Visualizza);
    connect(BtnInserimento, &QPushButton::clicked, this, &TForm770RecH::Inserimento);
    connect(BtnModifica, &QPushButton::clicked, this, [this] { Modifica(); });
    connect(BtnCancella, &QPushButton::clicked, this, [this] { Cancella(); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { Abbandona(); });
    connect(BtnExport, &QPushButton::clicked, this, [this] { GeneraTracciato(); });
    connect(
        BtnStampa, &QPushButton::clicked, this, [this] { StampaCertificazioni(StampaTutti->isChecked()); });
    connect(btnRefresh, &QPushButton::clicked, this, [this] { table::RefreshKeepingPosition(m_dm->CF770RecH); });

    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    outer->addWidget(Pages, 1);
    auto* list = new QWidget(Pages);
    auto* ll = new QVBoxLayout(list);
    auto* search = new QGridLayout;
    CBEserDichLkp = new QComboBox(list);
    CBEserDichLkp->setObjectName(QStringLiteral("CBEserDichLkp"));
    // The list is searched again when the user leaves one of these edits, not at each key typed.
    const auto searchEdit = [&](const char* name) {
        auto* e = new controls::TCVEdit(list);
        e->setObjectName(L(name));
        connect(e, &controls::TCVEdit::OnExit, this, &TForm770RecH::CondizioneRicerca);
        return e;
    };
    EdtCFS001Lkp = searchEdit("EdtCFS001Lkp");
    EdtDes002Lkp = searchEdit("EdtDes002Lkp");
    EdtDes003Lkp = searchEdit("EdtDes003Lkp");
    const std::pair<const char*, QWidget*> searches[] = {{QT_TR_NOOP("Anno Dich."), CBEserDichLkp},
                                                         {QT_TR_NOOP("Codice fiscale"), EdtCFS001Lkp},
                                                         {QT_TR_NOOP("Cognome o Denominazione"), EdtDes002Lkp},
                                                         {QT_TR_NOOP("Nome"), EdtDes003Lkp}};
    int column = 0;
    for (const auto& [caption, w] : searches) {
        auto* l = TrCaption(new QLabel(list), caption, tr);
        l->setBuddy(w);
        search->addWidget(l, 0, column);
        search->addWidget(w, 1, column++);
    }
    ll->addLayout(search);
    // A year picked by the user comes in here. SetYear sets the combo's index itself, and it
    // blocks the signals meanwhile so that it does not call itself again.
    connect(CBEserDichLkp, &QComboBox::currentIndexChanged, this, [this] { SetYear(Year()); });
    DBGrid = new controls::TCVwwDBGrid(list);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->SetColumns({L("ID770RECH"), L("DES002"), L("DES003"), L("CFS001")});
    DBGrid->SetColumnTitles({{"ID770RECH", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Progressivo")},
                             {"DES002", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cognome o Denominazione")},
                             {"DES003", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Nome")},
                             {"CFS001", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Codice Fiscale")}});
    DBGrid->SetDataSource(m_dm->DS770RecH);
    table::ApplyGridColours(DBGrid);
    // the list's pop-up writes it out
    {
        auto* popup = new QMenu(DBGrid);
        QAction* html = TrCaption(popup->addAction(QString()), QT_TR_NOOP("Html"), tr);
        QAction* excel = TrCaption(popup->addAction(QString()), QT_TR_NOOP("Excel"), tr);
        connect(html, &QAction::triggered, this, [this, html, excel] { movements::form::ExportMovementGrid(DBGrid, movements::form::ExportFormat::Html, m_caption, {html, excel}); });
        connect(excel, &QAction::triggered, this, [this, html, excel] { movements::form::ExportMovementGrid(DBGrid, movements::form::ExportFormat::Excel, m_caption, {html, excel}); });
        DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(DBGrid, &QWidget::customContextMenuRequested, this, [this, popup](const QPoint& at) { popup->popup(DBGrid->mapToGlobal(at)); });
    }
    // Moving in the list changes which navigation buttons make sense. A new search reopens the
    // query, so the buttons and the column titles are also brought up to date after each opening.
    connect(m_dm->CF770RecH, &TDataSet::afterScroll, this, [this] { abilitaNavigazione(); });
    // the find form lists the certificates under the boxes' captions, never the bare column names
    connect(m_dm->CF770RecH, &TDataSet::afterOpen, this, [this] { titoliColonne(); });
    connect(m_dm->CF770RecH, &TDataSet::afterOpen, this, [this] { abilitaNavigazione(); });
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, &TForm770RecH::Visualizza);
    ll->addWidget(DBGrid, 1);
    Pages->addTab(list, QString());

    auto* scroll = new QScrollArea(Pages);
    scroll->setWidgetResizable(true);
    auto* detail = new QWidget(scroll);
    auto* page = new QVBoxLayout(detail);
    // the withholding agent's code stands alone, between the percipient's groups and the sums
    auto* agent = new QGridLayout;
    // A null grid means that no group has been opened yet. That holds just for CFSSOSTIMP, which
    // stands before CFS001 in kBoxes, and sends it down the separate branch further on.
    QGridLayout* g = nullptr;
    QWidget* box = detail;
    int row = 0;
    for (const BoxDef& b : kBoxes) {
        if (b.kind == BoxKind::Blank)
            continue;
        for (const GroupDef& group : kGroups) {
            if (qstrcmp(group.first, b.column) != 0)
                continue;
            // The agent's layout was filled at the start of the loop but gets its place on the
            // page here, just above the group of the sums.
            if (qstrcmp(group.first, "COD016") == 0)
                page->addLayout(agent);
            auto* frame = new QGroupBox(detail);
            frame->setObjectName(L(group.name));
            TrCaption(frame, group.caption, tr);
            page->addWidget(frame);
            box = frame;
            g = new QGridLayout(frame);
            // Counting starts again so that the first box of the new group lands in the top left
            // cell.
            row = 0;
        }
        QWidget* w = nullptr;
        switch (b.kind) {
        case BoxKind::Edit:
        case BoxKind::Date: {
            auto* e = new controls::TCVEdit(box);
            // The maximum comes from kBoxes; a date gets 10 characters, the length of dd/MM/yyyy.
            e->setMaxLength(b.length);
            w = e;
            break;
        }
        case BoxKind::Amount:
            w = new controls::TCVCurrencyEdit(box);
            break;
        case BoxKind::Check:
            w = new QCheckBox(box);
            break;
        // The four combo kinds. Region, Events and OtherSums begin with an empty item, so index 0
        // means no choice and the other indexes equal the codes. Reason has no empty item: its
        // index 0 is already the letter A.
        default: {
            auto* c = new QComboBox(box);
            if (b.kind == BoxKind::Region) {
                c->addItem(QString());
                for (const char* r : kRegions)
                    c->addItem(QString::fromUtf8(r));
            } else if (b.kind == BoxKind::Reason) {
                for (const char* r : kReasonTexts)
                    c->addItem(tr(r));
            } else {
                // the texts come with retranslateUi
                c->addItem(QString());
                // The empty items fix the count now: 1 + 4 for the events, 1 + 3 for the other
                // sums. retranslateUi then just replaces texts, which leaves the item the user
                // selected in place when the language changes.
                for (std::size_t i = 0;
                     i < (b.kind == BoxKind::Events ? std::size(kEventTexts) : std::size(kOtherSumsTexts));
                     ++i)
                    c->addItem(QString());
            }
            // a long reason or region stays whole in the open list, never widening the page
            c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            // Together with the size policy, this makes the closed combo ask for room for about 24
            // characters instead of its longest item.
            c->setMinimumContentsLength(24);
            c->view()->setTextElideMode(Qt::ElideNone);
            w = c;
        }
        }
        w->setObjectName(L(b.name));
        // From here on the control is reached by its column name. Saving, loading and enabling all
        // go through this map.
        m_controls.insert(L(b.column), w);
        auto* l = new QLabel(box);
        l->setObjectName(QStringLiteral("Lbl") + L(b.name));
        l->setBuddy(w);
        // a long caption wraps, so the two columns of boxes fit a 1366-pixel screen
        l->setWordWrap(true);
        l->setMinimumWidth(120);
        // The branch for the withholding agent's code: one line with label, edit and note. The
        // empty fourth column takes the spare width, which keeps the three together on the left.
        if (!g) {
            l->setWordWrap(false);
            agent->addWidget(l, 0, 0);
            agent->addWidget(w, 0, 1);
            auto* note = new QLabel(detail);
            note->setObjectName(QStringLiteral("LblNotaCFSSOSTIMP"));
            TrCaption(note,
                QT_TR_NOOP("(da compilare solo in caso di operazioni straordinarie e successioni)"), tr);
            agent->addWidget(note, 0, 2);
            agent->setColumnStretch(3, 1);
            continue;
        }
        g->addWidget(l, row / 2, (row % 2) * 2);
        g->addWidget(w, row / 2, (row % 2) * 2 + 1);
        ++row;
    }
    page->addStretch(1);
    // Conferma refuses to save while either of these is empty, through CheckMandatoryEdits.
    Edit("CFS001")->SetMandatory(true);
    Edit("DES002")->SetMandatory(true);
    scroll->setWidget(detail);
    Pages->addTab(scroll, QString());

    StatusBar = new controls::TCVStatusBar(this);
    // The panel at index 2 shows the mode and is written by ImpostaModo, so at least three must
    // exist.
    for (int i = 0; i < 3; ++i)
        StatusBar->AddPanel();
    outer->addWidget(StatusBar);
}

// The cast gives null when the column's control is of another type, so the column passed must be
// one whose kind in kBoxes is Edit or Date. The accessors below work the same way for their own
// types.
controls::TCVEdit* TForm770RecH::Edit(const char* column) const { return qobject_cast<controls::TCVEdit*>(Control(L(column))); }
controls::TCVCurrencyEdit* TForm770RecH::AmountEdit(const char* column) const
{
    return qobject_cast<controls::TCVCurrencyEdit*>(Control(L(column)));
}
QComboBox* TForm770RecH::Combo(const char* column) const { return qobject_cast<QComboBox*>(Control(L(column))); }
QCheckBox* TForm770RecH::Box(const char* column) const { return qobject_cast<QCheckBox*>(Control(L(column))); }

// Reads the rights into flags before setting the mode, since ImpostaModo and the buttons it
// updates depend on them. The form starts on the list.
void TForm770RecH::Setup(const QString& caption, const QString& user, const QString& rights)
{
    m_caption = caption;
    m_user = user;
    m_rightsText = rights;
    const table::TRights r = table::TRights::FromText(rights);
    m_read = r.read;
    m_insert = r.insert;
    m_modify = r.modify;
    m_delete = r.del;
    setWindowTitle(caption);
    table::ShowRightsAndUser(StatusBar, rights, user, table::UserBlanks::Two);
    ImpostaModo(ModeViste);
}

// Fills the years and selects the first, which is the newest because the query sorts them in
// descending order. With no year at all SetYear gets 0.
void TForm770RecH::Open()
{
    m_dm->CFEser->open();
    // Adding the first item to an empty combo changes its index. Unblocked, that would start a
    // search in the middle of the filling; this way SetYear below runs it once.
    CBEserDichLkp->blockSignals(true);
    CBEserDichLkp->clear();
    for (m_dm->CFEser->first(); !m_dm->CFEser->eof(); m_dm->CFEser->next())
        CBEserDichLkp->addItem(table::Field(m_dm->CFEser, "ESERDICH"));
    CBEserDichLkp->blockSignals(false);
    SetYear(CBEserDichLkp->count() ? CBEserDichLkp->itemText(0).toInt() : 0);
}

// An empty combo gives 0, since toInt returns 0 for text that is no number.
int TForm770RecH::Year() const { return CBEserDichLkp->currentText().trimmed().toInt(); }

// Selects the year, finds out whether it is the current one, then searches. The order matters:
// CondizioneRicerca reads the year from the combo, and abilitaPulsanti needs both m_currentYear
// and the freshly opened list.
void TForm770RecH::SetYear(int year)
{
    CBEserDichLkp->blockSignals(true);
    // A year missing from the list gives index -1, which leaves nothing selected, and Year() then
    // returns 0.
    CBEserDichLkp->setCurrentIndex(CBEserDichLkp->findText(QString::number(year)));
    CBEserDichLkp->blockSignals(false);
    QSqlQuery q(QSqlDatabase::database(m_dm->Session()->connectionName()));
    q.prepare(L("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'ESERCORSO'"));
    q.exec();
    // Compared as text after trimming, so " 2024" counts as 2024. If the option has no row or the
    // query fails, next() is false, the year does not count as current, and inserting, changing
    // and exporting stay disabled.
    m_currentYear = q.next() && q.value(0).toString().trimmed() == QString::number(year);
    CondizioneRicerca();
    abilitaPulsanti();
}

// Binds the year and the three search texts and opens the list again. The texts combine with AND,
// so each one filled narrows the result. "rossi" is bound as ROSSI and finds a value such as ROSSI
// MARIO, because the text may stand anywhere in the value.
void TForm770RecH::CondizioneRicerca()
{
    TCVOraQuery* q = m_dm->CF770RecH;
    // the text itself, upper-cased; never null, so that an empty one finds everything
    const auto like = [](controls::TCVEdit* e) {
        const QString t = e->GetText().trimmed().toUpper();
        return t.isEmpty() ? QStringLiteral("") : t;
    };
    q->close();
    q->paramByName(L("ESERDICH")).setValue(Year());
    q->paramByName(L("CFS001")).setValue(like(EdtCFS001Lkp));
    q->paramByName(L("DES002")).setValue(like(EdtDes002Lkp));
    q->paramByName(L("DES003")).setValue(like(EdtDes003Lkp));
    q->open();
}

// The one way into a mode while the form is in use. If the rights don't allow it, nothing changes
// and the result is false. If the lock is refused, the form falls back to the list, also with
// false. A caller that goes on to edit has to check the result.
bool TForm770RecH::ImpostaModo(const QString& mode)
{
    // Either the right to modify or the right to delete opens the edit mode, because Cancella
    // works from inside it.
    if ((mode == table::ModeInserimento && !m_insert) || (mode == table::ModeModifica && !m_modify && !m_delete))
        return false;
    m_mode = mode;
    // An edit needs the record locked first. With a lock already held none is asked for again, so
    // setting the same mode twice does not lock twice.
    if (mode == table::ModeModifica && !m_locked && !lock())
        m_mode = ModeViste;
    StatusBar->Panel(2)->setText(m_mode);
    const bool list = m_mode == ModeViste;
    // One page is visible at a time: the list in ModeViste, the detail page in the other modes.
    Pages->setTabVisible(0, list);
    Pages->setTabVisible(1, !list);
    Pages->setCurrentIndex(list ? 0 : 1);
    const bool editing = m_mode == table::ModeInserimento || m_mode == table::ModeModifica;
    for (QWidget* w : std::as_const(m_controls))
        w->setEnabled(editing);
    // While a record is edited the list must not move off it, since the lock and m_id belong to
    // that row.
    DBGrid->setEnabled(m_mode != table::ModeModifica);
    abilitaPulsanti();
    // False when the lock was refused and the mode became ModeViste instead of the one asked for.
    return m_mode == mode;
}

// Works out each button from the mode, the rights and the year. It has to run again whenever one
// of these changes, or when the list goes from empty to filled, because Modifica needs a row.
void TForm770RecH::abilitaPulsanti()
{
    const bool editing = m_mode == table::ModeInserimento || m_mode == table::ModeModifica;
    const bool browsing = m_mode == ModeViste || m_mode == table::ModeRicerca;
    btnLookUp->setEnabled(m_read && !editing);
    btnLookUp->setText(m_mode == ModeViste ? tr("Visualizza") : tr("Ricerche"));
    BtnInserimento->setEnabled(m_insert && browsing && m_currentYear);
    BtnModifica->setEnabled(m_modify && browsing && m_currentYear && !m_dm->CF770RecH->isEmpty());
    // Deleting is offered while editing, when the lock on the record is held.
    BtnCancella->setEnabled(m_delete && m_mode == table::ModeModifica);
    BtnConferma->setEnabled(editing);
    BtnAnnulla->setEnabled(editing);
    BtnExport->setEnabled(m_currentYear);
    // Has to come after the buttons are set, because each menu command copies the state of its
    // button.
    for (const auto& [action, button] : m_menuCommands)
        action->setEnabled(button->isEnabled());
    abilitaNavigazione();
}

// Puts readable titles on the fields of the list query, from a few names of its own and then from
// the captions in kBoxes. findField gives null for a column the query doesn't return, and such a
// column is skipped.
void TForm770RecH::titoliColonne()
{
    TCVOraQuery* q = m_dm->CF770RecH;
    const std::pair<const char*, const char*> own[] = {{"ID770RECH", QT_TR_NOOP("Progressivo")},
                                                       {"ESERDICH", QT_TR_NOOP("Anno Dich.")},
                                                       {"CODTIPOPER", QT_TR_NOOP("Tipo operazione")}};
    for (const auto& [column, title] : own)
        if (TField* f = q->findField(L(column)))
            f->setDisplayLabel(tr(title));
    for (const BoxDef& b : kBoxes)
        if (b.kind != BoxKind::Blank)
            if (TField* f = q->findField(L(b.column)))
                f->setDisplayLabel(tr(b.caption));
}

void TForm770RecH::abilitaNavigazione()
{
    // The data set's signals and the mode changes both lead here; without the buttons there is
    // nothing to set.
    if (!btnFirst)
        return;
    TCVOraQuery* q = m_dm->CF770RecH;
    // While a record is inserted or changed, moving is switched off so that the input stays tied
    // to its row.
    const bool moving = m_mode != table::ModeInserimento && m_mode != table::ModeModifica && q->active() && !q->isEmpty();
    // Row numbers count from 1. On row 5 of 5, first and previous are enabled and next and last
    // are not; with a single row none of the four is.
    const int at = moving ? q->recNo() : 0, count = moving ? q->recordCount() : 0;
    btnFirst->setEnabled(moving && at > 1);
    btnPrior->setEnabled(moving && at > 1);
    btnNext->setEnabled(moving && at < count);
    btnLast->setEnabled(moving && at < count);
}

// Moves the list, and when the detail page is showing, loads the new row into it. In ModeViste the
// grid follows the data set by itself, so no load is needed.
void TForm770RecH::Naviga(int step)
{
    if (!movements::form::MoveList(m_dm->CF770RecH, step, btnFirst, btnPrior, btnNext, btnLast))
        return;
    if (m_mode != ModeViste)
        CaricaRecordH();
    abilitaNavigazione();
}

// Returns true when the user has chosen a row, on which the list then stands. The grid is hidden
// meanwhile because the find form works on the same data source.
bool TForm770RecH::CercaRecordH()
{
    if (!btnLookUp->isEnabled())
        return false;
    DBGrid->hide();
    table::TPar par;
    const bool chosen = table::ShowLookUp(this, par, m_dm->DS770RecH, m_caption, m_user);
    DBGrid->show();
    return chosen;
}

QString TForm770RecH::currentId() const
{
    return table::Field(m_dm->CF770RecH, "ID770RECH").trimmed();
}

// Asks the database to lock the current row for this session. TMSLOCK is passed as the list read
// it. m_id is noted before the call, as release, the update and the delete refer to it later. An
// empty or closed list can't be locked.
bool TForm770RecH::lock()
{
    TCVOraQuery* q = m_dm->CF770RecH;
    if (!q->active() || q->isEmpty())
        return false;
    m_id = currentId();
    QStringList args { m_id, QString::number(Year()), GetSessionCode(), table::Field(q, "TMSLOCK"),
        QStringLiteral("?") };
    m_locked = CallStoredFunction(SharedProc(), kPk, QStringLiteral("fnCF770RECHRLkDph"), args);
    return m_locked;
}

// Does nothing when no lock is held, so it may be called after an insert as well as after an edit.
// The flag is cleared whatever the function returns, and a second call has no effect.
void TForm770RecH::release()
{
    if (!m_locked)
        return;
    QStringList args{m_id, QString::number(Year()), GetSessionCode()};
    CallStoredFunction(SharedProc(), kPk, QStringLiteral("fnCF770RECHRls"), args);
    m_locked = false;
}

// Switches between the list and the detail page. In the insert and edit modes neither branch
// applies, so input in progress stays untouched.
void TForm770RecH::Visualizza()
{
    if (m_mode == ModeViste) {
        if (m_dm->CF770RecH->isEmpty())
            return;
        // The mode is set before loading, so the controls are already disabled for viewing when
        // the values arrive.
        ImpostaModo(table::ModeRicerca);
        CaricaRecordH();
    } else if (m_mode == table::ModeRicerca) {
        ImpostaModo(ModeViste);
    }
}

// Copies the current row into the controls, each kind with its own conversion. It is skipped
// during an insert, where it would overwrite what the user has typed. Without a row it clears the
// page, so that no values of an earlier record stay visible.
void TForm770RecH::CaricaRecordH()
{
    if (m_mode == table::ModeInserimento)
        return;
    TCVOraQuery* q = m_dm->CF770RecH;
    if (!q->active() || q->isEmpty()) {
        PulisciRecordH();
        return;
    }
    // Keeps the record's number apart from the list's position; UpdArgs and Cancella use it as the
    // record to write.
    m_id = currentId();
    for (const BoxDef& b : kBoxes) {
        if (b.kind == BoxKind::Blank)
            continue;
        const QString v = table::Field(q, b.column).trimmed();
        QWidget* w = Control(L(b.column));
        switch (b.kind) {
        case BoxKind::Edit: qobject_cast<controls::TCVEdit*>(w)->SetText(v); break;
        case BoxKind::Date: {
            // The first ten characters hold the date in ISO form, with or without a time after it:
            // 1970-05-31T00:00:00 is shown as 31/05/1970. An empty or unreadable value leaves the
            // box empty.
            const QDate d = QDate::fromString(v.left(10), Qt::ISODate);
            qobject_cast<controls::TCVEdit*>(w)->SetText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString());
            break;
        }
        case BoxKind::Amount: qobject_cast<controls::TCVCurrencyEdit*>(w)->SetValue4(q->fieldByName(L(b.column))->value().toLongLong() * 100); break;
        case BoxKind::Check: qobject_cast<QCheckBox*>(w)->setChecked(v == QLatin1String("1")); break;
        // The letter's position in kReasons is the item's index, so G selects item 5.
        case BoxKind::Reason: qobject_cast<QComboBox*>(w)->setCurrentIndex(int(QString::fromLatin1(kReasons).indexOf(v))); break;
        default: {
            auto* c = qobject_cast<QComboBox*>(w);
            // The stored code is the index, so "08" and "8" both select item 8 of the regions.
            // Text that is no number, or a code beyond the last item, falls back on the empty
            // item: the events have five items, so 5 gives 0.
            c->setCurrentIndex(IsNumerico(v) && v.toInt() < c->count() ? v.toInt() : 0);
        }
        }
    }
}

// Goes by the type of the control rather than the kind of the box, so the four combo kinds share
// one branch. For the payment reason, index 0 is the letter A, since that combo has no empty item.
void TForm770RecH::PulisciRecordH()
{
    for (const BoxDef& b : kBoxes) {
        QWidget* w = Control(L(b.column));
        if (auto* e = qobject_cast<controls::TCVEdit*>(w))
            e->SetText(QString());
        else if (auto* a = qobject_cast<controls::TCVCurrencyEdit*>(w))
            a->SetValue4(0);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            c->setCurrentIndex(0);
        else if (auto* x = qobject_cast<QCheckBox*>(w))
            x->setChecked(false);
    }
}

// New certificates belong to the current year alone. The page is cleared first, because viewing a
// record leaves its values in the controls.
void TForm770RecH::Inserimento()
{
    if (!m_currentYear)
        return;
    PulisciRecordH();
    ImpostaModo(table::ModeInserimento);
}

// The values are loaded again after the lock is taken, so the page shows the locked row even if
// the user comes straight from the list. When the lock or the right is refused nothing is loaded
// and the result is false.
bool TForm770RecH::Modifica()
{
    if (!m_currentYear || !ImpostaModo(table::ModeModifica))
        return false;
    CaricaRecordH();
    return true;
}

// Turns the controls into the texts the stored functions expect, one per entry of kBoxes and in
// that order. "No choice" differs by kind: the events send 0, whereas the region and the other
// sums send an empty text.
QStringList TForm770RecH::values() const
{
    QStringList v;
    for (const BoxDef& b : kBoxes) {
        QWidget* w = Control(L(b.column));
        switch (b.kind) {
        // Adds an empty argument to hold the place; skipping it would move the later values up by
        // one.
        case BoxKind::Blank: v << QString(); break;
        case BoxKind::Edit:
        case BoxKind::Date: {
            const QString t = qobject_cast<controls::TCVEdit*>(w)->GetText().trimmed();
            // A date without a single digit counts as empty, so separators left alone in the box,
            // such as "/  /", are not sent as a date.
            v << (b.kind == BoxKind::Date && !t.contains(QRegularExpression(QStringLiteral("\\d"))) ? QString() : t);
            break;
        }
        case BoxKind::Amount: v << controls::TCVCurrencyEdit::PlainNumber(qobject_cast<controls::TCVCurrencyEdit*>(w)->GetValue4()); break;
        case BoxKind::Check: v << (qobject_cast<QCheckBox*>(w)->isChecked() ? QStringLiteral("1") : QStringLiteral("0")); break;
        // The reverse of the lookup in CaricaRecordH: index 5 becomes G again. qMax keeps the
        // subscript from going below zero when nothing is selected.
        case BoxKind::Reason: v << QString(QLatin1Char(kReasons[qMax(0, qobject_cast<QComboBox*>(w)->currentIndex())])); break;
        case BoxKind::Events: v << QString::number(qMax(0, qobject_cast<QComboBox*>(w)->currentIndex())); break;
        default: {
            const int i = qobject_cast<QComboBox*>(w)->currentIndex();
            v << (i > 0 ? QString::number(i) : QString());
        }
        }
    }
    return v;
}

QStringList TForm770RecH::InsArgs() const { return values() << GetSessionCode() << QStringLiteral("?") << QStringLiteral("?"); }

// The update names its record first, by number and year, which an insert can't do yet. The + binds
// tighter than <<, so the session code is appended after the values.
QStringList TForm770RecH::UpdArgs() const
{
    return QStringList{m_id, QString::number(Year())} + values() << GetSessionCode();
}

// Checks the required boxes, writes, and then shows the record for viewing. The form leaves the
// insert or edit mode only after the database has accepted the write.
bool TForm770RecH::Conferma()
{
    if (m_mode != table::ModeInserimento && m_mode != table::ModeModifica)
        return false;
    if (!table::CheckMandatoryEdits(this))
        return false;
    const bool inserting = m_mode == table::ModeInserimento;
    QStringList args = inserting ? InsArgs() : UpdArgs();
    // a refused write keeps what was typed, the mode and the lock
    if (!CallStoredFunction(SharedProc(), kPk,
            inserting ? QStringLiteral("fnCF770RECHIns") : QStringLiteral("fnCF770RECHUpd"), args))
        return false;
    m_locked = false; // the update released it
    // The list is read again before the detail page is loaded, because CaricaRecordH takes its
    // values from the list and would otherwise show the old ones.
    table::RefreshKeepingPosition(m_dm->CF770RecH);
    ImpostaModo(table::ModeRicerca);
    CaricaRecordH();
    return true;
}

// Drops the input after a confirmation. An edit goes back to viewing the same record, and an
// insert, which has no record to show, goes back to the list.
bool TForm770RecH::Abbandona()
{
    if (m_mode != table::ModeInserimento && m_mode != table::ModeModifica)
        return false;
    if (ShowMsgDlg(m_caption, tr("Annullare l'operazione in corso ?"), IconWarning, BtnOk | corvan::BtnAnnulla) != ResultOk)
        return false;
    if (m_mode == table::ModeModifica) {
        // The lock is given back first; loading the row again then replaces what was typed with
        // the stored values.
        release();
        ImpostaModo(table::ModeRicerca);
        CaricaRecordH();
    } else {
        table::RefreshKeepingPosition(m_dm->CF770RecH);
        ImpostaModo(ModeViste);
    }
    return true;
}

// Works from the edit mode, where the lock is held, and asks before deleting. The payment reason
// is sent along with the number and the year to tell which row is meant.
bool TForm770RecH::Cancella()
{
    if (m_mode != table::ModeModifica || !m_delete)
        return false;
    if (ShowMsgDlg(m_caption, tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return false;
    // the reason of the row shown, whatever the list shows now
    QStringList args { m_id, QString::number(Year()), table::Field(m_dm->CF770RecH, "COD016").trimmed(),
        GetSessionCode() };
    if (!CallStoredFunction(SharedProc(), kPk, QStringLiteral("fnCF770RECHDel"), args))
        return false;
    // The flag is cleared without calling release, since the locked row no longer exists.
    m_locked = false;
    table::RefreshKeepingPosition(m_dm->CF770RecH);
    ImpostaModo(ModeViste);
    return true;
}

// Exports the year's declaration as a text file. A stored function stages the lines in CTTRACCIATI
// under the session's code, the lines are read into memory, and the user then picks a file to
// write. The result is true once the file is written; a cancelled dialog gives false without a
// message.
bool TForm770RecH::GeneraTracciato()
{
    QStringList args{QString::number(Year()), GetSessionCode()};
    // a failed generation opens no dialog
    if (!CallStoredFunction(SharedProc(), kPk, QStringLiteral("fnCreateFile770"), args))
        return false;
    const qint64 session = GetSessionCode().toLongLong();
    // however the export ends, the session's lines of the file go: a new export stages them afresh
    const auto clear = qScopeGuard([this, session] {
        for (const char* kind : kFileKinds)
            datafiles::ClearStagedKind(m_dm->Session(), L(kind), session);
    });
    // the 770's own records only: other files of the session stage their lines in the same table
    QStringList kinds;
    // Builds the quoted list for IN, here 'A7', 'B7', 'H7', 'J7', 'Z7'. The kinds are constants of
    // this file, which is why they can go into the text while the session code is bound as a
    // parameter.
    for (const char* kind : kFileKinds)
        kinds << QLatin1Char('\'') + L(kind) + QLatin1Char('\'');
    TCVOraQuery staged(m_dm->Session(),
        L("SELECT TRACCIATO, INDTRAC, CODORD, CODSES FROM CTTRACCIATI WHERE CODSES = :CODSES AND INDTRAC IN "
          "(%1) "
          "ORDER BY NUM, NUMDETT, CODORD")
            .arg(kinds.join(L(", "))));
    staged.paramByName(L("CODSES")).setAsInteger(session);
    // The lines are copied out and the query is closed before the file dialog opens, so no cursor
    // stays open while the user decides. A read error is shown and ends the export before a file
    // is touched.
    QStringList file;
    try {
        staged.open();
        staged.fetchAll();
        for (staged.first(); !staged.eof(); staged.next())
            file << staged.fieldValue(L("TRACCIATO")).toString();
        staged.close();
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(m_caption, tr("Lettura delle righe del tracciato non riuscita: %1").arg(e.message()),
            IconError, BtnOk);
        return false;
    }
    const QString path = forms::ChooseSaveFile(
        this, m_caption, QStringLiteral("770Semplificato.txt"), tr("File di testo (*.txt)"));
    // An empty path means the dialog was cancelled. The scope guard above clears the staged lines
    // on this return too.
    if (path.isEmpty())
        return false;
    // Asked before writing, so answering no leaves the existing file as it is.
    if (QFileInfo::exists(path) &&
        ShowMsgDlg(m_caption, tr("Il File %1 esiste già. Sovrascrivere? ").arg(QFileInfo(path).fileName()), IconWarning, BtnSi | BtnNo) !=
            ResultYes)
        return false;
    QString error;
    if (!datafiles::ScriviRigheTracciato(path, file, &error)) {
        ShowMsgDlg(m_caption, error, IconError, BtnOk);
        return false;
    }
    ShowMsgDlg(m_caption, tr("Esportazione completata"), IconInfo, BtnOk);
    return true;
}

// Prints the current certificate or the whole list through a query of its own, so the list keeps
// its rows and position. Nothing to print gives a message, and a template that can't be loaded
// gives false.
bool TForm770RecH::StampaCertificazioni(bool all)
{
    // "Tutti" prints the list's rows, under the list's own condition and values; the list keeps them
    const QString id = currentId();
    if (!all && id.isEmpty()) {
        ShowMsgDlg(m_caption, tr("Dati non trovati"), IconWarning, BtnOk);
        return false;
    }
    // The flag is inverted: the argument asks for one percipient, `all` for the opposite. The
    // parameters bound below have to match the variant chosen here.
    TCVOraQuery rows(m_dm->Session(), TDM770RecH::CertificatesSql(!all));
    if (all) {
        // The values come from the list's parameters and not from the search boxes, so the print
        // covers the rows on screen even if a box has been changed since.
        for (const char* column : { "ESERDICH", "CFS001", "DES002", "DES003" })
            rows.paramByName(L(column)).setValue(m_dm->CF770RecH->paramByName(L(column)).value());
    } else {
        rows.paramByName(L("ESERDICH")).setValue(Year());
        rows.paramByName(L("ID770RECH")).setValue(id.toLongLong());
    }
    rows.open();
    if (rows.isEmpty()) {
        ShowMsgDlg(m_caption, tr("Dati non trovati"), IconWarning, BtnOk);
        return false;
    }
    std::shared_ptr<report::ReportDefinition> t = print::LoadFormTemplate(this, L("RptCertLavAut.rtm"), QLatin1Char('0'), false);
    if (!t)
        return false;
    report::ReportRunner runner(t);
    // `rows` is a local handed over by address, as is the pipeline itself; both stay alive until
    // Show770 has returned.
    report::DataSetPipeline pipeline(L("DBReport"), &rows);
    runner.setPipeline(&pipeline);
    // the year of the declaration, not a year fixed in the template
    runner.setParameter(L("ANNO"), report::Value(Year()));
    QSqlQuery agent(QSqlDatabase::database(m_dm->Session()->connectionName()));
    agent.exec(L("SELECT CFSSOGGDICH FROM CF770RECB"));
    // Without a row in CF770RECB the parameter is an empty text, and the print goes on.
    runner.setParameter(L("CFSOSTITUTO"), report::Value(agent.next() ? agent.value(0).toString() : QString()));
    // Changes the definition the runner was created with, so it has to come before the report is
    // shown.
    Heading770(*t);
    return Show770(runner, m_caption, this, s_printHook);
}

// Outside the insert and edit modes the form may close without a question. Otherwise the user has
// to accept losing the input, and the lock is then released; after an insert there is none, and
// release does nothing.
bool TForm770RecH::mayClose()
{
    if (m_mode != table::ModeInserimento && m_mode != table::ModeModifica)
        return true;
    if (ShowMsgDlg(m_caption, tr(" Annullare l'operazione in corso ?"), IconWarning, BtnOk | corvan::BtnAnnulla) != ResultOk)
        return false;
    release();
    // QDialog::closeEvent calls reject() on a visible dialog, which comes back here. With the mode
    // already reset, the second pass does not ask again.
    m_mode = ModeViste;
    return true;
}

// The Esc key and the menu's exit command both arrive here, so they can't skip the question about
// unsaved input.
void TForm770RecH::reject()
{
    if (mayClose())
        QDialog::reject();
}

// An ignored event keeps the window open. The data sets are closed after the user has agreed,
// because the form goes on using them if the answer is no.
void TForm770RecH::closeEvent(QCloseEvent* event)
{
    if (!mayClose()) {
        event->ignore();
        return;
    }
    m_dm->CF770RecH->close();
    m_dm->CFEser->close();
    QDialog::closeEvent(event);
}

// Qt sends LanguageChange when a translator is installed or removed, so the texts follow while the
// form is open.
void TForm770RecH::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Sets the texts again in the current language. It serves both the first filling at the end of the
// constructor and later changes of language, so it must not add items or widgets.
void TForm770RecH::retranslateUi()
{
    RetranslateCaptions(this);
    // The property holds the source text, not the translated one, so tr can look it up again after
    // several changes of language. Buttons without the property are left alone.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->property("caption").isValid())
            b->setText(tr(b->property("caption").toString().toUtf8().constData()));
    // Has to follow the loop, which has just given this button its fixed caption "Visualizza";
    // outside the list mode it reads "Ricerche".
    btnLookUp->setText(m_mode == ModeViste ? tr("Visualizza") : tr("Ricerche"));
    Pages->setTabText(0, tr("Dati Generali "));
    Pages->setTabText(1, tr("Dati relativi ai Percipienti"));
    // Each label is found by the name build gave it, "Lbl" plus the control's name, so the two
    // places must use the same pattern.
    for (const BoxDef& b : kBoxes)
        if (b.kind != BoxKind::Blank)
            if (auto* l = findChild<QLabel*>(QStringLiteral("Lbl") + L(b.name)))
                l->setText(tr(b.caption));
    const std::pair<QComboBox*, std::span<const char* const>> lists[]
        = { { Combo("COD013"), kEventTexts }, { Combo("COD023"), kOtherSumsTexts } };
    for (const auto& [c, texts] : lists) {
        // Item 0 is the empty choice, so text i goes to item i + 1: the event "1 - ..." becomes
        // item 1, the index that is saved as its code.
        for (std::size_t i = 0; i < texts.size(); ++i)
            c->setItemText(int(i) + 1, tr(texts[i]));
        // The open list is made as wide as its longest text. It is measured after the texts are
        // set, because a translation changes the width.
        c->view()->setMinimumWidth(c->view()->sizeHintForColumn(0));
    }
    // The region and reason items are added in build, so only the width of their open lists is set
    // here.
    for (const char* column : { "COD010", "COD016" })
        Combo(column)->view()->setMinimumWidth(Combo(column)->view()->sizeHintForColumn(0));
}

} // namespace corvan::withholding
