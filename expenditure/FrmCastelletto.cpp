// The chapter overview: opening, the filters and the side, loading a view, the movement searches and
// the drill-down, the footers and the export.

#include "expenditure/FrmCastelletto.h"
#include "core/table/DialogHelpers.h"

#include "values/Amount.h"
#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/DataSetModel.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/ChildWidgets.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/RightsPanel.h"
#include "creditors/FramCredDeb.h"
#include "expenditure/DMCastelletto.h"
#include "expenditure/GestSpesaCalls.h"
#include "expenditure/PlurDialogs.h"
#include "movements/DMGestGenerale.h"
#include "movements/MovementFormTools.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace corvan::expenditure {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
using table::TrimmedField;

// Null, closed and empty data sets all count as having no rows, so callers can test a query that
// was never opened before they read its fields.
bool HasRows(TDataSet* d) { return d && d->active() && !d->isEmpty(); }

// A figure as the footers show it: currency text with two decimals, 0 when there is none.
QString FooterText(const TField* field)
{
    return FormatAmount(field && !field->isNull() ? field->asAmount() : Amount(), 2);
}

// A digit-masked edit's value, or empty when it holds anything but digits.
QString Digits(const controls::TCVEdit* e)
{
    // Callers splice the result into SQL conditions and filters. Text such as "12a" comes back
    // empty, which drops that criterion instead of sending a broken number to the server.
    static const QRegularExpression digits(L("^\\d+$"));
    const QString t = e ? e->GetText().trimmed() : QString();
    return digits.match(t).hasMatch() ? t : QString();
}

// A date edit's value as an SQL literal of its ISO text; empty for the empty mask or no date.
QString DateLiteral(const controls::TCVEdit* e)
{
    const QString t = e ? e->GetText() : QString();
    // The empty mask is itself ten characters long, so the length test alone would let it through
    // and it has to be compared as well. A shorter, half-typed date stops here before it is
    // parsed.
    if (t.trimmed().isEmpty() || t == L("  /  /    ") || t.size() != 10)
        return {};
    const std::optional<QDate> d = ParseDate(t);
    // The quotes are part of the result, so callers append it as it stands. A ten-character text
    // that does not parse gives an empty string, which callers read as no date criterion.
    return d ? L("'") + ToIsoDate(*d) + L("'") : QString();
}

// A view name the server gave back, before it goes into SQL text.
bool IsIdentifier(const QString& name)
{
    // The whole string has to match: letters, digits and underscores, not starting with a digit.
    // An empty name fails, and so does one with a dot, a blank or a quote. LoadCastelletto
    // therefore tests for empty names separately, because it accepts them.
    static const QRegularExpression id(L("^[A-Za-z_][A-Za-z0-9_]*$"));
    return id.match(name).hasMatch();
}

// What the commitments and assessments searches differ in.
struct SearchSide {
    // The key links a movement to its details. The number and date are columns of the movements
    // view, the details view carries the act columns, and the detail table is where IDCREDDEB is
    // matched.
    const char *key, *number, *date, *details, *detailTable;
};
const SearchSide kImp {"IDIMP", "NUMIMP", "DTAIMP", "VWFRMCFDETTIMP", "CFDETTIMPEGNI"};
const SearchSide kAcc {"IDACC", "NUMACC", "DTAACC", "VWFRMCFDETTACC", "CFDETTACCERTAMENTI"};

// Builds the WHERE text for one movements view from the search edits. A criterion is added when
// its edit holds a usable value, and unusable text simply leaves it out. With all set and nothing
// typed the result is empty, meaning no restriction. With all set, year 2024 (edit enabled) and
// number 15 on the commitments side, it joins "ESER  = 2024" and "NUMIMP  = 15" with AND.
QString SearchCondition(const SearchSide& s, const QString& view, bool all, const controls::TCVEdit* year, const controls::TCVEdit* number,
                        const controls::TCVEdit* date, const controls::TCVEdit* act, const controls::TCVEdit* actType,
                        const controls::TCVEdit* actDate, const controls::TCVEdit* subject)
{
    // Both are captured by the lambda below, so the same text serves commitments and assessments;
    // nothing but the SearchSide passed in decides which tables are named.
    const QString key = L(s.key), details = L(s.details);
    // the act of the movement or of one of its details
    const auto orDetail = [&](const QString& column, const QString& value) {
        // For commitments, view V and act number 12 this reads: NUMATTO = 12, or IDIMP is among
        // the IDIMP of VWFRMCFDETTIMP rows joined to V whose NUMATTO is 12. The multi-argument
        // arg() replaces the markers in a single pass, so a percent sign inside a value would not
        // be expanded again.
        return L(" ( %1 = %2 OR %3  IN ( SELECT %4.%3  FROM %4,%5  WHERE %4.%3   = %5.%3   AND %4.%1 = %2))")
            .arg(column, value, key, details, view);
    };
    QString c;
    // The parameter ties the movements to one chapter. RefreshFooters copies this same condition
    // to the totals query and gives it the chapter source as master, so the name has to match the
    // chapter's field.
    if (!all)
        c = L("idcapitolo =:idcapitolo");
    // The year edit is disabled in the competence view, where it merely displays the loaded year.
    // Testing isEnabled keeps that displayed value from becoming a criterion.
    if (year && year->isEnabled() && !Digits(year).isEmpty())
        c = table::AppendAndCondition(c, L("ESER  = ") + Digits(year));
    if (!Digits(number).isEmpty())
        c = table::AppendAndCondition(c, L("%1  = ").arg(L(s.number)) + Digits(number));
    if (!DateLiteral(date).isEmpty())
        c = table::AppendAndCondition(c, L("%1  = ").arg(L(s.date)) + DateLiteral(date));
    if (!Digits(act).isEmpty())
        c = table::AppendAndCondition(c, orDetail(L("NUMATTO"), Digits(act)));
    if (!Digits(actType).isEmpty())
        c = table::AppendAndCondition(c, orDetail(L("IDTIPOATTO"), Digits(actType)));
    if (!DateLiteral(actDate).isEmpty())
        c = table::AppendAndCondition(c, orDetail(L("DTAATTO"), DateLiteral(actDate)));
    // The creditor or debtor is looked up among the details, so a movement qualifies as soon as
    // one of its details carries the given IDCREDDEB.
    if (!Digits(subject).isEmpty())
        c = table::AppendAndCondition(c, L(" %1  IN ( SELECT DISTINCT %1 FROM %2 WHERE IDCREDDEB = %3)").arg(key, L(s.detailTable), Digits(subject)));
    return c;
}

} // namespace

// --- footer ------------------------------------------------------------------------------------------

TGridFooter::TGridFooter(controls::TCVwwDBGrid* grid, QWidget* parent) : QWidget(parent), m_grid(grid)
{
    setFixedHeight(fontMetrics().height() + 8);
    // Without this the widget would not paint its own background, and the grey set in the palette
    // below would have no effect.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xE8, 0xE8, 0xE8));
    setPalette(p);
    // The labels are placed by pixel from the header's geometry, so whatever shifts a column has
    // to trigger a new placement. The event filter catches the header being resized or shown; the
    // connections below catch column resizing, reordering, geometry changes and horizontal
    // scrolling.
    grid->horizontalHeader()->installEventFilter(this);
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { placeLater(); });
    connect(grid->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { placeLater(); });
    connect(grid->horizontalHeader(), &QHeaderView::geometriesChanged, this, [this] { placeLater(); });
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeLater(); });
}

// Stores the figures as text under the upper-cased field name; the labels pick them up later in
// place(). When the grid has no rows the totals are not read, so a result left over from an
// earlier row cannot appear and the figures show as zero.
void TGridFooter::ShowTotals(TDataSet* totals, bool gridHasRows)
{
    const bool read = gridHasRows && HasRows(totals);
    for (const QString& f : m_fields) {
        m_values.insert(f.toUpper(), FooterText(read ? totals->findField(f) : nullptr));
    }
    placeLater();
}

void TGridFooter::placeLater()
{
    // the grid's columns are laid out again once its data set has finished re-opening
    if (m_placing)
        return;
    // The flag merges a burst of header signals into one placement: requests made while it is set
    // are dropped, because the queued call will read the final geometry anyway. Passing this as
    // context cancels the call if the footer is destroyed first.
    m_placing = true;
    QTimer::singleShot(0, this, [this] {
        // Released before placing, so that a change arriving from here on queues a fresh placement
        // instead of being lost.
        m_placing = false;
        place();
    });
}

// Watches the header without consuming anything: the base class result is returned, so the header
// still handles its own events.
bool TGridFooter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        placeLater();
    return QWidget::eventFilter(watched, event);
}

// Recomputes the labels from scratch, looking up the column of each field again, so it stays
// correct after the model or the column order has changed. Labels are created on first use and
// then reused.
void TGridFooter::place()
{
    QHeaderView* h = m_grid->horizontalHeader();
    const int offset = m_grid->verticalHeader()->isVisible() ? m_grid->verticalHeader()->width() : 0;
    for (const QString& f : m_fields) {
        // A reference into the map: the first access inserts a null pointer, and the assignment
        // below stores the new label in that slot. A copy of the pointer would lead to a new label
        // at every placement.
        QLabel*& label = m_labels[f.toUpper()];
        if (!label) {
            label = new QLabel(this);
            label->setObjectName(f.toUpper());
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        label->setText(m_values.value(f.toUpper()));
        const int col = m_grid->Model() ? m_grid->Model()->columnForField(f.toUpper()) : -1;
        // A field without a column, or whose column is hidden, keeps its label but hides it. The
        // label comes back at the next placement once the column is visible.
        if (col < 0 || h->isSectionHidden(col)) {
            label->hide();
            continue;
        }
        // The section position is relative to the viewport and already includes horizontal
        // scrolling, so the row header and the frame have to be added. With a row header of 20, a
        // frame of 1 and a section at 150 that is 80 wide, the label starts at 171 and is 76 wide.
        // The 4 pixels taken off keep the right-aligned figure away from the column edge.
        label->setGeometry(offset + m_grid->frameWidth() + h->sectionViewportPosition(col), 0, h->sectionSize(col) - 4, height());
        label->show();
    }
}

// --- open procedure -----------------------------------------------------------------------------------

void RegisterCastellettoForm()
{
    // Makes the form reachable by command name. The dialog's result code is dropped and the
    // command returns an empty QVariant.
    CommandDispatcher::instance().RegisterShowForm(L("TFormCastelletto.ShowForm"), [](const ShowFormArgs& a) {
        TFormCastelletto::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
}

int TFormCastelletto::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    movements::TDMGestGenerale* general = movements::TDMGestGenerale::instance();
    // The data module is declared before the form, so it is destroyed after it. The form holds a
    // plain pointer to it and its widgets are bound to its data sets, which makes this order
    // necessary.
    auto data = std::make_unique<TDMCastelletto>(general ? general->Session() : nullptr);
    auto form = std::make_unique<TFormCastelletto>();
    form->Setup(data.get(), caption, user, rights);
    form->setWindowState(Qt::WindowMaximized);
    const int result = form->exec();
    // exec() returns once the dialog has been closed, while form and data module both still exist.
    // That is the moment to close the frames and then the data sets.
    form->FormClose();
    return result;
}

TFormCastelletto::TFormCastelletto(QWidget* parent) : QDialog(parent) { setObjectName(L("FormCastelletto")); }

TFormCastelletto::~TFormCastelletto()
{
    // the widgets go before the data sets they are bound to
    forms::DeleteChildWidgets(this);
}

// Has to run before the dialog is shown, because showEvent leads to FormShow, which uses the data
// module and the widgets. The form does not own data; ShowForm keeps it alive.
void TFormCastelletto::Setup(TDMCastelletto* data, const QString& caption, const QString& user, const QString& rights)
{
    m_data = data;
    FormCaption = caption;
    FormUser = user;
    FormRights = rights;
    // The order matters: connectCommands attaches to the widgets created here and to the data
    // sources of m_data, so both must exist by then.
    buildUi();
    connectCommands();
    retranslateUi();
    forms::ApplySessionLanguage(this);
    table::ShowRightsPanel(StatusBar->Panel(0), FormRights);
}

void TFormCastelletto::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can receive several show events, for example after being minimised and restored.
    // The flag limits the opening of the look-ups and the default choices to the first one.
    if (!m_shown)
        FormShow();
}

void TFormCastelletto::changeEvent(QEvent* event)
{
    // A language change can reach the widget before buildUi has run. The status bar pointer serves
    // as the sign that there are widgets to translate.
    if (event->type() == QEvent::LanguageChange && StatusBar)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Remembers the last grid that received the focus, because ExportGrid acts on that one: by the
// time an export command runs, the focus may already be elsewhere. The event itself goes on to the
// grid.
bool TFormCastelletto::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        if (auto* g = qobject_cast<controls::TCVwwDBGrid*>(watched))
            m_lastGrid = g;
    return QDialog::eventFilter(watched, event);
}

void TFormCastelletto::FormShow()
{
    // Set before the rest, so that another show event during loading does not start it again. The
    // handlers of the two side buttons also ignore changes until it is set.
    m_shown = true;
    TCVOraSession* session = m_data->Session();
    // the body's working year
    TCVOraQuery option(session, L("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ESERCORSO'"));
    // An absent option row or a failed read is not reported. WorkingYear then stays empty, and the
    // choice of year further down falls back to the current row of CFEser.
    try {
        option.open();
        WorkingYear = option.isEmpty() ? QString() : option.fieldByName(L("OPZIONE"))->asString().trimmed();
    } catch (const EDatabaseError&) {
    }
    for (TDataSet* d : std::initializer_list<TDataSet*> {m_data->CFEser, m_data->CfTitoliE, m_data->CfTitoliS, m_data->CfAnagraficaCapitoli})
        movements::form::OpenSafe(d, FormCaption);

    // a user bound to managers sees only theirs and must choose one
    bool bound = false;
    try {
        TCVOraQuery who(session, L("SELECT IDRUTENTE FROM CFSESSIONI WHERE CODSESSIONE = :CODSES"));
        who.paramByName(L("CODSES")).setValue(GetSessionCode().toLongLong());
        who.open();
        const QVariant user = who.isEmpty() ? QVariant() : who.fieldByName(L("IDRUTENTE"))->value();
        // Narrows the managers to those linked to the session's user under FILTRORESP. If any row
        // remains, the user counts as bound and the list stays open in this narrowed form.
        m_data->CfResponsabili->setFilterSql(L("CAST(CODRESP AS INTEGER) IN (SELECT CODRESP FROM CFUTENTIPERS WHERE IDRUTENTE = :IDRUTENTE "
                                               "AND TIPOPERS = 'FILTRORESP')"));
        m_data->CfResponsabili->paramByName(L("IDRUTENTE")).setValue(user);
        m_data->CfResponsabili->open();
        bound = !m_data->CfResponsabili->isEmpty();
    } catch (const EDatabaseError&) {
        bound = false;
    }
    // For a user without linked managers the narrowed list is empty and must not stay. Closing it
    // and clearing the filter lets the loop below reopen it with the full list.
    if (!bound) {
        m_data->CfResponsabili->close();
        m_data->CfResponsabili->setFilterSql(QString());
    }
    // The flag set here is what CheckRespFilter reads later, so it decides whether a view can be
    // loaded without a manager.
    EdtResp->SetMandatory(bound);
    LkResp->SetMandatory(bound);
    // CfResponsabili is in the list although it may already be open. The active() test leaves a
    // bound user's narrowed list alone and opens it for everybody else.
    for (TDataSet* d : std::initializer_list<TDataSet*> {
             m_data->CfResponsabili, m_data->CfCentriResp, m_data->CfCategorie, m_data->CfFunzioni, m_data->CfRisorse, m_data->CfServizi,
             m_data->CfInterventi, m_data->CfVociEcE, m_data->CfVociEcS, m_data->Titoli, m_data->Tipologie, m_data->Categorie,
             m_data->Missioni, m_data->Programmi, m_data->Macroaggreg, m_data->CfTipiAtto})
        if (!d->active())
            movements::form::OpenSafe(d, FormCaption);
    // The first frame goes with the commitments search and the second with the assessments search:
    // ClearImpSearch and ClearAccSearch empty their name edits together with the other criteria.
    for (const auto& [frame, kind] : { std::pair { FramCredDeb1, "C" }, std::pair { FramCredDeb2, "D" } }) {
        frame->SetSession(session);
        frame->Inizializza(L(kind));
    }
    // Called directly because the side buttons' handlers were inactive before m_shown was set, so
    // the side checked at start has not been applied to the filters and pages yet.
    RGAppClick();
    if (!WorkingYear.isEmpty())
        DBLKEser->SetLookupValue(WorkingYear);
    else if (HasRows(m_data->CFEser))
        DBLKEser->SetLookupValue(TrimmedField(m_data->CFEser, "ESER"));
    // Run once for each side with the pairs still empty, so that the item edits and combos start
    // disabled.
    ItemPairChange(false);
    ItemPairChange(true);
    forms::HideWaitFrame();
}

void TFormCastelletto::FormClose()
{
    for (creditors::TFramCredDeb* f : { FramCredDeb1, FramCredDeb2 })
        if (f)
            f->Chiudi();
    if (m_data)
        m_data->CloseAll();
}

// --- filters -------------------------------------------------------------------------------------------

controls::TCVwwDBGrid* TFormCastelletto::LastGrid() const { return m_lastGrid.data(); }

bool TFormCastelletto::Revenue() const { return RGAppE->isChecked(); }

// True while neither view button is down. It does not suit the click handlers of those buttons,
// where the clicked one is already down; they look at whether GrpRicerca is enabled instead.
bool TFormCastelletto::Searching() const { return !BtnVisualizzaCompetenza->isChecked() && !BtnVisualizzaResiduo->isChecked(); }

// Emptying an edit also fires its textChanged handlers. EdtRespChange and ItemPairChange therefore
// release the filters on the look-up lists without further code here. The chosen year is left as
// it is.
void TFormCastelletto::clearFilters()
{
    for (controls::TCVEdit* e : {EdtCap, EdtArt, EdtResp, EdtCdR, EdtTitE, EdtCatE, EdtRisE, EdtCodVoceE, EdtTitS, EdtFnzS, EdtSerS, EdtIntS,
                                 EdtCodVoceS, EdtTitoloE118, EdtTipologia118, EdtCategoria118, EdtMissione118, EdtProgramma118, EdtTitoloS118,
                                 EdtMacroaggregato118})
        e->SetText(QString());
    LblDesCap->clear();
    CBFiltroFPV->setChecked(false);
}

// Applies the chosen side: the chapter register and the titles are limited to APP 'E' for revenue
// or 'S' for expenditure, then the matching pages are shown. The two FPV options exist for
// expenditure alone, so they are hidden and unchecked for revenue.
void TFormCastelletto::RGAppClick()
{
    const bool revenue = Revenue();
    const QString side = revenue ? L("E") : L("S");
    for (TDataSet* d : std::initializer_list<TDataSet*> {m_data->CfAnagraficaCapitoli, m_data->Titoli}) {
        d->setFilter(L("APP = '%1'").arg(side));
        d->setFiltered(true);
    }
    CBFiltroFPV->setVisible(!revenue);
    CBFiltroCopFPV->setVisible(!revenue);
    if (revenue) {
        CBFiltroFPV->setChecked(false);
        CBFiltroCopFPV->setChecked(false);
    }
    // The typed filters are emptied only while no view is loaded. Once one is, they describe the
    // data on screen and have to stay.
    if (Searching())
        clearFilters();
    showSide();
}

// Shows the groups and pages of one side and connects its edits to their look-up lists. Both title
// edits use the same source, DSTitoli, whose rows depend on the APP filter set in RGAppClick.
void TFormCastelletto::showSide()
{
    const bool revenue = Revenue();
    GBSpesa->setVisible(!revenue);
    GBClassS118->setVisible(!revenue);
    GBEntrata->setVisible(revenue);
    GBClassE118->setVisible(revenue);
    WizardPages->setCurrentWidget(revenue ? TSEntrata : TSSpesa);
    const auto lookUp = [](controls::TCVEdit* e, TDataSource* source) {
        e->SetLookupSource(source);
        e->SetLookupField(L("CODICE"));
    };
    if (revenue) {
        lookUp(EdtTitoloE118, m_data->DSTitoli);
        lookUp(EdtTipologia118, m_data->DSTipologie);
        lookUp(EdtCategoria118, m_data->DSCategorie118);
    } else {
        lookUp(EdtMissione118, m_data->DSMissioni);
        lookUp(EdtProgramma118, m_data->DSProgrammi);
        lookUp(EdtTitoloS118, m_data->DSTitoli);
        lookUp(EdtMacroaggregato118, m_data->DSMacroaggreg);
    }
}

// A responsibility centre belongs to a manager, so a change of manager empties the centre and
// narrows its list by CODRESP. With an empty or non-numeric manager the filter is switched off and
// the list shows the centres unfiltered.
void TFormCastelletto::EdtRespChange()
{
    EdtCdR->SetText(QString());
    const QString manager = EdtResp->GetText().trimmed();
    static const QRegularExpression digits(L("^\\d+$"));
    m_data->CfCentriResp->setFilter(digits.match(manager).hasMatch() ? L("CODRESP = '%1'").arg(manager) : QString());
    m_data->CfCentriResp->setFiltered(digits.match(manager).hasMatch());
}

// The economic item depends on two codes: title and category for revenue, title and intervention
// for expenditure. Until both are numeric, the item is emptied and disabled. With title 1 and
// intervention 03 the list is filtered by CODTIT = '1' AND CODINT = '03'. The codes are compared
// as text, so leading zeros count.
void TFormCastelletto::ItemPairChange(bool revenue)
{
    controls::TCVEdit* title = revenue ? EdtTitE : EdtTitS;
    controls::TCVEdit* second = revenue ? EdtCatE : EdtIntS;
    controls::TCVEdit* item = revenue ? EdtCodVoceE : EdtCodVoceS;
    controls::TCVDBLookupCombo* combo = revenue ? LkVoceE : LkVoceS;
    TCVOraQuery* items = revenue ? m_data->CfVociEcE : m_data->CfVociEcS;
    const QString t = Digits(title), s = Digits(second);
    const bool pair = !t.isEmpty() && !s.isEmpty();
    item->setEnabled(pair);
    combo->setEnabled(pair);
    if (!pair) {
        item->SetText(QString());
        items->setFiltered(false);
        return;
    }
    items->setFilter(L("CODTIT = '%1' AND %2 = '%3'").arg(t, revenue ? L("CODCAT") : L("CODINT"), s));
    items->setFiltered(true);
}

// Builds the positional arguments of fnVwFRMCastelletto, 21 in all. Codes without a counterpart on
// the revenue side are passed as empty strings rather than left out, because a missing entry would
// shift those after it. The last two, at indexes 19 and 20, are placeholders that LoadCastelletto
// reads back as view names, so a change in this list must be matched there.
QStringList TFormCastelletto::CastellettoArgs(bool competence) const
{
    const bool revenue = Revenue();
    const auto text = [](const controls::TCVEdit* e) { return e->GetText().trimmed(); };
    // the item goes as its extended code, the row of the look-up with the three digits typed
    QString item;
    controls::TCVEdit* itemEdit = revenue ? EdtCodVoceE : EdtCodVoceS;
    if (!text(itemEdit).isEmpty()) {
        TCVOraQuery* items = revenue ? m_data->CfVociEcE : m_data->CfVociEcS;
        item = text(itemEdit);
        // If the list is closed or has no such row, the code goes out as typed.
        if (items->active() && items->locate(L("CODVOCE"), text(itemEdit)))
            item = TrimmedField(items, "CODVOCEESTESO");
    }
    return {competence ? L("C") : L("R"),
            revenue ? L("E") : L("S"),
            DBLKEser->LookupValue().trimmed(),
            text(EdtCap),
            text(EdtArt),
            text(EdtResp),
            text(EdtCdR),
            text(revenue ? EdtTitE : EdtTitS),
            text(revenue ? EdtCatE : EdtFnzS),
            text(revenue ? EdtRisE : EdtSerS),
            revenue ? QString() : text(EdtIntS),
            item,
            text(revenue ? EdtTitoloE118 : EdtMissione118),
            text(revenue ? EdtTipologia118 : EdtProgramma118),
            text(revenue ? EdtCategoria118 : EdtTitoloS118),
            revenue ? QString() : text(EdtMacroaggregato118),
            CBFiltroFPV->isChecked() && !revenue ? L("S") : L("N"),
            CBFiltroCopFPV->isChecked() && !revenue ? L("S") : L("N"),
            GetSessionCode(),
            L("?"),
            L("?")};
}

// Applies to users bound to managers; for others the manager is optional and the check passes. The
// code must be found in CfResponsabili, which FormShow has narrowed for such users, so a manager
// outside their list is refused even when typed by hand.
bool TFormCastelletto::CheckRespFilter()
{
    if (!EdtResp->Mandatory())
        return true;
    const QString code = EdtResp->GetText().trimmed();
    if (!code.isEmpty() && HasRows(m_data->CfResponsabili) && m_data->CfResponsabili->locate(L("CODRESP"), code))
        return true;
    ShowMsgDlg(FormCaption, tr("Attenzione.Dati obbligatori non inseriti o errati"), IconWarning, BtnOk);
    return false;
}

// --- views ---------------------------------------------------------------------------------------------

void TFormCastelletto::BtnVisualizzaCompetenzaClick()
{
    QToolButton* mine = BtnVisualizzaCompetenza;
    QToolButton* other = BtnVisualizzaResiduo;
    (void)other;
    // Qt has already toggled a checkable button when clicked arrives, so unchecked here means the
    // user pressed the button that was down. Checking it again emits no clicked signal and nothing
    // is reloaded.
    if (!mine->isChecked()) {
        // a view button that is down stays down: "Nuova Ricerca" releases it
        mine->setChecked(true);
        return;
    }
    // Must be set before the call: the method below serves both views and tells them apart by this
    // member.
    m_competence = true;
    BtnVisualizzaResiduoClick();
}

void TFormCastelletto::BtnVisualizzaResiduoClick()
{
    // Despite its name this method loads either view. Callers set m_competence first; the residual
    // button's handler in connectCommands sets it to false.
    QToolButton* mine = m_competence ? BtnVisualizzaCompetenza : BtnVisualizzaResiduo;
    QToolButton* other = m_competence ? BtnVisualizzaResiduo : BtnVisualizzaCompetenza;
    if (!mine->isChecked()) {
        mine->setChecked(true);
        return;
    }
    TabClassS->setCurrentIndex(0);
    TabClassE->setCurrentIndex(0);
    // When the manager is missing or wrong the button is released again, so the form stays in its
    // search state with the filters still editable.
    if (!CheckRespFilter()) {
        mine->setChecked(false);
        return;
    }
    // An enabled filter group means that no view is on screen yet. Entering a view freezes the
    // filters and disables the other view's button until BtnNuovaRicercaClick enables them again,
    // so the filters shown keep matching the data.
    const bool wasSearching = GrpRicerca->isEnabled();
    if (wasSearching) {
        forms::ShowWaitFrame(StatusBar, 1);
        other->setEnabled(false);
        showSide();
        PCSpesa->setCurrentWidget(TSCapitoliS);
        PCEntrata->setCurrentWidget(TSCapitoliE);
        GrpRicerca->setEnabled(false);
        PnlEmpty->hide();
        static_cast<QStackedWidget*>(WizardPages->parentWidget())->setCurrentWidget(WizardPages);
    }
    const QString year = DBLKEser->LookupValue().trimmed();
    // Residual figures are those at the end of the previous year: with 2024 selected, the label
    // ends in 31/12/2023.
    LblCompRes->setText(m_competence ? tr("competenza") : tr("dati al 31/12/") + QString::number(year.toInt() - 1));
    LblCompRes->show();
    SheetsS->setCurrentWidget(m_competence ? TSTotaliSComp : TSTotaliSRes);
    SheetsE->setCurrentWidget(m_competence ? TSTotaliEComp : TsTotaliERes);
    ImpSheets->setCurrentIndex(m_competence ? 0 : 1);
    AccSheets->setCurrentIndex(m_competence ? 0 : 1);
    // residual items come from several years: the year is the user's to search by
    for (controls::TCVEdit* e : {EdtEserImpFlt, EdtEserAccFlt}) {
        // This has to happen before LoadCastelletto, which builds the movement conditions from
        // these edits and from their enabled state.
        e->setEnabled(!m_competence);
        e->SetText(m_competence ? year : QString());
    }
    const bool loaded = LoadCastelletto(m_competence);
    forms::HideWaitFrame();
    // a failed first load leaves nothing to look at: the filters come back to be corrected
    if (!loaded && wasSearching)
        BtnNuovaRicercaClick();
}

// Asks the server for a chapters view and a movements view matching the filters, then opens
// chapters, movements and the documents that follow from them on the current side. Returns false
// when the call fails, a view name is malformed or the chapters do not open. An empty chapters
// view name counts as success with nothing to show.
bool TFormCastelletto::LoadCastelletto(bool competence)
{
    const bool revenue = Revenue();
    QStringList args = CastellettoArgs(competence);
    if (!calls::Call(L("PKControlli"), L("fnVwFRMCastelletto"), args))
        return false;
    const QString chapterView = args.value(19).trimmed(), movementsView = args.value(20).trimmed();
    // View names cannot be passed as bind parameters and are concatenated into the SQL below,
    // hence the check. It comes before any data set is closed, so a refused name leaves the
    // previous data in place.
    if ((!chapterView.isEmpty() && !IsIdentifier(chapterView)) || (!movementsView.isEmpty() && !IsIdentifier(movementsView))) {
        ShowMsgDlg(FormCaption, tr("Nome di vista non valido: %1").arg(chapterView + L(" ") + movementsView), IconError, BtnOk);
        return false;
    }
    for (TCVOraQuery* q : {m_data->CFCDCCapS, m_data->CFCDCCapE})
        q->close();
    // Closes the movements and chapters of both sides and both views, not just the pair about to
    // be opened, so no grid keeps rows from an earlier search.
    for (bool r : {false, true})
        for (bool c : {false, true}) {
            m_data->Movements(r, c)->close();
            m_data->Chapters(r, c)->close();
        }
    TCVOraQuery* chapters = m_data->Chapters(revenue, competence);
    chapters->setSql(QString());
    if (chapterView.isEmpty()) {
        movements::form::OpenSafe(m_data->CFFatFin, FormCaption);
        RefreshFooters();
        return true;
    }
    QString sums;
    // A footer reads its figures by field name, so the aliases must match the fields registered
    // for it. The column sets differ by view: appropriations such as STANZIATO are summed for
    // competence, while the residual totals have RESACC or RESIMP. The view name is appended after
    // the closing "from ".
    if (revenue)
        sums = competence ? L("select sum(stanziato) AS STANZIATO, sum(assestato) AS ASSESTATO, sum(assestannprec) AS ASSESTANNPREC, "
                              "sum(assestannplur) AS ASSESTANNPLUR, sum(totacc) AS TOTACC, sum(dispacc) AS DISPACC, sum(totfat) AS TOTFAT, "
                              "sum(disprev) AS DISPREV, sum(totrev) AS TOTREV, sum(impcassa) AS IMPCASSA, sum(assestcassa) AS ASSESTCASSA from ")
                          : L("select sum(assestannplur) AS ASSESTANNPLUR, sum(resacc) AS RESACC, sum(disprev) AS DISPREV, sum(totrev) AS TOTREV, "
                              "sum(impcassa) AS IMPCASSA, sum(assestcassa) AS ASSESTCASSA from ");
    else
        sums = competence ? L("select sum(stanziato) AS STANZIATO, sum(assestato) AS ASSESTATO, sum(assestannprec) AS ASSESTANNPREC, "
                              "sum(assestannplur) AS ASSESTANNPLUR, sum(totimp) AS TOTIMP, sum(dispimp) AS DISPIMP, sum(totfat) AS TOTFAT, "
                              "sum(totliq) AS TOTLIQ, sum(displiq) AS DISPLIQ, sum(totmand) AS TOTMAND, sum(dispmand) AS DISPMAND, "
                              "sum(impcassa) AS IMPCASSA, sum(assestcassa) AS ASSESTCASSA from ")
                          : L("select sum(assestannplur) AS ASSESTANNPLUR, sum(resimp) AS RESIMP, sum(totliq) AS TOTLIQ, sum(displiq) AS DISPLIQ, "
                              "sum(totmand) AS TOTMAND, sum(dispmand) AS DISPMAND, sum(impcassa) AS IMPCASSA, sum(assestcassa) AS ASSESTCASSA from ");
    // The totals query only receives its SQL here. It is opened by reopenFooter, once the chapters
    // are known to have rows.
    m_data->CfTotCap->close();
    m_data->CfTotCap->setSql(sums + chapterView);
    chapters->setSql(L("SELECT * FROM ") + chapterView + L(" ORDER BY ESER, CAP, ART"));
    if (!movements::form::OpenSafe(chapters, FormCaption))
        return false;
    if (competence)
        movements::form::OpenSafe(revenue ? m_data->CFCDCCapE : m_data->CFCDCCapS, FormCaption);
    // Assigned only after the chapters have opened. PageChanged, linkInvoices and ViewAllLinked
    // take a non-empty name as the sign that a view is loaded.
    ChapterView = chapterView;

    TCVOraQuery* movements = m_data->Movements(revenue, competence);
    m_data->CFTotAccImp->close();
    // RESIDUO is summed in the residual view alone. The condition and the master of these totals
    // are set in RefreshFooters, because they change with every search.
    m_data->CFTotAccImp->setSql(L("select sum(impini) AS IMPINI, sum(ImpRes) AS IMPRES, ") + (competence ? QString() : L("Sum(RESIDUO) AS RESIDUO, ")) +
                                L("sum(ImpVar) AS IMPVAR from ") + movementsView);
    movements->setSql(L("SELECT * FROM ") + movementsView + (revenue ? L(" ORDER BY ESER, NUMACC") : L(" ORDER BY ESER, NUMIMP")));
    // Set before opening, so the first read is already limited to the selected chapter and to the
    // criteria in the search edits.
    movements->setFilterSql(revenue ? AccSearchCondition(movementsView) : ImpSearchCondition(movementsView));
    movements::form::OpenSafe(movements, FormCaption);
    (revenue ? AssessmentsView : CommitmentsView) = movementsView;

    // the chain of the drill-down follows the movements grid shown
    TDataSource* source = m_data->MovementSource(revenue, competence);
    if (revenue) {
        // The same detail and collection queries serve both views, so they are closed and given
        // the movements source of the current one as master. Left as they were, they would follow
        // the rows of the other view's grid.
        for (TCVOraQuery* q : {m_data->CFDettAcc, m_data->CfTotDettAcc, m_data->CfReversali, m_data->CfTotRev}) {
            q->close();
            q->setMasterSource(source);
        }
        // The chapters view may have a new name, so the condition is rebuilt from the button's
        // current state. The query was closed just above, so this call merely sets the condition
        // and the loop below does the opening.
        ViewAllLinked(m_data->CfReversali, BtnViewAllRev->isChecked(), L("IDACC = :IDACC"));
        for (TDataSet* d : std::initializer_list<TDataSet*> {m_data->CFDettAcc, m_data->CfReversali, m_data->CFDettRev})
            movements::form::OpenSafe(d, FormCaption);
    } else {
        for (TCVOraQuery* q : {m_data->CFDettImp, m_data->CfTotDettImp, m_data->CfLiquidazioni, m_data->CfTotLiq}) {
            q->close();
            q->setMasterSource(source);
        }
        ViewAllLinked(m_data->CfLiquidazioni, BtnViewAllLiq->isChecked(), L("IDIMP = :IDIMP"));
        ViewAllLinked(m_data->CfMandati, BtnViewAllMand->isChecked(), L("IDLIQ = :IDLIQ"));
        // The order runs from master to detail: payment orders are bound to :IDLIQ and need the
        // liquidations to be open first.
        for (TDataSet* d : std::initializer_list<TDataSet*> {m_data->CFDettImp, m_data->CfLiquidazioni, m_data->CFDettLiq, m_data->CfMandati,
                                                             m_data->CfDettMan})
            movements::form::OpenSafe(d, FormCaption);
    }
    linkInvoices();
    RefreshFooters();
    showChapterPanel(revenue);
    return true;
}

// Returns to the search state: it frees the filters and both view buttons, clears the movement
// searches and shows the empty page. The chapter filters keep their text, so a search can be
// corrected instead of typed again. LoadCastelletto's failure on a first load ends here too.
void TFormCastelletto::BtnNuovaRicercaClick()
{
    GrpRicerca->setEnabled(true);
    ClearImpSearch();
    ClearAccSearch();
    for (QToolButton* b : {BtnViewAllLiq, BtnViewAllMand, BtnViewAllRev})
        b->setChecked(false);
    // Releasing a button that was down has already done this through its toggled signal. The
    // repeated calls cover buttons that were up and sent no signal, and they return at once when
    // the condition is unchanged.
    ViewAllLinked(m_data->CfLiquidazioni, false, L("IDIMP = :IDIMP"));
    ViewAllLinked(m_data->CfMandati, false, L("IDLIQ = :IDLIQ"));
    ViewAllLinked(m_data->CfReversali, false, L("IDACC = :IDACC"));
    BtnVisualizzaCompetenza->setChecked(false);
    BtnVisualizzaResiduo->setChecked(false);
    BtnVisualizzaCompetenza->setEnabled(true);
    BtnVisualizzaResiduo->setEnabled(true);
    LblCompRes->hide();
    LblCompRes->setText(tr("competenza"));
    PnlEmpty->show();
    static_cast<QStackedWidget*>(WizardPages->parentWidget())->setCurrentWidget(PnlEmpty);
}

// --- drill-down ----------------------------------------------------------------------------------------

QString TFormCastelletto::ImpSearchCondition(const QString& view) const
{
    return SearchCondition(kImp, view, BtnViewAllImp->isChecked(), EdtEserImpFlt, EdtNumImpFlt, EdtDataImpFlt, EdtNumAttoImpFlt,
                           EdtTipoAttoImpFlt, EdtDataAttoImpFlt, EdtCredImpFlt);
}

QString TFormCastelletto::AccSearchCondition(const QString& view) const
{
    return SearchCondition(kAcc, view, BtnViewAllAcc->isChecked(), EdtEserAccFlt, EdtNumAccFlt, EdtDataAccFlt, EdtNumAttoAccFlt,
                           EdtTipoAttoAccFlt, EdtDataAttoAccFlt, EdtDebAccFlt);
}

// The edits are emptied before the button is released, because releasing it fires toggled and
// applies the search at once: the condition built then is already the blank one. The last call
// handles the case where the button was up.
void TFormCastelletto::ClearImpSearch()
{
    for (controls::TCVEdit* e : { EdtEserImpFlt, EdtNumImpFlt, EdtDataImpFlt, EdtNumAttoImpFlt,
             EdtTipoAttoImpFlt, EdtDataAttoImpFlt, EdtCredImpFlt, FramCredDeb1->EdtDenominazione })
        e->SetText(QString());
    BtnViewAllImp->setChecked(false);
    if (!CommitmentsView.isEmpty())
        setMovementCondition(m_data->Movements(false, m_competence), ImpSearchCondition(CommitmentsView));
}

void TFormCastelletto::ClearAccSearch()
{
    for (controls::TCVEdit* e : { EdtEserAccFlt, EdtNumAccFlt, EdtDataAccFlt, EdtNumAttoAccFlt,
             EdtTipoAttoAccFlt, EdtDataAttoAccFlt, EdtDebAccFlt, FramCredDeb2->EdtDenominazione })
        e->SetText(QString());
    BtnViewAllAcc->setChecked(false);
    if (!AssessmentsView.isEmpty())
        setMovementCondition(m_data->Movements(true, m_competence), AccSearchCondition(AssessmentsView));
}

// An unchanged condition is skipped, which spares a re-read when several handlers apply the same
// search in a row. After a change the footers are refreshed, since their sums are taken under the
// grid's condition.
void TFormCastelletto::setMovementCondition(TCVOraQuery* query, const QString& condition)
{
    if (query->filterSql().trimmed() == condition.trimmed())
        return;
    try {
        query->setFilterSql(condition);
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(FormCaption, e.message(), IconError, BtnOk);
    }
    RefreshFooters();
}

void TFormCastelletto::BtnApplicaRicercaImpClick()
{
    if (!CommitmentsView.isEmpty())
        setMovementCondition(m_data->Movements(false, m_competence), ImpSearchCondition(CommitmentsView));
}

void TFormCastelletto::BtnApplicaRicercaAccClick()
{
    if (!AssessmentsView.isEmpty())
        setMovementCondition(m_data->Movements(true, m_competence), AccSearchCondition(AssessmentsView));
}

// With all set and ChapterView V1 the condition is "idcapitolo IN ( SELECT idcapitolo FROM V1)";
// otherwise it is the link given, such as "IDIMP = :IDIMP". While no chapters view is loaded the
// link is used even when all is set.
void TFormCastelletto::ViewAllLinked(TCVOraQuery* query, bool all, const QString& link)
{
    // everything on the chapters of the overview, or what follows the selected movement
    const QString condition = all && IsIdentifier(ChapterView) ? L("idcapitolo IN ( SELECT idcapitolo FROM ") + ChapterView + L(")") : link;
    if (query->filterSql() == condition)
        return;
    // The query is reopened only if it was open, so a call made before anything is loaded just
    // records the condition.
    const bool wasOpen = query->active();
    query->close();
    query->setFilterSql(condition);
    if (wasOpen)
        movements::form::OpenSafe(query, FormCaption);
    RefreshFooters();
}

// Makes the invoices follow the detail row of the page on screen. Rows that already carry the key
// of the next stage are left out: on a commitment detail an invoice is listed while IDLIQ is null,
// on a liquidation detail while IDMAND is null. The final branch also covers the expenditure
// chapters page.
void TFormCastelletto::linkInvoices()
{
    TCVOraQuery* invoices = m_data->CFFatFin;
    TDataSource* master = nullptr;
    QString condition;
    QWidget* page = Revenue() ? PCEntrata->currentWidget() : PCSpesa->currentWidget();
    if (page == TSLiquidazioni) {
        master = m_data->DSDettLiq;
        condition = L("(IDLIQ=:IDLIQ) and (NUMDETTLIQ=:NUMDETTLIQ) and (IDMAND is null)");
    } else if (page == TSMandati) {
        master = m_data->DSDettMan;
        condition = L("(IDMAND=:IDMAND) and (NUMDETTMAND=:NUMDETTMAND)");
    } else if (page == TSAccertamenti || (Revenue() && page == TSCapitoliE)) {
        master = m_data->DSDettAcc;
        condition = L("(IDACC=:IDACC) and (NUMDETTACC=:NUMDETTACC) and (IDREV is null)");
    } else if (page == TSReversali) {
        master = m_data->DSDettRev;
        condition = L("(IDREV=:IDREV) and (NUMDETTREV=:NUMDETTREV)");
    } else {
        master = m_data->DSDettImp;
        condition = L("(IDIMP=:IDIMP) and (NUMDETTIMP=:NUMDETTIMP) and (IDLIQ is null)");
    }
    // Closed first, because the parameters in the new condition name fields of the new master;
    // with the old master still attached they would not match.
    invoices->close();
    invoices->setMasterSource(master);
    invoices->setFilterSql(condition);
    if (!ChapterView.isEmpty())
        movements::form::OpenSafe(invoices, FormCaption);
}

// Refreshes what depends on the visible page: the headings naming the selected movement, the
// invoices and the footers. Page changes before the first load return early, as there is no row to
// describe.
void TFormCastelletto::PageChanged()
{
    TabClassS->setCurrentIndex(0);
    TabClassE->setCurrentIndex(0);
    if (!m_data || ChapterView.isEmpty())
        return;
    const bool revenue = Revenue();
    TDataSet* movements = m_data->Movements(revenue, m_competence);
    const auto heading = [](TDataSet* d, const char* number, const char* date) {
        if (!HasRows(d))
            return QString();
        return TrimmedField(d, "ESER") + L(" / ") + TrimmedField(d, number) + L("   ")
            + IsoDateToDisplay(TrimmedField(d, date)) + L("   ")
            + table::ShownText(d->findField(L("OGGETTO")));
    };
    if (revenue) {
        LblDatiAccertamento->setText(heading(movements, "NUMACC", "DTAACC"));
    } else {
        LblDatiImpegno->setText(heading(movements, "NUMIMP", "DTAIMP"));
        LblDatiLiquidazione->setText(heading(m_data->CfLiquidazioni, "NUMLIQ", "DTALIQ"));
    }
    linkInvoices();
    RefreshFooters();
}

// Re-reads one totals query and passes it to the grid's footer. With no rows in the grid the
// totals are not queried at all. A failed read closes them, so the footer falls back to zero
// instead of showing older figures. Grids without a footer are ignored.
void TFormCastelletto::reopenFooter(controls::TCVwwDBGrid* grid, TCVOraQuery* totals, TCVOraQuery* of)
{
    TGridFooter* footer = Footer(grid);
    if (!footer)
        return;
    const bool rows = of && HasRows(of);
    if (rows && !totals->sql().isEmpty()) {
        totals->close();
        try {
            totals->open();
        } catch (const EDatabaseError&) {
            totals->close();
        }
    }
    footer->ShowTotals(totals, rows);
}

// Brings the sums of the current side and view in line with their grids. The totals queries of the
// movements and linked documents take over the filter of the grid's query, so a search or a "view
// all" button changes rows and sums together.
void TFormCastelletto::RefreshFooters()
{
    if (!m_data)
        return;
    const bool revenue = Revenue();
    TCVOraQuery* chapters = m_data->Chapters(revenue, m_competence);
    reopenFooter(revenue ? (m_competence ? DBGridCapEComp : DBGridCapERes) : (m_competence ? DBGridCapSComp : DBGridCapSRes), m_data->CfTotCap,
                 chapters);
    // the movements' sums under the condition in force on their grid
    TCVOraQuery* movements = m_data->Movements(revenue, m_competence);
    m_data->CFTotAccImp->close();
    // The same totals query serves both sides and both views, so it is attached to the current
    // chapter source each time; that row supplies :idcapitolo when the condition contains it.
    m_data->CFTotAccImp->setMasterSource(m_data->ChapterSource(revenue, m_competence));
    m_data->CFTotAccImp->setFilterSql(movements->filterSql());
    reopenFooter(revenue ? (m_competence ? DBGridAccComp : DbGridAccRes) : (m_competence ? DBGridImpComp : DBGridImpRes), m_data->CFTotAccImp,
                 movements);
    if (revenue) {
        reopenFooter(DBGridDettAcc, m_data->CfTotDettAcc, m_data->CFDettAcc);
        m_data->CfTotRev->close();
        m_data->CfTotRev->setFilterSql(m_data->CfReversali->filterSql());
        reopenFooter(DBGridRev, m_data->CfTotRev, m_data->CfReversali);
        reopenFooter(DBGridDettRev, m_data->CfTotDettRev, m_data->CFDettRev);
    } else {
        reopenFooter(DBGridDettImp, m_data->CfTotDettImp, m_data->CFDettImp);
        m_data->CfTotLiq->close();
        m_data->CfTotLiq->setFilterSql(m_data->CfLiquidazioni->filterSql());
        reopenFooter(DBGridLiq, m_data->CfTotLiq, m_data->CfLiquidazioni);
        reopenFooter(DBGridDettLiq, m_data->CfTotDettLiq, m_data->CFDettLiq);
        m_data->CFTotMand->close();
        m_data->CFTotMand->setFilterSql(m_data->CfMandati->filterSql());
        reopenFooter(DBGridMand, m_data->CFTotMand, m_data->CfMandati);
        reopenFooter(DBGridDettMand, m_data->CfTotDettMan, m_data->CfDettMan);
    }
}

// Writes the classification of the selected chapter as code and description pairs. A missing code
// gives an empty pair, so its caption stays with nothing after it and the lines keep their places.
void TFormCastelletto::showChapterPanel(bool revenue)
{
    if (!m_data)
        return;
    TDataSet* c = m_data->Chapters(revenue, m_competence);
    const auto pair = [c](const char* code, const char* des) {
        const QString k = TrimmedField(c, code);
        return k.isEmpty() || !HasRows(c) ? QString() : k + L(" ") + table::ShownText(c->findField(L(des)));
    };
    QLabel* panel = revenue ? LblPanelE : LblPanelS;
    panel->setText(tr("Resp.") + L(" ") + pair("CODRESP", "DESRESP") + L("     ") + tr("C.d.R.") + L(" ") + pair("NUMCDR", "DESCDR"));
    QStringList ueb, ueb118;
    if (revenue) {
        ueb << tr("Tit.") + L(" ") + pair("CODTIT", "DESTIT") << tr("Cat.") + L(" ") + pair("CODCAT", "DESCAT")
            << tr("Ris.") + L(" ") + pair("CODRIS", "DESRIS") << tr("Voce Ec.") + L(" ") + pair("CODVOCE", "DESVOCE");
        ueb118 << tr("Tit.") + L(" ") + pair("CODTIT118", "DESTIT118") << tr("Tip.") + L(" ") + pair("CODTIPOL", "DESTIPOL")
               << tr("Cat.") + L(" ") + pair("CODCAT118", "DESCAT118");
    } else {
        ueb << tr("Tit.") + L(" ") + pair("CODTIT", "DESTIT") << tr("Funz.") + L(" ") + pair("CODFNZ", "DESFNZ")
            << tr("Ser.") + L(" ") + pair("CODSER", "DESSER") << tr("Int.") + L(" ") + pair("CODINT", "DESINT")
            << tr("Voce Ec.") + L(" ") + pair("CODVOCE", "DESVOCE");
        ueb118 << tr("Mis.") + L(" ") + pair("CODMIS", "DESMIS") << tr("Prog.") + L(" ") + pair("CODPROG118", "DESPROG118")
               << tr("Tit.") + L(" ") + pair("CODTIT118", "DESTIT118") << tr("Macr.") + L(" ") + pair("CODMACRO", "DESMACRO");
    }
    (revenue ? LblUebE : LblUebS)->setText(ueb.join(L("\n")));
    (revenue ? LblUeb118E : LblUeb118S)->setText(ueb118.join(L("\n")));
}

// Exports the grid that last had the focus, as recorded by eventFilter. If no grid has had it yet,
// a message is shown instead.
void TFormCastelletto::ExportGrid(ExportFormat format)
{
    controls::TCVwwDBGrid* g = m_lastGrid ? m_lastGrid.data() : nullptr;
    if (!g) {
        ShowMsgDlg(FormCaption, tr("Dati non trovati"), IconWarning, BtnOk);
        return;
    }
    // Translates the form's own format type to the one the shared export routine expects; anything
    // other than Html or Excel becomes Text.
    const movements::form::ExportFormat f = format == ExportFormat::Html    ? movements::form::ExportFormat::Html
                                            : format == ExportFormat::Excel ? movements::form::ExportFormat::Excel
                                                                            : movements::form::ExportFormat::Text;
    movements::form::ExportMovementGrid(g, f, FormCaption, {ExpHtml, ExpExcel, ExpTesto});
}

// --- commands ------------------------------------------------------------------------------------------

void TFormCastelletto::connectCommands()
{
    // Switching sides toggles both radio buttons, one off and one on. Reacting only to the one
    // going on runs RGAppClick once per switch.
    connect(RGAppE, &QRadioButton::toggled, this, [this](bool on) {
        if (on && m_shown)
            RGAppClick();
    });
    connect(RGAppS, &QRadioButton::toggled, this, [this](bool on) {
        if (on && m_shown)
            RGAppClick();
    });
    connect(BtnVisualizzaCompetenza, &QToolButton::clicked, this, [this] { BtnVisualizzaCompetenzaClick(); });
    connect(BtnVisualizzaResiduo, &QToolButton::clicked, this, [this] {
        // The check comes before m_competence is changed, so pressing the button that is already
        // down leaves the current view's state untouched.
        if (!BtnVisualizzaResiduo->isChecked()) {
            BtnVisualizzaResiduo->setChecked(true);
            return;
        }
        m_competence = false;
        BtnVisualizzaResiduoClick();
    });
    connect(BtnNuovaRicerca, &QToolButton::clicked, this, [this] { BtnNuovaRicercaClick(); });
    connect(BtnEsci, &QToolButton::clicked, this, [this] { reject(); });
    connect(BtnApplicaRicercaImp, &QPushButton::clicked, this, [this] { BtnApplicaRicercaImpClick(); });
    connect(BtnApplicaRicercaAcc, &QPushButton::clicked, this, [this] { BtnApplicaRicercaAccClick(); });
    connect(BtnViewAllImp, &QToolButton::toggled, this, [this] { BtnApplicaRicercaImpClick(); });
    connect(BtnViewAllAcc, &QToolButton::toggled, this, [this] { BtnApplicaRicercaAccClick(); });
    connect(BtnViewAllLiq, &QToolButton::toggled, this, [this](bool on) { ViewAllLinked(m_data->CfLiquidazioni, on, L("IDIMP = :IDIMP")); });
    connect(BtnViewAllMand, &QToolButton::toggled, this, [this](bool on) { ViewAllLinked(m_data->CfMandati, on, L("IDLIQ = :IDLIQ")); });
    connect(BtnViewAllRev, &QToolButton::toggled, this, [this](bool on) { ViewAllLinked(m_data->CfReversali, on, L("IDACC = :IDACC")); });
    connect(PCSpesa, &QTabWidget::currentChanged, this, [this] { PageChanged(); });
    connect(PCEntrata, &QTabWidget::currentChanged, this, [this] { PageChanged(); });
    connect(ExpHtml, &QAction::triggered, this, [this] { ExportGrid(ExportFormat::Html); });
    connect(ExpExcel, &QAction::triggered, this, [this] { ExportGrid(ExportFormat::Excel); });
    connect(ExpTesto, &QAction::triggered, this, [this] { ExportGrid(ExportFormat::Text); });
    connect(EdtResp, &QLineEdit::textChanged, this, [this] { EdtRespChange(); });
    table::MirrorCodeAndCombo(this, EdtResp, LkResp, m_syncing);
    table::MirrorCodeAndCombo(this, EdtCdR, LkCDR, m_syncing);
    table::MirrorCodeAndCombo(this, EdtCodVoceE, LkVoceE, m_syncing);
    table::MirrorCodeAndCombo(this, EdtCodVoceS, LkVoceS, m_syncing);
    for (controls::TCVEdit* e : {EdtTitE, EdtCatE})
        connect(e, &QLineEdit::textChanged, this, [this] { ItemPairChange(true); });
    for (controls::TCVEdit* e : {EdtTitS, EdtIntS})
        connect(e, &QLineEdit::textChanged, this, [this] { ItemPairChange(false); });
    // the harmonised cascade: a higher level changed empties the levels under it
    const auto empties = [this](controls::TCVEdit* from, std::initializer_list<controls::TCVEdit*> under) {
        // The edits are copied into a vector because the array behind an initializer_list ends
        // with the call, while the lambda keeps running for as long as the connection exists.
        std::vector<controls::TCVEdit*> list(under);
        // textEdited fires for typing, not for text set by the program, so emptying one level does
        // not set off the next. That is why the calls below list every lower level instead of just
        // the one directly beneath.
        connect(from, &QLineEdit::textEdited, this, [list] {
            for (controls::TCVEdit* e : list)
                e->SetText(QString());
        });
    };
    empties(EdtTitoloE118, {EdtTipologia118, EdtCategoria118});
    empties(EdtTipologia118, {EdtCategoria118});
    empties(EdtMissione118, {EdtProgramma118, EdtTitoloS118, EdtMacroaggregato118});
    empties(EdtProgramma118, {EdtTitoloS118, EdtMacroaggregato118});
    empties(EdtTitoloS118, {EdtMacroaggregato118});
    // the chapter's description beside its number
    for (controls::TCVEdit* e : {EdtCap, EdtArt})
        connect(e, &QLineEdit::textChanged, this, [this] {
            TDataSet* d = m_data->CfAnagraficaCapitoli;
            // Both numbers are needed before the register is searched. They are compared as
            // integers, so 0012 finds chapter 12, and the register is already limited to the
            // current side by the APP filter.
            const QString cap = Digits(EdtCap), art = Digits(EdtArt);
            LblDesCap->setText(!cap.isEmpty() && !art.isEmpty() && HasRows(d)
                                       && d->locate(L("CAP;ART"), {cap.toLongLong(), art.toLongLong()})
                                   ? table::ShownText(d->findField(L("DESANAGRCAP")))
                                   : QString());
        });
    // the footers and the chapter panel follow the rows chosen
    for (TDataSource* s : {m_data->DSCapSComp, m_data->DSCapSRes, m_data->DsCapEComp, m_data->DsCapERes, m_data->DsImpComp, m_data->DsImpRes,
                           m_data->DsAccComp, m_data->DsAccRes, m_data->DSLiquidazioni, m_data->DSMandati, m_data->DSReversali})
        connect(s, &TDataSource::scrolled, this, [this] {
            // a row moved inside a chain of re-opening details: the totals are read once it has settled
            if (m_footersPending)
                return;
            // Several scrolled signals in one turn of the event loop end in a single refresh. The
            // flag is released before the refresh starts, so a later move queues another one.
            m_footersPending = true;
            QTimer::singleShot(0, this, [this] {
                m_footersPending = false;
                showChapterPanel(Revenue());
                RefreshFooters();
            });
        });
}

} // namespace corvan::expenditure
