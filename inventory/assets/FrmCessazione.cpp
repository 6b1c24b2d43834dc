/*
 * Runs a two-page dialog that disposes of assets, or prints a list of them, for five kinds of
 * asset. The first page picks the asset states to list; the second picks the kind, searches, ticks
 * rows and holds the disposal's data. Every kind has its own data set, grid and set of ticked
 * keys, all indexed by the same kind number, and the tick boxes are drawn from those key sets
 * rather than from stored data. A disposal sends the ticked keys with the lock stamps they were
 * read with to a stored function and reports the answer row by row. A printout runs the grid's own
 * SQL again, limited to the ticked keys. The constructor builds the pages, and FormShow must
 * follow it to open the lookup lists and show the first page.
 */
#include "inventory/assets/FrmCessazione.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/DataSetModel.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FrmLookUp.h"
#include "inventory/assets/BulkRunReport.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDMPatrimonio.h"
#include "inventory/common/InventorySql.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmDlgAtti.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TemplateReader.h"
#include "platform/report/Value.h"
#include "print/FormTemplates.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "values/MultiLang.h"
#include "values/PackedLines.h"
#include "values/TextHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <utility>

namespace corvan::inventory {

using sql::Joined;

namespace {

// What a kind needs beyond its data set: the column that identifies an asset, used for ticks,
// disposal and printing, and the file of its printed list.
struct KindInfo {
    const char* key;
    const char* templateName;
};

// The position is the kind's number. CurrentKind casts the kind combo's index to Kind, so this
// table, the language and column tables, the grid names and the combo's captions must all keep the
// same order.
const KindInfo kKinds[5] = {
    { "IDBENEMOBILE", "RptCessBM.rtm" },
    { "IDFABBRICATO", "RptCessFabb.rtm" },
    { "IDTERRENO", "RptCessTerr.rtm" },
    { "IDRETEVIARIA", "RptCessRete.rtm" },
    { "IDOPERAPUBBL", "RptCessOpere.rtm" },
};

// The real estate of a kind that a disposal can see: saved assets (no other session's drafts).
QString RealEstateSql(int kind)
{
    // The marker %1 occurs twice and one arg call fills both, so Land starts with "SELECT
    // t.IDTERRENO AS ID, t.IDTERRENO". CODSTATO and IDTIPOBENE are read for the filters, and
    // TMSLOCK because a disposal sends it back with the key.
    const QString head = L("SELECT t.%1 AS ID, t.%1, t.PROGRINVENT, t.MATRICOLA, t.CODSTATO, t.IDTIPOBENE, t.TMSLOCK, ");
    switch (kind) {
    case TFormCessazione::Buildings:
        return head.arg(L("IDFABBRICATO")) + Joined("t", "DESFABBRICATO") + L(", ") + Joined("t", "DENOMINAZ") + L(" FROM PIFABBRICATI t") +
            sql::Separator() + L(" WHERE t.CODSESBOZZA IS NULL");
    case TFormCessazione::Land:
        return head.arg(L("IDTERRENO")) + Joined("t", "DENOMINAZ") + L(", ") + Joined("t", "DESINTESTATARIO") + L(", ") + Joined("t", "DESTERRENO") +
            L(" FROM PITERRENI t") + sql::Separator() + L(" WHERE t.CODSESBOZZA IS NULL");
    // Roads are read from a view, unlike the other three kinds here, because the full road name is
    // not a plain column of one table.
    case TFormCessazione::Roads:
        // the road's name as its register spells it: toponym, street, hamlet and town
        return head.arg(L("IDRETEVIARIA")) + Joined("t", "DESCRVIAESTESA") + L(", ")
            + Joined("t", "DESRETEVIARIA") + L(" FROM VWPIALLRETE t") + sql::Separator()
            + L(" WHERE t.CODSESBOZZA IS NULL");
    // Public works. The constructor asks for kinds from Buildings on, so Movable does not reach
    // this branch; its list comes from the data module.
    default:
        return head.arg(L("IDOPERAPUBBL")) + Joined("t", "DESOPERAPUBBL") + L(", ") + Joined("t", "DENOMINAZ") + L(" FROM PIOPEREPUBBL t") +
            sql::Separator() + L(" WHERE t.CODSESBOZZA IS NULL");
    }
}

// From Buildings on, these are the same columns that RealEstateSql wraps in Joined. A column added
// to one place has to be added to the other.
const QStringList kLanguages[5] = {
    { L("DESBENEMOBILE"), L("DESBMCATEGORIA"), L("DESBMCLASSE") },
    { L("DESFABBRICATO"), L("DENOMINAZ") },
    { L("DENOMINAZ"), L("DESINTESTATARIO"), L("DESTERRENO") },
    { L("DESCRVIAESTESA"), L("DESRETEVIARIA") },
    { L("DESOPERAPUBBL"), L("DENOMINAZ") },
};

// SELECTED has to stay first: the picture handler and the click handler both recognise the tick
// box by column 0, not by field name.
const QStringList kColumns[5] = {
    { L("SELECTED"), L("PROGRINVENT"), L("MATRICOLA"), L("DESBENEMOBILE"), L("DESBMCATEGORIA"), L("DESBMCLASSE"), L("QUANTITA"), L("IMPUNITA"),
        L("IMPTOTALE") },
    { L("SELECTED"), L("PROGRINVENT"), L("MATRICOLA"), L("DESFABBRICATO"), L("DENOMINAZ") },
    { L("SELECTED"), L("PROGRINVENT"), L("MATRICOLA"), L("DENOMINAZ"), L("DESINTESTATARIO") },
    { L("SELECTED"), L("PROGRINVENT"), L("MATRICOLA"), L("DESCRVIAESTESA"), L("DESRETEVIARIA") },
    { L("SELECTED"), L("PROGRINVENT"), L("MATRICOLA"), L("DESOPERAPUBBL"), L("DENOMINAZ") },
};

// The tick box of a row, drawn as the style draws a check box.
QPixmap TickPicture(bool on)
{
    // The two pictures are drawn on first use and then reused, as the grid asks for one whenever
    // it paints a tick cell. Being local to the function, they are also not created before the
    // application object exists.
    static QPixmap pictures[2];
    QPixmap& p = pictures[on ? 1 : 0];
    if (p.isNull()) {
        p = QPixmap(14, 14);
        p.fill(Qt::transparent);
        // The painter lives only inside this block, so it has finished with the pixmap before the
        // pixmap is copied out.
        QPainter painter(&p);
        QStyleOptionButton o;
        o.rect = QRect(0, 0, 14, 14);
        o.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &o, &painter);
    }
    return p;
}

// Takes the finished document in place of the preview window. While it is empty, StampaElenco
// opens the preview.
TFormCessazione::Output g_output;

} // namespace

// Hands back the output that was set before, so that a caller can replace it for a while and then
// restore it.
TFormCessazione::Output TFormCessazione::SetOutput(Output output)
{
    return std::exchange(g_output, std::move(output));
}

// The order matters: data modules first, then the data sets and their sources, then the pages,
// whose grids and combos bind to those sources while they are built. Texts come last, because
// retranslateUi fills in captions of widgets that must already exist.
TFormCessazione::TFormCessazione(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : TInventoryDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint), m_session(session), m_proc(proc)
{
    setObjectName(L("FormCessazione"));
    m_inv = std::make_unique<TDMInventario>(session);
    m_pat = std::make_unique<TDMPatrimonio>(session);
    // The movable list belongs to the data module, while the other four are made below. Only those
    // four get SELECTED added here, so this one must bring the field itself: the handler below
    // writes it for all five kinds.
    m_data[Movable] = m_pat->PIBeniMobCess;
    m_sources[Movable] = m_pat->DSBeniMobCess;
    // The first name is empty because the loop starts at Buildings.
    const char* names[5] = { nullptr, "PIFabbricati", "PITerreni", "PIReteViaria", "PIOperePubbl" };
    for (int k = Buildings; k <= PublicWorks; ++k) {
        m_data[k] = sql::Make(this, session, names[k], RealEstateSql(k), &m_sources[k], kLanguages[k], kKinds[k].key);
        m_data[k]->addCalcField(L("SELECTED"), FieldType::Flag, 1);
    }
    // SELECTED is worked out from the ticked keys whenever a row is calculated, so a tick belongs
    // to an asset and not to a row position. It also means that code changing m_ticked has to call
    // invalidateCalcFields, or the field would keep its former value.
    for (int k = Movable; k <= PublicWorks; ++k)
        m_data[k]->setOnCalcFields([this, k](TDataSet& d) {
            d.fieldByName(L("SELECTED"))->setValue(m_ticked[k].contains(d.fieldByName(L(kKinds[k].key))->asInteger()));
        });
    // the asset types of the kind's group, narrowed on the server
    m_types = sql::Make(this, session, "PITipiBeneCess",
        L("SELECT t.IDTIPOBENE AS ID, t.IDTIPOBENE, t.GRUPPOTIPOBENE, ") + Joined("t", "DESTIPOBENE") + L(" FROM PITIPIBENE t") + sql::Separator() +
            L(" ORDER BY 4"),
        &m_typesSource, { L("DESTIPOBENE") }, "IDTIPOBENE");
    m_deeds = sql::Deeds(this, session, "PIAttiPrCess", &m_deedsSource);
    // Printing has a query of its own, so composing a list does not disturb the rows, search or
    // position of the grid's data set.
    QueryPrn = new TCVOraQuery(session, QString(), this);
    QueryPrn->setObjectName(L("QueryPrn"));

    auto* root = new QVBoxLayout(this);
    WizardPages = Named(new QStackedWidget(this), "WizardPages");
    root->addWidget(WizardPages, 1);
    buildFirstPage();
    buildSecondPage();

    auto* foot = new QHBoxLayout;
    BtnInfo = CommandButton(this, foot, "BtnInfo", QT_TR_NOOP("Informazioni"), tr);
    foot->addStretch();
    BtnAnnulla = CommandButton(this, foot, "BtnAnnulla", QT_TR_NOOP("Annulla"), tr);
    BtnIndietro = CommandButton(this, foot, "BtnIndietro", QT_TR_NOOP("< Indietro"), tr);
    BtnAvanti = CommandButton(this, foot, "BtnAvanti", QT_TR_NOOP("Avanti >"), tr);
    BtnAvanti->setDefault(true);
    BtnFine = CommandButton(this, foot, "BtnFine", QT_TR_NOOP("Fine"), tr);
    root->addLayout(foot);

    connect(BtnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnFine, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnAvanti, &QPushButton::clicked, this, &TFormCessazione::Avanti);
    connect(BtnIndietro, &QPushButton::clicked, this, &TFormCessazione::Indietro);
    retranslateUi();
    forms::ApplySessionLanguage(this);
    resize(1000, 680);
}

TFormCessazione::~TFormCessazione()
{
    // the grids and the movable list outlive this form's members a moment: they stop asking for ticks
    for (int k = Movable; k <= PublicWorks; ++k) {
        // The handler captures this form and reads m_ticked, so it must be gone before the members
        // are destroyed; Qt deletes the child grids only afterwards, in the base class.
        m_grids[k]->Model()->setDecorationHandler({});
        m_grids[k]->SetDataSource(nullptr);
        m_data[k]->setOnCalcFields({});
    }
    for (TCVOraQuery* q : { m_types, m_deeds, QueryPrn })
        q->close();
    // Starts at Buildings because the movable list is the data module's own.
    for (int k = Buildings; k <= PublicWorks; ++k)
        m_data[k]->close();
    // These queries are shared through the general data module and were opened in FormShow. Both
    // the module and a single query may be absent, hence the two checks.
    if (movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance())
        for (TCVOraQuery* q : { dm->CfAtti, dm->CfTipiAtto, dm->CfResponsabili, dm->CfCentriResp })
            if (q)
                q->close();
}

void TFormCessazione::buildFirstPage()
{
    TS1 = Named(new QWidget(WizardPages), "TS1");
    auto* v = new QVBoxLayout(TS1);
    auto* title = TrCaption(Named(new QLabel(TS1), "LblTitolo"), QT_TR_NOOP("Dismissione di beni"), tr);
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    title->setFont(f);
    v->addWidget(title);
    v->addWidget(TrCaption(new QLabel(TS1), QT_TR_NOOP("Scegliere la tipologia dei beni da trattare e premere \"Avanti\"."), tr));
    RGTipo = TrCaption(Named(new QGroupBox(TS1), "RGTipo"), QT_TR_NOOP("Tipologia beni"), tr);
    auto* g = new QVBoxLayout(RGTipo);
    RbTutti = TrCaption(Named(new QRadioButton(RGTipo), "RbTutti"), QT_TR_NOOP("Tutti"), tr);
    RbInAttesa = TrCaption(Named(new QRadioButton(RGTipo), "RbInAttesa"), QT_TR_NOOP("In attesa di cessazione"), tr);
    RbInInventario = TrCaption(Named(new QRadioButton(RGTipo), "RbInInventario"), QT_TR_NOOP("In inventario"), tr);
    for (QRadioButton* b : { RbTutti, RbInAttesa, RbInInventario })
        g->addWidget(b);
    // The initial choice agrees with the last branch of stateFilter, which is also the one used
    // when neither of the other two buttons is checked.
    RbTutti->setChecked(true);
    v->addWidget(RGTipo);
    v->addStretch();
    WizardPages->addWidget(TS1);
}

void TFormCessazione::buildSecondPage()
{
    TS2 = Named(new QWidget(WizardPages), "TS2");
    auto* v = new QVBoxLayout(TS2);
    LbCessaz = Named(new QLabel(TS2), "LbCessaz");
    QFont f = LbCessaz->font();
    f.setBold(true);
    LbCessaz->setFont(f);
    v->addWidget(LbCessaz);

    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(TrCaption(new QLabel(TS2), QT_TR_NOOP("Selezionare il tipo di bene"), tr));
    CBTipoBene = Named(new QComboBox(TS2), "CBTipoBene");
    // The items are added empty to fix their number and order; retranslateUi sets the texts, and
    // does so again on a change of language.
    for (int i = 0; i < 5; ++i)
        CBTipoBene->addItem(QString());
    kindRow->addWidget(CBTipoBene);
    kindRow->addStretch();
    FrmFramLang1 = Named(new forms::TFrmFramLang(TS2), "FrmFramLang1");
    kindRow->addWidget(FrmFramLang1);
    v->addLayout(kindRow);

    auto* search = TrCaption(Named(new QGroupBox(TS2), "GBRicerca"), QT_TR_NOOP("Inserire i dati da ricercare e premere \"Applica Ricerca\""), tr);
    auto* s = new QHBoxLayout(search);
    // Makes a box that takes up to nine digits or nothing. The largest entry, 999999999, fits
    // easily in the 64-bit number ApplicaRicerca converts it to, and an empty box simply adds no
    // condition to the search.
    const auto digits = [&](const char* name) {
        auto* e = Named(new controls::TCVEdit(search), name);
        e->setMaxLength(9);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,9}")), e));
        e->setMaximumWidth(90);
        return e;
    };
    s->addWidget(TrCaption(new QLabel(search), QT_TR_NOOP("Progr."), tr));
    EdtNumFlt = digits("EdtNumFlt");
    s->addWidget(EdtNumFlt);
    s->addWidget(TrCaption(new QLabel(search), QT_TR_NOOP("Cod. Interno"), tr));
    EdtFltMatricola = digits("EdtFltMatricola");
    s->addWidget(EdtFltMatricola);
    s->addWidget(TrCaption(new QLabel(search), QT_TR_NOOP("Tipo Bene"), tr));
    CBTipoBeneFlt = Combo(search, "CBTipoBeneFlt", m_typesSource, "IDTIPOBENE", { L("DESTIPOBENE\t40\t") });
    s->addWidget(CBTipoBeneFlt, 1);
    BtnVisTutti = CommandButton(search, s, "BtnVisTutti", QT_TR_NOOP("Visualizza tutti"), tr);
    BtnVisTutti->setCheckable(true);
    BtnApplica = CommandButton(search, s, "BtnApplica", QT_TR_NOOP("Applica Ricerca"), tr);
    BtnSelTutti = CommandButton(search, s, "BtnSelTutti", QT_TR_NOOP("Seleziona tutti"), tr);
    BtnAnnullaSel = CommandButton(search, s, "BtnAnnullaSel", QT_TR_NOOP("Annulla selezione"), tr);
    v->addWidget(search);

    // one grid at a time: the kind's
    auto* gridPages = Named(new QStackedWidget(TS2), "GridPages");
    v->addWidget(gridPages, 1);
    const char* gridNames[5] = { "DBGridBM", "DBGridFabb", "DBGridTerr", "DBGridRete", "DBGridOpere" };
    // Pointers to the named members, so that one loop can fill both the member and the matching
    // place in m_grids.
    controls::TCVwwDBGrid** grids[5] = { &DBGridBM, &DBGridFabb, &DBGridTerr, &DBGridRete, &DBGridOpere };
    for (int k = Movable; k <= PublicWorks; ++k) {
        auto* grid = Named(new controls::TCVwwDBGrid(TS2), gridNames[k]);
        grid->SetDataSource(m_sources[k]);
        grid->SetColumns(kColumns[k], { 3 });
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        // Supplies the tick box picture for the first column and nothing for the others. The key
        // is read by row number, since the row being painted is usually not the current record; a
        // data set lacking the key field yields no picture.
        grid->Model()->setDecorationHandler([this, k](const TDataSet& d, int row, int column) -> QVariant {
            if (column != 0)
                return {};
            const TField* key = d.findField(L(kKinds[k].key));
            return key ? QVariant(TickPicture(m_ticked[k].contains(d.valueAt(row, key->index()).toLongLong()))) : QVariant();
        });
        // A click on the box asks for the opposite of the present state: if key 42 is in the set,
        // Tick is called with false and removes it. Clicks on other columns leave the ticks alone.
        connect(grid, &QAbstractItemView::clicked, this, [this, k](const QModelIndex& index) {
            if (index.column() == 0)
                Tick(index.row(), !m_ticked[k].contains(m_data[k]->valueAt(index.row(), m_data[k]->fieldByName(L(kKinds[k].key))->index()).toLongLong()));
        });
        gridPages->addWidget(grid);
        m_grids[k] = *grids[k] = grid;
    }
    DBGridBM->SetColumnTitles({ { "SELECTED", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Sel.") },
        { "PROGRINVENT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Progr.") }, { "MATRICOLA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Matr.") },
        { "DESBENEMOBILE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione") },
        { "DESBMCATEGORIA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Categoria") },
        { "DESBMCLASSE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Classe") }, { "QUANTITA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Q.tà Iniz.") },
        { "IMPUNITA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. U.tà") }, { "IMPTOTALE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp.Tot.") } });
    // Texts already marked for translation in the movable grid's titles are given here as plain
    // strings; one mark per text is enough for it to be collected.
    DBGridFabb->SetColumnTitles({ { "SELECTED", "Sel." }, { "PROGRINVENT", "Progr." }, { "MATRICOLA", "Matr." },
        { "DESFABBRICATO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Des. Fabbricato") },
        { "DENOMINAZ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Denominazione") } });
    DBGridTerr->SetColumnTitles({ { "SELECTED", "Sel." }, { "PROGRINVENT", "Progr." }, { "MATRICOLA", "Matr." }, { "DENOMINAZ", "Denominazione" },
        { "DESINTESTATARIO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Intestatario") } });
    DBGridRete->SetColumnTitles({ { "SELECTED", "Sel." }, { "PROGRINVENT", "Progr." }, { "MATRICOLA", "Matr." }, { "DESCRVIAESTESA", "Denominazione" },
        { "DESRETEVIARIA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Des. Rete Viaria") } });
    DBGridOpere->SetColumnTitles({ { "SELECTED", "Sel." }, { "PROGRINVENT", "Progr." }, { "MATRICOLA", "Matr." },
        { "DESOPERAPUBBL", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Des. Opera Pubblica") }, { "DENOMINAZ", "Denominazione" } });

    auto* panels = new QHBoxLayout;
    panels->addWidget(buildMovablePanel(), 1);
    panels->addWidget(buildRealEstatePanel(), 1);
    // The combo starts on movable assets, so their panel is the one shown first; kindChanged swaps
    // the two from then on.
    PnlCessazBI->hide();
    v->addLayout(panels);

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    BtnCessaz = CommandButton(TS2, actions, "BtnCessaz", QT_TR_NOOP("Effettua cessazione"), tr);
    BtnStampaC = CommandButton(TS2, actions, "BtnStampaC", QT_TR_NOOP("Stampa elenco"), tr);
    TrCaption(BtnStampaC, QT_TR_NOOP("Componi stampa con i dati selezionati"), tr, CaptionRole::ToolTip);
    v->addLayout(actions);
    WizardPages->addWidget(TS2);

    // Connected after everything is built. Adding the first item to the combo moves its index from
    // -1 to 0, and kindChanged run at that moment would find neither grids nor panels.
    connect(CBTipoBene, &QComboBox::currentIndexChanged, this, [this] { kindChanged(); });
    connect(BtnApplica, &QPushButton::clicked, this, &TFormCessazione::ApplicaRicerca);
    // Pressed, it reopens the list without search conditions; the state filter is set apart,
    // through setFilter, and is not touched here. The ticks stay as they are. Released, it goes
    // back to the search fields through ApplicaRicerca, which does clear the ticks.
    connect(BtnVisTutti, &QPushButton::toggled, this, [this](bool all) {
        if (!all) {
            ApplicaRicerca();
            return;
        }
        TCVOraQuery* q = m_data[CurrentKind()];
        q->close();
        q->setFilterSql(QString());
        q->open();
    });
    connect(BtnSelTutti, &QPushButton::clicked, this, &TFormCessazione::SelezionaTutti);
    connect(BtnAnnullaSel, &QPushButton::clicked, this, &TFormCessazione::AnnullaSelezione);
    connect(BtnCessaz, &QPushButton::clicked, this, &TFormCessazione::EffettuaCessazione);
    connect(BtnStampaC, &QPushButton::clicked, this, [this] { StampaElenco(); });
}

// Builds the three rows both panels share: reason, date and notes. The widgets come back through
// references to the caller's member pointers, so each panel keeps its own set. Rows 0 to 2 of a
// four-column grid are used here, which is why the link boxes start at row 3.
QGridLayout* TFormCessazione::disposalRows(QGroupBox* panel, controls::TCVEdit*& reason, const char* reasonName, controls::TCVDBLookupCombo*& reasons,
                                           const char* reasonsName, controls::TCVDBDateTime*& date, const char* dateName, controls::TCVMemo*& notes,
                                           const char* notesName)
{
    auto* g = new QGridLayout(panel);
    reason = Named(new controls::TCVEdit(panel), reasonName);
    reason->setMaximumWidth(60);
    reasons = Combo(panel, reasonsName, m_pat->DSMOTIVICESSAZ, "IDMOTIVOCESSAZ", { L("DESMOTIVOCESSAZ\t40\tDescr."), L("IDMOTIVOCESSAZ\t6\tCod.") });
    date = Named(new controls::TCVDBDateTime(panel), dateName);
    date->SetMandatory(true);
    notes = Named(new controls::TCVMemo(panel), notesName);
    notes->SetMultiLanguage(true);
    notes->setMaximumHeight(40);
    g->addWidget(TrCaption(new QLabel(panel), QT_TR_NOOP("Motivo"), tr), 0, 0);
    g->addWidget(reason, 0, 1);
    g->addWidget(reasons, 0, 2, 1, 2);
    g->addWidget(TrCaption(new QLabel(panel), QT_TR_NOOP("Data"), tr), 1, 0);
    g->addWidget(date, 1, 1, 1, 2);
    g->addWidget(TrCaption(new QLabel(panel), QT_TR_NOOP("Note"), tr), 2, 0);
    g->addWidget(notes, 2, 1, 1, 3);
    return g;
}

// Adds a framed row with a link button, a description and a clear button, plus an edit holding the
// linked record's key. The key edit is the one source of truth: the callers connect its
// textChanged to a method that rewrites the description, so choosing or clearing a record only
// needs to set the key.
void TFormCessazione::linkBox(QGroupBox* panel, QGridLayout* g, const char* group, int row, const char* linkName, const char* caption, QPushButton*& link,
                              const char* keyName, controls::TCVEdit*& key, const char* descName, controls::TCVMemo*& desc, const char* clearName,
                              QPushButton*& clear)
{
    auto* box = TrCaption(new QGroupBox(panel), group, tr);
    auto* h = new QHBoxLayout(box);
    link = LookUpLink(box, linkName, caption, tr);
    key = Named(new controls::TCVEdit(box), keyName);
    // Hidden because the key means nothing to the user, but still a real edit, so its change
    // signal can drive the description.
    key->hide();
    desc = Named(new controls::TCVMemo(box), descName);
    desc->setMaximumHeight(34);
    clear = CommandButton(box, clearName, QT_TR_NOOP("Cancella"), tr);
    h->addWidget(link);
    h->addWidget(desc, 1);
    h->addWidget(key);
    h->addWidget(clear);
    g->addWidget(box, row, 0, 1, 4);
}

QWidget* TFormCessazione::buildMovablePanel()
{
    PnlCessazBM = TrCaption(Named(new QGroupBox(TS2), "PnlCessazBM"), QT_TR_NOOP("Dati della cessazione"), tr);
    QGridLayout* g = disposalRows(PnlCessazBM, EdtMotivo, "EdtMotivo", CBMotivo, "CBMotivo", EdtDataCessBM, "EdtDataCessBM", NoteCess, "NoteCess");
    linkBox(PnlCessazBM, g, QT_TR_NOOP("Fattura"), 3, "LbFattCess", QT_TR_NOOP("Fattura"), LbFattCess, "EdtIdFattCess", EdtIdFattCess, "EdtDesFattCess",
            EdtDesFattCess, "BtnDelFattCess", BtnDelFattCess);
    linkBox(PnlCessazBM, g, QT_TR_NOOP("Atto (Delibera/Determina)"), 4, "LblAtto", QT_TR_NOOP("Atto"), LblAtto, "EdtIdAtto", EdtIdAtto, "EdtDesAtto",
            EdtDesAtto, "BtnDelAtto", BtnDelAtto);
    TrCaption(LblAtto, QT_TR_NOOP("Atto con data esecutivita' avvalorata"), tr, CaptionRole::ToolTip);
    g->setColumnStretch(3, 1);
    MirrorCodeAndCombo(this, EdtMotivo, CBMotivo, m_syncing);
    connect(EdtIdAtto, &QLineEdit::textChanged, this, [this] { showAct(); });
    connect(EdtIdFattCess, &QLineEdit::textChanged, this, [this] { showInvoice(); });
    // Emptying the key is enough; its change signal then blanks the description too.
    connect(BtnDelAtto, &QPushButton::clicked, this, [this] { EdtIdAtto->SetText(QString()); });
    connect(BtnDelFattCess, &QPushButton::clicked, this, [this] { EdtIdFattCess->SetText(QString()); });
    // the act is chosen in the acts' own dialog, with its search
    connect(LblAtto, &QPushButton::clicked, this, [this] {
        qint64 act = 0;
        if (movements::TFormDlgAtti::ShowForm(act) == 1 && act > 0)
            EdtIdAtto->SetText(QString::number(act));
    });
    connect(LbFattCess, &QPushButton::clicked, this, [this] {
        table::TPar p;
        p.AddParam(L("EdtIdFattCess"), L("IDFATT"), EdtIdFattCess->GetText().trimmed(), L("INOUT"));
        table::ShowLookUp(this, p, m_inv->DSFatture, windowTitle(), QString());
    });
    return PnlCessazBM;
}

QWidget* TFormCessazione::buildRealEstatePanel()
{
    PnlCessazBI = TrCaption(Named(new QGroupBox(TS2), "PnlCessazBI"), QT_TR_NOOP("Dati della cessazione"), tr);
    QGridLayout* g = disposalRows(PnlCessazBI, EdtMotCess, "EdtMotCess", CmBMotCess, "CmBMotCess", EdtDataCessBI, "EdtDataCessBI", MNoteCess, "MNoteCess");
    linkBox(PnlCessazBI, g, QT_TR_NOOP("Atto di proprietà"), 3, "LbAttoCess", QT_TR_NOOP("Atto"), LbAttoCess, "EdtIdAttoPCess", EdtIdAttoPCess,
            "EdtDesAttoCess", EdtDesAttoCess, "BtnDelAttoCess", BtnDelAttoCess);
    // Read-only in every setting, because dispose sends just the deed's key. The movable panel
    // differs: there the descriptions of act and invoice are sent as well, so FormShow leaves them
    // open for typing where the module is absent.
    EdtDesAttoCess->setReadOnly(true);
    g->setColumnStretch(3, 1);
    MirrorCodeAndCombo(this, EdtMotCess, CmBMotCess, m_syncingBI);
    connect(EdtIdAttoPCess, &QLineEdit::textChanged, this, [this] { showDeed(); });
    connect(BtnDelAttoCess, &QPushButton::clicked, this, [this] { EdtIdAttoPCess->SetText(QString()); });
    connect(LbAttoCess, &QPushButton::clicked, this, [this] {
        // With no deeds to offer, a click on the link does nothing instead of opening an empty
        // lookup.
        if (!openDeeds())
            return;
        table::TPar p;
        p.AddParam(L("EdtIdAttoPCess"), L("IDATTOPROPR"), EdtIdAttoPCess->GetText().trimmed(), L("INOUT"));
        table::ShowLookUp(this, p, m_deedsSource, windowTitle(), QString());
    });
    return PnlCessazBI;
}

// Builds the form on the shared session and procedure, or on null ones when the general data
// module does not exist. FormShow is called by hand before the form is handed over, so a driver
// finds it in the same state as a user would; the driver, when set, takes the place of the modal
// loop.
void TFormCessazione::ShowForm(const QString&, const QString&, const QString&)
{
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    if (dm)
        dm->RipristinaQuery();
    TFormCessazione form(dm ? dm->Session() : nullptr, dm ? dm->Proc() : nullptr);
    form.FormShow();
    if (driver())
        driver()(form);
    else
        form.exec();
}

void TFormCessazione::FormShow()
{
    // Where the acts' module is present, an act is chosen through the link and its description
    // only mirrors the choice. Without it the link is disabled and the description becomes free
    // text. Invoices follow the same rule below.
    const bool acts = DMMain && DMMain->ModuloAttiPresente();
    LblAtto->setEnabled(acts);
    BtnDelAtto->setEnabled(acts);
    EdtDesAtto->setReadOnly(acts);
    const bool invoices = DMMain && DMMain->ModuloFatturePresente();
    LbFattCess->setEnabled(invoices);
    BtnDelFattCess->setEnabled(invoices);
    EdtDesFattCess->setReadOnly(invoices);
    m_pat->PIMOTIVICESSAZ->open();
    m_types->open();
    // Opened here because showInvoice looks descriptions up in this list and leaves the box blank
    // while the list is closed.
    m_inv->CIFatture->open();
    if (movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance())
        for (TCVOraQuery* q : { dm->CfAtti, dm->CfTipiAtto, dm->CfResponsabili, dm->CfCentriResp })
            if (q && !q->active())
                q->open();
    // a language to choose only where the body has two
    FrmFramLang1->setVisible(print::IsInstallazioneBilingue(print::PrintOptions()));
    WizardPages->setCurrentWidget(TS1);
    pageChanged();
    forms::HideWaitFrame();
}

void TFormCessazione::retranslateUi()
{
    RetranslateCaptions(this);
    const char* kinds[5] = { QT_TR_NOOP("Beni Mobili"), QT_TR_NOOP("Fabbricati"), QT_TR_NOOP("Terreni"), QT_TR_NOOP("Rete Viaria"),
        QT_TR_NOOP("Opere Pubbliche") };
    for (int i = 0; i < 5; ++i)
        CBTipoBene->setItemText(i, tr(kinds[i]));
    // The heading repeats the choice made on the first page, so it is set only while the second
    // page is shown. Avanti calls this method after switching pages for that reason.
    if (WizardPages->currentWidget() == TS2) {
        if (RbInAttesa->isChecked())
            LbCessaz->setText(tr("Tipo di beni selezionati : IN ATTESA DI CESSAZIONE"));
        else if (RbInInventario->isChecked())
            LbCessaz->setText(tr("Tipo di beni selezionati : IN INVENTARIO"));
        else
            LbCessaz->setText(tr("Tipo di beni selezionati : TUTTI"));
    }
}

QString TFormCessazione::stateFilter() const
{
    if (RbInAttesa->isChecked())
        return L("( CODSTATO = 'A' )");
    if (RbInInventario->isChecked())
        return L("( CODSTATO = 'I' )");
    return L("( ( CODSTATO = 'I' ) OR ( CODSTATO = 'A' ) )");
}

// An index of -1, a combo with nothing selected, is raised to 0 and read as Movable, so the result
// can be used as an array index without a check.
TFormCessazione::Kind TFormCessazione::CurrentKind() const { return Kind(qBound(0, CBTipoBene->currentIndex(), 4)); }

// Works from the first page only; a call from the second page changes nothing. The page left is
// pushed on the history, which Indietro pops and which decides whether the back button is enabled.
void TFormCessazione::Avanti()
{
    if (WizardPages->currentWidget() != TS1)
        return;
    m_history.push_back(TS1);
    WizardPages->setCurrentWidget(TS2);
    retranslateUi();
    pageChanged();
}

void TFormCessazione::Indietro()
{
    if (m_history.empty())
        return;
    WizardPages->setCurrentWidget(m_history.back());
    m_history.pop_back();
    pageChanged();
}

// Sets the buttons for the page just shown: cancelling is possible on the first page, finishing on
// the second. Entering the second page also applies the state filter, shows the current kind and
// drops its ticks, since the choice of states may have changed.
void TFormCessazione::pageChanged()
{
    const bool first = WizardPages->currentWidget() == TS1;
    BtnAvanti->setEnabled(first);
    BtnAnnulla->setEnabled(first);
    BtnFine->setEnabled(!first);
    BtnIndietro->setEnabled(!m_history.empty());
    if (first)
        return;
    // All five sets get the filter now, so that a later change of kind needs no thought for the
    // state chosen on the first page.
    for (TCVOraQuery* q : m_data) {
        q->setFilter(stateFilter());
        q->setFiltered(true);
    }
    kindChanged();
    AnnullaSelezione();
}

// Brings panel, grid and type list into line with the combo. Search fields and ticks are not
// touched, so each kind keeps its own ticks while the user moves between kinds.
void TFormCessazione::kindChanged()
{
    const Kind kind = CurrentKind();
    PnlCessazBM->setVisible(kind == Movable);
    PnlCessazBI->setVisible(kind != Movable);
    // Adding a grid to the stacked widget made that widget its parent, so the stack is found from
    // the grid and needs no member of its own.
    if (auto* pages = qobject_cast<QStackedWidget*>(m_grids[kind]->parentWidget()))
        pages->setCurrentWidget(m_grids[kind]);
    m_types->close();
    // Only two groups exist for this filter: BM for movable assets and BI for the four real estate
    // kinds together. The set is closed first and reopened so that the new condition reaches the
    // server.
    m_types->setFilterSql(kind == Movable ? L("GRUPPOTIPOBENE = 'BM'") : L("GRUPPOTIPOBENE = 'BI'"));
    m_types->open();
    // A kind is read the first time it is shown. Later it stays open, so returning to it finds the
    // previous search result.
    if (!m_data[kind]->active())
        m_data[kind]->open();
}

// Builds a condition from each filled field and reopens the current kind. With number 12 and type
// 3 the filter is "PROGRINVENT = :pProgrFlt and IDTIPOBENE = :pTipoFlt"; with no field filled it
// is empty and the list is limited by state alone.
void TFormCessazione::ApplicaRicerca()
{
    TCVOraQuery* q = m_data[CurrentKind()];
    const QString number = EdtNumFlt->GetText().trimmed(), code = EdtFltMatricola->GetText().trimmed(),
                  type = CBTipoBeneFlt->LookupValue().trimmed();
    // the values go as parameters; the internal code is text and compared as text
    QStringList conditions;
    if (!number.isEmpty())
        conditions << L("PROGRINVENT = :pProgrFlt");
    if (!type.isEmpty())
        conditions << L("IDTIPOBENE = :pTipoFlt");
    if (!code.isEmpty())
        conditions << L("MATRICOLA = :pMatricolaFlt");
    q->close();
    q->setFilterSql(conditions.join(L(" and ")));
    // A value is set only where its condition was added, as the parameter exists in the statement
    // only then. This has to come after setFilterSql and before open.
    if (!number.isEmpty())
        q->paramByName(L("pProgrFlt")).setValue(number.toLongLong());
    if (!type.isEmpty())
        q->paramByName(L("pTipoFlt")).setValue(type.toLongLong());
    if (!code.isEmpty())
        q->paramByName(L("pMatricolaFlt")).setValue(code);
    q->open();
    AnnullaSelezione();
}

// Ticks or unticks the asset shown in a fetched row of the current kind; a closed set or a row out
// of range is ignored. The set keeps the asset's key, so ticking twice has no further effect.
void TFormCessazione::Tick(int row, bool on)
{
    const Kind k = CurrentKind();
    TCVOraQuery* q = m_data[k];
    if (!q->active() || row < 0 || row >= q->fetchedRecordCount())
        return;
    const qint64 key = q->valueAt(row, q->fieldByName(L(kKinds[k].key))->index()).toLongLong();
    if (on)
        m_ticked[k].insert(key);
    else
        m_ticked[k].remove(key);
    // The set changed behind the data set's back, so the calculated field must be invalidated and
    // the grid told to repaint.
    q->invalidateCalcFields();
    m_grids[k]->viewport()->update();
}

// Adds the listed rows to the ticks already there. Only the current kind is affected, and only
// what the present search and state filter let through.
void TFormCessazione::SelezionaTutti()
{
    const Kind k = CurrentKind();
    TCVOraQuery* q = m_data[k];
    if (!q->active())
        return;
    q->recordCount(); // every row read
    // Rows arrive in portions and fetchedRecordCount covers those received so far, so the loop
    // below would miss the rest if reading stopped early.
    while (q->fetchMore() > 0) { }
    for (int row = 0; row < q->fetchedRecordCount(); ++row)
        m_ticked[k].insert(q->valueAt(row, q->fieldByName(L(kKinds[k].key))->index()).toLongLong());
    q->invalidateCalcFields();
    m_grids[k]->viewport()->update();
}

void TFormCessazione::AnnullaSelezione()
{
    const Kind k = CurrentKind();
    m_ticked[k].clear();
    m_data[k]->invalidateCalcFields();
    m_grids[k]->viewport()->update();
}

// The ticked keys in the grid's order (rows that a new search hid no longer count).
QStringList TFormCessazione::TickedKeys() const
{
    const Kind k = CurrentKind();
    TCVOraQuery* q = m_data[k];
    QStringList keys;
    if (!q->active())
        return keys;
    const int column = q->fieldByName(L(kKinds[k].key))->index();
    for (int row = 0; row < q->fetchedRecordCount(); ++row)
        if (const qint64 key = q->valueAt(row, column).toLongLong(); m_ticked[k].contains(key))
            keys << QString::number(key);
    return keys;
}

void TFormCessazione::showAct()
{
    EdtDesAtto->SetMLText(ActDescription(EdtIdAtto->GetText()));
}

// Blanks the description first, so an empty key, a closed list or a key not found all end with an
// empty box rather than the previous invoice's text.
void TFormCessazione::showInvoice()
{
    EdtDesFattCess->SetMLText(QString());
    const QString key = EdtIdFattCess->GetText().trimmed();
    if (key.isEmpty() || !m_inv->CIFatture->active())
        return;
    if (m_inv->CIFatture->locate(L("IDFATT"), key.toLongLong()))
        EdtDesFattCess->SetMLText(m_inv->CIFatture->fieldByName(L("DESFATT"))->asString());
}

// Same pattern as showInvoice, but the deeds are opened on demand. The text is composed from the
// record, so deed number 15 reads "N° 15 del", then its date, type and subject.
void TFormCessazione::showDeed()
{
    EdtDesAttoCess->SetMLText(QString());
    const QString key = EdtIdAttoPCess->GetText().trimmed();
    if (key.isEmpty() || !openDeeds() || !m_deeds->locate(L("IDATTOPROPR"), key.toLongLong()))
        return;
    const auto shown = [this](const char* f) { return table::Shown(m_deeds, f); };
    EdtDesAttoCess->SetMLText(tr("N° ") + shown("NUMATTOPROPR") + tr(" del ") + shown("DTAATTOPROPR") + tr(" Tipo : ") + shown("DESTIPOATTOPR") +
        tr(" Oggetto : ") + shown("OGGETTO"));
}

// The deeds are read when first needed: a body without the deeds' register has none to offer.
bool TFormCessazione::openDeeds()
{
    if (m_deeds->active())
        return true;
    // A failure to open is treated as having no deeds, not as an error to show. The set stays
    // inactive, so the next call tries again.
    try {
        m_deeds->open();
    } catch (const std::exception&) {
        return false;
    }
    return m_deeds->active();
}

// Sends one block of assets to the server in a single call. The list alternates key and stamp, so
// 400 strings stand for 200 assets. Returns one text per asset in the order sent, empty where the
// disposal succeeded, or nothing at all when the call failed or the answer cannot be matched to
// the assets.
std::optional<QStringList> TFormCessazione::dispose(Kind kind, const QStringList& keysAndStamps, bool endDates)
{
    // the disposal's arguments with the asset's slot left for the server to fill
    QStringList args;
    if (kind == Movable) {
        // The server reads these by position: ten entries for a movable asset, with the notes
        // last.
        args = { QString(), QString(), L("F"), CBMotivo->LookupValue(), BlankEmptyDate(EdtDataCessBM->GetText()), EdtIdFattCess->GetText().trimmed(),
            EdtDesFattCess->GetMLText().trimmed(), EdtIdAtto->GetText().trimmed(), EdtDesAtto->GetMLText().trimmed(), NoteCess->GetMLText().trimmed() };
    } else {
        // Nine entries for real estate: four blanks instead of two before the flag, and the notes
        // ahead of the deed's key. The order differs from the movable one, so a change to either
        // list must be matched on the server separately.
        args = { QString(), QString(), QString(), QString() };
        args << L("F") << CmBMotCess->LookupValue() << BlankEmptyDate(EdtDataCessBI->GetText()) << MNoteCess->GetMLText().trimmed()
             << EdtIdAttoPCess->GetText().trimmed();
    }
    const PackedLines assets = PackLines(keysAndStamps), disposal = PackLines(args);
    // Nine arguments, counted from 0. Entry 5 is the end date, left empty when the user declined
    // to close the linked records. The question marks at 7 and 8 are the places where the answer's
    // text and lengths come back, and they are read by those numbers below.
    QStringList call { QString::number(int(kind)), assets.text, assets.lengths, disposal.text, disposal.lengths,
        endDates ? BlankEmptyDate((kind == Movable ? EdtDataCessBM : EdtDataCessBI)->GetText()) : QString(), GetSessionCode(), L("?"), L("?") };
    if (!CallStoredFunction(m_proc, L("PkInventario"), L("fnCessazioneBeni"), call))
        return std::nullopt;
    std::optional<QStringList> outcome = UnpackLines(call.value(7), call.value(8));
    // An answer of a different length could not be paired with the rows, and a refusal might be
    // shown against the wrong asset, so it counts as a failed call.
    if (!outcome || outcome->size() != keysAndStamps.size() / 2)
        return std::nullopt;
    return outcome;
}

// Disposes of the ticked assets of the current kind: checks the input, asks about end dates,
// copies what it needs from the rows, sends them in blocks, then reports and rereads the list.
void TFormCessazione::EffettuaCessazione()
{
    const Kind kind = CurrentKind();
    TCVOraQuery* q = m_data[kind];
    const controls::TCVDBDateTime* date = kind == Movable ? EdtDataCessBM : EdtDataCessBI;
    // Counts ticks on listed rows only, so ticks left on assets that a search has hidden do not
    // start a run.
    if (TickedKeys().isEmpty() || date->IsEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return;
    }
    const QString question = kind == Movable
        ? tr("Impostare in automatico, con la Data Cessazione, la Data Fine in Consegnatario e Localizzazione?")
        : tr("Impostare in automatico, con la Data Cessazione, la Data Fine in Consegnatario, Catasto Urbano e Catasto Terreni?");
    // Anything but an explicit yes, such as closing the question, leaves the end dates alone.
    const bool endDates = ShowMsgDlg(windowTitle(), question, IconWarning, BtnSi | BtnNo) == ResultYes;

    // the rows' numbers and stamps as read, before anything changes
    struct Row {
        QString key, number, stamp;
    };
    // A copy in grid order. The report is written from it after the calls, so it does not depend
    // on what the data set holds by then.
    std::vector<Row> rows;
    const int keyColumn = q->fieldByName(L(kKinds[kind].key))->index(), numberColumn = q->fieldByName(L("PROGRINVENT"))->index(),
              stampColumn = q->fieldByName(L("TMSLOCK"))->index();
    for (int row = 0; row < q->fetchedRecordCount(); ++row)
        if (m_ticked[kind].contains(q->valueAt(row, keyColumn).toLongLong()))
            rows.push_back({ q->valueAt(row, keyColumn).toString(), q->valueAt(row, numberColumn).toString(), q->valueAt(row, stampColumn).toString() });

    // Keeps the user from changing ticks in this grid while the run is going on; enabled again
    // once the results are gathered.
    m_grids[kind]->setEnabled(false);
    // without the stamp it was read with, a lock would not protect the row: such rows are not sent
    QStringList sent;
    for (const Row& r : rows)
        if (!r.stamp.trimmed().isEmpty())
            sent << r.key << r.stamp;
    // in blocks, each a transaction of its own: PostgreSQL's reads of the lock and disposal tables meet
    // every row a transaction has written and removed until it ends, so one run in one would grow with
    // its square
    constexpr qsizetype block = 2 * 200;
    std::optional<QStringList> outcome = QStringList();
    // The step is even, so a key is not parted from its stamp. With 450 assets the list has 900
    // strings and the blocks start at 0, 400 and 800, the last one holding 50 assets.
    for (qsizetype at = 0; at < sent.size() && outcome; at += block) {
        const std::optional<QStringList> part = dispose(kind, sent.mid(at, block), endDates);
        if (part)
            *outcome << *part;
        else
            outcome.reset();
    }
    TBulkRunReport run;
    // Position in the answers, not in the rows: it moves on only for rows that were sent. If the
    // second of three rows has no stamp, the first takes answer 0 and the third answer 1.
    qsizetype at = 0;
    for (const Row& r : rows) {
        run.BeginRow(tr("Progr. %1 (codice %2)").arg(r.number, r.key));
        if (r.stamp.trimmed().isEmpty()) {
            run.Refuse(tr("manca il riferimento TMSLOCK letto dai dati"));
            continue;
        }
        const QString why = outcome ? outcome->value(at++) : tr("cessione non eseguita");
        // An empty text is the server's sign of success. Otherwise it is the reason for the
        // refusal, with line breaks and repeated spaces reduced to single spaces so that it fits
        // one report entry.
        if (why.isEmpty())
            run.Done();
        else
            run.Refuse(why.simplified());
    }
    m_grids[kind]->setEnabled(true);
    // Ticks go before the refresh, so the reread rows appear unticked. The refresh also fetches
    // current TMSLOCK values, which the next run has to send.
    m_ticked[kind].clear();
    q->refresh();
    q->invalidateCalcFields();
    run.Show(windowTitle(), tr("Beni ceduti:"), tr("Beni non ceduti:"));
}

QChar TFormCessazione::ListLanguage() const
{
    // the frame's choice in a bilingual body, the session's language in a one-language one
    if (print::IsInstallazioneBilingue(print::PrintOptions()))
        return print::PrintLanguageOf(FrmFramLang1);
    // Without a session the digit falls back to 0.
    return m_session ? CurrentLanguageDigit(m_session->multiLangOrd()) : QLatin1Char('0');
}

// Composes the list of ticked assets and passes it to the output or the preview. Returns an empty
// pointer when nothing is ticked, the query finds no row, the template cannot be loaded or the
// report fails; the last two also show a message.
std::shared_ptr<report::Document> TFormCessazione::StampaElenco()
{
    const Kind kind = CurrentKind();
    const QStringList keys = TickedKeys();
    if (keys.isEmpty())
        return {};
    TCVOraQuery* data = m_data[kind];
    QueryPrn->close();
    // Starts from the grid's statement, so the report gets the same columns. The key condition is
    // then added: ticked land 7 and 9 gives "IDTERRENO IN (7,9)". The list is known not to be
    // empty here, which matters because an empty IN () is not valid SQL.
    QueryPrn->setSql(data->sql());
    // the keys come from the grid's own rows: whole numbers
    QueryPrn->addWhereCondition(L(kKinds[kind].key) + L(" IN (") + keys.join(L(",")) + L(")"));
    // The statement text alone does not say which columns hold several languages, so that list and
    // the key field are copied over separately.
    QueryPrn->setMultiLanguageFields(data->multiLanguageFields());
    QueryPrn->setKeyFields(L(kKinds[kind].key));
    // Only the movable list has these two amounts; the real estate statements do not select them.
    for (const char* amount : { "IMPUNITA", "IMPTOTALE" })
        if (kind == Movable)
            QueryPrn->setColumnType(L(amount), FieldType::Amount);
    QueryPrn->open();
    if (QueryPrn->isEmpty())
        return {};
    const print::OptionSource& options = print::PrintOptions();
    // A language set in PrintLanguage wins; a null character means none was set, and ListLanguage
    // decides.
    const print::LanguageMenu menu
        = print::LanguageMenu::forLanguage(PrintLanguage.isNull() ? ListLanguage() : PrintLanguage);
    const QString file = L(kKinds[kind].templateName);
    const QString path = print::TemplatePath(options, file, &menu, false, false);
    // A template that was not found is turned into the same kind of result as one that failed to
    // load, so the check below handles both with one message.
    report::TemplateResult t = path.isEmpty() ? report::TemplateResult { nullptr, print::TemplateNotFoundText(options, file, &menu, false, false) }
                                              : report::loadTemplate(path);
    if (!t) {
        ShowMsgDlg(windowTitle(), t.error, IconError, BtnOk);
        return {};
    }
    const bool movable = kind == Movable;
    // Fills a text by component name and quietly skips a name the template lacks, so a template
    // may leave out fields it does not want to print.
    const auto set = [&](const char* name, const QString& text) {
        if (report::Component* c = t.report->component(L(name)))
            c->text = text;
    };
    set("DataBM", (movable ? EdtDataCessBM : EdtDataCessBI)->GetText());
    set("MotivoBM", (movable ? CBMotivo : CmBMotCess)->currentText());
    set("AttoBM", (movable ? EdtDesAtto : EdtDesAttoCess)->GetLanguageText());
    // Real estate disposals have no invoice, so the component keeps whatever text the template
    // gives it.
    if (movable)
        set("FatturaBM", EdtDesFattCess->GetLanguageText());
    set("NoteBM", (movable ? NoteCess : MNoteCess)->GetLanguageText());
    report::BlankCurrencySymbol noCurrencySign;
    // Declared before the runner, which is given its address, so it is destroyed after the runner.
    // The name is how the template refers to its rows.
    report::DataSetPipeline rows(L("DBPipeline"), QueryPrn);
    report::ReportRunner runner(t.report);
    runner.setPipeline(&rows);
    report::RunResult r = runner.run();
    if (!r) {
        ShowMsgDlg(windowTitle(), r.error, IconError, BtnOk);
        return {};
    }
    // Either way the caller also gets the document, so it can be used further after being shown or
    // handed on.
    if (g_output)
        g_output(r.document);
    else
        report::showPreview(r.document, this);
    return r.document;
}

// Has to run once before the command can be used: it ties the command's name to ShowForm, which
// does its work modally and so has no value to return.
void RegisterDisposalForms()
{
    CommandDispatcher::instance().RegisterShowForm(L("TFormCessazione.ShowForm"), [](const ShowFormArgs& a) {
        TFormCessazione::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
}

} // namespace corvan::inventory
