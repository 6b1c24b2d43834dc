/*
 * Prints the multi-year budget: six official statements, a cover page, and a chapter-by-chapter
 * detail on a second tab. A print checks the year, then InviaStampa fills a Pipelines bundle with
 * open data sets, label texts and year parameters, and Esegui binds it to a template and runs the
 * report or opens the layout editor. The data sets belong largely to a data module that other
 * forms may share, so each print closes and unfilters them before and after use. The year must be
 * valid before data is prepared, because every query and filter is built from it.
 */
#include "budget/preparation/FrmStampaBilPlurien.h"

#include "budget/preparation/DMStampePEG.h"
#include "budget/preparation/FrQuadroConsuntivo.h"
#include "budget/preparation/FramDettCap.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FrmLookUp.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/TemplateEditor.h"
#include "platform/report/TemplateReader.h"
#include "print/FrmStampaTabBase.h"
#include "print/PersonalLayout.h"
#include "print/PrintClass.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

const char* const kCover = "CopPluriennale.rtm";
const char* const kDettCapE = "RptBilPlurDettCapE.rtm";
const char* const kDettCapS = "RptBilPlurDettCapS.rtm";

// The order of each statement's rows ("," as the layouts list them).
const char* const kOrders[] = {"eser,ueb", "eser,numpgm,nompgm,codtit,codint,prg", "", "", "eser,numpgm,nompgm,prg", "eser,codtit,codint"};

// Turns a layout's comma list into the field list the tables take: "eser,ueb" becomes "ESER;UEB".
// An empty entry stays empty; the services and interventions statements have one, and PreparaDati
// sets no order for them.
QString OrderFields(const char* order) { return QString::fromLatin1(order).remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char(';')).toUpper(); }

// The amounts of the detailed view and of its totals, in cents.
// The amounts of the multi-year summaries.
const QStringList kPlurAmounts = {L("IMPCHIUSO"), L("IMPCORSO"), L("IMP1"), L("IMP2"), L("IMP3"), L("IMP4"), L("IMP5"), L("IMPTOT")};

// Marks the columns as amounts by name. Every call in this form comes before the data set is
// opened.
void Amounts(TCVOraDataSet* ds, const QStringList& columns)
{
    for (const QString& c : columns)
        ds->setColumnType(c, FieldType::Amount);
}

// Closes first, so the filters are dropped while no rows are loaded. Unlike the first loop of
// ChiudiDati this also removes the server condition, so use it only where the print sets that
// condition itself.
void Clean(TCVOraDataSet* ds)
{
    ds->close();
    ds->setFilter(QString());
    ds->setFiltered(false);
    ds->setFilterSql(QString());
}

} // namespace

// The data a print hands the report: pipeline names of the layouts and their data sets.
struct TFormStampaBilPlurien::Pipelines {
    // Kept in the order of insertion, which is also the order in which Esegui hands the pipelines
    // to the report. The pointers are borrowed: the form and the data module own the data sets.
    std::vector<std::pair<QString, TDataSet*>> sets;
    // The set whose rows drive the report. Esegui refuses to print when it is null, closed or
    // empty, except for the cover.
    TDataSet* main = nullptr;
    // Report parameters by name: ANNO for the chosen year and ANNO1 to ANNO4 for the four that
    // follow.
    QHash<QString, report::Value> parameters;
    QHash<QString, QString> texts; // label texts by component name
    bool cover = false;            // a page without rows, always of the standard templates
    // The name must match the one the layout refers to; different statements put different data
    // sets behind the same name.
    void add(const char* name, TDataSet* ds) { sets.emplace_back(QString::fromLatin1(name), ds); }
};

// Builds queries and controls with empty captions, and retranslateUi fills them in at the end. No
// query is opened here; that waits for showEvent and for the prints.
TFormStampaBilPlurien::TFormStampaBilPlurien(QWidget* parent) : TBudgetPrintForm(L("FormStampaBilPlurien"), parent)
{
    m_tab = TDMTabBase::Acquire();
    // An existing module is shared with whoever created it. Only one created here is marked as
    // owned, and the destructor deletes only that one.
    m_dm = TDMStampePEG::instance();
    if (!m_dm) {
        m_dm = new TDMStampePEG(this);
        m_ownDm = true;
    }
    TCVOraSession* s = BudgetSession();
    CFAnno = new TCVOraQuery(s, L("SELECT * FROM VWFRMESERPEG WHERE ESER <= (SELECT CAST(OPZIONE AS INTEGER) + 1 FROM CFOPZIONI "
                                  "WHERE DESOPZIONE = 'ANNOAPPBIL') ORDER BY ESER DESC"),
                             this);
    CFAnno->setObjectName(L("CFAnno"));
    // the bound fund of revenue: the expenditure chapters flagged for it, this year and the next two
    FPV = new TCVOraQuery(
        s,
        L("SELECT COALESCE((SELECT SUM(p.ASSESTATO) FROM VWFRMCFCAPITOLIPEG p WHERE p.APP = 'S' AND p.FLCOPFPLUR = 'S' AND p.ESER = :ESER), 0) "
          "AS FPREV, COALESCE((SELECT SUM(p.STANZINI) FROM VWFRMCFCAPITOLIPEG p WHERE p.APP = 'S' AND p.FLCOPFPLUR = 'S' AND p.ESER = :ESER1), "
          "0) AS FPLURV1, COALESCE((SELECT SUM(p.STANZINI) FROM VWFRMCFCAPITOLIPEG p WHERE p.APP = 'S' AND p.FLCOPFPLUR = 'S' "
          "AND p.ESER = :ESER2), 0) AS FPLURV2 FROM CFOPZIONI WHERE DESOPZIONE = 'ANNOAPPBIL'"),
        this);
    FPV->setObjectName(L("FPV"));
    // The query selects scalar sums from the option row, and COALESCE turns a year without flagged
    // chapters into 0 rather than null, so the layouts still find figures to print.
    Amounts(FPV, {L("FPREV"), L("FPLURV1"), L("FPLURV2")});
    // These start without SQL because their text depends on the print: the view made for the
    // detail, or the general total of the programmes summary.
    for (TCVOraQuery** q : {&QVwPRNBilDettCap, &QDettaglioTitoli, &QDettaglioCategorie, &CFTotGen})
        *q = new TCVOraQuery(s, QString(), this);
    QVwPRNBilDettCap->setObjectName(L("QVwPRNBilDettCap"));
    QDettaglioTitoli->setObjectName(L("QDettaglioTitoli"));
    QDettaglioCategorie->setObjectName(L("QDettaglioCategorie"));
    CFTotGen->setObjectName(L("CFTotGen"));

    auto* year = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Esercizio "), tr);
    auto* yl = new QVBoxLayout(year);
    EdtEsercizio = new QComboBox(year);
    EdtEsercizio->setObjectName(L("EdtEsercizio"));
    EdtEsercizio->setEditable(true);
    yl->addWidget(EdtEsercizio);
    Parametri->addWidget(year);
    RGMov = new controls::TCVRadioGroup(this);
    RGMov->setObjectName(L("RGMov"));
    RGMov->SetColumns(2);
    // Two blank captions create the two choices, so that index 1 ("Tutti") can be selected before
    // the texts arrive.
    RGMov->SetItems({QString(), QString()});
    RGMov->SetItemIndex(1);
    Parametri->addWidget(RGMov);
    FrQuadroConsuntivo = new TFrQuadroConsuntivo(this);
    FrQuadroConsuntivo->setObjectName(L("FrQuadroConsuntivo"));
    Parametri->addWidget(FrQuadroConsuntivo);

    PGBilPrev = new QTabWidget(this);
    PGBilPrev->setObjectName(L("PGBilPrev"));
    TSStampa = new QWidget(PGBilPrev);
    TSStampa->setObjectName(L("TSStampa"));
    auto* sl = new QVBoxLayout(TSStampa);
    RGStampa = new controls::TCVRadioGroup(TSStampa);
    RGStampa->setObjectName(L("RGStampa"));
    RGStampa->SetColumns(2);
    // Six blank choices, whose positions matter: the index picks the template prefix, the row
    // order, the cover title and the branch in PreparaDati. A new statement must be added to all
    // of them at the same position.
    RGStampa->SetItems({QString(), QString(), QString(), QString(), QString(), QString()});
    RGStampa->SetItemIndex(0);
    sl->addWidget(RGStampa);
    BtnStampaAnteprima = TrCaption(new QPushButton(TSStampa), QT_TR_NOOP("Stampa copertina"), tr);
    BtnStampaAnteprima->setObjectName(L("BtnStampaAnteprima"));
    BtnStampaAnteprima->setAutoDefault(false);
    sl->addWidget(BtnStampaAnteprima);
    sl->addStretch();
    PGBilPrev->addTab(TSStampa, QString());

    TSBilDettCap = new TFramDettCap(PGBilPrev, m_tab);
    PGBilPrev->addTab(TSBilDettCap, QString());
    Parametri->addWidget(PGBilPrev);

    connect(RGStampa, &controls::TCVRadioGroup::OnChange, this, [this] { RGStampaClick(); });
    connect(TSBilDettCap, &TFramDettCap::AppartenenzaCambiata, this, [this] { RGAppartenenzaClick(); });
    connect(PGBilPrev, &QTabWidget::currentChanged, this, [this] { PGBilPrevChange(); });
    connect(BtnStampaAnteprima, &QPushButton::clicked, this, [this] { StampaCopertina(); });
    // Leaving the year field already warns about a bad year; the buttons repeat the check, since
    // the handlers must not go on with one.
    connect(EdtEsercizio->lineEdit(), &QLineEdit::editingFinished, this, [this] { ControllaEsercizio(); });
    // the buttons check the year first; the designer is told apart from a print
    for (QPushButton* b : {BtnAnteprima, BtnStampa, BtnModReport})
        b->disconnect(this);
    connect(BtnAnteprima, &QPushButton::clicked, this, [this] {
        if (ControllaEsercizio())
            Anteprima();
    });
    connect(BtnStampa, &QPushButton::clicked, this, [this] {
        if (ControllaEsercizio())
            Stampa();
    });
    connect(BtnModReport, &QPushButton::clicked, this, [this] {
        if (!ControllaEsercizio())
            return;
        // Esegui reads this flag to open the layout editor instead of printing, so it must be set
        // only while ModificaReport runs.
        m_designing = true;
        ModificaReport();
        m_designing = false;
        // Goes through the tab change handler, so after the designer closes the statement choice
        // and the detail's filters are back at their defaults.
        PGBilPrevChange();
    });
    retranslateUi();
}

TFormStampaBilPlurien::~TFormStampaBilPlurien()
{
    // The data sets are closed while the module still exists; the module goes next if it is owned,
    // and the shared tables are released last.
    ChiudiDati();
    // the lists another form (the forecast preparation) had open stay open for it
    for (TCVOraQuery* q : std::as_const(m_opened))
        q->close();
    FPV->close();
    CFAnno->close();
    if (m_ownDm)
        delete m_dm;
    TDMTabBase::Release();
}

// The form lives on the stack and runs modally, so its destructor closes the data as soon as the
// dialog ends.
void TFormStampaBilPlurien::ShowForm(QWidget* owner, const QString& caption, const QString& user)
{
    TFormStampaBilPlurien form(owner);
    form.Setup(caption, user);
    form.exec();
}

void TFormStampaBilPlurien::showEvent(QShowEvent* event)
{
    // Hands over m_opened to be filled with the lists opened for this form, which are the ones the
    // destructor closes.
    TSBilDettCap->CaricaListe(&m_opened);
    FrQuadroConsuntivo->MostraStatoBilancio(2);
    CFAnno->close();
    CFAnno->open();
    // Read before the combo is cleared, so that showing the form again keeps the year the user had
    // chosen.
    const QString current = EdtEsercizio->currentText();
    EdtEsercizio->clear();
    for (CFAnno->first(); !CFAnno->eof(); CFAnno->next())
        EdtEsercizio->addItem(CFAnno->fieldByName(L("ESER"))->asString());
    // Without an earlier choice the form proposes the year after the approved budget: with
    // ANNOAPPBIL at 2024 it shows 2025, which is also the latest year CFAnno can list. A missing
    // or blank option leaves the field empty.
    const std::optional<QString> approved = print::PrintOptions().option(L("ANNOAPPBIL"));
    const QString next = approved && !approved->trimmed().isEmpty() ? QString::number(approved->trimmed().toInt() + 1) : QString();
    EdtEsercizio->setCurrentText(current.isEmpty() ? next : current);
    RGStampaClick();
    TBudgetPrintForm::showEvent(event);
}

QString TFormStampaBilPlurien::Anno() const { return EdtEsercizio->currentText().trimmed(); }

bool TFormStampaBilPlurien::Bilingue() const { return InstallazioneBilingue(); }

bool TFormStampaBilPlurien::DettaglioAttivo() const { return PGBilPrev->currentWidget() == TSBilDettCap; }

// Gives an empty string for an index outside 0 to 5, such as -1 when nothing is selected.
QString TFormStampaBilPlurien::PrefissoTemplate(int item)
{
    static const char* const prefixes[] = {"RptBilPlurE", "RptBilPlurS", "RptRiepSer", "RptRiepInt", "RptRiepPrg", "RptRiepTit"};
    return item >= 0 && item < 6 ? QString::fromLatin1(prefixes[item]) : QString();
}

// The detail has one fixed layout for revenue and one for expenditure. The official statements
// join prefix, installation suffix and extension: item 0 with no suffix gives "RptBilPlurE.rtm".
QString TFormStampaBilPlurien::TemplateName() const
{
    if (DettaglioAttivo())
        return L(TSBilDettCap->Entrata() ? kDettCapE : kDettCapS);
    return PrefissoTemplate(RGStampa->ItemIndex()) + print::GetIndStatSpeciale(print::PrintOptions()) + L(".rtm");
}

bool TFormStampaBilPlurien::ControllaEsercizio()
{
    const QString y = Anno();
    // Text that is not a number converts to 0, so "20a5" fails on the second test and "225" on the
    // first. The field is editable, so a year outside the list can pass.
    m_yearValid = y.size() == 4 && y.toInt() > 0;
    if (!m_yearValid)
        ShowMsgDlg(tr("Errore"), tr("Attenzione anno di pluriennale non valido, o anno non presente"), IconWarning, BtnOk);
    return m_yearValid;
}

void TFormStampaBilPlurien::RGStampaClick()
{
    // "Movimentati" is a choice of the revenue statement only
    const bool revenue = RGStampa->ItemIndex() == Entrata;
    RGMov->setEnabled(revenue || DettaglioAttivo());
    // The forced index 0 does not narrow the other statements, because PreparaDati reads this
    // choice for revenue alone.
    if (!RGMov->isEnabled())
        RGMov->SetItemIndex(0);
    RefreshCustom();
}

void TFormStampaBilPlurien::RGAppartenenzaClick()
{
    AzzeraFiltri();
    RefreshCustom();
}

// The flag tells the detail frame whether the revenue statement, the first choice, is selected on
// the official tab.
void TFormStampaBilPlurien::AzzeraFiltri() { TSBilDettCap->AzzeraFiltri(RGStampa->ItemIndex() == 0); }

// Each change of tab starts over: both choices return to their first entry and the filters are
// cleared, then the handler of the visible tab runs. The cover can be printed only from the
// official tab.
void TFormStampaBilPlurien::PGBilPrevChange()
{
    const bool first = !DettaglioAttivo();
    BtnStampaAnteprima->setEnabled(first);
    TSBilDettCap->RGAppartenenza->SetItemIndex(0);
    RGStampa->SetItemIndex(0);
    AzzeraFiltri();
    if (first)
        RGStampaClick();
    else {
        RGMov->setEnabled(true);
        RGAppartenenzaClick();
    }
}

void TFormStampaBilPlurien::Abbandona() { RGStampa->SetItemIndex(0); }

void TFormStampaBilPlurien::AzzeraAvDisav()
{
    // Every print puts its own year and its own surplus or deficit condition on these two, so
    // nothing of the previous one may remain.
    Clean(m_dm->TblAvDisav);
    Clean(m_dm->TblTotAvDis);
}

// Runs before an official statement is prepared, after every print and in the destructor, so it
// has to cope with data sets that are already closed.
void TFormStampaBilPlurien::ChiudiDati()
{
    if (!m_dm)
        return;
    // the module's own links (master, its server conditions) stay; what a print set goes
    for (TCVOraDataSet* ds : std::initializer_list<TCVOraDataSet*>{
             m_dm->TblStampaBilancioE, m_dm->TblDettaglioTitE, m_dm->TblStampaBilancioS, m_dm->TblStampaServizi, m_dm->TblTotTitoloPerServ,
             m_dm->TblTotServizio, m_dm->TblStampaInterventi, m_dm->TblTotTitoloPerInt, m_dm->TblTotInterventi, m_dm->TblTotaliPlurS,
             m_dm->TotaliRiepPrg}) {
        // Only the client filter is removed here; the server condition is left as it is, unlike in
        // the loop below that uses Clean.
        ds->close();
        ds->setFilter(QString());
        ds->setFiltered(false);
    }
    for (TCVOraDataSet* ds : std::initializer_list<TCVOraDataSet*>{m_dm->TblTotBilPlurS, m_dm->TblTotRiepPrg, QDettaglioCategorie,
                                                                   QDettaglioTitoli, QVwPRNBilDettCap, CFTotGen})
        Clean(ds);
    AzzeraAvDisav();
    Stampe()->close();
}

// Asks the server for a view of the chosen chapters, then reads chapters, title totals and, for
// revenue, category totals from that same view, so the totals follow the same restrictions as the
// rows.
bool TFormStampaBilPlurien::PreparaDatiDettCap(Pipelines& p)
{
    const FiltriDettCap filters = TSBilDettCap->Filtri();
    const QString v = CreaVistaDettCap(L("N"), Anno(), filters);
    // a failed call has shown its message: nothing stale is read
    if (v.isEmpty())
        return false;
    const bool revenue = filters.revenue;
    const QString y = Anno();
    Clean(QVwPRNBilDettCap);
    // Index 0 of RGMov is "Movimentati", so the flag passed is true when only the moved chapters
    // are wanted.
    ApriCapitoliDettCap(QVwPRNBilDettCap, v, filters, RGMov->ItemIndex() == 0, true);
    p.main = QVwPRNBilDettCap;
    p.add("DBReport", QVwPRNBilDettCap);
    // No chapters is not a failure of preparation: the empty main set goes on to Esegui, which
    // tells the user that nothing was found, or still opens the designer.
    if (QVwPRNBilDettCap->isEmpty())
        return true;
    // the title totals sum every chapter of the view, moved or not
    Clean(QDettaglioTitoli);
    ApriTotaliDettCap(QDettaglioTitoli, v, false);
    p.add("DBDettaglioTit", QDettaglioTitoli);
    // Category totals are made for revenue alone, so the expenditure layout gets no DBDettaglioCat
    // pipeline.
    if (revenue) {
        Clean(QDettaglioCategorie);
        ApriTotaliDettCap(QDettaglioCategorie, v, true);
        p.add("DBDettaglioCat", QDettaglioCategorie);
    }
    // this print's surplus or deficit only: the restriction goes with it (ChiudiDati)
    AzzeraAvDisav();
    const QString kind = revenue ? L("ESER = :ESER AND FLAVDISAV = 'A' AND ID < 5") : L("ESER = :ESER AND FLAVDISAV = 'D'");
    // The totals are restricted on the server through a parameter, while the rows below use a
    // client filter with the year written into it. The condition must be set before its parameter
    // can be given a value.
    m_dm->TblTotAvDis->setFilterSql(kind);
    m_dm->TblTotAvDis->paramByName(L("ESER")).setValue(y.toInt());
    m_dm->TblTotAvDis->open();
    m_dm->TblAvDisav->setFilter(revenue ? L("ESER = %1 AND FLAVDISAV = 'A' AND ID < 5").arg(y.toInt())
                                        : L("ESER = %1 AND FLAVDISAV = 'D'").arg(y.toInt()));
    m_dm->TblAvDisav->setFiltered(true);
    m_dm->TblAvDisav->open();
    p.add("DBAvDisav", m_dm->TblAvDisav);
    p.add("ppsolototAvdis", m_dm->TblTotAvDis);
    p.add("DBFPV", FPV);

    // the restrictions of the print, in the page header and the summary's
    const QHash<QString, QString> captions = TSBilDettCap->Didascalie(PrintLanguage() == QLatin1Char('1'));
    // The keys are component names of the layout. Esegui writes these texts after the headings, so
    // on a shared name they win.
    for (auto it = captions.begin(); it != captions.end(); ++it)
        p.texts.insert(it.key(), it.value());
    return true;
}

// Each branch chooses the main data set and registers its totals; the common part below adds
// surplus or deficit, filters and opens the main set, then opens whatever is still closed. Only
// the programmes summary calls the server first, and only it can fail there.
bool TFormStampaBilPlurien::PreparaDati(int item, Pipelines& p)
{
    const QString y = Anno();
    const int year = y.toInt();
    const QString order = OrderFields(kOrders[item]);
    // every statement starts from clean data sets, whatever the last print left
    ChiudiDati();
    TCVOraDataSet* main = nullptr;
    switch (item) {
    case Entrata:
        m_dm->TblStampaBilancioE->setOrderFields(order);
        main = m_dm->TblStampaBilancioE;
        p.add("ppsolototAvdis", m_dm->TblTotAvDis);
        // Title totals leave out the rows on behalf of third parties, matching the condition put
        // on the main rows further down.
        m_dm->TblDettaglioTitE->setFilter(L("SERVCONTOTERZI='N'"));
        m_dm->TblDettaglioTitE->setFiltered(true);
        p.add("DBDettaglioTit", m_dm->TblDettaglioTitE);
        break;
    case SpesePerProgrammi: {
        TCVOraTable* st = Stampe();
        st->setLanguageFields(QStringList());
        st->setTableName(L("VWFRMCFSTAMPABILSPESEPERPRG"));
        st->setKeyFields(L("ID"));
        st->setOrderFields(order);
        if (Bilingue())
            st->setLanguageFields({L("NOMPGM"), L("DESTIT"), L("DESINT")});
        Amounts(st, kPlurAmounts);
        main = st;
        m_dm->TblTotBilPlurS->setTableName(L("VWFRMCFSTAMPABILSPESEPERPRGTOT"));
        m_dm->TblTotBilPlurS->setKeyFields(L("NUMPGM;NOMPGMITA"));
        m_dm->TblTotBilPlurS->setOrderFields(L("NUMPGM;NOMPGMITA;CODTIT"));
        // The table is shared with other prints, so name, keys, order and condition are all set
        // again here; the parameter exists only once the condition names it.
        m_dm->TblTotBilPlurS->setFilterSql(L("ESER = :ESER"));
        m_dm->TblTotBilPlurS->paramByName(L("ESER")).setValue(year);
        m_dm->TblTotBilPlurS->open();
        p.add("DBDettaglioTit", m_dm->TblTotBilPlurS);
        m_dm->TblTotaliPlurS->setSql(L("SELECT ESER, NUMPGM, NOMPGMITA, TIPO, SUM(IMPCHIUSO) AS IMPCHIUSO, SUM(IMPCORSO) AS IMPCORSO, "
                                       "SUM(IMP1) AS IMP1, SUM(IMP2) AS IMP2, SUM(IMP3) AS IMP3, SUM(IMP4) AS IMP4, SUM(IMP5) AS IMP5, "
                                       "SUM(IMPTOT) AS IMPTOT FROM VWFRMCFSTAMPABILSPESEPERPRGTOT WHERE ESER = :ESER "
                                       "GROUP BY ESER, NUMPGM, NOMPGMITA, TIPO ORDER BY NUMPGM, NOMPGMITA, TIPO"));
        m_dm->TblTotaliPlurS->paramByName(L("ESER")).setValue(year);
        Amounts(m_dm->TblTotaliPlurS, kPlurAmounts);
        m_dm->TblTotaliPlurS->open();
        // The programme totals take the pipeline name that other statements use for the surplus or
        // deficit, which is why the common block below skips this statement.
        p.add("DBAvDisav", m_dm->TblTotaliPlurS);
        break;
    }
    case SpesePerServizi:
        main = m_dm->TblStampaServizi;
        p.add("DBTotTitoloPerServ", m_dm->TblTotTitoloPerServ);
        p.add("DBTotServizio", m_dm->TblTotServizio);
        break;
    case RiepInterventi:
        main = m_dm->TblStampaInterventi;
        p.add("DBTotTitoloPerInt", m_dm->TblTotTitoloPerInt);
        p.add("DBTotInterventi", m_dm->TblTotInterventi);
        p.add("ppsolototAvdis", m_dm->TblTotAvDis);
        break;
    case RiepProgrammi: {
        // The call gets the year and the session code, and the views below are read with the same
        // pair, so the summary shows the rows prepared for this session.
        QStringList args{y, GetSessionCode()};
        // the summary reads the rows this call writes: a failed call prints nothing
        if (!CallStoredFunction(BudgetProc(), L("PKCONTSTAMPA"), L("fnVwPRNRiepPerPrg"), args))
            return false;
        m_dm->TblTotBilPlurS->setMasterSource(nullptr);
        m_dm->TblTotBilPlurS->setMasterFields(QString());
        m_dm->TblTotBilPlurS->setDetailFields(QString());
        m_dm->TblTotBilPlurS->setOrderFields(QString());
        m_dm->TblTotaliPlurS->setMasterSource(nullptr);
        TCVOraTable* st = Stampe();
        st->setLanguageFields(QStringList());
        st->setTableName(L("VWPRNRIEPSPESEPERPRG"));
        st->setKeyFields(L("ESER"));
        st->setFilterSql(L("CODSES = :CODSES AND ESER = :ESER"));
        st->paramByName(L("CODSES")).setValue(GetSessionCode());
        st->paramByName(L("ESER")).setValue(year);
        st->setOrderFields(order);
        if (Bilingue())
            st->setLanguageFields({L("NOMPGM")});
        Amounts(st, kPlurAmounts);
        main = st;
        m_dm->TblTotRiepPrg->setTableName(L("VWPRNRIEPSPESEPERPRGTOT"));
        m_dm->TblTotRiepPrg->setKeyFields(L("PRG"));
        m_dm->TblTotRiepPrg->setOrderFields(L("PRG"));
        // Detached from any master, so the totals cover all the programmes of this session and
        // year instead of following a current row.
        m_dm->TblTotRiepPrg->setMasterSource(nullptr);
        m_dm->TblTotRiepPrg->setFilterSql(L("CODSES = :CODSES AND ESER = :ESER"));
        m_dm->TblTotRiepPrg->paramByName(L("CODSES")).setValue(GetSessionCode());
        m_dm->TblTotRiepPrg->paramByName(L("ESER")).setValue(year);
        m_dm->TblTotRiepPrg->open();
        p.add("DBDettaglioTit", m_dm->TblTotRiepPrg);
        m_dm->TotaliRiepPrg->setMasterSource(nullptr);
        m_dm->TotaliRiepPrg->setSql(L("SELECT ESER, NUMPGM, NOMPGMITA, SUM(IMPCHIUSO) AS SUMESERCHIUSO, SUM(IMPCORSO) AS SUMESERCORSO, "
                                      "SUM(IMP1) AS SUMTOTCONS1, SUM(IMP2) AS SUMTOTCONS2, SUM(IMP3) AS SUMTOTCONS3, SUM(IMP4) AS SUMTOTCONS4, "
                                      "SUM(IMP5) AS SUMTOTCONS5, SUM(IMPTOT) AS SUMTOTALE FROM VWPRNRIEPSPESEPERPRG "
                                      "WHERE CODSES = :CODSES AND ESER = :ESER AND PRG <> 3 GROUP BY ESER, NUMPGM, NOMPGMITA"));
        m_dm->TotaliRiepPrg->paramByName(L("CODSES")).setValue(GetSessionCode());
        m_dm->TotaliRiepPrg->paramByName(L("ESER")).setValue(year);
        Amounts(m_dm->TotaliRiepPrg, {L("SUMESERCHIUSO"), L("SUMESERCORSO"), L("SUMTOTCONS1"), L("SUMTOTCONS2"), L("SUMTOTCONS3"),
                                      L("SUMTOTCONS4"), L("SUMTOTCONS5"), L("SUMTOTALE")});
        m_dm->TotaliRiepPrg->open();
        p.add("DBAvDisav", m_dm->TotaliRiepPrg);
        // the programmes' general total with the year's deficit
        CFTotGen->setSql(
            L("SELECT t.ESER, t.IMPCHIUSO + COALESCE(d.IMPORTOCHIUSO, 0) AS IMPCHIUSO, t.IMPCORSO + COALESCE(d.IMPORTOCORSO, 0) AS IMPCORSO, "
              "t.IMP1 + COALESCE(d.IMPORTO, 0) AS IMP1, t.IMP2 + COALESCE(d.IMPPREV1, 0) AS IMP2, t.IMP3 + COALESCE(d.IMPPREV2, 0) AS IMP3, "
              "t.IMP4 + COALESCE(d.IMPPREV3, 0) AS IMP4, t.IMP5 + COALESCE(d.IMPPREV4, 0) AS IMP5, t.IMPTOT + COALESCE(d.IMPORTO, 0) AS IMPTOT, "
              "d.DESTIPOAVDISAV FROM (SELECT ESER, SUM(IMPCHIUSO) AS IMPCHIUSO, SUM(IMPCORSO) AS IMPCORSO, SUM(IMP1) AS IMP1, "
              "SUM(IMP2) AS IMP2, SUM(IMP3) AS IMP3, SUM(IMP4) AS IMP4, SUM(IMP5) AS IMP5, SUM(IMPTOT) AS IMPTOT FROM VWPRNRIEPSPESEPERPRGTOT "
              "WHERE CODSES = :CODSES AND ESER = :ESER AND TIPO = 'T2' GROUP BY ESER) t LEFT JOIN (SELECT ESER, MAX(DESTIPOAVDISAV) AS "
              "DESTIPOAVDISAV, SUM(IMPORTOCHIUSO) AS IMPORTOCHIUSO, SUM(IMPORTOCORSO) AS IMPORTOCORSO, SUM(IMPORTO) AS IMPORTO, "
              "SUM(IMPPREV1) AS IMPPREV1, SUM(IMPPREV2) AS IMPPREV2, SUM(IMPPREV3) AS IMPPREV3, SUM(IMPPREV4) AS IMPPREV4 FROM VWPRNAVDISAV "
              "WHERE FLAVDISAV = 'D' GROUP BY ESER) d ON d.ESER = t.ESER"));
        // The deficit is left joined and its amounts coalesced to 0: a programmes total of 1000
        // stays 1000 in a year without deficit and becomes 1050 with one of 50. Both parameters
        // restrict the programmes side; the deficit is matched on the year.
        CFTotGen->paramByName(L("CODSES")).setValue(GetSessionCode());
        CFTotGen->paramByName(L("ESER")).setValue(year);
        Amounts(CFTotGen, kPlurAmounts);
        CFTotGen->setMultiLanguageFields(Bilingue() ? QStringList{L("DESTIPOAVDISAV")} : QStringList());
        CFTotGen->open();
        // The general total stands in for the deficit totals under this name, so the block below
        // must not register TblTotAvDis for this statement.
        p.add("ppsolototAvdis", CFTotGen);
        break;
    }
    case TotaleSpese:
        m_dm->TblStampaBilancioS->setOrderFields(order);
        main = m_dm->TblStampaBilancioS;
        break;
    default:
        return false;
    }
    if (item != SpesePerProgrammi) {
        // the surplus of revenue, the deficit of the others, read for this year
        const QString a = L("ESER = %1 AND FLAVDISAV = 'A'").arg(year), d = L("ESER = %1 AND FLAVDISAV = 'D'").arg(year);
        m_dm->TblAvDisav->setFilter(item == Entrata ? a + L(" AND ID < 5") : d);
        m_dm->TblAvDisav->setFiltered(true);
        m_dm->TblAvDisav->open();
        if (item != RiepProgrammi)
            p.add("DBAvDisav", m_dm->TblAvDisav);
        if (item != RiepProgrammi) {
            m_dm->TblTotAvDis->setFilter(item == Entrata ? a : d);
            m_dm->TblTotAvDis->setFiltered(true);
            // Revenue and the interventions summary registered this pipeline in the switch; adding
            // it for them again would hand the report the same name twice.
            if (item == SpesePerServizi || item == TotaleSpese)
                p.add("ppsolototAvdis", m_dm->TblTotAvDis);
        }
        m_dm->TblTotAvDis->open();
    }
    QString rows = L(" (ESER = %1) ").arg(year);
    // Only these two main sets get the third-party condition; the other statements are filtered by
    // year alone.
    if (item == Entrata || item == TotaleSpese)
        rows += L(" AND  (SERVCONTOTERZI='N')");
    // "Movimentati" keeps a revenue row when at least one of its seven amounts is above zero: a
    // row with only PREV2 at 100 stays, one with all zeros goes.
    if (item == Entrata && RGMov->ItemIndex() == 0)
        rows += L(" AND ( ( ESERCORSO > 0 ) OR ( ESERCHIUSO > 0 ) OR ( PREV1 > 0 ) OR ( PREV2 > 0 ) OR ( PREV3 > 0 )  OR ( PREV4 > 0 ) "
                  "OR ( PREV5 > 0 ) )");
    // The filter is complete before the set is opened, and the remaining sets are opened after it;
    // those a branch has already opened are left alone.
    main->setFilter(rows);
    main->setFiltered(true);
    main->open();
    for (auto& [name, ds] : p.sets)
        if (!ds->active())
            ds->open();
    p.main = main;
    // Placed first although it is known last, so DBReport leads the list as it does in the
    // detailed print.
    p.sets.insert(p.sets.begin(), {L("DBReport"), main});
    p.add("DBFPV", FPV);
    return true;
}

// Runs one print from start to end: fund, parameters, data, report, then closing. Failed
// preparation skips Esegui through the short circuit, and the closing steps run either way.
bool TFormStampaBilPlurien::InviaStampa()
{
    forms::ShowWaitFrame(fcStatusBarDown, 2);
    const QString y = Anno();
    FPV->close();
    // For 2025 the fund is read for 2025, 2026 and 2027.
    FPV->paramByName(L("ESER")).setValue(y.toInt());
    FPV->paramByName(L("ESER1")).setValue(y.toInt() + 1);
    FPV->paramByName(L("ESER2")).setValue(y.toInt() + 2);
    FPV->open();
    Pipelines p;
    // For 2025 the layouts get ANNO = 2025 and ANNO1 to ANNO4 = 2026 to 2029.
    for (int n = 0; n <= 4; ++n)
        p.parameters.insert(n ? L("ANNO%1").arg(n) : L("ANNO"), report::Value(y.toInt() + n));
    bool ok = false;
    if (DettaglioAttivo()) {
        // The detail is sent as a single-language layout even where the installation is bilingual;
        // the official statements follow the installation.
        ok = PreparaDatiDettCap(p) && Esegui(TemplateName(), false, p);
    } else {
        const int item = RGStampa->ItemIndex();
        ok = PreparaDati(item, p) && Esegui(TemplateName(), Bilingue(), p);
    }
    // Needed for the path where preparation fails, since Esegui then never gets to hide the frame.
    forms::HideWaitFrame();
    ChiudiDati();
    FPV->close();
    return ok;
}

// Serves prints, the cover and the designer. The order matters: the designer branches off before
// the template is loaded and the rows are checked, and an unreadable template is reported before
// missing data.
bool TFormStampaBilPlurien::Esegui(const QString& file, bool bilingual, Pipelines& p)
{
    const print::OptionSource& options = print::PrintOptions();
    const QChar language = PrintLanguage();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(language);
    // Holds the pipelines until the function returns, because the preview and the runner receive
    // bare pointers to them. Data sets that are not active get none.
    std::vector<std::unique_ptr<report::DataSetPipeline>> owned;
    for (auto& [name, ds] : p.sets)
        if (ds->active())
            owned.push_back(std::make_unique<report::DataSetPipeline>(name, ds));
    const bool detail = DettaglioAttivo();
    // Fills in headings, crests, texts and formats on the loaded layout. Components are looked up
    // by name and skipped when absent, so one list serves every template; the designer's preview
    // uses the same steps, so it looks like the print.
    auto dress = [&](report::ReportDefinition& r) {
        const QStringList heading = print::GetIntestazioneEnteLingue(options, Bilingue(), &menu);
        for (const char* name : {"LblComuneIta", "LblComuneItaBDC", "LblComuneItaRiepBDC", "LblComuneItaBDCS", "LblComuneItaRiepBDCS",
                                 "LabelFirstPageComuneIta"})
            if (auto* c = r.component(QString::fromLatin1(name)))
                c->text = heading.value(0);
        // In a single-language print the second heading is blanked, so no text saved in the
        // template shows through.
        for (const char* name : {"LblComuneDeu", "LabelFirstPageComuneDeu"})
            if (auto* c = r.component(QString::fromLatin1(name)))
                c->text = bilingual ? heading.value(1) : QString();
        for (const char* name : {"StemmaComune", "StemmaBDC", "StemmaRiepBDC", "StemmaBDCS", "StemmaRiepBDCS", "StemmaFirstPageComune"})
            if (auto* c = r.component(QString::fromLatin1(name)))
                print::CaricaStemma(options, *c);
        for (auto it = p.texts.cbegin(); it != p.texts.cend(); ++it)
            if (auto* c = r.component(it.key()))
                c->text = it.value();
        // the detailed layouts keep their own number formats
        if (!detail)
            print::ApplicaFormatoValuta(r);
        if (bilingual)
            print::AdattaReportBilingue(options, r, language);
    };
    if (m_designing && !p.cover) {
        report::TemplatePreviewData preview;
        for (auto& o : owned)
            preview.pipelines.push_back(o.get());
        preview.parameters = p.parameters;
        preview.prepare = dress;
        // The wait frame is taken down before the editor opens, as it is before the message boxes
        // below.
        forms::HideWaitFrame();
        return print::EditPersonalLayout(windowTitle(), options, file, language, this, preview);
    }
    // The cover never uses a personal copy, whatever the user's setting.
    const bool custom = !p.cover && UsaCopiaPersonale();
    const QString path = print::TemplatePath(options, file, &menu, bilingual, custom);
    m_lastTemplate = path;
    // An empty path becomes a result without a report and with an explanatory text, so both kinds
    // of failure are handled by the one check below.
    report::TemplateResult t = path.isEmpty() ? report::TemplateResult{nullptr, print::TemplateNotFoundText(options, file, &menu, bilingual, custom)}
                                              : report::loadTemplate(path);
    forms::HideWaitFrame();
    if (!t) {
        ShowMsgDlg(windowTitle(), t.error, IconError, BtnOk);
        return false;
    }
    // The cover has no main set by design; for any other print no rows means a message and no
    // document.
    if (!p.cover && (!p.main || !p.main->active() || p.main->isEmpty())) {
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
        return false;
    }
    dress(*t.report);
    report::ReportRunner runner(t.report);
    // Gives the cover an empty data set under the pipeline name its template expects. It is
    // declared outside the condition so that it is still alive when the runner uses it.
    report::MemoryPipeline none(t.report->pipeline, {});
    if (p.cover)
        runner.setPipeline(&none);
    for (auto& o : owned)
        runner.setPipeline(o.get());
    for (auto it = p.parameters.cbegin(); it != p.parameters.cend(); ++it)
        runner.setParameter(it.key(), it.value());
    report::RunResult r = runner.run();
    if (!r) {
        ShowMsgDlg(windowTitle(), r.error, IconError, BtnOk);
        return false;
    }
    return InviaDocumento(r.document);
}

// Builds a bundle with texts only and sends it straight to Esegui, without PreparaDati, so a cover
// can be printed for a year that has no rows.
bool TFormStampaBilPlurien::StampaCopertina()
{
    if (!ControllaEsercizio())
        return false;
    static const char* const titles[][2] = {
        {QT_TR_NOOP("Parte I - Entrate"), "I. Teil - Einnahmen"},
        {QT_TR_NOOP("Parte II - Spesa"), "II. Teil - Ausgaben"},
        {QT_TR_NOOP("Bilancio Pluriennale per Servizi"), "Zusammenfassung nach haushaltsjahren des mehrjahreshaushaltsplans"},
        {QT_TR_NOOP("Riepilogo Bilancio Pluriennale per Interventi"), "Zusammenfassung nach ausgabekonten des mehrjahreshaushaltsplans"},
        {QT_TR_NOOP("Riepilogo Bilancio Pluriennale per programmi"), "Zusammenfassung nach programmen des mehrjahreshaushaltsplans"},
        {QT_TR_NOOP("Riepilogo Titoli Bilancio Pluriennale"), "Zusammenfassung nach titel des mehrjahreshaushaltsplans"},
    };
    // With no statement selected the index is -1 and the first title is used, so the table is
    // never read outside its six rows.
    const int item = qBound(0, RGStampa->ItemIndex(), 5);
    const bool two = Bilingue();
    const int year = Anno().toInt();
    // The span covers three years, or five on a bilingual installation: 2025 gives "2025 - 2027"
    // or "2025 - 2029".
    const QString span = QString::number(year) + L(" - ") + QString::number(year + (two ? 4 : 2));
    Pipelines p;
    // Texts for the second language are sent as empty strings when not needed, which clears
    // whatever the template holds there.
    p.texts = {{L("ppTipoStampa"), tr(titles[item][0])},
               {L("ppTipoStampa_d"), two ? QString::fromUtf8(titles[item][1]) : QString()},
               {L("ppAnni"), span},
               {L("ppAnni_d"), two ? span : QString()},
               {L("ppLblDtaLavoro"), CurrentWorkDate().toString(L("dd/MM/yyyy"))}};
    p.cover = true;
    return Esegui(L(kCover), two, p);
}

void TFormStampaBilPlurien::retranslateUi()
{
    TBudgetPrintForm::retranslateUi();
    // the captions change, the choices stay
    auto items = [](controls::TCVRadioGroup* g, const QStringList& captions) {
        // Saved and restored around the new captions, so a change of language does not alter what
        // will be printed.
        const int index = g->ItemIndex();
        g->SetItems(captions);
        g->SetItemIndex(index);
    };
    items(RGMov, {tr("Movimentati"), tr("Tutti")});
    RGStampa->setTitle(tr(" Stampa "));
    RGStampa->setToolTip(tr("Tipo di stampa"));
    // The captions must stay in the order of the statement indexes, since the rest of the form
    // works by position.
    items(RGStampa, {tr("Entrata"), tr("Spese per Programmi"), tr("Spese per Servizi"), tr("Riepilogo per Interventi"),
                     tr("Riepilogo per Programmi"), tr("Totale Spese")});
    TSBilDettCap->retranslateUi();
    EdtEsercizio->setToolTip(tr("Esercizio di cui stampare il bilancio"));
    BtnStampaAnteprima->setToolTip(tr("Stampa copertina"));
    PGBilPrev->setTabText(0, tr("Ufficiali"));
    PGBilPrev->setTabText(1, tr("Bilancio dettagliato per Capitolo"));
}

} // namespace corvan::budget
