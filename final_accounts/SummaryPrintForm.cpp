/*
 * Builds the shared part of the summary print forms: the year chooser, the choice of table and the
 * three XML buttons. The first show rereads the formed years, presets one and then refreshes for
 * the table chosen. Each XML button goes through certificate(), which asks the derived form for
 * its certificate and hands the writer a callback to BuildXml(). The data module belongs to the
 * caller and its queries are shared, so done() closes them before the base form finishes.
 */
#include "final_accounts/SummaryPrintForm.h"

#include "budget/preparation/FrQuadroConsuntivo.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/forms/FrameGestAttesa.h"
#include "final_accounts/DMConsuntivo.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::final_accounts {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

} // namespace

// Only the year is a bound parameter; the view and column names go into the text as they stand, so
// they must be plain identifiers. The list needs at least one column, or a comma would be left
// before "from". A column X becomes COALESCE(a.X, 0) AS X.
QString SummaryByTitleSql(const QString& view, bool revenue, const QStringList& surplusColumns)
{
    QStringList columns;
    for (const QString& c : surplusColumns)
        columns << L("COALESCE(a.%1, 0) AS %1").arg(c);
    // The test on FLAVDISAV belongs to the join, not to the where clause: there it would drop the
    // titles of a year that has no surplus or deficit row, instead of giving them zeros.
    return L("select r.*, %1 from %2 r\n"
             "left join VWPRNRIEPGENAVDIS a on a.ESER = r.ESER and a.FLAVDISAV = '%3'\n"
             "where r.ESER = :ESER\n"
             "order by r.CODTIT")
        .arg(columns.join(L(", ")), view, revenue ? L("A") : L("D"));
}

TSummaryPrintForm::TSummaryPrintForm(const QString& objectName, TDMConsuntivo* dm, QWidget* parent) : TBudgetPrintForm(objectName, parent), m_dm(dm)
{
    auto* year = new QGroupBox(this);
    year->setObjectName(L("GBEsercizio"));
    auto* yearRow = new QHBoxLayout(year);
    EdtEsercizio = new controls::TCVDBLookupCombo(year);
    EdtEsercizio->setObjectName(L("EdtEsercizio"));
    EdtEsercizio->SetLookupTable(m_dm->DSQAnniGenerati);
    EdtEsercizio->SetLookupField(L("ESER"));
    yearRow->addWidget(EdtEsercizio);
    yearRow->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(year, 1);
    FrQuadroConsuntivo = new budget::TFrQuadroConsuntivo(this);
    FrQuadroConsuntivo->setObjectName(L("FrQuadroConsuntivo"));
    top->addWidget(FrQuadroConsuntivo);
    Parametri->addLayout(top);
    RGEntr_Spese = new controls::TCVRadioGroup(this);
    RGEntr_Spese->setObjectName(L("RGEntr_Spese"));
    // Three blank entries keep the places of the tables. This class sets only the title of the
    // group, so the texts of the entries are left to the derived form.
    RGEntr_Spese->SetItems({QString(), QString(), QString()});
    RGEntr_Spese->SetItemIndex(0);
    Parametri->addWidget(RGEntr_Spese);
    GBCreazioneXml = new QGroupBox(this);
    GBCreazioneXml->setObjectName(L("GBCreazioneXml"));
    auto* xml = new QHBoxLayout(GBCreazioneXml);
    // Creates a button, stores it in the given member and ties it to one of the XML actions. The
    // click handler copies the action and the form pointer, because it outlives this constructor
    // and its local variables; the action's result is dropped.
    const auto button = [&](QPushButton*& b, const char* name, bool (TSummaryPrintForm::*action)()) {
        b = new QPushButton(GBCreazioneXml);
        b->setObjectName(L(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
        xml->addWidget(b);
    };
    button(BtnAnteprimaXml, "BtnAnteprimaXml", &TSummaryPrintForm::AnteprimaXml);
    button(BtnSalvaXml, "BtnSalvaXml", &TSummaryPrintForm::SalvaXml);
    button(BtnValidate, "BtnValidate", &TSummaryPrintForm::ValidaXml);
    // Connected after the preset index, so that choosing entry 0 above doesn't call the virtual
    // handler before the derived form is built.
    connect(RGEntr_Spese, &controls::TCVRadioGroup::OnChange, this, [this] { RGEntr_SpeseClick(); });
}

void TSummaryPrintForm::retranslateUi()
{
    TBudgetPrintForm::retranslateUi();
    // The year box has no member, so it is found by its object name. A different name in the
    // constructor would leave it without a title, and no error would show.
    if (auto* g = findChild<QGroupBox*>(L("GBEsercizio")))
        g->setTitle(tr(" Esercizio "));
    RGEntr_Spese->setTitle(tr("Selezione Stampa"));
    GBCreazioneXml->setTitle(tr("Creazione Xml"));
    BtnAnteprimaXml->setText(tr("Anteprima Xml"));
    BtnAnteprimaXml->setToolTip(tr("Anteprima nel Browser dell'xml"));
    BtnSalvaXml->setText(tr("Salva Xml su file"));
    BtnSalvaXml->setToolTip(tr("Salva Xml su file"));
    BtnValidate->setText(tr("Valida Xml"));
    BtnValidate->setToolTip(tr("Valida Xml generato"));
}

void TSummaryPrintForm::showEvent(QShowEvent* event)
{
    TBudgetPrintForm::showEvent(event);
    // Later shows skip the rest, which keeps the year and table the user chose.
    if (m_shown)
        return;
    m_shown = true;
    m_dm->CFUtenti->open();
    // Closed first so that opening runs the query again and a year formed since the last use is
    // listed.
    m_dm->QueryAnniGenerati->close();
    m_dm->QueryAnniGenerati->open();
    if (m_dm->QueryAnniGenerati->isEmpty())
        ShowMsgDlg(windowTitle(), tr("Non è stato generato il Bilancio consuntivo per nessun Anno.Non sarà possibile procedere con le stampe"), IconInfo,
                   BtnOk);
    else
        EdtEsercizio->SetLookupValue(m_dm->QueryAnniGenerati->fieldByName(L("ESER"))->asString());
    // Follows the year's preset, so that a derived handler reading Year() finds it in place.
    RGEntr_SpeseClick();
    FrQuadroConsuntivo->MostraStatoConsuntivo();
    forms::HideWaitFrame();
}

// QDialog passes here on accept and on reject alike, so the queries are closed however the form
// ends. They come before the base call so that none is still open when the views behind them go.
void TSummaryPrintForm::done(int result)
{
    for (TCVOraQuery* q : {m_dm->CFUtenti, m_dm->CFStampaConsE, m_dm->CFStampaConsS, m_dm->QueryAnniGenerati, m_dm->QueryStampeRiep})
        q->close();
    // the base form drops the session's views
    TBudgetPrintForm::done(result);
}

QString TSummaryPrintForm::Year() const { return EdtEsercizio->LookupValue().trimmed(); }

void TSummaryPrintForm::RGEntr_SpeseClick() { RefreshCustom(); }

std::optional<QStringList> TSummaryPrintForm::ViewLines(const QString& function, const QStringList& args)
{
    // a view without lines reaches the writer empty, which writes nothing and says so
    return print::CertificateViewLines(budget::BudgetProc(), m_dm->Session(), function, args);
}

// The common path of preview, save and validate, which differ only in the writer's method passed
// in. It returns false without a message when the current choice has no certificate or no year is
// chosen; otherwise the result is the writer's.
bool TSummaryPrintForm::certificate(bool (print::TXmlCertificateWriter::*action)(const print::XmlCertificate&, const print::CoverValues&,
                                                                                   const print::TXmlCertificateWriter::Build&))
{
    const std::optional<print::XmlCertificate> c = Certificate();
    if (!c || Year().isEmpty())
        return false;
    // The writer lives only for this call. The lines are handed over as a callback rather than
    // built here, so the writer decides when to ask for them, and a nullopt from BuildXml()
    // reaches it unchanged.
    print::TXmlCertificateWriter writer(this, print::PrintOptions());
    // the population of the chosen year's base data, not of the latest formed year
    return (writer.*action)(*c, print::CertificateCover(m_dm->Session(), Year()), [this] { return BuildXml(); });
}

bool TSummaryPrintForm::AnteprimaXml() { return certificate(&print::TXmlCertificateWriter::Anteprima); }
bool TSummaryPrintForm::SalvaXml() { return certificate(&print::TXmlCertificateWriter::Salva); }
bool TSummaryPrintForm::ValidaXml() { return certificate(&print::TXmlCertificateWriter::Valida); }

} // namespace corvan::final_accounts
