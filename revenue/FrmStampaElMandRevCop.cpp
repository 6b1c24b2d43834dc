/*
 * Prints the orders of one year with the provisional items they cover, either collection orders or
 * payment orders. The kind selects one row of texts and database names, from which the queries,
 * the number range and the template are taken. ShowForm creates the data module and lends its data
 * sets to the form. OnShow then fills the list of years, PreparaDati opens header and detail on
 * the chosen year and range, and Pipelines hands both to the report.
 */
#include "revenue/FrmStampaElMandRevCop.h"

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/table/FormTable.h"
#include "expenditure/data/DMGestSpese.h"
#include "print/DataSetPipeline.h"
#include "revenue/RevenuePrintSupport.h"
#include "revenue/data/DMGestEntrata.h"

#include <QGridLayout>
#include <QGroupBox>

#include <memory>

namespace corvan::revenue {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// What tells the two kinds apart.
struct KindText {
    int number;
    const char *box, *templateFile, *view, *year, *numberColumn, *id, *detail;
    QStringList languages;
};

// Gives null for a number other than 3 or 6, so callers test the pointer before they read a name
// from it.
const KindText* TextOf(int kind)
{
    static const KindText orders{3,           QT_TRANSLATE_NOOP("corvan::revenue::TFormStampaElMandRevCop", " Reversali "),
                                 "RptElRevCop.rtm", "VWPRNELREVCOP", "ESERREV", "NUMREV", "IDREV", "CFREVPROVVCOPERT",
                                 {L("DESCDR"), L("DESANAGRCAP"), L("OGGETTO")}};
    static const KindText payments{6,           QT_TRANSLATE_NOOP("corvan::revenue::TFormStampaElMandRevCop", " Mandati "),
                                   "RptElMandCop.rtm", "VWPRNELMANDCOP", "ESERMAND", "NUMMAND", "IDMAND", "CFMANDPROVVCOPERT",
                                   {L("DESCDR"), L("OGGETTO"), L("DESANAGRCAP")}};
    return kind == 3 ? &orders : kind == 6 ? &payments : nullptr;
}

} // namespace

void TFormStampaElMandRevCop::ShowForm(const QString& caption, const QString& user, const QString& kind)
{
    // A letter other than "M" takes the revenue module, so an unknown letter still gets valid data
    // sets while the constructor sets its kind to 0.
    if (kind == QLatin1String("M")) {
        expenditure::TDMGestSpese data(RevenueSession());
        TFormStampaElMandRevCop form(kind, {data.CFTestata, data.CFDettaglio, data.DSTestata, data.CfMandati, data.DSMandati});
        Run(form, caption, user);
    } else {
        TDMGestEntrata data(RevenueSession());
        TFormStampaElMandRevCop form(kind, {data.CFTestata, data.CFDettaglio, data.DSTestata, data.CfReversali, data.DSReversali});
        Run(form, caption, user);
    }
}

TFormStampaElMandRevCop::TFormStampaElMandRevCop(const QString& kind, const KindData& data, QWidget* parent)
    : TRevenueListPrintForm("FormStampaElMandRevCop", true, parent),
      m_kind(kind == QLatin1String("R") ? 3 : kind == QLatin1String("M") ? 6 : 0), m_data(data)
{
    UseTr(&TFormStampaElMandRevCop::tr);
    const KindText* k = TextOf(m_kind);
    CFAnno = new TCVOraQuery(RevenueSession(), QString(), this);
    CFAnno->setObjectName(L("CFAnno"));
    m_years = new TDataSource(CFAnno, this);
    QGridLayout* year = AddBox(QT_TR_NOOP(" Esercizio "), "GBEsercizio");
    LkpEsercizio = new controls::TCVDBLookupCombo(year->parentWidget());
    LkpEsercizio->setObjectName(L("LkpEsercizio"));
    year->addWidget(LkpEsercizio, 0, 0);

    // Without a kind the box still needs a caption, and the two number edits get neither a lookup
    // source nor a field.
    QGridLayout* numbers = AddBox(k ? k->box : QT_TR_NOOP(" Reversali "), "GBImp", &GBImp);
    AddLabel(numbers, 0, 0, "LblDa", QT_TR_NOOP("Da"));
    EdtImpInizio = AddEdit(numbers, 0, 1, "EdtImpInizio", 9, false, k ? m_data.lookupSource : nullptr, k ? k->numberColumn : nullptr);
    AddLabel(numbers, 0, 2, "LblA", QT_TR_NOOP("A"));
    EdtImpFine = AddEdit(numbers, 0, 3, "EdtImpFine", 9, false, k ? m_data.lookupSource : nullptr, k ? k->numberColumn : nullptr);
    Criteria()->addStretch(1);
}

// Ending the dialog here, while the object is still of this class, lets virtual calls made by done
// reach the overrides below; from the base destructor they would not.
TFormStampaElMandRevCop::~TFormStampaElMandRevCop() { done(QDialog::Rejected); }

QString TFormStampaElMandRevCop::TemplateName() const
{
    const KindText* k = TextOf(m_kind);
    return k ? L(k->templateFile) : QString();
}

// The option passes through a number, so " 2024 " gives "2024" and a text that is no number gives
// an empty string, which leaves the combo without a year.
QString TFormStampaElMandRevCop::currentYear() const
{
    bool ok = false;
    const int year = RevenueOption(L("ESERCORSO")).trimmed().toInt(&ok);
    return ok ? QString::number(year) : QString();
}

void TFormStampaElMandRevCop::OnShow()
{
    const KindText* k = TextOf(m_kind);
    if (!k)
        return;
    CFAnno->close();
    // The years come from the print view itself, newest first, so a year without such orders is
    // not offered. For kind 3 the text reads SELECT DISTINCT ESERREV, ESERREV AS ID FROM
    // VWPRNELREVCOP ORDER BY ESERREV DESC.
    CFAnno->setSql(L("SELECT DISTINCT %1, %1 AS ID FROM %2 ORDER BY %1 DESC").arg(L(k->year), L(k->view)));
    LkpEsercizio->SetLookupTable(m_years);
    LkpEsercizio->SetLookupField(L(k->year));
    LkpEsercizio->SetSelected({L(k->year) + L("\t6\tEsercizio")});
    CFAnno->open();
    LkpEsercizio->SetLookupValue(currentYear());
    if (m_data.lookup)
        m_data.lookup->open();
}

void TFormStampaElMandRevCop::Abbandona()
{
    LkpEsercizio->SetLookupValue(currentYear());
    EdtImpInizio->SetText(QString());
    EdtImpFine->SetText(QString());
}

// For kind 3, year 2024 and only a first number of 10, the result is "ESERREV = :ESER AND NUMREV
// >= :NUMDA" with ESER 2024 and NUMDA 10. A year that is no number would be bound as 0; Check
// refuses it.
QString TFormStampaElMandRevCop::HeaderCondition(QVariantHash& values) const
{
    const KindText* k = TextOf(m_kind);
    if (!k)
        return QString();
    bool ok = false;
    values.insert(L("ESER"), LkpEsercizio->LookupValue().trimmed().toInt(&ok));
    QString condition = L("%1 = :ESER").arg(L(k->year));
    // Each end stands alone: an empty or non-numeric edit adds neither text nor value, so one
    // filled end gives an open range.
    const auto end = [&](controls::TCVEdit* e, const char* op, const char* name) {
        bool isNumber = false;
        const qint64 n = e->GetText().trimmed().toLongLong(&isNumber);
        if (!isNumber)
            return;
        condition += L(" AND %1 %2 :%3").arg(L(k->numberColumn), L(op), L(name));
        values.insert(L(name), n);
    };
    end(EdtImpInizio, ">=", "NUMDA");
    end(EdtImpFine, "<=", "NUMA");
    return condition;
}

bool TFormStampaElMandRevCop::Check()
{
    // without a kind or a year nothing happens
    bool ok = false;
    LkpEsercizio->LookupValue().trimmed().toInt(&ok);
    // The kind is tested first, so without one the mandatory edits are not even checked. The year
    // must be numeric as a value and also shown in the combo.
    return TextOf(m_kind) && table::CheckMandatoryEdits(this) && ok && !LkpEsercizio->currentText().trimmed().isEmpty();
}

bool TFormStampaElMandRevCop::PreparaDati()
{
    const KindText* k = TextOf(m_kind);
    if (!k)
        return false;
    QVariantHash values;
    const QString condition = HeaderCondition(values);
    // The detail hangs on the header's current row, so it is closed first.
    m_data.detail->close();
    m_data.header->close();
    TypeColumns(m_data.header, {L("IMPREV"), L("IMPMAND")}, {L("DTAREV"), L("DTAMAND")});
    TypeColumns(m_data.detail, {L("IMPORTO")}, {L("DATA")}, {L(k->id), L("NUMPROGR"), L("CODSES")}, {L("NUMPROVVCOPERT"), L("TMSLOCK")});
    const QString keys = L(k->year) + L(";") + L(k->numberColumn);
    // The header must open first: the detail's condition, for kind 3 "IDREV = :IDREV", gets no
    // value here and depends on the header source passed last. If the header fails to open, the
    // detail is not tried.
    return OpenOnView(m_data.header, L(k->view), keys, keys, k->languages, condition, values) &&
        OpenOnView(m_data.detail, L(k->detail), L("NUMPROGR"), L("NUMPROGR"), {}, L("%1 = :%1").arg(L(k->id)), {}, m_data.headerSource);
}

// Only the header decides, so an order without detail lines still counts as data.
bool TFormStampaElMandRevCop::HasData() { return m_data.header->active() && !m_data.header->isEmpty(); }

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaElMandRevCop::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBTestata"), m_data.header));
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBDettaglio"), m_data.detail));
    return p;
}

void TFormStampaElMandRevCop::CloseData()
{
    m_data.detail->close();
    m_data.header->close();
    // The lookup query is optional in KindData, while header and detail are used without a test
    // and must be supplied.
    if (m_data.lookup)
        m_data.lookup->close();
    CFAnno->close();
}

} // namespace corvan::revenue
