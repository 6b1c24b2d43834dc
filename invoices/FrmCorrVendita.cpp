/*
 * Shows a month of daily takings split by VAT rate, and lets the user edit the entries behind one
 * day and rate. TFormCorrVendita has the database fill CICORRISPERALIQ with the session's work
 * rows for a section, month and year, builds the grid columns from the first row, and sums the
 * footer in a query. A double click on an amount locks the section, runs TFormCorrDett on the
 * entries of that day, releases the lock and loads the month again. m_filled and m_filledSection
 * remember what was loaded, so that it is emptied before the next load and on closing. In both
 * dialogs the mode text decides which controls are enabled.
 */
#include "invoices/FrmCorrVendita.h"

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "core/data/DataSetModel.h"
#include "core/data/SharedSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FrmLookUp.h"
#include "core/table/GridColours.h"
#include "core/table/Permissions.h"
#include "core/table/RightsPanel.h"
#include "database/invoices/DailyTakingsCalls.h"
#include "database/invoices/VatTableCalls.h"
#include "invoices/DMIva.h"
#include "invoices/VatMiscForms.h"
#include "invoices/VatTableForms.h"
#include "values/Formats.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace corvan::invoices {

namespace {

QString L(const char* s)
{
    return QString::fromUtf8(s);
}
// Number of rate slots in a work row. It drives the SELECT, the totals query and the column order,
// so these three agree as long as they loop to this value.
constexpr int kSlots = 10;

// The position is the month number less one, which CaricaCorrispettivi and ShowListedMonth rely
// on. The texts are marked for translation here and translated in retranslateUi.
const char* const kMonths[] = {QT_TRANSLATE_NOOP("corvan::invoices::TFormCorrVendita", "Gennaio"),
                               QT_TRANSLATE_NOOP("corvan::invoices::TFormCorrVendita", "Febbraio"),
                               QT_TRANSLATE_NOOP("corvan::invoices::TFormCorrVendita", "Marzo"),
                               QT_TRANSLATE_NOOP("corvan::invoices::TFormCorrVendita", "Aprile"),
                               QT_TRANSLATE_NOOP("corvan::invoices::TFormCorrVendita", "Maggio"),
                               QT_TRANSLATE_NOOP("corvan::invoices::TFormCorrVendita", "Giugno"),
                               QT_TRANSLATE_NOOP("corvan::invoices::TFormCorrVendita", "Luglio"),
                               QT_TRANSLATE_NOOP("corvan::invoices::TFormCorrVendita", "Agosto"),
                               QT_TRANSLATE_NOOP("corvan::invoices::TFormCorrVendita", "Settembre"),
                               QT_TRANSLATE_NOOP("corvan::invoices::TFormCorrVendita", "Ottobre"),
                               QT_TRANSLATE_NOOP("corvan::invoices::TFormCorrVendita", "Novembre"),
                               QT_TRANSLATE_NOOP("corvan::invoices::TFormCorrVendita", "Dicembre")};

// The weekend rows of the month.
const QColor kWeekend(0xFB, 0x82, 0x82);

// Replaces the detail dialog in EditDay when set; while it is empty TFormCorrDett::ShowForm runs.
// It is shared by every instance of the form.
TFormCorrVendita::DetailRunner g_detailRunner;

// Makes a query on the shared session that its owner deletes. When a source pointer is passed, a
// data source named DS plus the query's name is made as well.
TCVOraQuery* OwnQuery(QObject* owner, const char* name, const QString& sql, TDataSource** source = nullptr)
{
    auto* q = new TCVOraQuery(SharedSession(), sql, owner);
    q->setObjectName(L(name));
    if (source) {
        *source = new TDataSource(q, owner);
        (*source)->setObjectName(L("DS") + L(name));
    }
    return q;
}

// A rate or percentage as a title shows it: "22", "5,5".
QString PercentText(const QVariant& v)
{
    // Four decimals are written and trailing zeros cut: 5.5 goes from 5.5000 to 5.5 and then 5,5.
    // For 10 the text 10.0000 shrinks to 10. and loses the point afterwards, so the zero of the 10
    // itself is kept.
    QString text = QString::number(v.toDouble(), 'f', 4);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString FieldText(TDataSet* d, const char* field)
{
    return table::Field(d, field);
}

} // namespace

// Hands back the runner that was set before, so a caller can put it back when done.
TFormCorrVendita::DetailRunner TFormCorrVendita::SetDetailRunner(DetailRunner runner)
{
    DetailRunner old = std::move(g_detailRunner);
    g_detailRunner = std::move(runner);
    return old;
}

// The year is what follows the sixth character of workDate, so the date must come as dd/MM/yyyy.
// The queries are made before buildUi because the list grid takes its data source from them.
TFormCorrVendita::TFormCorrVendita(TDMIva* dm, const QString& caption, const QString& user, const QString& workDate, const QString& rights,
                                   QWidget* parent)
    : QDialog(parent), m_dm(dm), m_caption(caption), m_user(user), m_rights(rights), m_year(workDate.mid(6))
{
    setObjectName(L("FormCorrVendita"));
    // the work rows read are the session's own
    QString slotColumns;
    // Adds three columns per slot, from IDALIQ1, ALIQ1, IMPCORR1 up to IDALIQ10, ALIQ10,
    // IMPCORR10.
    for (int i = 1; i <= kSlots; ++i)
        slotColumns += QStringLiteral(", IDALIQ%1, ALIQ%1, IMPCORR%1").arg(i);
    dm->CICORRISPERALIQ->setSql(L("SELECT DATA, IDSEZIVA, ANNO, MESE, NUMGIORNO, DESGIORNO, IMPCORRTOT") + slotColumns +
                                L(" FROM CICORRISPERALIQ WHERE CODSES = :CODSES ORDER BY NUMGIORNO"));
    dm->CICORRISPERALIQ->setKeyFields(L("NUMGIORNO"));
    dm->CICORRISPERALIQ->paramByName(L("CODSES")).setValue(GetSessionCode());
    vwFrmCiCorrisp = OwnQuery(this, "vwFrmCiCorrisp", L("SELECT * FROM VWFRMCICORRISP WHERE ANNO = :ANNO ORDER BY NUMMESE"), &DSvwFrmCiCorrisp);
    vwFrmCiCorrisp->setMultiLanguageFields({L("DESMESE"), L("DESSEZ")});
    // Takes the sections whose register has FLACQVEN equal to C. The four language versions of
    // DESSEZ are joined with the separator into one text, which is why the field is declared
    // multi-language below.
    CISezionaliIVAmod = OwnQuery(this, "CISezionaliIVAmod",
                                 L("SELECT s.IDSEZIVA AS ID, s.IDSEZIVA, COALESCE(s.DESSEZ, '') || sep.SEPARAT || COALESCE(s.DESSEZ__1, '') || "
                                   "sep.SEPARAT || COALESCE(s.DESSEZ__2, '') || sep.SEPARAT || COALESCE(s.DESSEZ__3, '') AS DESSEZ, "
                                   "s.FLRILIVA, s.IDREGIVA, s.TMSLOCK FROM CISEZIVA s JOIN CIREGIVA r ON r.IDREGIVA = s.IDREGIVA "
                                   "CROSS JOIN VWSELSEPARAT sep WHERE r.FLACQVEN = 'C' ORDER BY s.IDSEZIVA"),
                                 &DSSezionaliIVAmod);
    CISezionaliIVAmod->setMultiLanguageFields({L("DESSEZ")});
    CISezionaliIVAmod->setKeyFields(L("IDSEZIVA"));
    cisezivaaliq = OwnQuery(this, "cisezivaaliq", L("SELECT IDSEZIVA, IDALIQ FROM CISEZIVAALIQ ORDER BY IDSEZIVA, IDALIQ"));
    QString sums;
    // COALESCE turns the sum over no rows into 0, so the footer gets a number even when the
    // session has no work rows.
    for (int i = 1; i <= kSlots; ++i)
        sums += QStringLiteral("COALESCE(SUM(IMPCORR%1), 0) AS IMPCORR%1, ").arg(i);
    QTotali = OwnQuery(this, "QTotali", L("SELECT ") + sums + L("COALESCE(SUM(IMPCORRTOT), 0) AS TOTGIORNI FROM CICORRISPERALIQ WHERE CODSES = :CODSES"));
    for (int i = 1; i <= kSlots; ++i)
        QTotali->setColumnType(QStringLiteral("IMPCORR%1").arg(i), FieldType::Amount);
    QTotali->setColumnType(L("TOTGIORNI"), FieldType::Amount);
    buildUi();
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

// The grid's data source belongs to the data module, which ShowForm destroys after the form, so
// the grid is detached from it first.
TFormCorrVendita::~TFormCorrVendita()
{
    DBGridAlq->SetDataSource(nullptr);
}

void TFormCorrVendita::buildUi()
{
    auto* root = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    auto* bar = new QVBoxLayout;
    const auto button = [&](const char* name, const char* text) {
        auto* b = TrCaption(new QPushButton(this), text, tr);
        b->setObjectName(L(name));
        bar->addWidget(b);
        return b;
    };
    auto* barTitle = TrCaption(new QLabel(this), QT_TR_NOOP("Menù Gestione"), tr);
    bar->addWidget(barTitle);
    BtnInserimento = button("BtnInserimento", QT_TR_NOOP("Inserimento"));
    BtnModifica = button("BtnModifica", QT_TR_NOOP("Modifica"));
    btnLookUp = button("btnLookUp", QT_TR_NOOP("Trova"));
    BtnConferma = button("BtnConferma", QT_TR_NOOP("Conferma"));
    BtnAnnulla = button("BtnAnnulla", QT_TR_NOOP("Abbandona"));
    BtnCancella = button("BtnCancella", QT_TR_NOOP("Cancella"));
    btnStampa = button("btnStampa", QT_TR_NOOP("Stampa"));
    bar->addStretch();
    connect(BtnInserimento, &QPushButton::clicked, this, [this] { Inserimento(); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { Abbandona(); });

    PGCSez = new QTabWidget(this);
    PGCSez->setObjectName(L("PGCSez"));
    auto* pageList = new QWidget(PGCSez);
    auto* listLayout = new QVBoxLayout(pageList);
    DbGSez = ListGrid(pageList, "DbGSez", DSvwFrmCiCorrisp, {L("ANNO"), L("DESMESE"), L("DESSEZ")});
    listLayout->addWidget(DbGSez);
    PGCSez->addTab(pageList, QString());
    auto* pageDetail = new QWidget(PGCSez);
    auto* detail = new QVBoxLayout(pageDetail);
    auto* group = TrCaption(new QGroupBox(pageDetail), QT_TR_NOOP(" Dati sezionale "), tr);
    group->setObjectName(L("GBDatiSezionale"));
    auto* g = new QGridLayout(group);
    EdtAnno = new controls::TCVEdit(group);
    EdtAnno->setObjectName(L("EdtAnno"));
    EdtAnno->SetEditMask(L("0000"));
    CBMese = new QComboBox(group);
    CBMese->setObjectName(L("CBMese"));
    Label1 = TrCaption(new QPushButton(group), QT_TR_NOOP("Sezionale"), tr);
    Label1->setObjectName(L("Label1"));
    Label1->setFlat(true);
    EdtSezIva = new controls::TCVEdit(group);
    EdtSezIva->setObjectName(L("EdtSezIva"));
    // The section id is kept in this hidden edit, while the read-only description shares its grid
    // cell. The loading and checking code reads the id from here.
    EdtSezIva->hide();
    DesSezIva = new controls::TCVEdit(group);
    DesSezIva->setObjectName(L("DesSezIva"));
    DesSezIva->SetMultiLanguage(true);
    DesSezIva->setReadOnly(true);
    g->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("Anno"), tr), 0, 0);
    g->addWidget(EdtAnno, 0, 1);
    g->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("Mese di riferimento"), tr), 0, 2);
    g->addWidget(CBMese, 0, 3);
    g->addWidget(Label1, 1, 0);
    g->addWidget(EdtSezIva, 1, 1);
    g->addWidget(DesSezIva, 1, 1, 1, 3);
    g->setColumnStretch(3, 1);
    detail->addWidget(group);
    DBGridAlq = new controls::TCVwwDBGrid(pageDetail);
    DBGridAlq->setObjectName(L("DBGridAlq"));
    DBGridAlq->TitleSort = false;
    DBGridAlq->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rate titles have three lines (label, description, percentage), so the header is given the
    // height of three.
    DBGridAlq->horizontalHeader()->setMinimumHeight(DBGridAlq->fontMetrics().height() * 3 + 8);
    DBGridAlq->SetDataSource(m_dm->DsCICORRISPERALIQ);
    // The row's day name is read from the data set without moving its cursor. Rows outside those
    // fetched are left alone, and the name is compared in lower case in English and in Italian.
    table::ApplyGridColours(DBGridAlq, [this](int row, QStyleOptionViewItem& option) {
        TDataSet* days = m_dm->CICORRISPERALIQ;
        const TField* name = days->findField(L("DESGIORNO"));
        if (!name || row < 0 || row >= days->fetchedRecordCount())
            return;
        const QString day = days->valueAt(row, name->index()).toString().trimmed().toLower();
        if (day == L("saturday") || day == L("sunday") || day == L("sabato") || day == L("domenica"))
            option.backgroundBrush = kWeekend;
    });
    detail->addWidget(DBGridAlq, 1);
    GridFooter = new QTableWidget(1, 0, pageDetail);
    GridFooter->setObjectName(L("GridFooter"));
    GridFooter->horizontalHeader()->hide();
    GridFooter->verticalHeader()->hide();
    GridFooter->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridFooter->setFixedHeight(GridFooter->fontMetrics().height() + 12);
    detail->addWidget(GridFooter);
    // The footer is a separate table, so it has to follow each column width the user drags.
    connect(DBGridAlq->horizontalHeader(), &QHeaderView::sectionResized, GridFooter,
            [this](int section, int, int size) { GridFooter->setColumnWidth(section, size); });
    PGCSez->addTab(pageDetail, QString());
    body->addWidget(PGCSez, 1);
    body->addLayout(bar);
    root->addLayout(body, 1);

    PopupExport = new QMenu(this);
    PopupExport->setObjectName(L("PopupExport"));
    DBGridAlq->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridAlq, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { PopupExport->popup(DBGridAlq->mapToGlobal(at)); });
    const char* const exports[] = {QT_TR_NOOP("Html"), QT_TR_NOOP("Excel"), QT_TR_NOOP("Testo")};
    // The loop index becomes the argument of exportGrid, so these captions and the kinds listed
    // there must stay in the same order.
    for (int kind = 0; kind < 3; ++kind)
        connect(TrCaption(PopupExport->addAction(QString()), exports[kind], tr), &QAction::triggered, this, [this, kind] { exportGrid(kind); });

    StatusBar = table::NewRightsStatusBar(this);
    table::ShowRightsAndUser(StatusBar, m_rights, m_user, table::UserBlanks::Two);
    root->addWidget(StatusBar);

    connect(Label1, &QPushButton::clicked, this, [this] { chooseSection(); });
    // Opening the detail page loads the listed month, and going back refreshes the list. Code that
    // turns the page for its own purposes clears m_pageReaction around the change.
    connect(PGCSez, &QTabWidget::currentChanged, this, [this](int page) {
        if (!m_pageReaction)
            return;
        if (page == 1)
            ShowListedMonth();
        else
            vwFrmCiCorrisp->refresh();
    });
    // Turning the page is enough here, since currentChanged then calls ShowListedMonth.
    connect(DbGSez, &QAbstractItemView::doubleClicked, this, [this] { PGCSez->setCurrentIndex(1); });
    connect(DBGridAlq, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) { EditDay(index.column()); });
    setWindowTitle(m_caption);
}

void TFormCorrVendita::retranslateUi()
{
    PGCSez->setTabText(0, tr("Sezionali"));
    PGCSez->setTabText(1, tr("Dettaglio"));
    // Clearing the combo loses the selection, so the index is kept and put back. On the first call
    // it is -1 and January is chosen.
    const int month = CBMese->currentIndex();
    CBMese->clear();
    for (const char* name : kMonths)
        CBMese->addItem(tr(name));
    CBMese->setCurrentIndex(month < 0 ? 0 : month);
    const std::pair<const char*, QString> titles[] = {{"ANNO", tr("Anno")}, {"DESMESE", tr("Mese")}, {"DESSEZ", tr("Descrizione")}};
    // A field that the view's query does not have yet is skipped. Open calls this method again
    // after opening the view, so the titles are set then.
    for (const auto& [field, title] : titles)
        if (TField* f = vwFrmCiCorrisp->findField(L(field)))
            f->setDisplayLabel(title);
    StatusBar->Panel(1)->setText(table::UserPanelText(m_user, table::UserBlanks::Two));
}

void TFormCorrVendita::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The status bar is among the last controls buildUi makes; testing it keeps the texts from
    // being set on controls that are not there yet.
    if (event->type() == QEvent::LanguageChange && StatusBar)
        retranslateUi();
}

// The data module is declared before the form and so outlives it, which the form's destructor and
// done depend on.
void TFormCorrVendita::ShowForm(const QString& caption, const QString& user, const QString& workDate, const QString& rights)
{
    auto dm = std::make_unique<TDMIva>(SharedSession());
    TFormCorrVendita form(dm.get(), caption, user, workDate, rights);
    form.ImpostaModo(QStringLiteral("RICERCA"));
    form.Open();
    RunVatForm(form);
}

// Page reactions are off while the queries open, so no month is loaded half way through. Setting
// the year parameter comes before opening the list, which shows that year alone.
void TFormCorrVendita::Open()
{
    m_pageReaction = false;
    CBMese->setCurrentIndex(0);
    m_filled = false;
    forms::HideWaitFrame();
    // what an earlier showing of this session left behind goes first
    m_dm->CICORRISPERALIQ->open();
    // Work rows found at this point are not from this form instance, so no section is known for
    // them and the delete call is made with an empty one.
    if (!m_dm->CICORRISPERALIQ->isEmpty()) {
        m_filledSection.clear();
        SvuotaTabella();
    }
    m_dm->CIAliquote->open();
    vwFrmCiCorrisp->paramByName(L("ANNO")).setValue(m_year.trimmed().toLongLong());
    vwFrmCiCorrisp->open();
    CISezionaliIVAmod->open();
    clearGrid();
    cisezivaaliq->open();
    retranslateUi();
    m_pageReaction = true;
}

void TFormCorrVendita::ImpostaModo(const QString& mode)
{
    const table::TRights r = table::TRights::FromText(m_rights);
    // INSERIMENTO needs the insert right, MODIFICA the modify or the delete right, and RICERCA
    // none. A refused or unknown mode leaves m_mode as it was, and the controls are then set for
    // that older mode.
    if (mode == QLatin1String("INSERIMENTO") ? r.insert : mode == QLatin1String("MODIFICA") ? (r.modify || r.del) : mode == QLatin1String("RICERCA"))
        m_mode = mode;
    AbilitaControlli();
    StatusBar->Panel(2)->setText(m_mode);
}

void TFormCorrVendita::AbilitaControlli()
{
    const table::TRights r = table::TRights::FromText(m_rights);
    const bool search = m_mode == QLatin1String("RICERCA");
    BtnInserimento->setEnabled(search && r.insert);
    for (QPushButton* b : {btnLookUp, BtnModifica, BtnCancella, btnStampa})
        b->setEnabled(false);
    findChild<QGroupBox*>(L("GBDatiSezionale"))->setEnabled(m_mode == QLatin1String("INSERIMENTO"));
    // The list page is hidden outside search, so the user cannot pick another month while a new
    // one is being entered.
    PGCSez->setTabVisible(0, search);
}

// Deletes by the section remembered at load time and not by the one in the edit, which may have
// been cleared or changed since.
void TFormCorrVendita::SvuotaTabella()
{
    Call<sf::fnCICorrisPerAliqDel>(SharedProc(), { .IDSEZIVA = sf::Integer::entered(m_filledSection) });
    m_filled = false;
}

bool TFormCorrVendita::CaricaCorrispettivi()
{
    // Kept apart from the edit because Inserimento and Abbandona clear the fields before they
    // empty the work rows.
    m_filledSection = EdtSezIva->GetText().trimmed();
    m_filled = Call<sf::fnCICorrisPerAliqIns>(SharedProc(),
        { .IDSEZIVA = sf::Integer::entered(m_filledSection),
            .MESE = CBMese->currentIndex() + 1,
            .ANNO = sf::Integer::entered(EdtAnno->GetText().trimmed()) })
                   .has_value();
    return m_filled;
}

// Work rows of the month shown before are removed first. The grid is rebuilt when the load
// succeeds.
void TFormCorrVendita::showMonth()
{
    if (m_filled)
        SvuotaTabella();
    if (CaricaCorrispettivi())
        CostruisciGriglia();
}

// Leaves a single hidden column. With m_columns empty, EditDay ignores clicks and exportGrid
// answers that there is no data.
void TFormCorrVendita::clearGrid()
{
    m_columns.clear();
    DBGridAlq->SetColumns({L("DATA")});
    DBGridAlq->setColumnHidden(0, true);
    GridFooter->setColumnCount(0);
}

// Decides the columns from the first work row. It walks the fields in a fixed order and stops at
// the first slot without a rate id: with two rates in use IDALIQ3 is empty, and the columns are
// DATA, DESGIORNO, IMPCORRTOT, IMPCORR1 and IMPCORR2. Without rows DATA is null, so the walk ends
// at once and no column is made.
void TFormCorrVendita::CostruisciGriglia()
{
    TDataSet* days = m_dm->CICORRISPERALIQ;
    table::RefreshKeepingPosition(days);
    if (!days->active())
        days->open();
    days->first();
    m_columns.clear();
    QList<int> widths;
    QString title;
    // the fields in the order of the work rows (the data set may hold them in another)
    QStringList order{L("DATA"), L("IDSEZIVA"), L("ANNO"), L("MESE"), L("NUMGIORNO"), L("DESGIORNO"), L("IMPCORRTOT")};
    // Id, rate and amount must follow one another: the rate step looks one place back for its id,
    // and the amount step uses the title the rate step has just made.
    for (int i = 1; i <= kSlots; ++i)
        order << QStringLiteral("IDALIQ%1").arg(i) << QStringLiteral("ALIQ%1").arg(i) << QStringLiteral("IMPCORR%1").arg(i);
    for (int i = 0; i < order.size(); ++i) {
        const QString& name = order.at(i);
        TField* f = days->findField(name);
        if (!f)
            break;
        if (name == QLatin1String("DATA") && !f->isNull()) {
            f->setDisplayLabel(tr("Data"));
            m_columns << name;
            widths << 9;
        } else if (name == QLatin1String("DESGIORNO")) {
            f->setDisplayLabel(tr("Giorno"));
            m_columns << name;
            widths << 8;
        } else if (name == QLatin1String("IMPCORRTOT")) {
            f->setDisplayLabel(tr("Totale Giorno"));
            m_columns << name;
            widths << 12;
        } else if (name.startsWith(QLatin1String("ALIQ"))) {
            const TField* rate = days->fieldByName(order.at(i - 1));
            QString description;
            // A rate id not found in CIAliquote leaves the description line blank. A rate of 5.5
            // gives a title ending in (5,5%).
            if (m_dm->CIAliquote->locate(L("IDALIQ"), rate->value().toLongLong()))
                description = table::ShownText(m_dm->CIAliquote->fieldByName(L("DESIVA")));
            title = tr("Importo ") + L("\n") + description + L("\n(") + PercentText(f->value()) + L("%)");
        } else if (name.startsWith(QLatin1String("IMPCORR"))) {
            f->setDisplayLabel(title);
            m_columns << name;
            // This branch covers the fields that get no column, such as IDSEZIVA or IDALIQ1. An
            // empty one ends the walk, which is how unused slots are left out.
            widths << 16;
        } else if (f->isNull() || f->asString().trimmed().isEmpty()) {
            break;
        }
    }
    DBGridAlq->SetColumns(m_columns, widths);
    // Undoes the hiding done by clearGrid, which would otherwise stay on the first column.
    for (int c = 0; c < m_columns.size(); ++c)
        DBGridAlq->setColumnHidden(c, false);
    if (auto* model = DBGridAlq->Model())
        for (int c = 0; c < m_columns.size(); ++c)
            model->setHeaderData(c, Qt::Horizontal, int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
    computeFooter();
}

// Sums in the database over the session's work rows, so the result does not depend on which rows
// the grid has fetched. The cells line up with m_columns, so this must run after the columns are
// set.
void TFormCorrVendita::computeFooter()
{
    GridFooter->setColumnCount(m_columns.size());
    if (!m_filled)
        return;
    // The query is closed and opened again to pick up rows loaded since the last time.
    QTotali->close();
    QTotali->paramByName(L("CODSES")).setValue(GetSessionCode());
    QTotali->open();
    for (int c = 0; c < m_columns.size(); ++c) {
        const QString& field = m_columns.at(c);
        QString text;
        // The grand total comes from TOTGIORNI; a slot column has the same name in the totals
        // query as in the grid. Date and day name get an empty cell.
        if (field == QLatin1String("IMPCORRTOT"))
            text = FormatCurrency(QTotali->fieldByName(L("TOTGIORNI"))->asAmount());
        else if (field.startsWith(QLatin1String("IMPCORR")) && m_columns.size() >= 4)
            text = FormatCurrency(QTotali->fieldByName(field)->asAmount());
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The table takes ownership of the item and deletes the one it replaces.
        GridFooter->setItem(0, c, item);
        GridFooter->setColumnWidth(c, DBGridAlq->columnWidth(c));
    }
}

QString TFormCorrVendita::FooterText(int column) const
{
    // A column past the end, or one without an item, gives an empty text.
    const QTableWidgetItem* item = column < GridFooter->columnCount() ? GridFooter->item(0, column) : nullptr;
    return item ? item->text() : QString();
}

// Copies the key of the listed row into the fields that CaricaCorrispettivi reads, then loads.
// NUMMESE 3 selects index 2, which is sent to the database as 3 again. With an empty list nothing
// changes.
void TFormCorrVendita::ShowListedMonth()
{
    if (!vwFrmCiCorrisp->active() || vwFrmCiCorrisp->isEmpty())
        return;
    EdtAnno->SetText(FieldText(vwFrmCiCorrisp, "ANNO"));
    EdtSezIva->SetText(FieldText(vwFrmCiCorrisp, "IDSEZIVA"));
    DesSezIva->SetText(FieldText(vwFrmCiCorrisp, "DESSEZ"));
    CBMese->setCurrentIndex(vwFrmCiCorrisp->fieldByName(L("NUMMESE"))->value().toInt() - 1);
    showMonth();
}

// Clicks on the date or the day name end here, as do clicks on a grid without rows.
void TFormCorrVendita::EditDay(int column)
{
    if (column < 0 || column >= m_columns.size() || !m_columns.at(column).startsWith(QLatin1String("IMPCORR")))
        return;
    TDataSet* days = m_dm->CICORRISPERALIQ;
    if (!days->active() || days->isEmpty())
        return;
    // IMPCORR has seven letters, so IMPCORR2 leaves 2, and ALIQ2 and IDALIQ2 give the rate and its
    // id.
    const QString slot = m_columns.at(column).mid(7);
    const QString section = FieldText(days, "IDSEZIVA");
    // the lock is asked on the section's stamp as it is now
    table::RefreshKeepingPosition(CISezionaliIVAmod);
    const QString stamp = CISezionaliIVAmod->locate(L("IDSEZIVA"), section.toLongLong()) ? FieldText(CISezionaliIVAmod, "TMSLOCK") : QString();
    const sf::SezIvaRegIvaKey key {
        .PAGINA = 1, .IDSEZIVA = sf::Integer::entered(section), .IDREGIVA = sf::Integer::entered(QString())
    };
    // Without the lock the detail is not opened. The key is kept in a variable so that the release
    // below names exactly what was locked.
    if (!Call<sf::fnSezIvaRegIvaRlkDph>(SharedProc(),
            { .PAGINA = key.PAGINA, .IDSEZIVA = key.IDSEZIVA, .IDREGIVA = key.IDREGIVA, .TMSLOCK = stamp }))
        return;
    // Copied before the detail runs, because showMonth deletes and reloads the work rows and the
    // current row is lost.
    const QDate date = days->fieldByName(L("DATA"))->asDate();
    // This format must match the one TFormCorrDett parses; an invalid date goes over as an empty
    // text.
    const QString dayText = date.isValid() ? date.toString(L("d/M/yyyy")) : QString();
    const QStringList args{m_caption,
                           m_user,
                           PercentText(days->fieldByName(L("ALIQ") + slot)->value()),
                           DesSezIva->GetLanguageText(),
                           dayText,
                           FieldText(days, QStringLiteral("IDALIQ%1").arg(slot).toLatin1().constData()),
                           section,
                           m_rights};
    if (g_detailRunner)
        g_detailRunner(args);
    else
        TFormCorrDett::ShowForm(args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7]);
    // The release comes after the detail has returned, so the section stays locked while its
    // entries are being edited.
    Call<sf::fnSezIvaRegIvaRls>(SharedProc(), key);
    // The load goes back to the first day, so the edited day is looked up again afterwards.
    showMonth();
    if (date.isValid())
        days->locate(L("DATA"), date);
}

void TFormCorrVendita::PulisciCampi()
{
    EdtAnno->SetText(QString());
    EdtSezIva->SetText(QString());
    DesSezIva->SetText(QString());
    CBMese->setCurrentIndex(0);
    clearGrid();
}

void TFormCorrVendita::Inserimento()
{
    // The page is turned before ImpostaModo hides the list page, and without the reaction, which
    // would load the listed month into the form.
    if (PGCSez->currentIndex() == 0) {
        m_pageReaction = false;
        PGCSez->setCurrentIndex(1);
        m_pageReaction = true;
    }
    ImpostaModo(QStringLiteral("INSERIMENTO"));
    PulisciCampi();
    if (m_filled) {
        SvuotaTabella();
        table::RefreshKeepingPosition(m_dm->CICORRISPERALIQ);
    }
    // Set last, because PulisciCampi has just blanked the year along with the other fields.
    EdtAnno->SetText(m_year);
}

void TFormCorrVendita::chooseSection()
{
    // The first text of each parameter is the object name given to the edit in buildUi, so the two
    // have to be changed together. The id goes to the hidden edit and the description to the
    // visible one.
    table::TPar par;
    par.AddParam(L("EdtSezIva"), L("IDSEZIVA"), QString(), L("OUT"));
    par.AddParam(L("DesSezIva"), L("DESSEZ"), DesSezIva->GetText(), L("INOUT"));
    table::ShowLookUp(this, par, DSSezionaliIVAmod, m_caption, m_user);
}

void TFormCorrVendita::Conferma()
{
    if (m_mode != QLatin1String("INSERIMENTO"))
        return;
    // Read again so that rates assigned to the section since the form opened count in the test
    // below.
    table::RefreshKeepingPosition(cisezivaaliq);
    const QString section = EdtSezIva->GetText().trimmed();
    // The empty test comes first, as an empty text would turn into section 0 in the lookup. A
    // section without a rate row is refused and cleared, and the mode stays on INSERIMENTO.
    if (section.isEmpty() || !cisezivaaliq->locate(L("IDSEZIVA"), section.toLongLong())) {
        ShowMsgDlg(tr("Gestione Corrispettivi"), tr("Il Sezionale selezionato non ha Aliquote"), IconWarning, BtnOk);
        EdtSezIva->SetText(QString());
        DesSezIva->SetText(QString());
        return;
    }
    showMonth();
    ImpostaModo(QStringLiteral("RICERCA"));
}

// Goes back to the list without the page reaction, then clears the fields and the work rows.
// Clearing the fields first is possible because the delete uses m_filledSection.
void TFormCorrVendita::Abbandona()
{
    m_pageReaction = false;
    PGCSez->setCurrentIndex(0);
    m_pageReaction = true;
    ImpostaModo(QStringLiteral("RICERCA"));
    PulisciCampi();
    if (m_filled)
        SvuotaTabella();
    table::RefreshKeepingPosition(m_dm->CICORRISPERALIQ);
    clearGrid();
}

void TFormCorrVendita::exportGrid(int kind)
{
    if (m_columns.isEmpty() || !m_dm->CICORRISPERALIQ->active() || m_dm->CICORRISPERALIQ->isEmpty()) {
        ShowMsgDlg(m_caption, tr("Dati non trovati"), IconWarning, BtnOk);
        return;
    }
    // Indexed by the menu position: 0 is Html, 1 the Excel entry written as Slk, 2 text. A new
    // kind needs an entry here and one in the menu.
    const table::GridExportKind kinds[] = {table::GridExportKind::Html, table::GridExportKind::Slk, table::GridExportKind::Text};
    table::ExportGridNamed(DBGridAlq, kinds[kind]);
}

// Accept and reject of a QDialog both pass through done, so the work rows are removed whichever
// way the form is closed.
void TFormCorrVendita::done(int result)
{
    m_dm->CICORRISPERALIQ->close();
    vwFrmCiCorrisp->close();
    if (m_filled)
        SvuotaTabella();
    m_dm->CIAliquote->close();
    QDialog::done(result);
}

// --- TFormCorrDett -----------------------------------------------------------------------------

TFormCorrDett::TFormCorrDett(const QString& caption, const QString& user, const QString& rate, const QString& section, const QString& date,
                             const QString& rateId, const QString& sectionId, const QString& rights, QWidget* parent)
    : QDialog(parent), m_caption(caption), m_user(user), m_rate(rate), m_section(section), m_date(date), m_rateId(rateId),
      m_sectionId(sectionId), m_rights(rights)
{
    setObjectName(L("FormCorrDett"));
    // The list and the total below use the same three conditions, section, rate and day. A change
    // to one WHERE has to be made in the other, or the total no longer fits the rows.
    QDettCorrisp = OwnQuery(this, "QDettCorrisp",
                            L("SELECT IDCORRISP AS ID, IDCORRISP, NUMCORR, DESCORR, IMPLORDO, IDSEZIVA, IDALIQ, DTACORR, CODSES, TMSLOCK "
                              "FROM CICORRISP WHERE IDSEZIVA = :IDSEZIVA AND IDALIQ = :IDALIQ AND DTACORR = :DTACORR ORDER BY IDCORRISP"),
                            &DSDettCorrisp);
    QDettCorrisp->setKeyFields(L("IDCORRISP"));
    QDettCorrisp->setColumnType(L("IMPLORDO"), FieldType::Amount);
    QTotali = OwnQuery(this, "QTotali",
                       L("SELECT COALESCE(SUM(IMPLORDO), 0) AS IMPLORDO FROM CICORRISP WHERE IDSEZIVA = :IDSEZIVA AND IDALIQ = :IDALIQ "
                         "AND DTACORR = :DTACORR"));
    QTotali->setColumnType(L("IMPLORDO"), FieldType::Amount);

    auto* root = new QVBoxLayout(this);
    LblSezionale = new QLabel(this);
    LblSezionale->setObjectName(L("LblSezionale"));
    LblAliquota = new QLabel(this);
    LblAliquota->setObjectName(L("LblAliquota"));
    LblData = new QLabel(this);
    LblData->setObjectName(L("LblData"));
    for (QLabel* l : {LblSezionale, LblAliquota, LblData})
        root->addWidget(l);
    DBGridDettCor = ListGrid(this, "DBGridDettCor", DSDettCorrisp, {L("NUMCORR"), L("DESCORR"), L("IMPLORDO")});
    root->addWidget(DBGridDettCor, 1);
    LblTotale = new QLabel(this);
    LblTotale->setObjectName(L("LblTotale"));
    LblTotale->setAlignment(Qt::AlignRight);
    root->addWidget(LblTotale);
    auto* group = TrCaption(new QGroupBox(this), QT_TR_NOOP("Dati Corrispettivo"), tr);
    group->setObjectName(L("GBDatiCorrispettivo"));
    auto* g = new QGridLayout(group);
    edtNumCorr = new controls::TCVEdit(group);
    edtNumCorr->setObjectName(L("edtNumCorr"));
    edtNumCorr->setMaxLength(32);
    EdtDesCorr = new controls::TCVEdit(group);
    EdtDesCorr->setObjectName(L("EdtDesCorr"));
    EdtDesCorr->setMaxLength(255);
    EdtImpLordo = new controls::TCVEdit(group);
    EdtImpLordo->setObjectName(L("EdtImpLordo"));
    EdtImpLordo->setAlignment(Qt::AlignRight);
    // Accepts an optional minus, up to 16 digits or dots, then a comma with up to two decimals:
    // 1.234,56 passes and 1.234,567 does not. An empty text passes too, so Conferma tests the
    // amount again.
    EdtImpLordo->setValidator(new QRegularExpressionValidator(QRegularExpression(L("^-?[0-9.]{0,16}(,[0-9]{0,2})?$")), EdtImpLordo));
    g->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("N°. Corrisp."), tr), 0, 0);
    g->addWidget(edtNumCorr, 0, 1);
    g->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("Descrizione"), tr), 1, 0);
    g->addWidget(EdtDesCorr, 1, 1);
    g->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("Importo"), tr), 2, 0);
    g->addWidget(EdtImpLordo, 2, 1);
    root->addWidget(group);
    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const char* text) {
        auto* b = TrCaption(new QPushButton(this), text, tr);
        b->setObjectName(L(name));
        buttons->addWidget(b);
        return b;
    };
    btnAggiungi = button("btnAggiungi", QT_TR_NOOP("Aggiungi"));
    BtnModifica = button("BtnModifica", QT_TR_NOOP("Modifica"));
    btnElimina = button("btnElimina", QT_TR_NOOP("Elimina"));
    BtnConferma = button("BtnConferma", QT_TR_NOOP("Conferma"));
    BtnEsci = new QPushButton(this);
    BtnEsci->setObjectName(L("BtnEsci"));
    buttons->addWidget(BtnEsci);
    root->addLayout(buttons);
    StatusBar = table::NewRightsStatusBar(this);
    table::ShowRightsAndUser(StatusBar, m_rights, m_user);
    root->addWidget(StatusBar);
    connect(btnAggiungi, &QPushButton::clicked, this, [this] { Aggiungi(); });
    connect(BtnModifica, &QPushButton::clicked, this, [this] { Modifica(); });
    connect(btnElimina, &QPushButton::clicked, this, [this] { Elimina(); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnEsci, &QPushButton::clicked, this, [this] { Esci(); });
    // While an entry is being typed, a cursor move caused by a refresh must not overwrite the
    // fields.
    connect(DSDettCorrisp, &TDataSource::scrolled, this, [this] {
        if (m_mode != QLatin1String("INSERIMENTO") && m_mode != QLatin1String("MODIFICA"))
            showRow();
    });
    setWindowTitle(m_caption);
    retranslateUi();
    forms::ApplySessionLanguage(this);
    AbilitaControlli();
}

TFormCorrDett::~TFormCorrDett() = default;

void TFormCorrDett::ShowForm(const QString& caption, const QString& user, const QString& rate, const QString& section, const QString& date,
                             const QString& rateId, const QString& sectionId, const QString& rights)
{
    TFormCorrDett dialog(caption, user, rate, section, date, rateId, sectionId, rights);
    dialog.Open();
    RunVatForm(dialog);
}

// Turns the loose day and month of the title date into two digits each, so a day of 5 is sent as
// 05. A text that is no date gives an empty string.
QString TFormCorrDett::wireDate() const
{
    const QDate d = QDate::fromString(m_date, L("d/M/yyyy"));
    return d.isValid() ? d.toString(L("dd/MM/yyyy")) : QString();
}

void TFormCorrDett::Open()
{
    const QDate d = QDate::fromString(m_date, L("d/M/yyyy"));
    // Both queries get the same values here once; later refreshes and totals run with them
    // unchanged.
    for (TCVOraQuery* q : {QDettCorrisp, QTotali}) {
        q->paramByName(L("IDSEZIVA")).setValue(m_sectionId.toLongLong());
        q->paramByName(L("IDALIQ")).setValue(m_rateId.toLongLong());
        q->paramByName(L("DTACORR")).setAsDate(d);
    }
    retranslateUi();
    QDettCorrisp->open();
    forms::HideWaitFrame();
    if (QDettCorrisp->isEmpty()) {
        // A day without entries gets a proposal: a standard description and the day of the month
        // as number, which is the part before the first slash. Without a date the number is 1.
        EdtDesCorr->SetText(L("INCASSO DEL GIORNO"));
        const QString day = m_date.section(QLatin1Char('/'), 0, 0);
        edtNumCorr->SetText(m_date.isEmpty() ? L("1") : day);
    } else {
        showRow();
    }
    computeFooter();
}

// With no rows the fields are left as they are, so the proposal made by Open is not wiped.
void TFormCorrDett::showRow()
{
    if (!QDettCorrisp->active() || QDettCorrisp->isEmpty())
        return;
    edtNumCorr->SetText(table::Field(QDettCorrisp, "NUMCORR"));
    EdtDesCorr->SetText(table::Field(QDettCorrisp, "DESCORR"));
    EdtImpLordo->SetText(table::Field(QDettCorrisp, "IMPLORDO"));
}

void TFormCorrDett::retranslateUi()
{
    LblSezionale->setText(tr("Sezionale : ") + m_section);
    LblAliquota->setText(tr("Aliquota : ") + m_rate + L(" %"));
    LblData->setText(tr("Data Corrispetivo.:  ") + m_date);
    const std::pair<const char*, QString> titles[] = {{"NUMCORR", tr("N°. Corrisp.")}, {"DESCORR", tr("Descrizione")}, {"IMPLORDO", tr("Imp. Lordo")}};
    for (const auto& [field, title] : titles)
        if (TField* f = QDettCorrisp->findField(L(field)))
            f->setDisplayLabel(title);
    // The exit button's text depends on the mode, so it is set there and not in this method.
    AbilitaControlli();
}

void TFormCorrDett::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && StatusBar)
        retranslateUi();
}

void TFormCorrDett::ImpostaModo(const QString& mode)
{
    const table::TRights r = table::TRights::FromText(m_rights);
    // The rules are those of the month form. A refused command leaves the former mode, which
    // before the first command is empty.
    if (mode == QLatin1String("INSERIMENTO") ? r.insert : mode == QLatin1String("MODIFICA") ? (r.modify || r.del) : mode == QLatin1String("RICERCA"))
        m_mode = mode;
    AbilitaControlli();
    StatusBar->Panel(2)->setText(m_mode);
}

void TFormCorrDett::AbilitaControlli()
{
    const table::TRights r = table::TRights::FromText(m_rights);
    const bool editing = m_mode == QLatin1String("INSERIMENTO") || m_mode == QLatin1String("MODIFICA");
    // Until the first command both buttons are open whatever the rights are; ImpostaModo checks
    // the right when one is pressed.
    if (m_mode.isEmpty()) {
        // no command yet
        btnAggiungi->setEnabled(true);
        BtnModifica->setEnabled(true);
        btnElimina->setEnabled(false);
        BtnConferma->setEnabled(false);
    } else {
        btnAggiungi->setEnabled(m_mode == QLatin1String("RICERCA") && r.insert);
        BtnModifica->setEnabled(m_mode == QLatin1String("RICERCA") && r.modify);
        btnElimina->setEnabled(m_mode == QLatin1String("MODIFICA") && r.del);
        BtnConferma->setEnabled(editing);
    }
    findChild<QGroupBox*>(L("GBDatiCorrispettivo"))->setEnabled(editing);
    // The grid is locked while editing because Conferma and Elimina take the entry's id from its
    // current row.
    DBGridDettCor->setEnabled(!editing);
    BtnEsci->setText(editing ? tr("Annulla") : tr("Esci"));
}

// Just the amount is cleared; number and description stay as a starting point for the new entry.
void TFormCorrDett::Aggiungi()
{
    ImpostaModo(QStringLiteral("INSERIMENTO"));
    EdtImpLordo->SetText(QString());
}

void TFormCorrDett::Modifica()
{
    if (!QDettCorrisp->active() || QDettCorrisp->isEmpty())
        return;
    ImpostaModo(QStringLiteral("MODIFICA"));
    EdtDesCorr->SetText(table::Field(QDettCorrisp, "DESCORR"));
    EdtImpLordo->SetText(table::Field(QDettCorrisp, "IMPLORDO"));
}

// Returns true once the entry is stored. On success the list is read first, then the footer, and
// the mode changes last.
bool TFormCorrDett::Conferma()
{
    // Thousands dots are dropped before parsing, so 1.234,56 is read as 1234,56. The parsed value
    // serves this test alone, while the calls below get the text as typed. Zero is refused, a
    // negative amount is not.
    const std::optional<Amount> amount = Amount::parse(EdtImpLordo->GetText().trimmed().remove(QLatin1Char('.')));
    if (EdtDesCorr->GetText().trimmed().isEmpty() || !amount || amount->isZero()) {
        ShowMsgDlg(m_caption, tr("Bisogna inserire importo e descrizione"), IconWarning, BtnOk);
        return false;
    }
    // Names the entry to change, or on insertion the row that was current; it is empty when the
    // day has no entries.
    const QString current = QDettCorrisp->isEmpty() ? QString() : table::Field(QDettCorrisp, "IDCORRISP");
    bool ok = false;
    if (m_mode == QLatin1String("MODIFICA")) {
        ok = Call<sf::fnCICorrispUpd>(SharedProc(),
            { .IDCORRISP = sf::Integer::entered(current),
                .IDSEZIVA = sf::Integer::entered(m_sectionId),
                .NUMCORR = edtNumCorr->GetText(),
                .DTACORR = sf::Date::entered(wireDate()),
                .DESCORR = EdtDesCorr->GetText().trimmed(),
                .IMPLORDO = sf::Amount::entered(EdtImpLordo->GetText()) })
                 .has_value();
    } else if (m_mode == QLatin1String("INSERIMENTO")) {
        ok = Call<sf::fnCICorrispIns>(SharedProc(),
            { .IDSEZIVA = sf::Integer::entered(m_sectionId),
                .IDALIQ = sf::Integer::entered(m_rateId),
                .NUMCORR = edtNumCorr->GetText(),
                .DTACORR = sf::Date::entered(wireDate()),
                .DESCORR = EdtDesCorr->GetText().trimmed(),
                .IMPLORDO = sf::Amount::entered(EdtImpLordo->GetText()),
                .IDCORRISPCORR = sf::Integer::entered(current) })
                 .has_value();
    }
    if (!ok)
        return false; // the mode and what was typed stay
    table::RefreshKeepingPosition(QDettCorrisp);
    computeFooter();
    // Filled by hand because the mode is still an editing one during the refresh, and the scroll
    // reaction does nothing then.
    EdtDesCorr->SetText(table::Field(QDettCorrisp, "DESCORR"));
    EdtImpLordo->SetText(table::Field(QDettCorrisp, "IMPLORDO"));
    ImpostaModo(QStringLiteral("RICERCA"));
    return true;
}

void TFormCorrDett::Elimina()
{
    if (QDettCorrisp->isEmpty())
        return;
    if (ShowMsgDlg(m_caption, tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return;
    // A refused delete returns with the mode and the fields unchanged.
    if (!Call<sf::fnCICorrispDel>(SharedProc(),
            { .IDCORRISP = sf::Integer::entered(table::Field(QDettCorrisp, "IDCORRISP")),
                .IDSEZIVA = sf::Integer::entered(m_sectionId) }))
        return;
    table::RefreshKeepingPosition(QDettCorrisp);
    computeFooter();
    EdtImpLordo->SetText(QString());
    ImpostaModo(QStringLiteral("RICERCA"));
}

// Works in two steps: during editing the button gives up the typed entry and stays in the dialog,
// otherwise it closes it.
void TFormCorrDett::Esci()
{
    if (m_mode == QLatin1String("INSERIMENTO") || m_mode == QLatin1String("MODIFICA")) {
        ImpostaModo(QStringLiteral("RICERCA"));
        EdtDesCorr->SetText(QString());
        EdtImpLordo->SetText(QString());
        return;
    }
    accept();
}

void TFormCorrDett::computeFooter()
{
    QTotali->close();
    QTotali->open();
    // Shows no total for an empty list. It looks at the list query, so the list has to be
    // refreshed before this is called.
    LblTotale->setText(QDettCorrisp->isEmpty() ? QString() : QTotali->fieldByName(L("IMPLORDO"))->asString());
}

QString TFormCorrDett::FooterText() const { return LblTotale->text(); }

} // namespace corvan::invoices
