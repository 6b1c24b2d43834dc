/*
 * Builds a page for finding a movement in a list and shows the chosen one in a read-only header.
 * The constructor creates the widgets once, taking object names and optional parts from Names; the
 * texts that depend on the kind of movement stay blank until SetMovementCaptions is called.
 * SearchCondition turns the typed filters into a condition for the owner's query, and ShowRow
 * copies the current row of the resulting data set into the header or switches to the empty panel.
 * No signals are connected here, so the owner calls both at the right moments. The look-ups draw
 * on the data sets of the shared TDMGestGenerale.
 */
#include "movements/MovementChoicePage.h"

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/table/DialogHelpers.h"
#include "movements/DMGestGenerale.h"
#include "values/Formats.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::movements {

using namespace table;

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
} // namespace

// The result is a temporary: constData() on it is valid only to the end of the calling expression,
// so do not keep that pointer.
QByteArray TMovementChoicePage::name(const char* before) const { return QByteArray(before) + m_names.movement; }

// m_names copies the struct but not the strings, so these must outlive the page, as literals do.
// Apart from the two flags, each name is used unchecked.
TMovementChoicePage::TMovementChoicePage(const Names& names, TDataSource* years, QWidget* parent) : QWidget(parent), m_names(names)
{
    setObjectName(QString::fromLatin1(name("PChoice")));
    const TrFunction t = &TMovementChoicePage::tr;
    // May be null, here and in ShowRow; the three look-ups are then built without a data source.
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    GBHead = Named(new QGroupBox(this), "GBHead");
    auto* head = new QVBoxLayout(GBHead);

    auto* year = new QHBoxLayout;
    LblEser = NewLabel(GBHead, "LblEser");
    DBLKEser = Combo(GBHead, "DBLKEser", years, "ESER", {L("ESER\t6\tEsercizio")});
    DBLKEser->setMaximumWidth(120);
    year->addWidget(LblEser);
    year->addWidget(DBLKEser);
    year->addStretch();
    BtnViewAll = TrCaption(Named(new QToolButton(GBHead), "BtnViewAll"), QT_TR_NOOP("Visualizza tutti"), t);
    BtnViewAll->setCheckable(true);
    BtnViewAll->setToolButtonStyle(Qt::ToolButtonTextOnly);
    year->addWidget(BtnViewAll);
    head->addLayout(year);

    auto* middle = new QHBoxLayout;
    Tabs = Named(new QTabWidget(GBHead), names.tabs);
    TreePage = Named(new QWidget(Tabs), names.treePage);
    m_treeLayout = new QVBoxLayout(TreePage);
    Tree = Named(new controls::TCVDBTreeView(TreePage), names.tree);
    Tree->setHeaderHidden(true);
    m_treeLayout->addWidget(Tree, 1);
    // The tab has no text yet; retranslateUi finds it again through TreePage and fills it in.
    Tabs->addTab(TreePage, QString());
    Tabs->setMaximumWidth(320);
    middle->addWidget(Tabs);

    auto* list = new QVBoxLayout;
    GBRicerca = TrCaption(Named(new QGroupBox(GBHead), "GBRicerca"), QT_TR_NOOP(" Ricerca "), t);
    auto* search = new QHBoxLayout(GBRicerca);
    auto* lnum = TrCaption(NewLabel(GBRicerca, "LNumFlt"), QT_TR_NOOP("Numero"), t);
    EdtNumFlt = Named(new controls::TCVEdit(GBRicerca), names.number);
    EdtNumFlt->SetEditMask(L("999999999"));
    EdtNumFlt->setMaxLength(9);
    EdtNumFlt->setMaximumWidth(90);
    auto* ldata = TrCaption(NewLabel(GBRicerca, "LDataFlt"), QT_TR_NOOP("Data"), t);
    EdtDataFlt = Named(new controls::TCVDBDateTime(GBRicerca), "EdtDataFlt");
    for (QWidget* w : std::initializer_list<QWidget*>{lnum, EdtNumFlt, ldata, EdtDataFlt})
        search->addWidget(w);
    // Without this flag EdtImpFlt and BtnRicerca stay null. It is tested twice because the amount
    // goes before the stretch, next to the other filters, and the button after it, at the right
    // end.
    if (names.amountSearch) {
        auto* limp = TrCaption(NewLabel(GBRicerca, "LImpFlt"), QT_TR_NOOP("Importo"), t);
        EdtImpFlt = Named(new controls::TCVCurrencyEdit(GBRicerca), "EdtImpLiq");
        EdtImpFlt->setMaximumWidth(130);
        search->addWidget(limp);
        search->addWidget(EdtImpFlt);
    }
    search->addStretch();
    if (names.amountSearch) {
        BtnRicerca = TrCaption(Named(new QPushButton(GBRicerca), "BtnRicerca"), QT_TR_NOOP("Applica Ricerca"), t);
        search->addWidget(BtnRicerca);
    }
    list->addWidget(GBRicerca);
    Grid = Named(new controls::TCVwwDBGrid(GBHead), names.grid);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setMinimumHeight(140);
    list->addWidget(Grid, 1);
    middle->addLayout(list, 1);
    head->addLayout(middle, 1);
    col->addWidget(GBHead, 1);

    // the row chosen, read-only; the panel stands in its place while there is none
    PShown = Named(new QStackedWidget(this), "PShown");
    GBShown = Named(new QGroupBox(PShown), name("GB").constData());
    auto* s = new QGridLayout(GBShown);
    const auto caption = [this, t](const char* text) { return TrCaption(new QLabel(GBShown), text, t); };
    DBEser = NewLabel(GBShown, name("DBEser").constData());
    DBNum = NewLabel(GBShown, name("DBNum").constData());
    DBData = NewLabel(GBShown, name("DBData").constData());
    DBImp = NewLabel(GBShown, name("DBImp").constData());
    DBAtto = Named(new controls::TCVMemo(GBShown), name("DBAtto").constData());
    DBOggetto = Named(new controls::TCVMemo(GBShown), name("DBOggetto").constData());
    for (controls::TCVMemo* m : {DBAtto, DBOggetto}) {
        m->SetMultiLanguage(true);
        m->setReadOnly(true);
        m->setMaximumHeight(40);
    }
    DBLkCdR = Combo(GBShown, names.centre, dm ? dm->DSCentriResp : nullptr, "NUMCDR", {L("DESCDR\t40\tCentro")});
    DBLkResp = Combo(GBShown, names.manager, dm ? dm->DSResponsabili : nullptr, "CODRESP", {L("DESRESP\t40\tResponsabile")});
    DBLkCap = Combo(GBShown, names.chapter, dm ? dm->DSCapitoliPeg : nullptr, "IDCAPITOLO",
                    {L("CAP\t6\tCap."), L("ART\t4\tArt."), L("DESANAGRCAP\t40\tDescrizione")});
    // Disabled for the user only; ShowRow still sets their values from code.
    for (QWidget* w : std::initializer_list<QWidget*>{DBLkCdR, DBLkResp, DBLkCap})
        w->setEnabled(false);
    s->addWidget(caption(QT_TR_NOOP("Esercizio :")), 0, 0);
    s->addWidget(DBEser, 0, 1);
    s->addWidget(caption(QT_TR_NOOP("Numero :")), 0, 2);
    s->addWidget(DBNum, 0, 3);
    s->addWidget(caption(QT_TR_NOOP("Data :")), 0, 4);
    s->addWidget(DBData, 0, 5);
    s->addWidget(caption(QT_TR_NOOP("Importo :")), 0, 6);
    s->addWidget(DBImp, 0, 7);
    if (names.destined) {
        DBImpDest = NewLabel(GBShown, name("DBImpDest").constData());
        s->addWidget(caption(QT_TR_NOOP("Importo destinato :")), 0, 8);
        s->addWidget(DBImpDest, 0, 9);
    }
    // Number of columns a field spans from column 1 to the last one. Without the destined amount
    // the last is 7, with it 9. The manager starts at column 5, so it spans span - 4: 3 columns (5
    // to 7) or 5 (5 to 9).
    const int span = names.destined ? 9 : 7;
    s->addWidget(caption(QT_TR_NOOP("Atto")), 1, 0);
    s->addWidget(DBAtto, 1, 1, 1, span);
    s->addWidget(caption(QT_TR_NOOP("Oggetto")), 2, 0);
    s->addWidget(DBOggetto, 2, 1, 1, span);
    s->addWidget(caption(QT_TR_NOOP("Centro :")), 3, 0);
    s->addWidget(DBLkCdR, 3, 1, 1, 3);
    s->addWidget(caption(QT_TR_NOOP("Resp. :")), 3, 4);
    s->addWidget(DBLkResp, 3, 5, 1, span - 4);
    s->addWidget(caption(QT_TR_NOOP("Capitolo :")), 4, 0);
    s->addWidget(DBLkCap, 4, 1, 1, span);
    s->setColumnStretch(span, 1);
    PnlEmpty = NewLabel(PShown, "PnlEmpty");
    PnlEmpty->setAlignment(Qt::AlignCenter);
    PnlEmpty->setStyleSheet(L("font-weight: bold; color: #000080;"));
    PShown->addWidget(GBShown);
    PShown->addWidget(PnlEmpty);
    // A stack shows the first widget added, here GBShown, so the empty panel is selected until
    // ShowRow finds a row.
    PShown->setCurrentWidget(PnlEmpty);
    col->addWidget(PShown);
}

TMovementChoicePage::~TMovementChoicePage() = default;

// The texts are stored and shown as given. After a language change the owner has to pass them
// again, since changeEvent renews only the captions registered through TrCaption.
void TMovementChoicePage::SetMovementCaptions(const QString& title, const QString& year, const QString& treeTitle,
                                              const QString& emptyFirst, const QString& emptySecond)
{
    m_title = title;
    m_year = year;
    m_treeTitle = treeTitle;
    m_emptyFirst = emptyFirst;
    m_emptySecond = emptySecond;
    retranslateUi();
}

void TMovementChoicePage::retranslateUi()
{
    RetranslateCaptions(this);
    GBHead->setTitle(m_title);
    LblEser->setText(m_year);
    Tabs->setTabText(Tabs->indexOf(TreePage), m_treeTitle);
    PnlEmpty->setText(m_emptyFirst + L("\n") + m_emptySecond);
}

void TMovementChoicePage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        RetranslateCaptions(this);
    QWidget::changeEvent(event);
}

// The column names go into the condition's text as they are, so pass fixed names, not typed input;
// the typed values are bound. The amount filter is not read here.
BoundCondition TMovementChoicePage::SearchCondition(const QString& numberColumn, const QString& dateColumn) const
{
    BoundCondition c;
    bool digits = false;
    // Empty text fails to convert and leaves digits false, so no number condition is added; " 125
    // " is trimmed and binds 125, and 0 counts as a number.
    const qlonglong n = EdtNumFlt->GetText().trimmed().toLongLong(&digits);
    if (digits) {
        c.add(numberColumn + L(" = :FLTNUM"));
        c.bind(L("FLTNUM"), n);
    }
    if (!EdtDataFlt->IsEmpty()) {
        c.add(dateColumn + L(" = :FLTDATA"));
        c.bind(L("FLTDATA"), EdtDataFlt->Date().toString(Qt::ISODate));
    }
    return c;
}

bool TMovementChoicePage::ShowRow(TDataSet* rows, const Columns& columns)
{
    // The order matters: each test relies on the one before. When any is false, no field below is
    // read, so rows may be null.
    const bool any = rows && rows->active() && !rows->isEmpty();
    // The cast gives both branches one type; QGroupBox* and QLabel* do not convert to each other.
    PShown->setCurrentWidget(any ? static_cast<QWidget*>(GBShown) : PnlEmpty);
    DBEser->setText(any ? Field(rows, columns.year) : QString());
    DBNum->setText(any ? Field(rows, columns.number) : QString());
    DBData->setText(any ? Shown(rows, columns.date) : QString());
    DBImp->setText(any ? FormatCurrency(AmountOf(rows, columns.amount)) : QString());
    // Both the label and the column are optional: no label without Names::destined, and an empty
    // text when columns.destined is null.
    if (DBImpDest)
        DBImpDest->setText(any && columns.destined ? FormatCurrency(AmountOf(rows, columns.destined)) : QString());
    DBAtto->SetMLText(any ? Field(rows, "DESESTESA") : QString());
    DBOggetto->SetMLText(any ? Field(rows, "OGGETTO") : QString());
    DBLkCdR->SetLookupValue(any ? Field(rows, "NUMCDR") : QString());
    // the managers listed are those of the current centre: the row's centre first
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    if (any && dm) {
        // The data set must be open before locate. This moves the current row of a data set shared
        // through the singleton, so its other users see the move too.
        OpenIfClosed(dm->CfCentriResp);
        dm->CfCentriResp->locate(L("NUMCDR"), Field(rows, "NUMCDR"));
    }
    DBLkResp->SetLookupValue(any ? Field(rows, "CODRESP") : QString());
    DBLkCap->SetLookupValue(any ? Field(rows, "IDCAPITOLO") : QString());
    return any;
}

} // namespace corvan::movements
