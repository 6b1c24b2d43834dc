/*
 * Lets the user pick one of eight annual budget statements and a year, and prints it through the
 * base form. The index of the radio group drives the work: it selects the row of kStatements, with
 * template, heading components and row order, and the data set of the print data module that
 * PreparaDati closes, filters and reopens. Choosing a year reloads the list of plan years and
 * moves the second box to the same year. InviaStampa joins both halves into a PrintData and hands
 * it to EseguiReport. The form only borrows the data module, which must outlive it, and done
 * closes what was opened.
 */
#include "budget/preparation/FrmStampaBilaPrev118.h"

#include "budget/preparation/DMStampePEG.h"
#include "budget/preparation/FrQuadroConsuntivo.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolBar>
#include <algorithm>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// What each statement prints: its caption, template, the components of its heading and the order
// of its rows.
struct Statement {
    // Marked for translation only; retranslateUi passes it through tr, so the table itself keeps
    // the source text.
    const char* caption;
    const char* templateFile;
    // Name of a component inside the template, as is the heading below; it must match the layout
    // named in the same row.
    const char* coatOfArms;
    const char* heading;
    // Comma-separated columns for SortDataSetBy; an empty string leaves the rows in the order the
    // data set gives them.
    const char* order;
};

// The rows stand in the order of the enum Prospetto, because the item index of RGStampa is used
// directly as the subscript: item 4 is PFin and finds RptBilPrevS118PFin.rtm. The array takes its
// size from its rows, so the compiler does not notice if it and NumProspetti drift apart; a new
// statement needs both changed at the same position.
const Statement kStatements[] = {
    {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBilaPrev118", "Spese per Macroag. - Titolo 1"), "RptBilPrevS118Alleg7B1.rtm",
     "StemmaSMacr1", "LabelPrevSMasc1", "CodMis,CodProgr"},
    {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBilaPrev118", "Spese per Macroag. - Titolo 2 e 3"), "RptBilPrevS118Alleg7B2.rtm",
     "StemmaSMacr2", "LabelPrevSMasc2", "CodMis,CodProgr"},
    {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBilaPrev118", "Spese per Macroag. - Titolo 4"), "RptBilPrevS118Alleg7B4.rtm",
     "StemmaSMacr4", "LabelPrevSMasc4", "CodMis,CodProgr"},
    {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBilaPrev118", "Spese per Macroag. - Titolo 7"), "RptBilPrevS118Alleg7B7.rtm",
     "StemmaSMacr7", "LabelPrevSMasc7", "CodMis,CodProgr"},
    {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBilaPrev118", "Previsioni secondo il piano dei conti"), "RptBilPrevS118PFin.rtm",
     "StemmaSPFin", "LabelPrevSPFin", "APP,CODICE"},
    {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBilaPrev118", "Risultato presunto di amministrazione"), "RptBilPrev118RisAmmPres.rtm",
     "StemmaRisAmmPres", "LabelPrevRisAmmPres", "Eser,NumRiga"},
    {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBilaPrev118", "Fondo crediti di dubbia esigibilità"), "RptBilPrev118FSC.rtm",
     "StemmaFSC", "LabelPrevSFSC", ""},
    {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBilaPrev118", "Limiti di indebitamento Enti Locali"), "RptBilPrev118LimDeb.rtm",
     "StemmaLimDeb", "LabelPrevLimDeb", "Eser,NumRiga"},
};

// A year of the boxes as it may reach a filter: four digits.
bool IsYear(const QString& text) { return QRegularExpression(L("^\\d{4}$")).match(text).hasMatch(); }

// Builds a query on the budget session; the parent owns it, so the form never deletes its queries
// by hand.
TCVOraQuery* Query(const char* name, const QString& sql, QObject* parent)
{
    auto* q = new TCVOraQuery(BudgetSession(), sql, parent);
    q->setObjectName(QString::fromLatin1(name));
    return q;
}

} // namespace

TFormStampaBilaPrev118::TFormStampaBilaPrev118(TDMStampePEG* dm, QWidget* parent)
    : TBudgetPrintForm(L("FormStampaBilaPrev118"), parent), m_dm(dm)
{
    // a bilingual installation prints the bilingual layouts
    SetCartellaBilingue(true);

    // The list runs down from the year after the approved budget: with ANNOAPPBIL at 2023 it
    // starts at 2024 at the latest.
    CFAnno = Query("CFAnno",
                   L("SELECT * FROM VWFRMESERPEG WHERE ESER <= (SELECT CAST(OPZIONE AS INTEGER) + 1 FROM CFOPZIONI "
                     "WHERE DESOPZIONE = 'ANNOAPPBIL') ORDER BY ESER DESC"),
                   this);
    dsanno = new TDataSource(CFAnno, this);
    dsanno->setObjectName(L("dsanno"));
    // Depends on the year chosen in the first box; ApriEserFSC binds ESER before each opening.
    EserFSC = Query("EserFSC", L("SELECT DISTINCT ESER, ESERPLUR FROM VWFRMCFBILPREFSC118 WHERE ESER = :ESER ORDER BY ESERPLUR"), this);
    DSEserFSC = new TDataSource(EserFSC, this);
    DSEserFSC->setObjectName(L("DSEserFSC"));

    auto* top = new QHBoxLayout;
    auto* years = new QVBoxLayout;
    GBEsercizio = new QGroupBox(this);
    GBEsercizio->setObjectName(L("GBEsercizio"));
    auto* g = new QGridLayout(GBEsercizio);
    DBLKEser = new controls::TCVDBLookupCombo(GBEsercizio);
    DBLKEser->setObjectName(L("DBLKEser"));
    DBLKEser->SetLookupTable(dsanno);
    DBLKEser->SetLookupField(L("ESER"));
    g->addWidget(DBLKEser, 0, 0, 1, 2);
    Label1 = new QLabel(GBEsercizio);
    Label1->setObjectName(L("Label1"));
    CBEserFSC = new controls::TCVDBLookupCombo(GBEsercizio);
    CBEserFSC->setObjectName(L("CBEserFSC"));
    CBEserFSC->SetLookupTable(DSEserFSC);
    CBEserFSC->SetLookupField(L("ESERPLUR"));
    Label1->setBuddy(CBEserFSC);
    g->addWidget(Label1, 1, 0);
    g->addWidget(CBEserFSC, 1, 1);
    years->addWidget(GBEsercizio);
    years->addStretch();
    top->addLayout(years);
    FrQuadroConsuntivo = new TFrQuadroConsuntivo(this);
    FrQuadroConsuntivo->setObjectName(L("FrQuadroConsuntivo"));
    top->addWidget(FrQuadroConsuntivo, 1, Qt::AlignTop);
    Parametri->addLayout(top);

    RGStampa = new controls::TCVRadioGroup(this);
    RGStampa->setObjectName(L("RGStampa"));
    RGStampa->SetColumns(2);
    // Only the number of items matters here; retranslateUi fills in the blank captions.
    RGStampa->SetItems(QStringList(NumProspetti, QString()));
    RGStampa->SetItemIndex(0);
    Parametri->addWidget(RGStampa);

    // the language order of a bilingual print; its choice may find another custom copy
    AggiungiOrdineLingue([this] { RGStampaClick(); });

    // the cover's button has no action here
    BtnStampaAnteprima = AggiungiCopertina();
    BtnStampaAnteprima->setEnabled(false);
    Parametri->addStretch();

    // A change of choice toggles two buttons, the one left and the one taken. Acting only on the
    // one switched on runs RGStampaClick once per change.
    for (int i = 0; i < NumProspetti; ++i)
        connect(RGStampa->ItemButton(i), &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RGStampaClick();
        });
    connect(DBLKEser, &controls::TCVDBLookupCombo::OnChange, this, [this] { DBLKEserChange(); });
    connect(CBEserFSC, &controls::TCVDBLookupCombo::OnChange, this, [this] { CBEserFSCChange(); });

    // Stays at the end because it writes to widgets built throughout the constructor, down to the
    // cover button.
    retranslateUi();
}

TFormStampaBilaPrev118::~TFormStampaBilaPrev118() = default;

// The data module is declared before the form and so is destroyed after it, which the form's plain
// pointer relies on. FormShow loads the years before exec starts the modal loop.
void TFormStampaBilaPrev118::ShowForm(QWidget* owner, const QString& caption, const QString& user)
{
    TDMStampePEG dm;
    TFormStampaBilaPrev118 form(&dm, owner);
    form.Setup(caption, user);
    form.FormShow();
    form.exec();
}

QString TFormStampaBilaPrev118::Esercizio() const { return DBLKEser->LookupValue().trimmed(); }
QString TFormStampaBilaPrev118::EsercizioPluriennale() const { return CBEserFSC->LookupValue().trimmed(); }

// Starts on the year after the approved budget: an option of "2023" puts 2024 in the box, while a
// missing or non-numeric option leaves it empty. DBLKEserChange and RGStampaClick are then called
// directly, so that the plan years and the state of the second box fit the starting values.
void TFormStampaBilaPrev118::FormShow()
{
    CFAnno->close();
    CFAnno->open();
    FrQuadroConsuntivo->MostraStatoBilancio(1);
    const QString approved = print::PrintOptions().option(L("ANNOAPPBIL")).value_or(QString()).trimmed();
    bool ok = false;
    const qint64 year = approved.toLongLong(&ok);
    DBLKEser->SetLookupValue(ok ? QString::number(year + 1) : QString());
    DBLKEserChange();
    forms::HideWaitFrame();
    RGStampaClick();
}

void TFormStampaBilaPrev118::ApriEserFSC()
{
    EserFSC->close();
    // the years of the three-year budget that exist for the chosen year
    const QString year = Esercizio();
    // A text that is not four digits is bound as 0, so the query still opens with its parameter
    // set.
    EserFSC->paramByName(L("ESER")).setAsInteger(IsYear(year) ? year.toLongLong() : 0);
    EserFSC->open();
}

// The plan years are reloaded first, so that the second box receives its value against the list of
// the new year.
void TFormStampaBilaPrev118::DBLKEserChange()
{
    ApriEserFSC();
    CBEserFSC->SetLookupValue(Esercizio());
}

// An emptied second box falls back to the chosen year. When that is empty too, nothing is written.
void TFormStampaBilaPrev118::CBEserFSCChange()
{
    if (EsercizioPluriennale().isEmpty() && !Esercizio().isEmpty())
        CBEserFSC->SetLookupValue(Esercizio());
}

void TFormStampaBilaPrev118::RGStampaClick()
{
    const int item = RGStampa->ItemIndex();
    // only annex 7 and the fund print a year of the three-year budget
    const bool multiYear = item <= Macr7 || item == FSC;
    CBEserFSC->setEnabled(multiYear);
    // A disabled box goes back to the chosen year instead of showing a plan year left from another
    // statement.
    if (!multiYear)
        CBEserFSC->SetLookupValue(Esercizio());
    RefreshCustom();
}

QString TFormStampaBilaPrev118::TemplateName() const
{
    // The index is clamped before it is used as a subscript, so an index of -1 would give the
    // first statement.
    const int item = std::clamp(RGStampa->ItemIndex(), 0, int(NumProspetti) - 1);
    return L(kStatements[item].templateFile);
}

// Selects the data set by statement, sets the filter text, binds the years and opens it. The data
// set belongs to the data module, so the caller must not delete it.
TCVOraDataSet* TFormStampaBilaPrev118::PreparaDati()
{
    const int item = std::clamp(RGStampa->ItemIndex(), 0, int(NumProspetti) - 1);
    const QString year = Esercizio(), multiYear = EsercizioPluriennale();
    // a year that is not one never reaches a filter
    if (!IsYear(year) || (item == FSC && !IsYear(multiYear))) {
        forms::HideWaitFrame();
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
        return nullptr;
    }
    TCVOraDataSet* ds = nullptr;
    QString filter = L("ESER = :ESER");
    if (item <= Macr7) {
        // Both arrays follow the first four values of the enum, so item 2 (Macr4) takes the B4
        // table and the B4 view.
        TCVOraTable* annex[] = {m_dm->VWCFBilPre118Alleg7B1, m_dm->VWCFBilPre118Alleg7B2, m_dm->VWCFBilPre118Alleg7B4,
                                m_dm->VWCFBilPre118Alleg7B7};
        const char* views[] = {"VWPRNCFBILPRE118ALLEG7B1", "VWPRNCFBILPRE118ALLEG7B2", "VWPRNCFBILPRE118ALLEG7B4",
                               "VWPRNCFBILPRE118ALLEG7B7"};
        TCVOraTable* t = annex[item];
        t->close();
        t->setTableName(TDMStampePEG::VistaAllegato7(L(views[item]), year, multiYear));
        t->setKeyFields(L("ESER;CODMIS;CODPROGR"));
        ds = t;
    } else if (item == PFin) {
        ds = m_dm->VWBilPFinLiv4;
    } else if (item == RisAmmPres) {
        ds = m_dm->VWCFBilPre118RisAmmPres;
    } else if (item == FSC) {
        ds = m_dm->VWCFBilPre118FSC;
        // The second parameter exists only in the filter of the fund, which is why its binding
        // further down has the same condition.
        filter += L(" AND ESERPLUR = :ESERPLUR");
    } else {
        ds = m_dm->VWCFBilPre118LimDeb;
    }
    // The order matters: the data set is closed, given its filter, and only then are the
    // parameters named in that filter bound.
    ds->close();
    ds->setFilterSql(filter);
    ds->paramByName(L("ESER")).setAsInteger(year.toLongLong());
    if (item == FSC)
        ds->paramByName(L("ESERPLUR")).setAsInteger(multiYear.toLongLong());
    // the fund keeps the order of its query
    if (*kStatements[item].order)
        table::SortDataSetBy(ds, L(kStatements[item].order));
    // Covers both cases, a data set already open after the sort and one still closed.
    if (!ds->active())
        ds->open();
    return ds;
}

bool TFormStampaBilaPrev118::InviaStampa()
{
    forms::ShowWaitFrame(fcStatusBarDown, 2);
    TCVOraDataSet* ds = PreparaDati();
    // PreparaDati has already hidden the wait frame and told the user, so nothing is left to do
    // here.
    if (!ds)
        return false;
    const Statement& s = kStatements[std::clamp(RGStampa->ItemIndex(), 0, int(NumProspetti) - 1)];
    PrintData data;
    data.dataSet = ds;
    data.templateFile = L(s.templateFile);
    data.coatOfArms = L(s.coatOfArms);
    data.headingLabel = L(s.heading);
    data.emptyTitle = windowTitle();
    const bool printed = EseguiReport(data);
    forms::HideWaitFrame();
    return printed;
}

void TFormStampaBilaPrev118::PreparaTemplate(report::ReportDefinition& report, const PrintData& data)
{
    Q_UNUSED(data);
    // the year of the chart of accounts is the box's
    if (auto* c = report.component(L("ppLabel323")))
        c->text = Esercizio();
}

// Both year queries and the data sets of the borrowed module are closed before the base class ends
// the dialog.
void TFormStampaBilaPrev118::done(int result)
{
    EserFSC->close();
    CFAnno->close();
    m_dm->ChiudiTutto();
    TBudgetPrintForm::done(result);
}

void TFormStampaBilaPrev118::retranslateUi()
{
    TBudgetPrintForm::retranslateUi();
    GBEsercizio->setTitle(tr(" Esercizio "));
    DBLKEser->setToolTip(tr("Esercizio di cui stampare il bilancio"));
    Label1->setText(tr("Pluriennale"));
    // The captions follow the rows of kStatements, so button and printed statement share one
    // index.
    for (int i = 0; i < NumProspetti; ++i)
        RGStampa->ItemButton(i)->setText(tr(kStatements[i].caption));
    BtnAnteprima->setToolTip(tr("Anteprima dei dati da stampare"));
    BtnStampa->setToolTip(tr("Invio della stampa"));
    BtnAnnulla->setToolTip(tr("Annulla digitazione"));
    BtnStampaAnteprima->setToolTip(tr("Stampa copertina"));
}

} // namespace corvan::budget
