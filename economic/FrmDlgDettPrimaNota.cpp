/*
 * Lets the user enter or change the lines of a journal entry, and shows the financial movement
 * behind an entry. The entry dialog turns ledger, account, amount and side into the argument list
 * of a stored function; when changing a line it first loads it from the open data sets of
 * TDMEconomica and checks the amount against its cost-centre splits. The movement dialog works
 * from a phase number between 1 and 10, which picks a row of kPhases and through it the tables,
 * columns and titles. Its constructor builds the panels, captions them, then runs the queries, an
 * order the code needs because the later steps use the labels made earlier.
 */
#include "economic/FrmDlgDettPrimaNota.h"

#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "economic/AccountChoice.h"
#include "economic/DMEconomica.h"
#include "economic/FramePrimaNotaCdC.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace corvan::economic {

namespace {

// Takes a plain pointer, not just a literal, so that the table and column names held in the
// structs below can go through it too.
QString L(const char* s) { return QString::fromUtf8(s); }
const QString kModifica = QStringLiteral("MODIFICA");

} // namespace

// The dialog lives for this call alone; its result is the code passed to done(), 1 both for a
// changed line and for "Esci".
int TFormDlgDettPrimaNota::ShowForm(QString& entryId, const QString& lineId, const QString& mode)
{
    TFormDlgDettPrimaNota dialog(entryId, lineId, mode);
    return dialog.run();
}

// Builds the widgets first, then loads by mode: an insertion starts from cleared fields with the
// cost centres hidden, a change reads the line from the shared data set. If the line can't be
// located there, neither branch runs and the fields keep their initial state.
TFormDlgDettPrimaNota::TFormDlgDettPrimaNota(const QString& entryId, const QString& lineId, const QString& mode, QWidget* parent)
    : TAttributeDialog(QStringLiteral("FormDlgDettPrimaNota"), parent), m_entry(entryId.trimmed()), m_line(lineId.trimmed()), m_mode(mode)
{
    TDMEconomica* dm = TDMEconomica::instance();
    auto* root = new QVBoxLayout(this);
    m_box = new QGroupBox(this);
    m_box->setObjectName(L("GBDettaglio"));
    auto* v = new QVBoxLayout(m_box);
    Conti = new TAccountChoice(dm ? dm->Session() : nullptr, m_box);
    Conti->setObjectName(L("Conti"));
    v->addWidget(Conti);
    auto* h = new QHBoxLayout;
    m_amountLabel = new QLabel(m_box);
    h->addWidget(m_amountLabel);
    EdtImporto = new controls::TCVCurrencyEdit(m_box);
    EdtImporto->setObjectName(L("EdtImporto"));
    EdtImporto->SetMandatory(true);
    h->addWidget(EdtImporto);
    RGSegno = new controls::TCVRadioGroup(m_box);
    RGSegno->setObjectName(L("RGSegno"));
    // Values run parallel to the captions set in retranslateUi: the first button stands for "D",
    // the second for "A". The stored value therefore doesn't depend on the language shown.
    RGSegno->Values = {L("D"), L("A")};
    RGSegno->SetColumns(2);
    h->addWidget(RGSegno);
    v->addLayout(h);
    root->addWidget(m_box);
    PCCentri = new QTabWidget(this);
    PCCentri->setObjectName(L("PCCentri"));
    FramePNotaCdC1 = new TFramePNotaCdC(PCCentri);
    FramePNotaCdC1->setObjectName(L("FramePNotaCdC1"));
    FramePNotaCdC2 = new TFramePNotaCdC(PCCentri);
    FramePNotaCdC2->setObjectName(L("FramePNotaCdC2"));
    PCCentri->addTab(FramePNotaCdC1, QString());
    PCCentri->addTab(FramePNotaCdC2, QString());
    root->addWidget(PCCentri, 1);
    addButtons(root);
    // Cuts the connections already made from this button to the dialog, so that a click runs
    // Conferma alone. It has to follow addButtons and precede the connect below, which it would
    // otherwise remove as well.
    disconnect(BtnConferma, nullptr, this, nullptr);
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    BtnEsci = new QPushButton(this);
    BtnEsci->setObjectName(L("BtnEsci"));
    BtnEsci->setAutoDefault(false);
    // Lines entered earlier are already written by then, so leaving reports 1 like a change and
    // not 2 like a cancel.
    connect(BtnEsci, &QPushButton::clicked, this, [this] { done(1); });
    // Relies on the button row being the last item of the root layout at this moment. Adding a
    // widget between addButtons and this line would make layout() return null here; that is why
    // the status bar is added afterwards.
    root->itemAt(root->count() - 1)->layout()->addWidget(BtnEsci);
    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->setObjectName(L("StatusBar"));
    StatusBar->AddPanel(QString(), 120);
    StatusBar->AddPanel(QString(), 200);
    StatusBar->AddPanel(L("Modo"), 120);
    StatusBar->Panel(2)->setText(mode);
    // one line high: the room the hidden centres leave goes to the fields, not to the panels
    StatusBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    root->addWidget(StatusBar);

    // Runs after the tabs and BtnEsci exist, because it sets their texts.
    retranslateUi();
    const bool modify = mode == kModifica;
    // "Esci" ends a series of insertions; a change ends with the confirm or cancel button instead.
    BtnEsci->setEnabled(!modify);
    PCCentri->setVisible(false);
    // the sibling product's split only where the management form linked it
    const bool zorak = dm && !dm->SchemaZorak().isEmpty();
    PCCentri->setTabVisible(1, zorak);
    if (!modify) {
        clearFields();
    } else if (dm && dm->CEDettPrimaNota->active() && dm->CEDettPrimaNota->locate(L("IDRIGHEPRINOT"), m_line.toLongLong())) {
        // The locate in the condition has placed the shared data set on this line, so the fields
        // below are read from the right record.
        TCVOraQuery* d = dm->CEDettPrimaNota;
        const auto text = [d](const char* f) { return d->fieldByName(L(f))->asString().trimmed(); };
        Conti->ShowLine(text("MASTRO"), text("CONTO"), text("CAPOMASTRO"), text("CAPOCONTO"));
        // A line holds its amount in one of two columns, and the flag says which. With FLIMPORTO
        // "A" the amount comes from IMPORTOAVERE and the second button is chosen; with another
        // value it comes from IMPORTODARE and the first one is.
        const bool credit = text("FLIMPORTO") == QLatin1String("A");
        EdtImporto->SetAmount(d->fieldByName(credit ? L("IMPORTOAVERE") : L("IMPORTODARE"))->asAmount());
        RGSegno->SetValue(credit ? L("A") : L("D"));
        // The first argument numbers the split, 0 for the body's centres and 1 for the linked
        // product's, the same numbers Conferma passes to SumOfLine.
        FramePNotaCdC1->Bind(0, dm->DSPriNotCdC, dm->DSDettPrimaNota);
        if (!dm->CEPriNotCdC->active())
            dm->CEPriNotCdC->open();
        if (zorak) {
            FramePNotaCdC2->Bind(1, dm->DSPriNotCdCZORAK, dm->DSDettPrimaNota);
            if (!dm->CEPriNotCdCZORAK->active())
                dm->CEPriNotCdCZORAK->open();
        }
        FramePNotaCdC1->Total();
        FramePNotaCdC2->Total();
        // the tabs show for a line on an economic ledger (the tab widget shows the page in front)
        FramePNotaCdC1->ShowByLine();
        PCCentri->setVisible(!FramePNotaCdC1->isHidden());
        TFramePNotaCdC::SetEditable(true);
    }
    // The dialog isn't on screen yet, so isVisible() would be false in both cases;
    // isVisibleTo(this) tells whether the tabs will show once it is. The height is 480 with them
    // and 260 without.
    resize(640, PCCentri->isVisibleTo(this) ? 480 : 260);
}

// Serves both the first blank line and the one after each insertion. The side goes back to "D" and
// the focus to the ledger, ready for the next line to be typed.
void TFormDlgDettPrimaNota::clearFields()
{
    Conti->Clear();
    EdtImporto->SetAmount(Amount());
    RGSegno->SetValue(L("D"));
    Conti->CBMastro->setFocus();
}

// Checks the fields, builds one argument list for both sides of the line, then inserts or updates.
// An insertion keeps the dialog open for the next line, while a successful update closes it; the
// return value tells whether the server call succeeded.
bool TFormDlgDettPrimaNota::Conferma()
{
    const Amount amount = EdtImporto->GetAmount();
    // A zero amount counts as missing, so a line can't be confirmed without a figure.
    if (Conti->Ledger().isEmpty() || Conti->Account().isEmpty() || amount.isZero() || RGSegno->GetValue().isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Errore.Dati obbligatori non inseriti o errati."), IconInfo, BtnOk);
        return false;
    }
    const bool modify = m_mode == kModifica;
    TDMEconomica* dm = TDMEconomica::instance();
    // what is split over real centres, in either split, bounds the line; centre "0" only holds the rest
    const bool zorak = dm && !dm->SchemaZorak().isEmpty();
    // Compared in cents to avoid rounding. If 100.00 is already split over real centres, SumOfLine
    // gives 10000 and an amount of 80.00 (8000) is refused, while 100.00 or more passes. A new
    // line has no split yet and skips the check.
    if (modify && (amount.cents() < TFramePNotaCdC::SumOfLine(0, m_line, false) ||
                   (zorak && amount.cents() < TFramePNotaCdC::SumOfLine(1, m_line, false)))) {
        ShowMsgDlg(windowTitle(), tr("Errore. Il totale sui dettagli risulta maggiore dell'importo del dettaglio di prima nota"), IconInfo, BtnOk);
        return false;
    }
    const bool debit = RGSegno->GetValue() == QLatin1String("D");
    const QString ledger = Conti->Ledger(), account = Conti->StoredAccount(), value = amount.toWireText(), zero = L("0");
    // Debit ledger, account and amount come first, then the same three for credit, then the
    // session code. The unused side gets empty texts and a "0" amount: a debit line of 50 sends
    // its ledger, account and 50, then empty, empty, "0". The order is positional for both stored
    // functions, so a change here affects insertion and update alike.
    QStringList sides{debit ? ledger : QString(), debit ? account : QString(), debit ? value : zero,
                      debit ? QString() : ledger, debit ? QString() : account, debit ? zero : value, GetSessionCode()};
    // Without the data module the call goes through the dialog's own procedure object.
    TCVStoredProc* p = dm ? dm->Proc() : proc();
    if (!modify) {
        // An insertion identifies the entry alone, whereas the update below puts the line id
        // before it and the line's number after it.
        QStringList args = QStringList{m_entry} + sides;
        const bool ok = CallStoredFunction(p, L("pkEcon"), L("fnCERighePriNotIns"), args);
        if (ok && dm && dm->CEDettPrimaNota->active())
            dm->CEDettPrimaNota->refresh();
        // the next line starts blank, also after a refusal the server explained
        clearFields();
        emit LineWritten();
        return ok;
    }
    // The element number isn't editable here, so it is read back from the data set and sent
    // unchanged. It stays empty when the line can't be located.
    QString number;
    if (dm && dm->CEDettPrimaNota->active() && dm->CEDettPrimaNota->locate(L("IDRIGHEPRINOT"), m_line.toLongLong()))
        number = dm->CEDettPrimaNota->fieldByName(L("NUMELEM"))->asString();
    QStringList args = QStringList{m_line, m_entry, number} + sides;
    // On failure the dialog stays open with the typed values, so the user can correct them and
    // confirm again.
    if (!CallStoredFunction(p, L("pkEcon"), L("fnCERighePriNotUpd"), args))
        return false;
    done(1);
    return true;
}

void TFormDlgDettPrimaNota::retranslateUi()
{
    // The base class runs first, so texts set below win over those it may set for the same
    // widgets.
    TAttributeDialog::retranslateUi();
    setWindowTitle(tr("Dettaglio di Prima Nota"));
    m_box->setTitle(tr(" Dettaglio di Prima Nota "));
    m_amountLabel->setText(tr("Importo Finanziario"));
    RGSegno->SetItems({tr("Dare"), tr("Avere")});
    BtnEsci->setText(tr("Esci"));
    PCCentri->setTabText(0, tr("Centri di Costo CORVAN"));
    PCCentri->setTabText(1, tr("Centri di Costo ZORAK"));
}

// --- the source movement ---------------------------------------------------------------------------------

namespace {

// Names the tables and columns of one kind of movement, so that a single query text serves four
// kinds. The key joins head and detail, and the detail key tells apart the details under one head.
// The strings go into SQL as they are and must match the schema.
struct Family {
    const char* head;
    const char* detail;
    const char* key;
    const char* detailKey;
    const char* number;
    const char* date;
};

const Family kAssessment{"CFACCERTAMENTI", "CFDETTACCERTAMENTI", "IDACC", "NUMDETTACC", "NUMACC", "DTAACC"};
const Family kCollection{"CFREVERSALI", "CFDETTREVERSALI", "IDREV", "NUMDETTREV", "NUMREV", "DTAREV"};
const Family kCommitment{"CFIMPEGNI", "CFDETTIMPEGNI", "IDIMP", "NUMDETTIMP", "NUMIMP", "DTAIMP"};
const Family kPayment{"CFMANDATI", "CFDETTMANDATI", "IDMAND", "NUMDETTMAND", "NUMMAND", "DTAMAND"};

// A language column of `alias` in the four languages, joined by the separator of VWSELSEPARAT `sp`.
QString MlColumn(const char* column, const char* alias)
{
    // For column DESSEZ and alias z this gives COALESCE(z.DESSEZ, '') || sp.SEPARAT ||
    // COALESCE(z.DESSEZ__1, '') and so on up to __3. COALESCE keeps a place for a missing
    // translation, so the four parts hold their order. The query must bring in VWSELSEPARAT under
    // the alias sp, or the text won't parse.
    QStringList parts;
    for (const char* suffix : {"", "__1", "__2", "__3"})
        parts << L("COALESCE(%1.%2%3, '')").arg(L(alias), L(column), L(suffix));
    return parts.join(L(" || sp.SEPARAT || "));
}

// the chapter as "UEB chapter/article", then its description; the centre's name
const QString kChapterSql = QStringLiteral("SELECT COALESCE(p.UEB, '') || ' ' || CAST(p.CAP AS VARCHAR(12)) || '/' || CAST(p.ART AS VARCHAR(12)) AS T, "
                                           "a.DESANAGRCAP AS D FROM CFCAPITOLIPEG p LEFT JOIN CFANAGRAFICACAPITOLI a ON a.APP = p.APP "
                                           "AND a.CAP = p.CAP AND a.ART = p.ART WHERE p.IDCAPITOLO = :K");
// The lookup queries share a convention: the key is :K, the main text is T, and an optional name
// to show beside it is D. The lookup method depends on these names.
const QString kCentreSql = QStringLiteral("SELECT CODCDC AS T, DESCDC AS D FROM CFCENTRIDICOSTORICAVO WHERE CODCDC = :K");
const QString kCounterpartSql = QStringLiteral("SELECT DENOMINAZIONE AS T FROM VWFRMCFDESANCREDDEB WHERE IDCREDDEB = :K");

QString MovementSql(const Family& f, const QString& condition)
{
    // NUM and DATA are aliases, so the caller reads the same field names for all four families.
    // For payments it selects h.NUMMAND AS NUM and joins CFDETTMANDATI d ON d.IDMAND = h.IDMAND.
    // The condition may use h and d; the join yields a row per matching detail.
    return L("SELECT h.ESER, h.%1 AS NUM, h.%2 AS DATA, h.IDCAPITOLO, d.IDCREDDEB, d.IDATTO, d.CODCDC, d.IMPINI FROM %3 h "
             "JOIN %4 d ON d.%5 = h.%5 WHERE %6")
        .arg(L(f.number), L(f.date), L(f.head), L(f.detail), L(f.key), condition);
}

// Describes how one phase is shown. Where source is null, the entry id is looked for on the
// movement's own detail; otherwise it is looked for on the source row, which then leads to the
// detail.
struct PhaseView {
    const char* title;
    const char* other; // the variation or invoice panel's title
    const Family* family;
    const char* source; // the row of the entry (variations, reversals, invoices)
    const char* sourceAmount; // over the row, alias s
};

// The position is the phase number less one, so rows must not be reordered or inserted in the
// middle. Phases 1 to 5 use assessments and collections, 6 to 10 commitments and payments.
// Elsewhere the code tests 4 and 9 for invoices and above 5 for the creditor caption, and those
// tests must follow any change here. The titles are just marked for translation here and
// translated in retranslateUi.
const PhaseView kPhases[] = {
    {QT_TRANSLATE_NOOP("corvan::economic::TFormDlgDettMovPNot", "ACCERTAMENTO"), nullptr, &kAssessment, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("corvan::economic::TFormDlgDettMovPNot", "ACCERTAMENTO COLLEGATO"),
     QT_TRANSLATE_NOOP("corvan::economic::TFormDlgDettMovPNot", "VARIAZIONE ACCERTAMENTO"), &kAssessment, "CFVARACC", "COALESCE(s.IMPAUMCOMP, 0) - COALESCE(s.IMPDIMCOMP, 0)"},
    {QT_TRANSLATE_NOOP("corvan::economic::TFormDlgDettMovPNot", "REVERSALE"), nullptr, &kCollection, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("corvan::economic::TFormDlgDettMovPNot", "ACCERTAMENTO COLLEGATO"),
     QT_TRANSLATE_NOOP("corvan::economic::TFormDlgDettMovPNot", "FATTURA DI VENDITA"), &kAssessment, "CFFATFIN", "s.IMPFIN"},
    {QT_TRANSLATE_NOOP("corvan::economic::TFormDlgDettMovPNot", "REVERSALE COLLEGATA"),
     QT_TRANSLATE_NOOP("corvan::economic::TFormDlgDettMovPNot", "STORNO REVERSALE"), &kCollection, "CFSTORNIREV", "s.IMPDIMCOMP"},
    {QT_TRANSLATE_NOOP("corvan::economic::TFormDlgDettMovPNot", "IMPEGNO"), nullptr, &kCommitment, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("corvan::economic::TFormDlgDettMovPNot", "IMPEGNO COLLEGATO"),
     QT_TRANSLATE_NOOP("corvan::economic::TFormDlgDettMovPNot", "VARIAZIONE IMPEGNO"), &kCommitment, "CFSTORNIIMP", "s.IMPVAR"},
    {QT_TRANSLATE_NOOP("corvan::economic::TFormDlgDettMovPNot", "MANDATI"), nullptr, &kPayment, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("corvan::economic::TFormDlgDettMovPNot", "IMPEGNO COLLEGATO"),
     QT_TRANSLATE_NOOP("corvan::economic::TFormDlgDettMovPNot", "FATTURA DI ACQUISTO"), &kCommitment, "CFFATFIN", "s.IMPFIN"},
    {QT_TRANSLATE_NOOP("corvan::economic::TFormDlgDettMovPNot", "MANDATO COLLEGATO"),
     QT_TRANSLATE_NOOP("corvan::economic::TFormDlgDettMovPNot", "STORNO MANDATO"), &kPayment, "CFSTORNIMAND", "s.IMPDIMCOMP"},
};

} // namespace

void TFormDlgDettMovPNot::ShowForm(const QString& phase, const QString& entryId)
{
    // A text that isn't a number becomes phase 0, which load() turns away, so the dialog opens
    // without data.
    TFormDlgDettMovPNot dialog(phase.trimmed().toInt(), entryId.trimmed());
    dialog.run();
}

TFormDlgDettMovPNot::TFormDlgDettMovPNot(int phase, const QString& entryId, QWidget* parent)
    : TAttributeDialog(QStringLiteral("FormDlgDettMovPNot"), parent), m_phase(phase), m_entry(entryId)
{
    auto* root = new QVBoxLayout(this);
    const auto label = [this](QWidget* parent, const char* name) {
        auto* l = new QLabel(parent);
        l->setObjectName(L(name));
        return l;
    };
    LblTipoMovimento = label(this, "LblTipoMovimento");
    root->addWidget(LblTipoMovimento);
    GBAltro = new QGroupBox(this);
    GBAltro->setObjectName(L("GBAltro"));
    auto* a = new QGridLayout(GBAltro);
    LblTitoloAltro = label(GBAltro, "LblTitoloAltro");
    LblAltroTipo = label(GBAltro, "LblAltroTipo");
    LblAltroEsercizio = label(GBAltro, "LblAltroEsercizio");
    LblAltroData = label(GBAltro, "LblAltroData");
    LblAltroImporto = label(GBAltro, "LblAltroImporto");
    LblAltroImpFattura = label(GBAltro, "LblAltroImpFattura");
    a->addWidget(LblTitoloAltro, 0, 0, 1, 2);
    int c = 1;
    // The order is shared with the caption array in retranslateUi, which also reaches the year and
    // the invoice total by index, 1 and 3. Moving a label here means moving its caption there.
    for (QLabel* l : {LblAltroTipo, LblAltroEsercizio, LblAltroData, LblAltroImpFattura, LblAltroImporto}) {
        auto* caption = new QLabel(GBAltro);
        m_otherCaptions << caption;
        a->addWidget(caption, c, 0);
        a->addWidget(l, c++, 1);
    }
    a->setColumnStretch(1, 1);
    root->addWidget(GBAltro);
    GBMovimento = new QGroupBox(this);
    GBMovimento->setObjectName(L("GBMovimento"));
    auto* m = new QGridLayout(GBMovimento);
    LblEsercizio = label(GBMovimento, "LblEsercizio");
    LblNumero = label(GBMovimento, "LblNumero");
    LblData = label(GBMovimento, "LblData");
    LblCapitolo = label(GBMovimento, "LblCapitolo");
    LblAtto = label(GBMovimento, "LblAtto");
    LblTitCreditore = label(GBMovimento, "LblTitCreditore");
    LblCreditore = label(GBMovimento, "LblCreditore");
    LblImporto = label(GBMovimento, "LblImporto");
    LblCdC = label(GBMovimento, "LblCdC");
    int r = 0;
    for (QLabel* l : {LblEsercizio, LblNumero, LblData, LblCapitolo, LblAtto, LblCreditore, LblImporto, LblCdC}) {
        // the creditor's caption says creditor or debtor by phase
        QLabel* caption = l == LblCreditore ? LblTitCreditore : new QLabel(GBMovimento);
        // The creditor's caption stays out of the list, so the indexes after it shift by one: 4 is
        // Atto, 5 the amount and 6 the cost centre. The list of detail labels and retranslateUi
        // both count on this.
        if (l != LblCreditore)
            m_movementCaptions << caption;
        m->addWidget(caption, r, 0);
        m->addWidget(l, r++, 1);
    }
    m->setColumnStretch(1, 1);
    root->addWidget(GBMovimento);
    GBBuono = new QGroupBox(this);
    GBBuono->setObjectName(L("GBBuono"));
    auto* b = new QGridLayout(GBBuono);
    LblBecEsercizio = label(GBBuono, "LblBecEsercizio");
    LblBecNumero = label(GBBuono, "LblBecNumero");
    LblBecData = label(GBBuono, "LblBecData");
    LblBecRendiconto = label(GBBuono, "LblBecRendiconto");
    LblBecCassa = label(GBBuono, "LblBecCassa");
    LblBecCausale = label(GBBuono, "LblBecCausale");
    LblBecCreditore = label(GBBuono, "LblBecCreditore");
    LblBecImporto = label(GBBuono, "LblBecImporto");
    r = 0;
    // Eight labels in the same order as the eight captions in retranslateUi.
    for (QLabel* l : {LblBecEsercizio, LblBecNumero, LblBecData, LblBecRendiconto, LblBecCassa, LblBecCausale, LblBecCreditore, LblBecImporto}) {
        auto* caption = new QLabel(GBBuono);
        m_voucherCaptions << caption;
        b->addWidget(caption, r, 0);
        b->addWidget(l, r++, 1);
    }
    b->setColumnStretch(1, 1);
    GBBuono->hide();
    root->addWidget(GBBuono);
    // What belongs to a movement's detail, values and captions together. loadVoucher hides the
    // whole set, because a voucher leads to a movement's head without a detail.
    m_detailLabels = {LblAtto, LblTitCreditore, LblCreditore, LblImporto, LblCdC, m_movementCaptions.value(4), m_movementCaptions.value(5),
                      m_movementCaptions.value(6)};
    LblDatiNonPresenti = label(this, "LblDatiNonPresenti");
    LblDatiNonPresenti->hide();
    root->addWidget(LblDatiNonPresenti);
    // the panels keep their height; what is left goes below them
    root->addStretch(1);
    addButtons(root);
    // The dialog is read only, so the one remaining button closes it.
    BtnConferma->hide();
    retranslateUi();
    load();
}

// Runs in two steps. If the phase has a source, its row fills the upper panel and yields the key
// of the movement's detail; then the movement itself is read and its codes are resolved through
// lookup. An invoice without a detail leaves this path and is handled by loadVoucher.
void TFormDlgDettMovPNot::load()
{
    // Guards the index into kPhases; outside the range no query runs.
    if (m_phase < 1 || m_phase > 10)
        return;
    const PhaseView& v = kPhases[m_phase - 1];
    const Family& f = *v.family;
    TDMEconomica* dm = TDMEconomica::instance();
    TCVOraSession* session = dm ? dm->Session() : nullptr;
    const qint64 entry = m_entry.toLongLong();
    GBAltro->setVisible(v.source != nullptr);
    // The default for phases without a source, where the detail row itself carries the entry's id.
    // For a source it is replaced below.
    QString condition = L("d.IDPRIMANOTA = %1").arg(entry);
    if (v.source) {
        // a variation or reversal with its type; an invoice with its VAT register and its total
        const bool invoice = QString::fromLatin1(v.source) == QLatin1String("CFFATFIN");
        // The register and the variation type are left joined, so a row lacking one still appears
        // with that text blank. The invoice is joined strictly, since its year, date and total
        // come from it.
        const QString from = invoice ? L("CFFATFIN s JOIN CIFATTURE f ON f.IDFATT = s.IDFATT LEFT JOIN CISEZIVA z ON z.IDSEZIVA = f.IDSEZIVA")
                                     : L(v.source) + L(" s LEFT JOIN CFTIPIVAR t ON t.IDTIPOVAR = s.IDTIPOVAR");
        // Nine texts fill %1 to %9 in one go, and the second arg() then fills %10, the marker left
        // over. The aliases make both kinds of source look alike to the code below. For phase 9
        // the query reads f.ESER, f.DTAFAT, s.IMPFIN, s.IDIMP and s.NUMDETTIMP, while a variation
        // gets NULL for the invoice columns.
        TCVOraQuery other(session, L("SELECT %1 AS ESER, %2 AS DATA, %3 AS IMPORTO, s.%4 AS IDMOV, s.%5 AS NUMDETT, %6 AS IDFATT, %7 AS CODICE, "
                                     "%8 AS TIPO, %9 AS IMPFATT FROM %10 CROSS JOIN VWSELSEPARAT sp WHERE s.IDPRIMANOTA = :ENTRY")
                                       .arg(invoice ? L("f.ESER") : L("s.ESER"), invoice ? L("f.DTAFAT") : L("s.DTAMOV"),
                                            L(v.sourceAmount), L(f.key), L(f.detailKey),
                                            invoice ? L("s.IDFATT") : L("NULL"), invoice ? L("z.CODAERARIA") : L("NULL"),
                                            invoice ? MlColumn("DESSEZ", "z") : MlColumn("DESTIPOVAR", "t"), invoice ? L("f.IMPFATT") : L("NULL"))
                                       .arg(from));
        other.paramByName(L("ENTRY")).setValue(entry);
        // TIPO holds the four languages joined by MlColumn, so it must be declared multi-language
        // before displayText() is used on it.
        other.setMultiLanguageFields({L("TIPO")});
        other.setColumnType(L("IMPORTO"), FieldType::Amount);
        other.setColumnType(L("IMPFATT"), FieldType::Amount);
        other.setColumnType(L("DATA"), FieldType::Date);
        if (session)
            other.open();
        if (!other.active() || other.isEmpty()) {
            // Without a source row there is no movement to point to. A condition that is false for
            // all rows lets the code below take its ordinary "not found" path.
            condition = L("1 = 0");
        } else {
            LblAltroTipo->setText((other.fieldByName(L("CODICE"))->asString() + L(" ") + other.fieldByName(L("TIPO"))->displayText()).trimmed());
            LblAltroEsercizio->setText(other.fieldByName(L("ESER"))->asString());
            LblAltroData->setText(other.fieldByName(L("DATA"))->displayText());
            LblAltroImporto->setText(FormatCurrency(other.fieldByName(L("IMPORTO"))->asAmount()));
            LblAltroImpFattura->setText(invoice ? FormatCurrency(other.fieldByName(L("IMPFATT"))->asAmount()) : QString());
            // an invoice tied to no detail came from a petty-cash voucher
            if (invoice && (other.fieldByName(L("IDMOV"))->isNull() || other.fieldByName(L("NUMDETT"))->isNull())) {
                // loadVoucher fills the movement panel itself, so the general query is skipped by
                // the return. When nothing is found, both panels give way to the "no data" label.
                const bool found = loadVoucher(session, other.fieldByName(L("IDFATT"))->asInteger());
                GBBuono->setVisible(found);
                GBMovimento->setVisible(found);
                LblDatiNonPresenti->setVisible(!found);
                return;
            }
            // With key 15 and detail 2 in phase 9 this becomes d.IDIMP = 15 AND d.NUMDETTIMP = 2.
            // The values are appended in marker order, so the chain of arg() calls must keep its
            // sequence.
            condition = L("d.%1 = %2 AND d.%3 = %4")
                            .arg(L(f.key))
                            .arg(other.fieldByName(L("IDMOV"))->asInteger())
                            .arg(L(f.detailKey))
                            .arg(other.fieldByName(L("NUMDETT"))->asInteger());
        }
    }
    TCVOraQuery movement(session, MovementSql(f, condition));
    movement.setColumnType(L("IMPINI"), FieldType::Amount);
    movement.setColumnType(L("DATA"), FieldType::Date);
    if (session)
        movement.open();
    const bool found = movement.active() && !movement.isEmpty();
    // "No data" is shown when the query ran and returned no rows. If it isn't active, for instance
    // without a session, the label stays hidden along with the panel.
    LblDatiNonPresenti->setVisible(movement.active() && !found);
    GBMovimento->setVisible(found);
    if (!found)
        return;
    const auto text = [&](const char* field) { return movement.fieldByName(L(field))->displayText(); };
    LblEsercizio->setText(text("ESER"));
    LblNumero->setText(text("NUM"));
    LblData->setText(text("DATA"));
    LblImporto->setText(FormatCurrency(movement.fieldByName(L("IMPINI"))->asAmount()));
    // The cost centre's code is bound as text, hence the false; the other keys looked up here are
    // bound as numbers.
    LblCdC->setText(lookup(session, kCentreSql, text("CODCDC"), false));
    LblCapitolo->setText(lookup(session, kChapterSql, text("IDCAPITOLO")));
    LblCreditore->setText(text("IDCREDDEB") + L(" ") + lookup(session, kCounterpartSql, text("IDCREDDEB")));
    LblAtto->setText(lookup(session, L("SELECT OGGETTO AS T FROM CFATTI WHERE IDATTO = :K"), text("IDATTO")));
}

QString TFormDlgDettMovPNot::lookup(TCVOraSession* session, const QString& sql, const QString& key, bool number) const
{
    // An empty key means the movement has no such reference, so the query is spared and the field
    // left blank.
    if (key.trimmed().isEmpty() || !session)
        return QString();
    TCVOraQuery q(session, sql);
    // The bind type has to suit the column. A code such as "012" bound as a number would lose its
    // leading zero.
    q.paramByName(L("K")).setValue(number ? QVariant(key.trimmed().toLongLong()) : QVariant(key.trimmed()));
    q.open();
    if (q.isEmpty())
        return QString();
    QString out = q.fieldByName(L("T"))->asString();
    // a name beside the code, in the session's language
    if (TField* name = q.findField(L("D")); name && !name->asString().trimmed().isEmpty())
        out += L(" ") + session->languageText(name->asString()).trimmed();
    return out;
}

// Finds the voucher line by the invoice id, fills the voucher panel and the head part of the
// movement panel, and hides the rest. When it returns false no label has been touched, and the
// caller decides what to show.
bool TFormDlgDettMovPNot::loadVoucher(TCVOraSession* session, qint64 invoice)
{
    if (!session || invoice <= 0)
        return false;
    // a sales invoice came from a revenue voucher, a purchase one from an expense voucher; the line
    // names its assessment or commitment
    const bool revenue = m_phase == 4;
    // Completes the table and key names: ENTRATA gives ECBECENTRATA, ECDETTBECENTRATA and
    // IDBECENTRATA.
    const QString side = revenue ? L("ENTRATA") : L("SPESA");
    // Both voucher and movement have a year, so the voucher's is renamed ESERBEC to keep them
    // apart. For a sales invoice the last join reads CFACCERTAMENTI m ON m.IDACC = d.IDACC. Cash
    // desk, reason and movement are left joined, so a voucher line lacking one of them is still
    // found.
    TCVOraQuery q(session, L("SELECT b.ESER AS ESERBEC, b.NUMERO, b.DTABEC, b.NUMREND, d.CODCAUSALE, %1, d.IMPORTO, b.IDCASSA, %2, b.IDCREDDEB, "
                             "m.ESER, m.%3 AS NUM, m.%4 AS DATA, m.IDCAPITOLO FROM ECDETTBEC%5 d JOIN ECBEC%5 b ON b.IDBEC%5 = d.IDBEC%5 "
                             "CROSS JOIN VWSELSEPARAT sp LEFT JOIN ECCASSE k ON k.IDCASSA = b.IDCASSA "
                             "LEFT JOIN ECCAUSALI c ON c.APP = :APP AND c.CODCAUSALE = d.CODCAUSALE "
                             "LEFT JOIN %6 m ON m.%7 = %8.%7 WHERE d.IDFATT = :IDFATT ORDER BY b.IDBEC%5, d.NUMDETTBEC")
                               .arg(MlColumn("DESCAUSALE", "c") + L(" AS DESCAUSALE"), MlColumn("DESCASSA", "k") + L(" AS DESCASSA"), revenue ? L("NUMACC") : L("NUMIMP"),
                                    revenue ? L("DTAACC") : L("DTAIMP"), side, revenue ? L("CFACCERTAMENTI") : L("CFIMPEGNI"),
                                    revenue ? L("IDACC") : L("IDIMP"), L("d")));
    q.setMultiLanguageFields({L("DESCAUSALE"), L("DESCASSA")});
    q.setColumnType(L("IMPORTO"), FieldType::Amount);
    q.setColumnType(L("DTABEC"), FieldType::Date);
    q.setColumnType(L("DATA"), FieldType::Date);
    // The reason codes are matched together with APP, so the value must agree with the side chosen
    // above.
    q.paramByName(L("APP")).setValue(revenue ? L("E") : L("S"));
    q.paramByName(L("IDFATT")).setValue(invoice);
    q.open();
    // An invoice may match several voucher lines; the ordering by voucher id and line number makes
    // the first one shown the same each time.
    if (!q.active() || q.isEmpty())
        return false;
    const auto text = [&](const char* field) { return q.fieldByName(L(field))->displayText(); };
    const auto pair = [&](const char* code, const QString& name) { return (text(code) + L(" ") + name).trimmed(); };
    LblBecEsercizio->setText(text("ESERBEC"));
    LblBecNumero->setText(text("NUMERO"));
    LblBecData->setText(text("DTABEC"));
    LblBecRendiconto->setText(text("NUMREND"));
    LblBecCassa->setText(pair("IDCASSA", text("DESCASSA")));
    LblBecCausale->setText(pair("CODCAUSALE", text("DESCAUSALE")));
    LblBecCreditore->setText(pair("IDCREDDEB", lookup(session, kCounterpartSql, text("IDCREDDEB"))));
    LblBecImporto->setText(FormatCurrency(q.fieldByName(L("IMPORTO"))->asAmount()));
    // the movement the voucher is charged on: its year, number, date and chapter, no detail
    LblEsercizio->setText(text("ESER"));
    // These come from the left joined movement, so they are blank when the voucher line names
    // none.
    LblNumero->setText(text("NUM"));
    LblData->setText(text("DATA"));
    LblCapitolo->setText(lookup(session, kChapterSql, text("IDCAPITOLO")));
    // Nothing shows these labels again, which suits a dialog that loads once, in its constructor.
    for (QLabel* l : m_detailLabels)
        l->hide();
    return true;
}

// Sets texts and the visibility of the invoice-dependent fields, using the phase alone and no
// loaded data. That is why it can run before load().
void TFormDlgDettMovPNot::retranslateUi()
{
    TAttributeDialog::retranslateUi();
    BtnAnnulla->setText(tr("Chiudi"));
    setWindowTitle(tr("Movimento di provenienza"));
    GBMovimento->setTitle(tr("Movimento"));
    LblDatiNonPresenti->setText(tr("Dati non presenti"));
    GBBuono->setTitle(tr("Buono di Economato di provenienza"));
    const char* captions[] = {QT_TR_NOOP("Esercizio"), QT_TR_NOOP("Buono n°"), QT_TR_NOOP("Emesso il"), QT_TR_NOOP("Rendiconto n°"),
                              QT_TR_NOOP("Cassa"),     QT_TR_NOOP("Causale"),  QT_TR_NOOP("Creditore"), QT_TR_NOOP("Importo")};
    // The loop is bounded by the label list, so the array must hold at least as many captions, in
    // the order the labels were added.
    for (int i = 0; i < m_voucherCaptions.size(); ++i)
        m_voucherCaptions[i]->setText(tr(captions[i]));
    // the other panel: a variation's figures, or an invoice's (its register, date, total and the share linked)
    const bool invoice = m_phase == 4 || m_phase == 9;
    const char* other[] = {invoice ? QT_TR_NOOP("Sezionale") : QT_TR_NOOP("Tipologia"), QT_TR_NOOP("Esercizio"), QT_TR_NOOP("Data"),
                           QT_TR_NOOP("Importo fattura"), invoice ? QT_TR_NOOP("Importo collegato") : QT_TR_NOOP("Importo")};
    for (int i = 0; i < m_otherCaptions.size(); ++i)
        m_otherCaptions[i]->setText(tr(other[i]));
    // An invoice swaps the year row for the row with its total; caption and value must be switched
    // together or a row would be left half shown.
    m_otherCaptions.value(1)->setVisible(!invoice);
    LblAltroEsercizio->setVisible(!invoice);
    m_otherCaptions.value(3)->setVisible(invoice);
    LblAltroImpFattura->setVisible(invoice);
    // Seven captions for eight rows, because the creditor's caption is set separately below
    // according to the phase.
    const char* movement[] = {QT_TR_NOOP("Esercizio"), QT_TR_NOOP("Numero"), QT_TR_NOOP("Data"), QT_TR_NOOP("Capitolo"), QT_TR_NOOP("Atto"),
                              QT_TR_NOOP("Importo dettaglio"), QT_TR_NOOP("C. di Costo")};
    for (int i = 0; i < m_movementCaptions.size(); ++i)
        m_movementCaptions[i]->setText(tr(movement[i]));
    LblTitCreditore->setText(m_phase > 5 ? tr("Creditore") : tr("Debitore"));
    // Outside the range there is no kPhases row to read, so the movement type stays blank and the
    // panel keeps its general title.
    if (m_phase >= 1 && m_phase <= 10) {
        const PhaseView& v = kPhases[m_phase - 1];
        const QString title = QCoreApplication::translate("corvan::economic::TFormDlgDettMovPNot", v.title);
        // For a linked phase the type line names the source, and the movement panel's title names
        // what it is linked to. Phase 9 shows "FATTURA DI ACQUISTO" above and "IMPEGNO COLLEGATO"
        // on the panel.
        if (v.other) {
            LblTitoloAltro->setText(QCoreApplication::translate("corvan::economic::TFormDlgDettMovPNot", v.other));
            LblTipoMovimento->setText(tr("Tipo Movimento :  ") + QCoreApplication::translate("corvan::economic::TFormDlgDettMovPNot", v.other));
            GBMovimento->setTitle(title);
        } else {
            LblTipoMovimento->setText(tr("Tipo Movimento :  ") + title);
        }
    }
}

} // namespace corvan::economic
