/*
 * Builds the criteria page shared by the prints of withholdings paid and supplies their data to
 * the report. The constructor lays out the year, the creditor range, the protocol and the date;
 * OnShow ties the creditor query to the rows being printed. OpenRows turns the criteria into the
 * open data sets that HasData tests and Pipelines wraps, while SetOptionLabels and SetProtocol
 * write texts into the template. CloseData undoes the link made in OnShow, so the two have to stay
 * a pair.
 */
#include "withholding/CertificatePrintForm.h"

#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FormTable.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportModel.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "withholding/DMSostImposta.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::withholding {

using controls::TCVEdit;

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
} // namespace

TCertificatePrintForm::TCertificatePrintForm(const char* objectName, TDMSostImposta* dm, QWidget* parent)
    : TWithholdingPrintForm(objectName, true, dm, parent)
{
    // QT_TR_NOOP only marks a text for translation; the lookup needs this class's own tr, because
    // the marked texts are filed under this class's context.
    UseTr(&TCertificatePrintForm::tr);
    AddYear(QT_TR_NOOP(" Esercizio "), "CBEser");
    CBEser = Esercizio;

    CreditorNames names;
    names.caption = QT_TR_NOOP(" Creditore ");
    names.box = "GBCreditore";
    names.links[0] = "CVLabel1";
    names.links[1] = "CVLabel2";
    names.edits[0] = "EdtCredI";
    names.edits[1] = "EdtCredF";
    names.labels[0] = "LblDesCredI";
    names.labels[1] = "LblDesCredF";
    AddCreditors("ID", names);
    EdtCredI = EdtCreditoreInizio;
    EdtCredF = EdtCreditoreFine;
    // Found by object name, so the strings must equal those given in names.links above; a name
    // that differs leaves the pointer null.
    CVLabel1 = findChild<QPushButton*>(L("CVLabel1"));
    CVLabel2 = findChild<QPushButton*>(L("CVLabel2"));

    QGridLayout* printed = AddBox(QT_TR_NOOP("Dati da Inserire sulla Stampa"), "GBDatiStampa");
    AddLabel(printed, 0, 0, "LblProtocollo", QT_TR_NOOP("Protocollo"));
    EdtNumProt = AddEdit(printed, 0, 1, "EdtNumProt", 0, false);
    AddLabel(printed, 0, 2, "LblDataStampa", QT_TR_NOOP("Data"));
    EdtData = new controls::TCVDBDateTime(printed->parentWidget());
    EdtData->setObjectName(L("EdtData"));
    printed->addWidget(EdtData, 0, 3);
    printed->setColumnStretch(1, 1);
    // a date typed for the page follows the year chosen
    FollowYear(EdtData);
}

TCertificatePrintForm::~TCertificatePrintForm() = default;

// CurrentWorkDate can itself be invalid, as Abbandona allows for, so with an empty date box the
// result may be an invalid date.
QDate TCertificatePrintForm::PrintDate() const
{
    return EdtData->IsEmpty() ? CurrentWorkDate() : EdtData->Date();
}

void TCertificatePrintForm::OnShow()
{
    OpenCriteria();
    // the creditor follows the row printed, its places follow the creditor
    m_dm->VwDatiCred->setMasterSource(m_dm->DSFatRit);
    Abbandona();
}

void TCertificatePrintForm::Abbandona()
{
    // the year of the working date, none without one
    const QDate work = CurrentWorkDate();
    Defaults(work.isValid() ? work.year() : -1);
}

// The empty edits are reported first and end the check, so the user gets one message at a time.
// Year() counts as chosen from 1 upwards.
bool TCertificatePrintForm::Check()
{
    if (!table::CheckMandatoryEdits(this))
        return false;
    // the year's combo is no edit: a year not chosen is said as a missing edit is
    if (Year() > 0)
        return true;
    SayCriteriaMissing();
    return false;
}

// The condition is appended after AND without brackets, so one containing OR has to bring its own.
// Each key in `values` must be a parameter named in that condition. The result is true even when
// no row is found; HasData tells that case.
bool TCertificatePrintForm::OpenRows(const QString& order, const QString& condition, const QVariantHash& values)
{
    // the criteria are bound as numbers, never pasted into the text
    TCVOraTable* rows = m_dm->CFFATRIT;
    rows->close();
    rows->setOrderFields(order);
    QString filter = L("ESER = :ESER AND IDCREDDEB BETWEEN :CREDI AND :CREDF");
    if (!condition.isEmpty())
        filter += L(" AND ") + condition;
    rows->setFilterSql(filter);
    // Parameters are set after the filter, whose text names them. A creditor box that holds no
    // number gives 0 through toLongLong.
    rows->paramByName(L("ESER")).setValue(Year());
    rows->paramByName(L("CREDI")).setValue(EdtCredI->GetText().trimmed().toLongLong());
    rows->paramByName(L("CREDF")).setValue(EdtCredF->GetText().trimmed().toLongLong());
    for (auto v = values.constBegin(); v != values.constEnd(); ++v)
        rows->paramByName(v.key()).setValue(v.value());
    rows->open();
    // The creditor is opened after the rows and the two places after the creditor, each detail
    // following a master that is already open.
    m_dm->VwDatiCred->open();
    m_dm->CPCitta->open();
    m_dm->CPCittaRes->open();
    return true;
}

std::vector<std::unique_ptr<report::DataPipeline>> TCertificatePrintForm::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBReport"), m_dm->CFFATRIT));
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBDatiCred"), m_dm->VwDatiCred));
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBCitta"), m_dm->CPCitta));
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBCittaRes"), m_dm->CPCittaRes));
    return p;
}

bool TCertificatePrintForm::HasData() { return m_dm->CFFATRIT->active() && !m_dm->CFFATRIT->isEmpty(); }

void TCertificatePrintForm::SetOptionLabels(report::ReportDefinition& t, const QString& suffix, QChar language)
{
    // the captions are the page's, in the language of the template
    const bool german = language == QLatin1Char('1');
    const QString fiscalCaption = german ? L("Steuernr. ") : L("Cod.Fisc. ");
    const QString vatCaption = german ? L("Mwst. Nr. ") : L("Partita I.V.A. ");
    const print::OptionSource& options = print::PrintOptions();
    // An empty caption marks the address, read in the template's language; with a caption the
    // value is read under '0'. For suffix "Deu" and language '1', CodFiscDeu becomes "Steuernr. "
    // plus the value. If the label or the option is absent, the template's text stays.
    const auto set = [&](const QString& name, const char* option, const QString& caption) {
        // codes are the same in every language; the address has its versions
        const std::optional<QString> value = options.option(L(option), caption.isEmpty() ? language : QLatin1Char('0'));
        if (report::Component* c = t.component(name + suffix); c && value)
            c->text = caption + *value;
    };
    set(L("IndEnte"), "INDENTE", QString());
    set(L("CodFisc"), "CODFISCENTE", fiscalCaption);
    set(L("PAEnte"), "PARTIVAENTE", vatCaption);
}

// Unlike PrintDate, an empty date box prints as empty here, without falling back on the working
// date.
void TCertificatePrintForm::SetProtocol(report::ReportDefinition& t, const QString& number, const QString& date) const
{
    if (report::Component* c = t.component(number))
        c->text = EdtNumProt->GetText().trimmed();
    if (report::Component* c = t.component(date))
        c->text = EdtData->IsEmpty() ? QString() : EdtData->Date().toString(L("dd/MM/yyyy"));
}

// The master link is cut once the creditor is closed; OnShow sets it again at the next showing.
void TCertificatePrintForm::CloseData()
{
    m_dm->CFFATRIT->close();
    m_dm->CPCittaRes->close();
    m_dm->CPCitta->close();
    m_dm->VwDatiCred->close();
    m_dm->VwDatiCred->setMasterSource(nullptr);
    CloseCriteria();
}

} // namespace corvan::withholding
