/*
 * Guides the user from a choice of decree and kind of document to one of four generation pages and
 * runs the matching stored function. The start page holds the choices; BtnNextClick turns them
 * into a page and BtnPriorClick goes back. The button of a page describes its job in a Generation
 * record and hands it to generate, which validates, asks the cycle check, calls the server and
 * returns the outcome. The four year combos share one query, read again when the dialog is shown.
 * The budget of the first decree also fills a tree of check results, whose two queries are opened
 * by generate and closed on going back or leaving.
 */
#include "budget/preparation/FrmGeneraBilancio.h"

#include "budget/preparation/CycleFormParts.h"
#include "budget/preparation/FrQuadroConsuntivo.h"
#include "budget/preparation/FrmConfPeg.h"
#include "budget/structure/DMTabBase.h"
#include "budget/structure/FrmControllo.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "print/PrintClass.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>


namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// These texts stand outside the class, so the translation context is written out; it must equal
// the class's full name, or tr would not find them.
const char* const kForecast[] = {QT_TRANSLATE_NOOP("corvan::budget::TFormGeneraBilancio", "Previsione"),
                                 QT_TRANSLATE_NOOP("corvan::budget::TFormGeneraBilancio", "Pluriennale")};
// The order is tied to the values "E", "P", "S" and "N" in RecalculationGroup: "Solo 1° Colonna"
// is sent as "P", "Solo 2° Colonna" as "S".
const char* const kRecalculation[] = {QT_TRANSLATE_NOOP("corvan::budget::TFormGeneraBilancio", "Entrambe"),
                                      QT_TRANSLATE_NOOP("corvan::budget::TFormGeneraBilancio", "Solo 1° Colonna"),
                                      QT_TRANSLATE_NOOP("corvan::budget::TFormGeneraBilancio", "Solo 2° Colonna"),
                                      QT_TRANSLATE_NOOP("corvan::budget::TFormGeneraBilancio", "Non Ricalcolare")};

// A group whose items keep their captions for the language switch.
controls::TCVRadioGroup* Group(QWidget* parent, const char* name, const char* title, std::initializer_list<const char*> items,
                               const QStringList& values, TrFunction tr)
{
    // Builds the group from untranslated texts: these first become the translated items and are
    // then registered button by button, so that a later language switch can start again from the
    // source text.
    auto* g = new controls::TCVRadioGroup(parent);
    g->setObjectName(L(name));
    if (title)
        TrCaption(g, title, tr);
    QStringList captions;
    // A function pointer carries no default arguments, so those of tr are written out; -1 means no
    // plural form.
    for (const char* item : items)
        captions << tr(item, nullptr, -1);
    // The items must be set before ItemButton is asked for their buttons below.
    g->SetItems(captions);
    int i = 0;
    for (const char* item : items)
        TrCaption(g->ItemButton(i++), item, tr);
    g->Values = values;
    // The first item starts out selected. No handler is connected yet, so the builders must
    // themselves give dependent widgets the state that fits it.
    g->SetItemIndex(0);
    return g;
}

controls::TCVRadioGroup* ForecastGroup(QWidget* parent, const char* name, TrFunction tr)
{
    // "N" stands for the annual forecast and "S" for the multi-year one; FollowForecast tests for
    // this "N".
    return Group(parent, name, nullptr, {kForecast[0], kForecast[1]}, {L("N"), L("S")}, tr);
}

controls::TCVRadioGroup* RecalculationGroup(QWidget* parent, const char* name, TrFunction tr)
{
    return Group(parent, name, QT_TRANSLATE_NOOP("corvan::budget::TFormGeneraBilancio", "Ricalcola Colonne"),
                 {kRecalculation[0], kRecalculation[1], kRecalculation[2], kRecalculation[3]}, {L("E"), L("P"), L("S"), L("N")}, tr);
}

// Runs `handler` whenever an item of the group becomes the selected one, shown or not.
template <class F>
void OnPick(controls::TCVRadioGroup* group, QObject* context, F handler)
{
    // Connects to the buttons the group has at this moment, so it must run after the items are
    // set. Items replaced later would need connecting again.
    for (int i = 0; i < group->Items().size(); ++i)
        QObject::connect(group->ItemButton(i), &QRadioButton::toggled, context, [handler](bool on) {
            // A change also toggles the old button off; without the test the handler would run
            // twice.
            if (on)
                handler();
        });
}

// The recalculation of a page only for the annual forecast: "Non Ricalcolare" when it is off,
// "Entrambe" when it comes back.
void FollowForecast(controls::TCVRadioGroup* forecast, controls::TCVRadioGroup* recalculation, QObject* context)
{
    OnPick(forecast, context, [forecast, recalculation] {
        // The two "N" values differ: in the forecast group it means annual, in the other one no
        // recalculation.
        const bool annual = forecast->GetValue() == QLatin1String("N");
        recalculation->setEnabled(annual);
        // generate reads this value even while the group is disabled, so it has to be set and not
        // just greyed out. A choice of "P" made earlier is not kept: going to multi-year and back
        // leaves "E".
        recalculation->SetValue(annual ? L("E") : L("N"));
    });
}

// The combos made here share one data source but hold their own chosen value, which is why
// openYears fills them one by one.
controls::TCVDBLookupCombo* YearCombo(QWidget* parent, const char* name, TDataSource* years)
{
    auto* combo = new controls::TCVDBLookupCombo(parent);
    combo->setObjectName(L(name));
    combo->SetLookupTable(years);
    combo->SetLookupField(L("ESER"));
    combo->SetSelected({L("ESER\t6\tAnno")});
    return combo;
}

QPushButton* GenerateButton(QWidget* parent, const char* name, const char* caption, TrFunction tr)
{
    auto* b = TrCaption(new QPushButton(parent), caption, tr);
    b->setObjectName(L(name));
    // A push button in a dialog is auto-default unless told otherwise; this keeps it from taking
    // the default role from BtnNext when it gets the focus.
    b->setAutoDefault(false);
    return b;
}

QLabel* Note(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(L(name));
    l->setWordWrap(true);
    return l;
}

// A row of the year label and its combo.
QHBoxLayout* YearLine(QWidget* parent, controls::TCVDBLookupCombo* combo, TrFunction tr)
{
    auto* line = new QHBoxLayout;
    line->addWidget(TrCaption(new QLabel(parent), QT_TRANSLATE_NOOP("corvan::budget::TFormGeneraBilancio", "Anno"), tr));
    line->addWidget(combo);
    line->addStretch(1);
    return line;
}

QLabel* IconLabel(const QIcon& icon, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setPixmap(icon.pixmap(16, 16));
    return l;
}

} // namespace

// What a generation button sends: its year, its kind (sent only when `sendKind`), its
// recalculation, and whether the check comes before the wait frame and the check tree after.
struct TFormGeneraBilancio::Generation {
    // The click handlers fill the record in braces by position. The two groups have the same type,
    // as have the two flags, so a swapped pair would still compile.
    controls::TCVDBLookupCombo* year;
    // Must have a selected item even when it is not sent, because generate refuses an index below
    // 0.
    controls::TCVRadioGroup* kind;
    controls::TCVRadioGroup* recalculation;
    // The name of the function within the package PKContPEG.
    const char* function;
    bool sendKind;
    bool budget194;
};

TFormGeneraBilancio::TFormGeneraBilancio(QWidget* parent) : QDialog(parent)
{
    setObjectName(L("FormGeneraBilancio"));
    TCVOraSession* s = BudgetSession();
    // only the year after the approved one, and only when the plan has it
    CFAnno = new TCVOraQuery(s,
                             L("SELECT * FROM VWFRMESERPEG WHERE ESER = (SELECT CAST(NULLIF(TRIM(OPZIONE), '') AS INTEGER) + 1 FROM CFOPZIONI "
                               "WHERE DESOPZIONE = 'ANNOAPPBIL') ORDER BY ESER"),
                             this);
    CFAnno->setObjectName(L("CFAnno"));
    CFAnno->setKeyFields(L("ESER"));
    m_dsAnno = new TDataSource(CFAnno, this);
    // the results of this session's own generation
    const BudgetCheckQueries checks = CreateBudgetCheckQueries(this);
    // The upper level of the result tree and its details. Both stay closed until generate first
    // opens them with the session code.
    CfContrBilPrev = checks.top;
    CfContrBilPrev1 = checks.details;
    m_dsTop = checks.topSource;
    m_dsSub = checks.detailSource;

    auto* root = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    tools->addStretch(1);
    auto* lang = new forms::TFrmFramLang(this);
    lang->setObjectName(L("FrmFramLang1"));
    tools->addWidget(lang);
    root->addLayout(tools);

    auto* body = new QHBoxLayout;
    Image = new QLabel(this);
    Image->setObjectName(L("Image"));
    Image->setFrameShape(QFrame::StyledPanel);
    Image->setAlignment(Qt::AlignTop);
    const QString file = print::FindProgramFile(L("Immagini/AutoComposLittle.jpg"));
    const QPixmap picture(file);
    if (!file.isEmpty() && !picture.isNull())
        Image->setPixmap(picture);
    else
        Image->hide(); // no empty frame beside the pages
    body->addWidget(Image, 0, Qt::AlignTop);
    // the pages without their tabs: the buttons move between them
    PageControl = new QStackedWidget(this);
    PageControl->setObjectName(L("PageControl"));
    body->addWidget(PageControl, 1);
    root->addLayout(body, 1);
    // The builders need the data sources made above, and the connections below need the widgets
    // they create. Their order does not affect navigation, which goes by page pointer and not by
    // index.
    buildStart();
    buildBudget194();
    buildPrints194();
    buildBudget118();
    buildDelegated118();

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    root->addWidget(line);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto button = [&](QPushButton*& b, const char* name, const char* caption) {
        b = TrCaption(new QPushButton(this), caption, tr);
        b->setObjectName(L(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    button(BtnAnnulla, "BtnAnnulla", QT_TR_NOOP("Annulla"));
    buttons->addSpacing(12);
    button(BtnPrior, "BtnPrior", QT_TR_NOOP("< &Indietro"));
    button(BtnNext, "BtnNext", QT_TR_NOOP("&Avanti >"));
    button(BtnFine, "BtnFine", QT_TR_NOOP("&Fine"));
    // Enter moves on from the start page. On the other pages this button is disabled by
    // setButtons.
    BtnNext->setDefault(true);
    root->addLayout(buttons);
    fcStatusBar = new controls::TCVStatusBar(this);
    fcStatusBar->setObjectName(L("fcStatusBar"));
    fcStatusBar->AddPanel(L("Hint"));
    root->addWidget(fcStatusBar);

    // Annulla and Fine differ in the result code alone, which ShowForm does not look at; both end
    // in done.
    connect(BtnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnFine, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnNext, &QPushButton::clicked, this, [this] { BtnNextClick(); });
    connect(BtnPrior, &QPushButton::clicked, this, [this] { BtnPriorClick(); });
    connect(btnGeneraBilancio, &QPushButton::clicked, this, [this] { btnGeneraBilancioClick(); });
    connect(BtnGeneraStampa, &QPushButton::clicked, this, [this] { BtnGeneraStampaClick(); });
    connect(btnBil118, &QPushButton::clicked, this, [this] { btnBil118Click(); });
    connect(BtnGen118FDel, &QPushButton::clicked, this, [this] { BtnGen118FDelClick(); });
    connect(BtnGenTrasf, &QPushButton::clicked, this, [this] { BtnGenTrasfClick(); });
    OnPick(RGDL, this, [this] { RGDLChange(); });
    // RGTipo and RGTipo118 share one handler, which finds out for itself which of the two counts.
    OnPick(RGTipo, this, [this] { RGTipoChange(); });
    OnPick(RGTipo118, this, [this] { RGTipoChange(); });
    // Pairs the forecast of a page with its recalculation. The starting state, "N" with "E",
    // already fits the rule. RGTipoRicalcolo on the prints page is not paired and so stays free to
    // choose.
    FollowForecast(RgAnno, RGRicalcolo, this);
    FollowForecast(RgAnno118, RGBil118, this);
    FollowForecast(RGAnnoFdel, RGTipoFDel, this);
    FollowForecast(RGContr, RGTipoContr, this);

    PageControl->setCurrentWidget(TS1);
    setButtons();
    forms::ApplySessionLanguage(this);
    // Needed even without a language switch: it fills the two notes and the Values of RGTipo and
    // RGTipo118, which serve as window titles.
    retranslateUi();
}

TFormGeneraBilancio::~TFormGeneraBilancio() { closeChecks(); }

void TFormGeneraBilancio::buildStart()
{
    TS1 = new QWidget(PageControl);
    TS1->setObjectName(L("TS1"));
    auto* page = new QVBoxLayout(TS1);
    // Has no values of its own and is read by index: 0 for D.P.R. 194/1996, 1 for D.lgs. 118/2011.
    RGDL = Group(TS1, "RGDL", nullptr, {QT_TR_NOOP("D.P.R. 194/1996"), QT_TR_NOOP("D.lgs. 118/2011")}, {}, tr);
    RGDL->SetColumns(2);
    page->addWidget(RGDL);
    RGTipo = Group(TS1, "RGTipo", QT_TR_NOOP(" D.P.R. 194/1996 "),
                   {QT_TR_NOOP("Bilancio di Previsione o Pluriennale"), QT_TR_NOOP("Stampe Spese per Programmi e Riepilogo")}, {}, tr);
    page->addWidget(RGTipo);
    RGTipo118 = Group(TS1, "RGTipo118", QT_TR_NOOP(" D.lgs. 118/2011 "),
                      {QT_TR_NOOP("Bilancio di Previsione o Pluriennale"),
                       QT_TR_NOOP("Funz. del. dalle Reg. e Contrib/Trasf. da org. Comun. e Internaz.")},
                      {}, tr);
    // Matches the first item of RGDL, which is selected before RGDLChange is connected. Exactly
    // one of the two groups is to be enabled, as RGTipoChange relies on it.
    RGTipo118->setEnabled(false);
    page->addWidget(RGTipo118);
    FrQuadroConsuntivo = new TFrQuadroConsuntivo(TS1);
    FrQuadroConsuntivo->setObjectName(L("FrQuadroConsuntivo"));
    page->addWidget(FrQuadroConsuntivo, 0, Qt::AlignLeft);
    page->addStretch(1);
    PageControl->addWidget(TS1);
}

void TFormGeneraBilancio::buildBudget194()
{
    TS2 = new QWidget(PageControl);
    TS2->setObjectName(L("TS2"));
    auto* page = new QVBoxLayout(TS2);
    EdtAnno = YearCombo(TS2, "EdtAnno", m_dsAnno);
    page->addLayout(YearLine(TS2, EdtAnno, tr));
    auto* choices = new QHBoxLayout;
    RgAnno = ForecastGroup(TS2, "RgAnno", tr);
    RGRicalcolo = RecalculationGroup(TS2, "RGRicalcolo", tr);
    choices->addWidget(RgAnno);
    choices->addWidget(RGRicalcolo);
    btnGeneraBilancio = GenerateButton(TS2, "btnGeneraBilancio", QT_TR_NOOP("GENERAZIONE"), tr);
    // A second caption of the same button, kept under the tooltip role beside its text.
    TrCaption(btnGeneraBilancio, QT_TR_NOOP("Genera il Bilancio dal PEG Predisposto"), tr, CaptionRole::ToolTip);
    choices->addWidget(btnGeneraBilancio, 0, Qt::AlignBottom);
    choices->addStretch(1);
    page->addLayout(choices);

    auto* title = TrCaption(new QLabel(TS2), QT_TR_NOOP("RISULTANZE SUL CONTROLLO DI BILANCIO"), tr);
    title->setObjectName(L("LblRisultanze"));
    title->setStyleSheet(L("font-weight: bold;"));
    page->addWidget(title);
    QList<QIcon> icons = TFrmConfPeg::OutcomeIcons(style());
    // here any other outcome blocks the approval
    icons[2] = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    DBTContBilPrev = new controls::TCVDBTreeView(TS2);
    DBTContBilPrev->setObjectName(L("DBTContBilPrev"));
    DBTContBilPrev->setHeaderHidden(true);
    // The first level shows the general checks and the level added next their details. Both take
    // their text from DESVERIFICA.
    DBTContBilPrev->SetDataSource(m_dsTop, {L("DESVERIFICA")});
    DBTContBilPrev->AddLevel(m_dsSub, {L("DESVERIFICA")});
    // The picture follows the node's own ESITO: "P" gives icon 0, "N" icon 1 and other values icon
    // 2, the critical sign set above.
    DBTContBilPrev->SetNodeImages(icons, [](const controls::TCVDBTreeView::Node& n) {
        return TFrmConfPeg::OutcomeImage(n.values.value(L("ESITO")).toString());
    });
    DBTContBilPrev->setMinimumHeight(180);
    page->addWidget(DBTContBilPrev, 1);

    auto* legend = new QGridLayout;
    // Row i is shown beside icons.at(i), so the rows must stay in the order of OutcomeImage.
    const char* const entries[3][2] = {
        {QT_TR_NOOP("Bilancio generato"), QT_TR_NOOP("Correttamente")},
        {QT_TR_NOOP("Errore non Bloccante"), QT_TR_NOOP("si consiglia di controllare il bilancio generato")},
        {QT_TR_NOOP("Errore Bloccante"), QT_TR_NOOP("non sarà possibile approvare il bilancio")},
    };
    for (int i = 0; i < 3; ++i) {
        legend->addWidget(IconLabel(icons.at(i), TS2), i, 0);
        legend->addWidget(TrCaption(new QLabel(TS2), entries[i][0], tr), i, 1);
        legend->addWidget(TrCaption(new QLabel(TS2), entries[i][1], tr), i, 2);
    }
    legend->setColumnStretch(2, 1);
    page->addLayout(legend);
    PageControl->addWidget(TS2);
}

void TFormGeneraBilancio::buildPrints194()
{
    TS3 = new QWidget(PageControl);
    TS3->setObjectName(L("TS3"));
    auto* page = new QVBoxLayout(TS3);
    EdtAnnoStampa = YearCombo(TS3, "EdtAnnoStampa", m_dsAnno);
    page->addLayout(YearLine(TS3, EdtAnnoStampa, tr));
    m_ts3Note = Note(TS3, "LblNotaStampe");
    page->addWidget(m_ts3Note);
    auto* choices = new QHBoxLayout;
    // This page has no forecast group. BtnGeneraStampaClick refers to RgAnno of the budget page
    // instead, but its value is not sent.
    RGTipoRicalcolo = RecalculationGroup(TS3, "RGTipoRicalcolo", tr);
    choices->addWidget(RGTipoRicalcolo);
    BtnGeneraStampa = GenerateButton(TS3, "BtnGeneraStampa", QT_TR_NOOP("GENERAZIONE"), tr);
    choices->addWidget(BtnGeneraStampa, 0, Qt::AlignBottom);
    choices->addStretch(1);
    page->addLayout(choices);
    page->addStretch(1);
    PageControl->addWidget(TS3);
}

void TFormGeneraBilancio::buildBudget118()
{
    TS4 = new QWidget(PageControl);
    TS4->setObjectName(L("TS4"));
    auto* page = new QVBoxLayout(TS4);
    auto* head = TrCaption(new QLabel(TS4), QT_TR_NOOP("Generazione del Bilancio di Previsione e Pluriennale relativo al D.lgs. 118/2011"), tr);
    head->setObjectName(L("LblTitolo118"));
    head->setStyleSheet(L("font-weight: bold;"));
    head->setWordWrap(true);
    page->addWidget(head);
    EdtAnno118 = YearCombo(TS4, "EdtAnno118", m_dsAnno);
    page->addLayout(YearLine(TS4, EdtAnno118, tr));
    m_ts4Note = Note(TS4, "LblNota118");
    page->addWidget(m_ts4Note);
    auto* choices = new QHBoxLayout;
    RgAnno118 = ForecastGroup(TS4, "RgAnno118", tr);
    RGBil118 = RecalculationGroup(TS4, "RGBil118", tr);
    choices->addWidget(RgAnno118);
    choices->addWidget(RGBil118);
    btnBil118 = GenerateButton(TS4, "btnBil118", QT_TR_NOOP("GENERAZIONE"), tr);
    choices->addWidget(btnBil118, 0, Qt::AlignBottom);
    choices->addStretch(1);
    page->addLayout(choices);
    page->addStretch(1);
    PageControl->addWidget(TS4);
}

void TFormGeneraBilancio::buildDelegated118()
{
    TS5 = new QWidget(PageControl);
    TS5->setObjectName(L("TS5"));
    auto* page = new QVBoxLayout(TS5);
    // One year serves both sections of the page, while each section has its own kind,
    // recalculation and button.
    CBAnnoFdel = YearCombo(TS5, "CBAnnoFdel", m_dsAnno);
    page->addLayout(YearLine(TS5, CBAnnoFdel, tr));
    // Fills the members through references to their pointers, so the constructor can connect them
    // afterwards. The section is called once for the delegated functions and once for the
    // contributions.
    auto section = [&](const char* name, const char* title, controls::TCVRadioGroup*& kind, const char* kindName,
                       controls::TCVRadioGroup*& recalculation, const char* recalculationName, QPushButton*& button, const char* buttonName) {
        auto* box = TrCaption(new QGroupBox(TS5), title, tr);
        box->setObjectName(L(name));
        auto* row = new QHBoxLayout(box);
        kind = ForecastGroup(box, kindName, tr);
        recalculation = RecalculationGroup(box, recalculationName, tr);
        button = GenerateButton(box, buttonName, QT_TR_NOOP("Generazione"), tr);
        row->addWidget(kind);
        row->addWidget(recalculation);
        row->addWidget(button, 0, Qt::AlignBottom);
        row->addStretch(1);
        page->addWidget(box);
    };
    section("GBFunzDelegate", QT_TR_NOOP("Funzioni delegate dalle Regioni"), RGAnnoFdel, "RGAnnoFdel", RGTipoFDel, "RGTipoFDel", BtnGen118FDel,
            "BtnGen118FDel");
    section("GBContributi", QT_TR_NOOP("Utilizzo di contributi e trasferimenti da parte di organismi Comunitari e Internazionali"), RGContr,
            "RGContr", RGTipoContr, "RGTipoContr", BtnGenTrasf, "BtnGenTrasf");
    page->addStretch(1);
    PageControl->addWidget(TS5);
}

void TFormGeneraBilancio::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormGeneraBilancio form;
    form.Setup(caption, user, rights);
    form.exec();
}

void TFormGeneraBilancio::Setup(const QString& caption, const QString& user, const QString& rights)
{
    m_user = user;
    m_rights = rights;
    // Keeps the caller's caption as the title until the user picks a decree or kind; from then on
    // the title follows the choice.
    m_kindCaption = false;
    setWindowTitle(caption);
}

void TFormGeneraBilancio::retranslateUi()
{
    // Renews the registered captions; the texts set by hand below are not among them and have to
    // be assigned again.
    RetranslateCaptions(this);
    // the captions the kinds give the form
    RGTipo->Values = {tr("Generazione del Bilancio di Previsione o Pluriennale DL 194/96"),
                      tr("Generazione delle Stampe Spese per Programmi e Riepilogo")};
    RGTipo118->Values = {tr("Generazione del Bilancio di Previsione o Pluriennale DLgs 118/2011"),
                         tr("Generazione Stampe Funz. del. dalle Reg. e Contrib/Trasf. da org. Comun. e Internaz.")};
    m_ts3Note->setText(tr("Le prime due colonne delle stampe delle spese per programmi e del riepilogo dei programmi possono essere "
                          "ricalcolate oppure no; i loro importi si possono modificare a mano nella predisposizione del bilancio di "
                          "previsione."));
    m_ts4Note->setText(tr("Le prime due colonne del bilancio armonizzato possono essere ricalcolate oppure no; i loro importi si possono "
                          "modificare a mano nella predisposizione del bilancio di previsione."));
    // Comes after the new Values, since the title is read from them. The flag keeps a language
    // switch from replacing the caller's caption before a choice was made.
    if (m_kindCaption)
        RGTipoChange();
}

void TFormGeneraBilancio::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Enables the group of the chosen decree and disables the other. This must happen before
// RGTipoChange, which recognises the valid group by its enabled state.
void TFormGeneraBilancio::RGDLChange()
{
    const bool harmonised = RGDL->ItemIndex() == 1;
    RGTipo->setEnabled(!harmonised);
    RGTipo118->setEnabled(harmonised);
    RGTipoChange();
}

void TFormGeneraBilancio::RGTipoChange()
{
    controls::TCVRadioGroup* kind = RGTipo118->isEnabled() ? RGTipo118 : RGTipo;
    m_kindCaption = true;
    setWindowTitle(kind->GetValue());
}

// Derives the buttons from the current page, so it must be called after a page change: on TS1
// Avanti is on and Indietro and Fine are off, on the other pages the reverse.
void TFormGeneraBilancio::setButtons()
{
    const bool start = PageControl->currentWidget() == TS1;
    BtnNext->setEnabled(start);
    BtnPrior->setEnabled(!start);
    BtnFine->setEnabled(!BtnNext->isEnabled());
}

// Decree and kind give the page: 194 leads to TS2 for the budget or TS3 for the prints, 118 to TS4
// for the budget or TS5 for delegated functions and contributions. With 118 and its second kind
// the user lands on TS5.
void TFormGeneraBilancio::BtnNextClick()
{
    if (RGDL->ItemIndex() == 1)
        PageControl->setCurrentWidget(RGTipo118->ItemIndex() == 1 ? TS5 : TS4);
    else
        PageControl->setCurrentWidget(RGTipo->ItemIndex() == 1 ? TS3 : TS2);
    setButtons();
}

void TFormGeneraBilancio::BtnPriorClick()
{
    PageControl->setCurrentWidget(TS1);
    setButtons();
    // With the queries closed, the next generation takes the branch that sets the session code and
    // opens them anew.
    closeChecks();
}

void TFormGeneraBilancio::openYears()
{
    // Closed and opened again, so that a year added to the plan since the last showing is found.
    // With 2024 approved, the row is that of 2025, or there is none.
    CFAnno->close();
    CFAnno->open();
    // the one year there can be, offered chosen
    const QString year = CFAnno->isEmpty() ? QString() : CFAnno->fieldByName(L("ESER"))->asString();
    // Fills the empty combos alone, so a year already chosen survives another showing. Without a
    // row the combos are left as they are, and generate then refuses an empty year.
    for (controls::TCVDBLookupCombo* combo : {EdtAnno, EdtAnnoStampa, EdtAnno118, CBAnnoFdel})
        if (combo->LookupValue().isEmpty() && !year.isEmpty())
            combo->SetLookupValue(year);
}

void TFormGeneraBilancio::closeChecks()
{
    // Details first, the reverse of the opening order in generate.
    for (TCVOraQuery* q : {CfContrBilPrev1, CfContrBilPrev})
        if (q)
            q->close();
}

void TFormGeneraBilancio::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The years are read here and not in the constructor, so they are renewed at a later showing
    // too.
    openYears();
    FrQuadroConsuntivo->MostraStatoBilancio(0);
    forms::HideWaitFrame();
}

void TFormGeneraBilancio::done(int result)
{
    // Reached by Fine, Annulla and Escape alike.
    closeChecks();
    CFAnno->close();
    QDialog::done(result);
}

bool TFormGeneraBilancio::btnGeneraBilancioClick()
{
    // The one job with budget194 set: its check comes before the wait frame, and success fills the
    // tree.
    return generate({EdtAnno, RgAnno, RGRicalcolo, "fnGenerazioneBilancioDaPEG", true, true});
}

bool TFormGeneraBilancio::BtnGeneraStampaClick()
{
    // the prints have no kind of their own: the budget page's must be chosen
    return generate({EdtAnnoStampa, RgAnno, RGTipoRicalcolo, "fnGenerazPrnProg", false, false});
}

bool TFormGeneraBilancio::btnBil118Click() { return generate({EdtAnno118, RgAnno118, RGBil118, "fnGenerazBil118", true, false}); }

bool TFormGeneraBilancio::BtnGen118FDelClick()
{
    return generate({CBAnnoFdel, RGAnnoFdel, RGTipoFDel, "fnGenerazBilFDel118", true, false});
}

bool TFormGeneraBilancio::BtnGenTrasfClick()
{
    // Takes the same year combo as the delegated functions, but its own kind and recalculation.
    return generate({CBAnnoFdel, RGContr, RGTipoContr, "fnGenerazBilFondiUE118", true, false});
}

// Runs a generation from validation to result. It returns false for absent data, a refused check
// or a failed call, and the wait frame is down again on each of these ways out.
bool TFormGeneraBilancio::generate(const Generation& g)
{
    const QString year = g.year->LookupValue().trimmed();
    if (year.isEmpty() || g.kind->ItemIndex() < 0) {
        ShowMsgDlg(windowTitle(), tr("Dati obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return false;
    }
    // Fetched once, so the check, the stored function and the tree's queries work with the same
    // session code.
    const QString session = GetSessionCode();
    const QString kind = g.sendKind ? g.kind->GetValue() : QString();
    // Nine entries by position: "3", the year, the kind, four empty ones, the session code and
    // "?". The kind is empty for the prints.
    QStringList check{L("3"), year, kind, QString(), QString(), QString(), QString(), session, L("?")};
    // Held in a lambda because it is called at one of two places. The flag budget194 picks the
    // place, so the check runs at most once.
    const auto allowed = [&] { return CycleStepAllowed(check, windowTitle()); };
    // the budget's own check runs before the wait frame shows, the others under it
    if (g.budget194 && !allowed())
        return false;
    forms::ShowWaitFrame(fcStatusBar, forms::WaitWorking);
    // Paints at once, as the calls that follow hold up the event loop.
    repaint();
    if (!g.budget194 && !allowed()) {
        forms::HideWaitFrame();
        return false;
    }
    // For an annual budget of 2025 with both columns recalculated the arguments are "2025", "N",
    // "E" and the session code. The prints leave out the kind and send three.
    QStringList args{year};
    if (g.sendKind)
        args << kind;
    args << g.recalculation->GetValue() << session;
    const bool ok = CallStoredFunction(BudgetProc(), L("PKContPEG"), L(g.function), args);
    // After a failed call the tree keeps what it showed before.
    if (ok && g.budget194) {
        // A repeated generation on the same page finds the queries open with their session code
        // set, so it just reads them again and keeps the position.
        if (CfContrBilPrev->active()) {
            table::RefreshKeepingPosition(CfContrBilPrev);
            table::RefreshKeepingPosition(CfContrBilPrev1);
        } else {
            const qint64 code = session.toLongLong();
            // Both parameters are set before either query is opened, since opening runs the query
            // with the values it has then.
            CfContrBilPrev->paramByName(L("CODSES")).setAsInteger(code);
            CfContrBilPrev1->paramByName(L("CODSES")).setAsInteger(code);
            CfContrBilPrev->open();
            CfContrBilPrev1->open();
        }
        // Needed in both branches, and after both queries are current, because the tree's nodes
        // are built from their rows.
        DBTContBilPrev->Rebuild();
    }
    forms::HideWaitFrame();
    return ok;
}

} // namespace corvan::budget
