/*
 * Keeps programmes and their projects on two tabs of one table form, where the open tab decides
 * which query, grid, edits and server arguments are in use. Choosing a year queries the programmes
 * again; the current programme then filters the projects and supplies the id a new project is
 * stored under. Both tabs write through the same server entity, told apart by the first argument.
 * The tab can be changed only in "RICERCA", so an insertion or a change stays on the page where it
 * began.
 */
#include "budget/structure/FrmProgProget.h"

#include "budget/structure/DMPEG.h"
#include "budget/structure/DMTabBase.h"
#include "budget/structure/FrmStampaProgrammi.h"
#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FrmLookUp.h"
#include "core/table/GridColours.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }


} // namespace

TFormProgProget::TFormProgProget(QWidget* parent) : table::TFormTable(parent)
{
    SetUserBlanks(table::UserBlanks::Two);
    setObjectName(QStringLiteral("FormProgProget"));
    m_peg = new TDMPEG(this);
    m_years = new TCVOraQuery(BudgetSession(), L("SELECT * FROM VWFRMESERPEG ORDER BY ESER"), this);
    m_years->setObjectName(QStringLiteral("CFAnno"));
    DBGrid->hide(); // each page has its own grid
    auto* outer = new QVBoxLayout(EditPanel);
    outer->setContentsMargins(0, 0, 0, 0);
    PCProgProget = new QTabWidget(EditPanel);
    PCProgProget->setObjectName(QStringLiteral("PCProgProget"));
    outer->addWidget(PCProgProget);
    // Builds one tab and hands the grid and the layout of its edit box back through the last two
    // parameters. The page is added with an empty title and only then captioned, as the title
    // belongs to a tab that must already exist.
    auto page = [&](const char* name, const char* caption, const char* gridName, TDataSource* source, const char* box,
                    controls::TCVwwDBGrid*& grid, QGridLayout*& g) {
        auto* p = new QWidget(PCProgProget);
        p->setObjectName(L(name));
        PCProgProget->addTab(p, QString());
        SetTrCaption(p, caption, tr, CaptionRole::TabTitle);
        auto* v = new QVBoxLayout(p);
        grid = new controls::TCVwwDBGrid(p);
        grid->setObjectName(L(gridName));
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table::ApplyGridColours(grid);
        grid->SetDataSource(source);
        v->addWidget(grid, 1);
        auto* group = TrCaption(new QGroupBox(p), box, tr);
        v->addWidget(group);
        g = new QGridLayout(group);
        // The edits are loaded again only if the change could really be started.
        connect(grid, &QAbstractItemView::doubleClicked, this, [this] {
            if (Modifica())
                LoadRecord();
        });
        return p;
    };
    // An empty pattern means no validator, so free text is accepted. The validator is a child of
    // the edit and is deleted with it.
    auto edit = [this](QWidget* parent, const char* name, const QString& pattern, bool mandatory) {
        auto* e = new controls::TCVEdit(parent);
        e->setObjectName(L(name));
        if (!pattern.isEmpty())
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
        e->SetMandatory(mandatory);
        return e;
    };
    auto memo = [](QWidget* parent, const char* name) {
        auto* m = new controls::TCVMemo(parent);
        m->setObjectName(L(name));
        m->SetMultiLanguage(true);
        m->setMaximumHeight(m->fontMetrics().height() * 4);
        return m;
    };
    auto line = [this](QGridLayout* g, int row, const char* caption, QWidget* w) {
        auto* l = TrCaption(new QLabel(w->parentWidget()), caption, tr);
        l->setBuddy(w);
        g->addWidget(l, row, 0);
        g->addWidget(w, row, 1);
    };

    QGridLayout* g = nullptr;
    TSProgrammi = page("TSProgrammi", QT_TR_NOOP("Programmi"), "DBGridProgrammi", m_peg->DSProgrammi, QT_TR_NOOP(" Gestione Programmi "),
                       DBGridProgrammi, g);
    // The group box that owns the layout. The edits must be created in it, because line() puts
    // each label in the parent of its control; g and box are both reused for the second tab.
    QWidget* box = g->parentWidget();
    EdtEser = new QComboBox(box);
    EdtEser->setObjectName(QStringLiteral("EdtEser"));
    EdtEser->setEditable(true);
    EdtEser->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,4}")), EdtEser));
    // Programme numbers have up to three digits, project numbers further down up to four; the
    // pattern accepts an empty edit too, and SetMandatory marks it as required.
    EdtNumPgm = edit(box, "EdtNumPgm", L("[0-9]{0,3}"), true);
    EdtNumPgm->setMaxLength(3);
    EdtNomPgm = edit(box, "EdtNomPgm", QString(), true);
    EdtNomPgm->SetMultiLanguage(true);
    MemoPgm = memo(box, "MemoPgm");
    // Hidden, yet used by both pages: it holds the id of the current programme, without which
    // Inserimento refuses a new project.
    DBIdPrgm = edit(box, "DBIdPrgm", QString(), false);
    DBIdPrgm->hide();
    line(g, 0, QT_TR_NOOP("Esercizio"), EdtEser);
    line(g, 1, QT_TR_NOOP("Numero"), EdtNumPgm);
    line(g, 2, QT_TR_NOOP("Nome"), EdtNomPgm);
    line(g, 3, QT_TR_NOOP("Descrizione"), MemoPgm);

    TSProgetti = page("TSProgetti", QT_TR_NOOP("Progetti"), "DbGridProgetti", m_peg->DsProgetti, QT_TR_NOOP(" Gestione Progetti  "),
                      DbGridProgetti, g);
    box = g->parentWidget();
    // Only a label: the programme is picked on the first tab, and ProgrammeChanged writes its name
    // here.
    DBNomPrg = new QLabel(box);
    DBNomPrg->setObjectName(QStringLiteral("DBNomPrg"));
    EdtNumPgt = edit(box, "EdtNumPgt", L("[0-9]{0,4}"), true);
    EdtNumPgt->setMaxLength(4);
    EdtNomPgt = edit(box, "EdtNomPgt", QString(), true);
    EdtNomPgt->SetMultiLanguage(true);
    MemoPgt = memo(box, "MemoPgt");
    DBIdPrgt = edit(box, "DBIdPrgt", QString(), false);
    DBIdPrgt->hide();
    line(g, 0, QT_TR_NOOP("Programma"), DBNomPrg);
    line(g, 1, QT_TR_NOOP("Numero"), EdtNumPgt);
    line(g, 2, QT_TR_NOOP("Nome"), EdtNomPgt);
    line(g, 3, QT_TR_NOOP("Descrizione"), MemoPgt);

    // Reacts to a completed choice, not to each digit, so a year half typed does not query the
    // database.
    connect(EdtEser, &QComboBox::activated, this, [this] { SetYear(EdtEser->currentText()); });
    connect(m_peg->DSProgrammi, &TDataSource::scrolled, this, [this] { ProgrammeChanged(); });
    // Connected after both tabs were added, so building them does not trigger it. The base form
    // works on one main query at a time, which has to be swapped with the tab before the record is
    // loaded.
    connect(PCProgProget, &QTabWidget::currentChanged, this, [this](int index) {
        SetMainDataSet(index == 0 ? static_cast<TDataSet*>(m_peg->CFProgrammi) : m_peg->CfProgetti);
        LoadRecord();
        UpdateControls();
    });
    connect(btnStampa, &QToolButton::clicked, this, [this] { Stampa(); });
    // Drops the base form's own link to this button, so a click runs CancellaRiga alone. The new
    // connection must come after it, since this call would remove that one as well.
    BtnCancella->disconnect(this);
    connect(BtnCancella, &QPushButton::clicked, this, [this] { CancellaRiga(); });

    // One entity covers both tables; kind() tells the server which of them a call is about.
    SetEntity(QStringLiteral("PkContCap"), QStringLiteral("CFPgtCFPgm"));
    SetStoredProc(BudgetProc());
    SetHasPrint(true);
    SetHasRefresh(true);
    SetMainDataSet(m_peg->CFProgrammi);
}

TFormProgProget::~TFormProgProget()
{
    // The data module and the grids are children of this form and live on until the base
    // destructors run. Base form and grids are detached first, so closing the queries no longer
    // reaches them.
    SetMainDataSet(nullptr);
    DBGridProgrammi->SetDataSource(nullptr);
    DbGridProgetti->SetDataSource(nullptr);
    m_years->close();
    // Projects close before programmes: ProgrammeChanged returns at once when they are closed,
    // should closing the programmes still signal a scroll.
    m_peg->CfProgetti->close();
    m_peg->CFProgrammi->close();
}

void TFormProgProget::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormProgProget form;
    form.Setup(caption, user, rights);
    form.Open();
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}

void TFormProgProget::Open()
{
    // Projects open first because ProgrammeChanged, which the programmes' scrolling calls, does
    // nothing while they are closed.
    m_peg->CfProgetti->open();
    m_peg->CFProgrammi->open();
    m_years->open();
    {
        // A combo being filled selects its first item by itself; its signals are held back until
        // the list is complete.
        const QSignalBlocker block(EdtEser);
        EdtEser->clear();
        for (m_years->first(); !m_years->eof(); m_years->next())
            EdtEser->addItem(m_years->fieldByName(L("ESER"))->asString());
    }
    const struct {
        TDataSet* data;
        controls::TCVwwDBGrid* grid;
        std::initializer_list<std::pair<const char*, const char*>> columns;
    } grids[] = {{m_peg->CFProgrammi, DBGridProgrammi,
                  {{"ESER", QT_TR_NOOP("Eser.")}, {"NUMPGM", QT_TR_NOOP("Num. Pgm.")}, {"NOMPGM", QT_TR_NOOP("Nom. Pgm.")}, {"DESCRI", QT_TR_NOOP("Descr.")}}},
                 {m_peg->CfProgetti, DbGridProgetti,
                  {{"ESER", QT_TR_NOOP("Eser.")}, {"NUMPGM", QT_TR_NOOP("Num. Pgm")}, {"NUMPGT", QT_TR_NOOP("Num. Pgt")}, {"NOMPGT", QT_TR_NOOP("Nom. Pgt")}, {"DESCRI", QT_TR_NOOP("Descr.")}}}};
    for (const auto& g : grids) {
        QStringList fields;
        for (const auto& [field, title] : g.columns) {
            if (TField* f = g.data->findField(L(field)))
                f->setDisplayLabel(tr(title));
            fields << L(field);
        }
        g.grid->SetColumns(fields);
        // the look-up lists what a clerk reads, not the internal keys
        for (const char* key : {"IDPROGRAMMA", "IDPROGETTO"})
            if (TField* f = g.data->findField(L(key)))
                f->setVisible(false);
    }
    // the current year (option ESERCORSO)
    TCVOraQuery option(BudgetSession(), L("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ESERCORSO'"));
    QString year;
    // An option that is absent or cannot be read leaves the year empty; the form then opens on the
    // programmes of every year.
    try {
        option.open();
        if (!option.isEmpty())
            year = option.fieldByName(L("OPZIONE"))->asString().trimmed();
    } catch (const EDatabaseError&) {
    }
    PCProgProget->setCurrentIndex(0);
    // Both branches end in ProgrammeChanged, so the projects are filtered from the start, with or
    // without a year.
    if (!year.isEmpty())
        SetYear(year);
    else
        ProgrammeChanged();
    LoadRecord();
    UpdateControls();
    DBGridProgrammi->setFocus();
}

void TFormProgProget::SetYear(const QString& year)
{
    // Text that is not a number gives 0, which stands for no year: "2005" filters on ESER = 2005,
    // while an empty or zero entry clears the combo and brings back the programmes of every year.
    const int y = year.trimmed().toInt();
    EdtEser->setCurrentText(y > 0 ? QString::number(y) : QString());
    TCVOraQuery* programmes = m_peg->CFProgrammi;
    programmes->close();
    // This filter is part of the SQL, hence the close before it and the open after it; the
    // projects' filter in ProgrammeChanged is changed on the open query.
    programmes->setFilterSql(y > 0 ? QStringLiteral("ESER = %1").arg(y) : QString());
    programmes->open();
    ProgrammeChanged();
    LoadRecord();
}

// Ties the projects to the current programme. It must run whenever that programme may have
// changed, which is why it is called after a new year, an insertion and a deletion as well as on
// scrolling.
void TFormProgProget::ProgrammeChanged()
{
    TCVOraQuery* projects = m_peg->CfProgetti;
    if (!projects->active())
        return;
    // With programme 12 the filter reads IDPROGRAMMA = 12; with no current programme the id is
    // empty and -1 takes its place.
    const QString id = table::Field(m_peg->CFProgrammi, "IDPROGRAMMA");
    projects->setFiltered(false);
    // no programme: no projects
    projects->setFilter(QStringLiteral("IDPROGRAMMA = %1").arg(id.isEmpty() ? L("-1") : QString::number(id.toLongLong())));
    projects->setFiltered(true);
    // A name may hold several parts divided by the character U+2021; the label shows the first, or
    // the whole name when the character is absent.
    DBNomPrg->setText(table::Field(m_peg->CFProgrammi, "NOMPGM").section(QChar(0x2021), 0, 0));
    // While inserting, the id must stay as Inserimento left it: empty for a new programme, that of
    // the owner for a new project.
    if (Mode() != table::ModeInserimento)
        DBIdPrgm->SetText(id);
    // The new filter changes the current project, so its edits are loaded again, but only if that
    // page is open and nothing is being written.
    if (Page() == 1 && Mode() == table::ModeRicerca)
        LoadRecord();
}

int TFormProgProget::Page() const { return PCProgProget->currentIndex(); }

// Returns whether the requested page is really the open one: false outside "RICERCA", and also for
// an index that has no tab, which leaves the page unchanged.
bool TFormProgProget::SetPage(int index)
{
    if (Mode() != table::ModeRicerca)
        return false;
    PCProgProget->setCurrentIndex(index);
    return Page() == index;
}

// "1" stands for a programme and "0" for a project, the reverse of the tab indexes.
QString TFormProgProget::kind() const { return Page() == 0 ? L("1") : L("0"); }

TDataSet* TFormProgProget::pageData() const { return Page() == 0 ? static_cast<TDataSet*>(m_peg->CFProgrammi) : m_peg->CfProgetti; }

controls::TCVwwDBGrid* TFormProgProget::pageGrid() const { return Page() == 0 ? DBGridProgrammi : DbGridProgetti; }

// Opens the look-up on the page's own data source, proposing what is typed in the edits. The
// choice thus moves the current row, which LoadRecord then shows; without a choice the edits are
// not reloaded.
bool TFormProgProget::Trova()
{
    if (!Rights().read || Mode() != table::ModeRicerca)
        return false;
    table::TPar par;
    if (Page() == 0) {
        par.AddParam(EdtEser->objectName(), L("ESER"), EdtEser->currentText().trimmed(), L("INOUT"));
        par.AddParam(EdtNumPgm->objectName(), L("NUMPGM"), EdtNumPgm->GetText().trimmed(), L("INOUT"));
        par.AddParam(EdtNomPgm->objectName(), L("NOMPGM"), EdtNomPgm->GetText().trimmed(), L("INOUT"));
    } else {
        par.AddParam(EdtNumPgt->objectName(), L("NUMPGT"), EdtNumPgt->GetText().trimmed(), L("INOUT"));
        par.AddParam(EdtNomPgt->objectName(), L("NOMPGT"), EdtNomPgt->GetText().trimmed(), L("INOUT"));
    }
    controls::TCVwwDBGrid* grid = pageGrid();
    // The grid shares its data source with the look-up, so it is hidden while the look-up is open
    // and shown again whatever the outcome.
    grid->hide();
    const bool chosen = table::ShowLookUp(this, par, Page() == 0 ? m_peg->DSProgrammi : m_peg->DsProgetti, Caption(), UserName());
    grid->show();
    if (chosen)
        LoadRecord();
    grid->setFocus();
    return chosen;
}

void TFormProgProget::Inserimento()
{
    if (Mode() != table::ModeRicerca || !Rights().insert)
        return;
    // a project needs the programme it will belong to
    if (Page() == 1 && DBIdPrgm->GetText().trimmed().isEmpty())
        return;
    // On the projects page this spares DBIdPrgm, checked just above, so the new project still
    // knows its programme.
    ClearEdits();
    SetMode(table::ModeInserimento);
    (Page() == 0 ? EdtNumPgm : EdtNumPgt)->setFocus();
}

void TFormProgProget::LoadRecord()
{
    // A new row has no record behind it. The year can still be changed while inserting, and
    // SetYear ends here; without this return it would overwrite the number and name already typed.
    if (Mode() == table::ModeInserimento)
        return;
    TDataSet* ds = pageData();
    if (Page() == 0) {
        // With no current programme the year stays as chosen, so the first programme of an empty
        // year can be entered.
        if (!table::Field(ds, "ESER").isEmpty())
            EdtEser->setCurrentText(table::Field(ds, "ESER"));
        EdtNumPgm->SetText(table::Field(ds, "NUMPGM"));
        EdtNomPgm->SetText(table::Field(ds, "NOMPGM"));
        MemoPgm->SetMLText(table::Field(ds, "DESCRI"));
        DBIdPrgm->SetText(table::Field(ds, "IDPROGRAMMA"));
        return;
    }
    EdtNumPgt->SetText(table::Field(ds, "NUMPGT"));
    EdtNomPgt->SetText(table::Field(ds, "NOMPGT"));
    MemoPgt->SetMLText(table::Field(ds, "DESCRI"));
    DBIdPrgt->SetText(table::Field(ds, "IDPROGETTO"));
    // Taken from the current programme, not from the project, so it is filled even when the
    // programme has no projects yet.
    DBIdPrgm->SetText(table::Field(m_peg->CFProgrammi, "IDPROGRAMMA"));
}

void TFormProgProget::ClearEdits()
{
    // a new project keeps the programme it will belong to
    if (Page() == 0) {
        // The year is not cleared: a new programme starts with the one shown in the combo.
        for (controls::TCVEdit* e : {EdtNumPgm, EdtNomPgm, DBIdPrgm})
            e->SetText(QString());
        MemoPgm->SetMLText(QString());
    } else {
        for (controls::TCVEdit* e : {EdtNumPgt, EdtNomPgt, DBIdPrgt})
            e->SetText(QString());
        MemoPgt->SetMLText(QString());
    }
}

// Kind, project id, programme id, in this order, as UpdArgs relies on the positions. Project 7 of
// programme 12 gives "0", "7", "12"; programme 12 itself gives "1", an empty text and "12".
QStringList TFormProgProget::KeyValues() const
{
    TDataSet* ds = pageData();
    return { kind(), Page() == 1 ? table::Field(ds, "IDPROGETTO") : QString(),
        Page() == 1 ? table::Field(ds, "IDPROGRAMMA") : table::Field(ds, "IDPROGRAMMA") };
}

// The edits of both pages are sent, in a fixed order, and the kind in front tells which half
// counts. The two "?" at positions 10 and 11 receive the new ids of project and programme;
// AfterInsert reads them by index, so an argument added before them shifts both.
QStringList TFormProgProget::InsArgs() const
{
    return {kind(),
            DBIdPrgm->GetText().trimmed(),
            EdtNumPgt->GetText().trimmed(),
            EdtNomPgt->GetText(),
            MemoPgt->GetMLText(),
            EdtEser->currentText().trimmed(),
            EdtNumPgm->GetText().trimmed(),
            EdtNomPgm->GetText(),
            MemoPgm->GetMLText(),
            GetSessionCode(),
            L("?"),
            L("?")};
}

QStringList TFormProgProget::UpdArgs() const
{
    // The key taken when the row was locked comes first, so the update goes to that row; the
    // current row's key serves only when there is none.
    const QStringList key = LockedKey().isEmpty() ? KeyValues() : LockedKey();
    // The programme id goes out twice, in the key and again after the project's own fields, so a
    // changed project remains under the same programme.
    return {key.value(0),
            key.value(1),
            key.value(2),
            EdtNumPgt->GetText().trimmed(),
            EdtNomPgt->GetText(),
            MemoPgt->GetMLText(),
            key.value(2),
            EdtEser->currentText().trimmed(),
            EdtNumPgm->GetText().trimmed(),
            EdtNomPgm->GetText(),
            MemoPgm->GetMLText(),
            GetSessionCode()};
}

void TFormProgProget::AfterInsert(const QStringList& args)
{
    // the new row becomes the current one: the programme, or the project, the server numbered
    if (Page() == 0)
        m_peg->CFProgrammi->locate(L("IDPROGRAMMA"), args.value(11).toLongLong());
    else
        m_peg->CfProgetti->locate(L("IDPROGETTO"), args.value(10).toLongLong());
    // After a new programme the projects must follow it: until this call they are still filtered
    // on the one before.
    ProgrammeChanged();
}

void TFormProgProget::UpdateControls()
{
    table::TFormTable::UpdateControls();
    // Stops a call that comes before the constructor has created the tabs.
    if (!PCProgProget)
        return;
    const bool search = Mode() == table::ModeRicerca;
    const bool modify = Mode() == table::ModeModifica;
    // The year can be changed while searching or inserting, but an existing programme keeps its
    // own.
    EdtEser->setEnabled(Rights().read && !modify);
    for (QWidget* w : {static_cast<QWidget*>(EdtNumPgm), static_cast<QWidget*>(EdtNomPgm), static_cast<QWidget*>(MemoPgm),
                       static_cast<QWidget*>(EdtNomPgt), static_cast<QWidget*>(MemoPgt)})
        w->setEnabled(!search);
    // Unlike the programme's number, this one is open in "RICERCA" too, where Trova proposes it to
    // the look-up.
    EdtNumPgt->setEnabled(Rights().read);
    for (controls::TCVEdit* e : {EdtNumPgm, EdtNomPgm, EdtNumPgt, EdtNomPgt})
        e->IsInsert = Mode() == table::ModeInserimento;
    // The row being changed must stay the current one, so its grid cannot be used meanwhile.
    pageGrid()->setEnabled(!modify);
    // outside "RICERCA" only the page being written shows its tab
    for (int i = 0; i < PCProgProget->count(); ++i)
        PCProgProget->setTabVisible(i, search || i == Page());
}

bool TFormProgProget::CancellaRiga()
{
    if (!Cancella())
        return false;
    // the last row of the page gone: back to searching, not to a new row
    if (Mode() != table::ModeRicerca)
        SetMode(table::ModeRicerca);
    // Another programme may be current after the deletion, so the projects are filtered anew. The
    // mode has to be back to "RICERCA" by now, as LoadRecord does nothing while inserting.
    ProgrammeChanged();
    LoadRecord();
    return true;
}

void TFormProgProget::Stampa()
{
    if (!Rights().print)
        return;
    controls::TCVwwDBGrid* grid = pageGrid();
    grid->hide();
    // Only the programmes' print takes the data module and the year; with no year in the combo it
    // receives 0.
    if (Page() == 1)
        TFormStampaPrgt::ShowForm(Caption(), UserName());
    else
        TFormStampaPrgm::ShowForm(m_peg, EdtEser->currentText().trimmed().toInt(), Caption(), UserName());
    grid->show();
}

// A dialog's closing paths, Esc included, end in done, so returning without the base call keeps
// the form open. The question appears only while an insertion or change is under way, and only OK
// gives it up.
void TFormProgProget::done(int result)
{
    if (Mode() != table::ModeRicerca
        && ShowMsgDlg(Caption(), tr(" Annullare l'operazione in corso ?"), IconWarning, corvan::BtnAnnulla | corvan::BtnOk) != ResultOk)
        return;
    table::TFormTable::done(result);
}

} // namespace corvan::budget
