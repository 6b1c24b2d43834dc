/*
 * Runs the register of petty-cash vouchers, expense or income, from one dialog whose side picks
 * the queries, tables and stored functions. ApplicaRicerca builds the list from the search fields
 * and the tree node chosen; loadHeader copies the list's current row into the record page and
 * openLines reads its lines. setMode moves between list, record and change, and updateControls
 * derives what is enabled. A change takes the voucher's lock, calls a stored function, then
 * refreshes the list before the header is loaded again. `m_quiet` holds back the tree filters
 * while data is reloaded. Setup must come before Open.
 */
#include "petty_cash/FrmBecSpesa.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSetModel.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "core/table/GridColours.h"
#include "core/table/Permissions.h"
#include "creditors/FramCredDeb.h"
#include "economic/cost_centres/FrameDettCdCFin.h"
#include "movements/FrmCastellettoCap.h"
#include "petty_cash/FrmDlgDettBEc.h"
#include "petty_cash/FrmNewBEc.h"
#include "petty_cash/PettyCashForms.h"
#include "petty_cash/data/DMEconomato.h"
#include "values/Formats.h"
#include "values/MultiLang.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::petty_cash {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The field's shown text, or an empty string when the query is null, closed or empty or lacks the
// field, so callers can read without checking first.
QString Text(TDataSet* d, const char* field)
{
    const TField* f = d && d->active() && !d->isEmpty() ? d->findField(L(field)) : nullptr;
    return f ? table::ShownText(f) : QString();
}

// A `digits` above 0 limits the length and admits digits alone: 9 gives the pattern [0-9]{0,9},
// whose lower bound 0 lets the field be emptied. 0 leaves the edit free, for dates and texts.
controls::TCVEdit* Edit(QWidget* parent, const char* name, int digits = 0)
{
    auto* e = new controls::TCVEdit(parent);
    e->setObjectName(L(name));
    if (digits > 0) {
        e->setMaxLength(digits);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,%1}").arg(digits)), e));
    }
    return e;
}

// One hook serves both sides and outlives each form. While it is empty the print button stays
// disabled.
TFormBec::PrintOpener& PrintHook()
{
    static TFormBec::PrintOpener opener;
    return opener;
}

} // namespace

// Hands back the hook it replaces, so a caller can put it back later.
TFormBec::PrintOpener TFormBec::SetPrintOpener(PrintOpener opener) { return std::exchange(PrintHook(), std::move(opener)); }

// Chooses a name by side. Tables, key fields and the middle part of the stored function names all
// go through here, so the two sides must keep matching names.
QString TFormBec::side(const char* spesa, const char* entrata) const { return L(m_side == Side::Spesa ? spesa : entrata); }

// Builds the widgets of both sides and hides those the other side alone uses, so later code can
// address them without asking which side it is on. `dm` is not owned and must outlive the form,
// since the destructor still closes its queries.
TFormBec::TFormBec(Side side, TDMEconomato* dm, QWidget* parent) : QDialog(parent), m_side(side), m_dm(dm)
{
    setObjectName(side == Side::Spesa ? L("FormBecSpesa") : L("FormBecEntrata"));
    // May be null; `call` and `release` test it before use.
    m_proc = PettyCashProc();
    auto* root = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    // The caption is passed as its untranslated source text, so that it can be translated again
    // when the language changes.
    const auto tool = [&](QToolButton*& b, const char* name, const char* caption) {
        b = TrCaption(new QToolButton(this), caption, tr);
        b->setObjectName(L(name));
        tools->addWidget(b);
    };
    tool(btnExit, "btnExit", QT_TR_NOOP("Esci"));
    tool(btnStampa, "btnStampa", QT_TR_NOOP("Stampa"));
    tool(BtnRefresh, side == Side::Spesa ? "BtnRefresh" : "btnRefresh", QT_TR_NOOP("Aggiorna"));
    tool(btnFirst, "btnFirst", QT_TR_NOOP("Primo"));
    tool(btnPrior, "btnPrior", QT_TR_NOOP("Precedente"));
    tool(btnNext, "btnNext", QT_TR_NOOP("Successivo"));
    tool(btnLast, "btnLast", QT_TR_NOOP("Ultimo"));
    tools->addStretch(1);
    root->addLayout(tools);
    // the outlook bar: the commands, then the registers the form reaches
    auto* body = new QHBoxLayout;
    MainBar = new QToolBox(this);
    MainBar->setObjectName(L("MainBar"));
    auto* menuPage = new QWidget(MainBar);
    auto* commands = new QVBoxLayout(menuPage);
    const auto button = [&](QPushButton*& b, const char* name, const char* caption) {
        b = TrCaption(new QPushButton(menuPage), caption, tr);
        b->setObjectName(L(name));
        commands->addWidget(b);
    };
    button(BtnInserimento, "BtnInserimento", QT_TR_NOOP("Inserimento"));
    button(BtnModifica, "BtnModifica", QT_TR_NOOP("Modifica"));
    button(btnRicerche, "btnRicerche", QT_TR_NOOP("Ricerche"));
    button(BtnCancella, "BtnCancella", QT_TR_NOOP("Cancella"));
    button(BtnAnnulla, "BtnAnnulla", QT_TR_NOOP("Abbandona"));
    button(BtnConferma, "BtnConferma", QT_TR_NOOP("Conferma"));
    commands->addStretch(1);
    // Added without a title; retranslateUi sets the titles by index, so the order of the two pages
    // matters.
    MainBar->addItem(menuPage, QString());
    auto* linkedPage = new QWidget(MainBar);
    auto* linked = new QVBoxLayout(linkedPage);
    BtnAnagrCred = new QPushButton(linkedPage);
    BtnAnagrCred->setObjectName(L("BtnAnagrCred"));
    linked->addWidget(BtnAnagrCred);
    linked->addStretch(1);
    MainBar->addItem(linkedPage, QString());
    MainBar->setFixedWidth(200);
    body->addWidget(MainBar);
    Pages = new QStackedWidget(this);
    body->addWidget(Pages, 1);
    root->addLayout(body, 1);

    // the list
    auto* list = new QWidget(Pages);
    list->setObjectName(L("PView"));
    auto* lv = new QVBoxLayout(list);
    auto* search = TrCaption(new QGroupBox(list), QT_TR_NOOP("Ricerca"), tr);
    auto* sg = new QGridLayout(search);
    DBLKEser = new QComboBox(search);
    DBLKEser->setObjectName(L("DBLKEser"));
    EdtNumBuono = Edit(search, "EdtNumBuono", 9);
    EdtDataBuono = Edit(search, "EdtDataBuono");
    EdtDataBuono->SetEditMask(L("99/99/9999"));
    EdtImpBuono = new controls::TCVCurrencyEdit(search);
    EdtImpBuono->setObjectName(L("EdtImpBuono"));
    // An empty amount means no condition in the search, so zero must show as empty and the field
    // starts blank.
    EdtImpBuono->SetZeroEmpty(true);
    EdtImpBuono->SetText(QString());
    EdtNumFatt = Edit(search, "EdtNumFatt");
    EdtNumFatt->setMaxLength(32);
    BtnRicerca = TrCaption(new QPushButton(search), QT_TR_NOOP("Applica Ricerca"), tr);
    BtnRicerca->setObjectName(L("BtnRicerca"));
    BtnViewAll = TrCaption(new QPushButton(search), QT_TR_NOOP("Visualizza tutti"), tr);
    BtnViewAll->setObjectName(L("BtnViewAll"));
    sg->addWidget(TrCaption(new QLabel(search), QT_TR_NOOP("Esercizio di registrazione : "), tr), 0, 0);
    sg->addWidget(DBLKEser, 0, 1);
    sg->addWidget(TrCaption(new QLabel(search), QT_TR_NOOP("N°  Buono"), tr), 1, 0);
    sg->addWidget(EdtNumBuono, 1, 1);
    sg->addWidget(TrCaption(new QLabel(search), QT_TR_NOOP("Data"), tr), 1, 2);
    sg->addWidget(EdtDataBuono, 1, 3);
    sg->addWidget(TrCaption(new QLabel(search), QT_TR_NOOP("Importo"), tr), 1, 4);
    sg->addWidget(EdtImpBuono, 1, 5);
    auto* invoiceLabel = TrCaption(new QLabel(search), QT_TR_NOOP("N°  Fattura Collegata"), tr);
    sg->addWidget(invoiceLabel, 1, 6);
    sg->addWidget(EdtNumFatt, 1, 7);
    // The search by invoice belongs to the income side. The field exists on both, so SetViewAll
    // can clear it without a test.
    invoiceLabel->setVisible(side == Side::Entrata);
    EdtNumFatt->setVisible(side == Side::Entrata);
    // Its pressed state is the flag itself: ApplicaRicerca, treeChanged and enableTrees read it
    // from the button.
    BtnViewAll->setCheckable(true);
    sg->addWidget(BtnRicerca, 0, 6);
    sg->addWidget(BtnViewAll, 0, 7);
    lv->addWidget(search);
    auto* listBody = new QHBoxLayout;
    PGGestBec = new QTabWidget(list);
    PGGestBec->setObjectName(L("PGGestBec"));
    PGGestBec->setFixedWidth(330);
    TSCassa = new QWidget(PGGestBec);
    TSCassa->setObjectName(L("TSCassa"));
    auto* cv = new QVBoxLayout(TSCassa);
    auto* cf = new QHBoxLayout;
    EdtCassaFlt = Edit(TSCassa, "EdtCassaFlt", 9);
    EdtCassaFlt->setFixedWidth(70);
    // Edit, combo and tree share this source, so a code typed, a box picked and a node chosen
    // refer to the same rows.
    TDataSource* boxes = side == Side::Spesa ? dm->DSVwCasseS : dm->DsECVwCasseE;
    EdtCassaFlt->SetLookupSource(boxes);
    EdtCassaFlt->SetLookupField(L("IDCASSA"));
    CBCassaFlt = new controls::TCVDBLookupCombo(TSCassa);
    CBCassaFlt->setObjectName(L("CBCassaFlt"));
    CBCassaFlt->SetLookupTable(boxes);
    CBCassaFlt->SetLookupField(L("IDCASSA"));
    CBCassaFlt->SetSelected({L("DESCASSA\t30\tCassa"), L("IDCASSA\t9\tCodice")});
    cf->addWidget(EdtCassaFlt);
    cf->addWidget(CBCassaFlt, 1);
    cv->addLayout(cf);
    DBTreeCassa = new controls::TCVDBTreeView(TSCassa);
    DBTreeCassa->setObjectName(L("DBTreeCassa"));
    DBTreeCassa->SetDataSource(boxes, {controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Cassa")), L("IDCASSA"), L("'-'"), L("DESCASSA")});
    cv->addWidget(DBTreeCassa, 1);
    BtnCastellettoCassa = TrCaption(new QPushButton(TSCassa), QT_TR_NOOP("Castelletto"), tr);
    BtnCastellettoCassa->setObjectName(L("BtnCastellettoCassa"));
    BtnCastellettoCassa->setVisible(side == Side::Spesa);
    cv->addWidget(BtnCastellettoCassa);
    PGGestBec->addTab(TSCassa, QString());
    TSCredDeb = new QWidget(PGGestBec);
    TSCredDeb->setObjectName(L("TSCredDeb"));
    auto* pv = new QVBoxLayout(TSCredDeb);
    FramCredDeb1 = new creditors::TFramCredDeb(TSCredDeb);
    FramCredDeb1->setObjectName(L("FramCredDeb1"));
    FramCredDeb1->SetSession(dm->Session());
    pv->addWidget(FramCredDeb1);
    DBTreeCredDeb = new controls::TCVDBTreeView(TSCredDeb);
    DBTreeCredDeb->setObjectName(L("DBTreeCredDeb"));
    DBTreeCredDeb->SetDataSource(dm->DSVwAnagrCredDeb, {L("IDCREDDEB"), L("'-'"), L("DENOMINAZIONE")});
    pv->addWidget(DBTreeCredDeb, 1);
    PGGestBec->addTab(TSCredDeb, QString());
    listBody->addWidget(PGGestBec);
    TCVOraQuery* vouchers = side == Side::Spesa ? dm->VWFRMECBECSPESA : dm->VWFRMECBECENTRATA;
    DBGridBec = new controls::TCVwwDBGrid(list);
    DBGridBec->setObjectName(L("DBGridBec"));
    DBGridBec->SetDataSource(side == Side::Spesa ? dm->DsVWFRMECBECSPESA : dm->DsVWFRMECBECENTRATA);
    // The column titles are set in retranslateUi under these same field names.
    DBGridBec->SetColumns({L("ESERBEC"), L("NUMERO"), L("DTABEC"), L("OGGETTO"), L("DENOMINAZ"), L("IMPORTO")});
    table::ApplyGridColours(DBGridBec);
    listBody->addWidget(DBGridBec, 1);
    lv->addLayout(listBody, 1);
    // The list must be page 0 and the voucher page 1, because setMode selects them by index.
    Pages->addWidget(list);

    // the voucher
    auto* record = new QWidget(Pages);
    auto* rv = new QVBoxLayout(record);
    auto* head = TrCaption(new QGroupBox(record), QT_TR_NOOP(" Dati del Buono "), tr);
    auto* hg = new QGridLayout(head);
    LEser = new QLabel(head);
    LEser->setObjectName(L("LEser"));
    LbRend = new QLabel(head);
    LbRend->setObjectName(L("LbRend"));
    EdtNumBec = Edit(head, "EdtNumBec", 9);
    EdtDataBec = Edit(head, "EdtDataBec");
    EdtDataBec->SetEditMask(L("99/99/9999"));
    EdtDataBec->SetMandatory(true);
    EdtCodDeb = Edit(head, "EdtCodDeb", 9);
    EdtCodDeb->SetMandatory(true);
    EdtCodDeb->SetLookupSource(dm->DSAnagrCred);
    EdtCodDeb->SetLookupField(L("IDCREDDEB"));
    // The code is checked against IDCREDDEB of the creditors' query as it changes; Conferma
    // refuses to save unless `Valid` holds.
    EdtCodDeb->SetValidateOnChange(true);
    EdtCodDeb->EnabledValidation = true;
    EdtOggettoBec = Edit(head, "EdtOggettoBec");
    EdtOggettoBec->SetMultiLanguage(true);
    EdtImportoBec = new controls::TCVCurrencyEdit(head);
    EdtImportoBec->setObjectName(L("EdtImportoBec"));
    // The total is shown from the list's row and is not among the values Conferma sends.
    EdtImportoBec->SetEnabled(false);
    EdtCodCassa = Edit(head, "EdtCodCassa", 9);
    EdtCodCassa->SetMandatory(true);
    EdtNumCdrRich = Edit(head, "EdtNumCdrRich", 4);
    // On the income side the edit and its combo are hidden and not laid out, but they exist, since
    // the mirroring and updateControls address them on either side.
    EdtNumCdrRich->setVisible(side == Side::Spesa);
    DBLkDeb = table::Combo(head, "DBLkDeb", dm->DSAnagrCred, "IDCREDDEB", {});
    DBLkpDesCassa = table::Combo(head, "DBLkpDesCassa",
        side == Side::Spesa ? dm->DSVWFRMECCASSES : dm->DsVWFRMECCASSEE, "IDCASSA", {});
    DbLkpDesCdrRich = table::Combo(head, "DbLkpDesCdrRich", dm->DSCentriResp, "NUMCDR", {});
    DbLkpDesCdrRich->setVisible(side == Side::Spesa);
    LblLkDeb = side == Side::Spesa ? LookUpLink(head, "LblLkDeb", QT_TR_NOOP("Creditore"), tr) : LookUpLink(head, "LblLkDeb", QT_TR_NOOP("Debitore"), tr);
    // Puts a code edit and its combo into one cell of the grid; adding them to the layout moves
    // them under the new box, which then owns them.
    const auto withCombo = [head](controls::TCVEdit* e, controls::TCVDBLookupCombo* c) {
        auto* box = new QWidget(head);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        e->setFixedWidth(80);
        // the combo's width follows the grid, not its longest row
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(10);
        row->addWidget(e);
        row->addWidget(c, 1);
        return box;
    };
    hg->addWidget(TrCaption(new QLabel(head), QT_TR_NOOP("Esercizio"), tr), 0, 0);
    hg->addWidget(LEser, 0, 1);
    hg->addWidget(TrCaption(new QLabel(head), QT_TR_NOOP("Stampato nel rendiconto n°"), tr), 0, 2);
    hg->addWidget(LbRend, 0, 3);
    hg->addWidget(TrCaption(new QLabel(head), QT_TR_NOOP("Numero"), tr), 1, 0);
    hg->addWidget(EdtNumBec, 1, 1);
    hg->addWidget(TrCaption(new QLabel(head), QT_TR_NOOP("Emesso il "), tr), 1, 2);
    hg->addWidget(EdtDataBec, 1, 3);
    hg->addWidget(LblLkDeb, 2, 0);
    hg->addWidget(withCombo(EdtCodDeb, DBLkDeb), 2, 1);
    hg->addWidget(TrCaption(new QLabel(head), QT_TR_NOOP("Cassa"), tr), 2, 2);
    hg->addWidget(withCombo(EdtCodCassa, DBLkpDesCassa), 2, 3);
    hg->addWidget(TrCaption(new QLabel(head), QT_TR_NOOP("Oggetto"), tr), 3, 0);
    hg->addWidget(EdtOggettoBec, 3, 1, 1, 3);
    hg->addWidget(TrCaption(new QLabel(head), QT_TR_NOOP("Totale Importo Buono"), tr), 4, 0);
    hg->addWidget(EdtImportoBec, 4, 1);
    if (side == Side::Spesa) {
        hg->addWidget(TrCaption(new QLabel(head), QT_TR_NOOP("C.D.R. Rich."), tr), 4, 2);
        hg->addWidget(withCombo(EdtNumCdrRich, DbLkpDesCdrRich), 4, 3);
    }
    rv->addWidget(head);
    auto* notes = TrCaption(new QGroupBox(record), QT_TR_NOOP(" Note "), tr);
    MNote = new controls::TCVMemo(notes);
    MNote->setObjectName(L("MNote"));
    MNote->SetMultiLanguage(true);
    (new QVBoxLayout(notes))->addWidget(MNote);
    rv->addWidget(notes);
    auto* lines = TrCaption(new QGroupBox(record), QT_TR_NOOP("Dettaglio"), tr);
    auto* lg = new QVBoxLayout(lines);
    DBTreeDettBec = new controls::TCVDBTreeView(lines);
    DBTreeDettBec->setObjectName(L("DBTreeDettBec"));
    DBTreeDettBec->SetDataSource(side == Side::Spesa ? dm->DsVWFRMECDETTBECSPESA : dm->DsVWFRMECDETTBECENTRATA,
                                 {L("NUMDETTBEC"), L("'-'"), L("OGGETTO"), L("'-'"), controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Importo € :")),
                                  L("IMPORTO")});
    lg->addWidget(DBTreeDettBec, 1);
    // what the current line holds, read only: its reason, commitment (assessment), invoice, centre
    // and the order generated from it
    {
        auto* lf = new QGridLayout;
        int column = 0, row = 0;
        // Places a caption and a value label at the current column and moves on by two. Without a
        // caption the first cell stays empty but still counts: in the first row "Causale" takes
        // columns 2 and 3, its description column 5, and "Importo" starts at 6.
        const auto field = [&](QLabel*& l, const char* name, const char* caption) {
            if (caption)
                lf->addWidget(TrCaption(new QLabel(lines), caption, tr), row, column);
            l = new QLabel(lines);
            l->setObjectName(L(name));
            lf->addWidget(l, row, column + 1);
            column += 2;
        };
        const auto next = [&] { ++row; column = 0; };
        field(EdtOggettoDettBec, "EdtOggettoDettBec", QT_TR_NOOP("Oggetto"));
        field(EdtCodCausale, "EdtCodCausale", QT_TR_NOOP("Causale"));
        field(EdtDesCausale, "EdtDesCausale", nullptr);
        field(EdtImpDett, "EdtImpDett", QT_TR_NOOP("Importo"));
        next();
        field(EdtNumImpBec, "EdtNumImpBec", side == Side::Spesa ? QT_TR_NOOP("Impegno n°") : QT_TR_NOOP("Accert. n°"));
        field(EdtEserImpBec, "EdtEserImpBec", QT_TR_NOOP("Esercizio"));
        field(DataImpBec, "DataImpBec", QT_TR_NOOP("del"));
        field(EdtImpImpBEc, "EdtImpImpBEc", QT_TR_NOOP("Importo"));
        next();
        field(EdtOggImpBEC, side == Side::Spesa ? "EdtOggImpBEC" : "EdtOggAccBEC", QT_TR_NOOP("Atto"));
        field(EdtCapImpBec, "EdtCapImpBec", QT_TR_NOOP("Cap."));
        field(LblDesCapImpBec, "LblDesCapImpBec", nullptr);
        next();
        field(EdtNumFattBec, "EdtNumFattBec", QT_TR_NOOP("Fattura n°"));
        field(EdtDataFattBec, "EdtDataFattBec", QT_TR_NOOP("del"));
        field(EdtDataScadFattBec, "EdtDataScadFattBec", QT_TR_NOOP("scadenza il"));
        field(EdtCodCdc, "EdtCodCdc", QT_TR_NOOP("C.d.C."));
        field(EdtDesCdc, "EdtDesCdc", nullptr);
        next();
        lf->addWidget(TrCaption(new QLabel(lines), side == Side::Spesa ? QT_TR_NOOP("Mandato Generato dal buono") : QT_TR_NOOP("Reversale Generata dal buono"), tr),
                      row, 0, 1, 2);
        // The caption of the generated order spans columns 0 and 1, so the fields of this row
        // begin at 2.
        column = 2;
        field(EdtNumMandBec, "EdtNumMandBec", QT_TR_NOOP("N°"));
        field(EdtDtaMandBec, "EdtDtaMandBec", QT_TR_NOOP("del"));
        field(EdtImpMandBec, "EdtImpMandBec", QT_TR_NOOP("Importo"));
        // a long subject, reason, act, chapter or centre wraps in the room the form has, never widening it
        for (QLabel* l : {EdtOggettoDettBec, EdtDesCausale, EdtOggImpBEC, LblDesCapImpBec, EdtDesCdc}) {
            l->setWordWrap(true);
            l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        }
        lg->addLayout(lf);
        TCVOraQuery* view = side == Side::Spesa ? dm->VWFRMECDETTBECSPESA : dm->VWFRMECDETTBECENTRATA;
        // Opening and closing count as well as scrolling, because showLine must also blank the
        // labels when the voucher has no lines or the query is closed.
        for (auto signal : {&TDataSet::afterScroll, &TDataSet::afterOpen, &TDataSet::afterClose})
            connect(view, signal, this, [this] { showLine(); });
    }
    auto* lb = new QHBoxLayout;
    const auto lineButton = [&](QPushButton*& b, const char* name, const char* caption) {
        b = TrCaption(new QPushButton(lines), caption, tr);
        b->setObjectName(L(name));
        lb->addWidget(b);
    };
    lineButton(BtnDettIns, "BtnDettIns", QT_TR_NOOP("Inserisci"));
    lineButton(BtnDettUpd, "BtnDettUpd", QT_TR_NOOP("Modifica"));
    lineButton(BtnDettDel, "BtnDettDel", QT_TR_NOOP("Cancella"));
    lineButton(BtnCastelletto, "BtnCastelletto", QT_TR_NOOP("Castelletto"));
    BtnCastelletto->setVisible(side == Side::Spesa);
    lb->addStretch(1);
    lg->addLayout(lb);
    rv->addWidget(lines, 1);
    TSCentri = TrCaption(new QGroupBox(record), QT_TR_NOOP("Centri"), tr);
    TSCentri->setObjectName(L("TSCentri"));
    FrameDettCdCZORAK1 = new economic::TFrameDettCdCZORAK(TSCentri);
    (new QVBoxLayout(TSCentri))->addWidget(FrameDettCdCZORAK1);
    // Hidden until loadCentres finds a split for the current line's movement.
    TSCentri->setVisible(false);
    rv->addWidget(TSCentri, 1);
    Pages->addWidget(record);
    StatusBar = new controls::TCVStatusBar(this);
    // Panels 0 to 2 hold the rights, the user and the mode; the one added next has index 3, which
    // `say` writes to.
    for (int i = 0; i < 3; ++i)
        StatusBar->AddPanel();
    // the word that the last write is done
    StatusBar->AddPanel(L("Esito"));
    root->addWidget(StatusBar);

    connect(BtnRicerca, &QPushButton::clicked, this, [this] { ApplicaRicerca(); });
    connect(BtnViewAll, &QPushButton::clicked, this, [this](bool down) { SetViewAll(down); });
    connect(BtnAnagrCred, &QPushButton::clicked, this, [this] { AnagrCred(); });
    connect(DBTreeCassa, &QTreeWidget::currentItemChanged, this, [this] { treeChanged(DBTreeCassa); });
    connect(DBTreeCredDeb, &QTreeWidget::currentItemChanged, this, [this] { treeChanged(DBTreeCredDeb); });
    // On the expense side a change of tab applies the node chosen in the tree now in front. On the
    // income side the filter stays as it was until a node is chosen.
    connect(PGGestBec, &QTabWidget::currentChanged, this, [this] {
        if (m_side == Side::Spesa)
            applyVisibleTree();
    });
    // the box typed or picked moves the tree, which narrows the list
    connect(EdtCassaFlt, &QLineEdit::textChanged, this, [this] {
        if (m_quiet)
            return;
        const QString code = EdtCassaFlt->GetText().trimmed();
        {
            // Without the blocker, setting the combo would send OnChange back to this edit while
            // it is still being handled.
            const QSignalBlocker quiet(CBCassaFlt);
            CBCassaFlt->SetLookupValue(code);
        }
        // An emptied code moves nothing, so the list keeps the box chosen last.
        if (!code.isEmpty())
            DBTreeCassa->LocateNode(L("IDCASSA"), code.toLongLong());
    });
    connect(CBCassaFlt, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        // Writing the edit is enough, since its own handler moves the tree. The comparison stops
        // the two controls from answering each other.
        if (!m_quiet && CBCassaFlt->LookupValue() != EdtCassaFlt->GetText().trimmed())
            EdtCassaFlt->SetText(CBCassaFlt->LookupValue());
    });
    connect(FramCredDeb1->EdtIdCredDeb, &QLineEdit::textChanged, this, [this] {
        const QString code = FramCredDeb1->EdtIdCredDeb->GetText().trimmed();
        if (!m_quiet && !code.isEmpty())
            DBTreeCredDeb->LocateNode(L("IDCREDDEB"), code.toLongLong());
    });
    table::MirrorCodeAndCombo(this, EdtCodDeb, DBLkDeb, m_syncing);
    table::MirrorCodeAndCombo(this, EdtCodCassa, DBLkpDesCassa, m_syncing);
    table::MirrorCodeAndCombo(this, EdtNumCdrRich, DbLkpDesCdrRich, m_syncing);
    connect(LblLkDeb, &QPushButton::clicked, this, [this] { LblLkDebClick(); });
    connect(btnRicerche, &QPushButton::clicked, this, [this] { Ricerche(); });
    connect(DBGridBec, &QAbstractItemView::doubleClicked, this, [this] { Ricerche(); });
    connect(BtnModifica, &QPushButton::clicked, this, [this] { Modifica(); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { Abbandona(); });
    connect(BtnCancella, &QPushButton::clicked, this, [this] { Cancella(); });
    connect(BtnDettIns, &QPushButton::clicked, this, [this] { DettIns(); });
    connect(BtnDettUpd, &QPushButton::clicked, this, [this] { DettUpd(); });
    connect(BtnDettDel, &QPushButton::clicked, this, [this] { DettDel(); });
    connect(BtnInserimento, &QPushButton::clicked, this, [this] {
        // the new voucher is composed by its wizard; the list then stands on it
        QString id;
        // A result of 1 means a voucher was written, with its id returned in `id`.
        const int r = m_side == Side::Spesa ? TFormNewBec::ShowForm(m_caption, m_user, m_rights, id)
                                            : TFormNewBecEntrata::ShowForm(m_caption, m_user, m_rights, id);
        if (r == 1) {
            refreshTrees();
            // the first voucher of a year brings its year into the list, and the list goes to it
            if (m_dm->Session())
                fillYears(FirstValue(m_dm->Session(), L("SELECT ESER FROM %1 WHERE %2 = :ID").arg(this->side("ECBECSPESA", "ECBECENTRATA"), this->side("IDBECSPESA", "IDBECENTRATA")),
                                     {id.toLongLong()}));
            // Every filter but the year is dropped before the voucher is looked up: ShowVoucher
            // searches the list as filtered, and a leftover box, party or number could hide the
            // new row.
            VisualizzaTutti();
            ShowVoucher(id);
            say(tr("Buono n. %1 inserito.").arg(EdtNumBec->GetText().trimmed()));
        } else {
            // a wizard left midway wrote and deleted its voucher in the list it shares: read it again
            refreshList();
        }
    });
    connect(DBLKEser, &QComboBox::currentIndexChanged, this, [this] { ApplicaRicerca(); });
    connect(btnExit, &QToolButton::clicked, this, [this] { close(); });
    connect(btnStampa, &QToolButton::clicked, this, [this] { Stampa(); });
    connect(BtnRefresh, &QToolButton::clicked, this, [this] {
        if (m_side != Side::Spesa)
            return;
        refreshTrees();
        refreshList();
        // In a change the header is left alone, because loading it would overwrite what the user
        // has typed.
        if (m_mode == ModeRicerca)
            loadHeader();
        updateControls();
    });
    for (auto [b, move] : {std::pair{btnFirst, Move::First}, {btnPrior, Move::Prior}, {btnNext, Move::Next}, {btnLast, Move::Last}})
        connect(b, &QToolButton::clicked, this, [this, move] { Navigate(move); });
    // A double click does what the frame's own button does, and nothing when the frame is read
    // only.
    connect(FrameDettCdCZORAK1, &economic::TFrameDettCdC::GridDoubleClicked, this, [this] {
        if (FrameDettCdCZORAK1->BtnUpd->isEnabled())
            FrameDettCdCZORAK1->BtnUpd->click();
    });
    // Each line may stand on a different movement, so the centres are worked out again whenever
    // the current line changes.
    connect(side == Side::Spesa ? dm->VWFRMECDETTBECSPESA : dm->VWFRMECDETTBECENTRATA, &TDataSet::afterScroll, this, [this] { loadCentres(); });
    connect(BtnCastelletto, &QPushButton::clicked, this, [this] { Castelletto(); });
    connect(BtnCastellettoCassa, &QPushButton::clicked, this, [this] { CastellettoCassa(); });
    (void)vouchers;
    // Runs once all widgets exist, since it writes to the tabs, combos and grid. Setup calls it
    // again with the caller's caption.
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

// The lock goes first, while the voucher's id and the procedure connection are still at hand. The
// queries belong to the data module and outlive the form, so they are closed here; both sides are
// covered, whichever was opened.
TFormBec::~TFormBec()
{
    release();
    FramCredDeb1->Chiudi();
    for (TCVOraQuery* q : {m_dm->ECVwCasseS, m_dm->ECVwCasseE, m_dm->CFVwAnagrCredDeb})
        q->close();
    for (TCVOraQuery* q : {m_dm->VWFRMECBECSPESA, m_dm->VWFRMECBECENTRATA, m_dm->VWFRMECDETTBECSPESA, m_dm->VWFRMECDETTBECENTRATA,
                           m_dm->CFESERBECS, m_dm->CFESERBECE, m_dm->CFANAGRCRED})
        q->close();
}

// The title of message boxes, which is fixed by side and does not follow the caption the caller
// gave the window.
QString TFormBec::formCaption() const { return m_side == Side::Spesa ? tr("Gestione Buoni Spesa") : tr("Gestione Buoni Entrata"); }

void TFormBec::LblLkDebClick()
{
    // The creditor can be changed only during a change, and the edit's state stands for that rule.
    if (!EdtCodDeb->isEnabled())
        return;
    table::TPar par;
    par.AddParam(EdtCodDeb->objectName(), L("IDCREDDEB"), EdtCodDeb->GetText(), L("OUT"));
    table::ShowLookUp(this, par, m_dm->DSAnagrCred, windowTitle(), m_user);
}

// Runs at construction, in Setup and at each change of language, so it must give the same result
// when repeated. It sets again the texts that are composed or depend on the side, which the stored
// captions do not cover.
void TFormBec::retranslateUi()
{
    // A caption from the caller wins and is shown as given; the translated default serves until
    // Setup has run.
    setWindowTitle(m_caption.isEmpty() ? (m_side == Side::Spesa ? tr("Buoni Spesa") : tr("Buoni Entrata")) : m_caption);
    RetranslateCaptions(this);
    // Each entry is field, width and title parted by tabs. The title is translated text, so the
    // columns have to be set anew with the language.
    DBLkDeb->SetSelected({L("DENOMINAZIONE\t40\t") + tr("Denominazione"), L("IDCREDDEB\t9\t") + tr("Codice")});
    DBLkpDesCassa->SetSelected({L("DESCASSA\t40\t") + tr("Descrizione"), L("IDCASSA\t6\t") + tr("Codice")});
    DbLkpDesCdrRich->SetSelected({L("DESCDR\t40\t") + tr("Centro di Responsabilità"), L("NUMCDR\t6\t") + tr("Numero")});
    MainBar->setItemText(0, tr("Menù Gestione"));
    MainBar->setItemText(1, tr("Tabelle Collegate"));
    BtnAnagrCred->setText(m_side == Side::Spesa ? tr("Anagr. Creditori") : tr("Anagr. Debitori"));
    PGGestBec->setTabText(0, tr("Cassa Economale"));
    PGGestBec->setTabText(1, m_side == Side::Spesa ? tr("Creditori") : tr("Debitori"));
    if (DBGridBec && DBGridBec->Model())
        DBGridBec->Model()->setColumnTitles({{L("ESERBEC"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Esercizio")},
                                             {L("NUMERO"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Buono")},
                                             {L("DTABEC"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Buono")},
                                             {L("OGGETTO"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")},
                                             {L("DENOMINAZ"), m_side == Side::Spesa ? QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Creditore")
                                                                                    : QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Debitore")},
                                             {L("IMPORTO"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")}});
}

void TFormBec::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Stores the caption, user and rights. Open ends by enabling controls from these rights, so it has
// to run after this.
void TFormBec::Setup(const QString& caption, const QString& user, const QString& rights)
{
    m_caption = caption;
    m_user = user;
    m_rights = rights;
    const table::TPermissionsText p = table::PermissionsToText(rights);
    StatusBar->Panel(0)->setText(p.text);
    StatusBar->Panel(1)->setText(tr("UTENTE :  ") + user);
    retranslateUi();
    updateControls();
}

// Reads everything the form shows for the first time: years, creditors, boxes, centres and the two
// trees, and then the list. The list comes last because its filter takes the year chosen here.
void TFormBec::Open()
{
    // the year of the option when the side has vouchers in it, else the latest
    QString option;
    if (m_dm->Session()) {
        TCVOraQuery q(m_dm->Session(), L("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ESERCORSO'"));
        q.open();
        option = q.isEmpty() ? QString() : q.fieldByName(L("OPZIONE"))->asString().trimmed();
    }
    fillYears(option);
    m_dm->CFANAGRCRED->close();
    // The expense side leaves out parties flagged 'D' and the income side those flagged 'C'; any
    // other value appears on both. A party with a null flag appears on neither, since a comparison
    // with null is not true in SQL.
    m_dm->CFANAGRCRED->setFilterSql(m_side == Side::Spesa ? L("( FLCREDDEB <> 'D' )") : L("( FLCREDDEB <> 'C' )"));
    m_dm->CFANAGRCRED->open();
    // The centres of responsibility serve the expense side alone; the income side puts a null
    // here, which the loop skips.
    for (TCVOraQuery* q : {m_side == Side::Spesa ? m_dm->VWFRMECCASSES : m_dm->VWFRMECCASSEE, m_side == Side::Spesa ? m_dm->CfCentriResp : nullptr})
        if (q) {
            q->close();
            q->open();
        }
    {
        // the trees are read, nothing is chosen yet
        m_quiet = true;
        TCVOraQuery* boxes = m_side == Side::Spesa ? m_dm->ECVwCasseS : m_dm->ECVwCasseE;
        boxes->close();
        boxes->open();
        TCVOraQuery* parties = m_dm->CFVwAnagrCredDeb;
        parties->close();
        // The tree offers only parties that already have a voucher on this side, which is why
        // refreshTrees runs after a new voucher.
        parties->setFilterSql(m_side == Side::Spesa ? L("( IDCREDDEB IN (SELECT IDCREDDEB FROM ECBECSPESA) )")
                                                    : L("( IDCREDDEB IN (SELECT IDCREDDEB FROM ECBECENTRATA) )"));
        parties->open();
        // Loading a tree may leave a node current. Clearing both means the first list is narrowed
        // by the year alone.
        DBTreeCassa->setCurrentItem(nullptr);
        DBTreeCredDeb->setCurrentItem(nullptr);
        FramCredDeb1->Inizializza(m_side == Side::Spesa ? L("C") : L("D"));
        m_quiet = false;
    }
    // Without the sibling schema there are no actions to load for the centres.
    if (!GetSchemaZorak().trimmed().isEmpty())
        FrameDettCdCZORAK1->CaricaAzioni();
    ApplicaRicerca();
}

// Reads the side's years again and selects `wanted`, or the first entry if it is not there. The
// list is not read here, so the caller has to do that afterwards.
void TFormBec::fillYears(const QString& wanted)
{
    TCVOraQuery* years = m_side == Side::Spesa ? m_dm->CFESERBECS : m_dm->CFESERBECE;
    years->close();
    years->open();
    // Clearing and refilling the combo would otherwise run ApplicaRicerca for each change of its
    // index.
    const QSignalBlocker quiet(DBLKEser);
    DBLKEser->clear();
    for (years->first(); !years->eof(); years->next())
        DBLKEser->addItem(years->fieldByName(L("ESER"))->asString());
    const int at = DBLKEser->findText(wanted);
    // findText gives -1 for a year without vouchers. With no years at all the combo stays without
    // a selection, and the search then has no year condition.
    DBLKEser->setCurrentIndex(at >= 0 ? at : 0);
}

// Collects a condition and a value for each filled field and joins them with AND. Year 2026 and
// number 12 give "ESERBEC = :FESER AND NUMERO = :FNUMERO", with 2026 and 12 bound. A field that is
// empty or does not parse adds no condition and no message.
void TFormBec::ApplicaRicerca()
{
    // every value bound: a number, a date, an amount, an invoice number as typed
    TCVOraQuery* list = m_side == Side::Spesa ? m_dm->VWFRMECBECSPESA : m_dm->VWFRMECBECENTRATA;
    QStringList where;
    QList<std::pair<QString, QVariant>> values;
    const auto add = [&](const QString& condition, const QString& param, const QVariant& value) {
        where << condition;
        values.append({param, value});
    };
    bool ok = false;
    const int year = DBLKEser->currentText().toInt(&ok);
    if (ok)
        add(L("ESERBEC = :FESER"), L("FESER"), year);
    {
        if (const qint64 n = EdtNumBuono->GetText().trimmed().toLongLong(&ok); ok)
            add(L("NUMERO = :FNUMERO"), L("FNUMERO"), n);
        if (const std::optional<QDate> d = ParseDate(EdtDataBuono->GetText().trimmed()); d && d->isValid())
            add(L("DTABEC = :FDTABEC"), L("FDTABEC"), ToIsoDate(*d));
        // The amount is bound in whole cents: 12,50 is searched as 1250. The text is tested rather
        // than the amount, so an empty field is not taken as zero.
        if (!EdtImpBuono->GetText().trimmed().isEmpty())
            add(L("IMPORTO = :FIMPORTO"), L("FIMPORTO"), QVariant(qint64(EdtImpBuono->GetAmount().cents())));
        if (m_side == Side::Entrata && !EdtNumFatt->GetText().trimmed().isEmpty())
            add(L("NUMFAT = :FNUMFAT"), L("FNUMFAT"), EdtNumFatt->GetText().trimmed());
        // the tree node chosen last, unless every voucher is asked for
        if (!BtnViewAll->isChecked() && !m_treeField.isEmpty())
            add(m_treeField + L(" = :FTREE"), L("FTREE"), m_treeValue.toLongLong());
    }
    // The order matters: the query is closed before its filter changes, and the parameters exist
    // only once the filter that names them is set.
    list->close();
    list->setFilterSql(where.join(L(" AND ")));
    for (const auto& [name, v] : values)
        list->paramByName(name).setValue(v);
    list->open();
    // Reading the list returns to the list page, except during a change, which must not be dropped
    // with its lock still held.
    if (m_mode != ModeModifica)
        setMode(ModeViste);
}

void TFormBec::VisualizzaTutti() { SetViewAll(true); }

// Pressed, it clears the search fields and ignores the tree, leaving the year as the one
// condition. Released, it brings back the node of the visible tree.
void TFormBec::SetViewAll(bool down)
{
    // VisualizzaTutti arrives without a click, so the button is set here. This does not come back
    // as a click, since setChecked does not emit clicked().
    BtnViewAll->setChecked(down);
    if (down) {
        for (controls::TCVEdit* e : {EdtNumBuono, EdtDataBuono, EdtNumFatt})
            e->SetText(QString());
        EdtImpBuono->SetText(QString());
    }
    enableTrees();
    if (!down)
        applyVisibleTree();
    // Needed in either case: applyVisibleTree reads the list only when a node is chosen.
    ApplicaRicerca();
}

// The trees and the fields that move them have no effect while all vouchers are shown, so they are
// disabled together.
void TFormBec::enableTrees()
{
    const bool on = !BtnViewAll->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{DBTreeCassa, DBTreeCredDeb, EdtCassaFlt, CBCassaFlt, FramCredDeb1->EdtIdCredDeb,
                                                      FramCredDeb1->EdtDenominazione, FramCredDeb1->LCredDeb})
        w->setEnabled(on);
}

// A node chosen in the visible tree narrows the list to its box or party; no node leaves the
// list as it was.
void TFormBec::treeChanged(controls::TCVDBTreeView* tree)
{
    // The tree on the hidden tab can move too, when its data or its code field changes, and must
    // not replace the filter of the one in view.
    if (m_quiet || tree != (PGGestBec->currentWidget() == TSCassa ? DBTreeCassa : DBTreeCredDeb))
        return;
    const QString field = tree == DBTreeCassa ? L("IDCASSA") : L("IDCREDDEB");
    QTreeWidgetItem* item = tree->currentItem();
    const QString value = item ? tree->NodeOf(item).values.value(field).toString().trimmed() : QString();
    if (value.isEmpty())
        return;
    // One field and one value serve both trees, so box and party do not combine: choosing a party
    // replaces the box chosen before.
    m_treeField = field;
    m_treeValue = value;
    if (!BtnViewAll->isChecked())
        ApplicaRicerca();
}

void TFormBec::applyVisibleTree() { treeChanged(PGGestBec->currentWidget() == TSCassa ? DBTreeCassa : DBTreeCredDeb); }

// Opens the creditors' register through the dispatcher by its registered name, so this form need
// not know its class. Returns false when nothing is registered; updateControls tests the same name
// to enable the button, and the two must stay equal.
bool TFormBec::AnagrCred()
{
    const QString procedure = L("TFormDebCred.ShowForm");
    CommandDispatcher& d = CommandDispatcher::instance();
    if (!d.IsProcedureRegistered(procedure))
        return false;
    ShowFormArgs args;
    args.procedure = procedure;
    args.shape = CommandArgs::Rights;
    args.caption = m_caption;
    args.user = m_user;
    args.rights = m_rights;
    d.CallProcedure(procedure, args);
    return true;
}

// Goes to the voucher with this id and shows its record. Returns false, with page and header
// untouched, when the list is closed or its filter leaves the voucher out.
bool TFormBec::ShowVoucher(const QString& id)
{
    TCVOraQuery* list = m_side == Side::Spesa ? m_dm->VWFRMECBECSPESA : m_dm->VWFRMECBECENTRATA;
    if (!list->active() || !list->locate(L("ID"), id.toLongLong()))
        return false;
    loadHeader();
    // The mode comes after the header, because updateControls looks at the lines that loadHeader
    // has just opened.
    setMode(ModeRicerca);
    return true;
}

// Switches between the two pages: from the record back to the list, from the list to its current
// row. It returns false only when there is no row to show. Leaving a change this way gives the
// lock back and drops what was typed.
bool TFormBec::Ricerche()
{
    if (m_mode != ModeViste) {
        if (m_mode == ModeModifica)
            release();
        setMode(ModeViste);
        return true;
    }
    TCVOraQuery* list = m_side == Side::Spesa ? m_dm->VWFRMECBECSPESA : m_dm->VWFRMECBECENTRATA;
    if (!list->active() || list->isEmpty())
        return false;
    loadHeader();
    setMode(ModeRicerca);
    return true;
}

// Fills the record page from the list's current row and then reads its lines. After a write the
// list must be refreshed first, or the old values come back. With an empty list `m_voucher`
// becomes empty, which the other methods take as no voucher selected.
void TFormBec::loadHeader()
{
    TCVOraQuery* list = m_side == Side::Spesa ? m_dm->VWFRMECBECSPESA : m_dm->VWFRMECBECENTRATA;
    m_voucher = Text(list, "ID");
    LEser->setText(m_voucher.isEmpty() ? tr("Non Assegnato") : Text(list, "ESERBEC"));
    LbRend->setText(Text(list, "NUMREND"));
    EdtNumBec->SetText(Text(list, "NUMERO"));
    EdtDataBec->SetText(Text(list, "DTABEC"));
    EdtCodDeb->SetText(Text(list, "IDCREDDEB"));
    // The subject is taken whole, not as shown text, because the edit handles several languages
    // and Conferma sends its content back.
    EdtOggettoBec->SetText(list->active() && !list->isEmpty() ? list->fieldByName(L("OGGETTO"))->asString() : QString());
    EdtImportoBec->SetAmount(list->active() && !list->isEmpty() ? list->fieldByName(L("IMPORTO"))->asAmount() : Amount());
    EdtCodCassa->SetText(Text(list, "IDCASSA"));
    if (m_side == Side::Spesa)
        EdtNumCdrRich->SetText(Text(list, "NUMCDR"));
    // The notes are kept as stored, with all their languages, so that Conferma can replace just
    // the version on screen.
    m_storedNote = list->active() && !list->isEmpty() ? list->fieldByName(L("NOTE"))->asString() : QString();
    MNote->SetMLText(m_storedNote);
    openLines();
}

// Copies the current line into the read-only labels, and blanks them when there is no line.
void TFormBec::showLine()
{
    TCVOraQuery* lines = m_side == Side::Spesa ? m_dm->VWFRMECDETTBECSPESA : m_dm->VWFRMECDETTBECENTRATA;
    const bool row = lines->active() && !lines->isEmpty();
    const bool expense = m_side == Side::Spesa;
    const auto text = [&](const char* field) { return row ? Text(lines, field) : QString(); };
    const auto shown = [&](const char* field) { return row ? table::ShownText(lines->fieldByName(L(field))) : QString(); };
    // A null amount stays blank instead of reading as 0,00, for instance when no order was
    // generated from the line.
    const auto amount = [&](const char* field) {
        return row && !Text(lines, field).isEmpty() ? FormatCurrency(lines->fieldByName(L(field))->asAmount()) : QString();
    };
    EdtOggettoDettBec->setText(shown("OGGETTO"));
    EdtCodCausale->setText(text("CODCAUSALE"));
    EdtDesCausale->setText(shown("DESCAUSALE"));
    EdtImpDett->setText(amount("IMPORTO"));
    // the movement as the wizard and the line dialog show it
    ShowMovement(m_dm, expense, text(expense ? "IDIMP" : "IDACC"),
                 {EdtNumImpBec, EdtEserImpBec, DataImpBec, EdtImpImpBEc, EdtOggImpBEC, EdtCapImpBec, LblDesCapImpBec});
    EdtNumFattBec->setText(text("NUMFAT"));
    EdtDataFattBec->setText(text("DTAFAT"));
    EdtDataScadFattBec->setText(text("DTASCAD"));
    EdtCodCdc->setText(text("CODCDC"));
    EdtDesCdc->setText(shown("DESCDC"));
    EdtNumMandBec->setText(text(expense ? "NUMMAND" : "NUMREV"));
    EdtDtaMandBec->setText(text(expense ? "DTAMAND" : "DTAREV"));
    EdtImpMandBec->setText(amount(expense ? "IMPMAND" : "IMPREV"));
}

// Reads the lines of the voucher on the page. An empty `m_voucher` is bound as 0.
void TFormBec::openLines()
{
    TCVOraQuery* lines = m_side == Side::Spesa ? m_dm->VWFRMECDETTBECSPESA : m_dm->VWFRMECDETTBECENTRATA;
    lines->close();
    lines->paramByName(side("IDBECSPESA", "IDBECENTRATA")).setValue(m_voucher.toLongLong());
    lines->open();
    // Called here as well as on scrolling, so that the centres are also settled for a voucher
    // without lines.
    loadCentres();
}

// The tab shows only with the sibling schema and a split on the line's movement; a voucher in a
// statement shows its split read only.
void TFormBec::loadCentres()
{
    TCVOraQuery* lines = m_side == Side::Spesa ? m_dm->VWFRMECDETTBECSPESA : m_dm->VWFRMECDETTBECENTRATA;
    const bool rows = lines->active() && !lines->isEmpty();
    const QString movement = rows ? Text(lines, m_side == Side::Spesa ? "IDIMP" : "IDACC") : QString();
    const bool shown = !m_voucher.isEmpty() && ZorakSplitOn(m_side == Side::Spesa, movement);
    TSCentri->setVisible(shown);
    if (!shown)
        return;
    if (!rows) {
        FrameDettCdCZORAK1->AbilitaModifica(false);
        return;
    }
    // The frame is pointed at one line of the voucher; the last value tells it the side.
    FrameDettCdCZORAK1->Inizializza(m_voucher, Text(lines, "NUMDETTBEC"), m_side == Side::Spesa ? 3 : 4);
    TCVOraQuery* list = m_side == Side::Spesa ? m_dm->VWFRMECBECSPESA : m_dm->VWFRMECBECENTRATA;
    // A filled NUMREND means the voucher is in a statement, and its split is then read only.
    FrameDettCdCZORAK1->AbilitaModifica(Text(list, "NUMREND").isEmpty());
}

// The boxes and parties a new voucher may have added, the node chosen kept.
void TFormBec::refreshTrees()
{
    // A refresh moves the trees' queries. Without the flag each move would count as a choice and
    // read the list again.
    m_quiet = true;
    table::RefreshKeepingPosition(m_side == Side::Spesa ? m_dm->ECVwCasseS : m_dm->ECVwCasseE);
    table::RefreshKeepingPosition(m_dm->CFVwAnagrCredDeb);
    m_quiet = false;
}

// Reads the list again and returns to the voucher on the page, since loadHeader takes whatever row
// is current.
void TFormBec::refreshList()
{
    TCVOraQuery* list = m_side == Side::Spesa ? m_dm->VWFRMECBECSPESA : m_dm->VWFRMECBECENTRATA;
    table::RefreshKeepingPosition(list);
    if (!m_voucher.isEmpty() && list->active())
        list->locate(L("ID"), m_voucher.toLongLong());
}

// Calls a function of the side's package. Without a procedure connection it returns false, which
// callers treat like a refusal.
bool TFormBec::call(const QString& function, QStringList& args)
{
    return m_proc && CallStoredFunction(m_proc, side("pkEconomatoSpese", "pkEconomatoEntrate"), function, args);
}

// Read from the table at each check, not from the list read earlier.
bool TFormBec::inStatement()
{
    if (m_voucher.isEmpty() || !m_dm->Session())
        return false;
    TCVOraQuery q(m_dm->Session(), L("SELECT NUMREND FROM %1 WHERE %2 = :ID").arg(side("ECBECSPESA", "ECBECENTRATA"), side("IDBECSPESA", "IDBECENTRATA")));
    q.paramByName(L("ID")).setValue(m_voucher.toLongLong());
    q.open();
    if (q.isEmpty() || q.fieldByName(L("NUMREND"))->isNull())
        return false;
    ShowMsgDlg(formCaption(), tr("Il buono è stato contabilizzato, quindi non può essere modificato."), IconInfo, BtnOk);
    return true;
}

// Takes the server's lock on the voucher of the page. Calling it with a lock already held succeeds
// without asking again, so line operations can run inside a change.
bool TFormBec::lock()
{
    if (!m_locked.isEmpty())
        return true;
    if (m_voucher.isEmpty()) {
        ShowMsgDlg(tr("Gestione Buoni"), tr("Nessun Buono selezionato"), IconInfo, BtnOk);
        return false;
    }
    // the stamp as the table holds it now
    QString stamp;
    if (m_dm->Session()) {
        TCVOraQuery q(m_dm->Session(), L("SELECT TMSLOCK FROM %1 WHERE %2 = :ID").arg(side("ECBECSPESA", "ECBECENTRATA"), side("IDBECSPESA", "IDBECENTRATA")));
        q.paramByName(L("ID")).setValue(m_voucher.toLongLong());
        q.open();
        stamp = q.isEmpty() ? QString() : q.fieldByName(L("TMSLOCK"))->asString();
    }
    QStringList args{m_voucher, GetSessionCode(), stamp, L("S"), L("?")};
    // The side completes the name, for example fnECBEcSpesaRLkDph.
    if (!call(L("fnECBEc%1RLkDph").arg(side("Spesa", "Entrata")), args))
        return false;
    // Holds the locked id apart from `m_voucher`, so `release` frees the right voucher even if the
    // page has moved on.
    m_locked = m_voucher;
    return true;
}

// Gives the lock back, and does nothing when none is held, so the ways of leaving the form can
// each call it.
void TFormBec::release()
{
    if (m_locked.isEmpty())
        return;
    QStringList args{m_locked, GetSessionCode()};
    // Cleared before the call, once the id is in the arguments, so a second call finds nothing
    // left to free.
    m_locked.clear();
    if (m_proc)
        CallStoredFunction(m_proc, side("pkEconomatoSpese", "pkEconomatoEntrate"), L("fnECBEc%1Rls").arg(side("Spesa", "Entrata")), args);
}

// Starts a change in a fixed order: load the voucher, check that it is in no statement, take its
// lock, switch mode. The checks work on `m_voucher`, so from the list the header has to be loaded
// first. Any failed step returns false with no lock held.
bool TFormBec::Modifica()
{
    if (m_mode == ModeModifica)
        return false;
    TCVOraQuery* list = m_side == Side::Spesa ? m_dm->VWFRMECBECSPESA : m_dm->VWFRMECBECENTRATA;
    if (!list->active() || list->isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Attenzione!Non è stato selezionato nessuno buono."), IconWarning, BtnOk);
        return false;
    }
    // from the list, the voucher of its current row
    if (m_mode == ModeViste)
        loadHeader();
    if (inStatement()) {
        // A voucher in a statement can still be looked at, so from the list its record is opened
        // read only.
        if (m_mode != ModeRicerca)
            setMode(ModeRicerca);
        return false;
    }
    if (!lock())
        return false;
    setMode(ModeModifica);
    return true;
}

bool TFormBec::Conferma()
{
    if (m_mode != ModeModifica)
        return false;
    // Checked once more so that `Valid` speaks of the code now in the field.
    EdtCodDeb->Validate();
    // The mask leaves its slashes in an empty date. They are removed before the test, otherwise an
    // untouched field would count as filled.
    if (EdtDataBec->GetText().trimmed().remove(L("/")).trimmed().isEmpty() || EdtCodDeb->GetText().trimmed().isEmpty() || !EdtCodDeb->Valid) {
        ShowMsgDlg(formCaption(), tr("Campi obbligatori non inseriti o errati "), IconWarning, BtnOk);
        return false;
    }
    const QString date = EdtDataBec->GetText().trimmed();
    // The arguments go by position. The voucher's year is the third part of its date: "05/03/2026"
    // gives "2026", so changing the date to another year changes the year sent.
    QStringList args{m_voucher, EdtCodCassa->GetText().trimmed(), date.section(L("/"), 2), EdtNumBec->GetText().trimmed(), date,
                     EdtCodDeb->GetText().trimmed(), EdtOggettoBec->GetText(),
                     // a body of one language shows one version of the notes: the others stay as stored
                     ReplaceShownVersion(m_storedNote, MNote->GetMLText(), MNote->MultiLangSetting())};
    // The expense function takes the requesting centre as one more argument, placed before the
    // session code.
    if (m_side == Side::Spesa)
        args << EdtNumCdrRich->GetText().trimmed();
    args << GetSessionCode();
    if (!call(L("fnECBEc%1Upd").arg(side("Spesa", "Entrata")), args))
        return false; // still changing, still locked, what was typed stays
    m_locked.clear(); // the update released it
    // The list first, then the header from it, so the page shows what was stored and not what was
    // typed.
    refreshList();
    loadHeader();
    setMode(ModeRicerca);
    say(tr("Buono n. %1 salvato.").arg(EdtNumBec->GetText().trimmed()));
    return true;
}

// Leaves a change without saving: the lock is given back, and loading the header again discards
// the typed values.
void TFormBec::Abbandona()
{
    if (m_mode == ModeModifica) {
        release();
        loadHeader();
        setMode(ModeRicerca);
    }
}

// Deletes the voucher of the page; the caller must hold its lock and have asked the user. On
// failure the page and the lock stay as they were.
bool TFormBec::deleteVoucher()
{
    QStringList args{m_voucher, GetSessionCode()};
    // Kept for the final word, because the page moves to another voucher before it is written.
    const QString number = EdtNumBec->GetText().trimmed();
    if (!call(L("fnECBEc%1Del").arg(side("Spesa", "Entrata")), args))
        return false;
    m_locked.clear(); // the deletion released it
    m_voucher.clear();
    TCVOraQuery* list = m_side == Side::Spesa ? m_dm->VWFRMECBECSPESA : m_dm->VWFRMECBECENTRATA;
    table::RefreshKeepingPosition(list);
    // After the last voucher of the list there is no record to show, so the form returns to the
    // list; otherwise it shows the row the list now stands on.
    if (list->isEmpty()) {
        setMode(ModeViste);
    } else {
        loadHeader();
        setMode(ModeRicerca);
    }
    say(tr("Buono n. %1 cancellato.").arg(number));
    return true;
}

// Deletion is possible only inside a change, where the lock is already held.
bool TFormBec::Cancella()
{
    if (m_mode != ModeModifica)
        return false;
    if (ShowMsgDlg(formCaption(), tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return false;
    return deleteVoucher();
}

// Adds or changes a line through its own dialog and returns true when it was saved. The voucher
// must be in no statement and is locked meanwhile.
bool TFormBec::lineDialog(const QString& mode)
{
    if (m_voucher.isEmpty() || inStatement())
        return false;
    // Remembers whether the lock belongs to a running change. That one must survive the line
    // dialog, while one taken here ends with it.
    const bool hadLock = !m_locked.isEmpty();
    if (!lock())
        return false;
    TCVOraQuery* lines = m_side == Side::Spesa ? m_dm->VWFRMECDETTBECSPESA : m_dm->VWFRMECDETTBECENTRATA;
    // A new line has no number yet, so the dialog gets an empty one.
    const QString line = mode == QLatin1String("MODIFICA") ? Text(lines, "NUMDETTBEC") : QString();
    const int r = TFormDlgDettBEc::ShowForm(m_side == Side::Spesa ? TFormDlgDettBEc::Side::Spesa : TFormDlgDettBEc::Side::Entrata, mode, m_voucher,
                                            line, EdtCodDeb->GetText().trimmed());
    // the lock taken for the line goes with it
    if (!hadLock)
        release();
    if (r == 1) {
        // The voucher's total comes from the list's row, so the list is read again before the
        // header shows it.
        refreshList();
        loadHeader();
        say(tr("Dettaglio del buono n. %1 salvato.").arg(EdtNumBec->GetText().trimmed()));
    }
    return r == 1;
}

bool TFormBec::DettIns() { return lineDialog(L("INSERIMENTO")); }

bool TFormBec::DettUpd()
{
    TCVOraQuery* lines = m_side == Side::Spesa ? m_dm->VWFRMECDETTBECSPESA : m_dm->VWFRMECDETTBECENTRATA;
    return lines->active() && !lines->isEmpty() && lineDialog(L("MODIFICA"));
}

// Deletes the current line. A voucher does not remain without lines, so deleting its only line
// deletes the voucher, and the question says so.
bool TFormBec::DettDel()
{
    TCVOraQuery* lines = m_side == Side::Spesa ? m_dm->VWFRMECDETTBECSPESA : m_dm->VWFRMECDETTBECENTRATA;
    if (m_voucher.isEmpty() || !lines->active() || lines->isEmpty() || inStatement())
        return false;
    const QString line = Text(lines, "NUMDETTBEC");
    const bool last = lines->recordCount() == 1;
    // The texts are only marked here and translated when shown, as each needs to be a literal for
    // the translation tools.
    const char* question = !last ? QT_TR_NOOP("Confermi la cancellazione ?")
        : m_side == Side::Spesa ? QT_TR_NOOP("L'eliminazione del dettaglio comporterà la cancellazione del buono. Confermi la cancellazione ?")
                                : QT_TR_NOOP("Eliminare il dettaglio comporterà la cancellazione del buono. Confermi la cancellazione ?");
    if (ShowMsgDlg(formCaption(), tr(question), IconDel, BtnSi | BtnNo) != ResultYes)
        return false;
    const bool hadLock = !m_locked.isEmpty();
    if (!lock())
        return false;
    bool done = false;
    if (last) {
        done = deleteVoucher();
    } else {
        QStringList args{m_voucher, line, GetSessionCode()};
        done = call(L("fnECDettBEc%1Del").arg(side("Spesa", "Entrata")), args);
        if (done) {
            refreshList();
            loadHeader();
            say(tr("Dettaglio del buono n. %1 cancellato.").arg(EdtNumBec->GetText().trimmed()));
        }
    }
    // After deleteVoucher succeeds the lock is already cleared and this does nothing; after a
    // failure it frees the lock taken above.
    if (!hadLock)
        release();
    return done;
}

void TFormBec::say(const QString& word)
{
    StatusBar->Panel(3)->setText(word);
}

// The one place where the mode changes, so page, buttons and status bar stay in step. Reading and
// changing share the record page and differ in what is enabled.
void TFormBec::setMode(const QString& mode)
{
    // a new change makes the last word stale
    if (mode == ModeModifica)
        say(QString());
    m_mode = mode;
    Pages->setCurrentIndex(mode == ModeViste ? 0 : 1);
    updateControls();
}

// Derives the state of the controls from rights, mode and data. It keeps no state of its own, so
// it can be called after any change, and has to be after those that do not pass through setMode.
void TFormBec::updateControls()
{
    const table::TRights r = table::TRights::FromText(m_rights);
    const bool view = m_mode == ModeViste, search = m_mode == ModeRicerca, modify = m_mode == ModeModifica;
    BtnInserimento->setEnabled(r.insert && !modify);
    // The delete right alone also opens a change, because Cancella is enabled only there; such a
    // user still cannot confirm, which needs the modify right.
    BtnModifica->setEnabled((r.modify || r.del) && (search || view));
    btnRicerche->setEnabled(r.read && !modify);
    BtnCancella->setEnabled(r.del && modify);
    BtnAnnulla->setEnabled(modify);
    BtnConferma->setEnabled(modify && r.modify);
    for (QWidget* w : std::initializer_list<QWidget*>{EdtDataBec, EdtCodDeb, DBLkDeb, LblLkDeb, EdtOggettoBec, EdtCodCassa, DBLkpDesCassa, EdtNumCdrRich,
                                                      DbLkpDesCdrRich, MNote})
        w->setEnabled(modify);
    // The voucher's number is shown but cannot be edited, even in a change.
    EdtNumBec->setEnabled(false);
    const bool lines = (search || modify) && r.modify;
    BtnDettIns->setEnabled(lines);
    BtnDettUpd->setEnabled(lines);
    BtnDettDel->setEnabled(lines);
    TCVOraQuery* list = m_side == Side::Spesa ? m_dm->VWFRMECBECSPESA : m_dm->VWFRMECBECENTRATA;
    const bool rows = list->active() && !list->isEmpty();
    btnStampa->setEnabled(r.print && rows && PrintHook() != nullptr);
    // rows beyond the current one, without fetching a large year to the end
    const int at = rows ? list->recNo() : 0;
    // On row 50 with 50 rows fetched, there may be more as long as not all are fetched, so Next
    // stays enabled. The total is not asked for.
    const bool further = rows && (at < list->fetchedRecordCount() || !list->allFetched());
    btnFirst->setEnabled(!modify && at >= 2);
    btnPrior->setEnabled(!modify && at >= 2);
    btnNext->setEnabled(!modify && further);
    btnLast->setEnabled(!modify && further);
    TCVOraQuery* detail = m_side == Side::Spesa ? m_dm->VWFRMECDETTBECSPESA : m_dm->VWFRMECDETTBECENTRATA;
    BtnCastelletto->setEnabled(!view && detail->active() && !detail->isEmpty());
    BtnCastellettoCassa->setEnabled(!boxOfList().isEmpty());
    PGGestBec->tabBar()->setEnabled(view);
    BtnAnagrCred->setEnabled(CommandDispatcher::instance().IsProcedureRegistered(L("TFormDebCred.ShowForm")));
    // The mode's value is itself the text shown to the user.
    if (StatusBar->PanelCount() > 2)
        StatusBar->Panel(2)->setText(m_mode);
}

// Moves the list's cursor and loads the voucher it lands on. A change blocks it, since moving
// would leave the locked voucher while its edits are open.
void TFormBec::Navigate(Move move)
{
    TCVOraQuery* list = m_side == Side::Spesa ? m_dm->VWFRMECBECSPESA : m_dm->VWFRMECBECENTRATA;
    if (m_mode == ModeModifica || !list->active() || list->isEmpty())
        return;
    switch (move) {
    case Move::First: list->first(); break;
    case Move::Prior: list->prior(); break;
    case Move::Next: list->next(); break;
    case Move::Last: list->last(); break;
    }
    loadHeader();
    updateControls();
}

// The box filter typed, else the box of the voucher under the list's cursor.
QString TFormBec::boxOfList() const
{
    const QString typed = EdtCassaFlt->GetText().trimmed();
    if (!typed.isEmpty())
        return typed;
    return Text(m_side == Side::Spesa ? m_dm->VWFRMECBECSPESA : m_dm->VWFRMECBECENTRATA, "IDCASSA");
}

int TFormBec::Castelletto()
{
    TCVOraQuery* lines = m_dm->VWFRMECDETTBECSPESA;
    if (m_side != Side::Spesa || !lines->active() || lines->isEmpty())
        return 0;
    const std::optional<QDate> date = ParseDate(EdtDataBec->GetText().trimmed());
    // The year comes from the voucher's date as it stands in the field, even if just typed, and
    // from the stored year when the date does not parse.
    const QString year = date && date->isValid() ? QString::number(date->year()) : LEser->text();
    return movements::TFormCastellettoCap::ShowForm(Text(lines, "IDCAPITOLO"), Text(lines, "IDIMP"), EdtCodCassa->GetText().trimmed(),
        Text(lines, "IMPINI"), year, movements::TFormCastellettoCap::Buono);
}

// The same window for a whole cash box: no chapter, commitment or amount is given, and the year is
// the one the list is filtered by.
int TFormBec::CastellettoCassa()
{
    const QString box = boxOfList();
    if (m_side != Side::Spesa || box.isEmpty())
        return 0;
    return movements::TFormCastellettoCap::ShowForm(QString(), QString(), box, QString(), DBLKEser->currentText(),
        movements::TFormCastellettoCap::Buono);
}

void TFormBec::Stampa()
{
    TCVOraQuery* list = m_side == Side::Spesa ? m_dm->VWFRMECBECSPESA : m_dm->VWFRMECBECENTRATA;
    // The button's state already combines the print right, a row to print and the hook, so it
    // serves as the check here.
    if (!btnStampa->isEnabled() || !PrintHook())
        return;
    PrintHook()(m_side, m_caption, m_user, Text(list, "NUMERO"), Text(list, "ESERBEC"));
}

// Decides whether the form may close. It asks only when a change is open; a refusal keeps the
// form, the change and the lock.
bool TFormBec::FormClose()
{
    if (m_mode == ModeModifica
        && ShowMsgDlg(m_side == Side::Spesa ? tr("Gestione Spese") : tr("Gestione Buoni Entrata"),
               tr("Sicuro di voler abbandonare?"), IconWarning, BtnSi | BtnNo)
            != ResultYes)
        return false;
    // Closing passes through closeEvent and then reject, since QDialog's closeEvent calls reject;
    // the flag keeps the question from being asked twice.
    m_closing = true;
    release();
    return true;
}

// Escape arrives here without a close event, so the question has to be asked here too.
void TFormBec::reject()
{
    if (!m_closing && !FormClose())
        return;
    QDialog::reject();
}

void TFormBec::closeEvent(QCloseEvent* event)
{
    if (!m_closing && !FormClose()) {
        // An event left accepted would close the window in spite of the user's answer.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Every result set on the dialog passes here, so the lock is given back however it ends; if it is
// already free, nothing happens.
void TFormBec::done(int result)
{
    release();
    QDialog::done(result);
}

namespace {

void Show(TFormBec::Side side, const QString& caption, const QString& user, const QString& rights)
{
    // Declared before the form so that it is destroyed after it: the form's destructor still uses
    // its queries.
    TDMEconomato dm(PettyCashSession());
    TFormBec form(side, &dm);
    form.Setup(caption, user, rights);
    // Follows Setup because reading the list already enables controls by the rights.
    form.Open();
    RunForm(form);
}

} // namespace

void TFormBecSpesa::ShowForm(const QString& caption, const QString& user, const QString& rights) { Show(TFormBec::Side::Spesa, caption, user, rights); }

void TFormBecEntrata::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    Show(TFormBec::Side::Entrata, caption, user, rights);
}

} // namespace corvan::petty_cash
