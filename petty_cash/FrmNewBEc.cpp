/*
 * Runs the wizard that writes a petty cash voucher, spending or revenue, in three pages: the kind,
 * the header, the lines. Leaving the header inserts and locks the voucher, and with it the
 * commitment when the kind asks for one, so the lines page works on rows already in the database;
 * going back or cancelling from there deletes them again. The line mode (browse, insert, change)
 * decides which steps may run, and updateButtons mirrors it on the screen. Queries belong to the
 * shared data module, so their position and filters are state common to the tree, the line fields
 * and the movement panels. The dialog ends with 1 once at least one line exists.
 */
#include "petty_cash/FrmNewBEc.h"

#include "budget/structure/FramCapArt.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FrmLookUp.h"
#include "creditors/FramCredDeb.h"
#include "economic/cost_centres/FrmDlgDettCdC.h"
#include "expenditure/FrmDlgImpBEc.h"
#include "expenditure/PanelCastelletto.h"
#include "expenditure/data/MovementQueries.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmDlgAtti.h"
#include "petty_cash/FrmDlgAccBEc.h"
#include "petty_cash/PanelCastellettoBec.h"
#include "petty_cash/PettyCashForms.h"
#include "petty_cash/data/DMEconomato.h"
#include "values/Formats.h"
#include "values/MultiLang.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSizePolicy>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

namespace corvan::petty_cash {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
TFormNewBec::Driver g_driver;

// Gives the maker of one side by reference, so SetChapterPanelMaker replaces it in place. The
// function statics are built on first use, which keeps them usable by code that registers a maker
// during start-up. The expense side has a maker from the beginning; the revenue one starts empty,
// and the wizard then has no chapter panel on that side, which is why CastellettoCap is tested
// before it is used.
TFormNewBec::ChapterPanelMaker& ChapterPanelMakerOf(TFormNewBec::Side side)
{
    static TFormNewBec::ChapterPanelMaker expense = [](QWidget* parent) -> movements::TChapterPanel* {
        return new expenditure::TPanelCastelletto(expenditure::TPanelCastelletto::Host::CommitmentWizard, parent);
    };
    static TFormNewBec::ChapterPanelMaker revenue;
    return side == TFormNewBec::Side::Spesa ? expense : revenue;
}
// The three line modes. RICERCA is browsing and is the only one in which the pages may change or
// the wizard may close; the other two mean that a line is being inserted or changed.
const QString kRicerca = QStringLiteral("RICERCA"), kInserimento = QStringLiteral("INSERIMENTO"), kModifica = QStringLiteral("MODIFICA");

// Reads one value as trimmed text. The statement must name its only parameter K and alias its
// column V, since both are looked up by those names. No session or no row gives an empty string,
// so a caller cannot tell a missing row from an empty value.
QString Scalar(TCVOraSession* session, const QString& sql, const QVariant& value)
{
    if (!session)
        return {};
    TCVOraQuery q(session, sql);
    q.paramByName(L("K")).setValue(value);
    q.open();
    return q.isEmpty() ? QString() : q.fieldByName(L("V"))->asString().trimmed();
}

} // namespace

// Installs what ShowForm runs in place of the modal loop and hands back the one before, so that a
// caller can put it back when done.
TFormNewBec::Driver TFormNewBec::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

TFormNewBec::ChapterPanelMaker TFormNewBec::SetChapterPanelMaker(Side side, ChapterPanelMaker maker)
{
    return std::exchange(ChapterPanelMakerOf(side), std::move(maker));
}

// Picks the word of the wizard's side, for package, table and column names that differ only there:
// "fnECBEc%1Ins" with side("Spesa", "Entrata") becomes fnECBEcSpesaIns or fnECBEcEntrataIns.
QString TFormNewBec::side(const char* spesa, const char* entrata) const { return L(m_side == Side::Spesa ? spesa : entrata); }

// Builds the three pages in one go, for either side; what a side lacks is mostly created and
// hidden, so the other methods can address it without asking the side. The order matters towards
// the end: the shared queries are filtered and opened after the widgets that show them exist, the
// dates are set next, and retranslateUi comes after the combos whose columns it defines.
TFormNewBec::TFormNewBec(Side side, TDMEconomato* dm, const QString& caption, QWidget* parent)
    : QDialog(parent), m_side(side), m_dm(dm), m_caption(caption)
{
    setObjectName(side == Side::Spesa ? L("FormNewBec") : L("FormNewBecEntrata"));
    auto* root = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);
    Image = WizardPicture(this, "Image", L("AutoCompos80.jpg"), 120);
    body->addWidget(Image, 0, Qt::AlignTop);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(L("PCNEwBEc"));
    body->addWidget(m_pages, 1);
    // Places a field and its caption in two neighbouring columns: column 0 puts the label in 0 and
    // the edit in 1, column 2 puts them in 2 and 3. Without a caption the edit still goes to
    // column + 1, which leaves the first cell free for a link button such as LAttoImp or LkCdC.
    const auto edit = [](QWidget* parent, QGridLayout* g, const char* name, int row, int column, const char* caption, TrFunction tr) {
        auto* e = new controls::TCVEdit(parent);
        e->setObjectName(L(name));
        if (caption) {
            auto* l = TrCaption(new QLabel(parent), caption, tr);
            l->setBuddy(e);
            g->addWidget(l, row, column);
        }
        g->addWidget(e, row, column + 1);
        return e;
    };

    // the kind
    auto* choice = TrCaption(new QGroupBox(m_pages), QT_TR_NOOP("Tipologia Buono"), tr);
    choice->setObjectName(L("TSSceltaGrp"));
    auto* cv = new QVBoxLayout(choice);
    // The row is the side and the position in it is the value Kind() returns. Revenue has two
    // kinds, so its third entry is null, the loop skips it and Kinds[2] stays unset.
    const char* kinds[2][3] = {{QT_TR_NOOP("Buono da Impegno Esistente"), QT_TR_NOOP("Buono con Generazione Automatica dell'impegno"),
                                QT_TR_NOOP("Buono di Anticipo Contante")},
                               {QT_TR_NOOP("Buono Effettivo"), QT_TR_NOOP("Buono da Cauzione"), nullptr}};
    for (int i = 0; i < 3; ++i) {
        const char* text = kinds[side == Side::Spesa ? 0 : 1][i];
        if (!text)
            continue;
        Kinds[i] = TrCaption(new QRadioButton(choice), text, tr);
        cv->addWidget(Kinds[i]);
    }
    Kinds[0]->setChecked(true);
    m_pages->addWidget(choice);

    // the header (and the commitment)
    auto* header = new QWidget(m_pages);
    header->setObjectName(L("TSBEc"));
    auto* hv = new QVBoxLayout(header);
    auto* hb = TrCaption(new QGroupBox(header), QT_TR_NOOP("Dati del buono"), tr);
    auto* hg = new QGridLayout(hb);
    EdtNumBec = edit(hb, hg, "EdtNumBec", 0, 0, QT_TR_NOOP("Numero"), tr);
    EdtNumBec->SetMandatory(true);
    EdtDataBec = edit(hb, hg, "EdtDataBec", 0, 2, QT_TR_NOOP("Data"), tr);
    EdtDataBec->SetEditMask(L("99/99/9999"));
    EdtDataBec->SetMandatory(true);
    EdtCodCassa = edit(hb, hg, "EdtCodCassa", 1, 0, QT_TR_NOOP("Cassa"), tr);
    EdtCodCassa->SetMandatory(true);
    TCVOraQuery* boxes = side == Side::Spesa ? dm->VWFRMECCASSES : dm->VWFRMECCASSEE;
    // The box list belongs to the data module and may already be open for another form; it is
    // opened only when it is not, so a position held elsewhere is left alone.
    if (!boxes->active())
        boxes->open();
    DBLkpDesCassa = table::Combo(
        hb, "DBLkpDesCassa", side == Side::Spesa ? dm->DSVWFRMECCASSES : dm->DsVWFRMECCASSEE, "IDCASSA", {});
    hg->addWidget(DBLkpDesCassa, 4, 0, 1, 2);
    // the party through the register's frame: its code, its name, the look-up of the subjects
    FramCredDeb = new creditors::TFramCredDeb(hb);
    FramCredDeb->SetSession(dm->Session());
    FramCredDeb->Inizializza(QString());
    // The register's look-up is narrowed by the side: subjects flagged E or C as creditors of a
    // spending voucher, E or D as debtors of a revenue one.
    FramCredDeb->ImpostaFiltro(side == Side::Spesa ? L(" ((FLCREDDEB = 'E') OR (FLCREDDEB = 'C')) ") : L(" ((FLCREDDEB = 'E') OR (FLCREDDEB = 'D')) "));
    TrCaption(FramCredDeb->LCredDeb, side == Side::Spesa ? QT_TR_NOOP("Creditore") : QT_TR_NOOP("Debitore"), tr);
    // An alias of the frame's own edit, not a second field: headerComplete reads its Valid flag
    // and writeHeader sends its text.
    EdtCodCred = FramCredDeb->EdtIdCredDeb;
    EdtCodCred->SetMandatory(true);
    hg->addWidget(FramCredDeb, 5, 0, 1, 4);
    EdtOggettoBec = edit(hb, hg, "EdtOggettoBec", 2, 0, QT_TR_NOOP("Oggetto"), tr);
    EdtOggettoBec->SetMultiLanguage(true);
    MNote = edit(hb, hg, "MNote", 2, 2, QT_TR_NOOP(" Note "), tr);
    EdtNumCdrRich = edit(hb, hg, "EdtNumCdrRich", 3, 0, side == Side::Spesa ? QT_TR_NOOP("C.D.R. Rich.") : nullptr, tr);
    // The requesting centre exists on both sides but shows only for spending; writeHeader adds it
    // to the arguments only there, because the revenue insert is called with one argument less.
    EdtNumCdrRich->setVisible(side == Side::Spesa);
    DbLkpDesCdrRich = table::Combo(hb, "DbLkpDesCdrRich", dm->DSCentriResp, "NUMCDR", {});
    DbLkpDesCdrRich->setVisible(side == Side::Spesa);
    hg->addWidget(DbLkpDesCdrRich, 3, 2, 1, 2);
    table::MirrorCodeAndCombo(this, EdtNumCdrRich, DbLkpDesCdrRich, m_syncing);
    hv->addWidget(hb);
    BtnDispCassa = TrCaption(new QPushButton(header), QT_TR_NOOP("Disponibilità di cassa"), tr);
    BtnDispCassa->setObjectName(L("BtnDispCassa"));
    BtnDispCassa->setCheckable(true);
    SetTrCaption(BtnDispCassa, QT_TR_NOOP("Calcola la disponibilità di cassa"), tr, CaptionRole::ToolTip);
    hv->addWidget(BtnDispCassa, 0, Qt::AlignLeft);
    PnlDispCassa = cashPanel(header, LDispCassa);
    PnlDispCassa->setObjectName(L("PnlDispCassa"));
    PnlDispCassa->setVisible(false);
    hv->addWidget(PnlDispCassa);
    // The cash figures are read when the panel opens, not while it is closed. ReadCash fills this
    // panel and the one on the lines page together.
    connect(BtnDispCassa, &QPushButton::toggled, this, [this](bool down) {
        PnlDispCassa->setVisible(down);
        if (down)
            ReadCash();
    });
    // choosing a box shows its position when the panel is open
    table::MirrorCodeAndCombo(this, EdtCodCassa, DBLkpDesCassa, m_syncing, [this] {
        if (BtnDispCassa->isChecked())
            ReadCash();
    });
    auto* ib = TrCaption(new QGroupBox(header), QT_TR_NOOP("Testata Impegno"), tr);
    ib->setObjectName(L("GBImp"));
    auto* ig = new QGridLayout(ib);
    EdtNumImp = edit(ib, ig, "EdtNumImp", 0, 0, QT_TR_NOOP("Numero"), tr);
    EdtDataImp = edit(ib, ig, "EdtDataImp", 0, 2, QT_TR_NOOP("Data"), tr);
    EdtDataImp->setReadOnly(true);
    EdtEserImp = edit(ib, ig, "EdtEserImp", 0, 4, QT_TR_NOOP("Eser."), tr);
    EdtEserImp->setReadOnly(true);
    // the act is chosen in its dialog: the id stays hidden, its description shows
    LAttoImp = LookUpLink(ib, "LAttoImp", QT_TR_NOOP("Atto"), tr);
    ig->addWidget(LAttoImp, 1, 0);
    EdtIdAttoImp = edit(ib, ig, "EdtIdAttoImp", 1, 0, nullptr, tr);
    // The hidden edit carries the act's id between the dialog and the form: ChooseAct writes it,
    // and the textChanged connection below makes actChanged load the description, the object and
    // the chapter filter.
    EdtIdAttoImp->setVisible(false);
    EdtAttoImp = new controls::TCVMemo(ib);
    EdtAttoImp->setObjectName(L("EdtAttoImp"));
    EdtAttoImp->SetMultiLanguage(true);
    EdtAttoImp->setReadOnly(true);
    EdtAttoImp->setMaximumHeight(44);
    ig->addWidget(EdtAttoImp, 1, 1);
    connect(LAttoImp, &QPushButton::clicked, this, [this] { ChooseAct(); });
    connect(EdtIdAttoImp, &QLineEdit::textChanged, this, [this] { actChanged(); });
    MOggettoImp = new controls::TCVMemo(ib);
    MOggettoImp->setObjectName(L("MOggettoImp"));
    MOggettoImp->SetMultiLanguage(true);
    MOggettoImp->setMaximumHeight(44);
    {
        auto* l = TrCaption(new QLabel(ib), QT_TR_NOOP("Oggetto"), tr);
        l->setBuddy(MOggettoImp);
        ig->addWidget(l, 1, 2);
        ig->addWidget(MOggettoImp, 1, 3, 1, 3);
    }
    // the chapter through the frame the movement forms share; its management codes beside it
    FramCapArt = new budget::TFramCapArt(dm->Session(), PettyCashProc(), ib);
    FramCapArt->setObjectName(L("FramCapArt"));
    ig->addWidget(FramCapArt, 2, 0, 1, 6);
    // The management codes of one chapter. The three parameters carry the title, the code and the
    // full item of the chapter; startCommitment ties the query to the frame's chapters as its
    // master, so it has to be opened after that link is made.
    CFCodGestCap = expenditure::AddMovementQuery(
        this, dm->Session(), L("CFCodGestCap"),
        L("Select * from VwFrmCfCodGestS Where CODTIT =:CodTit and CODint =:Codint and CODVOCEESTESO =:CodVoce"), &DSCodGestCap,
        {L("DESGEST")}, nullptr, L("CODGEST"), L("DSCodGestCap"));
    CFCodGestCap->setColumnType(L("DTAINIZIO"), FieldType::Date);
    CFCodGestCap->setColumnType(L("DTAFINE"), FieldType::Date);
    EdtCodGest = edit(ib, ig, "EdtCodGest", 3, 0, QT_TR_NOOP("Codice Gestionale"), tr);
    EdtCodGest->setMaxLength(4);
    EdtDesCodGest = table::Combo(ib, "EdtDesCodGest", DSCodGestCap, "CODGEST", {});
    ig->addWidget(EdtDesCodGest, 3, 2, 1, 4);
    table::MirrorCodeAndCombo(this, EdtCodGest, EdtDesCodGest, m_syncing);
    // A chapter fixed in the frame, or emptied, goes through chapterChanged, which proposes its
    // management code and refreshes the availability. The year shown drives the frame in the same
    // way, through the connection that follows.
    connect(FramCapArt->IdCapitolo, &QLineEdit::textChanged, this, [this] { chapterChanged(); });
    connect(EdtEserImp, &QLineEdit::textChanged, this, [this] { FramCapArt->ImpostaEsercizio(EdtEserImp->GetText().trimmed()); });
    EdtImpImp = new controls::TCVCurrencyEdit(ib);
    EdtImpImp->setObjectName(L("EdtImpImp"));
    EdtImpImp->SetZeroEmpty(true);
    ig->addWidget(TrCaption(new QLabel(ib), QT_TR_NOOP("Importo"), tr), 4, 0);
    ig->addWidget(EdtImpImp, 4, 1);
    BtnDispCapitolo = TrCaption(new QPushButton(ib), QT_TR_NOOP("Disponibilità capitolo"), tr);
    BtnDispCapitolo->setObjectName(L("BtnDispCapitolo"));
    BtnDispCapitolo->setCheckable(true);
    ig->addWidget(BtnDispCapitolo, 4, 2);
    PnlDispCapitolo = new QWidget(ib);
    PnlDispCapitolo->setObjectName(L("PnlDispCapitolo"));
    auto* dg = new QGridLayout(PnlDispCapitolo);
    const char* figures[6] = {QT_TR_NOOP("Stanziato"), QT_TR_NOOP("Var. Aumento"), QT_TR_NOOP("Var. Diminuzione"),
                              QT_TR_NOOP("Stanz. Attuale"), QT_TR_NOOP("Tot. già impegnato"), QT_TR_NOOP("Disp. Impegnare")};
    // Six figures in two rows of three, each taking a caption column and a value column: figure 4
    // goes to row 1, caption in column 2 and value in column 3. The order of the captions must
    // stay that of the array shown in readAvailability.
    for (int i = 0; i < 6; ++i) {
        LDispCapitolo[i] = new QLabel(PnlDispCapitolo);
        LDispCapitolo[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        dg->addWidget(TrCaption(new QLabel(PnlDispCapitolo), figures[i], tr), i / 3, (i % 3) * 2);
        dg->addWidget(LDispCapitolo[i], i / 3, (i % 3) * 2 + 1);
    }
    PnlDispCapitolo->setVisible(false);
    ig->addWidget(PnlDispCapitolo, 5, 0, 1, 6);
    connect(BtnDispCapitolo, &QPushButton::toggled, this, [this](bool down) {
        PnlDispCapitolo->setVisible(down);
        readAvailability();
    });
    // Hidden until Avanti leaves the first page, where the kind chosen decides whether the voucher
    // brings its own commitment.
    ib->setVisible(false);
    hv->addWidget(ib);
    m_pages->addWidget(header);

    // the lines
    auto* lines = new QWidget(m_pages);
    lines->setObjectName(L("TSDettBEc"));
    auto* lh = new QHBoxLayout(lines);
    auto* left = new QVBoxLayout;
    lh->addLayout(left, 3);
    // the voucher the lines belong to
    auto* gd = TrCaption(new QGroupBox(lines), QT_TR_NOOP("Dati del Buono"), tr);
    gd->setObjectName(L("GBDatiBuono"));
    auto* gdl = new QHBoxLayout(gd);
    // Creates a read-only value label, preceded by its caption if there is one, and stores it in
    // the member passed by reference. SetMovement, loadLine and ChooseInvoice later write into
    // these labels.
    const auto shownIn = [&](QLabel*& l, const char* name, const char* caption, QBoxLayout* row, QWidget* parent) {
        if (caption)
            row->addWidget(TrCaption(new QLabel(parent), caption, tr));
        l = new QLabel(parent);
        l->setObjectName(L(name));
        row->addWidget(l);
    };
    shownIn(LblNumBecDett, "LblNumBecDett", QT_TR_NOOP("Numero"), gdl, gd);
    shownIn(LblDataBecDett, "LblDataBecDett", QT_TR_NOOP("Data"), gdl, gd);
    EdtImpTotBuono = new controls::TCVCurrencyEdit(gd);
    EdtImpTotBuono->setObjectName(L("EdtImpTotBuono"));
    EdtImpTotBuono->SetEnabled(false);
    gdl->addWidget(TrCaption(new QLabel(gd), QT_TR_NOOP("Importo Totale Buono"), tr));
    gdl->addWidget(EdtImpTotBuono);
    gdl->addStretch(1);
    left->addWidget(gd);
    DbDettBEc = new QTreeWidget(lines);
    DbDettBEc->setObjectName(L("DbDettBEc"));
    DbDettBEc->setRootIsDecorated(false);
    DbDettBEc->setMinimumHeight(110);
    left->addWidget(DbDettBEc, 1);
    // Selecting a row moves the shared query to that line and loads it. It is ignored while
    // fillTree rebuilds the tree, since clearing and selecting raise this signal too, and while a
    // line is being edited, when loading another would overwrite what was typed.
    connect(DbDettBEc, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!item || m_filling || m_lineMode != kRicerca)
            return;
        TCVOraQuery* q = m_side == Side::Spesa ? m_dm->VWFRMECDETTBECSPESA : m_dm->VWFRMECDETTBECENTRATA;
        if (q->locate(L("NUMDETTBEC"), item->data(0, Qt::UserRole).toLongLong()))
            loadLine();
    });
    auto* lw = new QWidget(lines);
    auto* lv = new QGridLayout(lw);
    lv->setContentsMargins(0, 0, 0, 0);
    left->addWidget(lw);
    EdtOggDettBEc = edit(lw, lv, "EdtOggDettBEc", 1, 0, QT_TR_NOOP("Oggetto"), tr);
    EdtOggDettBEc->SetMultiLanguage(true);
    EdtCodCausale = edit(lw, lv, "EdtCodCausale", 2, 0, QT_TR_NOOP("Causale"), tr);
    EdtCodCausale->SetMandatory(true);
    EdtCodCausale->SetLookupSource(dm->DSCAUSALI);
    EdtCodCausale->SetLookupField(L("CODCAUSALE"));
    EdtCodCausale->SetValidateOnChange(true);
    EdtCodCausale->EnabledValidation = true;
    DBLkpDesCas = table::Combo(lw, "DBLkpDesCas", dm->DSCAUSALI, "CODCAUSALE", {});
    {
        // the reason's code and its combo side by side, left of the chapter's figures
        lv->removeWidget(EdtCodCausale);
        auto* rr = new QHBoxLayout;
        EdtCodCausale->setMaximumWidth(90);
        // as wide as the longest reason, whenever the reasons are read
        DBLkpDesCas->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        rr->addWidget(EdtCodCausale);
        rr->addWidget(DBLkpDesCas, 1);
        lv->addLayout(rr, 2, 1);
    }
    table::MirrorCodeAndCombo(this, EdtCodCausale, DBLkpDesCas, m_syncing);
    EdtImpDettBEc = new controls::TCVCurrencyEdit(lw);
    EdtImpDettBEc->setObjectName(L("EdtImpDettBEc"));
    lv->addWidget(TrCaption(new QLabel(lw), QT_TR_NOOP("Importo"), tr), 3, 0);
    lv->addWidget(EdtImpDettBEc, 3, 1);
    // the commitment (assessment) of the line, and its cost centre
    auto* gm = TrCaption(new QGroupBox(lw), QT_TR_NOOP("Collegamento alla Contabilità Finanziaria"), tr);
    gm->setObjectName(L("GBCollegamento"));
    auto* gml = new QGridLayout(gm);
    LblMovimento = LookUpLink(gm, "LblMovimento", side == Side::Spesa ? QT_TR_NOOP("Impegno n°") : QT_TR_NOOP("Accert. n°"), tr);
    LblNumMov = new QLabel(gm);
    LblNumMov->setObjectName(L("LblNumMov"));
    gml->addWidget(LblMovimento, 0, 0);
    auto* mv = new QHBoxLayout;
    mv->addWidget(LblNumMov);
    auto* ma = new QHBoxLayout;
    shownIn(LblEserMov, "LblEserMov", QT_TR_NOOP("Esercizio"), mv, gm);
    shownIn(LblDataMov, "LblDataMov", QT_TR_NOOP("del"), mv, gm);
    shownIn(LblImpMov, "LblImpMov", QT_TR_NOOP("Importo"), mv, gm);
    shownIn(LblAtto, "LblAtto", QT_TR_NOOP("Atto"), ma, gm);
    shownIn(LblCapArt, "LblCapArt", QT_TR_NOOP("Cap."), ma, gm);
    shownIn(LblDesCap, "LblDesCap", nullptr, ma, gm);
    // a long act or chapter description wraps in the room the page has, never widening the wizard
    for (QLabel* l : {LblAtto, LblDesCap}) {
        l->setWordWrap(true);
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        ma->setStretchFactor(l, 1);
    }
    mv->addStretch(1);
    gml->addLayout(mv, 0, 1, 1, 3);
    gml->addLayout(ma, 1, 0, 1, 4);
    // the cost centre among those the line's chapter offers
    LkCdC = LookUpLink(gm, "LkCdC", QT_TR_NOOP("C.d.C."), tr);
    EdtLkCdc = edit(gm, gml, "EdtLkCdc", 2, 0, nullptr, tr);
    gml->addWidget(LkCdC, 2, 0);
    EdtLkCdc->setMaxLength(4);
    // A typed centre is checked against the same list the combo shows. SetMovement has that list
    // offered for the chapter of the line's movement, and ConfermaDett refuses a centre that is
    // not Valid.
    EdtLkCdc->SetLookupSource(dm->DSVWFRMCFCENTRIDICOSTORICDES);
    EdtLkCdc->SetLookupField(L("CODCDC"));
    EdtLkCdc->SetValidateOnChange(true);
    EdtLkCdc->EnabledValidation = true;
    EdtCDCImpImp = table::Combo(gm, "EdtCDCImpImp", dm->DSVWFRMCFCENTRIDICOSTORICDES, "CODCDC", {});
    gml->addWidget(EdtCDCImpImp, 2, 2, 1, 2);
    table::MirrorCodeAndCombo(this, EdtLkCdc, EdtCDCImpImp, m_syncing);
    connect(LkCdC, &QPushButton::clicked, this, [this] {
        table::TPar par;
        par.AddParam(L("EdtLkCdc"), L("CODCDC"), EdtLkCdc->GetText(), L("INOUT"));
        table::ShowLookUp(this, par, m_dm->DSVWFRMCFCENTRIDICOSTORICDES, windowTitle(), QString());
    });
    auto* gf = TrCaption(new QGroupBox(lw), QT_TR_NOOP(" Fattura Collegata "), tr);
    gf->setObjectName(L("GBFattura"));
    auto* gfl = new QHBoxLayout(gf);
    LFattColl = LookUpLink(gf, "LFattColl", QT_TR_NOOP("Fattura n°"), tr);
    EdtNumFattBec = new QLabel(gf);
    EdtNumFattBec->setObjectName(L("EdtNumFattBec"));
    gfl->addWidget(LFattColl);
    gfl->addWidget(EdtNumFattBec, 1);
    shownIn(EdtDataFattBec, "EdtDataFattBec", QT_TR_NOOP("del"), gfl, gf);
    shownIn(EdtDataScadFattBec, "EdtDataScadFattBec", QT_TR_NOOP("scadenza il"), gfl, gf);
    connect(LFattColl, &QPushButton::clicked, this, [this] { ChooseInvoice(); });
    // a deposit's lines have neither: the panel takes the place of both groups
    PnlCauzione = new QWidget(lw);
    PnlCauzione->setObjectName(L("PnlCauzione"));
    auto* pc = new QVBoxLayout(PnlCauzione);
    pc->addWidget(TrCaption(new QLabel(PnlCauzione), QT_TR_NOOP("Buono da Cauzione"), tr), 0, Qt::AlignCenter);
    PnlCauzione->setVisible(false);
    lv->addWidget(gm, 4, 0, 1, 4);
    lv->addWidget(gf, 5, 0, 1, 4);
    // The panel spans rows 4 and 5, the very cells of the two groups above it. They can share them
    // because showKind shows either the groups or the panel, not both.
    lv->addWidget(PnlCauzione, 4, 0, 2, 4);
    GBCollegamento = gm;
    GBFattura = gf;
    // the summary of the chapter
    LStanzAtt = new QLabel(lw);
    LStanzAtt->setObjectName(L("LStanzAtt"));
    LTotImpegnato = new QLabel(lw);
    LTotImpegnato->setObjectName(L("LTotImpegnato"));
    LDispImp = new QLabel(lw);
    LDispImp->setObjectName(L("LDispImp"));
    lv->addWidget(TrCaption(new QLabel(lw), QT_TR_NOOP("Stanz. Attuale"), tr), 0, 2);
    lv->addWidget(LStanzAtt, 0, 3);
    lv->addWidget(side == Side::Spesa ? TrCaption(new QLabel(lw), QT_TR_NOOP("Tot. già impegnato"), tr)
                                      : TrCaption(new QLabel(lw), QT_TR_NOOP("Tot. già accertato"), tr),
                  1, 2);
    lv->addWidget(LTotImpegnato, 1, 3);
    lv->addWidget(side == Side::Spesa ? TrCaption(new QLabel(lw), QT_TR_NOOP("Disp. ad impegnare"), tr)
                                      : TrCaption(new QLabel(lw), QT_TR_NOOP("Disp. ad accertare"), tr),
                  2, 2);
    lv->addWidget(LDispImp, 2, 3);
    auto* lb = new QHBoxLayout;
    const auto button = [&](QPushButton*& b, const char* name, const char* caption, QBoxLayout* row, QWidget* parent) {
        b = TrCaption(new QPushButton(parent), caption, tr);
        b->setObjectName(L(name));
        row->addWidget(b);
    };
    button(BtnUpdDett, "BtnUpdDett", QT_TR_NOOP("Modifica"), lb, lines);
    button(btnInsDett, "btnInsDett", QT_TR_NOOP("Inserimento"), lb, lines);
    button(BtnDelDett, "BtnDelDett", QT_TR_NOOP("Cancella"), lb, lines);
    button(btnAnnullaDett, "btnAnnullaDett", QT_TR_NOOP("Annulla"), lb, lines);
    button(btnConfermaDett, "btnConfermaDett", QT_TR_NOOP("Conferma"), lb, lines);
    lb->addStretch(1);
    button(BtnCentriZorak, "BtnCentriZorak", QT_TR_NOOP("Gestione Centri Zorak"), lb, lines);
    SetTrCaption(BtnCentriZorak, QT_TR_NOOP("Apre la dialog per la gestione dei Centri Zorak"), tr, CaptionRole::ToolTip);
    BtnCentriZorak->setVisible(!GetSchemaZorak().trimmed().isEmpty());
    connect(BtnCentriZorak, &QPushButton::clicked, this, [this] { CentriZorak(); });
    left->addLayout(lb);
    // beside the lines: the box's position, the harmonised classification and the totals of the
    // line's commitment (assessment)
    auto* right = new QVBoxLayout;
    lh->addLayout(right, 2);
    auto* cash = cashPanel(lines, LCassa);
    cash->setObjectName(L("GBTotCassa"));
    right->addWidget(cash);
    // Two ways lead to no chapter panel: no maker is set for the side, or the maker returns none.
    // Both leave CastellettoCap null, and the layout simply goes without it.
    if (const ChapterPanelMaker& make = ChapterPanelMakerOf(side))
        CastellettoCap = make(lines);
    if (CastellettoCap) {
        CastellettoCap->setObjectName(L("CastellettoCap"));
        CastellettoCap->SetProc(PettyCashProc());
        // the harmonised classification and the movement's totals are the voucher panel's
        CastellettoCap->OfferChapterPagesOnly();
        CastellettoCap->setMinimumWidth(340);
        right->addWidget(CastellettoCap, 1);
    }
    CastellettoImp = new TPanelCastellettoBec(side == Side::Spesa, lines);
    CastellettoImp->SetProc(PettyCashProc());
    CastellettoImp->setMinimumWidth(340);
    right->addWidget(CastellettoImp, 1);
    m_pages->addWidget(lines);

    auto* wb = new QHBoxLayout;
    wb->addStretch(1);
    button(BtnPrior, "BtnPrior", QT_TR_NOOP("< &Indietro"), wb, this);
    button(BtnNext, "BtnNext", QT_TR_NOOP("&Avanti >"), wb, this);
    button(BtnFine, "BtnFine", QT_TR_NOOP("&Fine"), wb, this);
    button(BtnAnnulla, "BtnAnnulla", QT_TR_NOOP("Annulla"), wb, this);
    root->addLayout(wb);
    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->setObjectName(L("StatusBar"));
    StatusBar->AddPanel(L("Hint"));
    root->addWidget(StatusBar);

    connect(BtnNext, &QPushButton::clicked, this, [this] { Avanti(); });
    connect(BtnPrior, &QPushButton::clicked, this, [this] { Indietro(); });
    connect(BtnFine, &QPushButton::clicked, this, [this] { Fine(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { Annulla(); });
    connect(btnInsDett, &QPushButton::clicked, this, [this] { InsDett(); });
    connect(BtnUpdDett, &QPushButton::clicked, this, [this] { UpdDett(); });
    connect(BtnDelDett, &QPushButton::clicked, this, [this] { DelDett(); });
    connect(btnConfermaDett, &QPushButton::clicked, this, [this] { ConfermaDett(); });
    connect(btnAnnullaDett, &QPushButton::clicked, this, [this] { AnnullaDett(); });
    // The movements offered are those of the voucher's year, taken as the third part of the date:
    // "15/03/2024" gives "2024". A choice that is not confirmed leaves the line's movement as it
    // is.
    connect(LblMovimento, &QPushButton::clicked, this, [this] {
        QString id;
        if (ChooseMovement(m_side == Side::Spesa, L("S"), EdtDataBec->GetText().trimmed().section(QLatin1Char('/'), 2), id))
            SetMovement(id);
    });
    // The reasons are shared by the two sides and told apart by APP, "S" for spending and "E" for
    // revenue. The query is closed first, so that it is read again with this side's filter and not
    // left on the rows of an earlier wizard.
    m_dm->ECCAUSALI->close();
    m_dm->ECCAUSALI->setFilterSql(L("APP = :FAPP"));
    m_dm->ECCAUSALI->paramByName(L("FAPP")).setValue(side == Side::Spesa ? L("S") : L("E"));
    m_dm->ECCAUSALI->open();
    if (side == Side::Spesa && !m_dm->CfCentriResp->active())
        m_dm->CfCentriResp->open();
    // Only spending may create a commitment, so only there are the act and chapter queries
    // prepared; the pointer is null on the revenue side, or when that data module has no instance,
    // and the step is then skipped.
    if (movements::TDMGestGenerale* g = side == Side::Spesa ? movements::TDMGestGenerale::instance() : nullptr) {
        // the act dialog and the chapter frame read these: as their defaults, whatever a form left on them
        g->RipristinaQuery();
        for (TCVOraQuery* q : {g->CfTipiAtto, g->CfAtti, g->CfCentriResp, g->CfResponsabili})
            q->open();
    }
    EdtDataBec->SetText(FormatDate(CurrentWorkDate()));
    EdtDataImp->SetText(EdtDataBec->GetText());
    retranslateUi();
    forms::ApplySessionLanguage(this);
    updateButtons();
}

// The line query and those behind the frames are closed with the wizard, whichever way it ends.
// The line query lives in the data module and would otherwise stay open on this voucher after the
// dialog is gone.
TFormNewBec::~TFormNewBec()
{
    FramCredDeb->Chiudi();
    FramCapArt->ChiudiDataset();
    CFCodGestCap->close();
    TCVOraQuery* lines = m_side == Side::Spesa ? m_dm->VWFRMECDETTBECSPESA : m_dm->VWFRMECDETTBECENTRATA;
    lines->close();
}

// Sets again the texts that RetranslateCaptions does not reach: the window title and the combo
// columns. A column is written as field, width and heading, separated by tabs, and only the
// heading is translated, so field names must not go through tr.
void TFormNewBec::retranslateUi()
{
    setWindowTitle(tr("Autocomposizione Buoni"));
    RetranslateCaptions(this);
    DBLkpDesCassa->SetSelected({L("DESCASSA\t40\t") + tr("Descrizione"), L("IDCASSA\t6\t") + tr("Codice")});
    DBLkpDesCas->SetSelected({L("DESCAUSALE\t40\t") + tr("Descrizione"), L("CODCAUSALE\t9\t") + tr("Codice")});
    DbLkpDesCdrRich->SetSelected({L("DESCDR\t40\t") + tr("Centro di Responsabilità"), L("NUMCDR\t6\t") + tr("Numero")});
    EdtDesCodGest->SetSelected({L("DESGEST\t30\t") + tr(" Descrizione"), L("DTAINIZIO\t10\t") + tr("Data Inizio"), L("DTAFINE\t10\t") + tr("Data Fine")});
    EdtCDCImpImp->SetSelected({L("DESCDC\t50\t") + tr("Descr. C.C.R."), L("CODCDC\t4\t") + tr("Codice")});
}

void TFormNewBec::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

int TFormNewBec::Page() const { return m_pages->currentIndex(); }

// The index of the radio button checked, or 0 when none is. The same index stands for different
// vouchers on the two sides, so the tests of a kind in the other methods look at m_side as well.
int TFormNewBec::Kind() const
{
    for (int i = 0; i < 3; ++i)
        if (Kinds[i] && Kinds[i]->isChecked())
            return i;
    return 0;
}

// Ignores an index out of range and one the side does not have, such as 2 for revenue; the kind
// already checked then stays.
void TFormNewBec::SetKind(int kind)
{
    if (kind >= 0 && kind < 3 && Kinds[kind])
        Kinds[kind]->setChecked(true);
}

// Runs a function of a stored package. The list is used both ways: the places sent as "?" are read
// back by the callers after the call, so the position of each argument is part of the contract
// with the server.
bool TFormNewBec::call(const QString& package, const QString& function, QStringList& args)
{
    return CallStoredFunction(PettyCashProc(), package, function, args);
}

int TFormNewBec::lineCount() const
{
    TCVOraQuery* lines = m_side == Side::Spesa ? m_dm->VWFRMECDETTBECSPESA : m_dm->VWFRMECDETTBECENTRATA;
    return lines->active() ? lines->recordCount() : 0;
}

// Proposes the voucher's number for the year of the date shown, or for the current year when that
// date does not parse. For an own commitment it also fetches a number and a date from the server,
// using the year in EdtEserImp; startCommitment must therefore have run before.
void TFormNewBec::proposeNumbers()
{
    const std::optional<QDate> date = ParseDate(EdtDataBec->GetText().trimmed());
    const int year = date ? date->year() : QDate::currentDate().year();
    EdtNumBec->SetText(QString::number(m_dm->NextNumber(side("S", "E"), year)));
    if (m_side == Side::Spesa && Kind() == OwnCommitment) {
        QStringList args{EdtEserImp->GetText().trimmed(), L("?"), L("?")};
        if (call(L("pkGestSpeseImp"), L("fnCfImpegniMax"), args)) {
            EdtNumImp->SetText(args.value(1));
            // a date that is no date is said, not compared
            const std::optional<QDate> last = ParseDate(args.value(2).trimmed());
            const std::optional<QDate> mine = ParseDate(EdtDataImp->GetText().trimmed());
            if (!last && !args.value(2).trimmed().isEmpty())
                ShowMsgDlg(windowTitle(), tr("La data restituita non è una data valida: %1").arg(args.value(2)), IconError, BtnOk);
            else if (last && mine && *last > *mine)
                ShowMsgDlg(windowTitle(), tr("Attenzione data di lavoro non congruente con gli impegni già esistenti"), IconWarning, BtnOk);
        }
    }
}

// Checks what must hold before anything is written: a number, a date that parses and a party found
// in the register, and for an own commitment also an amount above zero and a valid chapter. Any
// failure gives the same message and keeps the user on the header.
bool TFormNewBec::headerComplete()
{
    // the code typed stands for a subject of the frame's kinds, as leaving the code edit finds it
    FramCredDeb->EdtIdCredDebChange();
    bool ok = !EdtNumBec->GetText().trimmed().isEmpty() && ParseDate(EdtDataBec->GetText().trimmed()).has_value() &&
              !EdtCodCred->GetText().trimmed().isEmpty() && EdtCodCred->Valid;
    if (m_side == Side::Spesa && Kind() == OwnCommitment)
        ok = ok && EdtImpImp->GetAmount() > Amount() && FramCapArt->CapitoloValido();
    if (!ok)
        ShowMsgDlg(tr("Gestione Buoni"), tr("Campi obbligatori non inseriti o errati "), IconWarning, BtnOk);
    return ok;
}

// Deletes what leaving the header wrote: the voucher, then its commitment; false when a deletion fails.
bool TFormNewBec::deleteWritten()
{
    // The id is emptied only after its deletion succeeded. If the voucher goes and the commitment
    // is refused, a second call finds m_voucher empty and starts straight from the commitment.
    if (!m_voucher.isEmpty()) {
        QStringList args{m_voucher, GetSessionCode()};
        if (!m_voucherLocked) {
            // a voucher whose lock was refused is locked now to be taken away
            const QString stamp = Scalar(m_dm->Session(), L("SELECT TMSLOCK AS V FROM %1 WHERE %2 = :K").arg(side("ECBECSPESA", "ECBECENTRATA"), side("IDBECSPESA", "IDBECENTRATA")),
                                         m_voucher.toLongLong());
            QStringList lock{m_voucher, GetSessionCode(), stamp, L("S"), L("?")};
            m_voucherLocked = call(side("pkEconomatoSpese", "pkEconomatoEntrate"), L("fnECBEc%1RLkDph").arg(side("Spesa", "Entrata")), lock);
        }
        if (!call(side("pkEconomatoSpese", "pkEconomatoEntrate"), L("fnECBEc%1Del").arg(side("Spesa", "Entrata")), args))
            return false;
        m_voucher.clear();
        m_voucherLocked = false;
    }
    if (!m_commitment.isEmpty()) {
        if (!m_commitmentLocked) {
            const QString stamp = Scalar(m_dm->Session(), L("SELECT TMSLOCK AS V FROM CFIMPEGNI WHERE IDIMP = :K"), m_commitment.toLongLong());
            QStringList lock{m_commitment, GetSessionCode(), stamp, L("?")};
            m_commitmentLocked = call(L("pkGestSpeseImp"), L("fnCfImpegniRLkDph"), lock);
        }
        QStringList args{m_commitment, GetSessionCode()};
        if (!call(L("pkGestSpeseImp"), L("fnCfImpegniDel"), args))
            return false;
        m_commitment.clear();
        m_commitmentLocked = false;
        // writeHeader had narrowed the shared list to this one commitment; with the row gone the
        // list is closed and the filter lifted, so that the next form to open it sees the others.
        m_dm->VWFRMCFIMP->close();
        m_dm->VWFRMCFIMP->setFilterSql(QString());
    }
    return true;
}

// Writes the header in steps that build on each other: insert the voucher, read its stamp, lock
// it, then do the same for the commitment if the kind wants one. A refusal after the first insert
// calls deleteWritten, so the user can correct the header and go on again.
bool TFormNewBec::writeHeader()
{
    const QString date = EdtDataBec->GetText().trimmed();
    // The year is what follows the sixth character of the date, "2024" out of "15/03/2024", which
    // relies on the two-digit day and month of the edit mask. The arguments follow the order of
    // the stored function, with the requesting centre added for spending only.
    QStringList args{EdtCodCassa->GetText().trimmed(), date.mid(6), EdtNumBec->GetText().trimmed(), date, EdtCodCred->GetText().trimmed(),
                     EdtOggettoBec->GetText(), MNote->GetText()};
    if (m_side == Side::Spesa)
        args << EdtNumCdrRich->GetText().trimmed();
    args << GetSessionCode() << L("?");
    const QString package = side("pkEconomatoSpese", "pkEconomatoEntrate");
    if (!call(package, L("fnECBEc%1Ins").arg(side("Spesa", "Entrata")), args))
        return false;
    // The last argument went out as "?" and comes back with the id of the new voucher, which the
    // lock, the lines and any later deletion refer to.
    m_voucher = args.constLast();
    const QString stamp = Scalar(m_dm->Session(), L("SELECT TMSLOCK AS V FROM %1 WHERE %2 = :K").arg(side("ECBECSPESA", "ECBECENTRATA"), side("IDBECSPESA", "IDBECENTRATA")),
                                 m_voucher.toLongLong());
    QStringList lock{m_voucher, GetSessionCode(), stamp, L("S"), L("?")};
    m_voucherLocked = call(package, L("fnECBEc%1RLkDph").arg(side("Spesa", "Entrata")), lock);
    if (!m_voucherLocked) {
        // no second voucher when the user goes on again
        deleteWritten();
        return false;
    }
    if (m_side == Side::Spesa && Kind() == OwnCommitment) {
        const QString dateImp = EdtDataImp->GetText().trimmed();
        // No act is sent as "0", not as an empty text. The object starts from the act's full text,
        // with the version shown replaced by what the user typed, so the other languages are kept.
        // The two closing "?" are places 11 and 12 of the list.
        QStringList imp{EdtEserImp->GetText().trimmed(), EdtNumImp->GetText().trimmed(), dateImp, EdtIdAttoImp->GetText().trimmed().isEmpty() ? L("0") : EdtIdAttoImp->GetText().trimmed(),
                        ReplaceShownVersion(m_actObject, MOggettoImp->GetMLText(), MOggettoImp->MultiLangSetting()), FramCapArt->GetCodCdr(), FramCapArt->IdCapitolo->GetText().trimmed(), QString(), EdtImpImp->GetText().trimmed(), EdtCodGest->GetText().trimmed(), GetSessionCode(),
                        L("?"), L("?")};
        if (!call(L("pkGestSpeseImp"), L("fnCfImpegniIns"), imp)) {
            deleteWritten();
            // The voucher has just been taken back and the commitment's number may be what was
            // refused, so both numbers are asked for again before the user retries.
            proposeNumbers();
            return false;
        }
        // Place 11, counting from 0, is the first of the two results and holds the id of the new
        // commitment.
        m_commitment = imp.value(11);
        const QString stampImp = Scalar(m_dm->Session(), L("SELECT TMSLOCK AS V FROM CFIMPEGNI WHERE IDIMP = :K"), m_commitment.toLongLong());
        QStringList lockImp{m_commitment, GetSessionCode(), stampImp, L("?")};
        m_commitmentLocked = call(L("pkGestSpeseImp"), L("fnCfImpegniRLkDph"), lockImp);
        if (!m_commitmentLocked) {
            deleteWritten();
            return false;
        }
        m_dm->VWFRMCFIMP->close();
        // With the list reduced to the new commitment its current row is that commitment;
        // SetMovement compares the current row with the id it was given and takes the initial
        // amount from there.
        m_dm->VWFRMCFIMP->setFilterSql(L("IDIMP = %1").arg(m_commitment.toLongLong()));
        m_dm->VWFRMCFIMP->open();
    }
    return true;
}

// Goes one page forward. From the kind it only prepares the header; from the header it checks and
// writes, and moves on only if the whole header was stored. On the lines page, or with a line
// being edited, it does nothing and returns false.
bool TFormNewBec::Avanti()
{
    if (m_lineMode != kRicerca)
        return false;
    if (Page() == 0) {
        m_pages->findChild<QGroupBox*>(L("GBImp"))->setVisible(m_side == Side::Spesa && Kind() == OwnCommitment);
        // The commitment's fields must be set before the numbers are proposed, because
        // proposeNumbers reads the year and date they hold.
        if (m_side == Side::Spesa && Kind() == OwnCommitment)
            startCommitment();
        proposeNumbers();
        m_pages->setCurrentIndex(1);
        updateButtons();
        return true;
    }
    if (Page() != 1 || !headerComplete())
        return false;
    // Shows the wait frame for its lifetime. Being hidden in the destructor, the frame goes away
    // on the failed path as well as on the good one. Only spending shows it.
    struct Waiting {
        bool on;
        Waiting(bool expense, controls::TCVStatusBar* bar) : on(expense) { if (on) forms::ShowWaitFrame(bar, forms::WaitWorking); }
        ~Waiting() { if (on) forms::HideWaitFrame(); }
    } waiting(m_side == Side::Spesa, StatusBar);
    // Off while the header is written, so the same voucher is not asked for twice. The
    // updateButtons call on either path sets it again according to the page reached.
    BtnNext->setEnabled(false);
    if (!writeHeader()) {
        updateButtons();
        return false;
    }
    // The groups are arranged for the kind before the lines are read. Clearing the line comes next
    // and, with an own commitment, leaves the movement alone, so it is set here explicitly. The
    // page changes before updateButtons, which enables by page number.
    showKind();
    openLines();
    clearLine();
    if (!m_commitment.isEmpty())
        SetMovement(m_commitment);
    m_pages->setCurrentIndex(2);
    updateButtons();
    return true;
}

// Going back from the lines deletes the voucher and the own commitment, since the header can be
// changed only before it is written; the next Avanti inserts them anew, with new ids. From the
// header back to the kind there is no deletion.
bool TFormNewBec::Indietro()
{
    if (m_lineMode != kRicerca)
        return false;
    if (Page() == 2) {
        if (m_side == Side::Spesa)
            forms::ShowWaitFrame(StatusBar, forms::WaitWorking);
        const bool deleted = deleteWritten();
        if (m_side == Side::Spesa)
            forms::HideWaitFrame();
        if (!deleted)
            return false; // still on the lines, which are still there
        clearLine();
        m_pages->setCurrentIndex(1);
    } else if (Page() == 1) {
        m_pages->setCurrentIndex(0);
    }
    updateButtons();
    return true;
}

// Closes the wizard with success, which needs at least one line and none being edited. The locks
// on commitment and voucher are released, while the voucher's id is kept because ShowForm reads it
// after the dialog has ended.
bool TFormNewBec::Fine()
{
    if (Page() != 2 || m_lineMode != kRicerca || lineCount() < 1)
        return false;
    // every lock the wizard took goes with it
    if (m_commitmentLocked) {
        QStringList args{m_commitment, GetSessionCode()};
        call(L("pkGestSpeseImp"), L("fnCfImpegniRls"), args);
        m_commitmentLocked = false;
    }
    FramCapArt->ChiudiDataset();
    CFCodGestCap->close();
    if (m_voucherLocked) {
        QStringList args{m_voucher, GetSessionCode()};
        call(side("pkEconomatoSpese", "pkEconomatoEntrate"), L("fnECBEc%1Rls").arg(side("Spesa", "Entrata")), args);
        m_voucherLocked = false;
    }
    done(1);
    return true;
}

// Cancels the wizard and takes back what leaving the header wrote. It ends with 7, which ShowForm
// turns into 2, and does nothing while a line is being edited: that has its own cancel button.
void TFormNewBec::Annulla()
{
    if (m_lineMode != kRicerca)
        return;
    // what was written goes; a deletion refused keeps the wizard open
    if (Page() == 2) {
        if (m_side == Side::Spesa)
            forms::ShowWaitFrame(StatusBar, forms::WaitWorking);
        const bool deleted = deleteWritten();
        if (m_side == Side::Spesa)
            forms::HideWaitFrame();
        if (!deleted)
            return;
    }
    QDialog::done(7);
}

// Escape and the window's close button reach a dialog through reject; sending them to Annulla
// makes them delete the written rows too. Annulla ends through done and not through reject, so
// there is no recursion.
void TFormNewBec::reject() { Annulla(); }

// Reads the voucher's lines again and all that depends on them: the tree, the cash position and
// the total. It runs on entering the page and after each line stored or deleted. The query is left
// on its first line, so a caller that wants another one must locate it afterwards.
void TFormNewBec::openLines()
{
    TCVOraQuery* lines = m_side == Side::Spesa ? m_dm->VWFRMECDETTBECSPESA : m_dm->VWFRMECDETTBECENTRATA;
    lines->close();
    lines->paramByName(side("IDBECSPESA", "IDBECENTRATA")).setValue(m_voucher.toLongLong());
    lines->open();
    // The voucher's total is taken from the list of vouchers, which is read again because a stored
    // line may have changed it. A voucher that the list does not contain shows zero.
    TCVOraQuery* list = m_side == Side::Spesa ? m_dm->VWFRMECBECSPESA : m_dm->VWFRMECBECENTRATA;
    list->close();
    list->open();
    EdtImpTotBuono->SetAmount(list->locate(L("ID"), m_voucher.toLongLong()) ? list->fieldByName(L("IMPORTO"))->asAmount() : Amount());
    LblNumBecDett->setText(EdtNumBec->GetText().trimmed());
    LblDataBecDett->setText(EdtDataBec->GetText().trimmed());
    fillTree();
    ReadCash();
}

// Rebuilds the tree from the line query without losing the place: the current line's number is
// remembered, the rows are walked, then the query returns to that line and its item is selected.
// Walking the rows moves the query, so without the return loadLine would read the wrong one.
void TFormNewBec::fillTree()
{
    TCVOraQuery* lines = m_side == Side::Spesa ? m_dm->VWFRMECDETTBECSPESA : m_dm->VWFRMECDETTBECENTRATA;
    const bool expense = m_side == Side::Spesa;
    // Keeps the selection handler quiet until the tree is complete; it would otherwise move the
    // query in the middle of the loop or load half-built rows.
    m_filling = true;
    DbDettBEc->clear();
    DbDettBEc->setHeaderLabels(expense ? QStringList{tr("N."), tr("Oggetto"), tr("Causale"), tr("Impegno"), tr("Importo")}
                                       : QStringList{tr("N."), tr("Oggetto"), tr("Importo")});
    const QVariant current = lines->active() && !lines->isEmpty() ? lines->fieldByName(L("NUMDETTBEC"))->value() : QVariant();
    QTreeWidgetItem* keep = nullptr;
    if (lines->active()) {
        for (lines->first(); !lines->eof(); lines->next()) {
            QStringList columns { table::Field(lines, "NUMDETTBEC"),
                table::ShownText(lines->fieldByName(L("OGGETTO"))) };
            if (expense) {
                columns << table::Field(lines, "CODCAUSALE") + L(" - ")
                        + table::ShownText(lines->fieldByName(L("DESCAUSALE")));
                const QString number = table::Field(lines, "NUMIMP");
                columns << (number.isEmpty()
                        ? QString()
                        : number + L(" ") + tr("del") + L(" ") + table::Field(lines, "DTAIMP"));
            }
            columns << FormatAmount(lines->fieldByName(L("IMPORTO"))->asAmount());
            auto* item = new QTreeWidgetItem(DbDettBEc, columns);
            // The line's number is kept as data on the first column, so the selection handler
            // finds the line by its key and not by the text displayed.
            item->setData(0, Qt::UserRole, lines->fieldByName(L("NUMDETTBEC"))->value());
            // The amount is the last column on both sides, index 4 of five for spending and index
            // 2 of three for revenue, hence the size and not a fixed number.
            item->setTextAlignment(columns.size() - 1, Qt::AlignRight | Qt::AlignVCenter);
            if (lines->fieldByName(L("NUMDETTBEC"))->value() == current)
                keep = item;
        }
        if (current.isValid())
            lines->locate(L("NUMDETTBEC"), current);
    }
    DbDettBEc->setCurrentItem(keep);
    for (int c = 0; c < DbDettBEc->columnCount(); ++c)
        DbDettBEc->resizeColumnToContents(c);
    m_filling = false;
}

// Fits the lines page to the kind. It is called on entering that page, when the kind can no longer
// change without going back.
void TFormNewBec::showKind()
{
    const bool advance = m_side == Side::Spesa && Kind() == CashAdvance;
    const bool deposit = m_side == Side::Entrata && Kind() == Deposit;
    // an advance has no commitment and no invoice; a deposit's panel covers both groups
    GBCollegamento->setVisible(!advance && !deposit);
    GBFattura->setVisible(!advance && !deposit);
    PnlCauzione->setVisible(deposit);
    CastellettoImp->SetPageVisible(CastellettoImp->Castelletto118, !advance);
    CastellettoImp->SetPageVisible(CastellettoImp->CastellettoMov, !advance);
    if (CastellettoCap)
        CastellettoCap->setVisible(!advance);
}

// Opens the split of the line over the centres. A line being inserted is refused, as it has no
// number yet to hand over.
void TFormNewBec::CentriZorak()
{
    if (!!BtnCentriZorak->isHidden() || lineCount() < 1 || m_lineMode == kInserimento)
        return;
    // While the dialog is up a browsed line counts as being changed, which holds back the page
    // buttons and the tree; browsing is restored afterwards. If the user was already changing the
    // line, the mode is left as found.
    const bool browsing = m_lineMode == kRicerca;
    if (browsing)
        setLineMode(kModifica);
    economic::TFormDlgDettCdC::ShowForm(false, m_voucher, m_line, m_side == Side::Spesa ? 3 : 4);
    if (browsing)
        setLineMode(kRicerca);
}

// Builds a cash panel and fills the caller's four labels. Revenue has two figures, yet all four
// labels are created and the spare ones hidden, so that ReadCash can write the four places without
// asking the side.
QWidget* TFormNewBec::cashPanel(QWidget* parent, QLabel* (&labels)[4])
{
    auto* box = TrCaption(new QGroupBox(parent), QT_TR_NOOP("Totali sulla cassa"), tr);
    auto* g = new QGridLayout(box);
    const char* expense[4] = {QT_TR_NOOP("Imp. Prel. Cassa"), QT_TR_NOOP("Imp. BEC Reintegrati"), QT_TR_NOOP("Imp. BEC Non Reintegrati"),
                              QT_TR_NOOP("Imp. Disp. Cassa")};
    const char* revenue[4] = {QT_TR_NOOP("Imp. BEC Scaricati"), QT_TR_NOOP("Imp. Disp. Cassa"), nullptr, nullptr};
    for (int i = 0; i < 4; ++i) {
        const char* caption = m_side == Side::Spesa ? expense[i] : revenue[i];
        labels[i] = new QLabel(box);
        labels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (!caption) {
            labels[i]->hide();
            continue;
        }
        g->addWidget(TrCaption(new QLabel(box), caption, tr), i, 0);
        g->addWidget(labels[i], i, 1);
    }
    return box;
}

// Asks the cash position of the box for the year of the voucher's date, passing an empty year if
// the date does not parse. A figure missing from the answer, or one that is no amount, is shown
// blank and not as zero.
void TFormNewBec::ReadCash()
{
    const std::optional<QDate> date = ParseDate(EdtDataBec->GetText().trimmed());
    const QStringList position =
        CashPosition(PettyCashProc(), m_side == Side::Entrata, EdtCodCassa->GetText().trimmed(), date ? QString::number(date->year()) : QString());
    for (int i = 0; i < 4; ++i) {
        const std::optional<Amount> a = Amount::parse(position.value(i));
        const QString shown = a ? FormatAmount(*a) : QString();
        LCassa[i]->setText(shown);
        LDispCassa[i]->setText(shown);
    }
}

// Empties the line's fields, its number and its invoice. The movement is emptied only when the
// wizard has no commitment of its own: that one serves the lines of the voucher and must survive
// from one to the next.
void TFormNewBec::clearLine()
{
    m_line.clear();
    EdtOggDettBEc->SetText(QString());
    EdtCodCausale->SetText(QString());
    EdtImpDettBEc->SetText(QString());
    EdtLkCdc->SetText(QString());
    m_invoice.clear();
    EdtNumFattBec->clear();
    EdtDataFattBec->clear();
    EdtDataScadFattBec->clear();
    if (m_commitment.isEmpty())
        SetMovement(QString());
}

// Copies the query's current line into the fields; with no line it empties them instead. It reads
// the query and not the tree, so whoever wants a certain line must locate it first. The movement
// comes last and refreshes the chapter figures and buttons with it.
void TFormNewBec::loadLine()
{
    TCVOraQuery* lines = m_side == Side::Spesa ? m_dm->VWFRMECDETTBECSPESA : m_dm->VWFRMECDETTBECENTRATA;
    if (!lines->active() || lines->isEmpty())
        return clearLine();
    m_line = table::Field(lines, "NUMDETTBEC");
    EdtOggDettBEc->SetText(lines->fieldByName(L("OGGETTO"))->asString());
    EdtCodCausale->SetText(table::Field(lines, "CODCAUSALE"));
    EdtImpDettBEc->SetAmount(lines->fieldByName(L("IMPORTO"))->asAmount());
    EdtLkCdc->SetText(table::Field(lines, "CODCDC"));
    m_invoice = table::Field(lines, "IDFATT");
    EdtNumFattBec->setText(table::Field(lines, "NUMFAT"));
    EdtDataFattBec->setText(table::Field(lines, "DTAFAT"));
    EdtDataScadFattBec->setText(table::Field(lines, "DTASCAD"));
    SetMovement(table::Field(lines, m_side == Side::Spesa ? "IDIMP" : "IDACC"));
}

// Makes a commitment or assessment the line's own and refreshes what hangs on it; an empty id
// clears it all. ShowMovement fills the labels and returns the chapter, from which the summary,
// the chapter panel, the harmonised classification and the centres offered are then taken.
void TFormNewBec::SetMovement(const QString& id)
{
    m_movement = id.trimmed();
    const QString chapter = ShowMovement(m_dm, m_side == Side::Spesa, m_movement,
                                         {LblNumMov, LblEserMov, LblDataMov, LblImpMov, LblAtto, LblCapArt, LblDesCap});
    readSummary(chapter);
    if (CastellettoCap) {
        CastellettoCap->ClearChapter();
        if (!chapter.isEmpty()) {
            CastellettoCap->ShowChapter(chapter);
            CastellettoCap->SetChapterCaption(LblCapArt->text() + L(" - ") + LblDesCap->text());
            CastellettoCap->SetYear(LblEserMov->text());
            CastellettoCap->OpenPage(CastellettoCap->ChapterTotalsPage());
        }
    }
    TCVOraTable* list = m_side == Side::Spesa ? m_dm->VWFRMCFIMP : m_dm->VWFRMCFACC;
    // The initial amount is trusted only if the list's current row is this very movement. In any
    // other case, a closed list included, the totals panel gets an empty id and a zero amount, not
    // the figures of another movement.
    const bool found = !m_movement.isEmpty() && list->active() && !list->isEmpty()
        && table::Field(list, m_side == Side::Spesa ? "IDIMP" : "IDACC") == m_movement;
    CastellettoImp->RefreshHarmonised(chapter);
    CastellettoImp->RefreshMovement(found ? m_movement : QString(), found ? list->fieldByName(L("IMPINI"))->asAmount() : Amount());
    OfferCentresOf(m_dm, chapter);
    BtnCentriZorak->setVisible(ZorakSplitOn(m_side == Side::Spesa, m_movement));
    // Has to follow the labels: the centre's fields are enabled by the movement number shown in
    // LblNumMov.
    updateButtons();
}

// The chapter's appropriation after its variations, what it has committed (assessed) and what is left.
bool TFormNewBec::ChooseInvoice()
{
    TChosenInvoice chosen;
    // the invoices are the party's: none to offer before the party is known
    if (FramCredDeb->EdtDenominazione->GetText().trimmed().isEmpty())
        return false;
    // The qualified name is needed: inside the class the plain one would find this method and not
    // the function of the namespace.
    if (!petty_cash::ChooseInvoice(this, m_dm, m_side == Side::Spesa, EdtCodCred->GetText().trimmed(), windowTitle(), chosen))
        return false;
    m_invoice = chosen.id;
    EdtNumFattBec->setText(chosen.number);
    EdtDataFattBec->setText(chosen.date);
    EdtDataScadFattBec->setText(chosen.due);
    // an expense line pays the invoice chosen; a revenue line keeps its amount
    const std::optional<Amount> amount = m_side == Side::Spesa ? Amount::parse(chosen.amount) : std::nullopt;
    if (amount)
        EdtImpDettBEc->SetAmount(*amount);
    return true;
}

// Returns the dialog's own result. Only 1 means an act was chosen; the id then goes into the
// hidden edit, whose change loads the act.
int TFormNewBec::ChooseAct()
{
    qint64 id = 0;
    const int r = movements::TFormDlgAtti::ShowForm(id);
    if (r == 1)
        EdtIdAttoImp->SetText(QString::number(id));
    return r;
}

// The commitment's header as a new one starts: the working year and date, no act, no chapter yet,
// the frame on the expense chapters of that year and the codes of the chapter it will fix.
void TFormNewBec::startCommitment()
{
    const QDate work = CurrentWorkDate();
    const QString year = QString::number(work.year());
    EdtEserImp->SetText(year);
    EdtDataImp->SetText(FormatDate(work));
    FramCapArt->Inizializza(L("S"), year);
    // Closed before the new master is given and opened after it, so the codes are read for the
    // frame's chapters as just initialised.
    CFCodGestCap->close();
    CFCodGestCap->setMasterSource(FramCapArt->GetDSCapitoliPeg());
    CFCodGestCap->open();
    EdtIdAttoImp->SetText(QString());
    // Called by hand because an edit that was empty already emits no textChanged when emptied
    // again; the act's texts and the filter on the chapters would then stay from before. The
    // chapterChanged call below covers the same case.
    actChanged();
    EdtImpImp->SetAmount(Amount());
    chapterChanged();
}

// Brings the form in line with the act held. Without an act the texts are emptied and the frame is
// given no centre and no manager to filter by; with one, both come from the act's row.
void TFormNewBec::actChanged()
{
    const QString id = EdtIdAttoImp->GetText().trimmed();
    if (id.isEmpty()) {
        m_actObject.clear();
        EdtAttoImp->SetMLText(QString());
        MOggettoImp->SetMLText(QString());
        FramCapArt->FiltraPerCentroResp(QString(), QString());
        return;
    }
    if (!m_dm->Session())
        return;
    TCVOraQuery q(m_dm->Session(), L("SELECT DESESTESA, OGGETTO, NUMCDR, CODRESP FROM VWFRMCFATTI WHERE IDATTO = :IDATTO"));
    q.paramByName(L("IDATTO")).setValue(id.toLongLong());
    q.open();
    if (q.isEmpty())
        return;
    EdtAttoImp->SetMLText(q.fieldByName(L("DESESTESA"))->asString());
    // a body of one language shows one version: the others go to the commitment as the act holds them
    m_actObject = q.fieldByName(L("OGGETTO"))->asString();
    MOggettoImp->SetMLText(m_actObject);
    // the chapters offered are those of the act's centre and manager
    FramCapArt->FiltraPerCentroResp(table::Field(&q, "NUMCDR"), table::Field(&q, "CODRESP"));
}

// Keeps the chapter's id for readAvailability and proposes the management code of the chapter's
// row. Without a chapter the code is emptied and its two fields are disabled, as there is no list
// to choose from.
void TFormNewBec::chapterChanged()
{
    const QString id = FramCapArt->IdCapitolo->GetText().trimmed();
    m_idCapitolo = id;
    QString code;
    if (!id.isEmpty()) {
        TCVOraQuery* chapters = FramCapArt->CfCapitoliPeg;
        // The locate also moves the chapters' query onto the chapter; that query is the master of
        // the management codes, which follow it.
        if (chapters && chapters->active() && chapters->locate(L("IDCAPITOLO"), id.toLongLong()))
            code = table::Field(chapters, "CODGEST");
    }
    EdtCodGest->SetText(code);
    EdtCodGest->setEnabled(!id.isEmpty());
    EdtDesCodGest->setEnabled(!id.isEmpty());
    readAvailability();
}

// Asks the server for a chapter's figures and returns four: appropriation, increases, decreases
// and what is already committed or assessed. No chapter or a failed call gives an empty list,
// which the callers test by its size.
QList<Amount> TFormNewBec::chapterFigures(const QString& chapter)
{
    if (chapter.isEmpty())
        return {};
    const bool expense = m_side == Side::Spesa;
    QStringList args{chapter, GetSessionCode(), L("S")};
    // Three arguments go in and the rest are results. Spending has 10, so the list runs from place
    // 0 to 12 and the four figures wanted are 9 to 12; revenue has 9, the list ends at 11 and they
    // are 8 to 11.
    for (int i = 0; i < (expense ? 10 : 9); ++i)
        args << L("?");
    if (!call(expense ? L("pkGestSpeseImp") : L("pkGestEntrateAcc"), expense ? L("fnCfImpegniCap") : L("fnCFAccertamentiCap"), args))
        return {};
    const int first = expense ? 9 : 8;
    QList<Amount> out;
    for (int at = 0; at < 4; ++at)
        out << Amount::parse(args.value(first + at)).value_or(Amount());
    return out;
}

void TFormNewBec::readSummary(const QString& chapter)
{
    LStanzAtt->clear();
    LTotImpegnato->clear();
    LDispImp->clear();
    const QList<Amount> f = chapterFigures(chapter);
    if (f.size() < 4)
        return;
    // Increases are added and decreases taken off: 1000 with 200 more and 50 less gives 1150. With
    // 400 already committed, 750 are left.
    const Amount current = f[0] + f[1] - f[2];
    LStanzAtt->setText(FormatAmount(current));
    LTotImpegnato->setText(FormatAmount(f[3]));
    LDispImp->setText(FormatAmount(current - f[3]));
}

// The availability of the chapter fixed in the frame, while its panel is open.
void TFormNewBec::readAvailability()
{
    // The labels are emptied before the state of the panel is looked at, so closing it or changing
    // chapter leaves no old figure behind.
    for (QLabel* l : LDispCapitolo)
        l->clear();
    if (!BtnDispCapitolo->isChecked())
        return;
    const QList<Amount> f = chapterFigures(m_idCapitolo);
    if (f.size() < 4)
        return;
    const Amount current = f[0] + f[1] - f[2];
    const Amount shown[6] = {f[0], f[1], f[2], current, f[3], current - f[3]};
    for (int i = 0; i < 6; ++i)
        LDispCapitolo[i]->setText(FormatAmount(shown[i]));
}

// Changes of mode go through here so that the buttons follow at once.
void TFormNewBec::setLineMode(const QString& mode)
{
    m_lineMode = mode;
    updateButtons();
}

// Starts a new line on empty fields, only on the lines page and while browsing. The query is not
// moved, so cancelling returns to the line that was shown. An own commitment is set again, which
// also reads its chapter's figures afresh.
void TFormNewBec::InsDett()
{
    if (m_lineMode != kRicerca || Page() != 2)
        return;
    clearLine();
    if (!m_commitment.isEmpty())
        SetMovement(m_commitment);
    setLineMode(kInserimento);
}

// Loads the query's line again before the change starts, so that m_line and the fields agree on
// the line that ConfermaDett will write.
bool TFormNewBec::UpdDett()
{
    if (m_lineMode != kRicerca || lineCount() < 1)
        return false;
    loadLine();
    setLineMode(kModifica);
    return true;
}

// Drops what was typed by loading the query's current line, which neither insert nor change has
// moved; with no lines at all the fields are emptied.
void TFormNewBec::AnnullaDett()
{
    loadLine();
    setLineMode(kRicerca);
}

// Checks and stores the line being inserted or changed. A refusal, by the checks or by the server,
// leaves mode and fields untouched so the user can correct them; after a success the page is read
// again and returns to browsing.
bool TFormNewBec::ConfermaDett()
{
    if (m_lineMode == kRicerca)
        return false;
    // the kind decides what a line needs: a commitment (an assessment) unless it is an advance or a deposit
    const bool needsMovement = m_side == Side::Spesa ? Kind() == Existing : Kind() == Existing;
    // Both codes are validated here as well, so that the Valid flags read below speak of the text
    // now in the fields.
    EdtCodCausale->Validate();
    EdtLkCdc->Validate();
    // a centre typed must be one the line's chapter offers
    const bool centre = EdtLkCdc->GetText().trimmed().isEmpty() || EdtLkCdc->Valid;
    const bool ok = !EdtCodCausale->GetText().trimmed().isEmpty() && EdtCodCausale->Valid && EdtImpDettBEc->GetAmount() != Amount() &&
                    (!needsMovement || !m_movement.isEmpty()) && centre;
    if (!ok) {
        ShowMsgDlg(tr("Gestione Buoni"), tr("Campi obbligatori non inseriti o errati "), IconWarning, BtnOk);
        return false;
    }
    const bool insert = m_lineMode == kInserimento;
    const bool advance = m_side == Side::Spesa ? Kind() == CashAdvance : Kind() == Deposit;
    // Both calls take nine arguments. An insert sends the voucher, seven values and a closing "?"
    // for the new line's number; an update sends the voucher, the line's number and the same
    // seven. An advance or a deposit sends an empty movement, whatever the form holds.
    QStringList args{m_voucher};
    if (!insert)
        args << m_line;
    args << EdtOggDettBEc->GetText() << EdtImpDettBEc->GetText().trimmed() << EdtCodCausale->GetText().trimmed() << (advance ? QString() : m_movement)
         << EdtLkCdc->GetText().trimmed() << m_invoice << GetSessionCode();
    if (insert)
        args << L("?");
    if (!call(side("pkEconomatoSpese", "pkEconomatoEntrate"), L("fnECDettBEc%1%2").arg(side("Spesa", "Entrata"), insert ? L("Ins") : L("Upd")), args))
        return false; // the line keeps its mode and what was typed
    ShowWriteNote(tr("Gestione Buoni"));
    const QString line = insert ? args.constLast() : m_line;
    openLines();
    TCVOraQuery* lines = m_side == Side::Spesa ? m_dm->VWFRMECDETTBECSPESA : m_dm->VWFRMECDETTBECENTRATA;
    // openLines left the query on the first line. The line just stored is located, the tree is
    // filled again to select it, and only then are its fields loaded; in another order tree and
    // fields would show different lines.
    lines->locate(L("NUMDETTBEC"), line.toLongLong());
    fillTree();
    loadLine();
    setLineMode(kRicerca);
    return true;
}

// Deletes the line under change, so the user has to enter the change mode first. Declining returns
// to browsing. After a deletion the page is read again and the first line left is shown, or empty
// fields if none is.
bool TFormNewBec::DelDett()
{
    if (m_lineMode != kModifica)
        return false;
    if (ShowMsgDlg(windowTitle(), tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes) {
        setLineMode(kRicerca);
        return false;
    }
    QStringList args{m_voucher, m_line, GetSessionCode()};
    const bool done = call(side("pkEconomatoSpese", "pkEconomatoEntrate"), L("fnECDettBEc%1Del").arg(side("Spesa", "Entrata")), args);
    if (done) {
        openLines();
        loadLine();
    }
    setLineMode(kRicerca);
    return done;
}

// Derives what is enabled from the line mode, the page and the number of lines. It does not watch
// them, so it must be called after any of the three changes, and after the movement's labels are
// written.
void TFormNewBec::updateButtons()
{
    const bool browsing = m_lineMode == kRicerca;
    const int page = Page();
    BtnAnnulla->setEnabled(browsing);
    BtnNext->setEnabled(browsing && page < 2);
    BtnPrior->setEnabled(browsing && page > 0);
    // Finishing asks for at least one line, the same condition Fine checks again before it closes.
    BtnFine->setEnabled(browsing && page == 2 && lineCount() > 0);
    BtnUpdDett->setEnabled(browsing && lineCount() > 0);
    btnInsDett->setEnabled(browsing && page == 2);
    BtnDelDett->setEnabled(m_lineMode == kModifica);
    btnAnnullaDett->setEnabled(!browsing);
    btnConfermaDett->setEnabled(!browsing);
    for (QWidget* w : std::initializer_list<QWidget*>{EdtOggDettBEc, EdtCodCausale, EdtImpDettBEc})
        w->setEnabled(!browsing);
    // a centre belongs to the chapter of the line's commitment (assessment)
    for (QWidget* w : std::initializer_list<QWidget*>{LkCdC, EdtLkCdc, EdtCDCImpImp})
        w->setEnabled(!browsing && !LblNumMov->text().isEmpty());
    // An own commitment is the one spending kind whose movement may not be replaced on the line:
    // it was written with the header and is deleted with it.
    const bool movementChosen = m_side == Side::Spesa ? Kind() == Existing || Kind() == CashAdvance : true;
    LblMovimento->setEnabled(!browsing && movementChosen);
    BtnCentriZorak->setEnabled(!BtnCentriZorak->isHidden() && lineCount() > 0 && m_lineMode != kInserimento);
}

// Runs the spending wizard and returns 1 with the voucher's id, or 2 for any other ending and when
// there is no data module; id is then left as the caller had it.
int TFormNewBec::ShowForm(const QString& caption, const QString&, const QString&, QString& id)
{
    TDMEconomato* dm = TDMEconomato::instance();
    if (!dm)
        return 2;
    TFormNewBec form(Side::Spesa, dm, caption);
    // A driver, if set, gets the form shown but not modal and its result stands for that of exec.
    const int r = g_driver ? (form.show(), g_driver(form)) : form.exec();
    if (r == 1)
        id = form.Voucher();
    return r == 1 ? 1 : 2;
}

// The same for the revenue side: it opens the common form on Entrata, with the same driver,
// results and handling of id.
int TFormNewBecEntrata::ShowForm(const QString& caption, const QString&, const QString&, QString& id)
{
    TDMEconomato* dm = TDMEconomato::instance();
    if (!dm)
        return 2;
    TFormNewBec form(TFormNewBec::Side::Entrata, dm, caption);
    const int r = g_driver ? (form.show(), g_driver(form)) : form.exec();
    if (r == 1)
        id = form.Voucher();
    return r == 1 ? 1 : 2;
}

} // namespace corvan::petty_cash
