/*
 * Prints cost, revenue and responsibility centres and their managers over a range of codes. The
 * shared base pairs each choice with the range of the same index, and m_active selects both;
 * SetRicerca changes it and ResetRanges refills the bounds from the database. The centre forms
 * print by replacing the SQL of a query that belongs to a shared data module, and put the old text
 * back afterwards. The managers form instead filters the shared managers set in memory. Each form
 * therefore holds its data modules from constructor to destructor and undoes its changes before
 * releasing them.
 */
#include "budget/structure/FrmStampaCentri.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "values/MultiLang.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/table/DataSetHelpers.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// Smallest and largest code of a column of a view, as four digits.
QPair<QString, QString> Bounds(const QString& view, const QString& column)
{
    TCVOraSession* s = BudgetSession();
    QSqlQuery q(s ? s->database() : QSqlDatabase());
    // MIN over an empty view still returns one row, holding null, so the null test is what detects
    // "no codes". That case and a failed query both give two empty texts.
    if (!q.exec(QStringLiteral("SELECT MIN(%1), MAX(%1) FROM %2").arg(column, view)) || !q.next() || q.value(0).isNull())
        return {};
    // A code 7 becomes "0007"; a code longer than four characters is kept whole.
    auto four = [](const QVariant& v) { return v.toString().rightJustified(4, QLatin1Char('0')); };
    return {four(q.value(0)), four(q.value(1))};
}

// A data set's filter text, cleared until the print form closes.
struct SavedFilter {
    TDataSet* data = nullptr;
    QString text;
    bool on = false;
};
SavedFilter SaveAndClear(TDataSet* d)
{
    SavedFilter s{d, d->filter(), d->filtered()};
    d->setFiltered(false);
    d->setFilter(QString());
    return s;
}

} // namespace

// --- the shared base ---------------------------------------------------------------------------------

TFormStampaCentriBase::TFormStampaCentriBase(QWidget* parent) : TFormStampaBase(parent) { }

TFormStampaCentriBase::~TFormStampaCentriBase() = default;

// The range must have been added first, as its edits and labels are connected here. Choices have
// to be added in the order of their ranges, because m_active later indexes both lists. A form with
// a single range gets no radio buttons; otherwise the loop adds a button for each choice that has
// none yet.
void TFormStampaCentriBase::AddChoice(int range, const Choice& choice)
{
    m_choices.append(choice);
    // a description in several languages shows the print language's version (after the range's own
    // handler has read it)
    const Range& r = Ranges().at(range);
    for (auto [edit, label] : {std::pair{r.start, r.desStart}, std::pair{r.end, r.desEnd}})
        connect(edit, &QLineEdit::editingFinished, this, [this, label = label] {
            const QStringList versions = label->text().split(MultiLangSeparator);
            if (versions.size() < 2)
                return;
            // The language digit is the index of the version. With two versions, digit 1 shows the
            // second; digit 2 lies past the end, value() gives an empty text and the first version
            // is shown. A character that is no digit gives -1 and ends the same way.
            const QString own = versions.value(PrintLanguage().digitValue()).trimmed();
            label->setText(own.isEmpty() ? versions.first() : own);
        });
    if (Ranges().size() < 2)
        return;
    if (!RGRicerca) {
        RGRicerca = new QGroupBox(this);
        RGRicerca->setObjectName(QStringLiteral("RGRicerca"));
        RGRicerca->setTitle(tr(" Ricerca per "));
        new QHBoxLayout(RGRicerca);
        qobject_cast<QVBoxLayout*>(layout())->insertWidget(0, RGRicerca);
    }
    for (int i = int(RBRicerca.size()); i < m_choices.size(); ++i) {
        auto* b = new QRadioButton(tr(m_choices.at(i).caption), RGRicerca);
        b->setObjectName(QStringLiteral("RBRicerca%1").arg(i));
        RGRicerca->layout()->addWidget(b);
        RBRicerca << b;
        // Changing the choice toggles two buttons, one off and one on; only the one switched on
        // may reset the ranges.
        connect(b, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && m_active != i) {
                m_active = i;
                ResetRanges();
            }
        });
    }
    // Checked with its signals blocked, so no range is read from the database while the form is
    // still being built.
    const QSignalBlocker block(RBRicerca.first());
    RBRicerca.first()->setChecked(true);
}

// An index outside the choices falls back to 0. The ranges are reset even when the index does not
// change, which is what AbbandonaCentri relies on. Forms without radio buttons skip the button
// part.
void TFormStampaCentriBase::SetRicerca(int index)
{
    m_active = index >= 0 && index < m_choices.size() ? index : 0;
    if (m_active < RBRicerca.size()) {
        const QSignalBlocker block(RBRicerca.at(m_active));
        RBRicerca.at(m_active)->setChecked(true);
    }
    ResetRanges();
}

// Only the active range gets real bounds, read afresh from its view on each call. The others are
// disabled and show 0000 to 9999 with "tutti". Moving the ordering combo can fire its change
// signal, which the managers form blocks around its calls.
void TFormStampaCentriBase::ResetRanges()
{
    if (CBOrdinamento->count())
        CBOrdinamento->setCurrentIndex(0);
    const QList<Range>& ranges = Ranges();
    for (int i = 0; i < ranges.size(); ++i) {
        const Range& r = ranges.at(i);
        const bool active = i == m_active;
        r.box->setEnabled(active);
        if (active) {
            const auto [first, last] = Bounds(r.view, r.column);
            // QLineEdit emits editingFinished on Return or loss of focus, so it is raised by hand
            // below once both edits are filled.
            r.start->SetText(first);
            r.end->SetText(last);
            // the description labels follow the edits
            emit r.start->editingFinished();
            emit r.end->editingFinished();
        } else {
            r.start->SetText(QStringLiteral("0000"));
            r.end->SetText(QStringLiteral("9999"));
            r.desStart->setText(tr("tutti"));
            r.desEnd->setText(tr("tutti"));
        }
    }
}

void TFormStampaCentriBase::AbbandonaCentri() { SetRicerca(0); }

QString TFormStampaCentriBase::TemplateFile() const
{
    return m_active < m_choices.size() ? m_choices.at(m_active).template_ : QString();
}

// Points the module's query at the chosen range and ordering. The original SQL is saved only when
// none is held yet; otherwise a second print before RestoreSql would save the generated statement
// as the original. The range's column must exist in the printed view too, which may differ from
// the view that supplied the bounds.
TDataSet* TFormStampaCentriBase::PrintQuery(TCVOraQuery* q, const QString& view, const QStringList& languages)
{
    const Range& r = Ranges().at(m_active);
    const Choice& c = m_choices.at(m_active);
    if (!m_printed) {
        m_printed = q;
        m_savedSql = q->sql();
    }
    const int order = qMax(0, CBOrdinamento->currentIndex());
    q->close();
    q->setLanguageFields(languages);
    q->setSql(QStringLiteral("SELECT * FROM %1 WHERE %2 >= :DA AND %2 <= :A ORDER BY %3")
                  .arg(view, r.column, c.orders.value(order, c.orders.value(0))));
    const QString from = r.start->GetText().trimmed(), to = r.end->GetText().trimmed();
    // Numeric codes are bound as numbers, so "0012" and "12" are the same bound. Other codes are
    // compared as text, where the leading zeros count.
    if (c.numeric) {
        q->paramByName(QStringLiteral("DA")).setAsInteger(from.toLongLong());
        q->paramByName(QStringLiteral("A")).setAsInteger(to.toLongLong());
    } else {
        q->paramByName(QStringLiteral("DA")).setAsString(from);
        q->paramByName(QStringLiteral("A")).setAsString(to);
    }
    q->open();
    return q;
}

// Does nothing unless q is the query whose SQL was replaced, so AfterPrint and the destructor can
// both call it. The query is left closed.
void TFormStampaCentriBase::RestoreSql(TCVOraQuery* q)
{
    if (m_printed != q)
        return;
    q->close();
    q->setSql(m_savedSql);
    m_printed = nullptr;
}

void TFormStampaCentriBase::AfterPrint()
{
    if (m_printed)
        RestoreSql(m_printed);
}

// --- centres ranged by centre or by manager, one row per centre and manager -------------------------

TFormStampaCentriGruppi::TFormStampaCentriGruppi(QWidget* parent) : TFormStampaCentriBase(parent)
{
    // Both modules are acquired before the derived constructor runs, since that one already takes
    // its tables from them.
    m_stampe = TDMStampe::Acquire();
    TDMTabBase::Acquire();
    BtnAbbandona->disconnect(this);
    connect(BtnAbbandona, &QPushButton::clicked, this, [this] { AbbandonaCentri(); });
}

TFormStampaCentriGruppi::~TFormStampaCentriGruppi()
{
    // The queries belong to the modules, so they are restored and closed before the two releases.
    TDMTabBase* dm = TDMTabBase::Instance();
    m_centres->setFilter(m_savedCentres);
    dm->CfResponsabili->setFilter(m_savedManagers);
    RestoreSql(m_print);
    m_print->close();
    TDMTabBase::Release();
    TDMStampe::Release();
}

// The derived constructor has to call this before Open, which uses both tables at once.
void TFormStampaCentriGruppi::SetPrintTables(TCVOraQuery* centres, TCVOraQuery* print, const QString& view, const QString& language)
{
    m_centres = centres;
    m_print = print;
    m_view = view;
    m_language = language;
}

bool TFormStampaCentriGruppi::Open()
{
    TCVOraQuery* managers = TDMTabBase::Instance()->CfResponsabili;
    m_centres->open();
    managers->open();
    // The filters go before the emptiness test, so that rows hidden by a filter do not make a
    // table look empty.
    m_savedCentres = SaveAndClear(m_centres).text;
    m_savedManagers = SaveAndClear(managers).text;
    m_print->open();
    if (m_centres->isEmpty() || managers->isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
        return false;
    }
    SetRicerca(0);
    return true;
}

TDataSet* TFormStampaCentriGruppi::PrintData() { return PrintQuery(m_print, m_view, {m_language}); }

// --- centres with their managers ---------------------------------------------------------------------

TFormStampaCDR::TFormStampaCDR(QWidget* parent) : TFormStampaCentriGruppi(parent)
{
    setObjectName(QStringLiteral("FormStampaCDR"));
    TDMTabBase* dm = TDMTabBase::Instance();
    SetPrintTables(dm->CfCentriResp, Stampe()->TblStampaCentriResp, L("VWFRMCFCENTRIRESP"), L("DESCDR"));
    AddRange(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", " Centri di Responsabilità "), "EdtCodCentroRespInizio", "EdtCodCentroRespFine", L("VWFRMCFDESCENTRIRESP"),
             L("NUMCDR"), L("DESCDR"), 4, QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "tutti"), dm->DSCentriResp, false);
    AddRange(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", " Responsabili "), "EdtCodRespInizio", "EdtCodRespFine", L("VWFRMCFRESPONSABILI"), L("CODRESP"), L("DESRESP"), 4,
             QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "tutti"), dm->DSResponsabili, false);
    AddOrdering(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "Codice del centro resp./Resp."), QString());
    AddOrdering(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "Descrizione del centro resp./Resp."), QString());
    // Each choice lists its sort columns in the order of the AddOrdering calls above: the second
    // ordering here gives "DESCDR, DESRESP". The last value marks NUMCDR as numeric, while the
    // manager code of the next choice is compared as text.
    AddChoice(0, {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaCentriBase", "Centro di Responsabilità"), L("RptCDRResp.rtm"), {L("NUMCDR, CODRESP"), L("DESCDR, DESRESP")}, true});
    AddChoice(1, {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaCentriBase", "Responsabile"), L("RptRespCDR.rtm"), {L("CODRESP, NUMCDR"), L("DESRESP, DESCDR")}, false});
}

TFormStampaCDR::~TFormStampaCDR() = default;

void TFormStampaCDR::ShowForm(const QString& caption, const QString& user) { ShowPrint<TFormStampaCDR>(caption, user); }

// --- cost and revenue centres ------------------------------------------------------------------------

TFormStampaCCR::TFormStampaCCR(QWidget* parent) : TFormStampaCentriGruppi(parent)
{
    setObjectName(QStringLiteral("FormStampaCCR"));
    TDMTabBase* dm = TDMTabBase::Instance();
    SetPrintTables(dm->CfCentroCostoRicavo, Stampe()->TblStampaCentriCostoRicavo, L("VWPRNCFCENTRIDICOSTORICAVO"), L("DESCDC"));
    AddRange(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", " Centri di Costo Ricavo "), "EdtCodCCRInizio", "EdtCodCCRFine", L("VWFRMCFCENTRIDICOSTORICAVO"), L("CODCDC"),
             L("DESCDC"), 4, QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "tutti"), dm->DsCentroCostoRicavo, false);
    AddRange(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", " Responsabili "), "EdtCodRespInizio", "EdtCodRespFine", L("VWFRMCFRESPONSABILI"), L("CODRESP"),
             L("DESRESP"), 4, QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "tutti"), dm->DSResponsabili, false);
    AddOrdering(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "Codice del C. di C./Resp."), QString());
    AddOrdering(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "Descrizione del C. di C./Resp."), QString());
    // Both choices compare text here, so a centre typed as "12" does not equal "0012".
    AddChoice(0, {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaCentriBase", "Centro di Costo Ricavo"), L("RptCdCResp.rtm"), {L("CODCDC, CODRESP"), L("DESCDC, DESRESP")}, false});
    AddChoice(1, {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaCentriBase", "Responsabile"), L("RptRespCdC.rtm"), {L("CODRESP, CODCDC"), L("DESRESP, DESCDC")}, false});
}

TFormStampaCCR::~TFormStampaCCR() = default;

void TFormStampaCCR::ShowForm(const QString& caption, const QString& user) { ShowPrint<TFormStampaCCR>(caption, user); }

// --- managers ----------------------------------------------------------------------------------------

TFormStampaResp::TFormStampaResp(QWidget* parent) : TFormStampaCentriBase(parent)
{
    setObjectName(QStringLiteral("FormStampaResp"));
    // This form does not derive from TFormStampaCentriGruppi, so it acquires and releases the
    // tables module itself.
    TDMTabBase* dm = TDMTabBase::Acquire();
    AddRange(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", " Responsabili "), "EdtCodRespInizio", "EdtCodRespFine", L("VWFRMCFRESPONSABILI"), L("CODRESP"), L("DESRESP"), 4,
             QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "tutti"), dm->DSResponsabili, false);
    AddOrdering(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "Codice del responsabile"), L("CODRESP"));
    AddOrdering(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "Descrizione del responsabile"), L("DESRESP"));
    AddChoice(0, {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaCentriBase", "Responsabile"), L("RptResp.rtm"), {L("CODRESP"), L("DESRESP")}, false});
    // the ordering is the maintenance grid's too, and stays after the print closes
    connect(CBOrdinamento, &QComboBox::currentIndexChanged, this, [this] {
        if (TDMTabBase::Instance()->CfResponsabili->active())
            table::SortDataSetBy(TDMTabBase::Instance()->CfResponsabili, OrderColumn());
    });
    BtnAbbandona->disconnect(this);
    connect(BtnAbbandona, &QPushButton::clicked, this, [this] {
        // Blocked so that putting the combo back to its first entry does not re-sort the shared
        // managers set.
        const QSignalBlocker block(CBOrdinamento);
        AbbandonaCentri();
    });
}

TFormStampaResp::~TFormStampaResp()
{
    TCVOraQuery* r = TDMTabBase::Instance()->CfResponsabili;
    // The print's predicate goes first; otherwise switching the saved filter on again could still
    // apply the printed range.
    r->setFilterPredicate({});
    r->setFilter(m_savedFilter);
    r->setFiltered(m_savedFiltered);
    TDMTabBase::Release();
}

void TFormStampaResp::ShowForm(const QString& caption, const QString& user)
{
    TFormStampaCentriGruppi::ShowPrint<TFormStampaResp>(caption, user);
}

bool TFormStampaResp::Open()
{
    TCVOraQuery* r = TDMTabBase::Instance()->CfResponsabili;
    r->open();
    const SavedFilter saved = SaveAndClear(r);
    m_savedFilter = saved.text;
    m_savedFiltered = saved.on;
    if (r->isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
        return false;
    }
    const QSignalBlocker block(CBOrdinamento);
    ResetRanges();
    return true;
}

TDataSet* TFormStampaResp::PrintData()
{
    TCVOraQuery* r = TDMTabBase::Instance()->CfResponsabili;
    const Range& range = Ranges().first();
    const QString from = range.start->GetText().trimmed(), to = range.end->GetText().trimmed();
    // The bounds are captured by value because the data set keeps the predicate after this method
    // returns. The comparison is on text: "0100" lies between "0001" and "0200", while "12" sorts
    // after "0200" and is left out.
    r->setFilterPredicate([from, to](const TDataSet& d) {
        const QString code = d.fieldByName(QStringLiteral("CODRESP"))->asString();
        return code >= from && code <= to;
    });
    r->setFiltered(true);
    return r;
}

// Replaces the base version, as no SQL was changed here. The set goes back to unfiltered, as Open
// left it; the user's own filter returns only in the destructor.
void TFormStampaResp::AfterPrint()
{
    TCVOraQuery* r = TDMTabBase::Instance()->CfResponsabili;
    r->setFiltered(false);
    r->setFilterPredicate({});
}

} // namespace corvan::budget
