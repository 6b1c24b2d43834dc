/*
 * Prints the management plan by cost centre, for a range of centres, with the year alone or beside
 * the year before. InviaStampa checks the range, then PreparaDatiEsercizio or
 * PreparaDatiConPrecedente calls the server and fills the PrintData. Both end in PreparaTotali,
 * which opens three totals queries on the view the report itself reads, and these travel to the
 * report as extra pipelines. PreparaTemplate then adapts the loaded template to the chosen side.
 * The list of centres belongs to the shared TDMTabBase, held from constructor to destructor.
 */
#include "budget/preparation/FrmStampaPEGCCosto.h"

#include "budget/structure/ColumnTitles.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/TemplateReader.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

const char* const kTemplate = "RptPEGCDC.rtm";
const char* const kTemplatePrec = "RptPEGCDCPrec.rtm";
const char* const kCover = "CopPEGCDC.rtm";
const char* const kViewPrec = "VWPRNCFSTPPEGCDCPREC";
// the rows of the year before are the session's rows of a fixed view
const char* const kSessionRows = "%1CODSES = :CODSES";

// The query starts without a statement; PreparaTotali writes its SQL anew for each print. The
// parent owns it.
TCVOraQuery* TotalsQuery(const char* name, QObject* parent)
{
    auto* q = new TCVOraQuery(BudgetSession(), QString(), parent);
    q->setObjectName(QString::fromLatin1(name));
    return q;
}

} // namespace

TFormStampaPEGCCosto::TFormStampaPEGCCosto(QWidget* parent) : TBudgetPrintForm(L("FormStampaPEGCCosto"), parent)
{
    // Must come before the code edits are built, since they take their lookup source from it. The
    // destructor makes the matching Release.
    m_dm = TDMTabBase::Acquire();
    EdtEsercizio = AggiungiEsercizio();

    RGAnni = new controls::TCVRadioGroup(this);
    RGAnni->setObjectName(L("RGAnni"));
    RGAnni->SetItems({QString(), QString()});
    RGAnni->SetItemIndex(0);
    Parametri->addWidget(RGAnni);
    RgApp = new controls::TCVRadioGroup(this);
    RgApp->setObjectName(L("RgApp"));
    RgApp->SetItems({QString(), QString(), QString()});
    // "Entrambe" has no value: the server and the filter take both sides
    RgApp->Values = {L("E"), L("S"), QString()};
    RgApp->SetItemIndex(0);
    Parametri->addWidget(RgApp);

    auto* box = TrCaption(new QGroupBox(this), QT_TR_NOOP("Centro di Costo "), tr);
    box->setObjectName(L("GBCdC"));
    auto* g = new QGridLayout(box);
    // Builds one row of the range: link, code edit and description label. The pointers are taken
    // by reference so that the members themselves are filled. The label shows the DESCDC of the
    // row whose CODCDC is typed.
    auto edit = [&](controls::TCVEdit*& e, const char* name, QLabel*& des, const char* desName, QLabel*& link, const char* linkName, int row) {
        e = new controls::TCVEdit(box);
        e->setObjectName(QString::fromLatin1(name));
        e->SetEditMask(L("0000"));
        e->setMaxLength(4);
        e->SetMandatory(true);
        e->SetLookupSource(m_dm->DsCentroCostoRicavo);
        e->SetLookupField(L("CODCDC"));
        e->EnabledValidation = true;
        des = new QLabel(box);
        des->setObjectName(QString::fromLatin1(desName));
        e->SetShowLabel(des);
        e->ShowField = L("DESCDC");
        link = new QLabel(box);
        link->setObjectName(QString::fromLatin1(linkName));
        link->setBuddy(e);
        g->addWidget(link, row, 0);
        g->addWidget(e, row, 1);
        g->addWidget(des, row, 2);
    };
    edit(EdtCodCdCInizio, "EdtCodCdCInizio", LblDesCdCInizio, "LblDesCdCInizio", LblTitInizio, "LblTitInizio", 0);
    edit(EdtCodCDCFine, "EdtCodCDCFine", LblDesCdCFine, "LblDesCdCFine", LblTitFine, "LblTitFine", 1);
    g->setColumnStretch(2, 1);
    Parametri->addWidget(box);

    CBOrdinamento = AggiungiOrdinamento();

    auto* coverBar = new QToolBar(this);
    coverBar->setObjectName(L("ToolBarCopertina"));
    BtnStampaAnteprima = TrCaption(new QPushButton(coverBar), QT_TR_NOOP("Stampa copertina"), tr);
    BtnStampaAnteprima->setObjectName(L("BtnStampaAnteprima"));
    BtnStampaAnteprima->setAutoDefault(false);
    coverBar->addWidget(BtnStampaAnteprima);
    Parametri->addWidget(coverBar);

    CFTotaliE = TotalsQuery("CFTotaliE", this);
    CFTotaliS = TotalsQuery("CFTotaliS", this);
    CFRiepilogo = TotalsQuery("CFRiepilogo", this);

    connect(LblTitInizio, &QLabel::linkActivated, this, [this] { lookUp(EdtCodCdCInizio, LblDesCdCInizio, EdtCodCDCFine); });
    connect(LblTitFine, &QLabel::linkActivated, this, [this] { lookUp(EdtCodCDCFine, LblDesCdCFine, CBOrdinamento); });
    connect(CBOrdinamento, &QComboBox::currentIndexChanged, this, [this] { CBOrdinamentoChange(); });
    // The button being switched off also emits toggled; the test leaves one refresh per change.
    for (int i = 0; i < 2; ++i)
        connect(RGAnni->ItemButton(i), &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RGAnniClick();
        });
    connect(BtnStampaAnteprima, &QPushButton::clicked, this, [this] { StampaCopertina(); });
    // the designer is told apart from a print: it reads the rows without the totals
    disconnect(BtnModReport, &QPushButton::clicked, this, nullptr);
    // The connection already aimed at this form is dropped first, or one click would also run the
    // earlier handler. The flag is up just for the length of the call, and PreparaTemplate reads
    // it to tell a design from a print.
    connect(BtnModReport, &QPushButton::clicked, this, [this] {
        m_designing = true;
        ModificaReport();
        m_designing = false;
    });
    m_orderField = L("CODCDC");
    retranslateUi();
    // Run once by hand so that the order field and its caption are set even if the user never
    // touches the list.
    CBOrdinamentoChange();
}

TFormStampaPEGCCosto::~TFormStampaPEGCCosto()
{
    // The totals and the list of centres are closed before Release, because m_dm must not be used
    // after it.
    ChiudiTotali();
    m_dm->CfCentroCostoRicavo->close();
    TDMTabBase::Release();
}

void TFormStampaPEGCCosto::ShowForm(const QString& caption, const QString& user)
{
    TFormStampaPEGCCosto form;
    form.Setup(caption, user);
    if (form.Apri())
        form.exec();
}

bool TFormStampaPEGCCosto::Apri()
{
    if (!ApriElenco(m_dm->CfCentroCostoRicavo))
        return false;
    // Needs the list opened above, as the first and last centre are picked from its rows.
    Inizializza();
    RGAnni->SetItemIndex(0);
    // RGAnni normally stands at index 0 already, so setting it toggles nothing and the refresh is
    // called directly.
    RGAnniClick();
    return true;
}

void TFormStampaPEGCCosto::Inizializza()
{
    EdtCodCdCInizio->SelectFirstValue();
    EdtCodCDCFine->SelectLastValue();
    print::ImpostaAnnoDaApprovazione(print::PrintOptions(), *EdtEsercizio);
}

void TFormStampaPEGCCosto::Abbandona()
{
    CBOrdinamento->setCurrentIndex(0);
    // setCurrentIndex signals only a real change; this call also refreshes the caption when the
    // index was already 0.
    CBOrdinamentoChange();
    RgApp->SetItemIndex(0);
    Inizializza();
}

// Index 1 is the choice with the previous year. It decides the template, the stored function and
// the wording of the cover year.
bool TFormStampaPEGCCosto::ConPrecedente() const { return RGAnni->ItemIndex() == 1; }

QString TFormStampaPEGCCosto::TemplateName() const { return L(ConPrecedente() ? kTemplatePrec : kTemplate); }

void TFormStampaPEGCCosto::RGAnniClick() { RefreshCustom(); }

void TFormStampaPEGCCosto::CBOrdinamentoChange()
{
    // the description is the print's, in the print's language; another language keeps the last one
    const QChar digit = PrintLanguage();
    // Index 1 orders by description. With print language '1' that gives DESCDC and the German
    // caption "nach Beschr. der Kostenstelle geordnet".
    const bool byName = CBOrdinamento->currentIndex() == 1;
    m_orderField = byName ? L("DESCDC") : L("CODCDC");
    if (digit == QLatin1Char('0'))
        m_orderCaption = byName ? L("Ordinato per descr. centro di costo") : L("Ordinato per cod. centro di costo");
    else if (digit == QLatin1Char('1'))
        m_orderCaption = byName ? L("nach Beschr. der Kostenstelle geordnet") : L("nach Kenn. der Kostenstelle geordnet");
}

QString TFormStampaPEGCCosto::CoverYear() const
{
    const QString year = EdtEsercizio->GetText().trimmed();
    if (!ConPrecedente())
        return year;
    // For 2031 with the previous year included, the cover reads "fino al 2031", or "bis 2031" in
    // print language '1'.
    return (PrintLanguage() == QLatin1Char('1') ? L("bis ") : L("fino al ")) + year;
}

void TFormStampaPEGCCosto::lookUp(controls::TCVEdit* edit, QLabel* des, QWidget* next)
{
    CercaEstremo(edit, des, m_dm->DsCentroCostoRicavo, L("CodCdC"), L("DesCdC"), next);
}

void TFormStampaPEGCCosto::ChiudiTotali()
{
    for (TCVOraQuery* q : {CFTotaliE, CFTotaliS, CFRiepilogo})
        q->close();
}

// Writes and opens the three totals queries. The amounts and totals lists pair by position and
// must have the same length. The source is spliced into the SQL as text, so callers pass a
// constant or a name that has passed IsSqlIdentifier. In the condition, %1 marks the place of a
// table alias.
void TFormStampaPEGCCosto::PreparaTotali(const QString& source, const QString& condition, const QStringList& amounts,
                                          const QStringList& totals)
{
    // With the condition "%1CODSES = :CODSES", the alias "v." yields " AND v.CODSES = :CODSES" and
    // an empty alias leaves the bare column. An empty condition adds nothing, which is why the
    // statements below start from WHERE 1 = 1.
    auto where = [&](const char* alias) { return condition.isEmpty() ? QString() : L(" AND ") + condition.arg(L(alias)); };
    // one row for every centre of the print, zeros where the side has none
    auto side = [&](const char* app) {
        QStringList sums;
        for (int i = 0; i < amounts.size(); ++i)
            sums << L("CAST(COALESCE(SUM(v.%1), 0) AS BIGINT) AS %2").arg(amounts[i], totals[i]);
        // The side and the condition on v stand in the join, not in a WHERE, which would drop the
        // centres without a match. A centre 0010 with expenditure rows alone thus still gets a row
        // in CFTotaliE, its sums turned from null to 0.
        return L("SELECT k.ESER, k.CODCDC, ") + sums.join(L(", ")) + L(" FROM (SELECT DISTINCT ESER, CODCDC FROM ") + source +
            L(" WHERE 1 = 1") + where("") + L(") k LEFT JOIN ") + source + L(" v ON v.ESER = k.ESER AND v.CODCDC = k.CODCDC AND v.APP = '") +
            L(app) + L("'") + where("v.") + L(" GROUP BY k.ESER, k.CODCDC");
    };
    CFTotaliE->setSql(side("E"));
    CFTotaliS->setSql(side("S"));

    // Three lists in step: the sums of the inner query, the zeros standing in for a missing side,
    // and the outer columns. The parts of a UNION must agree in number and order of columns.
    QStringList sums, zeros, columns;
    for (int i = 0; i < amounts.size(); ++i) {
        sums << L("CAST(SUM(%1) AS BIGINT) AS %2").arg(amounts[i], totals[i]);
        zeros << L("0");
        columns << L("q.") + totals[i];
    }
    // Adds a row of zeros for a side that has no rows in the year, so the summary shows both
    // sides. It takes its row from VWSELSEPARAT, and the final statement is cross joined to the
    // same view, so one line per side depends on that view returning a single row.
    auto none = [&](const char* app) {
        return L(" UNION ALL SELECT CAST(:ESER AS INTEGER), '%1', ").arg(L(app)) + zeros.join(L(", ")) +
            L(" FROM VWSELSEPARAT WHERE NOT EXISTS (SELECT 1 FROM ") + source + L(" WHERE APP = '%1' AND ESER = :ESER").arg(L(app)) +
            where("") + L(")");
    };
    // the label's language versions are joined by the separator of the database
    const bool bilingual = InstallazioneBilingue();
    const QString revenue =
        bilingual ? L("'TOTALE ENTRATA' || s.SEPARAT || 'EINNAHMEN INSGESAMT' || s.SEPARAT || s.SEPARAT") : L("'TOTALE ENTRATA'");
    const QString expenditure =
        bilingual ? L("'TOTALE SPESA' || s.SEPARAT || 'AUSGABEN INSGESAMT' || s.SEPARAT || s.SEPARAT") : L("'TOTALE SPESA'");
    // A row whose APP is not 'E' takes the expenditure label. Ordering by APP puts revenue before
    // expenditure.
    CFRiepilogo->setSql(L("SELECT q.ESER, q.APP, CASE WHEN q.APP = 'E' THEN ") + revenue + L(" ELSE ") + expenditure + L(" END AS LABEL, ") +
                        columns.join(L(", ")) + L(" FROM (SELECT ESER, APP, ") + sums.join(L(", ")) + L(" FROM ") + source +
                        L(" WHERE ESER = :ESER") + where("") + L(" GROUP BY ESER, APP") + none("E") + none("S") +
                        L(") q CROSS JOIN VWSELSEPARAT s ORDER BY q.ESER, q.APP"));
    // The list is also set when empty, because the same query object serves later prints and would
    // keep its former setting.
    CFRiepilogo->setLanguageFields(bilingual ? QStringList{L("LABEL")} : QStringList());
    const qint64 session = GetSessionCode().toLongLong();
    // Not every statement has both parameters: ESER appears in the summary alone, CODSES just when
    // the condition asks for it. Hence the findParam tests, and the values must be bound before
    // open.
    for (TCVOraQuery* q : {CFTotaliE, CFTotaliS, CFRiepilogo}) {
        for (const QString& t : totals)
            q->setColumnType(t, FieldType::Amount);
        if (q->findParam(L("ESER")))
            q->paramByName(L("ESER")).setAsInteger(EdtEsercizio->GetText().trimmed().toLongLong());
        if (q->findParam(L("CODSES")))
            q->paramByName(L("CODSES")).setAsInteger(session);
        q->open();
    }
    if (bilingual)
        VersioniDiStampa(CFRiepilogo, {L("LABEL")});
}

bool TFormStampaPEGCCosto::PreparaDatiEsercizio(PrintData& data)
{
    // The last entry is a placeholder; after the call, index 6 holds the name of the view to
    // print.
    QStringList args{EdtEsercizio->GetText().trimmed(), EdtCodCdCInizio->GetText().trimmed(), EdtCodCDCFine->GetText().trimmed(),
                     RgApp->GetValue(), GetSessionCode(), L("N"), L("?")};
    if (!CallStoredFunction(BudgetProc(), L("PKCONTSTAMPA"), L("fnVwPRNPEGPerCDC"), args))
        return false;
    // Done once the server call has succeeded and before new statements are set, so no rows of the
    // previous print stay open.
    ChiudiTotali();
    Stampe()->close();
    data.view = args.value(6).trimmed();
    // an empty or odd view name never reaches a query
    if (!IsSqlIdentifier(data.view))
        return true;
    data.amountColumns = {L("IMPSTA"), L("ATTUALE"), L("DISPONIBILITA"), L("ACCIMP"), L("REVMAND"), L("DISPREVMAND")};
    // The pairs go by position and cannot be derived by adding a prefix: ACCIMP is totalled as
    // TOTIMPACC.
    PreparaTotali(data.view, QString(), data.amountColumns,
                  {L("TOTIMPSTA"), L("TOTATTUALE"), L("TOTDISPONIBILITA"), L("TOTIMPACC"), L("TOTREVMAND"), L("TOTDISPREVMAND")});
    return true;
}

// Unlike PreparaDatiEsercizio, no view name comes back: the view is fixed and the rows of this
// print are told apart by session code.
bool TFormStampaPEGCCosto::PreparaDatiConPrecedente(PrintData& data)
{
    QStringList args{EdtEsercizio->GetText().trimmed(), EdtCodCdCInizio->GetText().trimmed(), EdtCodCDCFine->GetText().trimmed(),
                     RgApp->GetValue(), GetSessionCode()};
    if (!CallStoredFunction(BudgetProc(), L("PKCONTSTAMPA"), L("fnCFStpPEGCDCPrec"), args))
        return false;
    ChiudiTotali();
    Stampe()->close();
    data.view = L(kViewPrec);
    // The report's query has no alias, so the pattern becomes "CODSES = :CODSES". InviaStampa
    // binds its value, while PreparaTotali gets the raw pattern, sets its own aliases and binds
    // its own parameter.
    data.filterSql = L(kSessionRows).arg(QString());
    data.amountColumns = {L("ATTUALEPREC"), L("ATTUALE"), L("IMPSTA")};
    PreparaTotali(data.view, L(kSessionRows), data.amountColumns, {L("TOTATTUALEPREC"), L("TOTATTUALE"), L("TOTIMPSTA")});
    return true;
}

bool TFormStampaPEGCCosto::InviaStampa()
{
    // Takes the focus out of a code edit still being typed in, before its text is read.
    CBOrdinamento->setFocus();
    // a typed code must be one of the list, as if the edit had been left
    for (controls::TCVEdit* e : {EdtCodCdCInizio, EdtCodCDCFine})
        if (!e->GetText().trimmed().isEmpty())
            e->Validate();
    // Empty codes were skipped by the loop above; both edits are mandatory, so they are stopped
    // here, before the server is called.
    if (!table::CheckMandatoryEdits(this))
        return false;
    forms::ShowWaitFrame(fcStatusBarDown, 2);
    PrintData data;
    data.templateFile = TemplateName();
    data.keyFields = L("ID");
    // By description this gives "ESER;DESCDC;CODCDC;APP;UEB;CAP;ART". The code after the
    // description keeps two centres with the same description from mixing their rows. By code the
    // order is "ESER;CODCDC;APP;UEB;CAP;ART".
    data.orderFields = L("ESER;") + m_orderField + (m_orderField == L("DESCDC") ? L(";CODCDC") : QString()) + L(";APP;UEB;CAP;ART");
    data.languageColumns = {L("DESCDC"), L("DESCDR"), L("DESANAGRCAP")};
    // A failed preparation must take down the wait frame itself, since EseguiReport is not
    // reached.
    if (!(ConPrecedente() ? PreparaDatiConPrecedente(data) : PreparaDatiEsercizio(data))) {
        forms::HideWaitFrame();
        return false;
    }
    // the session's own rows, the value bound; the chosen side only ("Entrambe" filters nothing)
    if (data.filterSql.contains(L(":CODSES")))
        data.filterValues.insert(L("CODSES"), GetSessionCode().toLongLong());
    const QString side = RgApp->GetValue();
    // For side "S" the filter is APP = 'S'. It applies to the report's rows and not to the totals
    // queries, whose bands PreparaTemplate hides when a single side is printed.
    data.rowFilter = side.isEmpty() ? QString() : L("APP = '%1'").arg(side);
    data.printLanguageVersions = true;
    // PrintData keeps the addresses of these local pipelines, so they must live until EseguiReport
    // returns, and the totals are closed after that. The names are the ones PreparaTemplate looks
    // for in the sub-reports.
    report::DataSetPipeline totalsE(L("DBTotaliE"), CFTotaliE), totalsS(L("DBTotaliS"), CFTotaliS), summary(L("DBRiepilogo"), CFRiepilogo);
    data.otherPipelines = {&totalsE, &totalsS, &summary};
    const bool printed = EseguiReport(data);
    ChiudiTotali();
    return printed;
}

void TFormStampaPEGCCosto::PreparaTemplate(report::ReportDefinition& report, const PrintData& data)
{
    Q_UNUSED(data);
    // the centre's totals by side and the plan's summary print only with both sides
    const bool both = RgApp->GetValue().isEmpty();
    // Visibility is set both ways, so the result does not depend on how the template was saved. A
    // template without this group or without a summary is left as it is.
    if (report::Group* g = report.group(L("GrpCdC")))
        g->footer.visible = both;
    if (report.summary)
        report.summary->visible = both;
    // the designer's preview reads the print's rows alone: the totals' sub-reports have no data there
    if (m_designing)
        for (report::Band* b : report.allBands())
            std::erase_if(b->components, [](const report::Component& c) {
                // Other sub-reports stay, as do components of other kinds bound to these
                // pipelines.
                return c.kind == report::ComponentKind::SubReport &&
                    QStringList{L("DBTotaliE"), L("DBTotaliS"), L("DBRiepilogo")}.contains(c.pipeline, Qt::CaseInsensitive);
            });
}

bool TFormStampaPEGCCosto::StampaCopertina()
{
    // The print language may have changed since the order was last chosen, so the caption is
    // rebuilt before it goes on the cover.
    CBOrdinamentoChange();
    // Each pair holds the name of a cover item and the text for it; the names must match those in
    // the cover template. The side is printed with the caption shown on the form, in the form's
    // language.
    return InviaCopertina(L(kCover), {{L("ppLblDtaLavoro"), CurrentWorkDate().toString(L("dd/MM/yyyy"))},
                                       {L("LabelOrdinamento"), m_orderCaption},
                                       {L("ppApp"), RgApp->ItemButton(RgApp->ItemIndex())->text()},
                                       {L("ppEser"), CoverYear()},
                                       {L("ppCDCInizio"), EdtCodCdCInizio->GetText().trimmed()},
                                       {L("ppCDCFine"), EdtCodCDCFine->GetText().trimmed()}});
}

void TFormStampaPEGCCosto::retranslateUi()
{
    TBudgetPrintForm::retranslateUi();
    EdtEsercizio->setToolTip(tr("Esercizio "));
    RGAnni->setToolTip(tr("Intervallo degli esercizi"));
    RGAnni->ItemButton(0)->setText(tr("Solo esercizio inserito"));
    RGAnni->ItemButton(1)->setText(tr("Con esercizio precedente"));
    // The captions follow the order of RgApp->Values: "E", "S" and the empty value for both sides.
    // Moving one without the other would print the wrong side.
    RgApp->ItemButton(0)->setText(tr("Entrata"));
    RgApp->ItemButton(1)->setText(tr("Spesa"));
    RgApp->ItemButton(2)->setText(tr("Entrambe"));
    // The anchor is what makes the label clickable: QLabel emits linkActivated for links in its
    // text, and without one the lookup of the centre would not open.
    const QString link = L("<a href=\"#\">%1</a>");
    LblTitInizio->setText(link.arg(tr("Da")));
    LblTitFine->setText(link.arg(tr("A")));
    CBOrdinamento->setItemText(0, tr("Codice del C. di C."));
    CBOrdinamento->setItemText(1, tr("Descrizione del C. di C."));
    BtnStampaAnteprima->setToolTip(tr("Stampa copertina"));
}

} // namespace corvan::budget
