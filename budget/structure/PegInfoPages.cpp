/*
 * Fills the pages that show what hangs on a budget chapter: its movements, its classifications,
 * its loans and two forecasts read from sibling schemas. LoadChapter drives it: it stores the
 * chapter and side, reopens the lists, renames the columns and then recomputes the footers, in
 * that order, because titles need the fields an opening makes and totals depend on whether a list
 * has rows. Footers keep their sum in cents, which the align buttons copy into the chapter's
 * amount. A double click on a movement calls its registered form and then reloads the lists of
 * that side.
 */
#include "budget/structure/PegInfoPages.h"
#include "core/data/CallFeedback.h"

#include "budget/structure/DMPEG.h"
#include "budget/structure/DMTabBase.h"
#include "budget/structure/FrmDlgClass.h"
#include "values/Amount.h"
#include "values/Errors.h"
#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }
// Needed for text outside ASCII: "§" is two bytes in UTF-8, so L would turn it into two characters
// and a comparison with the stored links would fail.
QString U(const char* s) { return QString::fromUtf8(s); }

// Without a session this returns an invalid connection, so a query made on it fails in exec and
// Total reports that as an error.
QSqlDatabase Db()
{
    TCVOraSession* s = BudgetSession();
    return s ? s->database() : QSqlDatabase();
}

// The sum a total query gives (0 when null); throws with the driver's text when it cannot be read.
Amount Total(const QString& sql, const QVariantList& values)
{
    // Values are bound by position, so their order must follow the "?" marks in the text. The
    // result is read as whole cents: 12345 becomes 123.45.
    QSqlQuery q(Db());
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw EDatabaseError(FailureReason(q.lastError()));
    return q.next() && !q.value(0).isNull() ? Amount::fromCents(q.value(0).toLongLong()) : Amount();
}

// A null, closed or empty dataset counts as having no rows, so callers can pass a list that was
// not opened for this chapter.
bool HasRows(TDataSet* ds) { return ds && ds->active() && !ds->isEmpty(); }

// A footer shows the total and keeps it for "Allinea importo".
void SetTotal(QLabel* label, Amount a)
{
    // The label's text is formatted for reading; the exact cents go into a property so that Align
    // need not parse the text back.
    label->setText(FormatCurrency(a));
    label->setProperty("cents", QVariant::fromValue<qlonglong>(a.cents()));
}

// The personnel forecast of the chapter for the bodies, in the personnel product's schema: the text
// after FROM, with one placeholder per body.
QString DromalFrom(const QString& schema, int bodies)
{
    // Three bodies give "?, ?, ?". With zero the clause would be "IN ()", which is not valid SQL,
    // so the caller must leave before this when the list is empty.
    QStringList marks;
    for (int i = 0; i < bodies; ++i)
        marks << L("?");
    // The chapter's placeholder comes before those of the bodies, and values must be bound in that
    // order. The left join on GPLCDC keeps amounts whose IDCDC has no match there.
    return QStringLiteral(" FROM %1.GPRISCONTBP A JOIN %1.GPBILPREV B ON B.IDRBILPREV = A.IDRBILPREV "
                          "LEFT JOIN %1.GPLCDC C ON C.IDRCDC = A.IDCDC JOIN %1.GPENTEAZ D ON D.CODENTEAZ = B.CODENTEAZ "
                          "WHERE B.CODVERSIONE = 0 AND A.IDCAPITOLO = ? AND A.CODMESEDET = 0 AND B.CODENTEAZ IN (%2)")
        .arg(schema, marks.join(L(", ")));
}

// The cost-centre product's forecasts on the chapter: their link names the chapter before the first "§".
QString ZorakFrom(const QString& schema)
{
    // The two placeholders take the bare chapter id and then the LIKE pattern. OpenZorakObjectives
    // replaces this exact condition text, so a change to its wording here must be made there too.
    return QStringLiteral(" FROM %1.CGCRPREV p JOIN %1.CGOBIETTIVO o ON o.IDOBIETTIVO = p.IDOBIETTIVO "
                          "LEFT JOIN %1.CGRISORSA r ON r.IDRISORSA = o.IDRISORSARESP "
                          "LEFT JOIN %1.CGCENTRODICOSTO k ON k.CODCDC = o.CODCDC "
                          "LEFT JOIN %1.CGRISORSA RISPREV ON RISPREV.IDRISORSA = p.IDRISORSA "
                          "LEFT JOIN %1.CGAZIONE a ON a.IDAZIONE = p.IDAZIONE "
                          "WHERE p.PTRPEGXPROGFIN IS NOT NULL AND (p.PTRPEGXPROGFIN = ? OR p.PTRPEGXPROGFIN LIKE ?)")
        .arg(schema);
}

} // namespace

// Splits the option at commas and drops blank parts: "01, ,02," gives "01" and "02". An empty
// result means the forecast is not set up.
QStringList DromalBodies(const QString& option)
{
    QStringList out;
    for (const QString& part : option.split(QLatin1Char(',')))
        if (!part.trimmed().isEmpty())
            out << part.trimmed();
    return out;
}

// A schema name cannot be a bound value and goes into the SQL text itself, so only a plain
// identifier is let through: "HR_2" is returned, while "2HR" or "HR.X" gives an empty string.
// Callers take that empty string as an invalid name.
QString SiblingSchema(const QString& option)
{
    const QString name = option.trimmed();
    static const QRegularExpression identifier(L("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch() ? name : QString();
}

// The object is a child of infoPage and is destroyed with it. Its own queries and data sources are
// children of this object, while the widgets belong to the pages they sit on.
TPegInfoPages::TPegInfoPages(TDMPEG* peg, PegInfoContext ctx, QWidget* infoPage, QTabWidget* pages)
    : QObject(infoPage), m_peg(peg), m_ctx(std::move(ctx)), m_infoPage(infoPage), m_pages(pages)
{
    setObjectName(L("PegInfoPages"));
    for (TCVOraQuery* q : {peg->CfimpCapitoli, peg->CfManCapitoli, peg->CfAccCapitoli, peg->CfRevCapitoli}) {
        for (const char* f : {"IMPINI", "IMPRES"})
            q->setColumnType(L(f), FieldType::Amount);
        for (const char* f : {"DTAIMP", "DTAMAND", "DTAACC", "DTAREV", "DTAANN"})
            q->setColumnType(L(f), FieldType::Date);
    }
    // the commitments and assessments with the text of their act, as the movement forms read them
    for (auto [q, view] : {std::pair{peg->CfimpCapitoli, "VWFRMCFIMP"}, std::pair{peg->CfAccCapitoli, "VWFRMCFACC"}})
        q->setSql(QStringLiteral("SELECT m.*, a.DESESTESA FROM %1 m LEFT JOIN VWFRMCFATTI a ON a.IDATTO = m.IDATTO "
                                 "WHERE m.IDCAPITOLO = :IDCAPITOLO")
                      .arg(L(view)));
    peg->CFClassCAP->setColumnType(L("IMPORTO"), FieldType::Amount);
    buildMovements(infoPage);

    TSClass = buildListPage("TSClass", &DBGridCollClass, "DBGridCollClass", &LblTotClass, "LblTotClass", &BtnModificaClass,
                            "BtnModificaClass", QT_TR_NOOP("Classificazioni"));
    DBGridCollClass->SetDataSource(peg->DSCFClassCAP);
    DBGridCollClass->SetColumns({L("CODCLASS"), L("DESCLASS"), L("IMPORTO")});
    TrCaption(TSClass, QT_TR_NOOP("Classificazioni/Opere"), tr, CaptionRole::TabTitle);
    // The totals and the form's callback run even when the reload fails, since the dialog may
    // already have changed the classifications.
    connect(BtnModificaClass, &QPushButton::clicked, this, [this] {
        if (m_chapterId.isEmpty())
            return;
        TFormDlgClass::ShowForm(m_chapterId, TFormDlgClass::Chapter, m_peg);
        try {
            table::RefreshKeepingPosition(m_peg->CFClassCAP);
        } catch (const EDatabaseError& e) {
            ShowReadError(e.message());
        }
        ComputeTotals();
        if (m_ctx.classificationsChanged)
            m_ctx.classificationsChanged();
    });

    TbMutui = buildListPage("TbMutui", &DBGridMutuiCap, "DBGridMutuiCap", &LblTotMutui, "LblTotMutui", &BtnAllineaMutui, "BtnAllineaMutui",
                            QT_TR_NOOP("Allinea importo"));
    TrCaption(TbMutui, QT_TR_NOOP("Mutui"), tr, CaptionRole::TabTitle);
    TbDromal = buildListPage("TbDromal", &DBGridDromal, "DBGridDromal", &LblTotDromal, "LblTotDromal", &BtnDromal, "BtnDromal",
                             QT_TR_NOOP("Allinea importo"));
    TrCaption(TbDromal, QT_TR_NOOP("Previsione Dromal"), tr, CaptionRole::TabTitle);
    TbObiettiviZorak = buildListPage("TbObiettiviZorak", &DBGridObbZorak, "DBGridObbZorak", &LblTotZorak, "LblTotZorak", &BtnObbZorak,
                                     "BtnObbZorak", QT_TR_NOOP("Allinea importo"));
    TrCaption(TbObiettiviZorak, QT_TR_NOOP("Obiettivi Zorak"), tr, CaptionRole::TabTitle);

    TCVOraSession* session = BudgetSession();
    // These three start without SQL. Their text is set by the Open methods when a chapter is
    // loaded, because two of them depend on schema names taken from the options.
    QMutuiCap = new TCVOraQuery(session, QString(), this);
    QMutuiCap->setObjectName(L("QMutuiCap"));
    QPrevDromal = new TCVOraQuery(session, QString(), this);
    QPrevDromal->setObjectName(L("QPrevDromal"));
    QObbZorak = new TCVOraQuery(session, QString(), this);
    QObbZorak->setObjectName(L("QObbZorak"));
    for (TCVOraQuery* q : {QMutuiCap, QPrevDromal})
        q->setColumnType(L("IMP"), FieldType::Amount);
    QObbZorak->setColumnType(L("PREVISTO"), FieldType::Amount);
    m_dsMutui = new TDataSource(QMutuiCap, this);
    m_dsDromal = new TDataSource(QPrevDromal, this);
    m_dsZorak = new TDataSource(QObbZorak, this);
    DBGridMutuiCap->SetDataSource(m_dsMutui);
    DBGridMutuiCap->SetColumns({L("POSIZIONE"), L("DESOPERA"), L("IMP")});
    DBGridDromal->SetDataSource(m_dsDromal);
    DBGridDromal->SetColumns({L("DESENTEAZI"), L("DESCDC"), L("IMP")});
    DBGridObbZorak->SetDataSource(m_dsZorak);
    DBGridObbZorak->SetColumns(
        {L("CENTROZORAK"), L("RESPONSABILE"), L("OBIETTIVO"), L("TITOLOAZIONE"), L("CENTROCORVAN"), L("NOTE"), L("PREVISTO")});
    connect(BtnAllineaMutui, &QPushButton::clicked, this, [this] { Align(DBGridMutuiCap, LblTotMutui); });
    connect(BtnDromal, &QPushButton::clicked, this, [this] { Align(DBGridDromal, LblTotDromal); });
    connect(BtnObbZorak, &QPushButton::clicked, this, [this] { Align(DBGridObbZorak, LblTotZorak); });

    // DBGridCollClass is left out on purpose of the loop's logic: ActiveExportGrid returns no grid
    // for its page, so an export menu there would do nothing.
    for (controls::TCVwwDBGrid* g : {DBGridImp, DBGridMan, DBGridAcc, DBGridRev, DBGridMutuiCap, DBGridDromal, DBGridObbZorak}) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& at) { showExportMenu(g, at); });
    }
    // The residual is read only while its page is showing. LoadChapter skips it on other pages, so
    // coming back to this page has to fetch it.
    connect(m_pages, &QTabWidget::currentChanged, this, [this] {
        if (m_pages->currentWidget() == m_infoPage)
            ShowResidual();
    });
    // The align buttons stay off until the form calls EnableAlign(true).
    EnableAlign(false);
}

TPegInfoPages::~TPegInfoPages() = default;

// The pages are handed out in this order; this class creates them as children of the tab widget
// but does not insert them as tabs.
QList<QWidget*> TPegInfoPages::Pages() const { return {TSClass, TbMutui, TbDromal, TbObiettiviZorak}; }

void TPegInfoPages::buildMovements(QWidget* infoPage)
{
    auto* outer = qobject_cast<QVBoxLayout*>(infoPage->layout());
    // the castelletto keeps its place at the top; the movements take the room the stretch had
    if (outer && outer->count() > 0)
        delete outer->takeAt(outer->count() - 1);
    LblDoppioClick = TrCaption(new QLabel(infoPage), QT_TR_NOOP("Doppio click sull'elenco per gestire il movimento selezionato"), tr);
    LblDoppioClick->setObjectName(L("LblDoppioClick"));
    PCInformazioni = new QTabWidget(infoPage);
    PCInformazioni->setObjectName(L("PCInformazioni"));
    // Builds one grid with its footer labels and stores each label through the pointer given with
    // its name. The page must already have a QVBoxLayout, because the grid and the footer are
    // added to it, which is why the layouts are created before the first call.
    auto grid = [&](QWidget* page, const char* name, TDataSource* source, const QStringList& columns, QList<std::pair<const char*, QLabel**>> totals) {
        auto* g = new controls::TCVwwDBGrid(page);
        g->setObjectName(L(name));
        g->SetDataSource(source);
        g->SetColumns(columns);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        page->layout()->addWidget(g);
        auto* foot = new QHBoxLayout;
        foot->addStretch();
        for (auto& [totalName, label] : totals) {
            *label = new QLabel(page);
            (*label)->setObjectName(L(totalName));
            (*label)->setAlignment(Qt::AlignRight);
            foot->addWidget(*label);
        }
        static_cast<QVBoxLayout*>(page->layout())->addLayout(foot);
        // The grid itself is captured, and OpenMovement uses it to find which kind of movement was
        // chosen.
        connect(g, &QAbstractItemView::doubleClicked, this, [this, g] { OpenMovement(g); });
        return g;
    };
    TabImpAcc = new QWidget(PCInformazioni);
    TabImpAcc->setObjectName(L("TabImpAcc"));
    new QVBoxLayout(TabImpAcc);
    TabRevMand = new QWidget(PCInformazioni);
    TabRevMand->setObjectName(L("TabRevMand"));
    new QVBoxLayout(TabRevMand);
    const QStringList text{L("DESESTESA"), L("OGGETTO")};
    // Each of the two tabs holds a spending grid and a revenue grid one above the other;
    // LoadChapter shows only the one for the chapter's side.
    DBGridImp = grid(TabImpAcc, "DBGridImp", m_peg->DSImpCapitoli, QStringList{L("NUMIMP"), L("DTAIMP")} + text + QStringList{L("IMPINI"), L("IMPRES")},
                     {{"LblTotImpIni", &LblTotImpIni}, {"LblTotImpRes", &LblTotImpRes}});
    DBGridAcc = grid(TabImpAcc, "DBGridAcc", m_peg->DSAccCapitoli, QStringList{L("NUMACC"), L("DTAACC")} + text + QStringList{L("IMPINI"), L("IMPRES")},
                     {{"LblTotAccIni", &LblTotAccIni}, {"LblTotAccRes", &LblTotAccRes}});
    DBGridMan = grid(TabRevMand, "DBGridMan", m_peg->DSManCapitoli, QStringList{L("NUMMAND"), L("DTAMAND")} + text + QStringList{L("DTAANN"), L("IMPINI")},
                     {{"LblTotManIni", &LblTotManIni}});
    DBGridRev = grid(TabRevMand, "DBGridRev", m_peg->DSRevCapitoli, QStringList{L("NUMREV"), L("DTAREV")} + text + QStringList{L("DTAANN"), L("IMPINI")},
                     {{"LblTotRevIni", &LblTotRevIni}});
    // The titles are left empty because they depend on the side; retranslateUi sets them by index,
    // so the order of these two calls matters.
    PCInformazioni->addTab(TabImpAcc, QString());
    PCInformazioni->addTab(TabRevMand, QString());
    outer->addWidget(LblDoppioClick);
    outer->addWidget(PCInformazioni, 1);
}

// Makes a page with a grid above a footer that has the button on the left and the total on the
// right. The new widgets are returned through the pointer arguments, so the constructor can set
// sources and connections only after this call.
QWidget* TPegInfoPages::buildListPage(const char* name, controls::TCVwwDBGrid** grid, const char* gridName, QLabel** total, const char* totalName,
                                      QPushButton** button, const char* buttonName, const char* buttonCaption)
{
    auto* page = new QWidget(m_pages);
    page->setObjectName(L(name));
    auto* l = new QVBoxLayout(page);
    *grid = new controls::TCVwwDBGrid(page);
    (*grid)->setObjectName(L(gridName));
    (*grid)->setEditTriggers(QAbstractItemView::NoEditTriggers);
    (*grid)->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->addWidget(*grid, 1);
    auto* foot = new QHBoxLayout;
    *button = TrCaption(new QPushButton(page), buttonCaption, tr);
    (*button)->setObjectName(L(buttonName));
    foot->addWidget(*button);
    foot->addStretch();
    *total = new QLabel(page);
    (*total)->setObjectName(L(totalName));
    foot->addWidget(*total);
    l->addLayout(foot);
    return page;
}

void TPegInfoPages::retranslateUi()
{
    // Only "E" means revenue; any other side gets the spending titles.
    const bool revenue = m_side == L("E");
    PCInformazioni->setTabText(0, revenue ? tr("Accertamenti") : tr("Impegni"));
    PCInformazioni->setTabText(1, revenue ? tr("Reversali") : tr("Mandati"));
    Labels();
}

// Column titles of the grids, set again after each opening (the fields are made by it).
void TPegInfoPages::Labels()
{
    // A field that is not found is skipped, so the lists left closed for the other side, or
    // without a chapter, need no special case.
    auto label = [](TDataSet* ds, std::initializer_list<std::pair<const char*, QString>> titles) {
        for (const auto& [field, title] : titles)
            if (TField* f = ds->findField(L(field)))
                f->setDisplayLabel(title);
    };
    const QString des = tr("Descrizione"), object = tr("Oggetto"), amount = tr("Importo");
    label(m_peg->CfimpCapitoli, {{"NUMIMP", tr("Numero")}, {"DTAIMP", tr("Data")}, {"DESESTESA", des}, {"OGGETTO", object}, {"IMPINI", amount},
                                 {"IMPRES", tr("Da pagare")}});
    label(m_peg->CfManCapitoli, {{"NUMMAND", tr("N°")}, {"DTAMAND", tr("Data")}, {"DESESTESA", des}, {"OGGETTO", object},
                                 {"DTAANN", tr("Annullato il")}, {"IMPINI", amount}});
    label(m_peg->CfAccCapitoli, {{"NUMACC", tr("Numero")}, {"DTAACC", tr("Data")}, {"DESESTESA", des}, {"OGGETTO", tr("oggetto")}, {"IMPINI", amount},
                                 {"IMPRES", tr("Da reversare")}});
    label(m_peg->CfRevCapitoli, {{"NUMREV", tr("N°")}, {"DTAREV", tr("Data")}, {"DESESTESA", des}, {"OGGETTO", object},
                                 {"DTAANN", tr("Annullata il")}, {"IMPINI", amount}});
    label(m_peg->CFClassCAP, {{"CODCLASS", tr("Codice")}, {"DESCLASS", des}, {"IMPORTO", tr("Importo Collegato")}});
    label(QMutuiCap, {{"POSIZIONE", tr("Posizione")}, {"DESOPERA", tr("Opera")}, {"IMP", amount}});
    label(QPrevDromal, {{"DESENTEAZI", tr("Ente")}, {"DESCDC", tr("C.d.c. Dromal")}, {"IMP", amount}});
    label(QObbZorak, {{"CENTROZORAK", tr("C.d.c Zorak")}, {"RESPONSABILE", tr("Resp. Obiettivo")}, {"OBIETTIVO", tr("Obiettivo")},
                      {"TITOLOAZIONE", tr("Azione")}, {"CENTROCORVAN", tr("C.d.c")}, {"NOTE", tr("Note")}, {"PREVISTO", tr("Previsto")}});
}

// The caption callback is called without a test, unlike option, rights and classificationsChanged,
// so the context must supply it.
void TPegInfoPages::ShowReadError(const QString& message) const { ShowMsgDlg(m_ctx.caption(), message, IconError, BtnOk); }

// Closing first makes the opening use the current parameters and SQL. A database error is shown
// and turned into false, so one unreadable list does not stop LoadChapter from going on to the
// next.
bool TPegInfoPages::Read(TCVOraQuery* q)
{
    try {
        q->close();
        q->open();
        return true;
    } catch (const EDatabaseError& e) {
        ShowReadError(e.message());
        return false;
    }
}

// An empty id clears the pages: the movement lists stay closed, the other lists have no rows and
// the totals become zero.
void TPegInfoPages::LoadChapter(const QString& chapterId, const QString& side)
{
    m_chapterId = chapterId;
    m_side = side;
    const bool revenue = side == L("E");
    DBGridImp->setVisible(!revenue);
    DBGridMan->setVisible(!revenue);
    DBGridAcc->setVisible(revenue);
    DBGridRev->setVisible(revenue);
    for (QLabel* l : {LblTotImpIni, LblTotImpRes, LblTotManIni})
        l->setVisible(!revenue);
    for (QLabel* l : {LblTotAccIni, LblTotAccRes, LblTotRevIni})
        l->setVisible(revenue);
    TCVOraQuery* shown[] = {revenue ? m_peg->CfAccCapitoli : m_peg->CfimpCapitoli, revenue ? m_peg->CfRevCapitoli : m_peg->CfManCapitoli};
    // All four are closed, not just the two about to be opened, so that the other side keeps no
    // rows of the previous chapter and its footers fall to zero.
    for (TCVOraQuery* q : {m_peg->CfimpCapitoli, m_peg->CfManCapitoli, m_peg->CfAccCapitoli, m_peg->CfRevCapitoli})
        q->close();
    if (!chapterId.isEmpty())
        for (TCVOraQuery* q : shown) {
            q->paramByName(L("IDCAPITOLO")).setAsInteger(chapterId.toLongLong());
            Read(q);
        }
    // These four must come before ComputeTotals, which tests the classification and loan lists for
    // rows. The two forecast lists set their own footers while opening.
    OpenClassifications();
    OpenLoans();
    OpenDromalForecast();
    OpenZorakObjectives();
    // Runs after the openings because the column titles are set on fields that an opening creates.
    retranslateUi();
    ComputeTotals();
    if (m_pages->currentWidget() == m_infoPage)
        ShowResidual();
}

// Asks the database for the chapter's residual and writes it in the edit named EdtResiduo, looked
// up on the page at each call. Without that edit nothing happens; without a chapter it shows zero
// and makes no call.
void TPegInfoPages::ShowResidual()
{
    auto* edit = m_infoPage->findChild<controls::TCVCurrencyEdit*>(L("EdtResiduo"));
    if (!edit)
        return;
    if (m_chapterId.isEmpty()) {
        edit->SetAmount(Amount());
        return;
    }
    // The "?" holds the place of the result, which is read back from the same position after the
    // call. A failed call or a text that does not parse shows zero.
    QStringList args{m_chapterId, L("?")};
    const bool ok = CallStoredFunction(BudgetProc(), L("pkViewForm"), L("fnResidCap"), args);
    edit->SetAmount(ok ? Amount::parse(args.at(1)).value_or(Amount()) : Amount());
}

void TPegInfoPages::ComputeTotals()
{
    const qlonglong id = m_chapterId.toLongLong();
    try {
        // The query runs only if its list has rows, so the closed lists of the other side get zero
        // without a trip to the database. Each text must have exactly one placeholder, for the
        // chapter.
        auto footer = [&](TDataSet* ds, QLabel* label, const char* sql) {
            SetTotal(label, HasRows(ds) ? Total(L(sql), {id}) : Amount());
        };
        // the chapter's figures as every other place has them; cancelled movements stay in the lists only
        footer(m_peg->CfimpCapitoli, LblTotImpIni, "SELECT TOTMOV FROM VWFIGURECAPS WHERE IDCAPITOLO = ?");
        footer(m_peg->CfimpCapitoli, LblTotImpRes, "SELECT TOTRES FROM VWFIGURECAPS WHERE IDCAPITOLO = ?");
        footer(m_peg->CfManCapitoli, LblTotManIni, "SELECT TOTORD FROM VWFIGURECAPS WHERE IDCAPITOLO = ?");
        footer(m_peg->CfAccCapitoli, LblTotAccIni, "SELECT TOTMOV FROM VWFIGURECAPE WHERE IDCAPITOLO = ?");
        footer(m_peg->CfAccCapitoli, LblTotAccRes, "SELECT TOTRES FROM VWFIGURECAPE WHERE IDCAPITOLO = ?");
        footer(m_peg->CfRevCapitoli, LblTotRevIni, "SELECT TOTORD FROM VWFIGURECAPE WHERE IDCAPITOLO = ?");
        SetTotal(LblTotClass, HasRows(m_peg->CFClassCAP) ? Total(L("SELECT SUM(IMPORTO) FROM VWFRMCFCLASSCAP WHERE IDCAPITOLO = ?"), {id})
                                                         : Amount());
        // Adds the chapter's sums from the two loan tables, hence the id bound twice. COALESCE
        // matters because a sum over no rows is null, and null plus a number is null: with 30000
        // cents in one table and nothing in the other, the footer would show 0 instead of 300.00.
        SetTotal(LblTotMutui, HasRows(QMutuiCap) ? Total(L("SELECT (SELECT COALESCE(SUM(IMPCAPQUOTAINTER), 0) FROM MUMANDMUTUI "
                                                           "WHERE IDCAPQUOTAINTER = ?) + (SELECT COALESCE(SUM(IMPQUOTACAPIT), 0) "
                                                           "FROM MUPIANIAMMORT WHERE IDCAPQUOTACAPIT = ?)"),
                                                         {id, id})
                                                 : Amount());
    } catch (const EDatabaseError& e) {
        ShowReadError(e.message());
    }
}

void TPegInfoPages::OpenClassifications()
{
    TCVOraQuery* q = m_peg->CFClassCAP;
    q->close();
    // Without a chapter the filter "1 = 0" opens the list with no rows instead of the rows of all
    // chapters. The id passes through a number, so only a numeral can enter the SQL text.
    q->setFilterSql(m_chapterId.isEmpty() ? L("1 = 0") : L("IDCAPITOLO = ") + QString::number(m_chapterId.toLongLong()));
    Read(q);
}

void TPegInfoPages::OpenLoans()
{
    QMutuiCap->close();
    // One row per loan position and work from each table. UNION ALL is needed because plain UNION
    // would merge equal rows: position 7 with 10000 cents in both tables must show twice, to agree
    // with the 20000 in the footer.
    QMutuiCap->setSql(L("SELECT POSIZIONE, DESOPERA, IMP FROM ("
                        "SELECT q.POSIZIONE, a.DESTIPOOPERA AS DESOPERA, SUM(q.IMPCAPQUOTAINTER) AS IMP FROM MUMANDMUTUI q "
                        "LEFT JOIN MUANAGRMUTUI a ON a.POSIZIONE = q.POSIZIONE WHERE q.IDCAPQUOTAINTER = :ID1 "
                        "GROUP BY q.POSIZIONE, a.DESTIPOOPERA UNION ALL "
                        "SELECT p.POSIZIONE, a.DESTIPOOPERA AS DESOPERA, SUM(p.IMPQUOTACAPIT) AS IMP FROM MUPIANIAMMORT p "
                        "LEFT JOIN MUANAGRMUTUI a ON a.POSIZIONE = p.POSIZIONE WHERE p.IDCAPQUOTACAPIT = :ID2 "
                        "GROUP BY p.POSIZIONE, a.DESTIPOOPERA) x ORDER BY POSIZIONE"));
    if (m_chapterId.isEmpty())
        return;
    QMutuiCap->paramByName(L("ID1")).setAsInteger(m_chapterId.toLongLong());
    QMutuiCap->paramByName(L("ID2")).setAsInteger(m_chapterId.toLongLong());
    Read(QMutuiCap);
}

void TPegInfoPages::OpenDromalForecast()
{
    QPrevDromal->close();
    // Zeroed before the tests, since each early return below leaves the footer as it is here and
    // ComputeTotals does not touch it.
    SetTotal(LblTotDromal, Amount());
    const QString bodiesOption = m_ctx.option ? m_ctx.option(L("CODENTEDROMAL")) : QString();
    const QString schemaOption = m_ctx.option ? m_ctx.option(L("SCHEMADROMAL")) : QString();
    const QStringList bodies = DromalBodies(bodiesOption);
    // A missing option just leaves the list empty, without a message; only a schema name that is
    // present but malformed is reported.
    if (m_chapterId.isEmpty() || bodies.isEmpty() || schemaOption.trimmed().isEmpty())
        return;
    const QString schema = SiblingSchema(schemaOption);
    if (schema.isEmpty()) {
        ShowReadError(tr("Il nome dello schema del personale non è valido: %1").arg(schemaOption.trimmed()));
        return;
    }
    // each body is a value of its own, never part of the text
    const QString from = DromalFrom(schema, int(bodies.size()));
    QStringList marks;
    for (int i = 0; i < bodies.size(); ++i)
        marks << QStringLiteral(":B%1").arg(i);
    // The sum is per body and cost centre. The descriptions are not in the GROUP BY, so MAX picks
    // one for each group; ORDER BY 1, 4 sorts by body code and then by cost-centre description, so
    // the column order must be kept.
    QString sql = L("SELECT B.CODENTEAZ, A.IDCDC, MAX(D.DESENTEAZI) AS DESENTEAZI, MAX(C.DESCDC) AS DESCDC, SUM(A.IMPMANREV) AS IMP") + from +
        L(" GROUP BY B.CODENTEAZ, A.IDCDC ORDER BY 1, 4");
    // the named parameters of the list: :ID then :B0, :B1 ...
    sql.replace(L("A.IDCAPITOLO = ?"), L("A.IDCAPITOLO = :ID"));
    // The pattern finds the IN list made only of question marks: for two bodies "IN (?, ?)"
    // becomes "IN (:B0, :B1)". Only sql is rewritten; from keeps its "?" marks for the total
    // below.
    sql.replace(QRegularExpression(L("IN \\([?, ]*\\)")), L("IN (") + marks.join(L(", ")) + L(")"));
    QPrevDromal->setSql(sql);
    QPrevDromal->paramByName(L("ID")).setAsInteger(m_chapterId.toLongLong());
    // Codes are bound as text, so a leading zero as in "01" is kept.
    for (int i = 0; i < bodies.size(); ++i)
        QPrevDromal->paramByName(QStringLiteral("B%1").arg(i)).setAsString(bodies.at(i));
    if (!Read(QPrevDromal) || !HasRows(QPrevDromal))
        return;
    // Same order as the placeholders in DromalFrom: the chapter, then the bodies.
    QVariantList values{m_chapterId.toLongLong()};
    for (const QString& b : bodies)
        values << b;
    try {
        SetTotal(LblTotDromal, Total(L("SELECT SUM(A.IMPMANREV)") + from, values));
    } catch (const EDatabaseError& e) {
        ShowReadError(e.message());
    }
}

void TPegInfoPages::OpenZorakObjectives()
{
    QObbZorak->close();
    // As with the personnel forecast, the footer is zeroed first because the early returns below
    // do not set it.
    SetTotal(LblTotZorak, Amount());
    const QString schemaOption = m_ctx.option ? m_ctx.option(L("SCHEMAZORAK")) : QString();
    if (m_chapterId.isEmpty() || schemaOption.trimmed().isEmpty())
        return;
    const QString schema = SiblingSchema(schemaOption);
    if (schema.isEmpty()) {
        ShowReadError(tr("Il nome dello schema dei centri di costo non è valido: %1").arg(schemaOption.trimmed()));
        return;
    }
    // The link column holds text, so the id is compared as a string; passing it through a number
    // drops leading zeros or blanks.
    const QString id = QString::number(m_chapterId.toLongLong());
    QString from = ZorakFrom(schema);
    // Copy with the "?" marks, kept for Total, which binds by position; the list's own query uses
    // the named form made on the next line.
    const QString bound = from;
    from.replace(L("p.PTRPEGXPROGFIN = ? OR p.PTRPEGXPROGFIN LIKE ?"), L("p.PTRPEGXPROGFIN = :ID OR p.PTRPEGXPROGFIN LIKE :IDLINK"));
    // The SUBSTR start is the id's length plus 2, to skip the id and the "§": for id 1234 it is 6,
    // so "1234§ABC" gives "ABC". COALESCE keeps a null part from making the whole joined text
    // null.
    QObbZorak->setSql(L("SELECT o.ANNOOBIETTIVO, COALESCE(k.CODCDC, '') || ' - ' || COALESCE(k.DESCDC, '') AS CENTROZORAK, "
                        "'Nr. ' || COALESCE(CAST(o.PROGOBIETTIVO AS VARCHAR(12)), '') || ' - ' || COALESCE(o.TITOLOOBIETTIVO, '') AS OBIETTIVO, "
                        "a.TITOLOAZIONE, COALESCE(r.DESCOGNOME, '') || ' ' || COALESCE(r.DESNOME, '') AS RESPONSABILE, "
                        "RISPREV.DENOMINAZIONE, p.IMPCOSTORICAVO AS PREVISTO, p.NOTPREV AS NOTE, SUBSTR(p.PTRPEGXPROGFIN, ") +
                      QString::number(id.size() + 2) + L(") AS CENTROCORVAN") + from + L(" ORDER BY o.ANNOOBIETTIVO, o.PROGOBIETTIVO, p.PTRPEGXPROGFIN"));
    QObbZorak->paramByName(L("ID")).setAsString(id);
    // The "§" before the wildcard ends the id, so chapter 12 matches "12§A" but not "123§A".
    QObbZorak->paramByName(L("IDLINK")).setAsString(id + U("§%"));
    if (!Read(QObbZorak) || !HasRows(QObbZorak))
        return;
    try {
        SetTotal(LblTotZorak, Total(L("SELECT SUM(p.IMPCOSTORICAVO)") + bound, {id, id + U("§%")}));
    } catch (const EDatabaseError& e) {
        ShowReadError(e.message());
    }
}

// Switches the three buttons together; Align still checks on its own that the list has rows and
// that a target field is enabled.
void TPegInfoPages::EnableAlign(bool on)
{
    for (QPushButton* b : {BtnAllineaMutui, BtnDromal, BtnObbZorak})
        b->setEnabled(on);
}

// Copies the footer's sum into the first enabled field, trying proposed before appropriated, and
// never into both. An empty list returns early, so the amount already entered is not overwritten
// with zero.
void TPegInfoPages::Align(QTableView* grid, QLabel* total)
{
    if (!grid->model() || grid->model()->rowCount() == 0)
        return;
    const Amount sum = Amount::fromCents(total->property("cents").toLongLong());
    for (controls::TCVCurrencyEdit* e : {m_ctx.proposed, m_ctx.appropriated})
        if (e && e->isEnabled()) {
            e->SetAmount(sum);
            return;
        }
}

// Opens the form for the grid's current row and returns true once the call has come back. It
// returns false when there is no row, when the procedure is not registered or when the grid is not
// one of the four movement grids.
bool TPegInfoPages::OpenMovement(controls::TCVwwDBGrid* grid)
{
    TDataSource* source = grid->DataSource();
    TDataSet* ds = source ? source->dataSet() : nullptr;
    if (!HasRows(ds))
        return false;
    struct Kind {
        controls::TCVwwDBGrid* grid;
        const char* procedure;
        const char* number;
        int kind;
    };
    const Kind kinds[] = {{DBGridImp, "TFormGestSpesa.ShowForm", "NUMIMP", 4},
                          {DBGridMan, "TFormGestSpesa.ShowForm", "NUMMAND", 6},
                          {DBGridAcc, "TFormGestEntr.ShowForm", "NUMACC", 2},
                          {DBGridRev, "TFormGestEntr.ShowForm", "NUMREV", 3}};
    for (const Kind& k : kinds) {
        if (k.grid != grid)
            continue;
        // The kind numbers also decide the side: 4 and 6 are spending, 2 and 3 revenue. A new
        // entry in the table must respect that split, as the caption and the lists to reload
        // depend on it.
        const bool spending = k.kind >= 4;
        const QString caption = spending ? tr("Gestione Impegni collegati al capitolo") : tr("Gestione Accertamenti collegati al capitolo");
        CommandDispatcher& d = CommandDispatcher::instance();
        // Tested before the wait frame is shown, so the message does not appear over it and this
        // return has nothing to hide.
        if (!d.IsProcedureRegistered(L(k.procedure))) {
            ShowMsgDlg(m_ctx.caption(), CommandNotAvailableText(caption), IconInfo, BtnOk);
            return false;
        }
        forms::ShowWaitFrame(m_ctx.statusBar, forms::WaitWorking);
        ShowFormArgs args;
        args.procedure = L(k.procedure);
        args.shape = CommandArgs::Rights;
        args.caption = caption;
        args.user = m_ctx.user();
        args.rights = m_ctx.rights ? m_ctx.rights() : QString();
        // The order is positional: kind, movement number, ESER, then 0. The values are read from
        // the current row before the call.
        args.constants = {k.kind, ds->fieldByName(L(k.number))->value().toInt(), ds->fieldByName(L("ESER"))->value().toInt(), 0};
        try {
            d.CallProcedure(args.procedure, args);
        } catch (...) {
            // The wait frame must go on both ways out; the exception is then passed on unchanged.
            forms::HideWaitFrame();
            throw;
        }
        forms::HideWaitFrame();
        // Both lists of the side are reloaded, not just the one clicked. A closed list is skipped,
        // because it has no position to keep.
        TCVOraQuery* const shown[] = {spending ? m_peg->CfimpCapitoli : m_peg->CfAccCapitoli, spending ? m_peg->CfManCapitoli : m_peg->CfRevCapitoli};
        for (TCVOraQuery* q : shown)
            if (q->active())
                table::RefreshKeepingPosition(q);
        // Titles are set again after the reload and the footers recomputed, so that they match the
        // rows now shown.
        Labels();
        ComputeTotals();
        return true;
    }
    return false;
}

// Picks the grid from the visible page and, on the movements page, from the inner tab and the
// side: the first tab with side "E" gives DBGridAcc. Other pages, the classifications among them,
// give null.
controls::TCVwwDBGrid* TPegInfoPages::ActiveExportGrid() const
{
    QWidget* page = m_pages->currentWidget();
    if (page == m_infoPage) {
        const bool revenue = m_side == L("E");
        if (PCInformazioni->currentWidget() == TabImpAcc)
            return revenue ? DBGridAcc : DBGridImp;
        return revenue ? DBGridRev : DBGridMan;
    }
    if (page == TbMutui)
        return DBGridMutuiCap;
    if (page == TbDromal)
        return DBGridDromal;
    if (page == TbObiettiviZorak)
        return DBGridObbZorak;
    return nullptr;
}

void TPegInfoPages::showExportMenu(controls::TCVwwDBGrid* grid, const QPoint& at)
{
    QMenu menu(grid);
    menu.setObjectName(L("PMExport"));
    const std::pair<QString, table::GridExportKind> items[] = {
        {tr("Html"), table::GridExportKind::Html}, {tr("Excel"), table::GridExportKind::Slk}, {tr("Testo"), table::GridExportKind::Text}};
    // The init capture copies kind because a structured binding cannot be captured directly in
    // C++17. The grid is looked up when the entry is chosen, and a null one ends the action
    // silently.
    for (const auto& [text, kind] : items)
        menu.addAction(text, this, [this, kind = kind] {
            controls::TCVwwDBGrid* g = ActiveExportGrid();
            if (!g)
                return;
            TDataSet* ds = g->DataSource() ? g->DataSource()->dataSet() : nullptr;
            // An empty list gives a warning instead of an export with no rows.
            if (!HasRows(ds)) {
                ShowMsgDlg(m_ctx.caption(), tr("Dati non trovati"), IconWarning, BtnOk);
                return;
            }
            table::ExportGridNamed(g, kind);
        });
    // The point is relative to the grid's viewport, hence the mapping through it. exec blocks
    // until the menu closes, so the menu can live on the stack.
    menu.exec(grid->viewport()->mapToGlobal(at));
}

} // namespace corvan::budget
