/*
 * Lists the rows that split a journal line over cost centres and lets the user divide, change or
 * delete them. Bind ties a list frame to its data sources and has to come before its buttons are
 * of use. Changes go through stored functions of pkEcon, called by the list itself or by
 * TFormDlgPNotCdC, after which the list is read again. The dialog holds one entry frame per row
 * and calls the database once per frame. Session and procedure come from the TDMEconomica
 * instance, which must therefore exist meanwhile. The kind, 0 or 1, picks tables, columns and
 * functions.
 */
#include "economic/FramePrimaNotaCdC.h"

#include "values/Formats.h"
#include "database/economic/journal/JournalFigures.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "economic/DMEconomica.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace corvan::economic {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// One flag for the whole program, false until SetEditable is first called. A frame created later
// picks it up at the end of its constructor.
bool g_editable = false;
// The list frames created so far, so that SetEditable can reach them. The entries are QPointer,
// which turn null when a frame is destroyed, so frames need not sign off but the loop has to test
// each entry.
QList<QPointer<TFramePNotaCdC>>& Frames()
{
    static QList<QPointer<TFramePNotaCdC>> frames;
    return frames;
}

// Kind 1 is tested by itself here and in CentreColumn, and any other value falls back to the names
// of kind 0.
const char* Table(int kind) { return kind == 1 ? "CEPRINOTCDCZORAK" : "CEPRINOTCDC"; }
QString CentreColumn(int kind) { return kind == 1 ? L("CODCDCZORAK") : L("CODCDC"); }

// Looked up at each call instead of being kept, because the data module can come and go. Callers
// get null while there is no instance and have to allow for it.
TCVOraSession* Session() { return TDMEconomica::instance() ? TDMEconomica::instance()->Session() : nullptr; }
TCVStoredProc* Proc() { return TDMEconomica::instance() ? TDMEconomica::instance()->Proc() : nullptr; }

bool Call(const char* function, QStringList args) { return CallStoredFunction(Proc(), L("pkEcon"), L(function), args); }

} // namespace

// --- the list of a line's rows --------------------------------------------------------------------------

TFramePNotaCdC::TFramePNotaCdC(QWidget* parent) : QWidget(parent)
{
    Frames().append(this);
    auto* v = new QVBoxLayout(this);
    LblTitolo = new QLabel(this);
    LblTitolo->setObjectName(L("LblTitolo"));
    v->addWidget(LblTitolo);
    DBGrid = new controls::TCVwwDBGrid(this);
    DBGrid->setObjectName(L("DBGrid"));
    v->addWidget(DBGrid, 1);
    auto* foot = new QHBoxLayout;
    const auto button = [&](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(L(name));
        b->setAutoDefault(false);
        foot->addWidget(b);
        return b;
    };
    BtnScomponi = button("BtnScomponi");
    BtnModifica = button("BtnModifica");
    BtnCancella = button("BtnCancella");
    foot->addStretch(1);
    LblTotale = new QLabel(this);
    LblTotale->setObjectName(L("LblTotale"));
    foot->addWidget(LblTotale);
    v->addLayout(foot);
    connect(BtnScomponi, &QPushButton::clicked, this, [this] { Scomponi(); });
    connect(BtnModifica, &QPushButton::clicked, this, [this] { Modifica(); });
    connect(BtnCancella, &QPushButton::clicked, this, [this] { Cancella(); });
    retranslateUi();
    // Passes the flag's present value, so nothing changes for the other frames, but this one gets
    // its buttons' first state. It has to come last: the frame is already in Frames(), and
    // rowChanged touches all three buttons.
    SetEditable(g_editable);
}

// Can be called again to move the frame to other data. The kind is stored first, since the column
// titles, the centre's column and the total's row set depend on it or on the sources set here.
void TFramePNotaCdC::Bind(int kind, TDataSource* split, TDataSource* lines)
{
    m_kind = kind;
    m_split = split;
    m_lines = lines;
    DBGrid->SetDataSource(split);
    if (kind == 1)
        DBGrid->SetColumns({L("CODCDCZORAK"), L("DESCDC"), L("ANNOOBIETTIVO"), L("TITOLOOBIETTIVO"), L("TITOLOAZIONE"), L("IMPORTO")});
    else
        DBGrid->SetColumns({L("CODCDC"), L("DESCDC"), L("IMPORTO")});
    // The constructor set the texts for kind 0, so the heading and the column titles are set again
    // now that the kind and its columns are known.
    retranslateUi();
    // Without this a second Bind would leave the earlier data set still driving the buttons, and
    // binding the same one twice would run rowChanged twice per scroll.
    disconnect(m_scroll);
    if (split && split->dataSet())
        m_scroll = connect(split->dataSet(), &TDataSet::afterScroll, this, [this] { rowChanged(); });
    Total();
    rowChanged();
}

// Reads the current row of the lines, so it has to be called again when that row changes. The
// ledger code is trimmed and compared without regard to case, so " e12" shows the frame and "P12"
// hides it. Missing, closed or empty lines hide it too.
void TFramePNotaCdC::ShowByLine()
{
    TDataSet* lines = m_lines ? m_lines->dataSet() : nullptr;
    const bool on = lines && lines->active() && !lines->isEmpty() &&
                    lines->fieldByName(L("MASTRO"))->asString().trimmed().startsWith(QLatin1Char('E'), Qt::CaseInsensitive);
    setVisible(on);
}

void TFramePNotaCdC::SetEditable(bool on)
{
    g_editable = on;
    // The flag is stored before the loop because rowChanged reads it to work out each frame's
    // buttons.
    for (const QPointer<TFramePNotaCdC>& f : Frames())
        if (f)
            f->rowChanged();
}

bool TFramePNotaCdC::Editable() { return g_editable; }

// Gives an empty string when there is no source, no open data set or no row. An empty string never
// equals "0", so a caller that compares with "0" has tested all of these at once.
QString TFramePNotaCdC::centreOfRow() const
{
    TDataSet* d = m_split ? m_split->dataSet() : nullptr;
    return d && d->active() && !d->isEmpty() ? d->fieldByName(CentreColumn(m_kind))->asString().trimmed() : QString();
}

// Splitting is offered only on the row of centre "0", the part not yet given to a real centre,
// while changing and deleting need just a row. With the flag off all three buttons are disabled.
void TFramePNotaCdC::rowChanged()
{
    TDataSet* d = m_split ? m_split->dataSet() : nullptr;
    const bool rows = d && d->active() && !d->isEmpty();
    BtnScomponi->setEnabled(g_editable && centreOfRow() == QLatin1String("0"));
    BtnModifica->setEnabled(g_editable && rows);
    BtnCancella->setEnabled(g_editable && rows);
}

void TFramePNotaCdC::Total()
{
    TDataSet* d = m_split ? m_split->dataSet() : nullptr;
    Amount sum;
    if (d && d->active()) {
        // The count below covers fetched rows only, so the rest is brought in first or a long
        // split would show too small a total.
        d->fetchAll();
        // Reads the values by row number, which spares moving the current row that the grid and
        // the buttons follow. The raw values are whole cents: rows of 1250 and 750 add up to 2000,
        // which is 20.00.
        for (int r = 0; r < d->fetchedRecordCount(); ++r)
            sum += Amount::fromCents(d->valueAt(r, d->fieldByName(L("IMPORTO"))->index()).toLongLong());
    }
    LblTotale->setText(FormatCurrency(sum));
}

// The result is in cents, so a sum of 12.50 comes back as 1250. An empty line identifier or a
// missing session gives 0 without a query, which a caller cannot tell from a line that has no
// rows.
qint64 TFramePNotaCdC::SumOfLine(int kind, const QString& lineId, bool withRemainder)
{
    if (lineId.trimmed().isEmpty() || !Session())
        return 0;
    TCVOraQuery q(Session(), db::journal::LineSplitTotalSql(L(Table(kind)), L(":IDRIGHEPRINOT"), withRemainder, CentreColumn(kind)));
    // The computed column is declared an amount before the query opens, as its value is read with
    // asAmount further down.
    q.setColumnType(L("RESULT"), FieldType::Amount);
    q.paramByName(L("IDRIGHEPRINOT")).setValue(lineId.toLongLong());
    q.open();
    return q.isEmpty() ? 0 : q.fieldByName(L("RESULT"))->asAmount().cents();
}

// The data set is read again first, because both the buttons and the total are worked out from its
// rows.
void TFramePNotaCdC::refresh()
{
    if (TDataSet* d = m_split ? m_split->dataSet() : nullptr)
        if (d->active())
            d->refresh();
    rowChanged();
    Total();
}

void TFramePNotaCdC::Scomponi()
{
    // The button is disabled on other rows, but the method is public and can be called directly.
    // The test also stands in for the null checks: the centre can be "0" only if source, data set
    // and row exist, so m_split is used below without a further check.
    if (centreOfRow() != QLatin1String("0")) {
        ShowMsgDlg(window()->windowTitle(), tr("E' possibile scomporre solo il Centro di Costo \"0\"."), IconInfo, BtnOk);
        return;
    }
    TDataSet* d = m_split->dataSet();
    const QString line = d->fieldByName(L("IDRIGHEPRINOT"))->asString();
    // The row's amount travels as text and becomes the total to be split. Only result 1 means that
    // something was written, so a cancelled dialog leaves the list as it is.
    if (TFormDlgPNotCdC::ShowForm(m_kind, line, L("0"), d->fieldByName(L("IMPORTO"))->asAmount().toWireText(), L("INSERIMENTO")) == 1)
        refresh();
}

void TFramePNotaCdC::Modifica()
{
    TDataSet* d = m_split ? m_split->dataSet() : nullptr;
    if (!d || !d->active() || d->isEmpty())
        return;
    // No centre or amount is passed: the dialog takes them from the current row of the data
    // module's query for this kind, so that query must stand on the row being changed.
    if (TFormDlgPNotCdC::ShowForm(m_kind, d->fieldByName(L("IDRIGHEPRINOT"))->asString(), QString(), QString(), L("MODIFICA")) == 1)
        refresh();
}

void TFramePNotaCdC::Cancella()
{
    TDataSet* d = m_split ? m_split->dataSet() : nullptr;
    if (!d || !d->active() || d->isEmpty())
        return;
    if (ShowMsgDlg(window()->windowTitle(), tr("Sicuro di voler procedere?"), IconInfo, BtnSi | BtnNo) != ResultYes)
        return;
    // The row is identified by its line and its centre together, both read before the refresh can
    // move the current row. The list is read again whatever the call returned, so it shows what
    // the database holds.
    Call(m_kind == 1 ? "fnCEPriNotCdCZORAKDel" : "fnCEPriNotCdCDel", {d->fieldByName(L("IDRIGHEPRINOT"))->asString(), centreOfRow(), GetSessionCode()});
    refresh();
}

void TFramePNotaCdC::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void TFramePNotaCdC::retranslateUi()
{
    LblTitolo->setText(m_kind == 1 ? tr("Dettagli di Prima Nota per Centro di Costo - ZORAK") : tr("Dettagli di Prima Nota per Centro di Costo - CORVAN"));
    BtnScomponi->setText(tr("Scomponi"));
    BtnModifica->setText(tr("Modifica"));
    BtnCancella->setText(tr("Cancella"));
    if (m_kind == 1)
        DBGrid->SetColumnTitles({{"CODCDCZORAK", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Centro")}, {"DESCDC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descr. Centro")},
                                 {"ANNOOBIETTIVO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Anno Obiettivo")}, {"TITOLOOBIETTIVO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Titolo Obiettivo")},
                                 {"TITOLOAZIONE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Titolo Azione")}, {"IMPORTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")}});
    else
        DBGrid->SetColumnTitles({{"CODCDC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Centro")}, {"DESCDC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descr. Centro")}, {"IMPORTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")}});
}

// --- the entry frames ---------------------------------------------------------------------------------

TFrameDlgDettPNotCdC::TFrameDlgDettPNotCdC(const QString& filter, QWidget* parent, bool ownCentres) : QWidget(parent), m_filter(filter)
{
    // The subclass passes false and calls build itself, since its query needs a schema name and a
    // virtual call made from this constructor would not reach its retranslateUi. The description
    // joins four languages with SEPARAT, and COALESCE turns a missing one into an empty part in
    // its place.
    if (ownCentres)
        build(L("SELECT c.CODCDC, c.CODCDC AS ID, COALESCE(c.DESCDC, '') || s.SEPARAT || COALESCE(c.DESCDC__1, '') || s.SEPARAT || "
                "COALESCE(c.DESCDC__2, '') || s.SEPARAT || COALESCE(c.DESCDC__3, '') AS DESCDC FROM CFCENTRIDICOSTORICAVO c "
                "CROSS JOIN VWSELSEPARAT s ORDER BY c.CODCDC"),
              4);
}

void TFrameDlgDettPNotCdC::build(const QString& sql, int codeLength)
{
    QCentri = new TCVOraQuery(Session(), sql, this);
    QCentri->setObjectName(L("QCentri"));
    QCentri->setKeyFields(L("CODCDC"));
    QCentri->setMultiLanguageFields({L("DESCDC")});
    auto* g = new QGridLayout(this);
    m_band = new QLabel(this);
    g->addWidget(m_band, 0, 0, 1, 4);
    m_centreLabel = new QLabel(this);
    EdtCdC = new controls::TCVEdit(this);
    EdtCdC->setObjectName(L("EdtCdC"));
    EdtCdC->setMaxLength(codeLength);
    CBCdC = new controls::TCVDBLookupCombo(this);
    CBCdC->setObjectName(L("CBCdC"));
    CBCdC->SetLookupTable(new TDataSource(QCentri, this));
    CBCdC->SetLookupField(L("CODCDC"));
    CBCdC->SetSelected({L("DESCDC\t30\t"), L("CODCDC\t8\t")});
    g->addWidget(m_centreLabel, 1, 0);
    g->addWidget(EdtCdC, 1, 1);
    g->addWidget(CBCdC, 1, 2);
    ChkTutti = new QCheckBox(this);
    ChkTutti->setObjectName(L("ChkTutti"));
    g->addWidget(ChkTutti, 1, 3);
    m_amountLabel = new QLabel(this);
    EdtImporto = new controls::TCVCurrencyEdit(this);
    EdtImporto->setObjectName(L("EdtImporto"));
    g->addWidget(m_amountLabel, 2, 0);
    g->addWidget(EdtImporto, 2, 1);
    // Shared by the two handlers below, which would otherwise set each other off: writing the code
    // changes the look-up, and the look-up's change writes the code. It is held by shared_ptr
    // because it has to outlive this method.
    auto syncing = std::make_shared<bool>(false);
    connect(EdtCdC, &QLineEdit::textChanged, this, [this, syncing] {
        if (*syncing)
            return;
        *syncing = true;
        // A code that is not in the list, such as one still being typed, empties the look-up. The
        // flag is up at that moment, so the text the user has typed stays.
        CBCdC->SetLookupValue(CentreKnown() ? Centre() : QString());
        *syncing = false;
    });
    connect(CBCdC, &controls::TCVDBLookupCombo::OnChange, this, [this, syncing] {
        // An emptied look-up does not empty the code either; only a real choice is copied over.
        if (*syncing || CBCdC->LookupValue().isEmpty())
            return;
        *syncing = true;
        EdtCdC->SetText(CBCdC->LookupValue());
        *syncing = false;
    });
    connect(ChkTutti, &QCheckBox::toggled, this, [this](bool on) { ShowAll(on); });
    // The check box starts unticked and toggled fires on changes only, so the first filtering and
    // opening are done by hand.
    ShowAll(false);
    retranslateUi();
}

QString TFrameDlgDettPNotCdC::Centre() const { return EdtCdC->GetText().trimmed(); }

// Looks the code up in the list, which also moves the current row of QCentri. An empty code or a
// list that is not open counts as unknown.
bool TFrameDlgDettPNotCdC::CentreKnown() const
{
    return !Centre().isEmpty() && QCentri->active() && QCentri->locate(L("CODCDC"), Centre());
}

// The filter is set before the query is opened, so the first opening already uses it. Without a
// session the query stays closed, and CentreKnown then answers false.
void TFrameDlgDettPNotCdC::ShowAll(bool on)
{
    QCentri->setFilterSql(on ? QString() : m_filter);
    if (!QCentri->active() && Session())
        QCentri->open();
}

void TFrameDlgDettPNotCdC::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void TFrameDlgDettPNotCdC::retranslateUi()
{
    m_band->setText(tr("Dati su CORVAN"));
    m_centreLabel->setText(tr("Centro di Costo"));
    m_amountLabel->setText(tr("Importo"));
    ChkTutti->setText(tr("Visualizza tutti"));
}

TFrameDlgDettPNotCdCZORAK::TFrameDlgDettPNotCdCZORAK(const QString& schema, const QString& filter, QWidget* parent)
    : TFrameDlgDettPNotCdC(filter, parent, false)
{
    // PTRCFCENTRIDICOSTORICAVO is selected although it is not displayed, because the chapter
    // filter of kind 1 names it. By now the object is of this class, so build runs this class's
    // retranslateUi before the widgets below exist.
    build(L("SELECT * FROM (SELECT CODCDC, CODCDC AS ID, DESCDC, PTRCFCENTRIDICOSTORICAVO FROM %1.CGCENTRODICOSTO) x ORDER BY CODCDC").arg(schema),
          10);
    // The cast holds because build has just installed a QGridLayout. It fills rows 0 to 2, so the
    // action's widgets start at row 3.
    auto* g = static_cast<QGridLayout*>(layout());
    LblAzione = new QPushButton(this);
    LblAzione->setObjectName(L("LblAzione"));
    LblAzione->setFlat(true);
    EdtIdAzione = new QLineEdit(this);
    EdtIdAzione->setObjectName(L("EdtIdAzione"));
    EdtIdAzione->hide();
    LblAnnoObiettivo = new QLabel(this);
    LblAnnoObiettivo->setObjectName(L("LblAnnoObiettivo"));
    LblTitoloObiettivo = new QLabel(this);
    LblTitoloObiettivo->setObjectName(L("LblTitoloObiettivo"));
    LblTitoloAzione = new QLabel(this);
    LblTitoloAzione->setObjectName(L("LblTitoloAzione"));
    BtnEliminaSel = new QPushButton(this);
    BtnEliminaSel->setObjectName(L("BtnEliminaSel"));
    BtnEliminaSel->setAutoDefault(false);
    g->addWidget(LblAzione, 3, 0);
    g->addWidget(LblAnnoObiettivo, 3, 1);
    g->addWidget(LblTitoloObiettivo, 3, 2);
    g->addWidget(LblTitoloAzione, 4, 2);
    g->addWidget(BtnEliminaSel, 3, 3);
    // A code typed by hand drops the chosen action, which belongs to another centre. textEdited is
    // used and not textChanged, as the latter also fires when SetAction fills in the centre and
    // would wipe the action at once.
    connect(EdtCdC, &QLineEdit::textEdited, this, [this] { SetAction(QString()); });
    connect(BtnEliminaSel, &QPushButton::clicked, this, [this] { SetAction(QString()); });
    connect(LblAzione, &QPushButton::clicked, this, [this] {
        TDMEconomica* dm = TDMEconomica::instance();
        if (!dm || !dm->CGAzioni->active())
            return;
        table::TPar params;
        // The typed centre goes in as a condition and the action's identifier comes out. Once a
        // row is chosen, its identifier is read from the current row of CGAzioni.
        params.AddParam(L("EdtCdCZorak"), L("CODCDC"), Centre(), L("IN"), false);
        params.AddParam(L("EdtIdAzione"), L("IDAZIONE"), QString(), L("OUT"), false);
        if (table::ShowLookUp(window(), params, dm->DSAzioni, tr("Azione"), DMMain ? DMMain->SessionCode : QString()))
            SetAction(dm->CGAzioni->fieldByName(L("IDAZIONE"))->asString());
    });
    retranslateUi();
}

QString TFrameDlgDettPNotCdCZORAK::Action() const { return EdtIdAzione->text().trimmed(); }

// Keeps the identifier even when the action cannot be found, and in that case only empties the
// descriptions. The centre is overwritten only by an action that was found, so clearing the action
// leaves the centre's code alone.
void TFrameDlgDettPNotCdCZORAK::SetAction(const QString& id)
{
    EdtIdAzione->setText(id.trimmed());
    TDMEconomica* dm = TDMEconomica::instance();
    const bool found = !id.trimmed().isEmpty() && dm && dm->CGAzioni->active() && dm->CGAzioni->locate(L("IDAZIONE"), id.trimmed().toLongLong());
    LblAnnoObiettivo->setText(found ? dm->CGAzioni->fieldByName(L("ANNOOBIETTIVO"))->asString() : QString());
    LblTitoloObiettivo->setText(found ? dm->CGAzioni->fieldByName(L("TITOLOOBIETTIVO"))->asString() : QString());
    LblTitoloAzione->setText(found ? dm->CGAzioni->fieldByName(L("TITOLOAZIONE"))->asString() : QString());
    if (found)
        EdtCdC->SetText(dm->CGAzioni->fieldByName(L("CODCDC"))->asString());
}

void TFrameDlgDettPNotCdCZORAK::retranslateUi()
{
    TFrameDlgDettPNotCdC::retranslateUi();
    m_band->setText(tr("Dati su ZORAK"));
    // Null during the first call, made by build before the constructor has created these widgets;
    // the second call, at the constructor's end, sets their texts.
    if (LblAzione) {
        LblAzione->setText(tr("Azione"));
        BtnEliminaSel->setText(tr("Elimina selezione"));
    }
}

// --- the dialog ---------------------------------------------------------------------------------------

int TFormDlgPNotCdC::ShowForm(int kind, const QString& lineId, const QString& centre, const QString& amount, const QString& mode)
{
    Q_UNUSED(centre);
    TFormDlgPNotCdC dialog(kind, lineId, amount, mode);
    return dialog.run();
}

TFormDlgPNotCdC::TFormDlgPNotCdC(int kind, const QString& lineId, const QString& amount, const QString& mode, QWidget* parent)
    : TAttributeDialog(QStringLiteral("FormDlgPNotCdC"), parent), m_kind(kind), m_line(lineId.trimmed()), m_mode(mode)
{
    // The name is put into the text of a query, where it cannot be bound as a parameter, so only a
    // plain identifier is let through.
    m_schema = GetSchemaZorak().trimmed();
    if (!IsSqlIdentifier(m_schema))
        m_schema.clear();
    // the centres of the chapter of the line's entry, and centre "0"
    TCVOraQuery chapter(Session(), L("SELECT p.IDCAPITOLO FROM CEPRIMANOTA p JOIN CERIGHEPRINOT r ON r.IDPRIMANOTA = p.IDPRIMANOTA "
                                     "WHERE r.IDRIGHEPRINOT = :IDRIGHEPRINOT"));
    chapter.paramByName(L("IDRIGHEPRINOT")).setValue(m_line.toLongLong());
    if (Session())
        chapter.open();
    const QString idCapitolo = chapter.active() && !chapter.isEmpty() ? chapter.fieldByName(L("IDCAPITOLO"))->asString().trimmed() : QString();
    // For chapter 12 and kind 0 the filter reads (CODCDC IN (SELECT CODCDC FROM CFPEGPERCDC WHERE
    // IDCAPITOLO = 12)) OR (CODCDC = '0'). The identifier passes through toLongLong, so only
    // digits and a sign can reach the text. With no chapter the filter stays empty and the list is
    // not narrowed.
    if (!idCapitolo.isEmpty()) {
        const QString inChapter = L("(SELECT CODCDC FROM CFPEGPERCDC WHERE IDCAPITOLO = %1)").arg(idCapitolo.toLongLong());
        m_filter = kind == 1 ? L("(PTRCFCENTRIDICOSTORICAVO IN %1) OR (CODCDC = '0')").arg(inChapter)
                             : L("(CODCDC IN %1) OR (CODCDC = '0')").arg(inChapter);
    }

    auto* root = new QVBoxLayout(this);
    PnlScomposizione = new QWidget(this);
    PnlScomposizione->setObjectName(L("PnlScomposizione"));
    auto* p = new QGridLayout(PnlScomposizione);
    m_amountLabel = new QLabel(PnlScomposizione);
    EdtImportoTot = new controls::TCVCurrencyEdit(PnlScomposizione);
    EdtImportoTot->setObjectName(L("EdtImportoTot"));
    EdtImportoTot->setReadOnly(true);
    // A text that does not parse as an amount, the empty one of "MODIFICA" included, shows as
    // zero.
    EdtImportoTot->SetAmount(Amount::parse(amount).value_or(Amount()));
    m_spinLabel = new QLabel(PnlScomposizione);
    SpinDettagli = new QSpinBox(PnlScomposizione);
    SpinDettagli->setObjectName(L("SpinDettagli"));
    SpinDettagli->setRange(1, 5);
    BtnApplica = new QPushButton(PnlScomposizione);
    BtnApplica->setObjectName(L("BtnApplica"));
    BtnApplica->setAutoDefault(false);
    p->addWidget(m_amountLabel, 0, 0);
    p->addWidget(EdtImportoTot, 0, 1);
    p->addWidget(m_spinLabel, 1, 0);
    p->addWidget(SpinDettagli, 1, 1);
    p->addWidget(BtnApplica, 1, 2);
    root->addWidget(PnlScomposizione);
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(L("ScrollBox"));
    ScrollBox->setWidgetResizable(true);
    auto* inner = new QWidget(ScrollBox);
    m_framesLayout = new QVBoxLayout(inner);
    m_framesLayout->addStretch(1);
    ScrollBox->setWidget(inner);
    root->addWidget(ScrollBox, 1);
    addButtons(root);
    // Removes whatever already links the button to this dialog, so that Conferma alone decides
    // whether the window closes.
    disconnect(BtnConferma, nullptr, this, nullptr);
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnApplica, &QPushButton::clicked, this, [this] { Applica(); });

    const bool inserting = mode == QLatin1String("INSERIMENTO");
    PnlScomposizione->setVisible(inserting);
    // When splitting there are no frames until Applica has made them, so confirming has to wait; a
    // change gets its single frame right away.
    BtnConferma->setEnabled(!inserting);
    if (!inserting) {
        TFrameDlgDettPNotCdC* f = addFrame(1);
        // Lifts the chapter filter through the toggled signal, so that the row's centre is found
        // even if it lies outside the chapter. For kind 0 Conferma would otherwise refuse it, and
        // the centre's controls are about to be disabled.
        f->ChkTutti->setChecked(true);
        for (QWidget* w : std::initializer_list<QWidget*>{f->EdtCdC, f->CBCdC, f->ChkTutti})
            w->setEnabled(false);
        TDMEconomica* dm = TDMEconomica::instance();
        TCVOraQuery* rows = dm ? (kind == 1 ? dm->CEPriNotCdCZORAK : dm->CEPriNotCdC) : nullptr;
        if (rows && rows->active() && !rows->isEmpty()) {
            f->EdtCdC->SetText(rows->fieldByName(kind == 1 ? L("CODCDCZORAK") : L("CODCDC"))->asString().trimmed());
            f->EdtImporto->SetAmount(rows->fieldByName(L("IMPORTO"))->asAmount());
            // Comes after the centre has been filled in, because an action that is found puts its
            // own centre there. A row without an action keeps the one just set.
            if (auto* z = qobject_cast<TFrameDlgDettPNotCdCZORAK*>(f))
                z->SetAction(rows->fieldByName(L("IDAZIONE"))->asString());
        }
    }
    retranslateUi();
    resize(620, 420);
}

TFrameDlgDettPNotCdC* TFormDlgPNotCdC::addFrame(int number)
{
    TFrameDlgDettPNotCdC* f = m_kind == 1 ? new TFrameDlgDettPNotCdCZORAK(m_schema, m_filter, ScrollBox->widget())
                                          : new TFrameDlgDettPNotCdC(m_filter, ScrollBox->widget());
    f->setObjectName((m_kind == 1 ? L("FrameDlgDettPNotCdCZORAK") : L("FrameDlgDettPNotCdC")) + QString::number(number));
    if (m_kind == 0)
        f->EdtCdC->SetMandatory(true);
    // The layout's last item is the stretch, so inserting before it keeps the frames in order at
    // the top: the first goes to position 0, the second to 1.
    m_framesLayout->insertWidget(m_framesLayout->count() - 1, f);
    m_frames << f;
    return f;
}

// Works once per dialog: the button and the number are locked, so the frames cannot be added
// twice. A value of 3 gives frames 1 to 3, and the upper limit is 5.
void TFormDlgPNotCdC::Applica()
{
    BtnConferma->setEnabled(true);
    BtnApplica->setEnabled(false);
    SpinDettagli->setEnabled(false);
    for (int i = 1; i <= SpinDettagli->value(); ++i)
        addFrame(i);
}

void TFormDlgPNotCdC::Conferma()
{
    // All frames are checked before anything is written, so an unknown centre in the last one does
    // not leave the earlier ones stored. Only kind 0 has this check.
    for (TFrameDlgDettPNotCdC* f : m_frames)
        if (m_kind == 0 && (!f->CentreKnown())) {
            table::ShowMandatoryMissing(windowTitle(), f->EdtCdC);
            return;
        }
    const QString package = L("pkEcon");
    // The stored functions take their arguments by position: line, centre, amount, then the action
    // for kind 1 only, and the session code last. Kind 0 therefore sends four values and kind 1
    // sends five.
    const auto args = [this](TFrameDlgDettPNotCdC* f) {
        QStringList a{m_line, f->Centre(), f->EdtImporto->GetAmount().toWireText()};
        if (auto* z = qobject_cast<TFrameDlgDettPNotCdCZORAK*>(f))
            a << z->Action();
        a << GetSessionCode();
        return a;
    };
    if (m_mode != QLatin1String("INSERIMENTO")) {
        QStringList a = args(m_frames.value(0));
        if (CallStoredFunction(proc(), package, m_kind == 1 ? L("fnCEPriNotCdCZorakUpd") : L("fnCEPriNotCdCUpd"), a))
            done(1);
        return;
    }
    // each row on its own: the rows written go, those refused stay to be corrected
    int written = 0;
    // The loop runs over a copy because written frames are taken out of m_frames on the way. The
    // copy also keeps the number tried for the message below.
    const QList<TFrameDlgDettPNotCdC*> frames = m_frames;
    for (TFrameDlgDettPNotCdC* f : frames) {
        QStringList a = args(f);
        if (CallStoredFunction(proc(), package, m_kind == 1 ? L("fnCEPriNotCdCZorakIns") : L("fnCEPriNotCdCIns"), a)) {
            ++written;
            m_frames.removeOne(f);
            // deleteLater acts only when control returns to the event loop, so the frame is hidden
            // now and does not linger behind the message.
            f->hide();
            f->deleteLater();
        }
    }
    if (m_frames.isEmpty()) {
        done(1);
        return;
    }
    // With three frames of which two were written, this says 2 of 3 and one frame stays. The next
    // attempt sends and counts that one alone, so no row is stored twice.
    ShowMsgDlg(windowTitle(), tr("Registrati %1 dettagli su %2: correggere quelli rimasti o annullare.").arg(written).arg(frames.size()),
               IconWarning, BtnOk);
    m_written += written;
}

// After two rows written and a cancel, result 2 becomes 1. The list frame refreshes only on 1 and
// would otherwise go on showing the split as it was before.
void TFormDlgPNotCdC::done(int result)
{
    // rows already written count as done, also when the rest is given up
    TAttributeDialog::done(result == 2 && m_written > 0 ? 1 : result);
}

void TFormDlgPNotCdC::retranslateUi()
{
    TAttributeDialog::retranslateUi();
    setWindowTitle(tr("Dettaglio di Prima Nota per Centro di Costo"));
    m_amountLabel->setText(tr("Importo totale da scomporre"));
    m_spinLabel->setText(tr("Specificare il numero di dettagli in cui effettuare la scomposizione"));
    BtnApplica->setText(tr("Applica"));
}

} // namespace corvan::economic
