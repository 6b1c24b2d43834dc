/*
 * Runs the dialog that lists budget variations, shows their detail and opens them for change, in
 * two kinds, PEG and Bil, each with its own data sets, grids and page. Setup binds the widgets to
 * the data sets of the kind, and the first show runs FormShow, which fills the list of years and
 * hands over to CambiaAnno. The year settles the rights and the editable flag; these and the mode
 * set by ImpostaStato decide in AbilitaControlli what is enabled. Queries borrowed from the shared
 * TDMGestGenerale are saved before they are changed and put back on closing. While d->showing is
 * true, the row, tree and tab handlers connected here stay quiet.
 */
#include "budget_variations/FrmVariazioniPrivate.h"

#include "budget/structure/DMTabBase.h"
#include "budget/structure/PegTreeImages.h"
#include "budget_variations/DMVariazioni.h"
#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSetModel.h"
#include "core/data/StoredCall.h"
#include "core/forms/ChildWidgets.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/main/FrmMain.h"
#include "core/menu/DBMenu.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/RightsPanel.h"
#include "movements/DMGestGenerale.h"
#include "movements/MovementLabels.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QtDebug>

namespace corvan::budget {

using namespace variations;
using movements::TDMGestGenerale;
using table::ModeInserimento;
using table::ModeModifica;
using table::ModeRicerca;

namespace variations {

// Literals are read as UTF-8, which captions such as "Delibera n°" depend on.
QString L(const char* s) { return QString::fromUtf8(s); }

// Gives an empty text for a null, closed or empty data set, so callers can fill labels without
// testing for a row first.
QString Text(TDataSet* ds, const char* field)
{
    if (!HasRows(ds))
        return QString();
    return table::ShownText(ds->findField(QString::fromLatin1(field)));
}

// A missing row, an unknown field and a null value all count as zero.
Amount Money(TDataSet* ds, const char* field)
{
    if (!HasRows(ds))
        return Amount();
    const TField* f = ds->findField(QString::fromLatin1(field));
    if (!f || f->isNull())
        return Amount();
    // A field that is not of the Amount type is taken as whole cents, so a raw value of 1250
    // becomes 12.50.
    return f->dataType() == FieldType::Amount ? f->asAmount() : Amount::fromCents(f->value().toLongLong());
}

// Without a row the text is empty, while a null field in an existing row is shown as a formatted
// zero.
QString MoneyText(TDataSet* ds, const char* field) { return HasRows(ds) ? FormatCurrency(Money(ds, field)) : QString(); }

bool HasRows(TDataSet* ds) { return ds && ds->active() && !ds->isEmpty(); }

// Opens a data set and turns a database error into false plus a log entry. One that is already
// open is left as it is, without reading its rows again; a null pointer gives false.
bool OpenQuietly(TDataSet* ds, QString* failure)
{
    if (!ds)
        return false;
    try {
        if (!ds->active())
            ds->open();
        return true;
    } catch (const EDatabaseError& e) {
        // Only the first message is kept when one string is passed through several calls, so the
        // user sees the first failure and the log has the rest.
        if (failure && failure->isEmpty())
            *failure = e.message();
        qWarning() << ds->objectName() << e.message();
        return false;
    }
}

QString ActText(const QString& idAtto) { return movements::ActDescription(BudgetSession(), idAtto); }

void Enable(QWidget* button, bool on)
{
    if (!button)
        return;
    button->setEnabled(on);
    // A button may carry its menu action in the "menuAction" property; both are switched together
    // so that the menu can't offer what the button refuses.
    if (auto* a = qobject_cast<QAction*>(button->property("menuAction").value<QObject*>()))
        a->setEnabled(on);
}

} // namespace variations

namespace {

// When set, ShowForm hands the form to this function instead of running it as a modal dialog.
TFormVariazioni::Driver g_driver;
// Asked for the menu rights before the main window's menu; readYearRights falls back to the menu
// when it is empty.
std::function<QString(const QString&)> g_menuRights;
// Set by Setup and cleared by the destructor; not an owning pointer.
TFormVariazioni* g_current = nullptr;

// The rights of a leaf of the main window's menu; null when there is no main window to ask.
QString MainMenuRights(const QString& code)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<TFrmMain*>(w); main && main->MenuModel)
            return main->MenuModel->GetPermessiByCode(code);
    // The null string matters: readYearRights tests isNull, so an empty but non-null answer still
    // counts as rights read from the menu.
    return QString();
}

// Keeps the statement, filter and master source of a shared query so that Restore can put them
// back.
void Save(SavedQuery& s, TCVOraQuery* q)
{
    // A second call keeps what the first one stored, since by then the query may already carry
    // this form's own statement.
    if (!q || s.saved)
        return;
    s.saved = true;
    s.sql = q->sql();
    s.filter = q->filterSql();
    s.master = q->masterSource();
}

// Puts back what Save stored and leaves the query closed. Clearing the flag makes a repeated call
// do nothing and lets a later Save store afresh.
void Restore(SavedQuery& s, TCVOraQuery* q)
{
    if (!q || !s.saved)
        return;
    q->close();
    q->setSql(s.sql);
    q->setFilterSql(s.filter);
    q->setMasterSource(s.master);
    s.saved = false;
}

// Looks the description up with a query of its own, so the shared manager query keeps its
// position. A blank code returns at once without a trip to the database, and a failed read gives
// an empty text.
QString ManagerName(const QString& codResp)
{
    if (codResp.trimmed().isEmpty())
        return QString();
    TCVOraQuery q(BudgetSession(), L("SELECT DESRESP FROM CFRESPONSABILI WHERE CODRESP = :CODRESP"));
    q.paramByName(L("CODRESP")).setAsString(codResp.trimmed());
    return OpenQuietly(&q) ? Text(&q, "DESRESP") : QString();
}

} // namespace

// --- open procedure ---------------------------------------------------------------------------------------

TFormVariazioni::Driver TFormVariazioni::SetDriver(Driver driver)
{
    // The previous driver goes back to the caller, who can reinstall it when done.
    Driver previous = std::move(g_driver);
    g_driver = std::move(driver);
    return previous;
}

void TFormVariazioni::SetMenuRightsSource(std::function<QString(const QString& code)> source) { g_menuRights = std::move(source); }

TFormVariazioni* TFormVariazioni::Current() { return g_current; }

int TFormVariazioni::ShowForm(const QString& caption, const QString& user, int kind, const QString& rights)
{
    if (TDMGestGenerale* g = TDMGestGenerale::instance())
        g->RipristinaQuery();
    // the data module outlives the form that binds to it, whatever happens in between
    TDMVariazioni dm;
    TFormVariazioni form;
    form.Setup(&dm, caption, user, kind, rights);
    // The driver's return value takes the place of the dialog result; the form is then neither
    // maximized nor executed here.
    if (g_driver)
        return g_driver(form);
    form.setWindowState(Qt::WindowMaximized);
    return form.exec();
}

TFormVariazioni::TFormVariazioni(QWidget* parent) : QDialog(parent), d(new Private)
{
    setObjectName(L("FormVariazioni"));
    // Set before the widgets are built, because retranslateUi reads the mode for the button
    // caption and the status bar.
    m_mode = ModeViste;
    buildUi();
    retranslateUi();
}

TFormVariazioni::~TFormVariazioni()
{
    // Covers a form destroyed without passing through done, which sets the flag after doing this
    // clean-up itself.
    if (!d->closing) {
        ReleaseLocks();
        RestoreSharedQueries();
    }
    // Another form may have made itself current in its own Setup; its pointer must survive this
    // one's end.
    if (g_current == this)
        g_current = nullptr;
    // the widgets go before the private state they point into
    forms::DeleteChildWidgets(this);
    delete d;
}

// Must run before the form is shown. The data module is stored first because ImpostaTipo returns
// early without it, and the kind comes before the mode because ImpostaStato chooses pages and data
// sets by kind.
void TFormVariazioni::Setup(TDMVariazioni* dm, const QString& caption, const QString& user, int kind, const QString& rights)
{
    m_dm = dm;
    g_current = this;
    m_caption = caption;
    m_user = user;
    m_rights = rights;
    // Kept apart because readYearRights overwrites m_rights at each change of year and may need
    // the opening value again.
    d->openRights = rights;
    setWindowTitle(caption);
    table::ShowRightsAndUser(StatusBar, rights, user, table::UserBlanks::Two);
    ImpostaTipo(kind);
    ImpostaStato(ModeViste);
}

void TFormVariazioni::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // showing takes away the wait frame that the menu put up
    forms::HideWaitFrame();
    // FormShow runs on the first show only; hiding the form and showing it again must not reload
    // the years or drop the chosen one.
    if (!d->shown && m_dm) {
        d->shown = true;
        FormShow();
    }
}

void TFormVariazioni::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Called by the constructor and at each change of language, so it has to work before Setup has
// supplied a data module and a user.
void TFormVariazioni::retranslateUi()
{
    RetranslateCaptions(this);
    auto items = [](controls::TCVRadioGroup* g, const QStringList& texts) {
        // The selection is read before the texts are replaced and set again afterwards. On the
        // first fill the index is -1, which becomes 0, the "Tutte" choice.
        const int at = g->ItemIndex();
        g->SetItems(texts);
        g->SetItemIndex(at < 0 ? 0 : at);
    };
    items(RGAppRic, {tr("Tutte"), tr("Entrata"), tr("Spesa")});
    items(RGDelibRic, {tr("Tutte"), tr("Sì          N°"), tr("No")});
    items(RGStornoRic, {tr("Tutte"), tr("Sì in data"), tr("No")});
    // The number is a criterion only under the second choice, index 1; the same holds for the
    // reversal date in the next line.
    EdtNumDelRic->setEnabled(RGDelibRic->ItemIndex() == 1);
    EdtDataStornoRic->setEnabled(RGStornoRic->ItemIndex() == 1);
    TrCaption(BtnRicerche, m_mode == ModeViste ? QT_TR_NOOP("Visualizza") : QT_TR_NOOP("Ricerche"), tr);
    if (!m_user.isEmpty())
        StatusBar->Panel(1)->setText(table::UserPanelText(m_user, table::UserBlanks::Two));
    showRights();
    StatusBar->Panel(2)->setText(m_mode);
    setGridTitles();
    // The constructor gets here before Setup, when there is no data module yet.
    if (m_dm)
        placeDetailParts();
}

// Builds the title maps from shared bases: each copy adds its own columns, and inserting a key
// that is already there replaces the title. The maps hold source texts, which the macros only mark
// for translation under the ColumnTitles context.
void TFormVariazioni::setGridTitles()
{
    auto t = [](const char* s) { return QByteArray(s); };
    const QHash<QString, QByteArray> headers{
        {L("APPARTENENZA"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Appartenenza"))},
        {L("UEB"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "UEB"))},
        {L("ESER"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Esercizio"))},
        {L("NUMVARPEG"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Numero"))},
        {L("NUMVARBIL"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Numero"))},
        {L("DTAVARPEG"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data"))},
        {L("DTAVARBIL"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data"))},
        {L("NUMDELIBERA"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Num. delibera"))},
        {L("DTADELIBERA"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data delibera"))},
        {L("ORGDELIBERA"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Org. delibera"))},
        {L("FLPROVV"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Provvisoria"))},
    };
    // The two header grids share their titles except for DTASTORNO, whose wording differs in the
    // case of one letter; as separate source texts they need separate translations.
    QHash<QString, QByteArray> pegHeaders = headers;
    pegHeaders.insert(L("DTASTORNO"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Storno")));
    QHash<QString, QByteArray> bilHeaders = headers;
    bilHeaders.insert(L("DTASTORNO"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data storno")));
    DBGridVarPEG->Model()->setColumnTitles(pegHeaders);
    DBGridVarBIL->Model()->setColumnTitles(bilHeaders);

    const QHash<QString, QByteArray> amounts{
        {L("STANZIATO"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Assestato"))},
        {L("STANZIATOCDC"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Assestato"))},
        {L("STANZIATOPROG"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Assestato"))},
        {L("VARAUM"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Var.(+)"))},
        {L("VARDIM"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Var.(-)"))},
        {L("ASSESTATO"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Nuovo Assestato"))},
        {L("ASSESTATOPROG"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Nuovo Assestato"))},
    };
    // Both chapter grids take this one map, although the PEG grid shows fewer columns; titles for
    // columns it lacks do no harm.
    QHash<QString, QByteArray> chapters = amounts;
    chapters.insert(L("CAP"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cap.")));
    chapters.insert(L("ART"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Art.")));
    chapters.insert(L("DESANAGRCAP"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Capitolo")));
    chapters.insert(L("DESVOCE"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Voce Ec.")));
    chapters.insert(L("APPARTENENZA"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Appartenenza")));
    chapters.insert(L("UEB"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "UEB")));
    chapters.insert(L("UEB118"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "UEB118")));
    chapters.insert(L("TOTAPPLI"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Av.\\Disav Appli.")));
    chapters.insert(L("FLCOPFPLUR"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cop. da FPV")));
    chapters.insert(L("FLFONDOPLUR"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "F.P.V.")));
    DBGridCapPEG->Model()->setColumnTitles(chapters);
    DBGridCapBil->Model()->setColumnTitles(chapters);

    QHash<QString, QByteArray> pegDetails = amounts;
    pegDetails.insert(L("CAP"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Capitolo")));
    pegDetails.insert(L("ART"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Articolo")));
    pegDetails.insert(L("DESCDR"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Centro di Responsabilità")));
    pegDetails.insert(L("DESCDC"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Centro di Costo")));
    pegDetails.insert(L("DESPROGRAMMA"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Programma")));
    pegDetails.insert(L("DESPROGETTO"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Progetto")));
    // The copies from here on replace the variation titles with slightly different spellings, so
    // changing the text in the amounts map does not reach these two grids.
    QHash<QString, QByteArray> pegCdc = pegDetails;
    pegCdc.insert(L("VARAUM"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Var. (+)")));
    pegCdc.insert(L("VARDIM"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Var. (-)")));
    QHash<QString, QByteArray> pegPrg = pegDetails;
    pegPrg.insert(L("VARAUM"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Var(+)")));
    pegPrg.insert(L("VARDIM"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Var(-)")));
    DBGridCdcPEG->Model()->setColumnTitles(pegCdc);
    DBGridPrgPEG->Model()->setColumnTitles(pegPrg);
    // Starts from the PEG titles, then DESCDC changes from "Centro di Costo" to "Descrizione",
    // because this grid has the code in a column of its own.
    QHash<QString, QByteArray> bilCdc = pegDetails;
    bilCdc.insert(L("CODCDC"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. C. di C.")));
    bilCdc.insert(L("DESCDC"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")));
    bilCdc.insert(L("ASSESTATO"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Nuovo assestato")));
    DBGridCdcBil->Model()->setColumnTitles(bilCdc);
    DBGridPrgBil->Model()->setColumnTitles(pegDetails);
}

// --- rights and options -----------------------------------------------------------------------------------

bool TFormVariazioni::right(int position) const { return m_rights.size() >= position && m_rights.at(position - 1) == QLatin1Char('1'); }

void TFormVariazioni::showRights() { table::ShowRightsPanel(StatusBar->Panel(0), m_rights); }

// Empty when there is no main data module, which the callers treat like an option that is not set.
QString TFormVariazioni::option(const QString& name) const { return DMMain ? DMMain->OptionText(name) : QString(); }

// The editable and reserve-fund flags of the chosen year and the rights that follow from them.
void TFormVariazioni::readYearRights()
{
    // the options as the stored calls of a moment ago left them
    if (DMMain && DMMain->CFOpzioni->active())
        table::RefreshKeepingPosition(DMMain->CFOpzioni);
    else if (DMMain)
        OpenQuietly(DMMain->CFOpzioni);
    const QString year = Year();
    const QString approved = option(L("ANNOAPPBIL")).trimmed();
    const QString closed = option(L("ESERCONSCHIUSO")).trimmed();
    bool yearOk = false;
    const int y = year.toInt(&yearOk);
    // Both flags start out false, so each path below has to earn them.
    m_editable = false;
    m_reserveFund = false;
    // For PEG the year must come after the last closed one and not pass the approved one. With
    // 2022 closed and 2024 approved, 2023 and 2024 can be changed, while 2022 and 2025 cannot. An
    // empty approved year makes every year read-only.
    if (!Budget()) {
        // compared as the texts of four-digit years
        m_editable = yearOk && year > closed && !approved.isEmpty() && year <= approved;
    } else {
        // an option or a working date that is not what it should be leaves the year read-only
        bool approvedOk = false, currentOk = false;
        const int a = approved.toInt(&approvedOk);
        const QString current = option(L("ESERCORSO")).trimmed();
        const int c = current.toInt(&currentOk);
        const QDate work = QDate::fromString(DMMain ? DMMain->WorkDate.trimmed() : QString(), L("dd/MM/yyyy"));
        // Rebuilt from the number, so it is either a plain year or empty.
        d->currentYear = currentOk ? QString::number(c) : QString();
        if (yearOk && approvedOk && currentOk && work.isValid()) {
            // For Bil any year from the approved one onwards is editable: with 2024 approved, 2024
            // and 2025 are, and 2023 is not.
            m_editable = y >= a;
            // Needs the approved year to be the current one and a working date after 30 November
            // of it. With both at 2024 and a date of 1 December 2024, the years 2024 and 2025 get
            // the flag; on 30 November neither does.
            m_reserveFund = y >= c && a == c && work > QDate(c, 11, 30);
        }
    }
    if (m_editable) {
        const QString code = Budget() ? L("VARBIL") : L("VARPEG");
        // The first character of a menu rights string is dropped, so right(1) reads the menu's
        // second character: "1101000" becomes "101000", which grants positions 1 and 3.
        if (g_menuRights)
            m_rights = g_menuRights(code).mid(1);
        else if (const QString menu = MainMenuRights(code); !menu.isNull())
            m_rights = menu.mid(1);
        else
            m_rights = d->openRights; // no menu to ask: the rights the form was opened with
    } else {
        // Only position 1 is granted, so a read-only year can still be searched, while inserting,
        // changing and deleting stay off.
        m_rights = L("100000");
    }
    showRights();
}

// --- show and change of year ------------------------------------------------------------------------------

void TFormVariazioni::FormShow()
{
    forms::ApplySessionLanguage(this);
    TDMGestGenerale* g = TDMGestGenerale::instance();
    QString failure;
    if (g) {
        // The originals must be stored before ImpostaResponsabili and the statements below replace
        // them.
        Save(d->responsabili, g->CfResponsabili);
        Save(d->centri, g->CfCentriResp);
        Save(d->centriCosto, g->CfCentroCostoRicavo);
        ImpostaResponsabili(0);
        // These start again from their default statements, whatever an earlier user of the shared
        // module left in them. For the centres this lasts until setViews gives them the statement
        // on the session's view.
        for (TCVOraQuery* q : {g->CfAtti, g->CfTipiAtto, g->CfCentriResp}) {
            q->close();
            q->setSql(g->DefaultSql(q));
            OpenQuietly(q, &failure);
        }
        // the cost centres of the current chapter row (the detail dialog's look-up)
        TCVOraQuery* cdc = g->CfCentroCostoRicavo;
        cdc->close();
        cdc->setSql(L("SELECT DISTINCT VWFRMCFCENTRIDICOSTORICDES.* FROM VWFRMCFCENTRIDICOSTORICDES ORDER BY DESCDC"));
        cdc->setFilterSql(L("IDCAPITOLO = :IDCAPITOLO"));
        // The filter's IDCAPITOLO comes from the current chapter row of the kind. This ties a
        // shared query to this form's data module, which is why Restore has to put the old master
        // source back.
        cdc->setMasterSource(Budget() ? m_dm->DSVarBilCap : m_dm->DSVarPEGCap);
        OpenQuietly(cdc, &failure);
    }
    if (DMMain)
        OpenQuietly(DMMain->CFOpzioni, &failure);
    const QString current = option(L("ESERCORSO")).trimmed();
    // Raised while the years are opened and the list is filled; the chosen year is applied once,
    // by the CambiaAnno call further down.
    d->showing = true;
    OpenQuietly(m_dm->CFEser, &failure);
    DBLKEser->clear();
    // The blank first entry means "no year" and is what index 0 falls back to.
    DBLKEser->addItem(QString());
    if (m_dm->CFEser->active()) {
        // read without moving: every move would open the year-bound data sets on that year
        TDataSet* years = m_dm->CFEser;
        // Without this the fetched record count could fall short of the full list, and years would
        // be missing from the box.
        years->fetchAll();
        const int field = years->fieldByName(L("ESER"))->index();
        for (int rec = 0; rec < years->fetchedRecordCount(); ++rec)
            DBLKEser->addItem(years->valueAt(rec, field).toString());
    }
    bool currentOk = false;
    const int c = current.toInt(&currentOk);
    // The option goes through a number first, so the text searched for is a plain year. If it is
    // not numeric or not in the list, the blank entry is chosen.
    const int at = currentOk ? DBLKEser->findText(QString::number(c)) : -1;
    DBLKEser->setCurrentIndex(at < 0 ? 0 : at);
    d->showing = false;
    // One message for the whole opening, shown after the flag is down again, and carrying the
    // first failure only.
    if (!failure.isEmpty())
        ShowMsgDlg(m_caption, failure, IconError, BtnOk);
    CambiaAnno();
    PCVariazioni->setCurrentWidget(TSRicerca);
}

QString TFormVariazioni::Year() const { return DBLKEser->currentText().trimmed(); }

// A year that is not in the list selects index 0, the blank entry, instead of leaving the previous
// year in place.
void TFormVariazioni::SetYear(const QString& year)
{
    const int at = DBLKEser->findText(year.trimmed());
    DBLKEser->setCurrentIndex(at < 0 ? 0 : at);
}

// Applies the chosen year: moves the year data set, renews the rights, points the look-ups at the
// session's view for that year and finally updates the controls.
void TFormVariazioni::CambiaAnno()
{
    if (!m_dm)
        return;
    const QString year = Year();
    TCVOraQuery* years = m_dm->CFEser;
    if (years->active()) {
        // A later choice of a year finds the data set closed and takes the other branch, which
        // reopens it before locating.
        if (year.isEmpty())
            years->close(); // no year: every year-bound data set is empty
        else
            years->locate(L("ESER"), year.toLongLong());
    } else if (!year.isEmpty()) {
        OpenQuietly(years);
        years->locate(L("ESER"), year.toLongLong());
    }
    // Has to come before AbilitaControlli at the end, which reads both the rights and the editable
    // flag.
    readYearRights();
    if (!year.isEmpty()) {
        // The "?" is the slot for the value that comes back: after the call the third entry holds
        // the name of the view.
        QStringList args{year, GetSessionCode(), L("?")};
        // The name is pasted into SQL text, where a parameter can't stand, so it is used only when
        // it is a plain identifier. If the call fails or the name does not qualify, the look-ups
        // keep the statements they had.
        if (CallStoredFunction(BudgetProc(), L("pkViewForm"), L("fnVwFRMCFCapitoliPEGDes"), args) && IsSqlIdentifier(args.at(2).trimmed()))
            setViews(args.at(2).trimmed());
    }
    // Reopened after the chapter look-up, since that is its master.
    m_dm->CfVociEc->close();
    m_dm->CfVociEc->setMasterSource(m_dm->DSCapitoliPEGDes);
    OpenQuietly(m_dm->CfVociEc);
    AbilitaControlli();
}

// The year's chapters of the per-session view: the chapter look-up, the units and the centres.
void TFormVariazioni::setViews(const QString& view)
{
    // Each name is listed once; DropViews makes its call only if the list is not empty.
    if (!d->views.contains(view))
        d->views << view;
    TDMVariazioni* dm = m_dm;
    // Kept on the data module as well, because CaricaTestata puts this statement back before
    // adding its own filter. CAPART joins chapter and article with one backslash: chapter 120 and
    // article 3 give 120\3.
    dm->CapitoliPegDesSql = L("SELECT DISTINCT IDCAPITOLO,ESER,APP,UEB,CAP,ART,CAP||'\\'||ART CAPART,STANZINI,ASSESTATO,DESANAGRCAP,NUMCDR,CODRESP,"
                              "DESCDR FROM ") +
        view + L(" ORDER BY APP,CAP,ART,DESANAGRCAP");
    dm->CfCapitoliPegDes->close();
    dm->CfCapitoliPegDes->setSql(dm->CapitoliPegDesSql);
    // Removes the filter a loaded variation may have left, so that the look-up offers all chapters
    // of the view.
    dm->CfCapitoliPegDes->setFilterSql(QString());
    OpenQuietly(dm->CfCapitoliPegDes);
    dm->CFUeb->close();
    dm->CFUeb->setSql(dm->UebSql);
    dm->CFUeb->setFilterSql(L("CFCAPITOLIPEG.ESER = :UESER"));
    // The parameter is introduced by the filter, so the filter has to be set first.
    dm->CFUeb->paramByName(L("UESER")).setAsInteger(Year().toLongLong());
    OpenQuietly(dm->CFUeb);
    if (TDMGestGenerale* g = TDMGestGenerale::instance()) {
        g->CfCentriResp->close();
        // The centre number appears twice, the second time under the name ID.
        g->CfCentriResp->setSql(L("SELECT DISTINCT NUMCDR, DESCDR, NUMCDR ID FROM ") + view + L(" ORDER BY DESCDR"));
        OpenQuietly(g->CfCentriResp);
    }
}

// --- kind and mode ----------------------------------------------------------------------------------------

void TFormVariazioni::ImpostaTipo(int kind)
{
    // Any value other than KindBil counts as PEG.
    m_kind = kind == KindBil ? KindBil : KindPEG;
    TDMVariazioni* dm = m_dm;
    if (!dm)
        return;
    const bool b = Budget();
    // Set before the opening loops below, so that the programmes open on the chapter rows of the
    // right kind.
    dm->CfProgrammi->setMasterSource(b ? dm->DSVarBilCap : dm->DSVarPEGCap);
    QList<TDataSet*> sets;
    QList<TDataSet*> secondary{dm->CfProgrammi, dm->CfProgetti, dm->CfPEGPrg, dm->CfPEGCdc};
    if (!b) {
        sets = {dm->CFCentriRespPEG, dm->CFRespPEG, dm->CFCapitoliPEG, dm->CfAttiPEG, dm->CFVarPeg, dm->CFVarPEGCap, dm->CFCdcVarPeg, dm->CFPrgVarPeg};
    } else {
        sets = {dm->CFCentriRespBil, dm->CFRespBil, dm->CFCapitoliPEGBil, dm->CfAttiBil, dm->CfVarBil, dm->CFVarBilCap, dm->CFCdCVarBIL, dm->CFPrgVarBIL};
        secondary << dm->CfAvanzoAppl << dm->TotAppli << dm->TotVarBilCap << dm->TotVarBilCdC << dm->TotVarBilPrg << dm->TotAppliVar;
    }
    QString failure;
    // A failure does not stop the loop: the remaining sets are still opened, and the first message
    // is shown at the end.
    for (TDataSet* ds : sets)
        OpenQuietly(ds, &failure);
    // the surplus, totals and programme look-ups: one that cannot be read leaves the form working
    for (TDataSet* ds : secondary)
        OpenQuietly(ds);
    if (!failure.isEmpty())
        ShowMsgDlg(m_caption, failure, IconError, BtnOk);

    // Grids of both kinds are bound below, but only the data sets of the chosen kind have been
    // opened, so the other list is hidden.
    DBGridVarPEG->setVisible(!b);
    DBGridVarBIL->setVisible(b);
    RGAppRic->setVisible(!b);
    BtnImpVarRiacc->setVisible(b);
    DBGridVarPEG->SetDataSource(dm->DSVarPeg);
    DBGridVarPEG->SetColumns({L("APPARTENENZA"), L("UEB"), L("NUMVARPEG"), L("DTAVARPEG"), L("NUMDELIBERA"), L("DTADELIBERA"), L("DTASTORNO")});
    DBGridVarBIL->SetDataSource(dm->DSVarBil);
    DBGridVarBIL->SetColumns({L("ESER"), L("NUMVARBIL"), L("DTAVARBIL"), L("NUMDELIBERA"), L("DTADELIBERA"), L("ORGDELIBERA"), L("DTASTORNO"),
                              L("FLPROVV")});
    DBGridCapPEG->SetDataSource(dm->DSVarPEGCap);
    DBGridCapPEG->SetColumns({L("CAP"), L("ART"), L("DESANAGRCAP"), L("DESVOCE"), L("STANZIATO"), L("VARAUM"), L("VARDIM"), L("ASSESTATO")});
    DBGridCdcPEG->SetDataSource(dm->DSCdcVarPeg);
    DBGridCdcPEG->SetColumns({L("CAP"), L("ART"), L("DESCDR"), L("DESCDC"), L("STANZIATOCDC"), L("VARAUM"), L("VARDIM"), L("ASSESTATO")});
    DBGridPrgPEG->SetDataSource(dm->DSPrgVarPeg);
    DBGridPrgPEG->SetColumns({L("CAP"), L("ART"), L("DESPROGRAMMA"), L("DESPROGETTO"), L("STANZIATOPROG"), L("VARAUM"), L("VARDIM"), L("ASSESTATOPROG")});
    DBGridCapBil->SetDataSource(dm->DSVarBilCap);
    DBGridCapBil->SetColumns({L("APPARTENENZA"), L("UEB"), L("UEB118"), L("CAP"), L("ART"), L("DESANAGRCAP"), L("DESVOCE"), L("STANZIATO"),
                              L("VARAUM"), L("VARDIM"), L("ASSESTATO"), L("TOTAPPLI"), L("FLCOPFPLUR"), L("FLFONDOPLUR")});
    DBGridCdcBil->SetDataSource(dm->DSCdCVarBIL);
    DBGridCdcBil->SetColumns({L("CODCDC"), L("DESCDC"), L("STANZIATOCDC"), L("VARAUM"), L("VARDIM"), L("ASSESTATO")});
    DBGridPrgBil->SetDataSource(dm->DSPrgVarBIL);
    DBGridPrgBil->SetColumns({L("DESPROGRAMMA"), L("DESPROGETTO"), L("STANZIATOPROG"), L("VARAUM"), L("VARDIM"), L("ASSESTATOPROG")});
    setGridTitles();

    // a row change in a detail grid shows the row
    for (TDataSource* s : b ? QList<TDataSource*>{dm->DSVarBilCap, dm->DSCdCVarBIL, dm->DSPrgVarBIL}
                            : QList<TDataSource*>{dm->DSVarPEGCap, dm->DSCdcVarPeg, dm->DSPrgVarPeg})
        connect(s, &TDataSource::scrolled, this, [this] {
            // In ModeViste no variation is on display, and moves made by the form itself, as in a
            // refresh, must not redraw the detail for each row passed.
            if (!d->showing && m_mode != ModeViste)
                MostraDettaglio();
        });

    // the four trees
    DBTreeCentri->SetDataSource(b ? dm->DSCentriRespBil : dm->DSCentriRespPEG, {L("DESCDR")});
    DBTreeResp->SetDataSource(b ? dm->DSRespBil : dm->DSRespPEG, {L("DESRESP")});
    // The entries in inner single quotes are fixed words set between the field values of a node's
    // caption.
    DBTreeCapitoli->SetDataSource(b ? dm->DSCapitoliPEGBil : dm->DSCapitoliPEG,
                                  {L("'U.E.B.'"), L("UEB"), L("'- U.E.B.118'"), L("UEB118"), L("'- Capitolo ('"), L("CAP"), L("'/'"), L("ART"),
                                   L("')'"), L("DESANAGRCAP")});
    DBTreeAtti->SetDataSource(b ? dm->DSAttiBil : dm->DSAttiPEG, {L("'Delibera n°'"), L("NUMDELIBERA"), L("'del'"), L("DTADELIBERA")});
    // 0 centre, 1 manager, 2 expenditure chapter, 3 revenue chapter, 4 act
    const QList<QIcon> all = PegTreeImages();
    // Reorders the shared images: the numbers returned by the callbacks below are positions in
    // this list, not in the shared one. Number 3, for instance, is the shared image 0.
    const QList<QIcon> images{all.value(3), all.value(4), all.value(1), all.value(0), all.value(10)};
    DBTreeCentri->SetNodeImages(images, [](const controls::TCVDBTreeView::Node&) { return 0; });
    DBTreeResp->SetNodeImages(images, [](const controls::TCVDBTreeView::Node&) { return 1; });
    DBTreeCapitoli->SetNodeImages(images, [](const controls::TCVDBTreeView::Node& n) {
        // APP "E" marks revenue; any other value gets the expenditure image.
        return n.values.value(L("APP")).toString() == L("E") ? 3 : 2;
    });
    DBTreeAtti->SetNodeImages(images, [](const controls::TCVDBTreeView::Node&) { return 4; });
    for (controls::TCVDBTreeView* t : {DBTreeCentri, DBTreeResp, DBTreeCapitoli, DBTreeAtti})
        connect(t, &QTreeWidget::currentItemChanged, this, [this] {
            if (!d->showing)
                ApplicaAlbero();
        });
    // Each search tab has its own tree, so changing the tab applies that tree's selection just as
    // picking a node does.
    connect(PGRicerca, &QTabWidget::currentChanged, this, [this] {
        if (!d->showing)
            ApplicaAlbero();
    });
    placeDetailParts();
}

// The one place that changes mode in normal use. It takes or releases the lock, chooses the page,
// reloads what the mode needs and ends with AbilitaControlli. The mode reached can differ from the
// one asked for, so callers should look at m_mode afterwards.
void TFormVariazioni::ImpostaStato(const QString& mode)
{
    QString next = mode;
    // BloccaCiclo is asked only on entering ModeModifica, not when already there. If it answers
    // false, the variation is opened in ModeRicerca instead.
    if (next == ModeModifica && m_mode != ModeModifica && !BloccaCiclo())
        next = ModeRicerca;
    // no lock outlives the change
    if ((m_mode == ModeModifica || m_mode == ModeInserimento) && next != m_mode)
        ReleaseLocks();
    // Assigned only after the lock test above, which compares the old mode with the new one.
    m_mode = next;
    StatusBar->Panel(2)->setText(m_mode);
    QTabWidget* tabs = Budget() ? PCVarBil : PCVarPEG;
    if (m_mode == ModeViste)
        PCVariazioni->setCurrentWidget(TSRicerca);
    else if (m_mode == ModeRicerca || m_mode == ModeModifica)
        PCVariazioni->setCurrentWidget(Budget() ? TSModificaBil : TSModificaPEG);
    if (m_mode == ModeRicerca) {
        d->showing = true;
        // The flag keeps the tab change from triggering handlers; the detail is then drawn once,
        // by the direct call below.
        tabs->setCurrentIndex(TabCapitoli);
        d->showing = false;
        placeDetailParts();
        MostraDettaglio();
    }
    if (m_mode == ModeViste && m_dm) {
        // Undoes the restriction to one variation that CaricaTestata made through FiltraRighe.
        m_dm->TutteLeRighe(Budget());
        // the detail tabs go back to the rows of the current chapter row
        for (QPushButton* b : {BtnViewAllCdc, BtnViewAllPrg})
            if (b->isChecked()) {
                b->setChecked(false);
                m_dm->DettagliDellaVariazione(b == BtnViewAllCdc ? CdcRows() : PrgRows(), Budget(), false, QString(), QString());
            }
        // With no year and number, no variation counts as loaded.
        d->headYear.clear();
        d->headNumber.clear();
        // Comes after the rows have been released, so that the tree selection is applied to the
        // full list again.
        ApplicaAlbero();
    }
    TrCaption(BtnRicerche, m_mode == ModeViste ? QT_TR_NOOP("Visualizza") : QT_TR_NOOP("Ricerche"), tr);
    AbilitaControlli();
}

// Works out every enabled state anew from the mode, the rights, the year and the loaded header, so
// it has to be called after any of them changes. The positions used are 1 for searching, 2 for
// inserting and importing, 3 for changing and reversing, 4 for deleting and 6 for chapters.
void TFormVariazioni::AbilitaControlli()
{
    const bool viste = m_mode == ModeViste, ric = m_mode == ModeRicerca, mod = m_mode == ModeModifica, ins = m_mode == ModeInserimento;
    if (!Budget()) {
        // Can be ticked only while changing, and once ticked it is locked, so this box cannot be
        // used to take the mark back.
        CBEsecPEG->setEnabled(mod && !CBEsecPEG->isChecked());
        EsecClick();
        BtnControlloQuadPEG->setEnabled(!CBEsecPEG->isChecked());
        for (QWidget* w : {static_cast<QWidget*>(LblAttoPEG), static_cast<QWidget*>(BtnDelAttoPEG)})
            w->setEnabled(mod);
    } else {
        CBEsecBil->setEnabled(mod && !CBEsecBil->isChecked());
        EsecClick();
        BtnControlloQuadBil->setEnabled(!CBEsecBil->isChecked());
        for (QWidget* w : {LblDelibBil, BtnDelAttoBil, LblDeterBil, BtndelDeter})
            w->setEnabled(mod);
        // The act's number, date and body can be typed only until the variation is marked as
        // executed.
        const bool acts = mod && !CBEsecBil->isChecked();
        for (QWidget* w : {static_cast<QWidget*>(EdtNumDelBil), static_cast<QWidget*>(EdtDataDelBil), static_cast<QWidget*>(EdtOrgDelBil)})
            w->setEnabled(acts);
        // These labels are found by object name; renaming one in the form would leave it out
        // without an error.
        for (const char* name : {"LblNumDelBil", "LblDataDelBil", "LblOrgDelBil"})
            if (auto* l = findChild<QLabel*>(L(name)))
                l->setEnabled(acts);
    }
    Enable(BtnCapPEG, (viste || ric) && right(6));
    Enable(BtnRicerche, right(1) && (viste || ric));
    Enable(BtnInserimento, right(2) && viste && m_editable);
    // The two menu entries read the state of the insert button, so they have to follow the line
    // that sets it.
    NewVarPEG->setEnabled(BtnInserimento->isEnabled() && !Budget());
    NewVarBil->setEnabled(BtnInserimento->isEnabled() && Budget());
    Enable(BtnModifica, right(3) && m_editable && (viste || ric));
    Enable(BtnCancella, right(4) && mod);
    Enable(BtnAnnulla, mod);
    Enable(BtnConferma, mod || ins);
    // Reversing a variation and cancelling its execution both need a loaded variation that has an
    // act number and an act date but no reversal date.
    const bool posted = ric && Esecutiva() && !Stornata() && right(3);
    Enable(BtnStornoVar, posted);
    Enable(BtnAnnEsec, posted);
    Enable(BtnCancellaVarPlur, viste && right(4));
    Enable(BtnImpVarRiacc, viste && right(2));
    // Showing all variations makes the tree selection meaningless, so the search tabs are off
    // while that button is down.
    PGRicerca->setEnabled(!BtnViewAll->isChecked());
    AbilitaDettagli();
}

// --- the variation page -----------------------------------------------------------------------------------

void TFormVariazioni::CaricaTestata()
{
    TDMVariazioni* dm = m_dm;
    TCVOraQuery* h = Headers();
    // Without a current header row, nothing already loaded or shown is touched.
    if (!dm || !HasRows(h))
        return;
    const bool b = Budget();
    // Raised until the end, because opening the rows moves them. No detail is drawn here; the
    // caller does that, as ImpostaStato does for ModeRicerca.
    d->showing = true;
    // The header is copied, so later tests such as Esecutiva and Stornata work on the variation
    // that was loaded, even if the list moves to another row.
    d->headYear = Text(h, "ESER");
    d->headNumber = Text(h, b ? "NUMVARBIL" : "NUMVARPEG");
    d->headDate = Text(h, b ? "DTAVARBIL" : "DTAVARPEG");
    // Trimmed, so that a number made of blanks counts as no act.
    d->headActNumber = Text(h, "NUMDELIBERA").trimmed();
    d->headActDate = Text(h, "DTADELIBERA");
    d->headReversal = Text(h, "DTASTORNO");
    d->headOrg = b ? Text(h, "ORGDELIBERA").trimmed() : QString();
    d->headApp = b ? QString() : Text(h, "APP");
    d->headUeb = Text(h, "UEB");
    d->headProvv = b ? Text(h, "FLPROVV") : QString();
    d->headActNumberCor = b ? Text(h, "NUMDELIBCOR") : QString();
    d->headActDateCor = b ? Text(h, "DTADELIBCOR") : QString();

    TCVOraQuery* chapters = dm->CfCapitoliPegDes;
    chapters->close();
    if (!dm->CapitoliPegDesSql.isEmpty())
        chapters->setSql(dm->CapitoliPegDesSql);
    // Year and number together pick out the rows of this variation; the chapter rows are opened
    // only after that.
    dm->FiltraRighe(b, d->headYear, d->headNumber);
    OpenQuietly(ChapterRows());
    // A PEG variation belongs to one APP and one UEB, so the chapter look-up is narrowed to them.
    // A Bil variation may take any chapter of the year.
    if (!b) {
        chapters->setFilterSql(L("ESER = :DESER AND APP = :DAPP AND UEB = :DUEB"));
        chapters->paramByName(L("DESER")).setAsInteger(d->headYear.toLongLong());
        chapters->paramByName(L("DAPP")).setAsString(d->headApp);
        chapters->paramByName(L("DUEB")).setAsString(d->headUeb);
        LblEsercizioVarPEG->setText(d->headYear);
        LblNumeroVarPEG->setText(d->headNumber);
        LblAppVarPEG->setText(TDMVariazioni::Appartenenza(d->headApp));
        LblUebVarPEG->setText(d->headUeb);
        LblDataVarPEG->setText(d->headDate);
        EdtNumDelPEG->SetText(d->headActNumber);
        EdtDataDelPEG->SetText(d->headActDate);
        EdtIdDelibPEG->SetText(Text(h, "IDATTO"));
        // The mark is derived from the act and not read from a field: number and date must both be
        // there.
        CBEsecPEG->setChecked(!d->headActDate.isEmpty() && !d->headActNumber.isEmpty());
    } else {
        chapters->setFilterSql(L("ESER = :DESER"));
        chapters->paramByName(L("DESER")).setAsInteger(d->headYear.toLongLong());
        LblEsercizioVarBil->setText(d->headYear);
        LblNumeroVarBil->setText(d->headNumber);
        LblDataVarBil->setText(d->headDate);
        EdtNumDelBil->SetText(d->headActNumber);
        EdtDataDelBil->SetText(d->headActDate);
        EdtOrgDelBil->SetText(d->headOrg);
        EdtIdDelibBil->SetText(Text(h, "IDATTOCAP"));
        EdtIdDeter->SetText(Text(h, "IDATTOUEB"));
        LblProvvisoria->setVisible(d->headProvv == L("S"));
        // Bil also asks for the body: an act with number 45 and a date but no body leaves the box
        // unticked, where PEG would tick it.
        CBEsecBil->setChecked(!d->headActDate.isEmpty() && !d->headActNumber.isEmpty() && !d->headOrg.isEmpty());
    }
    EsecClick();
    // The statement may still be empty if no view has been set for a year; opening it then would
    // only produce an error.
    if (!chapters->sql().isEmpty())
        OpenQuietly(chapters);
    d->showing = false;
}

// Clears the labels of both kinds and of all detail tabs, so nothing from the previous row stays
// behind.
void TFormVariazioni::PulisciDettaglio()
{
    for (QLabel* l : {LblDettCentro, LblDettResp, LblDettCapitolo, LblDettVoce, LblDettAumento, LblDettDiminuzione, LblDettAssestato, LblDettNuovoAss,
                      LblDettImpAcc, LblDettImpDest, LblDettApp, LblDettUeb, LblDettUeb118, LblDettCassaAss, LblDettCassaAum, LblDettCassaDim,
                      LblDettCassaNuovo, LblDettAvanzo, LblDettSub, LblDettSubAum, LblDettSubDim, LblDettSubAss, LblDettSubNuovo})
        l->clear();
}

// Fills the labels from the current rows. The upper part always comes from the chapter row, the
// rest from the row of the open tab.
void TFormVariazioni::MostraDettaglio()
{
    TCVOraQuery* rows = ChapterRows();
    const int tab = DetailTabIndex();
    TDataSet* tabRows = tab == TabCentriCosto ? static_cast<TDataSet*>(CdcRows()) : tab == TabProgrammi ? PrgRows() : rows;
    // Both rows are needed: a chapter without cost centres, for example, clears the whole detail
    // on the cost centre tab.
    if (!HasRows(rows) || !HasRows(tabRows)) {
        PulisciDettaglio();
        repaint();
        return;
    }
    LblDettCentro->setText(movements::CentreDescription(Text(rows, "NUMCDR")));
    LblDettResp->setText(ManagerName(Text(rows, "CODRESP")));
    LblDettCapitolo->setText(Text(rows, "CAP") + L("/") + Text(rows, "ART") + L(" ") + Text(rows, "DESANAGRCAP"));
    LblDettVoce->setText(Text(rows, "CODVOCE") + L(" ") + Text(rows, "DESVOCE"));
    LblDettAumento->setText(MoneyText(rows, "VARAUM"));
    LblDettDiminuzione->setText(MoneyText(rows, "VARDIM"));
    LblDettAssestato->setText(MoneyText(rows, "STANZIATO"));
    LblDettNuovoAss->setText(MoneyText(rows, "ASSESTATO"));
    // The two extra amounts come from a stored function, called again for each row shown; on the
    // other tabs this cost is avoided.
    if (tab == TabCapitoli) {
        QString dest, acc;
        CalcImportiCap(Text(rows, "IDCAPITOLO"), dest, acc);
        LblDettImpDest->setText(dest);
        LblDettImpAcc->setText(acc);
        if (Budget()) {
            LblDettApp->setText(TDMVariazioni::Appartenenza(Text(rows, "APP")));
            LblDettUeb->setText(Text(rows, "UEB"));
            LblDettUeb118->setText(Text(rows, "UEB118"));
            LblDettCassaAss->setText(MoneyText(rows, "ASSESTATOCASSA"));
            LblDettCassaAum->setText(MoneyText(rows, "VARAUMCAS"));
            LblDettCassaDim->setText(MoneyText(rows, "VARDIMCAS"));
            LblDettCassaNuovo->setText(MoneyText(rows, "ASSESTATOCASSANEW"));
            LblDettAvanzo->setText(MoneyText(rows, "TOTAPPLI"));
        }
    } else {
        const bool cdc = tab == TabCentriCosto;
        LblDettSub->setText(cdc ? Text(tabRows, "DESCDC") : Text(tabRows, "DESPROGRAMMA") + L(" - ") + Text(tabRows, "DESPROGETTO"));
        LblDettSubAum->setText(MoneyText(tabRows, "VARAUM"));
        LblDettSubDim->setText(MoneyText(tabRows, "VARDIM"));
        // The field names differ by tab: cost centres use STANZIATOCDC and ASSESTATO, programmes
        // STANZIATOPROG and ASSESTATOPROG.
        LblDettSubAss->setText(MoneyText(tabRows, cdc ? "STANZIATOCDC" : "STANZIATOPROG"));
        LblDettSubNuovo->setText(MoneyText(tabRows, cdc ? "ASSESTATO" : "ASSESTATOPROG"));
    }
    repaint();
}

// Returns both amounts as display text. A blank chapter id or a failed call gives false with both
// texts empty, so the labels go blank instead of keeping old figures.
bool TFormVariazioni::CalcImportiCap(const QString& idCapitolo, QString& impDest, QString& impAcc)
{
    impDest.clear();
    impAcc.clear();
    if (idCapitolo.trimmed().isEmpty())
        return false;
    // The two "?" entries are filled by the call: the first is the amount passed back as impDest,
    // the second as impAcc.
    QStringList args{idCapitolo.trimmed(), L("?"), L("?")};
    if (!CallStoredFunction(BudgetProc(), L("PkViewForm"), L("fnCalcImportiCap"), args))
        return false;
    auto shown = [](const QString& wire) {
        const std::optional<Amount> a = Amount::parse(wire);
        // A value that does not parse as an amount is shown as it came.
        return a ? FormatCurrency(*a) : wire;
    };
    impDest = shown(args.at(1));
    impAcc = shown(args.at(2));
    return true;
}

// Kind 1 lists all managers of the current centre, any other kind only those with chapters, where
// DISTINCT reduces a manager with several chapters to one row. It rewrites the shared query, so
// Save must have run before.
void TFormVariazioni::ImpostaResponsabili(int kind)
{
    TDMGestGenerale* g = TDMGestGenerale::instance();
    if (!g)
        return;
    TCVOraQuery* q = g->CfResponsabili;
    q->close();
    q->setLanguageFields(q->multiLanguageFields());
    q->setFilterSql(QString());
    // the managers of the centre that have chapters (the view of the centres with chapters names
    // them by code only)
    q->setSql(kind == 1 ? L("SELECT * FROM VWFRMCFCENTRIRESP WHERE NUMCDR = :NUMCDR ")
                        : L("SELECT DISTINCT v.CODRESP, r.DESRESP FROM VWFRMCFCDRCONCAP v JOIN CFRESPONSABILI r ON r.CODRESP = v.CODRESP "
                            "WHERE v.NUMCDR = :NUMCDR ORDER BY r.DESRESP"));
    // The current row of the centres supplies NUMCDR, so the list follows the chosen centre.
    q->setMasterSource(g->DSCentriResp);
    OpenQuietly(q);
}

void TFormVariazioni::BtnRefreshClick()
{
    TDMVariazioni* dm = m_dm;
    if (!dm)
        return;
    const bool b = Budget();
    const QList<TDataSet*> sets = b ? QList<TDataSet*>{dm->CFCentriRespBil, dm->CFRespBil, dm->CFCapitoliPEGBil, dm->CfAttiBil, dm->CfVarBil,
                                                       dm->CFVarBilCap, dm->CFCdCVarBIL, dm->CFPrgVarBIL}
                                    : QList<TDataSet*>{dm->CFCentriRespPEG, dm->CFRespPEG, dm->CFCapitoliPEG, dm->CfAttiPEG, dm->CFVarPeg,
                                                       dm->CFVarPEGCap, dm->CFCdcVarPeg, dm->CFPrgVarPeg};
    // Refreshing moves through rows; with the flag up the trees and the detail do not react to
    // each step.
    d->showing = true;
    // A set that fails is logged and the loop goes on, so one error does not stop the others from
    // being refreshed.
    for (TDataSet* ds : sets) {
        try {
            table::RefreshKeepingPosition(ds);
        } catch (const EDatabaseError& e) {
            qWarning() << ds->objectName() << e.message();
        }
    }
    d->showing = false;
}

// --- state ------------------------------------------------------------------------------------------------

TCVOraQuery* TFormVariazioni::ChapterRows() const { return m_dm ? (Budget() ? m_dm->CFVarBilCap : m_dm->CFVarPEGCap) : nullptr; }
// Like its neighbours, null until Setup has supplied a data module; callers test for that through
// HasRows or directly.
TCVOraQuery* TFormVariazioni::CdcRows() const { return m_dm ? (Budget() ? m_dm->CFCdCVarBIL : m_dm->CFCdcVarPeg) : nullptr; }
TCVOraQuery* TFormVariazioni::PrgRows() const { return m_dm ? (Budget() ? m_dm->CFPrgVarBIL : m_dm->CFPrgVarPeg) : nullptr; }
TCVOraQuery* TFormVariazioni::Headers() const { return m_dm ? (Budget() ? m_dm->CfVarBil : m_dm->CFVarPeg) : nullptr; }
QString TFormVariazioni::HeaderYear() const { return d->headYear; }
QString TFormVariazioni::HeaderNumber() const { return d->headNumber; }
QString TFormVariazioni::HeaderDate() const { return d->headDate; }
// Serves both kinds in spite of its name: for Bil it is the act loaded from IDATTOCAP.
QString TFormVariazioni::IdAttoPEG() const { return (Budget() ? EdtIdDelibBil : EdtIdDelibPEG)->GetText().trimmed(); }
// The second act, loaded from IDATTOUEB, exists for Bil only; for PEG the answer is empty.
QString TFormVariazioni::IdAttoBil() const { return Budget() ? EdtIdDeter->GetText().trimmed() : QString(); }
// Judged from the values copied by CaricaTestata, not from what is being typed into the fields.
bool TFormVariazioni::Esecutiva() const { return !d->headActNumber.isEmpty() && !d->headActDate.isEmpty(); }
bool TFormVariazioni::Stornata() const { return !d->headReversal.isEmpty(); }
int TFormVariazioni::DetailTabIndex() const { return (Budget() ? PCVarBil : PCVarPEG)->currentIndex(); }

// --- closing ----------------------------------------------------------------------------------------------

void TFormVariazioni::closeEvent(QCloseEvent* event) { QDialog::closeEvent(event); }

// Esc and, through QDialog's close event, the window's close button arrive here, so both go
// through the clean-up in done.
void TFormVariazioni::reject() { done(QDialog::Rejected); }

void TFormVariazioni::done(int result)
{
    // The clean-up runs once, however often done is called, and the destructor sees the same flag.
    if (!d->closing) {
        d->closing = true;
        // a close in "MODIFICA" by the window manager or Esc: the change is dropped with its lock
        ReleaseLocks();
        // Set directly, because ImpostaStato would also switch pages and redraw the detail of a
        // form that is closing.
        m_mode = ModeRicerca;
        // Done while the data module is still alive: the shared cost centre query has one of its
        // data sources as master and must let go of it first.
        RestoreSharedQueries();
        if (m_dm) {
            TDMVariazioni* dm = m_dm;
            for (TDataSet* ds : std::initializer_list<TDataSet*>{
                     dm->CfVociEc, dm->CfProgetti, dm->CfProgrammi, dm->CFUeb, dm->CFVarPEGCap, dm->CFVarBilCap, dm->CfPEGPrg, dm->CfPEGCdc,
                     dm->CFCentriRespPEG, dm->CFRespPEG, dm->CFCapitoliPEG, dm->CfAttiPEG, dm->CFVarPeg, dm->CFCdcVarPeg, dm->CFPrgVarPeg,
                     dm->CFCentriRespBil, dm->CFRespBil, dm->CFCapitoliPEGBil, dm->CfAttiBil, dm->CfVarBil, dm->CFCdCVarBIL, dm->CFPrgVarBIL,
                     dm->CfAvanzoAppl, dm->TotAppli, dm->TotVarBilCap, dm->TotVarBilCdC, dm->TotVarBilPrg, dm->TotAppliVar, dm->CfCapitoliPegDes})
                ds->close();
        }
        // Has to follow the closing of the data sets, since the chapter look-up reads from such a
        // view.
        DropViews();
    }
    QDialog::done(result);
}

// The act queries are only closed, because they ran on their default statements; the other three
// get back what Save stored. Queries that were never saved are left alone.
void TFormVariazioni::RestoreSharedQueries()
{
    TDMGestGenerale* g = TDMGestGenerale::instance();
    if (!g)
        return;
    g->CfAtti->close();
    g->CfTipiAtto->close();
    Restore(d->responsabili, g->CfResponsabili);
    Restore(d->centri, g->CfCentriResp);
    Restore(d->centriCosto, g->CfCentroCostoRicavo);
}

void TFormVariazioni::DropViews()
{
    if (d->views.isEmpty())
        return;
    // The session code is the only argument, so a single call serves however many views were
    // listed.
    QStringList args{GetSessionCode()};
    CallStoredFunction(BudgetProc(), L("PKUTILITYCONT"), L("FNDROPVW"), args);
    // Emptied whatever the call returned, so a failed drop is not tried again.
    d->views.clear();
}

} // namespace corvan::budget
