/*
 * Collects the criteria for a list of liquidations, has the server prepare the rows of the
 * session, and opens heads, details and totals for the report. One search key is active at a time:
 * a change of key or of years clears the criteria and fills the active key with defaults taken
 * from the look-ups. The look-ups must therefore be narrowed to the years before the defaults are
 * read. Chapters and creditors come from the general movements module, which other screens share,
 * so its filter is removed on closing.
 */
#include "expenditure/prints/FrmStampaElencoLiq.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "expenditure/data/DMGestSpese.h"
#include "movements/DMGestGenerale.h"
#include "print/DataSetPipeline.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace corvan::expenditure {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
// Can be null when the module does not exist, so each use in this file tests it first.
movements::TDMGestGenerale* General() { return movements::TDMGestGenerale::instance(); }

// Columns that PreparaDati declares as amounts in the details, heads and totals alike; one list
// serves the three tables.
const QStringList kAmounts{L("IMPEGNATOCOMP"),  L("IMPEGNATORES"),   L("IMPINILIQTESTATACOMP"), L("IMPINILIQTESTATARES"), L("IMPORTOIMPCOMP"),
                           L("IMPORTOLIQCOMP"), L("IMPORTOIMPRES"), L("IMPORTOLIQRES"),        L("SOMMAIMPCOMP"),        L("SOMMAIMPRES")};
const QStringList kDates{L("DATALIQ"), L("DTAMOVIMP")};

} // namespace

void TFormStampaElencoLiq::ShowForm(const QString& caption, const QString& user)
{
    RestoreLookUps();
    RunOn<TFormStampaElencoLiq, TDMGestSpese>(caption, user);
}

TFormStampaElencoLiq::TFormStampaElencoLiq(TDMGestSpese* data, QWidget* parent)
    : TRegisterPrintForm("FormStampaElencoLiq", true, L("pkGestStampeSpese"), parent),
      m_data(data)
{
    UseTr(&TFormStampaElencoLiq::tr);
    movements::TDMGestGenerale* g = General();
    TDataSource* chapters = g ? g->DSCapitoliPeg : nullptr;
    TDataSource* creditors = g ? g->DSAnagrCred : nullptr;
    m_years = new TCVOraQuery(Session(), L("SELECT ESER AS ID, ESER FROM VWFRMESERPEG ORDER BY ESER"), this);
    auto* years = new TDataSource(m_years, this);
    // The order of the items matters: KeyChanged and defaults work on the item index, 0 to 4, not
    // on the value. Moving an item means changing both methods.
    CVRGRicerca = AddRadio(QT_TR_NOOP("Ricerca per "), "CVRGRicerca",
                           {{QT_TR_NOOP("Eser/Num"), "0"}, {QT_TR_NOOP("Eser/Cap"), "1"}, {QT_TR_NOOP("Debitore"), "2"}, {QT_TR_NOOP("UEB"), "3"},
                            {QT_TR_NOOP("Data"), "4"}});

    QGridLayout* year = AddBox(QT_TR_NOOP("Esercizio"), "GBEsercizio");
    Pair(year, 0, "LblEserInizio", QT_TR_NOOP("Da"), CVEEsercizioInizio, "CVEEsercizioInizio", 4, true, nullptr, nullptr, nullptr, nullptr, nullptr,
           [=, this] { LookUpInto(years, {{CVEEsercizioInizio, "ESER"}}, CVEEsercizioFine); });
    Pair(year, 1, "LblEserFine", QT_TR_NOOP("A"), CVEEsercizioFine, "CVEEsercizioFine", 4, true, nullptr, nullptr, nullptr, nullptr, nullptr,
           [=, this] { LookUpInto(years, {{CVEEsercizioFine, "ESER"}}, CVEEsercizioInizio); });

    QGridLayout* numbers = AddBox(QT_TR_NOOP("Liquidazioni"), "GBLiquidazioni", &GBLiquidazioni);
    Pair(numbers, 0, "LblLiqInizio", QT_TR_NOOP("Da"), EdtLiqInizio, "EdtLiqInizio", 9, true, m_data->DSLiquidazioni, "NUMLIQ", &LblDesLiqInizio,
           "LblDesLiqInizio", "OGGETTO",
           [=, this] { LookUpInto(m_data->DSLiquidazioni, {{EdtLiqInizio, "NUMLIQ"}, {LblDesLiqInizio, "DESESTESA"}}, EdtLiqFine); });
    Pair(numbers, 1, "LblLiqFine", QT_TR_NOOP("A"), EdtLiqFine, "EdtLiqFine", 9, true, m_data->DSLiquidazioni, "NUMLIQ", &LblDesLiqFine,
           "LblDesLiqFine", "OGGETTO",
           [=, this] { LookUpInto(m_data->DSLiquidazioni, {{EdtLiqFine, "NUMLIQ"}, {LblDesLiqFine, "DESESTESA"}}, EdtLiqInizio); });

    QGridLayout* chapter = AddBox(QT_TR_NOOP("Capitolo/Articolo"), "GBCapitolo", &GBCapitolo);
    ChapterPair(chapter, 0, "LblCapArtInizio", QT_TR_NOOP("Da"), CVECapitoloInizio, "CVECapitoloInizio", CVEArticoloInizio, "CVEArticoloInizio",
                  &LblDesCapitoloInizio, "LblDesCapitoloInizio", chapters, true);
    ChapterPair(chapter, 1, "LblCapArtFine", QT_TR_NOOP("A"), CVECapitoloFine, "CVECapitoloFine", CVEArticoloFine, "CVEArticoloFine",
                  &LblDesCapitoloFine, "LblDesCapitoloFine", chapters, true);

    QGridLayout* creditor = AddBox(QT_TR_NOOP("Codice Creditore"), "GBDebitore", &GBDebitore);
    Pair(creditor, 0, "LblCodDebInizio", QT_TR_NOOP("Da"), CVEDebitoreInizio, "CVEDebitoreInizio", 9, true, creditors, "IDCREDDEB",
           &LblDesDebitoreInizio, "LblDesDebitoreInizio", "DENOMINAZIONE", [=, this] { LookUpInto(creditors, {{CVEDebitoreInizio, "IDCREDDEB"}}); });
    Pair(creditor, 1, "LblCodDebFine", QT_TR_NOOP("A"), CVEDebitoreFine, "CVEDebitoreFine", 9, true, creditors, "IDCREDDEB", &LblDesDebitoreFine,
           "LblDesDebitoreFine", "DENOMINAZIONE", [=, this] { LookUpInto(creditors, {{CVEDebitoreFine, "IDCREDDEB"}}); });

    QGridLayout* ueb = AddBox(QT_TR_NOOP("Codice Bilancio"), "GBUEB", &GBUEB);
    Pair(ueb, 0, "LblUebInizio", QT_TR_NOOP("Da"), CVEUEBInizio, "CVEUEBInizio", 7, true, chapters, "UEB", nullptr, nullptr, nullptr,
           [=, this] { LookUpInto(chapters, {{CVEUEBInizio, "UEB"}}); });
    Pair(ueb, 1, "LblUebFine", QT_TR_NOOP("A"), CVEUEBFine, "CVEUEBFine", 7, true, chapters, "UEB", nullptr, nullptr, nullptr,
           [=, this] { LookUpInto(chapters, {{CVEUEBFine, "UEB"}}); });

    QGridLayout* dates = AddBox(QT_TR_NOOP("Data Iniziale"), "GBData", &GBData);
    DEDataInizio = DateEdit(dates, 0, 0, "LblDal", QT_TR_NOOP("Dal"), "DEDataInizio");
    DEDataFine = DateEdit(dates, 0, 2, "LblAl", QT_TR_NOOP("Al"), "DEDataFine");
    Criteria()->addStretch(1);

    connect(CVRGRicerca, &controls::TCVRadioGroup::OnChange, this, [this] { KeyChanged(); });
    // Only a year really edited resets the criteria; tabbing through an untouched year keeps what
    // was typed below it.
    for (controls::TCVEdit* e : {CVEEsercizioInizio, CVEEsercizioFine})
        connect(e, &controls::TCVEdit::OnExit, this, [this, e] {
            if (e->IsModified())
                YearsChanged();
        });
    retranslateUi();
    ClosedAfterPrint({m_data->CFDettaglio, m_data->CFTestata});
}

// Ends the dialog while this class's part of the object still exists. Once the base destructors
// run, virtual calls no longer reach its overrides, CloseData among them.
TFormStampaElencoLiq::~TFormStampaElencoLiq() { done(QDialog::Rejected); }

QString TFormStampaElencoLiq::TemplateName() const { return L("RptElencoLiq.rtm"); }

void TFormStampaElencoLiq::OnShow()
{
    m_years->open();
    if (movements::TDMGestGenerale* g = General()) {
        g->CfAnagrCred->close();
        // The shared query goes back to its default text first, so a restriction left in its SQL
        // by another user of the module does not shorten the creditor list.
        g->CfAnagrCred->setSql(g->DefaultSql(g->CfAnagrCred));
        g->CfAnagrCred->open();
    }
    // The reset state is also the opening state: first key, current year, default range.
    Abbandona();
}

void TFormStampaElencoLiq::Abbandona()
{
    {
        // Without the blocker, setting the index would run KeyChanged while the years are still
        // the old ones. It is called once at the end instead.
        const QSignalBlocker block(CVRGRicerca);
        CVRGRicerca->SetItemIndex(0);
    }
    for (controls::TCVEdit* e : {CVEEsercizioInizio, CVEEsercizioFine})
        e->SetText(QString());
    // With no current year in the options both years stay empty.
    if (const int year = CurrentYearOption(); year > 0) {
        CVEEsercizioInizio->SetText(QString::number(year));
        CVEEsercizioFine->SetText(CVEEsercizioInizio->GetText());
    }
    // Comes before KeyChanged, because the default ranges are read from the narrowed look-ups.
    restrictYears();
    KeyChanged();
}

void TFormStampaElencoLiq::YearsChanged()
{
    // The narrowing comes first: defaults takes the first and last values of the lists, which have
    // to be those of the new years.
    restrictYears();
    clear();
    defaults();
}

void TFormStampaElencoLiq::restrictYears()
{
    // Both ends are included: 2022 to 2024 offers the rows of 2022, 2023 and 2024. A start later
    // than the end matches no row, and the look-up is then empty.
    const QVariantHash years{{L("ESERDA"), YearOf(CVEEsercizioInizio)}, {L("ESERA"), YearOf(CVEEsercizioFine)}};
    Narrow(m_data->CfLiquidazioni, L("ESER >= :ESERDA AND ESER <= :ESERA"), years);
    // Narrowed from the default text, not from what the query holds now, since the module is
    // shared. The same query feeds the chapter and the budget code fields.
    if (movements::TDMGestGenerale* g = General())
        Narrow(g->CfCapitoliPeg, L("APP = 'S' AND ESER >= :ESERDA AND ESER <= :ESERA"), years, g->DefaultSql(g->CfCapitoliPeg));
}

void TFormStampaElencoLiq::KeyChanged()
{
    const int key = CVRGRicerca->ItemIndex();
    // Each box is paired with the item index that enables it; the numbers follow the order of the
    // radio items in the constructor.
    const std::pair<QGroupBox*, int> boxes[] = {{GBLiquidazioni, 0}, {GBCapitolo, 1}, {GBDebitore, 2}, {GBUEB, 3}, {GBData, 4}};
    for (const auto& [box, on] : boxes)
        box->setEnabled(key == on);
    // The disabled boxes are emptied too: PreparaDati sends the fields of all five keys, so a
    // value left behind would reach the server together with the active key.
    clear();
    defaults();
}

// Empties the criteria of the five keys with their descriptions. The years are left alone, because
// the callers have just set them or are keeping them.
void TFormStampaElencoLiq::clear()
{
    for (controls::TCVEdit* e : {EdtLiqInizio, EdtLiqFine, CVECapitoloInizio, CVEArticoloInizio, CVECapitoloFine, CVEArticoloFine, CVEDebitoreInizio,
                                 CVEDebitoreFine, CVEUEBInizio, CVEUEBFine})
        e->SetText(QString());
    for (QLabel* l : {LblDesLiqInizio, LblDesLiqFine, LblDesCapitoloInizio, LblDesCapitoloFine, LblDesDebitoreInizio, LblDesDebitoreFine})
        l->clear();
    DEDataInizio->SetDate(QDate());
    DEDataFine->SetDate(QDate());
}

// Fills only the fields of the active key with the widest range its look-up offers. An empty
// look-up leaves them blank. It expects clear to have run and the look-ups to be narrowed already.
void TFormStampaElencoLiq::defaults()
{
    movements::TDMGestGenerale* g = General();
    const auto range = [](controls::TCVEdit* from, controls::TCVEdit* to) {
        from->SelectFirstValue();
        to->SelectLastValue();
    };
    switch (CVRGRicerca->ItemIndex()) {
    case 0:
        if (!m_data->CfLiquidazioni->isEmpty())
            range(EdtLiqInizio, EdtLiqFine);
        break;
    case 1:
        if (g && !g->CfCapitoliPeg->isEmpty()) {
            // The chapters must be set before the articles, whose filters are built from them. If
            // the list runs from chapter 100 to chapter 900, the first article is sought under
            // "CAP = 100" and the last under "CAP = 900".
            range(CVECapitoloInizio, CVECapitoloFine);
            // the articles of the first and of the last chapter
            CVEArticoloInizio->Filter = L("CAP = %1").arg(CVECapitoloInizio->GetText().trimmed().toLongLong());
            CVEArticoloFine->Filter = L("CAP = %1").arg(CVECapitoloFine->GetText().trimmed().toLongLong());
            range(CVEArticoloInizio, CVEArticoloFine);
            // The filters serve only to pick the defaults. Left in place, they would tie the
            // article fields to these two chapters after the user types others.
            CVEArticoloInizio->Filter.clear();
            CVEArticoloFine->Filter.clear();
            CVECapitoloInizio->Validate();
            CVECapitoloFine->Validate();
        }
        break;
    case 2:
        if (g && !g->CfAnagrCred->isEmpty())
            range(CVEDebitoreInizio, CVEDebitoreFine);
        break;
    case 3:
        if (g && !g->CfCapitoliPeg->isEmpty())
            range(CVEUEBInizio, CVEUEBFine);
        break;
    // The date key: years 2022 and 2024 give 1 January 2022 to 31 December 2024. A year that is
    // missing or not positive leaves its date blank.
    default:
        if (const int from = YearOf(CVEEsercizioInizio); from > 0)
            DEDataInizio->SetDate(QDate(from, 1, 1));
        if (const int to = YearOf(CVEEsercizioFine); to > 0)
            DEDataFine->SetDate(QDate(to, 12, 31));
        break;
    }
}

bool TFormStampaElencoLiq::Check()
{
    // The date key has its own test, since its criteria are date controls: both ends are required.
    // The other keys rely on the check of the mandatory edits.
    if (CVRGRicerca->ItemIndex() == 4) {
        if (DEDataInizio->IsEmpty() || DEDataFine->IsEmpty()) {
            ShowMsgDlg(Caption(), tr("Campi obbligatori non inseriti o errati"), IconWarning, BtnOk);
            return false;
        }
        return true;
    }
    return table::CheckMandatoryEdits(this);
}

bool TFormStampaElencoLiq::PreparaDati()
{
    // The arguments are positional. Counting from 0, the session code is 0, years and numbers 1 to
    // 4, dates 5 and 6, the remaining criteria 7 to 14, and the three placeholders 15 to 17, the
    // positions handed to CallPrintFunction. Adding an argument shifts them.
    QStringList args{GetSessionCode()};
    for (controls::TCVEdit* e : {CVEEsercizioInizio, CVEEsercizioFine, EdtLiqInizio, EdtLiqFine})
        args << e->GetText().trimmed();
    args << DEDataInizio->GetText() << DEDataFine->GetText();
    for (controls::TCVEdit* e : {CVECapitoloInizio, CVECapitoloFine, CVEArticoloInizio, CVEArticoloFine, CVEUEBInizio, CVEUEBFine, CVEDebitoreInizio,
                                 CVEDebitoreFine})
        args << e->GetText().trimmed();
    args << L("?") << L("?") << L("?");
    TCVOraTable* const tables[] = {m_data->CFDettaglio, m_data->CFTestata, m_data->CFTotali};
    if (!CallPrintFunction(L("fnVWLiquidazioni"), args, {15, 16, 17}, {tables[0], tables[1], tables[2]}))
        return false;
    // the details follow their liquidation: every column typed, whatever the first one finds
    for (TCVOraTable* t : tables)
        TypeColumns(t, kAmounts, kDates, {L("ID"), L("CODSES"), L("IDLIQ"), L("NUMLIQ"), L("ESER"), L("NUMDETTLIQ"), L("ESERIMP"), L("NUMIMP"), L("IDCREDDEB")},
                    {L("OGGDETTAGLIO"), L("CREDITORE")});
    // View 1 holds the heads, 0 the details and 2 the totals, the order of the tables in the call.
    // The heads open first because the details take :ID from the current head through DSTestata.
    // The first failure stops the chain and is returned.
    return OpenOnView(m_data->CFTestata, Views().value(1), L("ESER;ID;UEB"), L("ID"), {L("DESANAGRCAP"), L("OGGETTO"), L("DESCDR")}) &&
        OpenOnView(m_data->CFDettaglio, Views().value(0), L("IDLIQ;NUMDETTLIQ"), L("ID"), {L("OGGDETTAGLIO")}, L("IDLIQ=:ID"), {},
                   m_data->DSTestata) &&
        OpenOnView(m_data->CFTotali, Views().value(2), QString(), L("SOMMAIMPCOMP"), {});
}

// a first liquidation without details still prints the others: only no liquidation at all is no data
bool TFormStampaElencoLiq::HasData() { return m_data->CFTestata->active() && !m_data->CFTestata->isEmpty(); }

// The caller owns the pipelines, but they read the data module's tables, which must stay open
// until the report has finished with them.
std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaElencoLiq::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBTestata"), m_data->CFTestata));
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBDettaglio"), m_data->CFDettaglio));
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBTotali"), m_data->CFTotali));
    return p;
}

void TFormStampaElencoLiq::CloseData()
{
    AfterPrint();
    m_data->CFTotali->close();
    m_data->CfLiquidazioni->close();
    m_years->close();
    if (movements::TDMGestGenerale* g = General()) {
        g->CfCapitoliPeg->close();
        // The query belongs to the shared module: the year filter is removed so that its next user
        // does not inherit the range printed here.
        g->CfCapitoliPeg->setFilterSql(QString());
        g->CfAnagrCred->close();
    }
}

} // namespace corvan::expenditure
