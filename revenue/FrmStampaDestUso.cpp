/*
 * Prints the uses of destinations for one year, linking revenue chapters with expenditure
 * chapters, in one of two layouts chosen by RgTipoStampa. Check validates the year, PreparaDati
 * turns the criteria into SQL and named values and opens the queries, and Pipelines and Adapt give
 * the data and labels to the report. The layout by type also uses four total queries that follow
 * the current row of VistaStampa, so that query has to be open before them. The lookup lists
 * belong to shared modules, which OnShow opens and CloseData closes.
 */
#include "revenue/FrmStampaDestUso.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/table/FrmLookUp.h"
#include "movements/DMGestGenerale.h"
#include "print/DataSetPipeline.h"
#include "revenue/RevenuePrintSupport.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace corvan::revenue {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

movements::TDMGestGenerale* General() { return movements::TDMGestGenerale::instance(); }

// One list serves the print query and the four totals: PreparaDati marks these columns as amounts
// in each of them before opening. A new amount column in a view or a total has to be added here
// too.
const QStringList kAmounts{L("ACCERTATO"),       L("REVERSATO"),       L("IMPEGNATO"),       L("MANDATO"),          L("TOTACCERTATOTIT"),
                           L("TOTREVERSATOTIT"), L("TOTACCERTATOUEB"), L("TOTREVERSATOUEB"), L("IMPDEST"),          L("TOTACCERTATODEST"),
                           L("TOTREVERSATODEST"), L("TOTACCERTATOTIPO"), L("TOTREVERSATOTIPO")};

// The destinations a total runs over: one destination, or every destination of one type (a missing
// type counting as 0 on both sides).
const char* const kOneDestination = "u.IDDEST = :IDDEST";
// The CAST gives the parameter a type inside COALESCE, where a null value alone would not tell the
// database what it is.
const char* const kDestinationsOfType = "u.IDDEST IN (SELECT d.IDDEST FROM CFDESTINAZIONI d WHERE COALESCE(d.IDTIPODEST, 0) = "
                                        "COALESCE(CAST(:IDTIPODEST AS INTEGER), 0))";

// The assessments not annulled of the year on the revenue chapters of those destinations.
QString AssessmentsOf(const char* destinations)
{
    // :ESERE, like :IDDEST and :IDTIPODEST, is a column of the print row, from which the master
    // source supplies it. The names here must stay equal to the column names of the view.
    return L("SELECT a.IDACC FROM CFACCERTAMENTI a WHERE a.ESER = :ESERE AND a.DTAANN IS NULL AND a.IDCAPITOLO IN "
             "(SELECT u.IDCAPITOLOE FROM CFDESTUSO u WHERE %1)")
        .arg(L(destinations));
}

QString AssessedSql(const char* destinations, const char* column)
{
    // Filters with IN rather than a join, so an assessment is summed once however many uses its
    // chapter has: 100 on a chapter with two uses counts 100, not 200. With no assessment the sum
    // is null, and COALESCE makes it 0.
    return L("SELECT COALESCE(SUM(x.IMPDEST), 0) AS %1 FROM CFACCERTAMENTI x WHERE x.IDACC IN (%2)").arg(L(column), AssessmentsOf(destinations));
}

// The collection orders not annulled of those assessments, on the head or on a detail.
QString CollectedSql(const char* destinations, const char* column)
{
    // EXISTS keeps an order with several matching details from being added more than once. The
    // amount is the one on the order's head, even when the link to the assessment is on a detail.
    // Both arguments are replaced in a single pass, and %2 is used twice.
    return L("SELECT COALESCE(SUM(r.IMPDEST), 0) AS %1 FROM CFREVERSALI r WHERE r.DTAANN IS NULL AND (r.IDACC IN (%2) OR EXISTS "
             "(SELECT 1 FROM CFDETTREVERSALI d WHERE d.IDREV = r.IDREV AND d.IDACC IN (%2)))")
        .arg(L(column), AssessmentsOf(destinations));
}

} // namespace

void TFormStampaDestUso::ShowForm(const QString& caption, const QString& user)
{
    RestoreLookUps();
    TFormStampaDestUso form;
    Run(form, caption, user);
}

TFormStampaDestUso::TFormStampaDestUso(QWidget* parent)
    : TRevenueListPrintForm("FormStampaDestUso", false, parent), m_tabBase(budget::TDMTabBase::Acquire())
{
    UseTr(&TFormStampaDestUso::tr);
    TCVOraSession* session = RevenueSession();
    // Offers only years in which some revenue chapter has a destination use. The newest comes
    // first, which is why OnShow and Abbandona can take the first row as the default.
    CFAnno = new TCVOraQuery(session,
                             L("SELECT DISTINCT c.ESER, c.ESER AS ID FROM CFCAPITOLIPEG c JOIN CFDESTUSO u ON u.IDCAPITOLOE = c.IDCAPITOLO "
                               "ORDER BY c.ESER DESC"),
                             this);
    CFAnno->setObjectName(L("CFAnno"));
    m_years = new TDataSource(CFAnno, this);
    // Created without SQL, because the text depends on the layout and the criteria and is set by
    // PreparaDati.
    VistaStampa = new TCVOraQuery(session, QString(), this);
    VistaStampa->setObjectName(L("VistaStampa"));
    m_print = new TDataSource(VistaStampa, this);
    m_print->setObjectName(L("DsStampa"));
    const auto total = [&](const char* name, const QString& sql) {
        auto* q = new TCVOraQuery(session, sql, this);
        q->setObjectName(L(name));
        // the parameters take the current print row's values by name
        q->setMasterSource(m_print);
        return q;
    };
    // The same two sums are built twice, for one destination and for all those of its type. Only
    // the condition on the destinations and the name of the result column differ.
    QtotAccertatoDest = total("QtotAccertatoDest", AssessedSql(kOneDestination, "TOTACCERTATODEST"));
    QTotReversatoDest = total("QTotReversatoDest", CollectedSql(kOneDestination, "TOTREVERSATODEST"));
    QTotAccertatoTipo = total("QTotAccertatoTipo", AssessedSql(kDestinationsOfType, "TOTACCERTATOTIPO"));
    QTotReversatoTipo = total("QTotReversatoTipo", CollectedSql(kDestinationsOfType, "TOTREVERSATOTIPO"));

    QGridLayout* year = AddBox(QT_TR_NOOP("Esercizio"), "GBEsercizio");
    CBEser = new controls::TCVDBLookupCombo(year->parentWidget());
    CBEser->setObjectName(L("CBEser"));
    CBEser->SetLookupTable(m_years);
    CBEser->SetLookupField(L("ESER"));
    CBEser->SetSelected({L("ESER\t6\tEsercizio")});
    year->addWidget(CBEser, 0, 0);

    // The values "0" and "1" are what the rest of the form tests: anything other than "1" is
    // treated as the layout by budget code.
    RgTipoStampa = AddRadio(QT_TR_NOOP("Tipo Stampa"), "RgTipoStampa",
                            {{QT_TR_NOOP("per Codice di bilancio ( verifica composizione avanzo )"), "0"}, {QT_TR_NOOP("per Tipologia"), "1"}});

    QGridLayout* titles = AddBox(QT_TR_NOOP("Titolo entrata"), "GBTitolo", &GBTitolo);
    // The link is created before its edit, which works because the lambda captures `this` and
    // reads the member only on the click.
    AddLink(titles, 0, 0, "EdtTitoloIDa", QT_TR_NOOP("Da"), [this] { lookUp(EdtTitoloI, true); });
    EdtTitoloI = AddEdit(titles, 0, 1, "EdtTitoloI", 1, false);
    AddLink(titles, 0, 2, "EdtTitoloFA", QT_TR_NOOP("A"), [this] { lookUp(EdtTitoloF, true); });
    EdtTitoloF = AddEdit(titles, 0, 3, "EdtTitoloF", 1, false);

    QGridLayout* ueb = AddBox(QT_TR_NOOP("Codice di Bilancio entrata"), "GBUEB", &GBUEB);
    AddLink(ueb, 0, 0, "EdtUEBInizioDa", QT_TR_NOOP("Da"), [this] { lookUp(EdtUEBInizio, false); });
    EdtUEBInizio = AddEdit(ueb, 0, 1, "EdtUEBInizio", 0, false);
    AddLink(ueb, 0, 2, "EdtUEBFineA", QT_TR_NOOP("A"), [this] { lookUp(EdtUEBFine, false); });
    EdtUEBFine = AddEdit(ueb, 0, 3, "EdtUEBFine", 0, false);
    // seven digits, or a code of the harmonised classification
    for (controls::TCVEdit* e : {EdtUEBInizio, EdtUEBFine})
        e->setMaxLength(12);

    QGridLayout* dest = AddBox(QT_TR_NOOP("Destinazione"), "GBDest", &GBDest);
    AddLabel(dest, 0, 0, "LblTipoDest", QT_TR_NOOP("Tipo"));
    CmbTipoDest = new controls::TCVDBLookupCombo(dest->parentWidget());
    CmbTipoDest->setObjectName(L("CmbTipoDest"));
    CmbTipoDest->SetLookupTable(m_tabBase->DSTipiDest);
    CmbTipoDest->SetLookupField(L("IDTIPODEST"));
    CmbTipoDest->SetSelected({L("DESTIPODEST\t40\tTipo")});
    dest->addWidget(CmbTipoDest, 0, 1);
    AddLabel(dest, 1, 0, "LblDest", QT_TR_NOOP("Destinazione"));
    EdtDest = new controls::TCVDBLookupCombo(dest->parentWidget());
    EdtDest->setObjectName(L("EdtDest"));
    EdtDest->SetLookupTable(m_tabBase->DSDestinazioni);
    EdtDest->SetLookupField(L("IDDEST"));
    EdtDest->SetSelected({L("DESDEST\t40\tDestinazione")});
    dest->addWidget(EdtDest, 1, 1);
    dest->setColumnStretch(1, 1);
    Criteria()->addStretch(1);

    // Connected once all the boxes exist, since LayoutChanged uses GBTitolo and GBDest.
    connect(RgTipoStampa, &controls::TCVRadioGroup::OnChange, this, [this] { LayoutChanged(); });
}

TFormStampaDestUso::~TFormStampaDestUso()
{
    // The dialog is closed while the members of this class still exist. The shared tables acquired
    // in the constructor are released last, because CloseData still uses their queries.
    done(QDialog::Rejected);
    budget::TDMTabBase::Release();
}

QString TFormStampaDestUso::TemplateName() const
{
    return RgTipoStampa->GetValue() == QLatin1String("1") ? L("RptDestDUsoTipo.rtm") : L("RptDestDUsoUEB.rtm");
}

void TFormStampaDestUso::OnShow()
{
    // Reads the years again at each show and selects the newest, or none when there are no years.
    CFAnno->close();
    CFAnno->open();
    CBEser->SetLookupValue(CFAnno->isEmpty() ? QString() : CFAnno->fieldByName(L("ESER"))->asString());
    for (TCVOraQuery* q : {m_tabBase->CfTipiDest, m_tabBase->CfDestinazioni, m_tabBase->CfTitoli, m_tabBase->Titoli})
        q->open();
    // The chapter query is shared with other forms, so it goes back to its default SQL and loses
    // any filter. The lookup on the budget codes then sees the whole list.
    if (movements::TDMGestGenerale* g = General()) {
        g->CfCapitoliPeg->close();
        g->CfCapitoliPeg->setSql(g->DefaultSql(g->CfCapitoliPeg));
        g->CfCapitoliPeg->setFilterSql(QString());
        g->CfCapitoliPeg->open();
    }
    LayoutChanged();
    // Trimmed and put in upper case, since Adapt compares it with exactly "N" and "S".
    m_option118 = RevenueOption(L("CODSTPDLGS118")).trimmed().toUpper();
    // a missing option counts as the classification off
    if (m_option118.isEmpty())
        m_option118 = L("N");
    SetTrCaption(GBUEB, Classification118() ? QT_TR_NOOP("Codice di Bilancio entrata (D.Lgs.118)") : QT_TR_NOOP("Codice di Bilancio entrata"), tr);
}

// Clears the ranges and the destination choices and goes back to the newest year. The print type
// is left as the user set it.
void TFormStampaDestUso::Abbandona()
{
    for (controls::TCVEdit* e : {EdtTitoloI, EdtTitoloF, EdtUEBInizio, EdtUEBFine})
        e->SetText(QString());
    CmbTipoDest->SetLookupValue(QString());
    EdtDest->SetLookupValue(QString());
    CFAnno->first();
    CBEser->SetLookupValue(CFAnno->isEmpty() ? QString() : CFAnno->fieldByName(L("ESER"))->asString());
}

// Enables the boxes that the layout uses, in step with Conditions: titles by budget code,
// destinations by type. A disabled box keeps its values, but Conditions does not read them. The
// budget code range applies to both layouts.
void TFormStampaDestUso::LayoutChanged()
{
    const bool byType = RgTipoStampa->GetValue() == QLatin1String("1");
    GBTitolo->setEnabled(!byType);
    GBDest->setEnabled(byType);
}

void TFormStampaDestUso::lookUp(controls::TCVEdit* edit, bool title)
{
    table::TPar par;
    par.AddParam(QString(), L("APP"), L("E"), L("IN"), true);
    TDataSource* source = nullptr;
    if (title) {
        source = Classification118() ? m_tabBase->DSTit118 : m_tabBase->DSTitoli;
        Entry(par, edit, Classification118() ? "CODICE" : "CODTIT");
    } else {
        movements::TDMGestGenerale* g = General();
        source = g ? g->DSCapitoliPeg : nullptr;
        Entry(par, edit, Classification118() ? "UEB118" : "UEB");
    }
    LookUp(source, par);
}

// Builds the optional part of the WHERE clause and puts the value of each parameter it names into
// `values`, so text and values must be used together. The result starts with "AND " because it
// follows the test on the year, and it is empty when no criterion is set.
QString TFormStampaDestUso::Conditions(QVariantHash& values) const
{
    QStringList pieces;
    const auto range = [&](controls::TCVEdit* from, controls::TCVEdit* to, const char* column, const char* name) {
        const QString a = from->GetText().trimmed(), b = to->GetText().trimmed();
        // A range counts only with both ends. Title 1 to 3 gives "CODTITE >= :TITDA AND CODTITE <=
        // :TITA" with TITDA = 1 and TITA = 3, while 1 with an empty end adds no condition.
        if (a.isEmpty() || b.isEmpty())
            return;
        pieces << L("%1 >= :%2DA AND %1 <= :%2A").arg(L(column), L(name));
        values.insert(L(name) + L("DA"), a);
        values.insert(L(name) + L("A"), b);
    };
    const auto chosen = [&](controls::TCVDBLookupCombo* combo, const char* column) {
        // a combo showing no text chooses nothing
        const QString v = combo->currentText().trimmed().isEmpty() ? QString() : combo->LookupValue().trimmed();
        bool ok = false;
        // An empty or non-numeric value fails the conversion and adds nothing, so no choice means
        // all types or all destinations.
        const qint64 id = v.toLongLong(&ok);
        if (!ok)
            return;
        pieces << L("%1 = :%1").arg(L(column));
        values.insert(L(column), id);
    };
    if (RgTipoStampa->GetValue() != QLatin1String("1")) {
        range(EdtTitoloI, EdtTitoloF, "CODTITE", "TIT");
        range(EdtUEBInizio, EdtUEBFine, "UEBE", "UEB");
    } else {
        range(EdtUEBInizio, EdtUEBFine, "UEBE", "UEB");
        chosen(CmbTipoDest, "IDTIPODEST");
        chosen(EdtDest, "IDDEST");
    }
    return pieces.isEmpty() ? QString() : L("AND ") + pieces.join(L(" AND "));
}

// Returns an empty string when the year is not a number, which PreparaDati takes as a failure. The
// sort order keeps the rows of one type and destination, or of one budget code, next to each
// other.
QString TFormStampaDestUso::PrintSql(QVariantHash& values) const
{
    bool ok = false;
    const int year = CBEser->LookupValue().trimmed().toInt(&ok);
    if (!ok)
        return QString();
    values.insert(L("ESER"), year);
    const QString conditions = Conditions(values);
    if (RgTipoStampa->GetValue() == QLatin1String("1"))
        return L("SELECT * FROM VWPRNCFDESTUSOTIPODEST WHERE ESERE = :ESER %1 ORDER BY DESTIPODEST, DESDEST, CAPE, ARTE, CAPS, ARTS")
            .arg(conditions);
    // The classification changes the view but not its column names, so the conditions and the sort
    // order serve both.
    return L("SELECT * FROM %1 WHERE ESERE = :ESER %2 ORDER BY UEBE, CAPE, ARTE, UEBS, CAPS, ARTS")
        .arg(Classification118() ? L("VWPRNCFDESTUSOUEB118") : L("VWPRNCFDESTUSOUEB"), conditions);
}

bool TFormStampaDestUso::Check()
{
    // Tests the text as well as the value, because the combo can show nothing and still hold the
    // value of an earlier choice.
    if (CBEser->LookupValue().trimmed().isEmpty() || CBEser->currentText().trimmed().isEmpty()) {
        ShowMsgDlg(Caption(), tr("Esercizio non corretto"), IconWarning, BtnOk);
        return false;
    }
    return true;
}

bool TFormStampaDestUso::PreparaDati()
{
    QVariantHash values;
    const QString sql = PrintSql(values);
    // Closed before the test on the SQL, so after a failure HasData finds no rows of the previous
    // print. The totals go before VistaStampa, whose rows feed their parameters.
    for (TCVOraQuery* q : {QtotAccertatoDest, QTotReversatoDest, QTotAccertatoTipo, QTotReversatoTipo, VistaStampa})
        q->close();
    if (sql.isEmpty())
        return false;
    const bool byType = RgTipoStampa->GetValue() == QLatin1String("1");
    VistaStampa->setLanguageFields(byType ? QStringList{L("DESTIPODEST"), L("DESDEST"), L("DESANAGRCAPE"), L("DESANAGRCAPS")}
                                          : QStringList{L("DESANAGRCAPE"), L("DESANAGRCAPS")});
    VistaStampa->setSql(sql);
    for (const QString& a : kAmounts)
        VistaStampa->setColumnType(a, FieldType::Amount);
    // The names in `values` are exactly those written into the SQL, so each one is found once
    // setSql has run. They are bound before the query is opened.
    for (auto v = values.constBegin(); v != values.constEnd(); ++v)
        VistaStampa->paramByName(v.key()).setValue(v.value());
    VistaStampa->open();
    // The totals are opened after VistaStampa, which by then has a current row to supply their
    // parameters. The other layout leaves them closed.
    if (byType)
        for (TCVOraQuery* q : {QtotAccertatoDest, QTotReversatoDest, QTotAccertatoTipo, QTotReversatoTipo}) {
            for (const QString& a : kAmounts)
                q->setColumnType(a, FieldType::Amount);
            q->open();
        }
    return true;
}

bool TFormStampaDestUso::HasData() { return VistaStampa->active() && !VistaStampa->isEmpty(); }

// The total pipelines are added only for the layout by type, the one in which PreparaDati opens
// their queries. The names are those by which the report knows its data.
std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaDestUso::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBReport"), VistaStampa));
    if (RgTipoStampa->GetValue() == QLatin1String("1"))
        for (auto [name, q] : {std::pair{"DBtotAccertatoDest", QtotAccertatoDest}, std::pair{"DbTotReversatoDest", QTotReversatoDest},
                               std::pair{"DBTotAccertatoTipo", QTotAccertatoTipo}, std::pair{"DBTotReversatoTipo", QTotReversatoTipo}})
            p.push_back(std::make_unique<report::DataSetPipeline>(L(name), q));
    return p;
}

// Only the layout by budget code has headings to change: "N" gives UEB and "S" gives UEB118. A
// label that the template does not contain is skipped.
void TFormStampaDestUso::Adapt(report::ReportDefinition& t)
{
    if (RgTipoStampa->GetValue() == QLatin1String("1"))
        return;
    // any other value of the option keeps the template's words
    const QString caption = m_option118 == QLatin1String("N") ? L("UEB") : m_option118 == QLatin1String("S") ? L("UEB118") : QString();
    if (caption.isEmpty())
        return;
    for (const char* name : {"LblCodBilE", "LblCodBilS"})
        if (report::Component* c = t.component(L(name)))
            c->text = caption;
}

// Closes the totals before the query they follow, then the years and the lists that OnShow opened
// in the shared modules. Showing the form again opens them afresh.
void TFormStampaDestUso::CloseData()
{
    for (TCVOraQuery* q : {QtotAccertatoDest, QTotReversatoDest, QTotAccertatoTipo, QTotReversatoTipo, VistaStampa, CFAnno})
        q->close();
    for (TCVOraQuery* q : {m_tabBase->CfTipiDest, m_tabBase->CfDestinazioni, m_tabBase->CfTitoli, m_tabBase->Titoli})
        q->close();
    if (movements::TDMGestGenerale* g = General())
        g->CfCapitoliPeg->close();
}

} // namespace corvan::revenue
