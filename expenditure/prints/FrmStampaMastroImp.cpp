/*
 * Prints the ledger of commitments. The constructor builds the criteria and their look-ups, and
 * OnShow opens the queries behind these and sets the starting values. PreparaDati sends the
 * criteria to a stored function, then opens one view for the ledger and one for the totals, which
 * Pipelines hands to the report. The queries belong to data modules the form only points to, and
 * CloseData closes them at the end. The year ties it together: when it changes, the commitments
 * and chapters are narrowed again and the other criteria are cleared.
 */
#include "expenditure/prints/FrmStampaMastroImp.h"

#include "budget/structure/DMPEG.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/table/FrmLookUp.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/FormTable.h"
#include "expenditure/data/DMGestSpese.h"
#include "movements/DMGestGenerale.h"
#include "print/DataSetPipeline.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>

namespace corvan::expenditure {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
// Can be null, so the callers test the pointer before they use it.
movements::TDMGestGenerale* General() { return movements::TDMGestGenerale::instance(); }

// One list serves both tables: PreparaDati types the amounts of the ledger and of the totals with
// it.
const QStringList kAmounts{L("IMPINIIMPTESTATA"), L("TOTIMP"), L("TOTLIQ"), L("TOTMANDATI"), L("DIFFIMPMAND"), L("IMPINITESTTOT")};

// The items of "Ordinamento" and the order each gives; the date is ISO text, so it sorts as a date.
const std::pair<const char*, const char*> kLedgerOrders[] = {
    {QT_TRANSLATE_NOOP("corvan::expenditure::TFormStampaMastroImp", "Eser./Numero"), "ESER;NUMIMP"},
    {QT_TRANSLATE_NOOP("corvan::expenditure::TFormStampaMastroImp", "Eser./Capitolo/Articolo"), "ESER;CAP;ART"},
    {QT_TRANSLATE_NOOP("corvan::expenditure::TFormStampaMastroImp", "Creditore"), "IDCREDDEB"},
    {QT_TRANSLATE_NOOP("corvan::expenditure::TFormStampaMastroImp", "UEB/Cod.Voce"), "UEB;CODVOCE"},
    {QT_TRANSLATE_NOOP("corvan::expenditure::TFormStampaMastroImp", "Data"), "DATAIMP"}};

} // namespace

// The form is declared last, so it is destroyed first, while the two modules it points to still
// exist.
void TFormStampaMastroImp::ShowForm(const QString& caption, const QString& user)
{
    RestoreLookUps();
    budget::TDMPEG peg;
    TDMGestSpese data(GeneralSession());
    TFormStampaMastroImp form(&data, &peg);
    Run(form, caption, user);
}

TFormStampaMastroImp::TFormStampaMastroImp(TDMGestSpese* data, budget::TDMPEG* peg, QWidget* parent)
    : TRegisterPrintForm("FormStampaMastroImp", true, L("pkGestStampeSpese"), parent), m_data(data), m_peg(peg)
{
    UseTr(&TFormStampaMastroImp::tr);
    movements::TDMGestGenerale* g = General();
    TDataSource* chapters = g ? g->DSCapitoliPeg : nullptr;
    TDataSource* creditors = g ? g->DSAnagrCred : nullptr;
    TDataSource* centres = g ? g->DSCentroCostoRicavo : nullptr;

    QGridLayout* year = AddBox(QT_TR_NOOP("Esercizio"), "GBEsercizio");
    CVEEsercizio = AddEdit(year, 0, 0, "CVEEsercizio", 4, true);

    QGridLayout* numbers = AddBox(QT_TR_NOOP(" Impegni "), "GBImpegni");
    // The year is read when the link is clicked, not when the form is built, so the list follows
    // what stands in the year edit at that moment.
    const auto numberLookUp = [this](controls::TCVEdit* edit, QLabel* label, QWidget* next) {
        LookUpInto(m_data->DSImpegni, {{edit, "NUMIMP"}, {label, "DESESTESA"}}, next, {{"ESER", CVEEsercizio->GetText().trimmed()}});
    };
    // The click handler reaches the edits and labels through `this`. They are still null while the
    // handler is being made and are read only on the click.
    Pair(numbers, 0, "LblImpInizio", QT_TR_NOOP("Da"), CVEDaImp, "CVEDaImp", 9, false, m_data->DSImpegni, "NUMIMP", &LblDesImpInizio,
         "LblDesImpInizio", "DESESTESA", [=, this] { numberLookUp(CVEDaImp, LblDesImpInizio, CVEAImp); });
    Pair(numbers, 1, "LblImpFine", QT_TR_NOOP("A"), CVEAImp, "CVEAImp", 9, false, m_data->DSImpegni, "NUMIMP", &LblDesImpFine, "LblDesImpFine",
         "DESESTESA", [=, this] { numberLookUp(CVEAImp, LblDesImpFine, CVEDaImp); });

    QGridLayout* dates = AddBox(QT_TR_NOOP(" Data Iniziale "), "GBData");
    DEData = DateEdit(dates, 0, 0, "LblDataDa", QT_TR_NOOP("Da"), "DEData");
    DEDataFin = DateEdit(dates, 0, 2, "LblDataA", QT_TR_NOOP("A"), "DEDataFin");

    QGridLayout* chapter = AddBox(QT_TR_NOOP(" Capitolo/Articolo "), "GBCapitolo");
    ChapterPair(chapter, 0, "LblCapArt", QT_TR_NOOP("Da"), CVECapitolo, "CVECapitolo", CVEArticolo, "CVEArticolo", &LblDesCapitolo, "LblDesCapitolo",
                chapters, false, CVEEsercizio);
    ChapterPair(chapter, 1, "LblCapArtFin", QT_TR_NOOP("A"), CVECapFin, "CVECapFin", CVEArtFin, "CVEArtFin", &LblDesCapFin, "LblDesCapFin", chapters,
                false, CVEEsercizio);

    QGridLayout* ueb = AddBox(QT_TR_NOOP("Codice Bilancio"), "GBUEB");
    Pair(ueb, 0, "LblDaUeb", QT_TR_NOOP("Da"), CVEDaUEB, "CVEDaUEB", 7, false, m_peg->DsAnagraficaUEB, "UEB", nullptr, nullptr, nullptr,
         [=, this] { LookUpInto(m_peg->DsAnagraficaUEB, {{CVEDaUEB, "UEB"}}, nullptr, {{"APP", L("S")}}); });
    Pair(ueb, 1, "LblAUEB", QT_TR_NOOP("A"), CVEAUEB, "CVEAUEB", 7, false, m_peg->DsAnagraficaUEB, "UEB", nullptr, nullptr, nullptr,
         [=, this] { LookUpInto(m_peg->DsAnagraficaUEB, {{CVEAUEB, "UEB"}}, nullptr, {{"APP", L("S")}}); });

    QGridLayout* creditor = AddBox(QT_TR_NOOP(" Creditore "), "GBCreditore");
    Pair(creditor, 0, "LblCodDeb", QT_TR_NOOP("Cod"), CVECreditore, "CVECreditore", 9, false, creditors, "IDCREDDEB", &LblDesCreditore,
         "LblDesCreditore", "DENOMINAZIONE", [=, this] { LookUpInto(creditors, {{CVECreditore, "IDCREDDEB"}}); });

    QGridLayout* cdc = AddBox(QT_TR_NOOP(" Centro di Costo  "), "GBCdc");
    Pair(cdc, 0, "LblCdcInizio", QT_TR_NOOP("Da"), EdtCdcInizio, "EdtCdcInizio", 4, false, centres, "CODCDC", &LblDesCdcInizio, "LblDesCdcInizio",
         "DESCDC", [=, this] { LookUpInto(centres, {{EdtCdcInizio, "CODCDC"}}); });
    Pair(cdc, 1, "LblCdcFine", QT_TR_NOOP("A"), EdtCdcFine, "EdtCdcFine", 4, false, centres, "CODCDC", &LblDesCdcFine, "LblDesCdcFine", "DESCDC",
         [=, this] { LookUpInto(centres, {{EdtCdcFine, "CODCDC"}}); });

    QGridLayout* order = AddBox(QT_TR_NOOP("Ordinamento"), "GBOrdinamento");
    // The items are added without text; retranslateUi writes it here and again at each change of
    // language.
    CBOrdinamento = new QComboBox(order->parentWidget());
    CBOrdinamento->setObjectName(L("CBOrdinamento"));
    for ([[maybe_unused]] const auto& item : kLedgerOrders)
        CBOrdinamento->addItem(QString());
    // A combo box selects its first item as soon as one is added. Going back to -1 leaves no order
    // chosen, for which LedgerOrder gives an empty string.
    CBOrdinamento->setCurrentIndex(-1);
    order->addWidget(CBOrdinamento, 0, 0);
    Criteria()->addStretch(1);

    connect(CVEEsercizio, &controls::TCVEdit::OnExit, this, [this] { YearChanged(); });
    connect(DEDataFin, &QDateEdit::dateChanged, this, [this] { colourEndDate(); });
    // Must come after CBOrdinamento is filled, because it writes the text of the items.
    retranslateUi();
    // CloseData names the totals table but not this one, which is registered here.
    ClosedAfterPrint({m_data->CFTestata});
}

// Ends the dialog while the object is still of this class. From the base destructor, virtual calls
// would no longer reach the overrides written here.
TFormStampaMastroImp::~TFormStampaMastroImp() { done(QDialog::Rejected); }

QString TFormStampaMastroImp::TemplateName() const { return L("RptMastroImpegni.rtm"); }

void TFormStampaMastroImp::retranslateUi()
{
    TPrintForm::retranslateUi();
    // Only the texts are replaced, so the chosen item stays selected. The index is held within
    // both the combo box and the table.
    for (int i = 0; i < CBOrdinamento->count() && i < int(std::size(kLedgerOrders)); ++i)
        CBOrdinamento->setItemText(i, tr(kLedgerOrders[i].first));
}

void TFormStampaMastroImp::changeEvent(QEvent* event)
{
    TPrintForm::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

QString TFormStampaMastroImp::LedgerOrder() const
{
    // Item 0 gives "ESER;NUMIMP;ID" and the item of the date "DATAIMP;ID"; index -1 gives the
    // empty string.
    const int i = CBOrdinamento->currentIndex();
    // the rows of one key keep the order they were written in
    return i >= 0 && i < int(std::size(kLedgerOrders)) ? L(kLedgerOrders[i].second) + L(";ID") : QString();
}

// A disabled date loses its own colour, an enabled empty one is pale yellow and an enabled filled
// one white. The state is read only when this runs, on a change of date or from clearCriteria, so
// code that enables or disables the control must call it too.
void TFormStampaMastroImp::colourEndDate()
{
    if (!DEDataFin->isEnabled())
        DEDataFin->setStyleSheet(QString());
    else
        // $CFFFFF of the original is blue-green-red: a pale yellow
        DEDataFin->setStyleSheet(DEDataFin->IsEmpty() ? L("background-color: #FFFFCF") : L("background-color: #FFFFFF"));
}

void TFormStampaMastroImp::OnShow()
{
    if (movements::TDMGestGenerale* g = General()) {
        const int year = CurrentYearOption();
        // The default text is put back along with the filter, because the module is shared and its
        // query may not stand as this form needs it.
        Narrow(g->CfCapitoliPeg, L("APP = 'S' AND ESER = :ESERSTAMPA"), {{L("ESERSTAMPA"), year}}, g->DefaultSql(g->CfCapitoliPeg));
        Narrow(g->CfAnagrCred, QString(), {}, g->DefaultSql(g->CfAnagrCred));
        g->CfCentroCostoRicavo->open();
    }
    Narrow(m_peg->CfAnagraficaUEB, L("APP = 'S'"));
    // Comes last, since it picks the first and last commitment and leaves the criteria in their
    // starting state.
    Abbandona();
}

// Goes back to the year of the options, or to a blank year when the option gives none. The
// commitments are narrowed before clearCriteria, which takes the range of numbers from them.
void TFormStampaMastroImp::Abbandona()
{
    CVEEsercizio->SetText(QString());
    if (const int year = CurrentYearOption(); year > 0)
        CVEEsercizio->SetText(QString::number(year));
    Narrow(m_data->CfImpegni, L("ESER = :ESERSTAMPA"), {{L("ESERSTAMPA"), YearOf(CVEEsercizio)}});
    clearCriteria();
}

void TFormStampaMastroImp::YearChanged()
{
    // Without a usable year the queries keep the rows of the previous one, but the criteria are
    // cleared all the same.
    if (const int year = YearOf(CVEEsercizio); year > 0) {
        Narrow(m_data->CfImpegni, L("ESER = :ESERSTAMPA"), {{L("ESERSTAMPA"), year}});
        if (movements::TDMGestGenerale* g = General())
            Narrow(g->CfCapitoliPeg, L("APP = 'S' AND ESER = :ESERSTAMPA"), {{L("ESERSTAMPA"), year}});
    }
    clearCriteria();
}

// The year is left alone: both callers have just dealt with it, and the range set below depends on
// it.
void TFormStampaMastroImp::clearCriteria()
{
    for (controls::TCVEdit* e : {CVEDaImp, CVEAImp, CVECapitolo, CVEArticolo, CVECapFin, CVEArtFin, CVEDaUEB, CVEAUEB, CVECreditore, EdtCdcInizio,
                                 EdtCdcFine})
        e->SetText(QString());
    for (QLabel* l : {LblDesImpInizio, LblDesImpFine, LblDesCapitolo, LblDesCapFin, LblDesCreditore, LblDesCdcInizio, LblDesCdcFine})
        l->clear();
    DEData->SetDate(QDate());
    DEDataFin->SetDate(QDate());
    // Called directly because dateChanged is not emitted when the date was already the same.
    colourEndDate();
    // A year with commitments 1 to 250 starts with 1 and 250 in the two edits; a year without
    // commitments leaves both blank.
    if (!m_data->CfImpegni->isEmpty()) {
        CVEDaImp->SelectFirstValue();
        CVEAImp->SelectLastValue();
    }
}

// The year is the one edit this form creates as mandatory, so the ranges and the creditor may stay
// blank.
bool TFormStampaMastroImp::Check() { return table::CheckMandatoryEdits(this); }

bool TFormStampaMastroImp::PreparaDati()
{
    // The arguments go by position: the order here and in the loop below must match the parameters
    // of fnVWMastroImpegni.
    QStringList args{GetSessionCode(), CVEEsercizio->GetText().trimmed(), CVEDaImp->GetText().trimmed(), CVEAImp->GetText().trimmed(),
                     DEData->GetText(), DEDataFin->GetText()};
    // Chapters and articles go as from-chapter, to-chapter, from-article, to-article, which is not
    // their order on screen.
    for (controls::TCVEdit* e : {CVECapitolo, CVECapFin, CVEArticolo, CVEArtFin, CVEDaUEB, CVEAUEB, CVECreditore, EdtCdcInizio, EdtCdcFine})
        args << e->GetText().trimmed();
    // Six arguments and the nine of the loop fill positions 0 to 14, so the two placeholders stand
    // at 15 and 16, the positions named in the call. A criterion added before them moves both
    // numbers.
    args << L("?") << L("?");
    // a refused call leaves the ledger closed: nothing is printed
    if (!CallPrintFunction(L("fnVWMastroImpegni"), args, {15, 16}, {m_data->CFTestata, m_data->CFTotali}))
        return false;
    // The column types are set before the tables are opened on their views.
    for (TCVOraTable* t : {m_data->CFTestata, m_data->CFTotali})
        TypeColumns(t, kAmounts, {L("DATAIMP")}, {L("IDIMP"), L("NUMIMP"), L("ESER"), L("IDCREDDEB"), L("NUMDETTIMP")}, {L("CODCDC")});
    // View 0 carries the ledger and view 1 the totals. If the first cannot be opened the second is
    // not tried, and the result is false.
    return OpenOnView(m_data->CFTestata, Views().value(0), LedgerOrder(), L("ID"),
                      {L("DESANAGRCAP"), L("DESVINCOLO"), L("DESCDR"), L("DESCDC"), L("OGGETTO"), L("OGGDETTAGLIO")}) &&
        OpenOnView(m_data->CFTotali, Views().value(1), QString(), L("IMPINITESTTOT"), {});
}

// Decided by the ledger alone; rows in the totals do not make a print. The table is asked for rows
// only once it is known to be open.
bool TFormStampaMastroImp::HasData() { return m_data->CFTestata->active() && !m_data->CFTestata->isEmpty(); }

// The caller owns the pipelines, while the tables they read stay with m_data and must stay open
// during the print.
std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaMastroImp::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBReport"), m_data->CFTestata));
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBTotali"), m_data->CFTotali));
    return p;
}

void TFormStampaMastroImp::CloseData()
{
    AfterPrint();
    m_data->CFTotali->close();
    m_data->CfImpegni->close();
    m_peg->CfAnagraficaUEB->close();
    if (movements::TDMGestGenerale* g = General()) {
        g->CfCapitoliPeg->close();
        // The module is shared, so the filter and its :ESERSTAMPA parameter are not left behind
        // for the next user of the chapters.
        g->CfCapitoliPeg->setFilterSql(QString());
        g->CfCentroCostoRicavo->close();
        g->CfAnagrCred->close();
    }
}

} // namespace corvan::expenditure
