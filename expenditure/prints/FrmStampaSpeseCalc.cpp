/*
 * Prints the calculated items of the invoices, for expenses or for revenues according to
 * m_revenue, which picks the package, function, template, column names and kind of invoice. OnShow
 * opens the look-ups. A section code is turned into its identifier as soon as its text changes,
 * and PreparaDati sends those identifiers with the other criteria to the stored function, then
 * opens Query on the resulting view. In a bilingual installation Adapt fills both languages of the
 * template and, with German first, makes them change places.
 */
#include "expenditure/prints/FrmStampaSpeseCalc.h"

#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/table/FrmLookUp.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "invoices/DMIva.h"
#include "invoices/FrmDMStampeIva.h"
#include "print/DataSetPipeline.h"
#include "print/FrmStampaTabBase.h"
#include "print/LanguageOrderBar.h"
#include "print/PrintClass.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

namespace corvan::expenditure {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
// Asks the options at each call, so the layout, the language bar and the texts all follow the same
// setting.
bool Bilingual() { return print::IsInstallazioneBilingue(print::PrintOptions()); }
} // namespace

// The side is fixed for the life of the form. Revenues list the invoices with IDTIPDOC 2, expenses
// those with 1. The queries are only created here; OnShow opens them.
TFormStampaCalc::TFormStampaCalc(const char* objectName, bool revenue, QWidget* parent)
    : TRegisterPrintForm(objectName, false, revenue ? L("pkGestStampeEntrate") : L("pkGestStampeSpese"), parent), m_revenue(revenue)
{
    UseTr(&TFormStampaCalc::tr);
    // the invoices of the side
    CFLookup = new TCVOraQuery(Session(),
                               L("SELECT IDFATT AS ID, NUMPROT, DTAFAT, DTAREG, IDSEZIVA, NOTE FROM CIFATTURE WHERE IDTIPDOC = %1 ORDER BY NUMPROT")
                                   .arg(revenue ? 2 : 1),
                               this);
    CFLookup->setObjectName(L("CFLookup"));
    auto* invoices = new TDataSource(CFLookup, this);
    invoices->setObjectName(L("DSLookup"));
    // the VAT sections from the invoices' VAT module, the acts from the module of their prints
    m_iva = new invoices::TDMIva(Session(), this);
    m_ivaPrints = new invoices::TDMStampeIva(Session(), this);
    // A second pointer to the query of m_iva, not a query of this form's own.
    CISezionaliIVA = m_iva->CISezionaliIVA;
    TDataSource* sections = m_iva->DSSezionaliIVA;
    // Created without SQL: it has nothing to show until PreparaDati opens it on the view of the
    // run.
    Query = new TCVOraTable(Session(), QString(), this);
    Query->setObjectName(L("Query"));

    QGridLayout* protocol = AddBox(QT_TR_NOOP(" Numero di protocollo "), "GBProtocollo");
    Pair(protocol, 0, "LkNumProtI", QT_TR_NOOP("Da"), EdtNumProtI, "EdtNumProtI", 9, false, nullptr, nullptr, nullptr, nullptr, nullptr,
         [=, this] { LookUpInto(invoices, {{EdtNumProtI, "NUMPROT"}}); });
    // Built on row 0 like the first pair, so for a moment both lie in the same cells; the loop
    // below moves this one aside.
    Pair(protocol, 0, "LkNumProtF", QT_TR_NOOP("A"), EdtNumProtF, "EdtNumProtF", 9, false, nullptr, nullptr, nullptr, nullptr, nullptr,
         [=, this] { LookUpInto(invoices, {{EdtNumProtF, "NUMPROT"}}); });
    // the second pair sits beside the first
    for (QWidget* w : {static_cast<QWidget*>(EdtNumProtF), findChild<QWidget*>(L("LkNumProtF"))})
        if (w) {
            // Taken out first, so that the widget stands in the grid once. The link goes to column
            // 2 and the edit to column 3, right of the first pair in columns 0 and 1.
            protocol->removeWidget(w);
            protocol->addWidget(w, 0, w == EdtNumProtF ? 3 : 2);
        }
    QGridLayout* due = AddBox(QT_TR_NOOP(" Data di scadenza "), "GBScadenza");
    EdtDataScadI = DateEdit(due, 0, 0, "LblScadI", QT_TR_NOOP("Dal"), "EdtDataScadI");
    EdtDataScadF = DateEdit(due, 0, 2, "LblScadF", QT_TR_NOOP("Al"), "EdtDataScadF");
    QGridLayout* dated = AddBox(QT_TR_NOOP(" Data della fattura "), "GBDataFattura");
    EdtDataFatI = DateEdit(dated, 0, 0, "LblFatI", QT_TR_NOOP("Dal"), "EdtDataFatI");
    EdtDataFatF = DateEdit(dated, 0, 2, "LblFatF", QT_TR_NOOP("Al"), "EdtDataFatF");

    QGridLayout* act = AddBox(QT_TR_NOOP(" Atto "), "GBAtto");
    // Creates the hidden EdtIdAtto, whose text PreparaDati sends as the first argument.
    ActChoice(act, QT_TR_NOOP("Da"), m_ivaPrints->DSTestata);

    QGridLayout* section = AddBox(QT_TR_NOOP(" Sezionale "), "GBSezionale");
    Pair(section, 0, "LkNumSezI", QT_TR_NOOP("Da"), EdtNumSezI, "EdtNumSezI", 0, false, nullptr, nullptr, nullptr, nullptr, nullptr,
         [=, this] { LookUpInto(sections, {{EdtNumSezI, "CODAERARIA"}}); });
    Pair(section, 1, "LkNumSezF", QT_TR_NOOP("A"), EdtNumSezF, "EdtNumSezF", 0, false, nullptr, nullptr, nullptr, nullptr, nullptr,
         [=, this] { LookUpInto(sections, {{EdtNumSezF, "CODAERARIA"}}); });
    // The section edits were made with 0 digits, so their length is set here with that of the
    // protocol numbers.
    for (controls::TCVEdit* e : {EdtNumProtI, EdtNumProtF, EdtNumSezI, EdtNumSezF})
        e->setMaxLength(9);
    Criteria()->addStretch(1);

    // the order of the languages of a print in both
    LanguageOrder = print::MakeLanguageOrderBar(this, Bilingual());
    ToolBarLang = LanguageOrder.bar;
    // A form without a tool bar in a layout keeps the language bar unplaced, but LanguageOrder
    // still answers Adapt.
    if (ToolBar && ToolBar->parentWidget() && ToolBar->parentWidget()->layout())
        ToolBar->parentWidget()->layout()->addWidget(ToolBarLang);

    // textChanged also fires when code sets the text, so a section chosen in the look-up is
    // resolved just like a typed one.
    for (controls::TCVEdit* e : {EdtNumSezI, EdtNumSezF})
        connect(e, &QLineEdit::textChanged, this, [this, e] { SectionChanged(e); });
    retranslateUi();
}

// Ends the dialog here, where the overrides of this class can still be reached; in the base
// destructor they no longer could.
TFormStampaCalc::~TFormStampaCalc() { done(QDialog::Rejected); }

QString TFormStampaCalc::TemplateName() const { return m_revenue ? L("RptEntrateCalc.rtm") : L("RptSpeseCalc.rtm"); }

void TFormStampaCalc::SetGermanFirst(bool on) { LanguageOrder.SetGermanFirst(on); }

void TFormStampaCalc::OnShow()
{
    OpenOnView(m_ivaPrints->CFTestata, L("VWFRMCFATTI"), L("ANNOATTO;IDTIPOATTO;NUMATTO;IDATTO"), L("IDATTO"),
        { L("DESTIPOATTO"), L("OGGETTO"), L("DESCDR"), L("DESESTESA") });
    // the sections of the side's registers
    Narrow(CISezionaliIVA, L("CIREGIVA.FLACQVEN = :FLACQVEN"), {{L("FLACQVEN"), m_revenue ? L("V") : L("A")}});
    CFLookup->open();
}

// Runs at each change of the text, so typing 12 looks up first 1 and then 12, and the last look-up
// decides.
void TFormStampaCalc::SectionChanged(controls::TCVEdit* edit)
{
    QVariant& id = edit == EdtNumSezI ? m_firstSection : m_lastSection;
    // Cleared before the search, so that a blank or unknown code does not keep the identifier of
    // the section found earlier.
    id = QVariant();
    const QString code = edit->GetText().trimmed();
    // the section of the code typed, whatever row the sections stand on
    if (!code.isEmpty() && CISezionaliIVA->active() && CISezionaliIVA->locate(L("CODAERARIA"), code))
        id = CISezionaliIVA->fieldByName(L("IDSEZIVA"))->asInteger();
}

bool TFormStampaCalc::PreparaDati()
{
    // A null identifier goes as an empty argument, as a blank edit does.
    const auto id = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
    // By position: the act, the two sections, the protocol numbers, the due dates, the invoice
    // dates, the session code at 9 and the placeholder at 10. The call below names position 10, so
    // a new argument before it moves that number.
    const QStringList args{EdtIdAtto->GetText().trimmed(), id(m_firstSection), id(m_lastSection),    EdtNumProtI->GetText().trimmed(),
                           EdtNumProtF->GetText().trimmed(), EdtDataScadI->GetText(), EdtDataScadF->GetText(), EdtDataFatI->GetText(),
                           EdtDataFatF->GetText(),           GetSessionCode(),        L("?")};
    if (!CallPrintFunction(m_revenue ? L("fnVWPRNEntrateCalc") : L("fnVWPRNSpeseCalc"), args, {10}, {Query}))
        return false;
    // The movement's column has another name on each side, and both the column types and the order
    // of the rows need it.
    const QString movement = m_revenue ? L("IDACC") : L("IDIMP");
    TypeColumns(Query, {m_revenue ? L("IMPFATT") : L("IMPFIN")}, {L("DTAATTO"), L("DTAESEC"), L("DTAFAT"), L("DTASCAD"), L("DTAIMP"), L("DTAACC")},
                {L("IDFATTSC"), L("NUMATTO"), L("IDCAPITOLO"), L("CAP"), L("ART"), L("IDFATT"), L("ESERFAT"), L("NUMPROT"), L("IDCREDDEB")},
                {movement});
    // For the expenses the order becomes "NUMATTO;CAP;ART;IDIMP;IDFATT", for the revenues the same
    // with IDACC.
    return OpenOnView(Query, Views().value(0), L("NUMATTO;CAP;ART;%1;IDFATT").arg(movement), L("ID"),
                      {L("OGGETTO"), L("DESTIPOATTO"), L("DESANAGRCAP"), L("CREDITORE")});
}

bool TFormStampaCalc::HasData() { return Query->active() && !Query->isEmpty(); }

// Both templates read their rows from the one pipeline "DBTestata".
std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaCalc::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBTestata"), Query));
    return p;
}

bool TFormStampaCalc::BilingualTemplate() const { return Bilingual(); }

void TFormStampaCalc::Adapt(report::ReportDefinition& t)
{
    const print::OptionSource& options = print::PrintOptions();
    // A component the template does not have is passed over, so personal layouts may leave some
    // out.
    const auto set = [&](const char* name, const QString& text) {
        if (report::Component* c = t.component(L(name)))
            c->text = text;
    };
    // Language 0 is Italian and 1 German. An option without a value leaves the text of the
    // template as it is.
    const auto option = [&](const char* name, QChar language) { return options.option(L(name), language); };
    // The one-language template has components without a suffix and needs neither the coat of arms
    // nor the exchange of places below, so it ends here.
    if (!Bilingual()) {
        if (const auto v = option("INDENTE", QLatin1Char('0')))
            set("IndEnte", *v);
        if (const auto v = option("CODFISCENTE", QLatin1Char('0')))
            set("CodFisc", L("Cod.Fisc. ") + *v);
        if (const auto v = option("PARTIVAENTE", QLatin1Char('0')))
            set("PAEnte", L("Partita I.V.A. ") + *v);
        return;
    }
    if (report::Component* c = t.component(L("StemmaComuneBL")))
        print::CaricaStemma(options, *c);
    const bool germanFirst = LanguageOrder.FirstLanguage() == QLatin1Char('1');
    // The chosen language is the one marked true: with German first the menu is {0, false}, {1,
    // true}.
    const print::LanguageMenu menu{{{0, !germanFirst}, {1, germanFirst}}};
    const QStringList heading = print::GetIntestazioneEnteLingue(options, true, &menu);
    // the heading comes in the menu's order; the labels are by language
    set("LabelComuneIta", heading.value(germanFirst ? 1 : 0));
    set("LabelComuneDeu", heading.value(germanFirst ? 0 : 1));
    // Where no German address is set, the Italian one is printed in both places.
    if (const auto v = option("INDENTE", QLatin1Char('0'))) {
        set("IndEnteIta", *v);
        set("IndEnteDeu", option("INDENTE", QLatin1Char('1')).value_or(*v));
    }
    // The number is the same in both languages; only the words before it change.
    if (const auto v = option("CODFISCENTE", QLatin1Char('0'))) {
        set("CodFiscIta", L("Cod.Fisc. ") + *v);
        set("CodFiscDeu", L("Steuernr. ") + *v);
    }
    if (const auto v = option("PARTIVAENTE", QLatin1Char('0'))) {
        set("PAEnteIta", L("Partita I.V.A. ") + *v);
        set("PAEnteDeu", L("Mwst. Nr. ") + *v);
    }
    // German first: the two languages change places
    if (germanFirst)
        for (report::Band* b : t.allBands()) {
            for (report::Component& c : b->components) {
                if (!c.name.endsWith(L("Ita")) && !c.name.contains(L("ITA")))
                    continue;
                QString twin = c.name;
                twin.replace(L("Ita"), L("Deu")).replace(L("ITA"), L("DEU"));
                for (report::Component& d : b->components)
                    if (d.name == twin) {
                        // Kept aside because the next line overwrites it. Only the corners are
                        // exchanged; each component keeps its own size.
                        const QPointF place = c.rect.topLeft();
                        c.rect.moveTopLeft(d.rect.topLeft());
                        d.rect.moveTopLeft(place);
                    }
            }
        }
}

// Closes what OnShow and PreparaDati opened. The queries themselves go later, with the form or
// with the modules that are its children.
void TFormStampaCalc::CloseData()
{
    Query->close();
    CISezionaliIVA->close();
    m_ivaPrints->CFTestata->close();
    CFLookup->close();
}

} // namespace corvan::expenditure
