/*
 * Prints the ledger of a year at a reference date, for revenue or expenditure, over a range of
 * chapters or of budget codes. The chosen side filters the two registers behind the range edits,
 * so changing it reopens them and resets the ranges. A print validates the parameters, calls a
 * stored function that returns the names of a head and a detail view, opens a query on each, loads
 * the template for side and criterion, adapts it and runs it over both data sets. The layout
 * editor follows the same path and branches off just before the run, on the m_designer flag.
 */
#include "budget/preparation/FrmStampaMastri.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/TemplateEditor.h"
#include "platform/report/TemplateReader.h"
#include "print/FrmStampaTabBase.h"
#include "print/PersonalLayout.h"
#include "print/PrintClass.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

const char* const kCover = "CopStampaMastro.rtm";

// The amounts of the two views, read as cents.
const QStringList kChapterAmounts = {L("STANZINI"), L("VARIAZIONI"), L("ASSESTATO"), L("IMPIMPCAP"), L("DISPIMP"), L("IMPLIQCAP"),
                                     L("IMPMANDCAP"), L("DISPMAND"), L("RESCAPS"), L("ECONOMIAS"), L("RESLIQCAPS"), L("RESDISPLIQCAPS"),
                                     L("RESMANDCAPS"), L("RESDISPMANDCAPS")};
const QStringList kMovementAmounts = {L("IMPINIIMPTESTINIZ"), L("IMPSTORNOTEST"), L("IMPINIIMPTEST"), L("IMPINIIMPDETT"), L("TOTDETTIMP"),
                                      L("TOTSTORNIDETT"), L("ImpTestLiq"), L("DETTLIQ"), L("ImpTestMand"), L("DETTMAND"), L("ImpTestRev"),
                                      L("DETTREV")};
const QStringList kMovementDates = {L("DTAIMP"), L("DTAACC"), L("DTALIQ"), L("DtaMovDettLiq"), L("DtaAttoDettLiq"), L("DTAMAND"),
                                    L("DtaMovDettMand"), L("DtaAttoDettMand"), L("DTAREV"), L("DtaMovDettRev"), L("DtaAttoDettRev")};

// The condition on the side of a register: one of two fixed texts, never what was typed.
QString SideCondition(const QString& side) { return side == QLatin1String("E") ? L("APP = 'E'") : L("APP = 'S'"); }

// Creates a query on the budget session and hands its data source back through the reference. Both
// get owner as parent, so they are deleted with the form. The SQL may be empty at this point,
// since nothing opens until open() is called.
TCVOraQuery* Query(QObject* owner, const char* name, const QString& sql, TDataSource*& source)
{
    auto* q = new TCVOraQuery(BudgetSession(), sql, owner);
    q->setObjectName(L(name));
    source = new TDataSource(q, owner);
    return q;
}

// Column types of a query whose columns come from a view; the language columns first, since
// declaring them drops what was declared.
void Declare(TCVOraQuery* q, const QStringList& language, const QStringList& amounts, const QStringList& dates = {})
{
    // Called even with an empty list, so that the column types left by the previous print's view
    // are dropped before those of the new view are declared.
    q->setLanguageFields(language);
    for (const QString& a : amounts)
        q->setColumnType(a, FieldType::Amount);
    for (const QString& d : dates)
        q->setColumnType(d, FieldType::Date);
}

} // namespace

// Creates the queries before the edits, which take the data sources as look-up sources. No query
// is opened here: Inizializza opens the lists, and PreparaViste opens the two print queries.
TFormStampaMastri::TFormStampaMastri(QWidget* parent) : TBudgetPrintForm(L("FormStampaMastri"), parent)
{
    QEsercizi = Query(this, "QEsercizi", L("SELECT ESER FROM VWFRMESERPEG ORDER BY ESER"), DSEsercizi);
    // the chapter register itself: no form view of it is declared
    QCapitoliPeg = Query(
        this, "QCapitoliPeg", L("SELECT * FROM CFANAGRAFICACAPITOLI ORDER BY APP, CAP, ART"), DSCapitoliPeg);
    QCapitoliPeg->setMultiLanguageFields({L("DESANAGRCAP")});
    CfAnagraficaUeb = Query(
        this, "CfAnagraficaUeb", L("SELECT * FROM VWFRMCFANAGRAFICAUEB ORDER BY APP, UEB"), DsAnagraficaUeb);
    CfAnagraficaUeb->setMultiLanguageFields({L("DESUEB")});
    // Head and detail start without SQL because their view names are known only after the stored
    // function has run; PreparaViste sets the text anew for each print.
    CFTestata1 = Query(this, "CFTestata1", QString(), DSTestata);
    CfDettaglio1 = Query(this, "CfDettaglio1", QString(), DSDettaglio);

    auto* top = new QHBoxLayout;
    auto* yearBox = TrCaption(new QGroupBox(this), QT_TR_NOOP("Esercizio"), tr);
    EdtEsercizi = new controls::TCVDBLookupCombo(yearBox);
    EdtEsercizi->setObjectName(L("EdtEsercizi"));
    EdtEsercizi->SetLookupField(L("ESER"));
    EdtEsercizi->SetLookupTable(DSEsercizi);
    EdtEsercizi->SetMandatory(true);
    (new QVBoxLayout(yearBox))->addWidget(EdtEsercizi);
    top->addWidget(yearBox);
    auto* dateBox = new QWidget(this);
    auto* dateRow = new QVBoxLayout(dateBox);
    auto* dateLabel = TrCaption(new QLabel(dateBox), QT_TR_NOOP("Data di riferimento "), tr);
    EdtData = new controls::TCVDBDateTime(dateBox);
    EdtData->setObjectName(L("EdtData"));
    EdtData->SetEpoch(1950);
    EdtData->SetMandatory(true);
    dateLabel->setBuddy(EdtData);
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(EdtData);
    top->addWidget(dateBox);
    Parametri->addLayout(top);

    // Makes a radio group with one column per value. The items are created blank because
    // retranslateUi writes the captions, while Values holds the language-independent codes that
    // GetValue returns.
    auto radio = [this](const char* name, const QStringList& values, int selected) {
        auto* g = new controls::TCVRadioGroup(this);
        g->setObjectName(L(name));
        QStringList blanks;
        for (int i = 0; i < values.size(); ++i)
            blanks << QString();
        g->SetItems(blanks);
        g->Values = values;
        g->SetColumns(int(values.size()));
        g->SetItemIndex(selected);
        return g;
    };
    RGApp = radio("RGApp", {L("E"), L("S")}, 0);
    RGParam = radio("RGParam", {L("CAP;ART"), L("UEB")}, 0);
    // Index 2 is "E", both kinds of chapter, so a print starts without restriction. This "E" has
    // nothing to do with the "E" of RGApp, which means revenue.
    RGTipo = radio("RGTipo", {L("S"), L("N"), L("E")}, 2);
    auto* choices = new QHBoxLayout;
    choices->addWidget(RGApp);
    choices->addWidget(RGParam);
    Parametri->addLayout(choices);
    Parametri->addWidget(RGTipo);

    auto edit = [](QWidget* parent, const char* name, TDataSource* source, const char* field, const char* mask, int length) {
        auto* e = new controls::TCVEdit(parent);
        e->setObjectName(L(name));
        e->SetLookupSource(source);
        e->SetLookupField(L(field));
        e->SetEditMask(L(mask));
        e->setMaxLength(length);
        e->SetMandatory(true);
        e->EnabledValidation = true;
        return e;
    };
    GBCapitolo = TrCaption(new QGroupBox(this), QT_TR_NOOP("Capitolo"), tr);
    GBCapitolo->setObjectName(L("GBCapitolo"));
    {
        auto* g = new QGridLayout(GBCapitolo);
        // Builds one end of the chapter range: link, chapter, article and description. The widgets
        // are returned through the references, so the same code fills the start members in row 0
        // and the end members in row 1.
        auto row = [&](int r, QPushButton*& link, const char* linkName, const char* caption, controls::TCVEdit*& cap, const char* capName,
                       controls::TCVEdit*& art, const char* artName, QLabel*& des, const char* desName) {
            link = LookUpLink(GBCapitolo, linkName, caption, tr);
            cap = edit(GBCapitolo, capName, DSCapitoliPeg, "CAP", "99999999", 8);
            cap->SetValidateOnChange(true);
            art = edit(GBCapitolo, artName, DSCapitoliPeg, "ART", "999", 3);
            art->SetValidateOnChange(true);
            // An article number is meaningful only within its chapter, so the article edit is tied
            // to the chapter edit of its own row. The description hangs on the article because
            // chapter and article together identify the register row.
            art->SetMasterEdit(cap);
            des = new QLabel(GBCapitolo);
            des->setObjectName(L(desName));
            art->SetShowLabel(des);
            art->ShowField = L("DESANAGRCAP");
            g->addWidget(link, r, 0);
            g->addWidget(cap, r, 1);
            g->addWidget(new QLabel(L("/"), GBCapitolo), r, 2);
            g->addWidget(art, r, 3);
            g->addWidget(des, r, 4);
        };
        row(0, LblCapInizio, "LblCapInizio", QT_TR_NOOP("Da"), CVECapitoloInizio, "CVECapitoloInizio", CVEArticoloInizio, "CVEArticoloInizio",
            LblDesCapInizio, "LblDesCapInizio");
        row(1, LblCapFine, "LblCapFine", QT_TR_NOOP("A"), CVECapitoloFine, "CVECapitoloFine", CVEArticoloFine, "CVEArticoloFine", LblDesCapFine,
            "LblDesCapFine");
        g->setColumnStretch(4, 1);
    }
    Parametri->addWidget(GBCapitolo);
    GBUeb = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Codice di Bilancio "), tr);
    GBUeb->setObjectName(L("GBUeb"));
    {
        auto* g = new QGridLayout(GBUeb);
        LblUebInizio = LookUpLink(GBUeb, "LblUebInizio", QT_TR_NOOP("Da"), tr);
        LblUebFine = LookUpLink(GBUeb, "LblUebFine", QT_TR_NOOP("A"), tr);
        CVEUEBInizio = edit(GBUeb, "CVEUEBInizio", DsAnagraficaUeb, "UEB", "9999999", 7);
        CVEUEBFine = edit(GBUeb, "CVEUEBFine", DsAnagraficaUeb, "UEB", "9999999", 7);
        for (controls::TCVEdit* e : {CVEUEBInizio, CVEUEBFine})
            e->SetValidateOnExit(true);
        g->addWidget(LblUebInizio, 0, 0);
        g->addWidget(CVEUEBInizio, 0, 1);
        g->addWidget(LblUebFine, 1, 0);
        g->addWidget(CVEUEBFine, 1, 1);
        g->setColumnStretch(2, 1);
    }
    Parametri->addWidget(GBUeb);
    Parametri->addStretch();

    BtnStampaAnteprima = AggiungiCopertina();

    connect(LblCapInizio, &QPushButton::clicked, this, [this] { lookUp(false, false); });
    connect(LblCapFine, &QPushButton::clicked, this, [this] { lookUp(false, true); });
    connect(LblUebInizio, &QPushButton::clicked, this, [this] { lookUp(true, false); });
    connect(LblUebFine, &QPushButton::clicked, this, [this] { lookUp(true, true); });
    for (int i = 0; i < 2; ++i) {
        // Switching a radio button toggles two of them, one off and one on. Reacting only to the
        // one going on runs the handler once per change, not twice.
        connect(RGApp->ItemButton(i), &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RGAppChange();
        });
        connect(RGParam->ItemButton(i), &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RGParamChange();
        });
    }
    connect(EdtEsercizi, &controls::TCVDBLookupCombo::OnChange, this, [this] { EdtEserciziExit(); });
    connect(BtnStampaAnteprima, &QPushButton::clicked, this, [this] { StampaCopertina(); });
    // Must come before the connect below: it removes every connection from this click to this
    // form, and would remove the new one too if the lines were swapped. The click then goes only
    // through ModificaReportMastro, which checks the parameters first.
    disconnect(BtnModReport, &QPushButton::clicked, this, nullptr);
    connect(BtnModReport, &QPushButton::clicked, this, [this] { ModificaReportMastro(); });
    // Comes last because it writes to the radio buttons and the cover button, which have to exist
    // by now. Called from a constructor, it runs this class's version.
    retranslateUi();
}

TFormStampaMastri::~TFormStampaMastri() = default;

// The reference date is set here and not in Inizializza, so Abbandona, which calls only the
// latter, keeps the date the user has chosen.
void TFormStampaMastri::ShowForm(const QString& caption, const QString& user)
{
    TFormStampaMastri form;
    form.Setup(caption, user);
    form.EdtData->SetDate(CurrentWorkDate());
    form.Inizializza();
    form.exec();
}

// The order matters: the year list opens, the year is selected, the registers open for the chosen
// side, and only then can the ranges take their first and last values. With no ESERCORSO option
// the year is blank, EdtEserciziExit returns at once, and on a first run the ranges become "0"
// because the registers are still closed.
void TFormStampaMastri::Inizializza()
{
    QEsercizi->close();
    QEsercizi->open();
    EdtEsercizi->SetLookupValue(print::PrintOptions().option(L("ESERCORSO")).value_or(QString()).trimmed());
    EdtEserciziExit();
    ImpostaIntervalli();
    RGParamChange();
}

// the choices stay; the year and the ranges start again
void TFormStampaMastri::Abbandona() { Inizializza(); }

// Reopens both registers with the condition of the chosen side. A blank year leaves them as they
// are. The ranges are not touched here, so a new year alone keeps what was typed; callers that
// want them reset call ImpostaIntervalli afterwards.
void TFormStampaMastri::EdtEserciziExit()
{
    if (EdtEsercizi->LookupValue().trimmed().isEmpty())
        return;
    const QString side = SideCondition(Appartenenza());
    for (TCVOraQuery* q : {QCapitoliPeg, CfAnagraficaUeb}) {
        q->close();
        q->setFilterSql(side);
        q->open();
    }
}

void TFormStampaMastri::ImpostaIntervalli()
{
    // each edit with whether it takes the last value; the article follows its chapter, so the chapter goes first
    using Ends = std::initializer_list<std::pair<controls::TCVEdit*, bool>>;
    const auto fill = [](TCVOraQuery* q, Ends edits) {
        // A closed register counts as empty. Its edits then get "0" in place of a first or last
        // value, followed by an explicit Validate because the text was set by code.
        const bool empty = !q->active() || q->isEmpty();
        for (const auto& [e, last] : edits) {
            if (empty) {
                e->SetText(L("0"));
                e->Validate();
            } else if (last) {
                e->SelectLastValue();
            } else {
                e->SelectFirstValue();
            }
        }
    };
    fill(QCapitoliPeg, {{CVECapitoloInizio, false}, {CVEArticoloInizio, false}, {CVECapitoloFine, true}, {CVEArticoloFine, true}});
    fill(CfAnagraficaUeb, {{CVEUEBInizio, false}, {CVEUEBFine, true}});
}

// Enables only the range of the chosen criterion. The template name depends on that criterion, so
// the state of the custom copy is refreshed too.
void TFormStampaMastri::RGParamChange()
{
    GBCapitolo->setEnabled(!PerUeb());
    GBUeb->setEnabled(PerUeb());
    RefreshCustom();
}

void TFormStampaMastri::RGAppChange()
{
    // The registers have to be reopened for the new side before the ranges are read, otherwise the
    // ends would still come from the other side.
    EdtEserciziExit();
    ImpostaIntervalli();
    RefreshCustom();
}

bool TFormStampaMastri::PerUeb() const { return RGParam->ItemIndex() == 1; }

QString TFormStampaMastri::Appartenenza() const { return RGApp->ItemIndex() == 0 ? L("E") : L("S"); }

// Joins criterion and side into one of four names: chapters with revenue give RptMastroCAPE.rtm,
// budget codes with expenditure give RptMastroUEBS.rtm.
QString TFormStampaMastri::TemplateName() const
{
    return L("RptMastro") + (PerUeb() ? L("UEB") : L("CAP")) + Appartenenza() + L(".rtm");
}

QString TFormStampaMastri::Titolo() const
{
    // the print's words follow the language of the print, not the user's
    const bool german = PrintLanguage() == QLatin1Char('1');
    const bool revenue = Appartenenza() == QLatin1String("E");
    const QString title = german ? (revenue ? L("HAUPTBUCH EINNAHMEN ") : L("HAUPTBUCH AUSGABEN "))
                                 : (revenue ? L("MASTRO ENTRATA ") : L("MASTRO SPESA "));
    // The title texts end in a blank, so the year follows directly, as in "MASTRO SPESA " plus the
    // year.
    return title + EdtEsercizi->LookupValue().trimmed();
}

bool TFormStampaMastri::ControllaParametri()
{
    // the year and the date first: the range edits name themselves in the check's box
    if (EdtEsercizi->LookupValue().trimmed().isEmpty()) {
        table::ShowMandatoryMissing(windowTitle(), EdtEsercizi);
        return false;
    }
    if (!EdtData->Date().isValid()) {
        table::ShowMandatoryMissing(windowTitle(), EdtData);
        return false;
    }
    return table::CheckMandatoryEdits(this);
}

// Raises m_designer around the base class's edit command, so that InviaStampa opens the editor
// when it runs with the flag set. The flag has to be lowered again straight afterwards, or the
// next ordinary print would open the editor too. The last call restores the enabled ranges and
// refreshes the custom copy's state.
void TFormStampaMastri::ModificaReportMastro()
{
    if (!ControllaParametri())
        return;
    m_designer = true;
    ModificaReport();
    m_designer = false;
    RGParamChange();
}

// Has the server build the views for the current parameters and opens the two print queries on
// them. Returns false, with both queries closed, when the call fails or a returned name is not
// usable.
bool TFormStampaMastri::PreparaViste()
{
    const bool ueb = PerUeb();
    const bool revenue = Appartenenza() == QLatin1String("E");
    // Gives an empty argument for the criterion not in use: by budget code, positions 2 to 5 go
    // out empty and 6 and 7 carry the codes; by chapter it is the reverse. Text left in the
    // disabled range therefore never narrows the print.
    const auto slot = [](controls::TCVEdit* e, bool on) { return on ? e->GetText().trimmed() : QString(); };
    QStringList args{Appartenenza(),
                     EdtEsercizi->LookupValue().trimmed(),
                     slot(CVECapitoloInizio, !ueb),
                     slot(CVECapitoloFine, !ueb),
                     slot(CVEArticoloInizio, !ueb),
                     slot(CVEArticoloFine, !ueb),
                     slot(CVEUEBInizio, ueb),
                     slot(CVEUEBFine, ueb),
                     RGTipo->GetValue(),
                     EdtData->GetText(),
                     GetSessionCode(),
                     L("?"),
                     L("?")};
    // Closed before the call because their SQL still names the views of the previous print.
    CFTestata1->close();
    CfDettaglio1->close();
    if (!CallStoredFunction(BudgetProc(), L("pkControlli"), L("fnVWMastro"), args))
        return false;
    // The call replaces the two "?" at positions 11 and 12 with the view names. An object name
    // cannot be a bind variable, so it has to be joined into the SQL text below, hence the
    // identifier check.
    const QString head = args.value(11).trimmed(), detail = args.value(12).trimmed();
    // an empty or odd view name never reaches a query
    if (!IsSqlIdentifier(head) || !IsSqlIdentifier(detail))
        return false;
    const bool bilingual = InstallazioneBilingue();
    // Stays empty in a one-language installation. In a bilingual one, budget codes with revenue
    // give DESTIT, DESCAT, DESRISORSA and then DESANAGRCAP, while chapters give DESANAGRCAP alone.
    QStringList headLanguage;
    if (bilingual) {
        if (!ueb)
            headLanguage = {L("DESANAGRCAP")};
        else if (revenue)
            headLanguage = {L("DESTIT"), L("DESCAT"), L("DESRISORSA")};
        else
            headLanguage = {L("DESTIT"), L("DESFNZ"), L("DESSER"), L("DESINT")};
    }
    // the chapter's description in every layout, the classification's in the budget code's ones
    if (bilingual && ueb)
        headLanguage << L("DESANAGRCAP");
    CFTestata1->setSql(L("select * from ") + head + (ueb ? L(" order by UEB, CAP, ART") : L(" order by CAP, ART")));
    Declare(CFTestata1, headLanguage, kChapterAmounts);
    CFTestata1->open();

    QStringList detailLanguage;
    if (bilingual) {
        detailLanguage = revenue ? QStringList{L("DESCDR"), L("DESANAGRCAP"), L("DESTIT"), L("DESCAT"), L("DESRIS"), L("OGGETTO"), L("ATTO"),
                                               L("OGGDETTAGLIO"), L("OGGETTOREV")}
                                 : QStringList{L("DESCDR"), L("DESANAGRCAP"), L("DESTIT"), L("DESFNZ"), L("DESSER"), L("DESINT"), L("OGGETTO"),
                                               L("ATTO"), L("OGGDETTAGLIO"), L("OGGETTOMAND")};
    }
    // The deeper sort keys follow the nesting of the movement bands, which differs by side:
    // revenue has two levels of document with their details, expenditure three.
    const QString levels = revenue ? L("NUMCDR,CODRESP,IDACC,NUMDETTACC,IDREV,NUMDETTREV")
                                   : L("NUMCDR,CODRESP,IDIMP,NUMDETTIMP,IDLIQ,NUMDETTLIQ,IDMAND,NUMDETTMAND");
    // The detail starts with the same keys as the head, UEB,CAP,ART or CAP,ART, so both data sets
    // run through the chapters in the same order. By chapter, UEB comes third, after the keys they
    // share.
    CfDettaglio1->setSql(L("select * from ") + detail + L(" order by ") + (ueb ? L("UEB,CAP,ART,") : L("CAP,ART,UEB,")) + levels);
    Declare(CfDettaglio1, detailLanguage, kMovementAmounts, kMovementDates);
    CfDettaglio1->open();
    return true;
}

// Fills the loaded layout with arms, heading, title, band visibility and currency format. Each
// component is looked up by name and skipped when absent, so a layout without it still prints.
// InviaStampa applies it to the report it loads, and the editor's preview to each definition it
// prepares.
void TFormStampaMastri::Veste(report::ReportDefinition& report) const
{
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    if (auto* c = report.component(L("StemmaComune")))
        print::CaricaStemma(options, *c);
    if (auto* c = report.component(L("LabelComune")))
        c->text = print::GetIntestazioneEnteLingue(options, false, &menu).value(0);
    if (auto* c = report.component(L("Intestazione")))
        c->text = Titolo();
    ImpostaBande(report);
    print::ApplicaFormatoValuta(report);
}

void TFormStampaMastri::ImpostaBande(report::ReportDefinition& report) const
{
    const QString tipo = RGTipo->GetValue();
    report::Component* sub = report.component(L("SubMovimenti"));
    if (sub && sub->sub) {
        // With "N", chapters without movements, the movement bands are hidden, since they would
        // have nothing to show. "S" and "E" show them. Visibility is set both ways, so the choice
        // wins over whatever the template stored.
        for (const char* name : {"TestataImpAcc", "DettaglioImpAcc", "TestataLiq", "DettaglioLiq", "TestataMandRev"})
            if (report::Group* g = sub->sub->group(L(name)))
                g->header.visible = tipo != QLatin1String("N");
        // the order rows are the sub-report's own detail
        if (sub->sub->detail)
            sub->sub->detail->visible = tipo != QLatin1String("N");
    }
    // Only "S" starts a new page for each group; "N" and "E" let the groups follow one another,
    // overriding the template's own setting.
    if (report::Group* g = report.group(L("GruppoUebCap")))
        g->newPage = tipo == QLatin1String("S");
}

// Runs the print from check to output, or opens the editor when m_designer is set. True means that
// the document was accepted by InviaDocumento or that the editor was opened; every failure before
// that returns false.
bool TFormStampaMastri::InviaStampa()
{
    if (!ControllaParametri())
        return false;
    forms::ShowWaitFrame(fcStatusBarDown, 2);
    // The two local guards cover every return below. They are destroyed in reverse order, so the
    // queries close first and the wait frame goes last; the pipelines, declared further down, are
    // gone before their queries close.
    struct Hide {
        ~Hide() { forms::HideWaitFrame(); }
    } hide;
    struct Close {
        TCVOraQuery *a, *b;
        ~Close()
        {
            a->close();
            b->close();
        }
    } close{CFTestata1, CfDettaglio1};
    if (!PreparaViste())
        return false;
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    const bool custom = UsaCopiaPersonale();
    const QString path = print::TemplatePath(options, TemplateName(), &menu, false, custom);
    // An empty path means that no template was found. It becomes a failed result carrying the
    // explanatory text, so a missing template and an unreadable one share the error branch below.
    report::TemplateResult t = path.isEmpty()
        ? report::TemplateResult{nullptr, print::TemplateNotFoundText(options, TemplateName(), &menu, false, custom)}
        : report::loadTemplate(path);
    if (!t) {
        // Hidden by hand before the message box, which would otherwise wait for an answer with the
        // frame still up. The guard hides it once more on return.
        forms::HideWaitFrame();
        ShowMsgDlg(windowTitle(), t.error, IconError, BtnOk);
        return false;
    }
    Veste(*t.report);
    forms::HideWaitFrame();
    // Tested only after the template has loaded, because the message box takes its caption from
    // the report's title. An empty detail does not stop the print: chapters without movements are
    // a valid result.
    if (CFTestata1->isEmpty()) {
        ShowMsgDlg(t.report->title, tr("Dati non trovati"), IconWarning, BtnOk);
        return false;
    }
    report::DataSetPipeline heads(L("DBTestata"), CFTestata1), rows(L("DBDettaglio"), CfDettaglio1);
    // The editor receives the same open data sets as the print. They are local to this call, so
    // the preview can use them only until it returns. Its prepare callback applies Veste again
    // because the editor works on a definition of its own, not on the one loaded above.
    if (m_designer) {
        // the editor opens the custom copy when there is one and writes only that
        report::TemplatePreviewData preview;
        preview.pipelines = {&heads, &rows};
        preview.prepare = [this](report::ReportDefinition& r) { Veste(r); };
        print::EditPersonalLayout(windowTitle(), options, TemplateName(), PrintLanguage(), this, preview);
        return true;
    }
    report::ReportRunner runner(t.report);
    runner.setPipeline(&heads);
    runner.setPipeline(&rows);
    const report::RunResult r = runner.run();
    if (!r) {
        ShowMsgDlg(windowTitle(), r.error, IconError, BtnOk);
        return false;
    }
    return InviaDocumento(r.document);
}

// Needs neither the views nor a parameter check: it reads only the work date, the year and the
// side, so it can be printed before the ledger. A blank year leaves its field empty.
bool TFormStampaMastri::StampaCopertina()
{
    const bool german = PrintLanguage() == QLatin1Char('1');
    const bool revenue = Appartenenza() == QLatin1String("E");
    return InviaCopertina(L(kCover), {{L("ppLblDtaLavoro"), CurrentWorkDate().toString(L("dd/MM/yyyy"))},
                                      {L("ppEser"), EdtEsercizi->LookupValue().trimmed()},
                                      {L("ppTitolo"), german ? L("Hauptbuch ") + (revenue ? L("Einnahmen") : L("Ausgaben"))
                                                             : L("Mastro ") + (revenue ? L("Entrata") : L("Spesa"))}});
}

// Opens the look-up for one end of a range, ueb choosing the register and end the upper limit. The
// parameters carry the widgets' object names and the current texts, and are marked "OUT" so that
// the chosen row comes back into those widgets. The register is already filtered, so only rows of
// the current side are offered.
void TFormStampaMastri::lookUp(bool ueb, bool end)
{
    table::TPar par;
    QWidget* next = nullptr;
    TDataSource* source = nullptr;
    if (ueb) {
        controls::TCVEdit* e = end ? CVEUEBFine : CVEUEBInizio;
        par.AddParam(e->objectName(), L("UEB"), e->GetText().trimmed(), L("OUT"));
        next = end ? CVEUEBInizio : CVEUEBFine;
        source = DsAnagraficaUeb;
    } else {
        controls::TCVEdit* cap = end ? CVECapitoloFine : CVECapitoloInizio;
        controls::TCVEdit* art = end ? CVEArticoloFine : CVEArticoloInizio;
        QLabel* des = end ? LblDesCapFine : LblDesCapInizio;
        par.AddParam(cap->objectName(), L("CAP"), cap->GetText().trimmed(), L("OUT"));
        par.AddParam(art->objectName(), L("ART"), art->GetText().trimmed(), L("OUT"));
        par.AddParam(des->objectName(), L("DESANAGRCAP"), des->text(), L("OUT"));
        next = end ? CVECapitoloInizio : CVECapitoloFine;
        source = DSCapitoliPeg;
    }
    // The focus moves only after a choice, from the start to the end and from the end back to the
    // start; a cancelled look-up leaves it where it was.
    if (table::ShowLookUp(this, par, source, windowTitle(), QString()) && next)
        next->setFocus();
}

// Qt calls this for accept and reject alike, so the queries are closed however the dialog ends.
// Inizializza opens the lists again if the form is started anew.
void TFormStampaMastri::done(int result)
{
    for (TCVOraQuery* q : {CFTestata1, CfDettaglio1, QCapitoliPeg, CfAnagraficaUeb, QEsercizi})
        q->close();
    TBudgetPrintForm::done(result);
}

void TFormStampaMastri::retranslateUi()
{
    TBudgetPrintForm::retranslateUi();
    RGApp->setTitle(tr(" Appartenenza "));
    // The button indexes must match the order of the values given in the constructor: button 0 of
    // RGApp is "E", button 1 "S", and RGTipo runs "S", "N", "E". Reordering the captions alone
    // would make a choice print something else.
    RGApp->ItemButton(0)->setText(tr("Entrata"));
    RGApp->ItemButton(1)->setText(tr("Spesa"));
    RGParam->setTitle(tr(" Criteri di ricerca "));
    RGParam->ItemButton(0)->setText(tr("Capitolo"));
    RGParam->ItemButton(1)->setText(tr("UEB"));
    RGTipo->setTitle(tr(" Capitoli movimentati "));
    RGTipo->ItemButton(0)->setText(tr("Sì"));
    RGTipo->ItemButton(1)->setText(tr("No"));
    RGTipo->ItemButton(2)->setText(tr("Entrambi"));
    BtnStampaAnteprima->setToolTip(tr("Stampa copertina"));
    EdtEsercizi->setToolTip(tr("Esercizio"));
}

} // namespace corvan::budget
