// The forecast preparation form: showing and closing, the year and the legislation, the pages and
// their searches with the companion behaviour of the search controls, navigation, refresh, export and
// the multi-year print.

#include "budget/preparation/FrmPredBilPrev.h"

#include "budget/structure/DMPEG.h"
#include "budget/structure/DMTabBase.h"
#include "budget/structure/YearServiceForm.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

bool HasRows(TDataSet* d) { return d && d->active() && !d->isEmpty(); }

// A code as the look-up keeps it ("01" for a typed "1"): codes compare as whole numbers. A text that
// is no whole number, or no look-up row, leaves the typed code as it is.
QString StoredCode(TDataSet* lookUp, const char* field, const QString& typed)
{
    const QString code = typed.trimmed();
    bool whole = false;
    const qint64 number = code.toLongLong(&whole);
    if (!whole || !HasRows(lookUp) || !lookUp->findField(L(field)))
        return code;
    // The loop below looks only at records already fetched, so the rest are read first; otherwise
    // a code further down would seem to be absent.
    lookUp->fetchAll();
    const int column = lookUp->fieldByName(L(field))->index();
    for (int rec = 0; rec < lookUp->fetchedRecordCount(); ++rec) {
        const QString stored = lookUp->valueAt(rec, column).toString().trimmed();
        bool digits = false;
        // The digits flag matters because toLongLong returns 0 for a text that is no number:
        // without it a stored "A" would match a typed "0". The first match wins, and the stored
        // spelling is what goes back to the caller.
        if (stored.toLongLong(&digits) == number && digits)
            return stored;
    }
    return code;
}

// Adds "column = :name" with its value to a search.
void AddCondition(TFormPredBilPrev::Search& s, const char* column, const QVariant& value)
{
    // For the column APP this adds "APP = :FLTAPP" and keeps the value under FLTAPP. The name
    // comes from the column alone, so a column can be used once in a search; a second value would
    // take the same name.
    const QString name = L("FLT") + L(column);
    s.condition = table::AppendAndCondition(s.condition, L(column) + L(" = :") + name);
    s.values.insert(name, value);
}

// A whole-number code (an empty text adds nothing; a text that is no number matches no row).
void AddNumberCondition(TFormPredBilPrev::Search& s, const char* column, const QString& typed)
{
    const QString code = typed.trimmed();
    if (code.isEmpty())
        return;
    bool whole = false;
    const qint64 number = code.toLongLong(&whole);
    // The number is bound, not the text, so "07" and "7" search alike. For "abc" the false
    // condition keeps the search from running unfiltered.
    if (whole)
        AddCondition(s, column, number);
    else
        s.condition = table::AppendAndCondition(s.condition, L("1 = 0"));
}

// A blank text adds no condition, which leaves that column unrestricted. The comparison is between
// texts, so a typed "1" would not find "01"; callers pass such codes through StoredCode first.
void AddTextCondition(TFormPredBilPrev::Search& s, const char* column, const QString& text)
{
    if (!text.trimmed().isEmpty())
        AddCondition(s, column, text.trimmed());
}

// Qt keeps override cursors on a stack, so the constructor pushes one and the destructor pops it.
// Tying this to a scope restores the pointer on an early return or an exception too, and lets
// nested uses work.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

bool TFormPredBilPrev::SpecialStatute()
{
    try {
        return TFormYearService::OptionYear(L("INDSTATSPECIALE")) == 1;
    } catch (const EDatabaseError&) {
        // A database error while the option is read counts as no special statute and is not passed
        // on.
        return false;
    }
}

// QTabWidget reports -1 when no tab is current; that and any index beyond the pages fall back to
// PgBilancio, so the result can be used directly as an array index.
TFormPredBilPrev::Page TFormPredBilPrev::CurrentPage() const
{
    const int at = PageControl->currentIndex();
    return at >= 0 && at < PageCount ? Page(at) : PgBilancio;
}

// The choice rests on FiveYears and on the side in RGAppBil118, the same two values by which
// PageControlChange shows one grid of a pair and hides the other. The two must agree, or focus and
// enabling would go to a hidden grid.
controls::TCVwwDBGrid* TFormPredBilPrev::ActiveGrid() const
{
    switch (CurrentPage()) {
    case PgBilancio: return FiveYears ? DBGridQ : DBGrid;
    case PgServizi: return FiveYears ? DBGridServiziPlur : DBGridServizi;
    case PgProgrammi: return FiveYears ? DBGridPrnPlur : DBGridPrn;
    case PgBil118: return RGAppBil118->GetValue() == L("S") ? DBGrid118S : DBGrid118E;
    case PgFPV: return DBGrid118FPV;
    case PgFunDel: return DBGrid118FDel;
    case PgFondi: return DBGrid118SFondi;
    case PgFSC: return DBGrid118FSC;
    case PgEqBil: return DBGrid118EqBil;
    case PgLimDeb: return DBGrid118LimDeb;
    default: return DBGrid118RisAmmPres;
    }
}

// The array follows the order of the Page values, as the table in rowCall does, and both must grow
// together. Outside the range the result is null, so a caller with an unchecked page number has to
// test it.
TCVOraQuery* TFormPredBilPrev::PageQuery(int page) const
{
    TCVOraQuery* const queries[PageCount] = {m_peg->CfBilPrev,           m_peg->CFPrnSpeseServRiep, m_peg->CFPrnSpeseProgRiep,
                                             m_peg->CFBilPrev118,        m_peg->CFBilPrev118FPV,    m_peg->CFBilPrev118FDel,
                                             m_peg->CFBilPrev118FondiUE, m_peg->CFBilPrev118FSC,    m_peg->CFBilPrev118EqBil,
                                             m_peg->CFBilPrev118LimDeb,  m_peg->CFBilPrev118RisAmmPres};
    return page >= 0 && page < PageCount ? queries[page] : nullptr;
}

// --- commands and companions ---------------------------------------------------------------------------

void TFormPredBilPrev::connectCommands()
{
    connectRows(findChildren<controls::TCVwwDBGrid*>(), PageCount);
    // Passing the form as the context object of each connection makes Qt drop the connection when
    // the form is destroyed, so no lambda runs with a dead this.
    connect(BtnFirst, &QToolButton::clicked, this, [this] { BtnFirstClick(); });
    connect(BtnPrior, &QToolButton::clicked, this, [this] { BtnPriorClick(); });
    connect(BtnNext, &QToolButton::clicked, this, [this] { BtnNextClick(); });
    connect(BtnLast, &QToolButton::clicked, this, [this] { BtnLastClick(); });
    connect(btnRefresh, &QToolButton::clicked, this, [this] { btnRefreshClick(); });
    connect(BtnStampa, &QToolButton::clicked, this, [this] { BtnStampaClick(); });
    connect(BtnAggionaUEB, &QPushButton::clicked, this, [this] { InserisciUEB(); });
    connect(BtnAggiornaStampa, &QPushButton::clicked, this, [this] { AggiornaDatiStampa(); });
    connect(BtnAggSpeseServizi, &QPushButton::clicked, this, [this] { RibaltaSpeseServizi(); });
    connect(BtnCreaEndofunzionali, &QPushButton::clicked, this, [this] { BtnCreaEndofunzionaliClick(); });
    connect(BtRicalcolaFSC, &QPushButton::clicked, this, [this] { RicalcolaFSC(); });
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
    connect(RGDL, &controls::TCVRadioGroup::OnChange, this, [this] { RGDLChange(); });
}

// Most controls here work in twos, where setting one can raise the change event of the other.
// m_syncing is raised around each such write, and the handlers return while it is set; without it
// the two would keep answering each other.
void TFormPredBilPrev::connectSearches()
{
    // a code edit and its combo: leaving the edit positions the combo, a choice writes the code;
    // `after` runs after either
    auto pair = [this](controls::TCVEdit* edit, controls::TCVDBLookupCombo* combo, TDataSet* lookUp, const char* field,
                       std::function<void()> after) {
        // A typed "1" positions the combo on the stored "01", while the edit keeps what was typed.
        // The lambda copies its captures because it outlives this method; field is only a pointer,
        // so it must be given as a string literal.
        connect(edit, &controls::TCVEdit::OnExit, this, [=] {
            if (m_syncing)
                return;
            m_syncing = true;
            combo->SetLookupValue(StoredCode(lookUp, field, edit->GetText()));
            m_syncing = false;
            // Runs once m_syncing is down again, because titleLeft raises and lowers the same flag
            // itself and the searches should find it clear.
            if (after)
                after();
        });
        connect(combo, &controls::TCVDBLookupCombo::OnChange, this, [=] {
            if (m_syncing)
                return;
            m_syncing = true;
            edit->SetText(combo->LookupValue());
            m_syncing = false;
            if (after)
                after();
        });
    };
    auto search = [this] {
        WaitCursor wait;
        ApplicaRicerca();
    };
    // Only the unit starts a search as soon as it is left or chosen; the other pairs just prepare
    // their values, and the search waits for its button.
    pair(EdtUEB, LkpUeb, m_peg->CFUeb, "UEB", search);
    pair(EdtCodSer, LkpServizio, m_peg->CFServizi, "CODSER", nullptr);
    // A changed title makes the old intervention meaningless, so it is emptied whether the title
    // was typed or picked in the combo.
    pair(EdtTitoloServ, LkpTitoloServ, m_peg->CfTitoli, "CODTIT", [this] { titleLeft(EdtTitoloServ, EdtInterventoServ, LkpInterventoServ); });
    pair(EdtInterventoServ, LkpInterventoServ, m_peg->CfInterventi, "CODINT", nullptr);
    pair(EdtTitolo, LkpTitolo, m_peg->CfTitoli, "CODTIT", [this] { titleLeft(EdtTitolo, EdtIntervento, LkpIntervento); });
    pair(EdtIntervento, LkpIntervento, m_peg->CfInterventi, "CODINT", nullptr);
    // This handler does not look at m_syncing, so the intervention is also enabled when the
    // title's code was written by its combo and not typed.
    connect(EdtTitoloServ, &QLineEdit::textChanged, this,
            [this] { enableIntervention(EdtTitoloServ, LblInterventoServ, EdtInterventoServ, LkpInterventoServ); });
    connect(EdtTitolo, &QLineEdit::textChanged, this, [this] { enableIntervention(EdtTitolo, LblIntervento, EdtIntervento, LkpIntervento); });
    // No text has changed yet at this point, so the starting state has to be set by hand for both
    // pairs.
    enableIntervention(EdtTitoloServ, LblInterventoServ, EdtInterventoServ, LkpInterventoServ);
    enableIntervention(EdtTitolo, LblIntervento, EdtIntervento, LkpIntervento);
    connect(BtnRicercaBil, &QPushButton::clicked, this, search);
    connect(BtnRicercaPrn, &QPushButton::clicked, this, search);
    connect(SBRicercaFPV, &QPushButton::clicked, this, search);
    connect(RGAppBil, &controls::TCVRadioGroup::OnChange, this, [this] { RGAppBilChange(); });
    connect(RGAppBil118, &controls::TCVRadioGroup::OnChange, this, [this] { RGAppBil118Change(); });
    // These edits have no combo beside them, so leaving one goes straight to the search.
    for (controls::TCVEdit* e : {EdtUEB118, EdtUEB118FDel, EdtUEB118Fondi, EdtUEB118FSC})
        connect(e, &controls::TCVEdit::OnExit, this, search);

    // the mission and programme follow each other both ways; a new mission empties the programme
    connect(EdtCodMis, &QLineEdit::textChanged, this, [this] {
        if (m_syncing)
            return;
        m_syncing = true;
        EdtDesMis->SetLookupValue(EdtCodMis->GetText().trimmed());
        m_syncing = false;
        missionChanged();
    });
    connect(EdtDesMis, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (m_syncing)
            return;
        m_syncing = true;
        EdtCodMis->SetText(EdtDesMis->LookupValue());
        m_syncing = false;
        missionChanged();
    });
    connect(EdtCodProgr, &QLineEdit::textChanged, this, [this] {
        if (m_syncing)
            return;
        m_syncing = true;
        EdtDesProgr->SetLookupValue(EdtCodProgr->GetText().trimmed());
        m_syncing = false;
    });
    connect(EdtDesProgr, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (m_syncing)
            return;
        m_syncing = true;
        EdtCodProgr->SetText(EdtDesProgr->LookupValue());
        m_syncing = false;
    });

    // Before the form has been shown, and while the program itself sets the year, a change of this
    // combo must not reload everything.
    connect(EdtAnno, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (m_shown && !m_syncing)
            EdtAnnoCloseUp();
    });
    connect(EserPlurFPV, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (!m_syncing)
            positionMultiYear(EserPlurFPV, m_peg->EserFPV);
    });
    connect(EserPlur, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (!m_syncing)
            positionMultiYear(EserPlur, m_peg->EserFSC);
    });
}

// Moves CfTitoli to the title, comparing by the stored code, then empties the intervention. Both
// title pairs share that look-up, so the title left last decides where it stands. A blank title
// does not move it.
void TFormPredBilPrev::titleLeft(controls::TCVEdit* title, controls::TCVEdit* intervention, controls::TCVDBLookupCombo* combo)
{
    // the interventions offered are the title's; one chosen before goes
    const QString code = StoredCode(m_peg->CfTitoli, "CODTIT", title->GetText());
    if (HasRows(m_peg->CfTitoli) && !code.isEmpty())
        m_peg->CfTitoli->locate(L("CODTIT"), code);
    // The combo's change handler would otherwise run while the two controls are being emptied.
    m_syncing = true;
    intervention->SetText(QString());
    combo->SetLookupValue(QString());
    m_syncing = false;
}

void TFormPredBilPrev::enableIntervention(controls::TCVEdit* title, QLabel* label, controls::TCVEdit* intervention,
                                          controls::TCVDBLookupCombo* combo)
{
    // Blanks alone count as no title, so the intervention stays closed until something real is
    // typed.
    const bool typed = !title->GetText().trimmed().isEmpty();
    for (QWidget* w : std::initializer_list<QWidget*>{label, intervention, combo})
        w->setEnabled(typed);
}

void TFormPredBilPrev::missionChanged()
{
    if (HasRows(m_tabBase->Missioni)) {
        bool whole = false;
        const qint64 code = EdtCodMis->GetText().trimmed().toLongLong(&whole);
        // A text that is no whole number leaves Missioni on its present record, but the programme
        // is emptied below all the same.
        if (whole)
            m_tabBase->Missioni->locate(L("CODICE"), code);
    }
    // Must run with m_syncing lowered, as both callers do: the text change then reaches the
    // programme's own handler, which empties its combo as well.
    EdtCodProgr->SetText(QString());
}

// --- showing and closing -------------------------------------------------------------------------------

void TFormPredBilPrev::bindYear(TCVOraQuery* query) const
{
    // A query without an ESER parameter is left untouched, so this can be called on any of them. A
    // year that is no whole number binds a null and not 0.
    if (TParam* p = query->findParam(L("ESER"))) {
        bool whole = false;
        const qint64 year = ESER.toLongLong(&whole);
        p->setValue(whole ? QVariant(year) : QVariant());
    }
}

bool TFormPredBilPrev::openSafe(TDataSet* d) { return table::OpenSafe(d, FormCaption); }

void TFormPredBilPrev::refresh(TDataSet* d) { table::RefreshKeep(d, FormCaption); }

void TFormPredBilPrev::FormShow()
{
    // Set before anything else, because the handlers of the radio groups and of the page change
    // test it to decide whether to search or to move the focus.
    m_shown = true;
    openSafe(m_peg->CfEserPeg);
    std::optional<int> approved;
    try {
        // With 2015 as the approved year the form opens on 2016. An error leaves the value empty
        // and falls through to the plan's latest year, like an option that is not set.
        approved = TFormYearService::OptionYear(L("ANNOAPPBIL"));
    } catch (const EDatabaseError&) {
    }
    if (approved)
        ESER = QString::number(*approved + 1);
    else if (HasRows(m_peg->CfEserPeg)) {
        // without an approved year, the latest year of the plan
        m_peg->CfEserPeg->last();
        // Takes the last record, so it relies on the query returning the years in ascending order.
        ESER = m_peg->CfEserPeg->fieldByName(L("ESER"))->asString();
    }
    // Without the flag the combo's change would run EdtAnnoCloseUp; the year is applied once, by
    // the direct call below.
    m_syncing = true;
    EdtAnno->SetLookupValue(ESER);
    m_syncing = false;
    setYear(ESER);
    // The filter has to be in place before the query is opened for the first time. That is why
    // setYear binds its year but leaves it closed if it is not yet active, and the loop below
    // opens it.
    m_peg->CFBilPrev118EqBil->setFilterSql(L("FLNUMRIGA = 'S'"));
    for (TDataSet* d : std::initializer_list<TDataSet*>{m_peg->CfBilPrev, m_peg->CFBilPrev118EqBil, m_tabBase->Missioni, m_tabBase->Programmi})
        openSafe(d);
    // the sides shown are those of the radio groups
    RGAppBil->SetValue(L("E"));
    RGAppBil118->SetValue(L("E"));
    ApplicaRicerca(PgBilancio);
    // Searched explicitly because RGAppBil118Change searches only while its own page is the one
    // shown.
    ApplicaRicerca(PgBil118);
    RGDL->SetValue(L("1"));
    // Called directly so that the tabs, the grids and the row are set up even if the assignment
    // above raises no change event.
    RGDLChange();
    forms::HideWaitFrame();
}

// Applies a year to everything that depends on it: first the client filter and the plan's record,
// then the bound queries, and last the two multi-year combos, whose lists must already hold the
// new year's rows.
void TFormPredBilPrev::setYear(const QString& year)
{
    ESER = year;
    bool whole = false;
    const qint64 number = year.toLongLong(&whole);
    // the client filter takes the year as a number, never as typed text
    m_peg->CfBilPrev->setFilter(L("ESER = ") + QString::number(whole ? number : -1));
    m_peg->CfBilPrev->setFiltered(true);
    if (HasRows(m_peg->CfEserPeg))
        m_peg->CfEserPeg->locate(L("ESER"), number);
    // With no master, the units take their year from the parameter bound in the loop below.
    m_peg->CFUeb->setMasterSource(nullptr);
    for (TCVOraQuery* q : {m_peg->CFPrnSpeseProgRiep, m_peg->CFPrnSpeseServRiep, m_peg->CFServizi, m_peg->CFProgrammiIta, m_peg->CFUeb,
                           m_peg->CFBilPrev118, m_peg->EserFPV, m_peg->CFBilPrev118FDel, m_peg->CFBilPrev118FondiUE, m_peg->EserFSC,
                           m_peg->CFBilPrev118EqBil, m_peg->CFBilPrev118LimDeb, m_peg->CFBilPrev118RisAmmPres}) {
        // The parameter comes before the refresh or the opening, because either one reads the rows
        // with the value it finds. An active query is refreshed, a closed one opened.
        bindYear(q);
        if (q->active())
            refresh(q);
        else if (q != m_peg->CFBilPrev118EqBil)
            openSafe(q);
    }
    for (TDataSet* d : std::initializer_list<TDataSet*>{m_peg->CfTitoli, m_peg->CfInterventi, m_peg->CFBilPrev118FPV, m_peg->CFBilPrev118FSC})
        openSafe(d);
    // both multi-year combos start from the year itself
    for (auto [combo, years] : {std::pair{EserPlurFPV, m_peg->EserFPV}, std::pair{EserPlur, m_peg->EserFSC}}) {
        // The flag keeps the combo's own handler quiet, so the years are positioned once, by the
        // call that follows, even when the assignment changes nothing.
        m_syncing = true;
        combo->SetLookupValue(year);
        m_syncing = false;
        positionMultiYear(combo, years);
    }
}

void TFormPredBilPrev::positionMultiYear(controls::TCVDBLookupCombo* combo, TCVOraQuery* years)
{
    if (!HasRows(years))
        return;
    bool whole = false;
    const qint64 year = combo->LookupValue().toLongLong(&whole);
    // A year missing from the list, or a text that is no number, falls back to the first record;
    // locate is not even tried in the second case. The combo keeps its own value in both.
    if (!whole || !years->locate(L("ESERPLUR"), year))
        years->first();
    MostraRiga();
}

void TFormPredBilPrev::EdtAnnoCloseUp()
{
    const QString chosen = EdtAnno->LookupValue().trimmed();
    // Closing the list on the same year, or on nothing, must not read every query again.
    if (chosen.isEmpty() || chosen == ESER)
        return;
    WaitCursor wait;
    setYear(chosen);
    // CfBilPrev is not in the list that setYear reloads; there it only gets a new client filter,
    // so its rows are read again here.
    refresh(m_peg->CfBilPrev);
    MostraRiga();
}

void TFormPredBilPrev::closeQueries()
{
    // Closes each data set owned directly by m_peg, including those opened elsewhere. On m_tabBase
    // only the two that FormShow opens are closed, and its other tables are left as they are.
    for (TCVOraDataSet* d : m_peg->findChildren<TCVOraDataSet*>(Qt::FindDirectChildrenOnly))
        d->close();
    m_tabBase->Missioni->close();
    m_tabBase->Programmi->close();
}

// --- pages -------------------------------------------------------------------------------------------------

void TFormPredBilPrev::ImpostaPagine()
{
    // the legislation of D.L. 194/1996 comes first: pages 3 to 10 wait for D.lgs. 118/2011
    for (int page = PgBil118; page < PageCount; ++page)
        PageControl->setTabVisible(page, false);
    PageControlChange();
}

// Only Levels118 changes with the side; the other two sets carry the spending captions in both
// cases. The fourth revenue caption is empty, and its three labels are hidden below.
void TFormPredBilPrev::setLevelCaptions()
{
    const bool expenditure = RGAppBil118->GetValue() == L("S");
    const QString spending[4] = {tr("Missione"), tr("Programma"), tr("Titolo"), tr("Macroaggregato")};
    const QString revenue[4] = {tr("Titolo"), tr("Tipologia"), tr("Categoria"), QString()};
    for (int n = 0; n < 4; ++n) {
        Levels118.caption[n]->setText(expenditure ? spending[n] : revenue[n]);
        LevelsFDel.caption[n]->setText(spending[n]);
        LevelsFondi.caption[n]->setText(spending[n]);
    }
    // revenue has three levels
    for (QLabel* l : {Levels118.caption[3], Levels118.code[3], Levels118.description[3]})
        l->setVisible(expenditure);
}

void TFormPredBilPrev::RGDLChange()
{
    const bool harmonised = RGDL->GetValue() == L("2");
    // Showing, selecting and hiding tabs would each be able to raise currentChanged. The signals
    // are held back so that PageControlChange runs once, at the end, when the tabs are settled.
    PageControl->blockSignals(true);
    for (int page = 0; page < PageCount; ++page)
        if ((page >= PgBil118) == harmonised)
            PageControl->setTabVisible(page, true);
    // The order matters: the new group is already visible, so its first page can be selected, and
    // the old group is hidden only afterwards. Hiding the current tab first would make QTabWidget
    // choose another by itself.
    PageControl->setCurrentIndex(harmonised ? PgBil118 : PgBilancio);
    for (int page = 0; page < PageCount; ++page)
        if ((page >= PgBil118) != harmonised)
            PageControl->setTabVisible(page, false);
    PageControl->blockSignals(false);
    PageControlChange();
}

// Brings the form into line with the page: which grid of each pair is visible, which amount panel
// is shown, where the focus goes and which row fills the panel. It reads only present state, so it
// can be called again at any time, as the legislation and side handlers do.
void TFormPredBilPrev::PageControlChange()
{
    const Page page = CurrentPage();
    // the grid of the years kept, and the side of page 3
    for (auto [three, five] : {std::pair{DBGrid, DBGridQ}, std::pair{DBGridServizi, DBGridServiziPlur}, std::pair{DBGridPrn, DBGridPrnPlur}}) {
        three->setVisible(!FiveYears);
        five->setVisible(FiveYears);
    }
    const bool expenditure = RGAppBil118->GetValue() == L("S");
    DBGrid118E->setVisible(!expenditure);
    DBGrid118S->setVisible(expenditure);
    // This page is searched anew each time it is entered, after its two combos have been given
    // their look-up tables.
    if (page == PgFPV) {
        EdtDesMis->SetLookupTable(m_tabBase->DSMissioni);
        EdtDesProgr->SetLookupTable(m_tabBase->DSProgrammi);
        WaitCursor wait;
        ApplicaRicerca();
    }
    for (int p = 0; p < PageCount; ++p)
        AmountPanels[p]->setVisible(p == page);
    // Focus is moved only once FormShow has started; the call also relies on the visibility set
    // above, since a hidden grid cannot take it.
    if (m_shown)
        ActiveGrid()->setFocus();
    MostraRiga();
}

void TFormPredBilPrev::RGAppBilChange()
{
    // the units offered are those of the side's chapters
    TCVOraQuery* units = m_peg->CFUeb;
    units->close();
    const QString side = RGAppBil->GetValue();
    // The filter goes in before the value because it is the filter text that brings the FLTAPP
    // parameter into being. With no side chosen there is neither filter nor value, and all units
    // are offered.
    units->setFilterSql(side.isEmpty() ? QString() : L("c.APP = :FLTAPP"));
    if (!side.isEmpty())
        units->paramByName(L("FLTAPP")).setAsString(side);
    bindYear(units);
    openSafe(units);
    // The units are reloaded in any case, but the rows are searched only if their page is the one
    // in front.
    if (m_shown && CurrentPage() == PgBilancio) {
        WaitCursor wait;
        ApplicaRicerca();
    }
}

void TFormPredBilPrev::RGAppBil118Change()
{
    // The captions follow the side even before the form is shown or while another page is in
    // front; the search does not.
    setLevelCaptions();
    if (!m_shown || CurrentPage() != PgBil118)
        return;
    WaitCursor wait;
    ApplicaRicerca();
    // The two sides have separate grids, so after the search the visible one has to be switched as
    // well.
    PageControlChange();
}

// Builds the condition text and its values without touching any query; ApplicaRicerca puts both in
// place. Pages without a case return an empty search, which means no restriction.
TFormPredBilPrev::Search TFormPredBilPrev::CondizioneRicerca(int page) const
{
    Search s;
    switch (page) {
    case PgBilancio:
        AddTextCondition(s, "APP", RGAppBil->GetValue());
        // The code goes through the look-up again because the edit still holds what was typed: "1"
        // has to become "01" to equal the stored text.
        AddTextCondition(s, "UEB", StoredCode(m_peg->CFUeb, "UEB", EdtUEB->GetText()));
        break;
    case PgServizi:
        // Read from the combo, which already holds the stored code after its pair has been
        // synchronised.
        AddTextCondition(s, "CODSER", LkpServizio->LookupValue());
        AddTextCondition(s, "CODTIT", StoredCode(m_peg->CfTitoli, "CODTIT", EdtTitoloServ->GetText()));
        AddTextCondition(s, "CODINT", StoredCode(m_peg->CfInterventi, "CODINT", EdtInterventoServ->GetText()));
        break;
    case PgProgrammi:
        // the programme's name is a bound value: a quote in it is only a character
        AddTextCondition(s, "NOMPGMITA", LkpProgramma->LookupValue());
        AddTextCondition(s, "CODTIT", StoredCode(m_peg->CfTitoli, "CODTIT", EdtTitolo->GetText()));
        AddTextCondition(s, "CODINT", StoredCode(m_peg->CfInterventi, "CODINT", EdtIntervento->GetText()));
        break;
    case PgBil118:
        AddTextCondition(s, "APP", RGAppBil118->GetValue());
        AddTextCondition(s, "UEB118", EdtUEB118->GetText());
        break;
    case PgFPV:
        // These two columns are compared as numbers, so no look-up is needed to match leading
        // zeros.
        AddNumberCondition(s, "CODMIS", EdtCodMis->GetText());
        AddNumberCondition(s, "CODPROGR", EdtCodProgr->GetText());
        break;
    case PgFunDel: AddTextCondition(s, "UEB118", EdtUEB118FDel->GetText()); break;
    case PgFondi: AddTextCondition(s, "UEB118", EdtUEB118Fondi->GetText()); break;
    case PgFSC: AddTextCondition(s, "UEB118", EdtUEB118FSC->GetText()); break;
    default: break;
    }
    return s;
}

void TFormPredBilPrev::ApplicaRicerca(int page)
{
    // Stopping before PgEqBil also preserves the filter that FormShow gave to that page's query,
    // which setFilterSql would replace.
    if (page < 0 || page >= PgEqBil)
        return; // nothing to search there
    TCVOraQuery* q = PageQuery(page);
    const Search s = CondizioneRicerca(page);
    // The steps depend on each other: the query is closed before its text changes, the new
    // condition creates the parameters, and only then can they be given values and the query
    // opened.
    q->close();
    q->setFilterSql(s.condition);
    for (auto it = s.values.cbegin(); it != s.values.cend(); ++it)
        q->paramByName(it.key()).setValue(it.value());
    // A query driven by a master is left without a year from here; the others get it again after
    // the change of filter.
    if (!q->masterSource())
        bindYear(q);
    openSafe(q);
    MostraRiga();
}

// --- rows, refresh, export, print ---------------------------------------------------------------------------

void TFormPredBilPrev::BtnFirstClick() { moveGrid(&TDataSet::first); }

void TFormPredBilPrev::BtnPriorClick() { moveGrid(&TDataSet::prior); }

void TFormPredBilPrev::BtnNextClick() { moveGrid(&TDataSet::next); }

void TFormPredBilPrev::BtnLastClick() { moveGrid(&TDataSet::last); }

void TFormPredBilPrev::btnRefreshClick()
{
    forms::ShowWaitFrame(StatusBar, forms::WaitWorking);
    // The three traditional queries are read again whichever page is in front, so moving to one of
    // them afterwards shows fresh rows.
    for (TDataSet* d : std::initializer_list<TDataSet*>{m_peg->CfBilPrev, m_peg->CFPrnSpeseProgRiep, m_peg->CFPrnSpeseServRiep})
        refresh(d);
    // the harmonised page shown is read again too, not only the traditional ones
    if (CurrentPage() >= PgBil118)
        refresh(PageQuery(CurrentPage()));
    forms::HideWaitFrame();
    // The panel is filled again because the current row may hold new amounts; during a correction
    // the call leaves the typed ones alone.
    MostraRiga();
}

void TFormPredBilPrev::BtnStampaClick()
{
    const QString procedure = L("TFormStampaBilPlurien.ShowForm");
    const QString caption = tr("Stampa Bilancio Pluriennale");
    CommandDispatcher& d = CommandDispatcher::instance();
    // The print is reached by name through the dispatcher, so this form does not depend on it
    // directly; if nobody registered that name, the user gets a message and nothing is called.
    if (!d.IsProcedureRegistered(procedure)) {
        ShowMsgDlg(FormCaption, CommandNotAvailableText(caption), IconInfo, BtnOk);
        return;
    }
    ShowFormArgs args;
    args.procedure = procedure;
    args.shape = CommandArgs::Plain;
    args.caption = caption;
    args.user = FormUser;
    d.CallProcedure(procedure, args);
    // the print has its own data modules: this form's stay as they were
    MostraRiga();
}

} // namespace corvan::budget
