/*
 * Runs a form of four pages over linked data sets, where the current row of one page decides the
 * rows shown on the next. The constructor registers the pages with the base form, takes the edits
 * the base creates in its shared panel and spreads them over one box per page, then connects the
 * handlers. The mode kept by the base (search, insert, modify) steers nearly every method, and a
 * write mode is admitted on the last page only. Keys and write arguments travel as string lists
 * read by position, so KeyValues, InsArgs, UpdArgs and AfterInsert have to agree on the order.
 */
#include "economic/FrmMastriConti.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/FrmLookUp.h"
#include "economic/FrmStampaPianoConti.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::economic {

using controls::TCVEdit;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// An edit moved from the shared panel into the page's own box, with its caption.
void Place(QWidget* panel, QGridLayout* from, TCVEdit* edit, QGridLayout* to, int row, int col)
{
    // The caption is recognised by its buddy, so an edit without a label of its own simply moves
    // alone.
    for (QLabel* l : panel->findChildren<QLabel*>())
        if (l->buddy() == edit) {
            from->removeWidget(l);
            l->setParent(to->parentWidget());
            to->addWidget(l, row, col);
        }
    from->removeWidget(edit);
    edit->setParent(to->parentWidget());
    // The caption takes `col` and the edit the column after it, even when there is no caption. In
    // the ledger box the three edits placed at 0, 1 and 2 therefore stand in columns 1, 2 and 3,
    // leaving column 0 free for the separate label.
    to->addWidget(edit, row, col + 1);
}

} // namespace

TFormMastriConti::TFormMastriConti(QWidget* parent) : budget::TFormVoci(parent)
{
    setObjectName(L("FormMastriConti"));
    PTab->setObjectName(L("PTabMastriConti"));
    budget::TDMTabBase* dm = DM();
    // The pages have to be added in the order of PageIndex, because Pages().at(PgMastri) and the
    // tests on ActivePage() go by position.
    AddPage("TSTipologie", QT_TR_NOOP("Tipologie"), L("0"), dm->CfTipiConto, dm->DSTipiConto, "DBGridTipologie",
            {L("TIPO"), L("NATURA"), L("DESNAT")});
    // The condition takes its parameters from the current row of the types: with the row TIPO "E",
    // NATURA "A" current, the page holds just the ledgers having both values. The accounts hang on
    // the ledgers in the same way, by MASTRO.
    AddPage("TSMastri", QT_TR_NOOP("Mastri"), L("1"), dm->CFMastriContabEc, dm->DSMastriContabEc, "DbGridMastri",
            {L("TIPO"), L("NATURA"), L("MASTRO"), L("DESMASTRO")}, L("TIPO = :TIPO AND NATURA = :NATURA"), dm->DSTipiConto);
    AddPage("TSConti", QT_TR_NOOP("Conti"), L("2"), dm->CfContiContabEc, dm->DSContiContabEc, "DBGridPianoConti",
            {L("MASTRO"), L("CONTO"), L("DESCONTO")}, L("MASTRO = :MASTRO"), dm->DSMastriContabEc);
    // the sub-accounts' query names its parent account itself
    AddPage("TSSottoConti", QT_TR_NOOP("SottoConti"), L("2"), dm->CFConti, dm->DSConti, "DBGridConti",
            {L("CONTO"), L("MASTRO"), L("DESCONTO")}, QString(), dm->DSContiContabEc);
    const QList<Page>& pages = Pages();
    pages.at(PgTipologie).grid->SetColumnTitles({{"TIPO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipologia")},
                                                 {"NATURA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Natura")},
                                                 {"DESNAT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Des. Natura")}});
    pages.at(PgMastri).grid->SetColumnTitles({{"TIPO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipo")},
                                              {"NATURA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Natura")},
                                              {"MASTRO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Mastro")},
                                              {"DESMASTRO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Des. Mastro")}});
    for (int p : {int(PgConti), int(PgSottoConti)})
        pages.at(p).grid->SetColumnTitles({{"MASTRO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Mastro")},
                                           {"CONTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Conto")},
                                           {"DESCONTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descr. Conto")}});

    // each page's box above its grid: the edits of a hidden page take no part in the checks
    const auto box = [&](int page, QGroupBox*& b, const char* name, const char* caption) {
        // The box goes in at position 0 to stand above the grid. The cast is unchecked, so it
        // relies on AddPage giving the tab a QVBoxLayout.
        b = TrCaption(new QGroupBox(pages.at(page).tab), caption, tr);
        b->setObjectName(L(name));
        static_cast<QVBoxLayout*>(pages.at(page).tab->layout())->insertWidget(0, b);
        return new QGridLayout(b);
    };
    QGridLayout* g0 = box(PgTipologie, GBTipologie, "GBTipologie", QT_TR_NOOP(" Gestione Tipologie"));
    QGridLayout* g1 = box(PgMastri, GBMastri, "GBMastri", QT_TR_NOOP(" Gestione Mastri "));
    QGridLayout* g2 = box(PgConti, GBConti, "GBConti", QT_TR_NOOP(" Gestione Tipi Conto  "));
    QGridLayout* g3 = box(PgSottoConti, GBSottoConti, "GBSottoConti", QT_TR_NOOP(" Gestione SottoConti "));

    RGTip = new controls::TCVRadioGroup(GBTipologie);
    RGTip->setObjectName(L("RGTip"));
    // The four items start without text, which retranslateUi fills in. Values and texts are
    // matched by position, so a change in the order of one has to be made in the other.
    RGTip->SetItems(QStringList(4, QString()));
    RGTip->Values = {L("E"), L("P"), L("S"), L("C")};
    RGTip->SetColumns(4);
    RGTip->SetItemIndex(0);
    RGTip->LookupSource = dm->DSTipiConto;
    RGTip->LookupField = L("TIPO");
    SetTrCaption(RGTip, QT_TR_NOOP("Tipologia"), tr, CaptionRole::ToolTip);
    g0->addWidget(RGTip, 0, 0, 1, 4);

    int row = 0;
    const auto edit = [&](int page, const char* name, const char* caption, const char* column, QGridLayout* to, int r, int c) {
        // `row` grows with each edit, so that no two of them meet in one cell of the shared grid
        // in the moment before Place takes them out of it.
        TCVEdit* e = AddEdit(page, name, caption, L(column), row++, 0);
        Place(EditPanel, EditGrid(), e, to, r, c);
        return e;
    };
    EdtCodNat = edit(PgTipologie, "EdtCodNat", QT_TR_NOOP("Natura"), "NATURA", g0, 1, 0);
    EdtCodNat->SetEditMask(L(">a"));
    EdtDesNat = edit(PgTipologie, "EdtDesNat", nullptr, "DESNAT", g0, 1, 2);
    SetTrCaption(EdtDesNat, QT_TR_NOOP("Descrizione tipologia"), tr, CaptionRole::ToolTip);
    EdtDesNat->setAccessibleName(tr("Descrizione tipologia"));

    // the type of the ledgers, the ledger of the accounts, ledger and account of the sub-accounts: shown only
    auto* lblTipo = TrCaption(new QLabel(GBMastri), QT_TR_NOOP("Tipologia Mastro"), tr);
    g1->addWidget(lblTipo, 0, 0);
    // The page passed is the one whose data set holds the column, not the one where the edit
    // appears: this edit sits in the ledger box but follows the current row of the types. The same
    // holds for the other edits that repeat an upper level.
    EdtTipoMastro = edit(PgTipologie, "EdtTipoMastro", nullptr, "TIPO", g1, 0, 0);
    EdtNatMastro = edit(PgTipologie, "EdtNatMastro", nullptr, "NATURA", g1, 0, 1);
    EdtDesNatMastro = edit(PgTipologie, "EdtDesNatMastro", nullptr, "DESNAT", g1, 0, 2);
    // Group and sub-group have no column of their own, being the third and fourth characters of
    // the ledger code. They are created directly instead of through AddEdit, and are kept in step
    // by ComposeLedger and by the handler on EdtCodMastro.
    EdtCodGruppo = new TCVEdit(GBMastri);
    EdtCodGruppo->setObjectName(L("EdtCodGruppo"));
    EdtCodGruppo->SetEditMask(L(">a"));
    EdtCodSGruppo = new TCVEdit(GBMastri);
    EdtCodSGruppo->setObjectName(L("EdtCodSGruppo"));
    EdtCodSGruppo->SetEditMask(L("9"));
    for (auto [e, caption, r] : {std::tuple{EdtCodGruppo, QT_TR_NOOP("Gruppo"), 1}, std::tuple{EdtCodSGruppo, QT_TR_NOOP("SottoGruppo"), 2}}) {
        auto* l = TrCaption(new QLabel(GBMastri), caption, tr);
        l->setBuddy(e);
        g1->addWidget(l, r, 0);
        g1->addWidget(e, r, 1);
    }
    EdtCodMastro = edit(PgMastri, "EdtCodMastro", QT_TR_NOOP("Codice del Mastro"), "MASTRO", g1, 3, 0);
    EdtCodMastro->SetEditMask(L(">aaa9"));
    EdtDesMastro = edit(PgMastri, "EdtDesMastro", QT_TR_NOOP("Descrizione"), "DESMASTRO", g1, 4, 0);

    EdtMastroConto = edit(PgMastri, "EdtMastroConto", QT_TR_NOOP("Mastro"), "MASTRO", g2, 0, 0);
    EdtDesMastroConto = edit(PgMastri, "EdtDesMastroConto", nullptr, "DESMASTRO", g2, 0, 2);
    EdtCodConto = edit(PgConti, "EdtCodConto", QT_TR_NOOP("Conto"), "CONTO", g2, 1, 0);
    EdtCodConto->SetEditMask(L(">9999"));
    EdtDesConto = edit(PgConti, "EdtDesConto", QT_TR_NOOP("Descr. Conto"), "DESCONTO", g2, 2, 0);

    EdtCapoMastro = edit(PgMastri, "EdtCapoMastro", QT_TR_NOOP("Capo Mastro"), "MASTRO", g3, 0, 0);
    EdtDesCapoMastro = edit(PgMastri, "EdtDesCapoMastro", nullptr, "DESMASTRO", g3, 0, 2);
    EdtCapoConto = edit(PgConti, "EdtCapoConto", QT_TR_NOOP("Capo Conto"), "CONTO", g3, 1, 0);
    EdtDesCapoConto = edit(PgConti, "EdtDesCapoConto", nullptr, "DESCONTO", g3, 1, 2);
    EdtSottoConto = edit(PgSottoConti, "EdtSottoConto", QT_TR_NOOP("SottoConto"), "CONTO", g3, 2, 0);
    EdtSottoConto->SetEditMask(L(">9999"));
    EdtDescr = edit(PgSottoConti, "EdtDescr", QT_TR_NOOP("Descr. Conto"), "DESCONTO", g3, 3, 0);
    // The edits created above have all been moved into the page boxes by now, so hiding the shared
    // panel hides none of them.
    EditPanel->hide();
    for (QGridLayout* g : {g0, g1, g2, g3})
        g->setColumnStretch(3, 1);

    for (TCVEdit* shown : {EdtTipoMastro, EdtNatMastro, EdtDesNatMastro, EdtMastroConto, EdtDesMastroConto, EdtCapoMastro, EdtDesCapoMastro,
                           EdtCapoConto, EdtDesCapoConto})
        shown->setReadOnly(true);
    // the descriptions shown above a level are kept in every language too
    for (TCVEdit* shown : {EdtDesNatMastro, EdtDesMastroConto, EdtDesCapoMastro, EdtDesCapoConto})
        shown->SetMultiLanguage(true);
    for (TCVEdit* d : {EdtDesNat, EdtDesMastro, EdtDesConto, EdtDescr}) {
        d->SetMultiLanguage(true);
        d->SetMandatory(true);
    }
    // the codes: mandatory, and found among the rows of their level (a search in "RICERCA", a new code
    // only while inserting)
    const auto key = [](TCVEdit* e, TDataSource* source, const char* field, QWidget* master) {
        e->SetMandatory(true);
        e->SetLookupSource(source);
        e->SetLookupField(L(field));
        e->EnabledValidation = true;
        if (master)
            e->SetMasterEdit(master);
    };
    // A type row is identified by TIPO and NATURA together, hence the radio group as master of the
    // nature. The other codes have no master edit.
    key(EdtCodNat, dm->DSTipiConto, "NATURA", RGTip);
    key(EdtCodGruppo, nullptr, "", nullptr);
    // The group has no list to be looked up in, so the validation just switched on by key() is
    // taken back. What stays from that call is that the edit is mandatory.
    EdtCodGruppo->EnabledValidation = false;
    key(EdtCodMastro, dm->DSMastriContabEc, "MASTRO", nullptr);
    key(EdtCodConto, dm->DSContiContabEc, "CONTO", nullptr);
    key(EdtSottoConto, dm->DSConti, "CONTO", nullptr);
    // The destructor walks m_keys to cut the handlers, so an edit whose signals are connected to
    // this form belongs in this list.
    m_keys = {EdtCodNat, EdtCodGruppo, EdtCodSGruppo, EdtCodMastro, EdtCodConto, EdtSottoConto};
    m_data = {EdtDesNat, EdtDesMastro, EdtDesConto, EdtDescr};

    connect(RGTip, &controls::TCVRadioGroup::OnChange, this, [this] {
        // LoadRecord sets the radio group from the current row, so with the focus in the grid a
        // change is not a new choice by the user. While inserting, the type belongs to the record
        // being typed and must not load another one.
        if (Pages().at(PgTipologie).grid->hasFocus() || Mode() == table::ModeInserimento)
            return;
        if (TCVEdit::Validate(EdtCodNat))
            LoadRecord();
    });
    connect(EdtCodGruppo, &TCVEdit::OnExit, this, [this] { ComposeLedger(false); });
    connect(EdtCodSGruppo, &TCVEdit::OnExit, this, [this] { ComposeLedger(true); });
    // Splits a ledger code back into its parts: "EA12" gives group "1" and sub-group "2", "EA1"
    // gives group "1" and an empty sub-group, "EA" empties both.
    connect(EdtCodMastro, &QLineEdit::textChanged, this, [this] {
        const QString code = EdtCodMastro->GetText().trimmed();
        EdtCodGruppo->SetText(code.size() > 2 ? code.mid(2, 1) : QString());
        EdtCodSGruppo->SetText(code.size() == 4 ? code.mid(3, 1) : QString());
    });
    // a code typed in "RICERCA" is a search: found, the grid shows its row
    for (TCVEdit* k : {EdtCodNat, EdtCodMastro, EdtCodConto, EdtSottoConto})
        connect(k, &TCVEdit::OnExit, this, [this, k] {
            // Validate stands last in the test, so leaving an empty code, or leaving a code while
            // writing, starts no search from here.
            if (Mode() == table::ModeRicerca && !k->GetText().trimmed().isEmpty() && TCVEdit::Validate(k))
                Active().grid->setFocus();
        });
    for (const Page& p : pages)
        connect(p.grid, &QAbstractItemView::doubleClicked, this, [this] {
            Active().grid->setFocus();
            // The upper levels cannot be modified, so on their pages a double click only loads the
            // row into the edits.
            if (ActivePage() == PgSottoConti)
                Modifica();
            LoadRecord();
        });

    SetEntity(L("pkContGen"), L("MastriConti"));
    SetStoredProc(budget::BudgetProc());
    SetWithoutLock(false);
    SetHasPrint(true);
    connect(btnStampa, &QToolButton::clicked, this, [this] { Stampa(); });
    // Gives the type buttons their first texts; they are blank until this call.
    retranslateUi();
}

// The base form clears its edits while it is destroyed, after this part is gone: the handlers
// connected here must not run then.
TFormMastriConti::~TFormMastriConti()
{
    // Disconnecting by receiver also drops the lambdas, since they were connected with this form
    // as their context.
    for (controls::TCVEdit* k : m_keys)
        k->disconnect(this);
    if (RGTip)
        RGTip->disconnect(this);
}

void TFormMastriConti::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    budget::ShowVociForm<TFormMastriConti>(caption, user, rights);
}

void TFormMastriConti::OpenPages()
{
    // The base has to open the data first, because the loop below looks for the fields of the
    // opened sets. A column that is not found is passed over.
    budget::TFormVoci::OpenPages();
    const struct { TDataSet* data; const char *column, *title; } titles[] = {
        {DM()->CfTipiConto, "TIPO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipologia")},
        {DM()->CfTipiConto, "NATURA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Natura")},
        {DM()->CfTipiConto, "DESNAT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Des. Natura")},
        {DM()->CFMastriContabEc, "TIPO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipo")},
        {DM()->CFMastriContabEc, "NATURA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Natura")},
        {DM()->CFMastriContabEc, "MASTRO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Mastro")},
        {DM()->CFMastriContabEc, "DESMASTRO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Des. Mastro")},
        {DM()->CfContiContabEc, "MASTRO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Mastro")},
        {DM()->CfContiContabEc, "CONTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Conto")},
        {DM()->CfContiContabEc, "DESCONTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descr. Conto")},
        {DM()->CfContiContabEc, "CAPOMASTRO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Capo Mastro")},
        {DM()->CfContiContabEc, "CAPOCONTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Capo Conto")},
        {DM()->CFConti, "MASTRO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Mastro")},
        {DM()->CFConti, "CONTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Conto")},
        {DM()->CFConti, "DESCONTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descr. Conto")},
        {DM()->CFConti, "CAPOMASTRO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Capo Mastro")},
        {DM()->CFConti, "CAPOCONTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Capo Conto")},
    };
    // The table holds source texts that are only marked for translation. The translation happens
    // here, under the same context name they were marked with, in the language in force when the
    // pages are opened.
    for (const auto& t : titles)
        if (TField* f = t.data->findField(L(t.column)))
            f->setDisplayLabel(QCoreApplication::translate("corvan::ColumnTitles", t.title));
}

QString TFormMastriConti::LivelloPagina() const
{
    // Accounts and sub-accounts share level "2", so the level alone does not tell them apart. In
    // the write arguments it is the parent account and parent ledger, filled in for a sub-account
    // only, that make the difference.
    switch (ActivePage()) {
    case PgTipologie: return L("0");
    case PgMastri: return L("1");
    default: return L("2");
    }
}

QString TFormMastriConti::current(TDataSet* data, const char* column) const
{
    // A null, closed or empty data set and an unknown column all give an empty string, so callers
    // need no checks of their own but cannot tell these cases from a blank value.
    if (!data || !data->active() || data->isEmpty())
        return {};
    TField* f = data->findField(L(column));
    return f ? f->asString().trimmed() : QString();
}

QString TFormMastriConti::code() const
{
    // On the type and ledger pages too, this gives the text of the account edit.
    return (ActivePage() == PgSottoConti ? EdtSottoConto : EdtCodConto)->GetText().trimmed();
}

TCVEdit* TFormMastriConti::keyEdit() const
{
    switch (ActivePage()) {
    case PgTipologie: return EdtCodNat;
    case PgMastri: return EdtCodMastro;
    case PgConti: return EdtCodConto;
    default: return EdtSottoConto;
    }
}

void TFormMastriConti::LoadRecord()
{
    // While inserting, the edits hold a record not yet saved, and a move in the grid must not
    // overwrite it. The test on RGTip covers calls that arrive while the constructor is still
    // building the pages.
    if (Mode() == table::ModeInserimento || !RGTip)
        return;
    budget::TFormVoci::LoadRecord();
    // The radio group was not made by AddEdit, so it is set here after the base has loaded the
    // edits. With no current type the choice is left as it was.
    const QString kind = current(DM()->CfTipiConto, "TIPO");
    if (!kind.isEmpty())
        RGTip->SetValue(kind);
}

void TFormMastriConti::ClearEdits()
{
    budget::TFormVoci::ClearEdits();
    if (ActivePage() == PgTipologie)
        RGTip->SetItemIndex(0);
    // Group and sub-group were not registered through AddEdit either, so they are emptied by hand.
    if (ActivePage() == PgMastri) {
        EdtCodGruppo->SetText(QString());
        EdtCodSGruppo->SetText(QString());
    }
}

void TFormMastriConti::ComposeLedger(bool withSubGroup)
{
    // Type and nature come from the current row of the types; the text in EdtCodNat only decides
    // which parts are used. With the row "E"/"A", group "1" and sub-group "2", leaving the group
    // gives "EA1" and leaving the sub-group "EA12". Without a group the result is "EA", and the
    // sub-group is left out. With EdtCodNat empty the result is "EA" on leaving the group and "E"
    // on leaving the sub-group.
    const QString kind = current(DM()->CfTipiConto, "TIPO"), nature = current(DM()->CfTipiConto, "NATURA");
    const QString group = EdtCodGruppo->GetText().trimmed(), sub = EdtCodSGruppo->GetText().trimmed();
    const QString typed = EdtCodNat->GetText().trimmed();
    QString ledger = typed.isEmpty() ? (withSubGroup ? kind : kind + nature) : kind + nature;
    if (!typed.isEmpty() && !group.isEmpty())
        ledger += group + (withSubGroup ? sub : QString());
    // Without the block, setting "EA1" would run the textChanged handler, which splits the code
    // again and would empty the sub-group the user has already typed.
    const QSignalBlocker block(EdtCodMastro);
    EdtCodMastro->SetText(ledger);
    // The code is looked up only once the sub-group has been left, since before that it is still
    // partial.
    if (withSubGroup)
        TCVEdit::Validate(EdtCodMastro);
}

bool TFormMastriConti::ModeAllowed(const QString& mode) const
{
    // the body keeps its sub-accounts; the chart's upper levels are given
    return !mode.isEmpty() && ActivePage() == PgSottoConti;
}

bool TFormMastriConti::OwnChecks()
{
    // a code already among the page's rows is refused by the insert flag before the server sees it
    if (Mode() == table::ModeInserimento)
        TCVEdit::Validate(keyEdit());
    return true;
}

QStringList TFormMastriConti::KeyValues() const
{
    // The order is level, type, nature, ledger, account or sub-account, and UpdArgs reads it by
    // these positions. The values come from the current rows, not from the edits, so text typed
    // over a code does not change the key.
    return {LivelloPagina(), current(DM()->CfTipiConto, "TIPO"), current(DM()->CfTipiConto, "NATURA"),
            current(DM()->CFMastriContabEc, "MASTRO"),
            ActivePage() == PgSottoConti ? current(DM()->CFConti, "CONTO") : current(DM()->CfContiContabEc, "CONTO")};
}

QStringList TFormMastriConti::InsArgs() const
{
    const bool sub = ActivePage() == PgSottoConti;
    const QString des = (sub ? EdtDescr : EdtDesConto)->GetText();
    // Eleven values by position. For a sub-account "0010" under account "0100" of ledger "EA12",
    // position 4 is "EA12", 6 is "0010", 8 the parent account "0100" and 9 the parent ledger
    // "EA12". On the other pages 8 and 9 are empty. AfterInsert depends on the code staying at
    // position 6.
    return {LivelloPagina(),
            RGTip->GetValue(),
            EdtCodNat->GetText().trimmed(),
            EdtDesNat->GetText(),
            sub ? current(DM()->CFMastriContabEc, "MASTRO") : EdtCodMastro->GetText().trimmed(),
            sub ? current(DM()->CFMastriContabEc, "DESMASTRO") : EdtDesMastro->GetText(),
            code(),
            des,
            sub ? current(DM()->CfContiContabEc, "CONTO") : QString(),
            sub ? current(DM()->CFMastriContabEc, "MASTRO") : QString(),
            GetSessionCode()};
}

QStringList TFormMastriConti::UpdArgs() const
{
    // The locked key comes first, so that the update addresses the record that was locked even if
    // the current row has moved since. The codes at positions 0, 1, 2, 4 and 6 are taken from the
    // key, which means that an update changes descriptions and never renames the record.
    const QStringList key = LockedKey().isEmpty() ? KeyValues() : LockedKey();
    const bool sub = ActivePage() == PgSottoConti;
    return {key.value(0),
            key.value(1),
            key.value(2),
            EdtDesNat->GetText(),
            key.value(3),
            EdtDesMastro->GetText(),
            key.value(4),
            (sub ? EdtDescr : EdtDesConto)->GetText(),
            sub ? EdtCodConto->GetText().trimmed() : QString(),
            sub ? EdtCodMastro->GetText().trimmed() : QString(),
            GetSessionCode()};
}

void TFormMastriConti::AfterInsert(const QStringList& args)
{
    // Position 6 of InsArgs is the new code, and locating it makes the new record the current row.
    // Only CFConti is searched, since inserting is allowed on the sub-account page alone.
    DM()->CFConti->locate(L("CONTO"), args.value(6));
}

QWidget* TFormMastriConti::InsertFocus() const { return ActivePage() == PgSottoConti ? EdtSottoConto : nullptr; }

void TFormMastriConti::UpdateControls()
{
    budget::TFormVoci::UpdateControls();
    // The base may refresh the controls while the constructor is still at work, before the radio
    // group exists.
    if (!RGTip)
        return;
    const bool sub = ActivePage() == PgSottoConti;
    QList<TCVEdit*> keys = m_keys;
    ApplyItemControls(keys, m_data, {sub, sub, sub, Rights().print});
    // The type is part of the key, so it is closed while a record is being modified.
    RGTip->setEnabled(Rights().read && Mode() != table::ModeModifica);
    // the menu's commands are those of the buttons, enabled as they are
    const QList<QMenu*> menus = findChildren<QMenu*>();
    for (QMenu* m : menus) {
        const QList<QAction*> items = m->actions();
        // A menu is recognised by having exactly six actions, separators included, and its items
        // are paired with the buttons by position. A command added to the menu, or moved in it,
        // has to be matched in the array below, or the menu stops following the buttons.
        if (items.size() != 6)
            continue;
        const QPushButton* buttons[6] = {BtnLookUp, BtnInserimento, BtnModifica, BtnCancella, BtnAnnulla, BtnConferma};
        for (int i = 0; i < 6; ++i)
            items[i]->setEnabled(buttons[i]->isEnabled());
    }
}

table::TPar TFormMastriConti::SearchParams() const
{
    table::TPar par;
    switch (ActivePage()) {
    case PgTipologie:
        // The type is a condition without an edit to its name and goes "IN" only. The entries
        // below name their edit and go "INOUT".
        par.AddParam(QString(), L("TIPO"), RGTip->GetValue(), L("IN"), true);
        par.AddParam(EdtCodNat->objectName(), L("NATURA"), EdtCodNat->GetText().trimmed(), L("INOUT"));
        par.AddParam(EdtDesNat->objectName(), L("DESNAT"), EdtDesNat->GetText().trimmed(), L("INOUT"));
        break;
    case PgMastri:
        par.AddParam(EdtCodMastro->objectName(), L("MASTRO"), EdtCodMastro->GetText().trimmed(), L("INOUT"));
        par.AddParam(EdtDesMastro->objectName(), L("DESMASTRO"), EdtDesMastro->GetText().trimmed(), L("INOUT"));
        break;
    case PgConti:
        par.AddParam(EdtCodConto->objectName(), L("CONTO"), EdtCodConto->GetText().trimmed(), L("INOUT"));
        par.AddParam(EdtDesConto->objectName(), L("DESCONTO"), EdtDesConto->GetText().trimmed(), L("INOUT"));
        break;
    default: // the sub-accounts are searched without a condition
        break;
    }
    return par;
}

bool TFormMastriConti::Conferma()
{
    // In search mode the call goes on whatever the state of the button. While writing, a disabled
    // button stops the call wherever it comes from.
    if (Mode() != table::ModeRicerca && !BtnConferma->isEnabled())
        return false;
    // When the base refuses, the edits are left as they are, so that the user can correct them and
    // confirm again.
    if (!budget::TFormVoci::Conferma())
        return false;
    // the page's code shows a row of the page, or nothing
    if (!TCVEdit::Validate(keyEdit()))
        ClearEdits();
    return true;
}

// Deleting starts from the modify mode, so the record has to be opened with Modifica first. From
// search or insert mode the call returns false and nothing happens.
bool TFormMastriConti::Cancella()
{
    // the command of the menu as much as the button: the right and the page are its own checks
    if (Mode() != table::ModeModifica || !Rights().del || ActivePage() != PgSottoConti)
        return false;
    return budget::TFormVoci::Cancella();
}

void TFormMastriConti::Stampa()
{
    if (!Rights().print)
        return;
    forms::ShowWaitFrame(fcStatusBar, forms::WaitPrinting);
    // The grid is hidden inside the wait frame and shown again before the frame closes, so the
    // steps are undone in reverse order once ShowForm returns.
    Active().grid->hide();
    TFormStampaPianoConti::ShowForm(Caption(), UserName());
    Active().grid->show();
    forms::HideWaitFrame();
}

void TFormMastriConti::done(int result)
{
    if (Mode() != table::ModeRicerca) {
        // Returning without calling the base leaves the dialog open with its edits and mode
        // untouched, which is the outcome of any answer other than Ok.
        if (ShowMsgDlg(Caption(), tr(" Annullare l'operazione in corso ?"), IconWarning, corvan::BtnAnnulla | corvan::BtnOk) != ResultOk)
            return;
        // leaving the write mode releases what this form locked, so the base has nothing left to ask
        SetMode(table::ModeRicerca);
    }
    budget::TFormVoci::done(result);
}

void TFormMastriConti::retranslateUi()
{
    budget::TFormVoci::retranslateUi();
    // A call that comes before the constructor has created the radio group finds no buttons to
    // caption.
    if (!RGTip)
        return;
    // The order is that of RGTip->Values: "E", "P", "S", "C". The texts are only marked here and
    // translated in the loop, so each call picks up the current language.
    const char* kinds[] = {QT_TR_NOOP("Economico"), QT_TR_NOOP("Patrimoniale"), QT_TR_NOOP("Di Sintesi"), QT_TR_NOOP("Di Conciliazione")};
    for (int i = 0; i < 4; ++i)
        RGTip->ItemButton(i)->setText(tr(kinds[i]));
}

} // namespace corvan::economic
