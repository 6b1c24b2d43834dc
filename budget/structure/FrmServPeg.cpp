/*
 * Copies chapters of the latest year into a year the user types, then shows, edits or deletes what
 * was generated. The left grid lists the latest chapters and its selection is the input of Genera;
 * the right grid lists the chapters of the year last given to ShowGenerated. Each grid has a combo
 * of chapter descriptions that follows the current row and can also find one. Editing a generated
 * chapter runs from Modifica, which takes a row lock, to either Registra or AnnullaModifica, with
 * m_locked holding the chapter's id in between. All writing goes through stored functions, and
 * UpdateControls must follow each change of rows or of editing state.
 */
#include "budget/structure/FrmServPeg.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

// UTF-8 matters here because the chapter keys contain "§". Read as Latin-1 its two bytes would
// become two characters, and the keys would no longer match those built by the database.
QString L(const char* s) { return QString::fromUtf8(s); }
const QString kUtility = QStringLiteral("PKUTILITYCONT");

// The item as the form shows it: its characters 4 and 5, or the whole code when those are empty.
const QString kVoce = QStringLiteral("CASE WHEN COALESCE(SUBSTR(c.CODVOCE, 4, 2), '') = '' THEN c.CODVOCE ELSE SUBSTR(c.CODVOCE, 4, 2) END");
// The latest year is worked out by the database whenever a query using it is opened, not once at
// start-up.
const QString kLatest = QStringLiteral("(SELECT MAX(ESER) FROM CFCAPITOLIPEG)");

// A null amount becomes an empty argument instead of a zero, so the stored function can tell "no
// amount" from 0.
QString Money(const TField* f) { return f->isNull() ? QString() : f->asAmount().toWireText(); }

} // namespace

TFormServPeg::TFormServPeg(QWidget* parent) : TFormYearService(parent)
{
    setObjectName(L("FormServPeg"));
    BtnEsegui->hide();
    TCVOraSession* s = BudgetSession();
    // The query and its source are written straight into the members passed by reference, and both
    // have the form as parent, which deletes them. The key field must be among the selected
    // columns.
    auto query = [&](TCVOraQuery*& q, TDataSource*& source, const char* name, const QString& sql, const QString& key) {
        q = new TCVOraQuery(s, sql, this);
        q->setObjectName(QString::fromLatin1(name));
        q->setKeyFields(key);
        source = new TDataSource(q, this);
    };
    query(m_capitoli, m_capitoliSource, "CfCapitoli",
          L("SELECT DISTINCT c.IDCAPITOLO AS ID, c.IDCAPITOLO, c.CODCDR, c.APP, c.UEB, ") + kVoce +
              L(" AS CODVOCE, c.CAP, c.ART FROM CFCAPITOLIPEG c WHERE c.ESER = ") + kLatest + L(" ORDER BY c.APP, c.UEB, c.CAP, c.ART, CODVOCE"),
          L("IDCAPITOLO"));
    // The text stops right after "c.ESER = ", so the same statement serves the latest year and the
    // :ESER parameter. The join keeps only chapters present in that year; as it yields one row per
    // matching chapter line, DISTINCT folds the repeats. The COALESCE calls keep all three
    // separators in place when a description is missing, so each text stays at its position.
    const QString register_ = L("SELECT DISTINCT g.APP || '§' || g.CAP || '§' || g.ART AS ID, g.APP, g.CAP, g.ART, ") +
        L("COALESCE(g.DESANAGRCAP, '') || s.SEPARAT || COALESCE(g.DESANAGRCAP__1, '') || s.SEPARAT || COALESCE(g.DESANAGRCAP__2, '') || "
          "s.SEPARAT || COALESCE(g.DESANAGRCAP__3, '') AS DESANAGRCAP FROM CFANAGRAFICACAPITOLI g CROSS JOIN VWSELSEPARAT s "
          "JOIN CFCAPITOLIPEG c ON c.APP = g.APP AND c.CAP = g.CAP AND c.ART = g.ART WHERE c.ESER = ");
    query(m_anagCapitoli, m_anagCapitoliSource, "CfAnagCapitoli", register_ + kLatest + L(" ORDER BY DESANAGRCAP"), L("ID"));
    query(m_anagGen, m_anagGenSource, "CfAnagCapGen", register_ + L(":ESER ORDER BY DESANAGRCAP"), L("ID"));
    query(m_generati, m_generatiSource, "cfcapitolipeg",
          L("SELECT c.IDCAPITOLO AS ID, c.IDCAPITOLO, c.ESER, c.CODCDR, c.APP, c.UEB, ") + kVoce +
              L(" AS CODVOCE, c.CAP, c.ART, c.FLUNATANTUM, c.CODTIT, c.CODCAT, c.CODFNZ, c.CODRIS, c.CODSER, c.CODINT, c.RESCONS, "
                "c.RESVARMAG, c.RESVARDIM, c.PROPOSTA, c.STANZINI, c.VARAUM, c.VARDIM, c.ASSESTANNPREC, c.CODDIVISA, c.CODSES, c.TMSLOCK, "
                "c.NOTE, c.FLDELREG, c.FLFONDICOM, c.MEMO FROM CFCAPITOLIPEG c WHERE c.ESER = :ESER "
                "ORDER BY c.APP, c.UEB, c.CAP, c.ART, CODVOCE"),
          L("IDCAPITOLO"));
    // These are the eight columns Registra reads through Money, which asks each field for an
    // amount.
    for (const char* a : {"RESCONS", "RESVARMAG", "RESVARDIM", "PROPOSTA", "STANZINI", "VARAUM", "VARDIM", "ASSESTANNPREC"})
        m_generati->setColumnType(QString::fromLatin1(a), FieldType::Amount);
    // DESANAGRCAP holds four descriptions joined by separators, so it has to be declared as
    // multi-language in both register queries.
    for (TCVOraQuery* q : {m_anagCapitoli, m_anagGen})
        q->setMultiLanguageFields({L("DESANAGRCAP")});

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    GridCap = new controls::TCVwwDBGrid(this);
    GridCap->setObjectName(L("GridCap"));
    // Whole rows must be selected, because Selezionati counts with selectedRows, which leaves out
    // a row with only some of its cells selected.
    GridCap->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridCap->setSelectionMode(QAbstractItemView::ExtendedSelection);
    GridCap->SetDataSource(m_capitoliSource);
    left->addWidget(GridCap, 1);
    auto* find2 = new QHBoxLayout;
    find2->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Descrizione capitolo:"), tr));
    wwDBLookupComboDlg2 = new controls::TCVDBLookupCombo(this);
    wwDBLookupComboDlg2->setObjectName(L("wwDBLookupComboDlg2"));
    wwDBLookupComboDlg2->SetLookupTable(m_anagCapitoliSource);
    wwDBLookupComboDlg2->SetLookupField(L("ID"));
    wwDBLookupComboDlg2->SetSelected({L("DESANAGRCAP\t60\tDescrizione")});
    find2->addWidget(wwDBLookupComboDlg2, 1);
    left->addLayout(find2);
    auto* sel = new QHBoxLayout;
    BtnSelTutti = TrCaption(new QPushButton(this), QT_TR_NOOP("Seleziona Tutti"), tr);
    BtnSelTutti->setObjectName(L("BtnSelTutti"));
    BtnDeselTutti = TrCaption(new QPushButton(this), QT_TR_NOOP("Deseleziona Tutti"), tr);
    BtnDeselTutti->setObjectName(L("BtnDeselTutti"));
    LblSelezionati = new QLabel(L("0"), this);
    LblSelezionati->setObjectName(L("LblSelezionati"));
    sel->addWidget(BtnSelTutti);
    sel->addWidget(BtnDeselTutti);
    sel->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Selezionati :"), tr));
    sel->addWidget(LblSelezionati);
    sel->addStretch(1);
    left->addLayout(sel);
    top->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* regen = TrCaption(new QGroupBox(this), QT_TR_NOOP("Dati per la rigenerazione"), tr);
    auto* rv = new QHBoxLayout(regen);
    rv->addWidget(TrCaption(new QLabel(regen), QT_TR_NOOP("Esercizio"), tr));
    EdtEsercizio = new controls::TCVEdit(regen);
    EdtEsercizio->setObjectName(L("EdtEsercizio"));
    EdtEsercizio->SetEditMask(L("0000"));
    EdtEsercizio->setMaxLength(4);
    rv->addWidget(EdtEsercizio);
    // Every button made here goes into the row of the year edit, whatever parent is passed.
    auto button = [&](QPushButton*& b, const char* name, const char* caption, QWidget* parent) {
        b = TrCaption(new QPushButton(parent), caption, tr);
        b->setObjectName(QString::fromLatin1(name));
        // In a dialog an auto-default button can be pressed by Enter; with this off, Enter after
        // typing the year cannot start one of these three.
        b->setAutoDefault(false);
        rv->addWidget(b);
    };
    button(BtnGenera, "BtnGenera", QT_TR_NOOP("Genera"), regen);
    button(BtnVisualizza, "BtnVisualizza", QT_TR_NOOP("Visualizza generati"), regen);
    button(BtnCancellaAnno, "BtnCancellaAnno", QT_TR_NOOP("Cancella Anno"), regen);
    right->addWidget(regen);
    GBRicerca = TrCaption(new QGroupBox(this), QT_TR_NOOP("Ricerca capitolo"), tr);
    GBRicerca->setObjectName(L("GBRicerca"));
    wwDBLookupComboDlg1 = new controls::TCVDBLookupCombo(GBRicerca);
    wwDBLookupComboDlg1->setObjectName(L("wwDBLookupComboDlg1"));
    wwDBLookupComboDlg1->SetLookupTable(m_anagGenSource);
    wwDBLookupComboDlg1->SetLookupField(L("ID"));
    wwDBLookupComboDlg1->SetSelected({L("DESANAGRCAP\t60\tDescrizione")});
    (new QHBoxLayout(GBRicerca))->addWidget(wwDBLookupComboDlg1);
    right->addWidget(GBRicerca);
    right->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("  Capitoli generati :"), tr));
    DBGridPeg = new controls::TCVwwDBGrid(this);
    DBGridPeg->setObjectName(L("DBGridPeg"));
    DBGridPeg->SetDataSource(m_generatiSource);
    right->addWidget(DBGridPeg, 1);
    DBNavigator1 = TrCaption(new QGroupBox(this), QT_TR_NOOP("Modifica dati capitoli"), tr);
    DBNavigator1->setObjectName(L("DBNavigator1"));
    auto* nav = new QHBoxLayout(DBNavigator1);
    // The captions are symbols outside Latin-1, hence fromUtf8, and the translated word appears as
    // the tooltip.
    auto navButton = [&](QToolButton*& b, const char* name, const char* text, const char* tip) {
        b = new QToolButton(DBNavigator1);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromUtf8(text));
        TrCaption(b, tip, tr, CaptionRole::ToolTip);
        nav->addWidget(b);
    };
    navButton(NavFirst, "NavFirst", "|◀", QT_TR_NOOP("Primo"));
    navButton(NavPrior, "NavPrior", "◀", QT_TR_NOOP("Precedente"));
    navButton(NavNext, "NavNext", "▶", QT_TR_NOOP("Successivo"));
    navButton(NavLast, "NavLast", "▶|", QT_TR_NOOP("Ultimo"));
    navButton(NavEdit, "NavEdit", "✎", QT_TR_NOOP("Modifica"));
    navButton(NavPost, "NavPost", "✔", QT_TR_NOOP("Registra"));
    navButton(NavCancel, "NavCancel", "✖", QT_TR_NOOP("Annulla"));
    right->addWidget(DBNavigator1);
    top->addLayout(right, 1);
    Body()->addLayout(top, 1);

    connect(BtnSelTutti, &QPushButton::clicked, this, [this] { SelezionaTutti(); });
    connect(BtnDeselTutti, &QPushButton::clicked, this, [this] { DeselezionaTutti(); });
    connect(BtnGenera, &QPushButton::clicked, this, [this] { Genera(); });
    connect(BtnVisualizza, &QPushButton::clicked, this, [this] { VisualizzaGenerati(); });
    connect(BtnCancellaAnno, &QPushButton::clicked, this, [this] { CancellaAnno(); });
    connect(NavFirst, &QToolButton::clicked, this, [this] { m_generati->first(); });
    connect(NavPrior, &QToolButton::clicked, this, [this] { m_generati->prior(); });
    connect(NavNext, &QToolButton::clicked, this, [this] { m_generati->next(); });
    connect(NavLast, &QToolButton::clicked, this, [this] { m_generati->last(); });
    connect(NavEdit, &QToolButton::clicked, this, [this] { Modifica(); });
    connect(NavPost, &QToolButton::clicked, this, [this] { Registra(); });
    connect(NavCancel, &QToolButton::clicked, this, [this] { AnnullaModifica(); });
    // moving in the chapters shows the chapter's description, choosing one finds the chapter
    auto describe = [](TCVOraQuery* rows, controls::TCVDBLookupCombo* combo) {
        // The value must have the same form as the ID column of the register queries: APP "A", CAP
        // "100" and ART "2" give "A§100§2". With no rows the combo keeps what it had.
        if (rows->active() && !rows->isEmpty())
            combo->SetLookupValue(rows->fieldByName(L("APP"))->asString() + L("§") + rows->fieldByName(L("CAP"))->asString() + L("§") +
                                  rows->fieldByName(L("ART"))->asString());
    };
    // An empty combo value splits into one part, not three, and moves nothing. The key has neither
    // UEB nor item, so rows that differ only in those are not told apart by the search.
    auto find = [](TCVOraQuery* rows, controls::TCVDBLookupCombo* combo) {
        const QStringList key = combo->LookupValue().split(QStringLiteral("§"));
        if (key.size() == 3 && rows->active())
            rows->locate(L("APP;CAP;ART"), {key[0], key[1], key[2]}, LocateCaseInsensitive);
    };
    connect(m_capitoliSource, &TDataSource::scrolled, this, [=] { describe(m_capitoli, wwDBLookupComboDlg2); });
    connect(m_generatiSource, &TDataSource::scrolled, this, [=] { describe(m_generati, wwDBLookupComboDlg1); });
    connect(wwDBLookupComboDlg2, &controls::TCVDBLookupCombo::OnChange, this, [=] { find(m_capitoli, wwDBLookupComboDlg2); });
    connect(wwDBLookupComboDlg1, &controls::TCVDBLookupCombo::OnChange, this, [=] { find(m_generati, wwDBLookupComboDlg1); });
    connect(m_capitoliSource, &TDataSource::dataChanged, this, [this] { CountSelection(); });
}

// Gives back a lock still held when the form is destroyed without passing through done. The
// widgets that AnnullaModifica updates still exist here, since child objects are deleted only
// after this body.
TFormServPeg::~TFormServPeg()
{
    if (Editing())
        AnnullaModifica();
}

void TFormServPeg::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormServPeg form;
    form.Setup(caption, user, rights, false);
    form.Open();
    form.exec();
}

// Must follow Setup, whose rights UpdateControls reads. The two queries with a year start at year
// 0, which stands in until the user asks for a year through ShowGenerated or Genera.
void TFormServPeg::Open()
{
    m_anagGen->paramByName(L("ESER")).setAsInteger(0);
    m_generati->paramByName(L("ESER")).setAsInteger(0);
    m_anagGen->open();
    m_anagCapitoli->open();
    m_generati->open();
    m_capitoli->open();
    // Genera compares the number of selected rows with recordCount to recognise a whole year, so
    // all rows have to be loaded before the user can select any.
    m_capitoli->fetchAll();
    // Called again now because titles are set on the fields of open queries only; an earlier call
    // would have skipped them.
    retranslateUi();
    GridCap->SetColumns({L("APP"), L("UEB"), L("CAP"), L("ART"), L("CODCDR"), L("CODVOCE")});
    DBGridPeg->SetColumns({L("APP"), L("CAP"), L("ART"), L("UEB"), L("CODVOCE"), L("CODCDR"), L("ASSESTANNPREC"), L("STANZINI"), L("NOTE"),
                           L("MEMO")});
    // Clicks in the grid change the selection without any of the selection methods being called,
    // so the counter listens to the selection itself.
    connect(GridCap->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { CountSelection(); });
    UpdateControls();
}

// Safe to run before the queries exist or while they are closed: such entries are passed over, as
// is a field that is not found. The titles therefore have to be set again after a query is
// reopened, as ShowGenerated does.
void TFormServPeg::retranslateUi()
{
    TFormYearService::retranslateUi();
    const struct {
        TCVOraQuery* q;
        const char* field;
        const char* title;
    } titles[] = {{m_capitoli, "APP", QT_TR_NOOP("Appartenenza")}, {m_capitoli, "UEB", QT_TR_NOOP("UEB")},
                  {m_capitoli, "CAP", QT_TR_NOOP("Capitolo")},     {m_capitoli, "ART", QT_TR_NOOP("Articolo")},
                  {m_capitoli, "CODCDR", QT_TR_NOOP("Codice CDR")}, {m_capitoli, "CODVOCE", QT_TR_NOOP("Codice Voce Economica")},
                  {m_generati, "APP", QT_TR_NOOP("App.")},         {m_generati, "CAP", QT_TR_NOOP("Cap.")},
                  {m_generati, "ART", QT_TR_NOOP("Art.")},         {m_generati, "UEB", QT_TR_NOOP("UEB")},
                  {m_generati, "CODVOCE", QT_TR_NOOP("Voce")},     {m_generati, "CODCDR", QT_TR_NOOP("Cod.Cdr.")},
                  {m_generati, "ASSESTANNPREC", QT_TR_NOOP("Stanz.Ass.Prec.")}, {m_generati, "STANZINI", QT_TR_NOOP("Stanz.Ini.")},
                  {m_generati, "NOTE", QT_TR_NOOP("Note")},        {m_generati, "MEMO", QT_TR_NOOP("Memo")}};
    for (const auto& t : titles)
        if (t.q && t.q->active())
            if (TField* f = t.q->findField(QString::fromLatin1(t.field)))
                f->setDisplayLabel(tr(t.title));
}

void TFormServPeg::SelezionaTutti()
{
    GridCap->selectAll();
    CountSelection();
}

void TFormServPeg::DeselezionaTutti()
{
    GridCap->clearSelection();
    CountSelection();
}

// Replaces the selection with the given grid rows, counted from 0. Each row is added with Select
// and Rows, so the earlier ones stay and the row counts as fully selected.
void TFormServPeg::Seleziona(const QList<int>& rows)
{
    GridCap->clearSelection();
    for (int r : rows)
        GridCap->selectionModel()->select(GridCap->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    CountSelection();
}

// Gives 0 while the grid has no selection model yet.
int TFormServPeg::Selezionati() const { return GridCap->selectionModel() ? int(GridCap->selectionModel()->selectedRows().size()) : 0; }

void TFormServPeg::CountSelection() { LblSelezionati->setText(QString::number(Selezionati())); }

// Needs the insert right, a year and at least one selected chapter. There are two ways to
// generate: one call for everything, or one call per chapter.
bool TFormServPeg::Genera()
{
    if (!m_rights.insert)
        return false;
    const QString year = EdtEsercizio->GetText().trimmed();
    if (year.isEmpty() || Selezionati() == 0) {
        ShowMsgDlg(windowTitle(), tr("Bisogna obbligatoriamente inserire l'anno e e selezionare almeno un capitolo"), IconNone, BtnOk);
        return false;
    }
    // Override cursors are stacked, so each one set needs exactly one restore; a return added
    // between here and restoreOverrideCursor would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool last = false;
    // With 120 chapters loaded and 120 selected, a single call with an empty chapter id is made;
    // with 119 selected there are 119 calls, each with its own id.
    if (Selezionati() == m_capitoli->recordCount()) {
        // the whole year in one call
        QStringList args{year, QString(), GetSessionCode(), L("?")};
        last = CallStoredFunction(BudgetProc(), kUtility, L("fnGeneraCapitoliPerResidui"), args);
    } else {
        // the chapters in the order of the selection, read without the grid following the rows
        QStringList ids;
        // The ids are collected before the first stored call, so the calls do not depend on the
        // query's position. Every disableControls needs its enableControls, or the grid stops
        // following the data.
        m_capitoli->disableControls();
        for (const QModelIndex& i : GridCap->selectionModel()->selectedRows()) {
            // Grid rows count from 0 and records from 1, so the first row is record 1.
            m_capitoli->setRecNo(i.row() + 1);
            ids << m_capitoli->fieldByName(L("IDCAPITOLO"))->asString();
        }
        m_capitoli->enableControls();
        int already = 0;
        for (const QString& id : ids) {
            // The list is built anew for each chapter because the call can write its answer over
            // the "?" in the fourth place. Text there after a successful call counts the chapter
            // as already generated.
            QStringList args{year, id, GetSessionCode(), L("?")};
            last = CallStoredFunction(BudgetProc(), kUtility, L("fnGeneraCapitoliPerResidui"), args);
            if (last && !args.value(3).trimmed().isEmpty())
                ++already;
        }
        // One message after the loop covers all such chapters, so the user is not stopped once for
        // each.
        if (already > 0)
            ShowMsgDlg(windowTitle(),
                       tr("Sono già stati generati dei capitoli per l'anno selezionato oppure quest'ultimo è stato generato per intero"),
                       IconInfo, BtnOk);
    }
    QApplication::restoreOverrideCursor();
    if (last)
        ShowGenerated(year);
    UpdateControls();
    return last;
}

// The year is a query parameter, so both queries are closed, given the new value and opened again.
// They go together to keep the search combo on the same year as the grid. A text that is not a
// number converts to 0, the same value Open starts with.
void TFormServPeg::ShowGenerated(const QString& year)
{
    for (TCVOraQuery* q : {m_generati, m_anagGen}) {
        q->close();
        q->paramByName(L("ESER")).setAsInteger(year.toLongLong());
        q->open();
    }
    retranslateUi();
}

void TFormServPeg::VisualizzaGenerati()
{
    ShowGenerated(EdtEsercizio->GetText().trimmed());
    UpdateControls();
}

// The stored function is called only after a yes and with a year present. Whatever the answer, the
// year edit is emptied afterwards, so deleting again means typing the year again.
bool TFormServPeg::CancellaAnno()
{
    if (!m_rights.del)
        return false;
    const QString year = EdtEsercizio->GetText().trimmed();
    bool ok = false;
    if (ShowMsgDlg(QApplication::applicationName(), tr("Attenzione si sta cancellando i dati relativi al ") + year, IconDel, BtnSi | BtnNo) ==
            ResultYes &&
        !year.isEmpty()) {
        QStringList args{year, GetSessionCode()};
        ok = CallStoredFunction(BudgetProc(), kUtility, L("fnCapitoliAnnoDel"), args);
        // Reads again the year the right grid is showing, which need not be the one just deleted.
        if (ok)
            table::RefreshKeepingPosition(m_generati);
    }
    EdtEsercizio->SetText(QString());
    UpdateControls();
    return ok;
}

// The lock comes first and the data set enters editing only if it was granted; a refusal leaves
// everything as it was.
bool TFormServPeg::Modifica()
{
    if (!m_rights.modify || Editing() || !m_generati->active() || m_generati->isEmpty())
        return false;
    const QString id = m_generati->fieldByName(L("IDCAPITOLO"))->asString();
    // TMSLOCK is sent as it was read with the row, next to the id, so the lock request also
    // carries the version the user is looking at.
    QStringList args{id, GetSessionCode(), m_generati->fieldByName(L("TMSLOCK"))->asString(), L("?")};
    if (!CallStoredFunction(BudgetProc(), L("PkContPeg"), L("fnCFCapitoliPEGRLkDph"), args))
        return false;
    // Kept apart from the data set so that Registra and AnnullaModifica address the locked chapter
    // without reading the current row's id.
    m_locked = id;
    m_generati->edit();
    UpdateControls();
    return true;
}

bool TFormServPeg::Registra()
{
    if (!Editing())
        return false;
    // Posting first moves what was typed into the fields, from which the arguments below are read.
    m_generati->post();
    auto f = [this](const char* name) { return m_generati->fieldByName(QString::fromLatin1(name)); };
    // Positional: note, previous year's amount and memo stand between the other amounts and the
    // session code, so the order here cannot follow the grid's columns.
    QStringList args{m_locked,         Money(f("RESCONS")), Money(f("RESVARMAG")),        Money(f("RESVARDIM")),
                     Money(f("PROPOSTA")), Money(f("STANZINI")), Money(f("VARAUM")),        Money(f("VARDIM")),
                     f("NOTE")->asString(), Money(f("ASSESTANNPREC")), f("MEMO")->asString(), GetSessionCode()};
    if (!CallStoredFunction(BudgetProc(), kUtility, L("fnCapitoliResiduiUpd"), args)) {
        // what was typed stays, and the lock with it
        m_generati->edit();
        return false;
    }
    // The id is dropped only after a successful save; until then it is what AnnullaModifica needs
    // to release the row.
    m_locked.clear();
    table::RefreshKeepingPosition(m_generati);
    UpdateControls();
    return true;
}

// Does nothing when no chapter is being edited, so done and the destructor can both call it and
// the lock is released once.
void TFormServPeg::AnnullaModifica()
{
    if (!Editing())
        return;
    // The data set may have left the edit state while the lock is still held, so cancelling
    // depends on its state but the release does not.
    if (m_generati->state() == DataSetState::Edit)
        m_generati->cancel();
    QStringList args{m_locked, GetSessionCode()};
    // This also runs while the form is closing, when there may be no procedure object left to
    // call.
    if (BudgetProc())
        CallStoredFunction(BudgetProc(), L("PkContPeg"), L("fnCFCapitoliPEGRls"), args);
    m_locked.clear();
    UpdateControls();
}

void TFormServPeg::UpdateControls()
{
    // Without generated rows the whole navigator group is disabled, and in Qt a disabled parent
    // disables its children. NavEdit can therefore ignore the rows in its own condition.
    const bool rows = m_generati->active() && !m_generati->isEmpty();
    GBRicerca->setEnabled(rows);
    DBNavigator1->setEnabled(rows);
    BtnGenera->setEnabled(m_rights.insert);
    BtnCancellaAnno->setEnabled(m_rights.del);
    NavEdit->setEnabled(m_rights.modify && !Editing());
    NavPost->setEnabled(Editing());
    NavCancel->setEnabled(Editing());
    // Moving by these buttons is blocked during editing, because the lock covers one chapter only.
    for (QToolButton* b : {NavFirst, NavPrior, NavNext, NavLast})
        b->setEnabled(!Editing());
}

// The edit is cancelled while the queries are still open, since cancelling works on the current
// row; only then are they closed and the dialog ended.
void TFormServPeg::done(int result)
{
    AnnullaModifica();
    for (TCVOraQuery* q : {m_capitoli, m_anagCapitoli, m_generati, m_anagGen})
        q->close();
    TFormYearService::done(result);
}

} // namespace corvan::budget
