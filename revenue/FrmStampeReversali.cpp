/*
 * Prints the list of collection orders and opens two further prints, collections by code and the
 * journal, that are thin versions of forms shared with the movements module. The list form
 * restricts orders and chapters to one year, sends its criteria by position to a server function
 * and opens headers, lines and totals on the views it gets back. The choice of user is not sent to
 * the server but applied as a condition on those views. The chapter and debtor queries belong to
 * the general module, so they are set up on showing and released in CloseData.
 */
#include "revenue/FrmStampeReversali.h"

#include "budget/structure/DMPEG.h"
#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "values/TextHelpers.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "movements/DMGestGenerale.h"
#include "print/DataSetPipeline.h"
#include "revenue/RevenuePrintSupport.h"
#include "revenue/data/DMGestEntrata.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace corvan::revenue {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

movements::TDMGestGenerale* General() { return movements::TDMGestGenerale::instance(); }

// A look-up query of the general module back to its text of design, with `filter` (":ESERSTAMPA"
// bound to `year` when the filter names it) and open.
void Restrict(TCVOraQuery* q, const QString& filter, int year = -1)
{
    // Closed first, then text, filter and value in that order, as the parameter exists only
    // through the filter that names it.
    q->close();
    if (movements::TDMGestGenerale* g = General())
        q->setSql(g->DefaultSql(q));
    q->setFilterSql(filter);
    if (filter.contains(L(":ESERSTAMPA")))
        q->paramByName(L("ESERSTAMPA")).setValue(year);
    q->open();
}

std::unique_ptr<report::DataPipeline> Pipe(const char* name, TDataSet* set)
{
    return std::make_unique<report::DataSetPipeline>(L(name), set);
}

// The user's condition on a view that carries IDRUTENTE.
QString UserCondition(const QVariant& user, QVariantHash& values)
{
    // A null user stands for all users: the condition is empty and no value is added, so the view
    // is read whole.
    if (user.isNull())
        return QString();
    values.insert(L("IDRUTENTE"), user);
    return L("IDRUTENTE = :IDRUTENTE");
}

// One list serves headers, lines and totals alike; PreparaDati types all three tables with it.
const QStringList kOrderAmounts{L("IMPINIREVTESTATA"), L("TOTREV"), L("TOTSTORNIREV"), L("TOTRISC"), L("IMPINIREV"), L("DISPACC"),
                                L("SOMMAACC"), L("SOMMAREV"), L("IMPREVRES"), L("IMPREVCOMP"), L("RISCOSSO"), L("RIMANENZA")};
const QStringList kOrderDates{L("DATAREV"), L("DTAMOVACC")};

} // namespace

// --- TFormStampaElencoRev ----------------------------------------------------------------------------

void TFormStampaElencoRev::ShowForm(const QString& caption, const QString& user)
{
    RestoreLookUps();
    RunOn<TFormStampaElencoRev, TDMGestEntrata>(caption, user);
}

// Builds the boxes without reading data. Each link only names a kind and leaves the work to
// lookUp, so the conditions of all the look-ups are kept in one place.
TFormStampaElencoRev::TFormStampaElencoRev(TDMGestEntrata* data, QWidget* parent)
    : TRevenueListPrintForm("FormStampaElencoRev", true, parent), m_data(data)
{
    UseTr(&TFormStampaElencoRev::tr);
    movements::TDMGestGenerale* g = General();
    TDataSource* chapters = g ? g->DSCapitoliPeg : nullptr;
    QGridLayout* year = AddBox(QT_TR_NOOP("Esercizio"), "GBEsercizio");
    CVEEsercizio = AddEdit(year, 0, 0, "CVEEsercizio", 4, true);

    QGridLayout* orders = AddBox(QT_TR_NOOP("Reversali"), "GBReversali");
    AddLink(orders, 0, 0, "CVERevInizioDa", QT_TR_NOOP("Da"), [this] { lookUp(OrderFrom); });
    CVERevInizio = AddEdit(orders, 0, 1, "CVERevInizio", 9, false, m_data->DSReversali, "NUMREV");
    LblDesRevInizio = AddLabel(orders, 0, 2, "LblDesRevInizio");
    AddLink(orders, 1, 0, "CVERevFineA", QT_TR_NOOP("A"), [this] { lookUp(OrderTo); });
    CVERevFine = AddEdit(orders, 1, 1, "CVERevFine", 9, false, m_data->DSReversali, "NUMREV");
    LblDesRevFine = AddLabel(orders, 1, 2, "LblDesRevFine");
    orders->setColumnStretch(2, 1);
    for (auto [e, l] : {std::pair{CVERevInizio, LblDesRevInizio}, std::pair{CVERevFine, LblDesRevFine}}) {
        e->SetShowLabel(l);
        e->ShowField = L("OGGETTO");
        // a typed number is checked by itself, not by reading the year's orders
        e->FastRevalidate = true;
    }

    QGridLayout* date = AddBox(QT_TR_NOOP("Data Iniziale"), "GBData");
    AddLink(date, 0, 0, "CVEDataDal", QT_TR_NOOP("Dal"), [this] { lookUp(Date); });
    CVEData = AddEdit(date, 0, 1, "CVEData", 0, true);
    // The start date is a masked text, not a date control. The mask fixes only where the digits
    // go, which is why Check parses the text as well.
    CVEData->SetEditMask(L("!99/99/9999"));

    QGridLayout* chapter = AddBox(QT_TR_NOOP("Capitolo/Articolo"), "GBCapitolo");
    AddLink(chapter, 0, 0, "CVECapitoloCap", QT_TR_NOOP("Cap"), [this] { lookUp(Chapter); });
    CVECapitolo = AddEdit(chapter, 0, 1, "CVECapitolo", 8, false, chapters, "CAP");
    CVEArticolo = AddEdit(chapter, 0, 2, "CVEArticolo", 3, false);

    QGridLayout* ueb = AddBox(QT_TR_NOOP("Codice Bilancio"), "GBUeb");
    AddLink(ueb, 0, 0, "CVEUebUeb", QT_TR_NOOP("Ueb"), [this] { lookUp(Ueb); });
    CVEUeb = AddEdit(ueb, 0, 1, "CVEUeb", 7, false, chapters, "UEB");

    QGridLayout* debtor = AddBox(QT_TR_NOOP("Codice Debitore"), "GBDebitore");
    AddLink(debtor, 0, 0, "CVEDebitoreCod", QT_TR_NOOP("Cod"), [this] { lookUp(Debtor); });
    CVEDebitore = AddEdit(debtor, 0, 1, "CVEDebitore", 9, false, g ? g->DSAnagrDeb : nullptr, "IDCREDDEB");
    LblDesDebitore = AddLabel(debtor, 0, 2, "LblDesDebitore");
    debtor->setColumnStretch(2, 1);
    CVEDebitore->SetShowLabel(LblDesDebitore);
    CVEDebitore->ShowField = L("DENOMINAZIONE");

    RGAnnullate = AddRadio(QT_TR_NOOP(" Annullate "), "RGAnnullate", {{QT_TR_NOOP("No"), "N"}, {QT_TR_NOOP("Sì"), "S"}});
    CBUtente = AddUserChoice();
    Criteria()->addStretch(1);

    // The lists are reloaded only after a real edit of the year, not each time the box is left.
    connect(CVEEsercizio, &controls::TCVEdit::OnExit, this, [this] {
        if (CVEEsercizio->IsModified())
            YearChanged();
    });
}

// Ended here rather than in the base destructor, where the overrides of this class could no longer
// be reached.
TFormStampaElencoRev::~TFormStampaElencoRev() { done(QDialog::Rejected); }

QString TFormStampaElencoRev::TemplateName() const { return L("RptElencoReversali.rtm"); }

void TFormStampaElencoRev::OnShow()
{
    if (movements::TDMGestGenerale* g = General()) {
        Restrict(g->CfAnagrDeb, QString());
        // The chapters get their design text back but stay closed: YearChanged, reached through
        // Abbandona, adds the year's filter and opens them, so they are read once.
        g->CfCapitoliPeg->close();
        g->CfCapitoliPeg->setSql(g->DefaultSql(g->CfCapitoliPeg));
    }
    Abbandona();
}

// Takes the year from the work date, not from an option as the assessment forms do. A work date in
// 2024 gives the year 2024 and the start "01/01/2024".
void TFormStampaElencoRev::Abbandona()
{
    const int year = CurrentWorkDate().year();
    CVEEsercizio->SetText(QString::number(year));
    // the list of the whole year unless a later start is typed
    CVEData->SetText(QDate(year, 1, 1).toString(L("dd/MM/yyyy")));
    YearChanged();
}

// Narrows the orders and the chapters to the year typed. The debtors are not tied to a year and
// keep the list opened in OnShow.
void TFormStampaElencoRev::YearChanged()
{
    const int year = YearOf(CVEEsercizio);
    OrdersOfYear(m_data->CfReversali, year);
    if (movements::TDMGestGenerale* g = General()) {
        g->CfCapitoliPeg->close();
        g->CfCapitoliPeg->setFilterSql(L("APP = 'E' AND ESER = :ESERSTAMPA"));
        g->CfCapitoliPeg->paramByName(L("ESERSTAMPA")).setValue(year);
        g->CfCapitoliPeg->open();
    }
}

// Gathers the conditions and the edits to fill for one kind of look-up, then opens it on the
// matching source. The general module is fetched anew on each call, and its sources are passed as
// null when it is absent.
void TFormStampaElencoRev::lookUp(LookUpKind kind)
{
    movements::TDMGestGenerale* g = General();
    table::TPar par;
    // Every look-up but that of debtors is held to the year typed, since orders and chapters
    // belong to a year.
    if (kind != Debtor)
        par.AddParam(CVEEsercizio->objectName(), L("ESER"), CVEEsercizio->GetText().trimmed(), L("IN"), true);
    switch (kind) {
    case OrderFrom:
    case OrderTo: {
        controls::TCVEdit* edit = kind == OrderFrom ? CVERevInizio : CVERevFine;
        // the number goes into the edit (the order's id would be no number of the year)
        Entry(par, edit, "NUMREV", "INOUT");
        Entry(par, edit->ShowLabel(), "OGGETTO");
        // The other end of the range is passed as the next edit, so From leads to To and the
        // reverse.
        LookUp(m_data->DSReversali, par, kind == OrderFrom ? CVERevFine : CVERevInizio);
        break;
    }
    // The date is picked from the orders themselves, through their DTAREV, so the user chooses a
    // day on which an order exists.
    case Date:
        Entry(par, CVEData, "DTAREV", "INOUT");
        LookUp(m_data->DSReversali, par);
        break;
    case Chapter:
        Entry(par, CVECapitolo, "CAP", "INOUT");
        Entry(par, CVEArticolo, "ART", "INOUT");
        LookUp(g ? g->DSCapitoliPeg : nullptr, par);
        break;
    case Ueb:
        Entry(par, CVEUeb, "UEB", "INOUT");
        LookUp(g ? g->DSCapitoliPeg : nullptr, par);
        break;
    case Debtor:
        Entry(par, CVEDebitore, "IDCREDDEB", "INOUT");
        Entry(par, LblDesDebitore, "DENOMINAZIONE");
        LookUp(g ? g->DSAnagrDeb : nullptr, par);
        break;
    }
}

bool TFormStampaElencoRev::Check()
{
    if (!table::CheckMandatoryEdits(this))
        return false;
    // A text such as 31/02/2024 fits the mask without being a date. It is refused here, before
    // PreparaDati hands the text to the server, and the focus goes back to the field.
    if (!ParseDate(CVEData->GetText())) {
        ShowMsgDlg(windowTitle(), tr("Campi obbligatori non inseriti o errati"), IconWarning, BtnOk);
        CVEData->setFocus();
        return false;
    }
    return true;
}

// Positions from 0: session, year, the two order numbers, the date at 4, chapter, article, UEB and
// debtor at 5 to 8, the annulled choice at 9. The question marks are 10, 11 and 12, the indexes in
// the call below; a new argument before them moves all three.
bool TFormStampaElencoRev::PreparaDati()
{
    QStringList args{GetSessionCode(), CVEEsercizio->GetText(), CVERevInizio->GetText().trimmed(), CVERevFine->GetText().trimmed(),
                     BlankEmptyDate(CVEData->GetText()), CVECapitolo->GetText().trimmed(), CVEArticolo->GetText().trimmed(),
                     CVEUeb->GetText().trimmed(), CVEDebitore->GetText().trimmed(), RGAnnullate->GetValue(), L("?"), L("?"), L("?")};
    if (!CallPrintFunction(L("fnVWReversali"), args, {10, 11, 12}, {m_data->CFDettaglio, m_data->CFTotali, m_data->CFTestata}))
        return false;
    for (TCVOraTable* t : {m_data->CFTestata, m_data->CFTotali})
        TypeColumns(t, kOrderAmounts, kOrderDates);
    // The lines have number and text columns of their own, so they are typed apart from the
    // headers and totals.
    TypeColumns(m_data->CFDettaglio, kOrderAmounts, kOrderDates,
                {L("CODSES"), L("IDREV"), L("NUMDETTREV"), L("IDCREDDEB"), L("ESERACC"), L("NUMACC")}, {L("DEBITORE"), L("OGGDETTAGLIO")});
    // The user is applied to the rows already prepared, as a bound value. It therefore has to
    // reach both headers and totals, or the two would disagree.
    QVariantHash user;
    const QString byUser = UserCondition(ChosenUser(), user);
    // the totals of one user are those of his orders alone
    QVariantHash totals = user;
    // Without a user the row of level T is taken. With one, the condition becomes "LIVELLO = 'U'
    // AND IDRUTENTE = :IDRUTENTE", and the same bound value goes with it.
    const QString totalsCondition = byUser.isEmpty() ? L("LIVELLO = 'T'") : L("LIVELLO = 'U' AND ") + byUser;
    // Views: 0 the lines, 1 the headers, 2 the totals, which is not the order of the tables in the
    // call above. The headers open first because the lines filter on :ID with DSTestata as source;
    // the lines thus need no user condition of their own.
    return OpenOnView(m_data->CFTestata, Views().value(1), L("ESER;NUMREV"), L("ID"), {L("DESANAGRCAP"), L("DESCDR"), L("OGGETTO")}, byUser,
                      user) &&
        OpenOnView(m_data->CFDettaglio, Views().value(0), L("NUMDETTREV"), L("IDREV;NUMDETTREV"), {L("OGGDETTAGLIO")}, L("IDREV = :ID"), {},
                   m_data->DSTestata) &&
        OpenOnView(m_data->CFTotali, Views().value(2), QString(), L("LIVELLO"), {}, totalsCondition, totals);
}

// Judged by the headers alone, so totals without any order do not count as data.
bool TFormStampaElencoRev::HasData() { return m_data->CFTestata->active() && !m_data->CFTestata->isEmpty(); }

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaElencoRev::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(Pipe("DBTestata", m_data->CFTestata));
    p.push_back(Pipe("DBDettaglio", m_data->CFDettaglio));
    p.push_back(Pipe("DBTotali", m_data->CFTotali));
    return p;
}

// Changes the title only when annulled orders were asked for, the value S. The text of
// LblTitoloAnnullate is used if the template has it and it is not empty, otherwise the translated
// phrase. A template without LblTitolo is left unchanged.
void TFormStampaElencoRev::Adapt(report::ReportDefinition& t)
{
    if (RGAnnullate->GetValue() != QLatin1String("S"))
        return;
    // the template's own words for the title of the annulled orders, in its language
    report::Component* title = t.component(L("LblTitolo"));
    const report::Component* annulled = t.component(L("LblTitoloAnnullate"));
    if (title)
        title->text = annulled && !annulled->text.isEmpty() ? annulled->text : tr("Elenco Reversali Annullate");
}

void TFormStampaElencoRev::CloseData()
{
    // The three tables hold the rows of the last print and are closed along with the look-ups.
    for (TCVOraTable* t : {m_data->CFDettaglio, m_data->CFTotali, m_data->CFTestata})
        t->close();
    m_data->CfReversali->close();
    if (movements::TDMGestGenerale* g = General()) {
        g->CfCapitoliPeg->close();
        // The filter names a year of this form, and the query is shared, so it must not stay
        // behind.
        g->CfCapitoliPeg->setFilterSql(QString());
        g->CfAnagrDeb->close();
    }
}

// --- TFormStampaRiscCodMec ---------------------------------------------------------------------------

void TFormStampaRiscCodMec::ShowForm(const QString& caption, const QString& user)
{
    // The order of these locals matters: the form keeps using both modules, so it is declared last
    // and destroyed first.
    budget::TDMPEG peg;
    TDMGestEntrata data(RevenueSession());
    TFormStampaRiscCodMec form(&data, &peg);
    Run(form, caption, user);
}

// All the behaviour is in the shared form. This constructor only supplies the collection side and
// the tables of the revenue module it works on.
TFormStampaRiscCodMec::TFormStampaRiscCodMec(TDMGestEntrata* data, budget::TDMPEG* peg, QWidget* parent)
    : movements::TFormStampaCodMec(movements::CollectionCodMecSide(), {data->CFTotali2, data->DSTotali2, data->CFDettaglio, data->CFTotali}, peg, parent)
{
}

// --- TFormStampaGiornaleEntrate ----------------------------------------------------------------------

void TFormStampaGiornaleEntrate::ShowForm(const QString& caption, const QString& user)
{
    RestoreLookUps();
    RunOn<TFormStampaGiornaleEntrate, TDMGestEntrata>(caption, user);
}

// Like the print by code, this only hands the shared journal form its collection side, with the
// query of the orders and its data source. The module must outlive the form, as both belong to it.
TFormStampaGiornaleEntrate::TFormStampaGiornaleEntrate(TDMGestEntrata* data, QWidget* parent)
    : movements::TFormStampaGiornale(movements::CollectionJournalSide(), data->CfReversali, data->DSReversali, parent)
{
}

} // namespace corvan::revenue
