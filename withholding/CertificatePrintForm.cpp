#include "withholding/CertificatePrintForm.h"

#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "invoices/VatTableForms.h"
#include "platform/report/ReportModel.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "withholding/DMSostImposta.h"
#include "withholding/WithholdingPrintForm.h"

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
    : print::TPrintForm(objectName, true, dm->Session(), invoices::VatProc(), L("pkRitenute"), parent), m_dm(dm)
{
    UseTr(&TCertificatePrintForm::tr);
    QGridLayout* year = AddBox(QT_TR_NOOP(" Esercizio "), "GBEsercizio");
    CBEser = AddEdit(year, 0, 0, "CBEser", 4, true, m_dm->DSAnno, "ESER");
    year->setColumnStretch(1, 1);

    QGridLayout* creditors = AddBox(QT_TR_NOOP(" Creditore "), "GBCreditore");
    for (int side = 0; side < 2; ++side) {
        TCVEdit* e = AddEdit(creditors, side, 1, side ? "EdtCredF" : "EdtCredI", 9, true, m_dm->DSAnagrCred, "ID");
        QLabel* shown = AddLabel(creditors, side, 2, side ? "LblDesCredF" : "LblDesCredI");
        e->SetShowLabel(shown);
        e->ShowField = L("DENOMINAZIONE");
        (side ? EdtCredF : EdtCredI) = e;
        QPushButton* link = AddLink(creditors, side, 0, side ? "CVLabel2" : "CVLabel1", side ? QT_TR_NOOP("A") : QT_TR_NOOP("Da"), [this, e] {
            table::TPar par;
            Entry(par, e, "ID");
            if (LookUp(m_dm->DSAnagrCred, par))
                TCVEdit::Validate(e);
        });
        (side ? CVLabel2 : CVLabel1) = link;
    }
    creditors->setColumnStretch(2, 1);

    QGridLayout* printed = AddBox(QT_TR_NOOP("Dati da Inserire sulla Stampa"), "GBDatiStampa");
    AddLabel(printed, 0, 0, "LblProtocollo", QT_TR_NOOP("Protocollo"));
    EdtNumProt = AddEdit(printed, 0, 1, "EdtNumProt", 0, false);
    AddLabel(printed, 0, 2, "LblDataStampa", QT_TR_NOOP("Data"));
    EdtData = new controls::TCVDBDateTime(printed->parentWidget());
    EdtData->setObjectName(L("EdtData"));
    printed->addWidget(EdtData, 0, 3);
    printed->setColumnStretch(1, 1);
    connect(CBEser, &TCVEdit::textChanged, this, [this] { yearChanged(); });
}

TCertificatePrintForm::~TCertificatePrintForm() = default;

QDate TCertificatePrintForm::PrintDate() const
{
    return EdtData->IsEmpty() ? CurrentWorkDate() : EdtData->Date();
}

void TCertificatePrintForm::yearChanged()
{
    // a date typed for the page follows the year chosen
    const int year = YearOf(CBEser);
    if (year <= 0 || year == m_year)
        return;
    m_year = year;
    if (!EdtData->IsEmpty())
        EdtData->SetDate(SameDayIn(EdtData->Date(), year));
}

void TCertificatePrintForm::OnShow()
{
    m_dm->CFAnno->open();
    m_dm->CFAnagrCred->open();
    // the creditor follows the row printed, its places follow the creditor
    m_dm->VwDatiCred->setMasterSource(m_dm->DSFatRit);
    Abbandona();
}

void TCertificatePrintForm::Abbandona()
{
    const QDate work = CurrentWorkDate();
    CBEser->SetText(work.isValid() ? QString::number(work.year()) : QString());
    TCVEdit::Validate(CBEser);
    for (TCVEdit* e : {EdtCredI, EdtCredF}) {
        if (m_dm->CFAnagrCred->isEmpty())
            e->SetText(QString());
        else if (e == EdtCredI)
            e->SelectFirstValue();
        else
            e->SelectLastValue();
        TCVEdit::Validate(e);
    }
}

bool TCertificatePrintForm::Check() { return table::CheckMandatoryEdits(this); }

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
    rows->paramByName(L("ESER")).setValue(CBEser->GetText().trimmed().toLongLong());
    rows->paramByName(L("CREDI")).setValue(EdtCredI->GetText().trimmed().toLongLong());
    rows->paramByName(L("CREDF")).setValue(EdtCredF->GetText().trimmed().toLongLong());
    for (auto v = values.constBegin(); v != values.constEnd(); ++v)
        rows->paramByName(v.key()).setValue(v.value());
    rows->open();
    m_dm->VwDatiCred->open();
    m_dm->CPCitta->open();
    m_dm->CPCittaRes->open();
    return true;
}

bool TCertificatePrintForm::HasData() { return m_dm->CFFATRIT->active() && !m_dm->CFFATRIT->isEmpty(); }

void TCertificatePrintForm::SetOptionLabels(report::ReportDefinition& t, const QString& suffix, QChar language)
{
    // the captions are the page's, in the language of the template
    const bool german = language == QLatin1Char('1');
    const QString fiscalCaption = german ? L("Steuernr. ") : L("Cod.Fisc. ");
    const QString vatCaption = german ? L("Mwst. Nr. ") : L("Partita I.V.A. ");
    const print::OptionSource& options = print::PrintOptions();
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

void TCertificatePrintForm::SetProtocol(report::ReportDefinition& t, const QString& number, const QString& date) const
{
    if (report::Component* c = t.component(number))
        c->text = EdtNumProt->GetText().trimmed();
    if (report::Component* c = t.component(date))
        c->text = EdtData->IsEmpty() ? QString() : EdtData->Date().toString(L("dd/MM/yyyy"));
}

void TCertificatePrintForm::CloseData()
{
    m_dm->CFFATRIT->close();
    m_dm->CPCittaRes->close();
    m_dm->CPCitta->close();
    m_dm->VwDatiCred->close();
    m_dm->VwDatiCred->setMasterSource(nullptr);
    m_dm->CFAnagrCred->close();
    m_dm->CFAnno->close();
}

} // namespace corvan::withholding
