/*
 * Prints the receipts of a year, narrowed by ranges of receipt, order and assessment numbers and
 * by posting state, with their count and total. The form works on the queries of a receipts data
 * module, which its lookups share with the print, so PreparaDati sets its own filter on the rows
 * again. Condizione builds one condition that serves both the printed rows and the totals. The
 * totals pass from PreparaDati to Adapt through m_count and m_total, so Adapt must come after it.
 */
#include "revenue/FrmStampaQuietanze.h"

#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "print/DataSetPipeline.h"
#include "revenue/data/DMQuietanze.h"

#include <QGridLayout>
#include <memory>

namespace corvan::revenue {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

} // namespace

void TFormStampaQuietanze::ShowForm(const QString& caption, const QString& user, int flag)
{
    std::unique_ptr<TDMQuietanze> own;
    // Flag 0 reuses the existing module if there is one; another flag, or no module, leads to one
    // created here and released when the call ends.
    TDMQuietanze* data = flag == 0 ? TDMQuietanze::instance() : nullptr;
    if (!data) {
        own = std::make_unique<TDMQuietanze>(RevenueSession());
        data = own.get();
    }
    {
        TFormStampaQuietanze form(data);
        Run(form, caption, user);
    }
}

TFormStampaQuietanze::TFormStampaQuietanze(TDMQuietanze* data, QWidget* parent)
    : TRevenueListPrintForm("FormStampaQuietanze", false, parent), m_data(data)
{
    UseTr(&TFormStampaQuietanze::tr);
    HeadingLabel = L("labelComune");
    QGridLayout* year = AddBox(QT_TR_NOOP("Esercizio"), "GBEsercizio");
    CBEser = new controls::TCVDBLookupCombo(year->parentWidget());
    CBEser->setObjectName(L("CBEser"));
    CBEser->SetLookupTable(data->DSAnnoQuietRid);
    CBEser->SetLookupField(L("ESER"));
    CBEser->SetSelected({L("ESER\t6\tEsercizio")});
    year->addWidget(CBEser, 0, 0);
    // Builds one "from - to" box. The references are to the form's own members, so a link created
    // before its edit finds the edit through the member when clicked; receipts and field are
    // copied because they end with this call.
    const auto range = [&](const char* caption, const char* box, controls::TCVEdit*& from, const char* fromName, controls::TCVEdit*& to,
                           const char* toName, bool receipts, const char* field) {
        QGridLayout* g = AddBox(caption, box);
        // The link takes the edit's name plus a suffix, for instance "EdtDaQuietDa" beside
        // "EdtDaQuiet".
        AddLink(g, 0, 0, (std::string(fromName) + "Da").c_str(), QT_TR_NOOP("Da"), [this, &from, receipts, field] { lookUp(from, receipts, field); });
        from = AddEdit(g, 0, 1, fromName, 9, false);
        AddLink(g, 0, 2, (std::string(toName) + "A").c_str(), QT_TR_NOOP("A"), [this, &to, receipts, field] { lookUp(to, receipts, field); });
        to = AddEdit(g, 0, 3, toName, 9, false);
    };
    range(QT_TR_NOOP("Nr. quietanza"), "GBQuietanze", EdtDaQuiet, "EdtDaQuiet", EdtAQuiet, "EdtAQuiet", true, "NUMQUIET");
    range(QT_TR_NOOP("Reversali"), "GBReversali", EdtDaRev, "EdtDaRev", EdtARev, "EdtARev", false, "NUMREV");
    range(QT_TR_NOOP("Accertamenti"), "GBAccertamenti", EdtDaAcc, "EdtDaAcc", EdtAAcc, "EdtAAcc", false, "NUMACC");
    RGContab = AddRadio(QT_TR_NOOP("Stato"), "RGContab",
                        {{QT_TR_NOOP("Tutti"), ""}, {QT_TR_NOOP("Contabilizzate"), "S"}, {QT_TR_NOOP("Non Contabilizzate"), "N"}});
    Criteria()->addStretch(1);
}

// Ends the dialog while this class's overrides can still be called.
TFormStampaQuietanze::~TFormStampaQuietanze() { done(QDialog::Rejected); }

QString TFormStampaQuietanze::TemplateName() const { return QStringLiteral("RptStampaQuietanze.rtm"); }

void TFormStampaQuietanze::OnShow()
{
    m_data->CTQuietrid->close();
    m_data->CTQuietrid->open();
    m_data->CfAnnoQuietRid->close();
    m_data->CfAnnoQuietRid->open();
    Abbandona();
    CBEser->SetLookupValue(QString());
    if (DMMain && DMMain->HasOption(L("ESERCORSO"))) {
        const QString year = DMMain->OptionText(L("ESERCORSO")).trimmed();
        // The current year is preselected only if the list contains it; otherwise the combo stays
        // empty and Check asks for a year.
        if (m_data->CfAnnoQuietRid->locate(L("ESER"), year.toInt()))
            CBEser->SetLookupValue(year);
    }
}

void TFormStampaQuietanze::Abbandona()
{
    RGContab->SetItemIndex(0);
    CBEser->SetLookupValue(QString());
    for (controls::TCVEdit* e : {EdtDaQuiet, EdtAQuiet, EdtDaRev, EdtARev, EdtDaAcc, EdtAAcc})
        e->SetText(QString());
}

void TFormStampaQuietanze::lookUp(controls::TCVEdit* edit, bool receipts, const char* field)
{
    table::TPar par;
    Entry(par, edit, field);
    const QString year = CBEser->LookupValue().trimmed();
    TCVOraQuery* q = receipts ? m_data->CTQuietrid : m_data->CFQuietanze;
    q->close();
    // The year column is ESER in one query and ESERQUIET in the other. Without a year the filter
    // is empty and the lookup covers all years.
    q->setFilterSql(year.isEmpty() ? QString() : (receipts ? L("ESER = %1") : L("ESERQUIET = %1")).arg(year.toInt()));
    q->open();
    LookUp(receipts ? m_data->DSQuietRid : m_data->DSQuietanze, par);
    // The order and assessment lookups borrow the query that the print reads, so it is closed
    // again; HasData would otherwise see the lookup's rows.
    if (!receipts)
        q->close();
}

// Year 2024, receipts from 5 and state "S" give "ESERQUIET = :PESER and NUMQUIET >= :PDAQUIET and
// FLCONTAB = :PFLCONTAB" with the values 2024, 5 and "S". With nothing filled the condition is
// empty.
QString TFormStampaQuietanze::Condizione(QVariantHash& values) const
{
    QStringList parts;
    bool ok = false;
    const int year = CBEser->LookupValue().trimmed().toInt(&ok);
    if (ok) {
        parts << L("ESERQUIET = :PESER");
        values.insert(L("PESER"), year);
    }
    // An edit without a number adds nothing, so either end of a range may be left open.
    const auto bound = [&](controls::TCVEdit* edit, const char* column, const char* op, const char* name) {
        bool number = false;
        const qint64 v = edit->GetText().trimmed().toLongLong(&number);
        if (!number)
            return;
        parts << L("%1 %2 :%3").arg(L(column), L(op), L(name));
        values.insert(L(name), v);
    };
    bound(EdtDaQuiet, "NUMQUIET", ">=", "PDAQUIET");
    bound(EdtAQuiet, "NUMQUIET", "<=", "PAQUIET");
    bound(EdtDaRev, "NUMREV", ">=", "PDAREV");
    bound(EdtARev, "NUMREV", "<=", "PAREV");
    bound(EdtDaAcc, "NUMACC", ">=", "PDAACC");
    bound(EdtAAcc, "NUMACC", "<=", "PAACC");
    const QString posted = RGContab->GetValue();
    // The choice "Tutti" has an empty value and so sets no condition on the posting state.
    if (posted == QLatin1String("S") || posted == QLatin1String("N")) {
        parts << L("FLCONTAB = :PFLCONTAB");
        values.insert(L("PFLCONTAB"), posted);
    }
    return parts.join(L(" and "));
}

bool TFormStampaQuietanze::Check()
{
    if (CBEser->LookupValue().trimmed().isEmpty()) {
        ShowMsgDlg(Caption(), tr("Dati obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return false;
    }
    return table::CheckMandatoryEdits(this);
}

bool TFormStampaQuietanze::PreparaDati()
{
    QVariantHash values;
    const QString condition = Condizione(values);
    TCVOraQuery* rows = m_data->CFQuietanze;
    rows->close();
    // The condition brings the parameter names with it, so the filter is set before the values are
    // bound, and both before the query opens.
    rows->setFilterSql(condition);
    for (auto v = values.constBegin(); v != values.constEnd(); ++v)
        rows->paramByName(v.key()).setValue(v.value());
    rows->open();
    // each receipt once: three lines of one receipt count and sum once, two sub-numbers of one number twice
    const QString where = condition.isEmpty() ? QString() : L(" WHERE ") + condition;
    // The condition applies before DISTINCT, so a receipt counts if at least one of its lines
    // matches. Lines (7, 100), (7, 100) and (8, 100), as identifier and amount, give a count of 2
    // and a sum of 200. COALESCE turns the null sum of an empty result into 0.
    TCVOraQuery totals(m_data->CFQuietanze->session(),
                       L("SELECT COUNT(*) AS QUIETNUMBER, COALESCE(SUM(IMPORTO), 0) AS TOTIMPQUIET FROM (SELECT DISTINCT IDRILEVREGOL, "
                         "IMPORTO FROM VWPRNQUIETANZE") +
                           where + L(") s"));
    for (auto v = values.constBegin(); v != values.constEnd(); ++v)
        totals.paramByName(v.key()).setValue(v.value());
    totals.open();
    m_count = totals.fieldByName(L("QUIETNUMBER"))->asInteger();
    m_total = totals.fieldByName(L("TOTIMPQUIET"))->asInteger();
    totals.close();
    return true;
}

bool TFormStampaQuietanze::HasData() { return m_data->CFQuietanze->active() && !m_data->CFQuietanze->isEmpty(); }

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaQuietanze::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBQuietanze"), m_data->CFQuietanze));
    return p;
}

// Writes the totals into the layout's components by name; a layout without one of them is left as
// it is.
void TFormStampaQuietanze::Adapt(report::ReportDefinition& t)
{
    if (report::Component* c = t.component(L("ppQuietNumber")))
        c->text = QString::number(m_count);
    // The sum is held in cents, so 12345 stands for 123.45.
    if (report::Component* c = t.component(L("ppTotQuiet")))
        c->text = FormatAmount(Amount::fromCents(m_total));
}

// The module may live on after the form, so the filters are removed as well; otherwise its next
// user would find the rows still narrowed.
void TFormStampaQuietanze::CloseData()
{
    for (TCVOraQuery* q : {m_data->CFQuietanze, m_data->CTQuietrid, m_data->CfAnnoQuietRid}) {
        q->close();
        q->setFilterSql(QString());
    }
}

} // namespace corvan::revenue
