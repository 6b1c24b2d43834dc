/*
 * Prints the journal of one year's payment or collection orders, with one form class serving both
 * sides. A TGiornaleSide holds what differs between them (names, captions, tables, stored
 * function, columns), and the form keeps a reference to it. OnShow goes through Abbandona into
 * YearChanged, which refills the ranges from the year's orders and the registers. PreparaDati then
 * turns the criteria into the arguments of the stored function and opens m_journal on its view,
 * and Pipelines hands that table to the report. The register queries belong to the general module
 * and are shared, so CloseData closes them and takes the side's filter off.
 */
#include "movements/FrmStampaGiornale.h"

#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "movements/DMGestGenerale.h"
#include "print/DataSetPipeline.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QGridLayout>
#include <QLabel>

namespace corvan::movements {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

TDMGestGenerale* General() { return TDMGestGenerale::instance(); }

// A look-up query of the general module back to its text of design, with `filter`, and open.
void Restrict(TCVOraQuery* q, const QString& filter)
{
    // Closed before its text and filter change, then opened again at the end, because YearChanged
    // goes on to test the chapters for rows and to pick first and last values from the restricted
    // sets.
    q->close();
    if (TDMGestGenerale* g = General())
        q->setSql(g->DefaultSql(q));
    q->setFilterSql(filter);
    q->open();
}

} // namespace

// The differences between the two journals, filled by position in the two functions below.
// Captions are stored untranslated, marked for the translation tools, and go through the form's
// own tr when they are shown.
struct TGiornaleSide {
    const char *formName, *ordersCaption, *ordersBox, *firstEdit, *lastEdit, *firstLink, *lastLink;
    const char *radioName, *radioCaption, *all;
    // the orders' table, number and the side of their chapters
    const char *orders, *number, *app;
    const char *templateName, *package, *function;
    bool sessionFirst;
    // "Abbandona" leaves the choice of paid orders as it is
    bool abandonKeepsPaid;
    // the journal's order and language columns, amounts and dates
    const char *order, *subject;
    // Columns of the journal handed to TypeColumns after the stored function has run.
    QStringList amounts, dates;
};

const TGiornaleSide& PaymentJournalSide()
{
    // Built at the first call and alive until the program ends, which is what lets the form keep a
    // plain reference. The values are matched to the members by position, and neighbours of the
    // same type can be swapped without a compile error, so a new member must be added at the same
    // place here and in CollectionJournalSide.
    static const TGiornaleSide side{"FormStampaGiornaleSpese", QT_TRANSLATE_NOOP("corvan::movements::TFormStampaGiornale", " Mandati "), "GBMandati",
                                    "CVEMandInizio", "CVEMandFine", "LblRevInizio", "LblRevFine", "CVRGPagati",
                                    QT_TRANSLATE_NOOP("corvan::movements::TFormStampaGiornale", " Pagati "),
                                    QT_TRANSLATE_NOOP("corvan::movements::TFormStampaGiornale", "Tutti"), "CFMANDATI", "NUMMAND", "S",
                                    "RptGiornaleSpese.rtm", "pkGestStampeSpese", "fnVWPrnGiornSpese", false, true, "NUMMAND;CAP;ART;UEB", "OGGETTO",
                                    {L("IMPMANDCOMP"), L("IMPMANDRES"), L("PAGATO"), L("RIMANENZA")}, {L("DTAMAND")}};
    return side;
}

const TGiornaleSide& CollectionJournalSide()
{
    static const TGiornaleSide side{"FormStampaGiornaleEntrate", QT_TRANSLATE_NOOP("corvan::movements::TFormStampaGiornale", "Reversali"),
                                    "GBReversali", "CVERevInizio", "CVERevFine", "CVERevInizioDa", "CVERevFineA", "CVRGIncassate",
                                    QT_TRANSLATE_NOOP("corvan::movements::TFormStampaGiornale", "Incassate"),
                                    QT_TRANSLATE_NOOP("corvan::movements::TFormStampaGiornale", "Tutte"), "CFREVERSALI", "NUMREV", "E",
                                    "RptGiornaleIncassi.rtm", "pkGestStampeEntrate", "fnVWGiornReversali", true, false, "NUMREV;DATAREV;UEB;CAP;ART",
                                    "OGGREVERSALE", {L("IMPREVRES"), L("IMPREVCOMP"), L("RISCOSSO"), L("RIMANENZA")}, {L("DATAREV")}};
    return side;
}

// Builds the criteria boxes from top to bottom and fills none of them; the values come with
// OnShow. The orders query and its source are borrowed from the caller: the form filters and
// closes the query but does not delete it.
TFormStampaGiornale::TFormStampaGiornale(const TGiornaleSide& side, TCVOraQuery* orders, TDataSource* ordersSource, QWidget* parent)
    : TSidePrintForm(side.formName, false, L(side.package), parent), m_side(side), m_orders(orders),
      m_ordersSource(ordersSource)
{
    UseTr(&TFormStampaGiornale::tr);
    // the main module's general table serves when it is on the body's session
    if (DMMain && DMMain->Stampe && DMMain->Stampe->session() == GeneralSession()) {
        m_journal = DMMain->Stampe;
    } else {
        // The form's own table has the form as parent and goes away with it, whereas the main
        // module's table outlives the dialog.
        m_journal = new TCVOraTable(GeneralSession(), QString(), this);
        m_journal->setObjectName(L("Stampe"));
    }
    TDMGestGenerale* g = General();
    TDataSource* chapters = g ? g->DSCfAnagraficaCapitoli : nullptr;
    TDataSource* units = g ? g->DsAnagraficaUeb : nullptr;

    QGridLayout* year = AddBox(QT_TR_NOOP("Esercizio"), "GBEsercizio");
    CVEEsercizio = AddEdit(year, 0, 0, "CVEEsercizio", 4, true);

    QGridLayout* box = AddBox(side.ordersCaption, side.ordersBox);
    // Pairs the order number with the edit and the subject with the label beside it. The year is
    // read when the link is clicked, so the look-up follows the year typed at that moment.
    const auto orderLookUp = [this](controls::TCVEdit* edit, QWidget* next) {
        table::TPar par;
        par.AddParam(CVEEsercizio->objectName(), L("ESER"), CVEEsercizio->GetText().trimmed(), L("IN"), true);
        Entry(par, edit, m_side.number);
        Entry(par, edit->ShowLabel(), "OGGETTO");
        LookUp(m_ordersSource, par, next);
    };
    // The link is made before the edit it serves. Its lambda reaches CVEOrdInizio through this at
    // the click, so it finds the pointer assigned on the next line; capturing the pointer by value
    // here would keep a null. The look-up lambda itself is copied, since the local one ends with
    // the constructor.
    AddLink(box, 0, 0, side.firstLink, QT_TR_NOOP("Da"), [=, this] { orderLookUp(CVEOrdInizio, CVEOrdFine); });
    CVEOrdInizio = AddEdit(box, 0, 1, side.firstEdit, 9, true, ordersSource, side.number);
    LblDesRevInizio = AddLabel(box, 0, 2, "LblDesRevInizio");
    AddLink(box, 1, 0, side.lastLink, QT_TR_NOOP("A"), [=, this] { orderLookUp(CVEOrdFine, CVEOrdInizio); });
    CVEOrdFine = AddEdit(box, 1, 1, side.lastEdit, 9, true, ordersSource, side.number);
    LblDesRevFine = AddLabel(box, 1, 2, "LblDesRevFine");
    box->setColumnStretch(2, 1);
    for (auto [e, l] : {std::pair{CVEOrdInizio, LblDesRevInizio}, std::pair{CVEOrdFine, LblDesRevFine}}) {
        e->SetShowLabel(l);
        e->ShowField = L("OGGETTO");
        // a typed number is checked by itself, not by reading the year's orders
        e->FastRevalidate = true;
    }

    QGridLayout* dates = AddBox(QT_TR_NOOP("Data"), "GBData");
    AddLabel(dates, 0, 0, "LblDataDa", QT_TR_NOOP("Da"));
    CVEDataInizio = new controls::TCVDBDateTime(dates->parentWidget());
    CVEDataInizio->setObjectName(L("CVEDataInizio"));
    dates->addWidget(CVEDataInizio, 0, 1);
    AddLabel(dates, 0, 2, "LblDataA", QT_TR_NOOP("A"));
    CVEDataFine = new controls::TCVDBDateTime(dates->parentWidget());
    CVEDataFine->setObjectName(L("CVEDataFine"));
    dates->addWidget(CVEDataFine, 0, 3);
    for (controls::TCVDBDateTime* d : {CVEDataInizio, CVEDataFine})
        d->SetMandatory(true);

    QGridLayout* chapter = AddBox(QT_TR_NOOP("Capitolo/Articolo"), "GBCapitolo");
    // One choice fills chapter and article together, so both ends of the range take a matching
    // pair from a single row of the register.
    const auto chapterLookUp = [this, chapters](controls::TCVEdit* cap, controls::TCVEdit* art, QWidget* next) {
        table::TPar par;
        Entry(par, cap, "CAP");
        Entry(par, art, "ART");
        LookUp(chapters, par, next);
    };
    AddLink(chapter, 0, 0, "CVECapitoloInizioDa", QT_TR_NOOP("Da"), [=, this] { chapterLookUp(CVECapitoloInizio, CVEArticoloInizio, CVECapitoloFine); });
    CVECapitoloInizio = AddEdit(chapter, 0, 1, "CVECapitoloInizio", 8, true, chapters, "CAP");
    CVEArticoloInizio = AddEdit(chapter, 0, 2, "CVEArticoloInizio", 3, true);
    AddLink(chapter, 1, 0, "CVECapitoloFineA", QT_TR_NOOP("A"), [=, this] { chapterLookUp(CVECapitoloFine, CVEArticoloFine, CVECapitoloInizio); });
    CVECapitoloFine = AddEdit(chapter, 1, 1, "CVECapitoloFine", 8, true, chapters, "CAP");
    CVEArticoloFine = AddEdit(chapter, 1, 2, "CVEArticoloFine", 3, true);
    // the first and last article of the register, whatever its chapter
    for (controls::TCVEdit* e : {CVEArticoloInizio, CVEArticoloFine}) {
        e->SetLookupSource(chapters);
        e->SetLookupField(L("ART"));
    }

    QGridLayout* ueb = AddBox(QT_TR_NOOP("Codice Bilancio"), "GBUeb");
    const auto uebLookUp = [this, units](controls::TCVEdit* edit, QWidget* next) {
        table::TPar par;
        Entry(par, edit, "UEB");
        LookUp(units, par, next);
    };
    AddLink(ueb, 0, 0, "CVEUebInizioDa", QT_TR_NOOP("Da"), [=, this] { uebLookUp(CVEUebInizio, CVEUebFine); });
    CVEUebInizio = AddEdit(ueb, 0, 1, "CVEUebInizio", 7, true, units, "UEB");
    AddLink(ueb, 1, 0, "CVEUebFineA", QT_TR_NOOP("A"), [=, this] { uebLookUp(CVEUebFine, CVEUebInizio); });
    CVEUebFine = AddEdit(ueb, 1, 1, "CVEUebFine", 7, true, units, "UEB");

    // The letters S, N and T go to the stored function as they are; the third caption changes with
    // the side, "Tutti" or "Tutte".
    CVRGPagati = AddRadio(side.radioCaption, side.radioName, {{QT_TR_NOOP("Sì"), "S"}, {QT_TR_NOOP("No"), "N"}, {side.all, "T"}});
    CBUtente = AddUserChoice();
    Criteria()->addStretch(1);

    // YearChanged overwrites the ranges, so it runs when the year was really edited. Merely
    // passing through the field must not throw away ranges the user has typed.
    connect(CVEEsercizio, &controls::TCVEdit::OnExit, this, [this] {
        if (CVEEsercizio->IsModified())
            YearChanged();
    });
}

// done is called here, while this class's overrides can still be reached; from the base class's
// destructor a virtual call would no longer arrive at them.
TFormStampaGiornale::~TFormStampaGiornale() { done(QDialog::Rejected); }

QString TFormStampaGiornale::TemplateName() const { return L(m_side.templateName); }

void TFormStampaGiornale::OnShow()
{
    Abbandona();
    // "Tutti" at the opening; "Abbandona" keeps the choice
    CVRGPagati->SetValue(L("T"));
}

void TFormStampaGiornale::Abbandona()
{
    // Emptied first, so that an option that is missing or not a number leaves the year blank. An
    // option of " 2024 " is trimmed, read as 2024 and written back as "2024".
    CVEEsercizio->SetText(QString());
    bool ok = false;
    const int year = print::PrintOptions().option(L("ESERCORSO")).value_or(QString()).trimmed().toInt(&ok);
    if (ok)
        CVEEsercizio->SetText(QString::number(year));
    if (!m_side.abandonKeepsPaid)
        CVRGPagati->SetValue(L("T"));
    // Called directly, because here the year is set by code and not by the user leaving the field.
    YearChanged();
}

// Restricts the registers first, then empties the criteria, then refills them. The order matters:
// first and last values are taken from the restricted registers, and a range the new year cannot
// fill must stay blank instead of showing the previous year's.
void TFormStampaGiornale::YearChanged()
{
    const int year = YearOf(CVEEsercizio);
    TDMGestGenerale* g = General();
    // Gives APP = 'S' for the payment orders and APP = 'E' for the collection orders.
    const QString app = QStringLiteral("APP = '%1'").arg(QLatin1Char(m_side.app[0]));
    if (g) {
        Restrict(g->CfAnagraficaCapitoli, app);
        Restrict(g->CfAnagraficaUeb, app);
    }
    for (controls::TCVEdit* e : {CVEOrdInizio, CVEOrdFine, CVECapitoloInizio, CVEArticoloInizio, CVECapitoloFine, CVEArticoloFine, CVEUebInizio,
                                 CVEUebFine})
        e->SetText(QString());
    CVEDataInizio->SetDate(QDate());
    CVEDataFine->SetDate(QDate());
    // the year's orders for the look-ups, read when one opens; the edges from the orders' table
    m_orders->close();
    m_orders->setFilterSql(L("ESER = :ESERSTAMPA"));
    m_orders->paramByName(L("ESERSTAMPA")).setValue(year);
    // Table and column names cannot be bound as parameters, so they come from the side's
    // constants, while the year is bound. For the payment orders this reads SELECT MIN(NUMMAND) AS
    // PRIMA, MAX(NUMMAND) AS ULTIMA FROM CFMANDATI WHERE ESER = :ESER.
    TCVOraQuery edges(GeneralSession(), QStringLiteral("SELECT MIN(%1) AS PRIMA, MAX(%1) AS ULTIMA FROM %2 WHERE ESER = :ESER")
                                            .arg(L(m_side.number), L(m_side.orders)));
    edges.paramByName(L("ESER")).setValue(year);
    edges.open();
    for (auto [edit, field] : {std::pair{CVEOrdInizio, "PRIMA"}, std::pair{CVEOrdFine, "ULTIMA"}}) {
        const TField* number = edges.fieldByName(L(field));
        // An aggregate without GROUP BY returns one row even for a year with no orders, with both
        // values null. That null is the sign of an empty year, and the edit then stays blank.
        if (number->isNull())
            continue;
        edit->SetText(QString::number(number->asInteger()));
        edit->Validate();
    }
    if (g && !g->CfAnagraficaCapitoli->isEmpty()) {
        CVECapitoloInizio->SelectFirstValue();
        CVEArticoloInizio->SelectFirstValue();
        CVECapitoloFine->SelectLastValue();
        CVEArticoloFine->SelectLastValue();
        CVEUebInizio->SelectFirstValue();
        CVEUebFine->SelectLastValue();
    }
    // Without a usable year the dates stay empty, and Check then refuses to go on.
    if (year > 0) {
        CVEDataInizio->SetDate(QDate(year, 1, 1));
        CVEDataFine->SetDate(QDate(year, 12, 31));
    }
}

bool TFormStampaGiornale::Check()
{
    // a date missing or a range reversed: nothing happens
    if (CVEDataInizio->IsEmpty() || CVEDataFine->IsEmpty() || CVEDataFine->Date() < CVEDataInizio->Date())
        return false;
    return table::CheckMandatoryEdits(this);
}

// Calls the stored function with the criteria, then opens the journal on the session's view. The
// arguments are matched by position, so their order is part of the contract with both packages.
bool TFormStampaGiornale::PreparaDati()
{
    QStringList args{CVEEsercizio->GetText(), CVEOrdInizio->GetText().trimmed(), CVEOrdFine->GetText().trimmed(), CVEDataInizio->GetText(),
                     CVEDataFine->GetText()};
    // Both chapters come first, then both articles, then both units, which is not the order of the
    // fields on the form.
    for (controls::TCVEdit* e : {CVECapitoloInizio, CVECapitoloFine, CVEArticoloInizio, CVEArticoloFine, CVEUebInizio, CVEUebFine})
        args << e->GetText().trimmed();
    args << CVRGPagati->GetValue();
    // the session code is the first argument of the collection orders' journal, the last but one of
    // the payment orders'
    if (m_side.sessionFirst)
        args.prepend(GetSessionCode());
    else
        args << GetSessionCode();
    // Year, two orders and two dates make 5, the six edits 11, the paid choice 12 and the session
    // code 13. Prepending or appending that code gives the same length, so on both sides this
    // marker has zero-based index 13, the number passed with m_journal below. Adding a criterion
    // means moving that index too.
    args << L("?");
    if (!CallPrintFunction(L(m_side.function), args, {13}, {m_journal}))
        return false;
    TypeColumns(m_journal, m_side.amounts, m_side.dates);
    QVariantHash user;
    QString byUser;
    // With no user chosen, condition and values both stay empty and the journal is not narrowed.
    // The key in the hash has to match the name of the placeholder.
    if (!ChosenUser().isNull()) {
        user.insert(L("IDRUTENTE"), ChosenUser());
        byUser = L("IDRUTENTE = :IDRUTENTE");
    }
    return OpenOnView(m_journal, Views().value(0), L(m_side.order), L(m_side.number), {L("DESANAGRCAP"), L(m_side.subject)}, byUser, user);
}

void TFormStampaGiornale::Adapt(report::ReportDefinition& t)
{
    // A template without this label is printed as it is.
    if (auto* year = t.component(L("LblEsercizio")))
        year->text = CVEEsercizio->GetText().trimmed();
}

bool TFormStampaGiornale::HasData() { return m_journal->active() && !m_journal->isEmpty(); }

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaGiornale::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    // Built over m_journal itself and not over a copy, so the table has to stay open while the
    // report reads it.
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBReport"), m_journal));
    return p;
}

void TFormStampaGiornale::CloseData()
{
    m_journal->close();
    m_orders->close();
    if (TDMGestGenerale* g = General()) {
        for (TCVOraQuery* q : {g->CfAnagraficaCapitoli, g->CfAnagraficaUeb}) {
            q->close();
            // The queries are shared through the general module; left in place, the filter would
            // hide the other side's chapters and units from their next user.
            q->setFilterSql(QString());
        }
    }
}

} // namespace corvan::movements
