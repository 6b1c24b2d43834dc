/*
 * Runs two print dialogs for assessments, a searchable list and a yearly ledger, on the shared
 * base TRevenueListPrintForm. Opening a form loads its look-up lists and resets the criteria; a
 * change of key or year narrows the lists again and clears what was typed. PreparaDati then passes
 * every criterion by position to a server function, and opens local tables on the views that call
 * names. The report reads those tables through named pipelines. Both forms also filter the chapter
 * and debtor queries of the one general module, so CloseData has to close them and take the
 * chapter filter off again.
 */
#include "revenue/FrmStampeAccertamenti.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "movements/DMGestGenerale.h"
#include "print/DataSetPipeline.h"
#include "revenue/RevenuePrintSupport.h"
#include "revenue/data/DMGestEntrata.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace corvan::revenue {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

movements::TDMGestGenerale* General() { return movements::TDMGestGenerale::instance(); }

std::unique_ptr<report::DataPipeline> Pipe(const char* name, TDataSet* set)
{
    return std::make_unique<report::DataSetPipeline>(L(name), set);
}

// Both forms type their tables from this one list, so a new amount column of either report belongs
// here.
const QStringList kAmounts{L("IMPINIACCTESTATA"), L("IMPDESTACCTESTATA"), L("IMPINIACC"), L("TOTVARIAZ"), L("TOTACC"), L("TOTREV"),
                           L("TOTRISC"),          L("DIFFACCREV"),        L("IMPINITESTTOT")};
const QStringList kDates{L("DATAACC")};

// The general module's query back to its text of design, with `filter` and the years bound.
void Restrict(TCVOraQuery* q, const QString& filter, const QVariantHash& values = {})
{
    // The query is closed before its text changes. The design text goes in first, then the filter,
    // and the values last, because the parameter names they are bound to appear only in the
    // filter.
    q->close();
    // Without the general module the text stays as it is and just the filter changes.
    if (movements::TDMGestGenerale* g = General())
        q->setSql(g->DefaultSql(q));
    q->setFilterSql(filter);
    for (auto v = values.constBegin(); v != values.constEnd(); ++v)
        q->paramByName(v.key()).setValue(v.value());
    q->open();
}

} // namespace

// --- TFormStampaElencoAcc ----------------------------------------------------------------------------

void TFormStampaElencoAcc::ShowForm(const QString& caption, const QString& user)
{
    // Called before the form exists, because the constructor and OnShow already rely on the
    // look-up queries.
    RestoreLookUps();
    RunOn<TFormStampaElencoAcc, TDMGestEntrata>(caption, user);
}

// Builds the criteria boxes and wires them; no list is read here. The look-up lists are opened in
// OnShow, so the look-up handlers count on the form having been shown first.
TFormStampaElencoAcc::TFormStampaElencoAcc(TDMGestEntrata* data, QWidget* parent)
    : TRevenueListPrintForm("FormStampaElencoAcc", true, parent), m_data(data)
{
    UseTr(&TFormStampaElencoAcc::tr);
    movements::TDMGestGenerale* g = General();
    // The general module may be absent. The chapter and debtor sources are then null, and the
    // edits and look-ups are built with that null.
    TDataSource* chapters = g ? g->DSCapitoliPeg : nullptr;
    CVRGRicerca = AddRadio(QT_TR_NOOP("Ricerca per "), "CVRGRicerca",
                           {{QT_TR_NOOP("Eser/Num"), "0"}, {QT_TR_NOOP("Eser/Cap"), "1"}, {QT_TR_NOOP("Debitore"), "2"}, {QT_TR_NOOP("UEB"), "3"},
                            {QT_TR_NOOP("Data"), "4"}});
    RgApp = AddRadio(QT_TR_NOOP("Entrata"), "RgApp", {{QT_TR_NOOP("Entrata"), "E"}});
    // A hidden group with a single choice, E, the same revenue value that the chapter filters
    // spell out as APP = 'E'.
    RgApp->setVisible(false);

    QGridLayout* years = AddBox(QT_TR_NOOP("Esercizio"), "GBEsercizio", &GBEsercizio);
    // The years offered come from m_data->Query, which OnShow fills. The second argument is the
    // edit passed on as the next one after a choice.
    const auto yearLookUp = [this](controls::TCVEdit* edit, QWidget* next) {
        table::TPar par;
        Entry(par, edit, "ESER");
        LookUp(m_data->DSQuery, par, next);
    };
    // The handler copies yearLookUp, which would otherwise die with the constructor, but reaches
    // the edits through this. They are read at the click, so it does not matter that the edit is
    // created on the following line.
    AddLink(years, 0, 0, "CVEEsercizioInizioDa", QT_TR_NOOP("Da"), [=, this] { yearLookUp(CVEEsercizioInizio, CVEEsercizioFine); });
    CVEEsercizioInizio = AddEdit(years, 0, 1, "CVEEsercizioInizio", 4, true);
    AddLink(years, 0, 2, "CVEEsercizioFineA", QT_TR_NOOP("A"), [=, this] { yearLookUp(CVEEsercizioFine, CVEEsercizioInizio); });
    CVEEsercizioFine = AddEdit(years, 0, 3, "CVEEsercizioFine", 4, true);

    QGridLayout* numbers = AddBox(QT_TR_NOOP("Accertamenti"), "GBAccertamenti", &GBAccertamenti);
    const auto numberLookUp = [this](controls::TCVEdit* edit, QWidget* next) {
        table::TPar par;
        Entry(par, edit, "NUMACC");
        // The label is asked of the edit when the link is clicked; the loop further down has
        // attached it by then.
        Entry(par, edit->ShowLabel(), "DESESTESA");
        LookUp(m_data->DSAccertamenti, par, next);
    };
    AddLink(numbers, 0, 0, "CVEDaAccDa", QT_TR_NOOP("Da"), [=, this] { numberLookUp(CVEDaAcc, CVEAAcc); });
    CVEDaAcc = AddEdit(numbers, 0, 1, "CVEDaAcc", 9, true, m_data->DSAccertamenti, "NUMACC");
    LblDesDaAcc = AddLabel(numbers, 0, 2, "LblDesDaAcc");
    AddLink(numbers, 1, 0, "CVEAAccA", QT_TR_NOOP("A"), [=, this] { numberLookUp(CVEAAcc, CVEDaAcc); });
    CVEAAcc = AddEdit(numbers, 1, 1, "CVEAAcc", 9, true, m_data->DSAccertamenti, "NUMACC");
    LblDesAAcc = AddLabel(numbers, 1, 2, "LblDesAAcc");
    numbers->setColumnStretch(2, 1);
    for (auto [e, l] : {std::pair{CVEDaAcc, LblDesDaAcc}, std::pair{CVEAAcc, LblDesAAcc}}) {
        e->SetShowLabel(l);
        e->ShowField = L("DESESTESA");
    }

    QGridLayout* chapter = AddBox(QT_TR_NOOP("Capitolo/Articolo"), "GBCapitolo", &GBCapitolo);
    AddLink(chapter, 0, 0, "CVECapitoloCap", QT_TR_NOOP("Cap"), [this, chapters] {
        table::TPar par;
        // A fixed condition with no edit behind it: the choice is limited to chapters whose APP is
        // E.
        par.AddParam(QString(), L("APP"), L("E"), L("IN"), true);
        Entry(par, CVECapitolo, "CAP");
        Entry(par, CVEArticolo, "ART");
        LookUp(chapters, par);
    });
    CVECapitolo = AddEdit(chapter, 0, 1, "CVECapitolo", 8, true, chapters, "CAP");
    CVEArticolo = AddEdit(chapter, 0, 2, "CVEArticolo", 3, true, chapters, "ART");
    // The article is exempt from its own validation; defaults() accordingly validates the chapter
    // alone.
    CVEArticolo->EnabledValidation = false;

    QGridLayout* debtor = AddBox(QT_TR_NOOP("Debitore"), "GBDebitore", &GBDebitore);
    AddLink(debtor, 0, 0, "CVEDebitoreCod", QT_TR_NOOP("Cod"), [this, g] {
        table::TPar par;
        Entry(par, CVEDebitore, "IDCREDDEB");
        LookUp(g ? g->DSAnagrDeb : nullptr, par);
    });
    CVEDebitore = AddEdit(debtor, 0, 1, "CVEDebitore", 9, true, g ? g->DSAnagrDeb : nullptr, "IDCREDDEB");
    LblDesDebitore = AddLabel(debtor, 0, 2, "LblDesDebitore");
    debtor->setColumnStretch(2, 1);
    CVEDebitore->SetShowLabel(LblDesDebitore);
    CVEDebitore->ShowField = L("DENOMINAZIONE");

    QGridLayout* ueb = AddBox(QT_TR_NOOP("UEB"), "GBUEB", &GBUEB);
    AddLink(ueb, 0, 0, "CVEUEBUeb", QT_TR_NOOP("Ueb"), [this, chapters] {
        table::TPar par;
        par.AddParam(QString(), L("APP"), L("E"), L("IN"), true);
        Entry(par, CVEUEB, "UEB");
        LookUp(chapters, par);
    });
    CVEUEB = AddEdit(ueb, 0, 1, "CVEUEB", 7, true, chapters, "UEB");

    QGridLayout* date = AddBox(QT_TR_NOOP("Data Iniziale"), "GBData", &GBData);
    DEData = new controls::TCVDBDateTime(date->parentWidget());
    DEData->setObjectName(L("DEData"));
    date->addWidget(DEData, 0, 0);

    CVRGPrenotato = AddRadio(QT_TR_NOOP(" Tipologia "), "CVRGPrenotato", {{QT_TR_NOOP("Aperti"), "A"}, {QT_TR_NOOP("Chiusi"), "C"}, {QT_TR_NOOP("Tutti"), "T"}});
    // Set once, here. Abbandona leaves this group alone, so a choice of open or closed assessments
    // survives a reset of the other criteria.
    CVRGPrenotato->SetValue(L("T"));
    Criteria()->addStretch(1);

    connect(CVRGRicerca, &controls::TCVRadioGroup::OnChange, this, [this] { KeyChanged(); });
    // KeyChanged clears every criterion of the search, so it must run only when the year was
    // really edited. Merely tabbing through the box keeps what was typed.
    for (controls::TCVEdit* e : {CVEEsercizioInizio, CVEEsercizioFine})
        connect(e, &controls::TCVEdit::OnExit, this, [this, e] {
            if (e->IsModified())
                KeyChanged();
        });
    ClosedAfterPrint({m_data->CFDettaglio, m_data->CFTestata});
}

// The dialog is ended here, while the object is still a TFormStampaElencoAcc. From the base
// destructor, virtual calls would no longer reach the overrides of this class.
TFormStampaElencoAcc::~TFormStampaElencoAcc() { done(QDialog::Rejected); }

QString TFormStampaElencoAcc::TemplateName() const { return L("RptElencoAccertamenti.rtm"); }

// Opens the look-up lists first and resets the criteria last, because the defaults are picked from
// the rows of those lists.
void TFormStampaElencoAcc::OnShow()
{
    if (movements::TDMGestGenerale* g = General()) {
        Restrict(g->CfCapitoliPeg, L("APP = 'E'"));
        g->CfAnagrDeb->open();
    }
    m_data->Query->close();
    // ESER is selected twice so that the look-up has an ID column besides the year; the copy is
    // then hidden, leaving one visible column.
    m_data->Query->setSql(L("SELECT ESER, ESER AS ID FROM VWFRMESERPEG ORDER BY ESER"));
    m_data->Query->open();
    if (TField* id = m_data->Query->findField(L("ID")))
        id->setVisible(false);
    CVRGRicerca->SetItemIndex(0);
    Abbandona();
}

// Back to the first key and the current year. KeyChanged at the end does the remaining clearing
// and fills in the defaults.
void TFormStampaElencoAcc::Abbandona()
{
    {
        // Moving the radio would fire OnChange and so KeyChanged, which would filter by the years
        // about to be replaced. With the signal blocked it runs once, after both years are set.
        const QSignalBlocker block(CVRGRicerca);
        CVRGRicerca->SetItemIndex(0);
    }
    for (controls::TCVEdit* e : {CVEEsercizioInizio, CVEEsercizioFine})
        e->SetText(QString());
    // If the option ESERCORSO is not a number, both years stay empty.
    bool ok = false;
    const int year = RevenueOption(L("ESERCORSO")).trimmed().toInt(&ok);
    if (ok)
        for (controls::TCVEdit* e : {CVEEsercizioInizio, CVEEsercizioFine})
            e->SetText(QString::number(year));
    KeyChanged();
}

// Bounds the assessments and the chapters by the two years, both ends included: from 2022 to 2024
// keeps 2022, 2023 and 2024. A start later than the end matches no row, and defaults() then finds
// the list of assessments empty.
void TFormStampaElencoAcc::restrictYears()
{
    const QVariantHash years{{L("ESERDA"), YearOf(CVEEsercizioInizio)}, {L("ESERA"), YearOf(CVEEsercizioFine)}};
    TCVOraQuery* q = m_data->CfAccertamenti;
    // Only the filter of this query is replaced, as its text belongs to the form's own module. The
    // chapters go through Restrict because their query is shared.
    q->close();
    q->setFilterSql(L("ESER >= :ESERDA AND ESER <= :ESERA"));
    for (auto v = years.constBegin(); v != years.constEnd(); ++v)
        q->paramByName(v.key()).setValue(v.value());
    q->open();
    if (movements::TDMGestGenerale* g = General())
        Restrict(g->CfCapitoliPeg, L("APP = 'E' AND ESER >= :ESERDA AND ESER <= :ESERA"), years);
}

// Control passes here after a new key, a changed year or a reset. The order matters: lists first,
// then the boxes, then the clearing, and the defaults last, since they are taken from the
// restricted lists and would be wiped by the clearing.
void TFormStampaElencoAcc::KeyChanged()
{
    const int key = CVRGRicerca->ItemIndex();
    // Keys 0 to 3 refresh the lists by the years, even 2 and 3, whose year box is disabled. The
    // search by date, key 4, leaves the lists as they were.
    if (key <= 3)
        restrictYears();
    // Key 1, for example, enables the years and the chapter and disables the other four boxes; key
    // 4 enables the date alone.
    const struct {
        QGroupBox* box;
        bool on;
    } boxes[] = {{GBEsercizio, key <= 1}, {GBAccertamenti, key == 0}, {GBCapitolo, key == 1}, {GBDebitore, key == 2}, {GBUEB, key == 3},
                 {GBData, key == 4}};
    for (const auto& b : boxes)
        b.box->setEnabled(b.on);
    // PreparaDati sends every edit whatever the key, so a value left in a disabled box would still
    // narrow the print. The years are kept, as they belong to the restriction just made.
    for (controls::TCVEdit* e : {CVEDaAcc, CVEAAcc, CVECapitolo, CVEArticolo, CVEDebitore, CVEUEB})
        e->SetText(QString());
    for (QLabel* l : {LblDesDaAcc, LblDesAAcc, LblDesDebitore})
        l->clear();
    DEData->SetDate(QDate());
    defaults();
}

// Proposes values for the enabled box alone; KeyChanged has emptied the others.
void TFormStampaElencoAcc::defaults()
{
    switch (CVRGRicerca->ItemIndex()) {
    case 0:
        // With no assessment in the years there is no first or last value to pick, so both ends
        // become 0. Otherwise the range runs from the first number to the last.
        if (m_data->CfAccertamenti->isEmpty()) {
            CVEDaAcc->SetText(L("0"));
            CVEAAcc->SetText(L("0"));
        } else {
            CVEDaAcc->SelectFirstValue();
            CVEAAcc->SelectLastValue();
        }
        CVEDaAcc->Validate();
        CVEAAcc->Validate();
        break;
    case 1:
        // Chapter and article are both filled before the chapter is validated, so that it is
        // checked with its article in place.
        CVECapitolo->SelectFirstValue();
        CVEArticolo->SelectFirstValue();
        CVECapitolo->Validate();
        break;
    case 2:
        CVEDebitore->SelectFirstValue();
        break;
    case 3:
        CVEUEB->SelectFirstValue();
        break;
    // Search by date: the start is 1 January of the first year, so 2024 proposes 1 January 2024.
    // Without a valid year the date stays empty, and Check refuses the print until one is entered.
    default: {
        const int year = YearOf(CVEEsercizioInizio);
        if (year > 0)
            DEData->SetDate(QDate(year, 1, 1));
        break;
    }
    }
}

bool TFormStampaElencoAcc::Check()
{
    // By date just the date control counts. KeyChanged has blanked the edits, so testing them here
    // would serve no purpose.
    if (CVRGRicerca->ItemIndex() == 4) {
        if (DEData->IsEmpty()) {
            ShowMsgDlg(Caption(), tr("Campi obbligatori non inseriti o errati"), IconWarning, BtnOk);
            return false;
        }
        return true;
    }
    return table::CheckMandatoryEdits(this);
}

// The arguments are positional. Counting from 0: the session is 0, the years 1 and 2, the numbers
// 3 and 4, the date 5, chapter, article, UEB and debtor 6 to 9, and the open or closed choice 10.
bool TFormStampaElencoAcc::PreparaDati()
{
    QStringList args{GetSessionCode()};
    for (controls::TCVEdit* e : {CVEEsercizioInizio, CVEEsercizioFine, CVEDaAcc, CVEAAcc})
        args << e->GetText().trimmed();
    args << DEData->GetText();
    for (controls::TCVEdit* e : {CVECapitolo, CVEArticolo, CVEUEB, CVEDebitore})
        args << e->GetText().trimmed();
    // The two question marks hold places 11 and 12, the very indexes given to CallPrintFunction.
    // An argument added before them shifts both, and the index list must follow.
    args << CVRGPrenotato->GetValue() << L("?") << L("?");
    if (!CallPrintFunction(L("fnVWAccertamenti"), args, {11, 12}, {m_data->CFDettaglio, m_data->CFTestata}))
        return false;
    // The column types are declared before either table is opened on its view.
    TypeColumns(m_data->CFTestata, kAmounts, kDates);
    TypeColumns(m_data->CFDettaglio, kAmounts, kDates, {L("CODSES"), L("RIGA"), L("IDACC"), L("ESER"), L("NUMACC"), L("IDCREDDEB")},
                {L("DEBITORE")});
    // View 1 holds the headers and view 0 the lines. The headers open first because the filter of
    // the lines names ESER and NUMACC, for which DSTestata is given as the source. If the headers
    // fail, the lines are not opened.
    return OpenOnView(m_data->CFTestata, Views().value(1), L("ESER;NUMACC"), L("ID"), {L("DESCDR"), L("DESANAGRCAP"), L("OGGETTO")}) &&
        OpenOnView(m_data->CFDettaglio, Views().value(0), L("ESER;NUMACC;RIGA"), L("RIGA"), {}, L("ESER = :ESER AND NUMACC = :NUMACC"), {},
                   m_data->DSTestata);
}

// The headers decide whether there is something to print. The test of active comes first, so a
// table left closed counts as no data.
bool TFormStampaElencoAcc::HasData() { return m_data->CFTestata->active() && !m_data->CFTestata->isEmpty(); }

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaElencoAcc::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(Pipe("DBTestata", m_data->CFTestata));
    p.push_back(Pipe("DBDettaglio", m_data->CFDettaglio));
    return p;
}

// The chapter query outlives this form, so its filter is emptied; otherwise the next user of the
// list would inherit the years chosen here.
void TFormStampaElencoAcc::CloseData()
{
    AfterPrint();
    m_data->Query->close();
    m_data->CfAccertamenti->close();
    if (movements::TDMGestGenerale* g = General()) {
        g->CfCapitoliPeg->close();
        g->CfCapitoliPeg->setFilterSql(QString());
        g->CfAnagrDeb->close();
    }
}

// --- TFormStampaMastroAcc ----------------------------------------------------------------------------

void TFormStampaMastroAcc::ShowForm(const QString& caption, const QString& user)
{
    RestoreLookUps();
    RunOn<TFormStampaMastroAcc, TDMGestEntrata>(caption, user);
}

// The cost centres come from a module obtained with Acquire; the destructor pairs it with Release.
// It has to be held before the body runs, because the cost centre edits are built on its data
// source.
TFormStampaMastroAcc::TFormStampaMastroAcc(TDMGestEntrata* data, QWidget* parent)
    : TRevenueListPrintForm("FormStampaMastroAcc", false, parent), m_data(data), m_tabBase(budget::TDMTabBase::Acquire())
{
    UseTr(&TFormStampaMastroAcc::tr);
    movements::TDMGestGenerale* g = General();
    TDataSource* chapters = g ? g->DSCapitoliPeg : nullptr;

    QGridLayout* year = AddBox(QT_TR_NOOP("Esercizio"), "GBEsercizio");
    CVEEsercizio = AddEdit(year, 0, 0, "CVEEsercizio", 4, true);

    QGridLayout* numbers = AddBox(QT_TR_NOOP(" Accertamenti "), "GBAccertamenti");
    const auto numberLookUp = [this](controls::TCVEdit* edit, QWidget* next) {
        table::TPar par;
        // The year is a fixed condition read at the click, so the numbers offered are those of the
        // year typed at that moment.
        par.AddParam(CVEEsercizio->objectName(), L("ESER"), CVEEsercizio->GetText().trimmed(), L("IN"), true);
        Entry(par, edit, "NUMACC");
        Entry(par, edit->ShowLabel(), "DESESTESA");
        LookUp(m_data->DSAccertamenti, par, next);
    };
    AddLink(numbers, 0, 0, "CVEDaAccDa", QT_TR_NOOP("Da"), [=, this] { numberLookUp(CVEDaAcc, CVEAAcc); });
    CVEDaAcc = AddEdit(numbers, 0, 1, "CVEDaAcc", 9, false, m_data->DSAccertamenti, "NUMACC");
    LblDesDaAcc = AddLabel(numbers, 0, 2, "LblDesDaAcc");
    AddLink(numbers, 1, 0, "CVEAAccA", QT_TR_NOOP("A"), [=, this] { numberLookUp(CVEAAcc, CVEDaAcc); });
    CVEAAcc = AddEdit(numbers, 1, 1, "CVEAAcc", 9, false, m_data->DSAccertamenti, "NUMACC");
    LblDesAAcc = AddLabel(numbers, 1, 2, "LblDesAAcc");
    numbers->setColumnStretch(2, 1);
    for (auto [e, l] : {std::pair{CVEDaAcc, LblDesDaAcc}, std::pair{CVEAAcc, LblDesAAcc}}) {
        e->SetShowLabel(l);
        e->ShowField = L("DESESTESA");
    }

    QGridLayout* dates = AddBox(QT_TR_NOOP(" Data Iniziale "), "GBData");
    AddLabel(dates, 0, 0, "LblDataDa", QT_TR_NOOP("Da"));
    DEData = new controls::TCVDBDateTime(dates->parentWidget());
    DEData->setObjectName(L("DEData"));
    dates->addWidget(DEData, 0, 1);
    AddLabel(dates, 0, 2, "LblDataA", QT_TR_NOOP("A"));
    DEDataFin = new controls::TCVDBDateTime(dates->parentWidget());
    DEDataFin->setObjectName(L("DEDataFin"));
    dates->addWidget(DEDataFin, 0, 3);

    // Shared by the chapter and UEB links: year and APP are fixed, and the entries say which edits
    // take part. The list is used up before the call returns and must not be kept, since its
    // elements live only as long as the call.
    const auto pegLookUp = [this, chapters](std::initializer_list<std::pair<controls::TCVEdit*, const char*>> entries) {
        table::TPar par;
        par.AddParam(CVEEsercizio->objectName(), L("ESER"), CVEEsercizio->GetText().trimmed(), L("IN"), true);
        par.AddParam(QString(), L("APP"), L("E"), L("IN"), true);
        for (const auto& [edit, field] : entries)
            Entry(par, edit, field);
        LookUp(chapters, par);
    };
    QGridLayout* chapter = AddBox(QT_TR_NOOP(" Capitolo/Articolo "), "GBCapitolo");
    AddLink(chapter, 0, 0, "CVECapitoloDa", QT_TR_NOOP("Da"), [=, this] { pegLookUp({{CVECapitolo, "CAP"}, {CVEArticolo, "ART"}}); });
    CVECapitolo = AddEdit(chapter, 0, 1, "CVECapitolo", 8, false, chapters, "CAP");
    CVEArticolo = AddEdit(chapter, 0, 2, "CVEArticolo", 3, false);
    AddLink(chapter, 1, 0, "CVECapFinA", QT_TR_NOOP("A"), [=, this] { pegLookUp({{CVECapFin, "CAP"}, {CVEArtFin, "ART"}}); });
    CVECapFin = AddEdit(chapter, 1, 1, "CVECapFin", 8, false, chapters, "CAP");
    CVEArtFin = AddEdit(chapter, 1, 2, "CVEArtFin", 3, false);

    QGridLayout* ueb = AddBox(QT_TR_NOOP(" Codice Bilancio "), "GBUEB");
    AddLink(ueb, 0, 0, "CVEUEBDa", QT_TR_NOOP("Da"), [=, this] { pegLookUp({{CVEUEB, "UEB"}}); });
    CVEUEB = AddEdit(ueb, 0, 1, "CVEUEB", 7, false, chapters, "UEB");
    AddLink(ueb, 1, 0, "CVEUebFinA", QT_TR_NOOP("A"), [=, this] { pegLookUp({{CVEUebFin, "UEB"}}); });
    CVEUebFin = AddEdit(ueb, 1, 1, "CVEUebFin", 7, false, chapters, "UEB");

    QGridLayout* debtor = AddBox(QT_TR_NOOP(" Debitore "), "GBDebitore");
    AddLink(debtor, 0, 0, "CVEDebitoreCod", QT_TR_NOOP("Cod"), [this, g] {
        table::TPar par;
        Entry(par, CVEDebitore, "IDCREDDEB");
        LookUp(g ? g->DSAnagrDeb : nullptr, par);
    });
    CVEDebitore = AddEdit(debtor, 0, 1, "CVEDebitore", 9, false, g ? g->DSAnagrDeb : nullptr, "IDCREDDEB");
    LblDesDebitore = AddLabel(debtor, 0, 2, "LblDesDebitore");
    debtor->setColumnStretch(2, 1);
    CVEDebitore->SetShowLabel(LblDesDebitore);
    CVEDebitore->ShowField = L("DENOMINAZIONE");

    QGridLayout* centres = AddBox(QT_TR_NOOP(" Centro di Costo "), "GBCentroCosto");
    const auto centreLookUp = [this](controls::TCVEdit* edit, QWidget* next) {
        table::TPar par;
        Entry(par, edit, "CODCDC");
        Entry(par, edit->ShowLabel(), "DESCDC");
        LookUp(m_tabBase->DsCentroCostoRicavo, par, next);
    };
    AddLink(centres, 0, 0, "CVECodCdcInizioDa", QT_TR_NOOP("Da"), [=, this] { centreLookUp(CVECodCdcInizio, CVECodCdcFine); });
    CVECodCdcInizio = AddEdit(centres, 0, 1, "CVECodCdcInizio", 0, false, m_tabBase->DsCentroCostoRicavo, "CODCDC");
    lblDesCDCInizio = AddLabel(centres, 0, 2, "lblDesCDCInizio");
    AddLink(centres, 1, 0, "CVECodCdcFineA", QT_TR_NOOP("A"), [=, this] { centreLookUp(CVECodCdcFine, CVECodCdcInizio); });
    CVECodCdcFine = AddEdit(centres, 1, 1, "CVECodCdcFine", 0, false, m_tabBase->DsCentroCostoRicavo, "CODCDC");
    lblDesCDCFine = AddLabel(centres, 1, 2, "lblDesCDCFine");
    centres->setColumnStretch(2, 1);
    for (auto [e, l] : {std::pair{CVECodCdcInizio, lblDesCDCInizio}, std::pair{CVECodCdcFine, lblDesCDCFine}}) {
        e->setMaxLength(9);
        e->SetShowLabel(l);
        e->ShowField = L("DESCDC");
    }

    QGridLayout* order = AddBox(QT_TR_NOOP("Ordinamento"), "GBOrdinamento");
    // Left empty here. OnShow fills it, so that the items come out in the language loaded at that
    // time.
    CBOrdinamento = new QComboBox(order->parentWidget());
    CBOrdinamento->setObjectName(L("CBOrdinamento"));
    order->addWidget(CBOrdinamento, 0, 0);
    Criteria()->addStretch(1);

    // YearChanged empties all the other criteria, hence the test that the year was really edited.
    connect(CVEEsercizio, &controls::TCVEdit::OnExit, this, [this] {
        if (CVEEsercizio->IsModified())
            YearChanged();
    });
    connect(DEDataFin, &QDateEdit::dateChanged, this, [this] { colourEndDate(); });
    retranslateUi();
    ClosedAfterPrint({m_data->CFTestata, m_data->CFTotali});
}

TFormStampaMastroAcc::~TFormStampaMastroAcc()
{
    // The dialog is ended before the module is released, because CloseData still closes the cost
    // centre query through m_tabBase.
    done(QDialog::Rejected);
    budget::TDMTabBase::Release();
}

QString TFormStampaMastroAcc::TemplateName() const { return L("RptMastroAccertamenti.rtm"); }

namespace {
// The items of "Ordinamento" and the order each gives.
const std::pair<const char*, const char*> kLedgerOrders[] = {{QT_TRANSLATE_NOOP("corvan::revenue::TFormStampaMastroAcc", "Eser./Numero"), "ESER;NUMACC"},
                                                             {QT_TRANSLATE_NOOP("corvan::revenue::TFormStampaMastroAcc", "Eser./Capitolo/Articolo"), "ESER;CAPART"},
                                                             {QT_TRANSLATE_NOOP("corvan::revenue::TFormStampaMastroAcc", "Debitore"), "IDCREDDEB"},
                                                             {QT_TRANSLATE_NOOP("corvan::revenue::TFormStampaMastroAcc", "UEB/Cod.Voce"), "UEBCODVOCE"},
                                                             {QT_TRANSLATE_NOOP("corvan::revenue::TFormStampaMastroAcc", "Data"), "DATAACC"}};
} // namespace

// Item 1 gives "ESER;CAPART;ID". With no item chosen the index is -1 and the order is empty.
QString TFormStampaMastroAcc::LedgerOrder() const
{
    const int i = CBOrdinamento->currentIndex();
    // the rows of one key keep the order they were written in
    return i >= 0 && i < int(std::size(kLedgerOrders)) ? L(kLedgerOrders[i].second) + L(";ID") : QString();
}

// Three states: no style of its own while disabled, pale yellow while enabled and empty, white
// once a date is in.
void TFormStampaMastroAcc::colourEndDate()
{
    if (!DEDataFin->isEnabled())
        DEDataFin->setStyleSheet(QString());
    else
        // $CFFFFF of the original is blue-green-red: a pale yellow
        DEDataFin->setStyleSheet(DEDataFin->IsEmpty() ? L("background-color: #FFFFCF") : L("background-color: #FFFFFF"));
}

// The lists are opened without a year here; Abbandona, at the end, narrows them through
// YearChanged.
void TFormStampaMastroAcc::OnShow()
{
    if (movements::TDMGestGenerale* g = General()) {
        Restrict(g->CfAnagrDeb, QString());
        Restrict(g->CfCapitoliPeg, L("APP = 'E'"));
    }
    m_data->CfAccertamenti->open();
    m_tabBase->CfCentroCostoRicavo->open();
    // the items in the language now loaded, the choice kept
    const int chosen = CBOrdinamento->currentIndex();
    // Clearing the box drops its index to -1, which is why the choice was saved first. On the
    // first showing there was none, and item 0 is taken.
    CBOrdinamento->clear();
    for (const auto& item : kLedgerOrders)
        CBOrdinamento->addItem(tr(item.first));
    CBOrdinamento->setCurrentIndex(chosen < 0 ? 0 : chosen);
    Abbandona();
}

// Resets the year and, through YearChanged, everything that depends on it. The chosen order is not
// touched.
void TFormStampaMastroAcc::Abbandona()
{
    CVEEsercizio->SetText(QString());
    bool ok = false;
    const int year = RevenueOption(L("ESERCORSO")).trimmed().toInt(&ok);
    if (ok)
        CVEEsercizio->SetText(QString::number(year));
    YearChanged();
}

// Reloads the lists for the year, clears the criteria and proposes the whole year. The numbers are
// selected last because they come from the query just reopened.
void TFormStampaMastroAcc::YearChanged()
{
    const int year = YearOf(CVEEsercizio);
    TCVOraQuery* q = m_data->CfAccertamenti;
    q->close();
    q->setFilterSql(L("ESER = :ESERSTAMPA"));
    q->paramByName(L("ESERSTAMPA")).setValue(year);
    q->open();
    // the year is four digits or nothing: the edits' own filter may spell it
    const QString filter = year > 0 ? L("ESER = %1").arg(year) : L("1 = 0");
    // For 2024 the edits get "ESER = 2024". Without a year they get "1 = 0", a condition no row
    // meets, rather than no filter at all, which would let in the numbers of every year.
    for (controls::TCVEdit* e : {CVEDaAcc, CVEAAcc, CVECapitolo, CVEArticolo, CVECapFin, CVEArtFin})
        e->Filter = filter;
    if (movements::TDMGestGenerale* g = General())
        Restrict(g->CfCapitoliPeg, L("APP = 'E' AND ESER = :ESERSTAMPA"), {{L("ESERSTAMPA"), year}});
    // A number or chapter typed for the former year may mean another row in the new one, so
    // nothing is carried over.
    for (controls::TCVEdit* e :
         {CVEDaAcc, CVEAAcc, CVECapitolo, CVEArticolo, CVECapFin, CVEArtFin, CVEUEB, CVEUebFin, CVEDebitore, CVECodCdcInizio, CVECodCdcFine})
        e->SetText(QString());
    for (QLabel* l : {LblDesDaAcc, LblDesAAcc, lblDesCDCInizio, lblDesCDCFine, LblDesDebitore})
        l->clear();
    DEData->SetDate(QDate());
    DEDataFin->SetDate(QDate());
    // dateChanged comes only when the date really changes, so the colour is set by hand for a date
    // that was already empty.
    colourEndDate();
    CVEDaAcc->SelectFirstValue();
    CVEAAcc->SelectLastValue();
}

bool TFormStampaMastroAcc::Check() { return table::CheckMandatoryEdits(this); }

// Positions from 0: session, year, the two numbers, the two dates at 4 and 5, then nine edits at 6
// to 14. Both chapters come before both articles, unlike the layout on screen, so the list must
// not be reordered to match the boxes.
bool TFormStampaMastroAcc::PreparaDati()
{
    QStringList args{GetSessionCode(), CVEEsercizio->GetText().trimmed(), CVEDaAcc->GetText().trimmed(), CVEAAcc->GetText().trimmed(),
                     DEData->GetText(), DEDataFin->GetText()};
    for (controls::TCVEdit* e : {CVECapitolo, CVECapFin, CVEArticolo, CVEArtFin, CVEUEB, CVEUebFin, CVEDebitore, CVECodCdcInizio, CVECodCdcFine})
        args << e->GetText().trimmed();
    // Places 15 and 16, as named in the call that follows.
    args << L("?") << L("?");
    // a refused call leaves the ledger closed: nothing is printed
    if (!CallPrintFunction(L("fnVWMastroAccertamenti"), args, {15, 16}, {m_data->CFTestata, m_data->CFTotali}))
        return false;
    for (TCVOraTable* t : {m_data->CFTestata, m_data->CFTotali})
        TypeColumns(t, kAmounts, kDates);
    // Here view 0 is the ledger and view 1 the totals. The user's order applies to the ledger
    // alone; the totals are opened without one.
    return OpenOnView(m_data->CFTestata, Views().value(0), LedgerOrder(), L("ID"), {L("DESANAGRCAP"), L("DESCDR"), L("OGGETTO"), L("OGGDETTAGLIO")}) &&
        OpenOnView(m_data->CFTotali, Views().value(1), QString(), L("IMPINITESTTOT"), {});
}

// Only the ledger is looked at: a row of totals without ledger rows does not make a print.
bool TFormStampaMastroAcc::HasData() { return m_data->CFTestata->active() && !m_data->CFTestata->isEmpty(); }

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaMastroAcc::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(Pipe("DBReport", m_data->CFTestata));
    p.push_back(Pipe("DBTotali", m_data->CFTotali));
    return p;
}

// Besides its own queries this gives back the shared ones: the chapter filter is emptied so that
// the year does not linger for other forms.
void TFormStampaMastroAcc::CloseData()
{
    AfterPrint();
    m_data->CfAccertamenti->close();
    m_tabBase->CfCentroCostoRicavo->close();
    if (movements::TDMGestGenerale* g = General()) {
        g->CfCapitoliPeg->close();
        g->CfCapitoliPeg->setFilterSql(QString());
        g->CfAnagrDeb->close();
    }
}

} // namespace corvan::revenue
