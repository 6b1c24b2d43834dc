/*
 * Prints collection or payment orders through a wizard of two pages: the first chooses between a
 * first print and a reprint, the second sets the year, the number range and the filters.
 * CalcolaOrdini has the server prepare the session's rows and shows the orders in a tree, where
 * the selected ones are left out. Anteprima and Stampa filter those out, print, set m_printed and
 * accept; closePrint then reports the exclusions and records the print, or calls giveUp.
 * m_calculated marks a calculation still to be settled in this way, and m_session and m_calcChoice
 * carry its identity to those closing calls.
 */
#include "treasury/FrmStampaRevMand.h"

#include "base/MsgDlg.h"
#include "values/TextHelpers.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FrmLookUp.h"
#include "expenditure/data/DMGestSpese.h"
#include "movements/DMGestGenerale.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "revenue/data/DMGestEntrata.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include "base/SaveFileDialog.h"
#include "core/table/RightsPanel.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::treasury {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

TFormStampaRevMand::Driver g_driver;
TFormStampaRevMand::FileChooser g_chooser;

// Null while no TDMGestGenerale instance exists, as with Proc below. The session serves the wizard
// base, the queries built here and any data module made by Borrow.
TCVOraSession* Session()
{
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    return g ? g->Session() : nullptr;
}

TCVStoredProc* Proc()
{
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    return g ? g->Proc() : nullptr;
}

// Blank text is not a number, so AnnullaStampa also rejects empty fields with this test: "12" and
// " 12 " pass, "" and "12a" do not.
bool IsNumber(const QString& text)
{
    bool ok = false;
    text.trimmed().toLongLong(&ok);
    return ok;
}

// What the print of each kind names: packages, functions, views, keys and fields.
struct KindNames {
    // This package holds calculate, exclude and record; cancel is called in cancelPackage instead.
    const char* package;
    const char* calculate;
    const char* exclude;
    const char* record;
    const char* cancelPackage;
    const char* cancel;
    const char* view;
    const char* key;      // of an order in the view's rows
    const char* number;   // in the view's rows
    // The column in the look-up query and in the order tables. It can differ from the one above:
    // for payments the view's rows say NUM where the look-up says NUMMAND.
    const char* lookupNumber;
    // Serves both as the sort order and as the row key of the detail table.
    const char* orderFields;
    const char* templateFile;
    // Handed to the detail table only on a bilingual installation; otherwise it gets an empty
    // list.
    QStringList languageFields;
};

const KindNames kCollections{"pkGestStampeEntrate",
                             "fnVWStampaRev",
                             "fnUpdCfStampaRevInc",
                             "fnUpdReversali",
                             "pkGestEntrateRev",
                             "fnCFRevAnnullaDtaStampaUpd",
                             "VWPRNCFSTAMPAREVINC",
                             "IDREV",
                             "NUMREV",
                             "NUMREV",
                             "eser;numrev;denominaz",
                             "RptRevIncasso.rtm",
                             {L("MOTIVAZANN"), L("DESTIT"), L("DESCAT"), L("DESRISORSA"), L("DESVOCE"), L("DESVINCOLO"), L("IMPINILETT"),
                              L("IMPINIEUROLETT"), L("ATTOTESTATA"), L("COMPRES"), L("DESCDR"), L("DESANAGRCAP"), L("OGGETTODETTREV"),
                              L("ATTODETTAGLIO"), L("DESCDRDETTREV"), L("DESRESPDETTREV"), L("DESCITTA"), L("TITOLO1"), L("TITOLO2"),
                              L("OGGETTO"), L("DESBOLLO"), L("DESSOSTITUZIONE"), L("DESCONTOTESOR"),
                              // read by the layout in both languages, as for payment orders
                              L("DESTIPOPAG")}};
const KindNames kPayments{"pkGestStampeSpese",
                          "fnVWStampaMand",
                          "fnUpdCfStampaRevIncMand",
                          "fnUpdMandati",
                          "pkGestSpeseMand",
                          "fnCFMandAnnullaDtaStampaUpd",
                          "VWPRNCFSTAMPAREVINCMAND",
                          "ID",
                          "NUM",
                          "NUMMAND",
                          "eser;num;numdett;debitore;quietanzante",
                          "RptMandato.rtm",
                          {L("MOTIVAZANN"), L("DESTIT"), L("DESFNZ"), L("DESSER"), L("DESINT"), L("DESVOCE"), L("DESVINCOLO"), L("IMPINILETT"),
                           L("IMPINIEUROLETT"), L("ATTOTESTATA"), L("COMPRES"), L("OGGETTO"), L("DESCDR"), L("DESANAGRCAP"), L("OGGETTODETT"),
                           L("ATTODETTAGLIO"), L("DESCDRDETT"), L("DESCITTA"), L("DESCITTAQTZ"), L("DESTIPOPAG"), L("DESBANCA"),
                           L("DESAGENZIA"), L("DESCOMUNE"), L("TITOLO1"), L("TITOLO2"), L("DESBOLLO"), L("DESSOSTITUZIONE"),
                           L("DESCITTARESQTZ"), L("DESALLEG"), L("DESCONTOTESOR"), L("DESCITTACC")}};

// Any kind other than Reversali reads the payments record, which agrees with the fallback in
// ImpostaTipo.
const KindNames& Names(int kind) { return kind == TFormStampaRevMand::Reversali ? kCollections : kPayments; }

// The columns of the rows that hold cents and ISO dates.
void TypeRowColumns(TCVOraDataSet* d)
{
    for (const char* a : {"IMPINI", "IMPRIT", "IMPNETTO", "STANZINI", "VARAUM", "VARDIM", "ASSESTATO", "TOTPREC", "EMESSE", "IMPDETT",
                          "IMPRITDETT", "TOTDETTNETTO"})
        d->setColumnType(L(a), FieldType::Amount);
    for (const char* t : {"DTA", "DTAREV", "DTASCAD", "DTAANN", "DTAIMP", "DTAACC", "DTANASQTZ", "DTALAVORO"})
        d->setColumnType(L(t), FieldType::Date);
}

QString ChooseFile(QWidget* parent)
{
    // A chooser set through SetFileChooser takes the place of the save dialog, so a test can
    // supply the path without a window.
    if (g_chooser)
        return g_chooser(parent);
    return forms::AskSaveFileName(parent, {QString(), QString(), L("*.pdf")});
}

// The caller's data module, or one of the print's own when asked or when no caller has one open.
template <typename Module>
Module* Borrow(bool create, std::unique_ptr<Module>& own)
{
    // When an open module is used, own stays empty. ShowForm relies on that to tell whether the
    // caller has a current order to propose.
    if (Module* d = create ? nullptr : Module::instance())
        return d;
    own = std::make_unique<Module>(Session());
    return own.get();
}

// The number of the order the caller shows, if any.
QString CurrentNumber(TCVOraQuery* orders, const char* field)
{
    return orders->active() && !orders->isEmpty() ? orders->fieldByName(L(field))->asString() : QString();
}

} // namespace

TFormStampaRevMand::Driver TFormStampaRevMand::SetDriver(Driver driver) { return print::ReplaceHook(g_driver, std::move(driver)); }

TFormStampaRevMand::FileChooser TFormStampaRevMand::SetFileChooser(FileChooser chooser)
{
    return print::ReplaceHook(g_chooser, std::move(chooser));
}

QString TFormStampaRevMand::chooseFile() { return ChooseFile(this); }

// Collects the tables of the kind's data module into KindData and runs the wizard on them. A kind
// of "R", in either case and with blanks around it, means collection orders; any other text means
// payment orders. createData asks for a fresh data module and also tells Setup that the form was
// opened from the menu.
void TFormStampaRevMand::ShowForm(const QString& caption, const QString& user, const QString& kind, bool createData)
{
    const bool collections = kind.trimmed().toUpper() == QLatin1String("R");
    // Declared before the form and therefore destroyed after it: the form's destructor may still
    // run closePrint, which works on the module's tables.
    std::unique_ptr<expenditure::TDMGestSpese> ownSpese;
    std::unique_ptr<revenue::TDMGestEntrata> ownEntrata;
    KindData data;
    if (collections) {
        // A module made here shows no order yet, so its current number is passed as empty text;
        // only a borrowed one is asked for it.
        revenue::TDMGestEntrata* d = Borrow(createData, ownEntrata);
        data = {d->CFDettaglio, d->DSDettaglio, d->Query, d->DSQuery, d->CFPrnReversali, d->DSPrnReversali,
                ownEntrata ? QString() : CurrentNumber(d->CfReversali, "NUMREV")};
    } else {
        expenditure::TDMGestSpese* d = Borrow(createData, ownSpese);
        data = {d->CFDettaglio, d->DSDettaglio, d->Query, d->DSQuery, d->CFPrnMandati, d->DSPrnMandati,
                ownSpese ? QString() : CurrentNumber(d->CfMandati, "NUMMAND")};
    }
    TFormStampaRevMand form;
    form.Setup(caption, user, createData, data);
    // Has to follow Setup, because it binds the number edits to the look-up source that Setup
    // stores.
    form.ImpostaTipo(collections ? Reversali : Mandati);
    form.runModal(g_driver ? std::function<void()>([&form] { g_driver(form); }) : std::function<void()>());
}

TFormStampaRevMand::TFormStampaRevMand(QWidget* parent) : print::TPrintWizard(L("FormStampaRevMand"), Session(), parent)
{
    // Read before buildUi, which uses it to show or hide the button for the order of languages.
    m_bilingual = print::IsInstallazioneBilingue(print::PrintOptions());
    buildUi();
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

// Settles a calculation still open when the form goes away without passing through done.
TFormStampaRevMand::~TFormStampaRevMand()
{
    if (!m_closed)
        closePrint();
}

void TFormStampaRevMand::buildUi()
{
    TS1 = buildTs1();
    TS2 = buildTs2();
    FrmFramLang1 = new forms::TFrmFramLang(this);
    FrmFramLang1->setObjectName(L("FrmFramLang1"));
    buildFrame({TS1, TS2}, L("Stato"), FrmFramLang1);
}

QWidget* TFormStampaRevMand::buildTs1()
{
    auto* page = new QWidget(this);
    page->setObjectName(L("TS1"));
    auto* row = new QHBoxLayout(page);
    row->addWidget(buildImage(page, L("Immagini/AutoComposLittle.bmp")));
    auto* column = new QVBoxLayout;
    LblTitolo = new QLabel(page);
    LblTitolo->setObjectName(L("LblTitolo"));
    QFont big = LblTitolo->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 6);
    LblTitolo->setFont(big);
    column->addWidget(LblTitolo);
    auto* hint = TrCaption(new QLabel(page), QT_TR_NOOP("Scegliere la prima opzione nel caso di Prima Stampa, la seconda per le successive."), tr);
    hint->setWordWrap(true);
    column->addWidget(hint);
    column->addWidget(buildChoice(page));
    column->addStretch(1);
    row->addLayout(column, 1);
    // The choice changes the window caption and which reprint controls are visible, so both are
    // worked out again.
    connect(CVRGScelta, &controls::TCVRadioGroup::OnChange, this, [this] {
        retranslateUi();
        AggiornaPulsanti();
    });
    return page;
}

QWidget* TFormStampaRevMand::buildTs2()
{
    auto* page = new QWidget(this);
    page->setObjectName(L("TS2"));
    auto* v = new QVBoxLayout(page);
    auto* body = new QHBoxLayout;

    auto* bars = new QVBoxLayout;
    auto* menu = TrCaption(new QGroupBox(page), QT_TR_NOOP("Menù Gestione"), tr);
    auto* menuLayout = new QVBoxLayout(menu);
    auto* special = TrCaption(new QGroupBox(page), QT_TR_NOOP("Funzioni Speciali"), tr);
    auto* specialLayout = new QVBoxLayout(special);
    const auto command = [&](QPushButton*& b, QVBoxLayout* layout, QWidget* parent, const char* name, const char* caption) {
        b = TrCaption(new QPushButton(parent), caption, tr);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        layout->addWidget(b);
    };
    command(BtnAbbandona, menuLayout, menu, "BtnAbbandona", QT_TR_NOOP("Abbandona"));
    command(BtnAnteprima, menuLayout, menu, "BtnAnteprima", QT_TR_NOOP("Anteprima"));
    command(BtnStampa, menuLayout, menu, "BtnStampa", QT_TR_NOOP("Stampa"));
    command(BtnAnnullaStampa, specialLayout, special, "BtnAnnullaStampa", QT_TR_NOOP("Annulla Stampa"));
    bars->addWidget(menu);
    bars->addWidget(special);
    bars->addStretch(1);
    body->addLayout(bars);

    auto* left = new QVBoxLayout;
    auto* grid = new QGridLayout;
    grid->addWidget(TrCaption(new QLabel(page), QT_TR_NOOP("Esercizio"), tr), 0, 0);
    EdtEsercizio = new controls::TCVEdit(page);
    EdtEsercizio->setObjectName(L("EdtEsercizio"));
    EdtEsercizio->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,4}")), EdtEsercizio));
    EdtEsercizio->setEnabled(false);
    grid->addWidget(EdtEsercizio, 0, 1);
    left->addLayout(grid);

    auto* range = new QGroupBox(page);
    range->setObjectName(L("GbIntervallo"));
    auto* r = new QGridLayout(range);
    LblDa = LookUpLink(range, "LblDa", QT_TR_NOOP("Da"), tr);
    LblA = LookUpLink(range, "LblA", QT_TR_NOOP("A"), tr);
    const auto numberEdit = [&](controls::TCVEdit*& e, const char* name, QLabel*& label, const char* labelName, int row, QPushButton* link) {
        e = new controls::TCVEdit(range);
        e->setObjectName(QString::fromLatin1(name));
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,9}")), e));
        e->SetMandatory(true);
        // The number is checked when the field is left, not at each key: on the way to 125 the
        // text passes through 12, which may be another order.
        e->EnabledValidation = true;
        e->SetValidateOnExit(true);
        label = new QLabel(range);
        label->setObjectName(QString::fromLatin1(labelName));
        // Room for the act of the order typed, which is known only once the number is left.
        label->setMinimumWidth(280);
        label->setWordWrap(true); // a long act on two lines, never cut
        e->SetShowLabel(label);
        e->ShowField = L("DESESTESA");
        r->addWidget(link, row, 0);
        r->addWidget(e, row, 1);
        r->addWidget(label, row, 2);
    };
    numberEdit(EdtNumDa, "EdtNumDa", LblDesDa, "LblDesDa", 0, LblDa);
    numberEdit(EdtNumA, "EdtNumA", LblDesA, "LblDesA", 1, LblA);
    r->setColumnStretch(2, 1);
    // Never shown: it is the target for the DTASTAMPA value that the look-up returns with the
    // first number.
    EdtDtaStampa = new QLineEdit(range);
    EdtDtaStampa->setObjectName(L("EdtDtaStampa"));
    EdtDtaStampa->hide();
    left->addWidget(range);

    left->addLayout(buildFilters(page));
    BtnCalcola = new QPushButton(page);
    BtnCalcola->setObjectName(L("BtnCalcola"));
    BtnCalcola->setAutoDefault(false);
    left->addWidget(BtnCalcola);

    GbOpzioni = TrCaption(new QGroupBox(page), QT_TR_NOOP(" Opzioni di stampa  "), tr);
    GbOpzioni->setObjectName(L("GbOpzioni"));
    auto* o = new QGridLayout(GbOpzioni);
    o->addWidget(TrCaption(new QLabel(GbOpzioni), QT_TR_NOOP("N° copie :"), tr), 0, 0);
    EdtNumCopie = new QSpinBox(GbOpzioni);
    EdtNumCopie->setObjectName(L("EdtNumCopie"));
    // The same limits that defaultCopies accepts, so the spin box never has to clamp a default.
    EdtNumCopie->setRange(1, 1000);
    o->addWidget(EdtNumCopie, 0, 1);
    ChkCopia = TrCaption(new QCheckBox(GbOpzioni), QT_TR_NOOP("Apponi \"COPIA\" sul documento"), tr);
    ChkCopia->setObjectName(L("ChkCopia"));
    o->addWidget(ChkCopia, 1, 0, 1, 2);
    ChkStpFile = TrCaption(new QCheckBox(GbOpzioni), QT_TR_NOOP("Stampa su file PDF"), tr);
    ChkStpFile->setObjectName(L("ChkStpFile"));
    o->addWidget(ChkStpFile, 2, 0, 1, 2);
    // the order of the languages on a bilingual form
    BtnOrdineLingue = new QToolButton(GbOpzioni);
    BtnOrdineLingue->setObjectName(L("BtnOrdineLingue"));
    BtnOrdineLingue->setPopupMode(QToolButton::InstantPopup);
    auto* order = new QMenu(BtnOrdineLingue);
    ItaTed = TrCaption(order->addAction(QString()), QT_TR_NOOP("Italiano/Tedesco"), tr);
    TedIta = TrCaption(order->addAction(QString()), QT_TR_NOOP("Tedesco/Italiano"), tr);
    // The two actions act as a pair: the one picked is checked and the other cleared.
    // QAction::setChecked does not emit triggered, so the handler does not call itself.
    // AggiornaPulsanti follows because the customised template is looked up for the language
    // chosen.
    for (QAction* a : {ItaTed, TedIta}) {
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] {
            ItaTed->setChecked(a == ItaTed);
            TedIta->setChecked(a == TedIta);
            BtnOrdineLingue->setText(a->text());
            AggiornaPulsanti();
        });
    }
    ItaTed->setObjectName(L("ItaTed"));
    TedIta->setObjectName(L("TedIta"));
    ItaTed->setChecked(true);
    BtnOrdineLingue->setMenu(order);
    BtnOrdineLingue->setVisible(m_bilingual);
    o->addWidget(BtnOrdineLingue, 3, 0, 1, 2);
    left->addWidget(GbOpzioni);
    BtnModReport = TrCaption(new QPushButton(page), QT_TR_NOOP("Modifica Report"), tr);
    BtnModReport->setObjectName(L("BtnModReport"));
    BtnModReport->setAutoDefault(false);
    left->addWidget(BtnModReport);
    ChkStpPers = TrCaption(new QCheckBox(page), QT_TR_NOOP("Stampa Personalizzata"), tr);
    ChkStpPers->setObjectName(L("ChkStpPers"));
    left->addWidget(ChkStpPers);
    left->addStretch(1);
    body->addLayout(left);

    auto* list = new QVBoxLayout;
    DBTreeOrdini = new controls::TCVDBTreeView(page);
    DBTreeOrdini->setObjectName(L("DBTreeOrdini"));
    // Several orders can be left out at once, and giveUp needs this mode too when it selects all
    // the nodes of the tree.
    DBTreeOrdini->setSelectionMode(QAbstractItemView::MultiSelection);
    DBTreeOrdini->setEnabled(false);
    // Wide enough to read an order's number and payee when choosing what to leave out.
    DBTreeOrdini->setMinimumWidth(320);
    list->addWidget(DBTreeOrdini, 1);
    fcStatusBarTs2 = new controls::TCVStatusBar(page);
    fcStatusBarTs2->setObjectName(L("fcStatusBarTs2"));
    fcStatusBarTs2->AddPanel(L("Hint"));
    list->addWidget(fcStatusBarTs2);
    body->addLayout(list, 1);
    v->addLayout(body, 1);

    connect(LblDa, &QPushButton::clicked, this, [this] { LblDaClick(); });
    connect(LblA, &QPushButton::clicked, this, [this] { LblAClick(); });
    connect(EdtEsercizio, &controls::TCVEdit::OnExit, this, [this] { YearLeft(); });
    connect(BtnCalcola, &QPushButton::clicked, this, [this] { CalcolaOrdini(); });
    connect(BtnAbbandona, &QPushButton::clicked, this, [this] { Abbandona(); });
    connect(BtnAnteprima, &QPushButton::clicked, this, [this] { Anteprima(); });
    connect(BtnStampa, &QPushButton::clicked, this, [this] { Stampa(); });
    connect(BtnAnnullaStampa, &QPushButton::clicked, this, [this] { AnnullaStampa(); });
    connect(BtnModReport, &QPushButton::clicked, this, [this] { ModificaReport(); });
    // QCheckBox::clicked comes from user clicks, not from setChecked. Code that changes the box
    // itself must call StampaSuFile as well, as CalcolaOrdini and Abbandona do.
    connect(ChkStpFile, &QCheckBox::clicked, this, [this](bool on) { StampaSuFile(on); });
    return page;
}

void TFormStampaRevMand::Setup(const QString& caption, const QString& user, bool fromMenu, const KindData& data)
{
    m_caption = caption;
    m_user = user;
    m_fromMenu = fromMenu;
    m_data = data;
    retranslateUi();
}

// Any value but Reversali becomes Mandati. Both number edits then look up the kind's own number
// column, and the captions are rewritten because most of them name the kind of order.
void TFormStampaRevMand::ImpostaTipo(int kind)
{
    m_kind = kind == Reversali ? Reversali : Mandati;
    for (controls::TCVEdit* e : {EdtNumDa, EdtNumA}) {
        e->SetLookupSource(m_data.lookupSource);
        e->SetLookupField(L(Names(m_kind).lookupNumber));
    }
    retranslateUi();
}

// Callers wrap both texts in QT_TR_NOOP so that they are collected for translation; the one chosen
// is translated here, in the language loaded at the time of the call.
QString TFormStampaRevMand::kindText(const char* collection, const char* payment) const
{
    return tr(m_kind == Reversali ? collection : payment);
}

// The flags are cleared before showPage because the state of the buttons is worked out from
// m_calculated. Clearing m_closed lets closePrint run for this showing.
void TFormStampaRevMand::FormShow()
{
    m_shown = true;
    m_calculated = m_printed = m_closed = false;
    openFilters();
    showPage(TS1);
    forms::HideWaitFrame();
}

// Without the bilingual option the answer is fixed at '0' and the menu is not consulted. Otherwise
// the checked action decides, 0 for ItaTed and 1 for TedIta.
QChar TFormStampaRevMand::PrintLanguage() const
{
    if (!m_bilingual)
        return QLatin1Char('0');
    const print::LanguageMenu menu{{{0, ItaTed->isChecked()}, {1, TedIta->isChecked()}}};
    return print::GetLinguaMenu(&menu);
}

void TFormStampaRevMand::BtnNextClick()
{
    if (CurrentPage() == TS1)
        showPage(TS2);
}

// There is no way back while a calculation stands; Abbandona has to give it up first.
void TFormStampaRevMand::BtnPriorClick()
{
    if (CurrentPage() == TS2 && !m_calculated)
        showPage(TS1);
}

// The page is switched first, since retranslateUi takes the step number from CurrentPage() and
// AggiornaPulsanti the state of the buttons. InizializzaPasso runs each time the second page is
// entered.
void TFormStampaRevMand::showPage(QWidget* page)
{
    WizardPages->setCurrentWidget(page);
    retranslateUi();
    if (page == TS2)
        InizializzaPasso();
    AggiornaPulsanti();
}

// Sets the second page to the working date's year and proposes a range. From the menu that is the
// year's lowest and highest number; from a caller showing order 15 it is 15 to 15. When the caller
// has no current order and the first number is blank, the whole year is proposed as well.
void TFormStampaRevMand::InizializzaPasso()
{
    const QString year = QString::number(CurrentWorkDate().year());
    EdtEsercizio->SetText(year);
    m_lastYear = year;
    // the year is bound, never spelled into the text
    TCVOraQuery* lookup = m_data.lookup;
    // The query is closed before its condition changes, and the condition is set before ESER is
    // bound, since that text is what names the parameter.
    lookup->close();
    lookup->setFilterSql(L("ESER = :ESER"));
    lookup->paramByName(L("ESER")).setValue(year.toLongLong());
    lookup->open();
    // Drops the filter by year that YearLeft may have put on the edits, which could belong to
    // another year.
    for (controls::TCVEdit* e : {EdtNumDa, EdtNumA}) {
        e->Filter.clear();
        e->Filtered = false;
    }
    EdtDtaStampa->clear();
    if (lookup->isEmpty()) {
        EdtNumDa->SetText(QString());
        EdtNumA->SetText(QString());
        ShowMsgDlg(kindText(QT_TR_NOOP("Stampa Reversali d'Incasso"), QT_TR_NOOP("Stampa Mandati")), kindText(QT_TR_NOOP("Reversali non presenti."), QT_TR_NOOP("Mandati non presenti.")),
                   IconWarning, BtnOk);
    } else {
        if (!m_fromMenu && !m_data.currentNumber.isEmpty()) {
            EdtNumDa->SetText(m_data.currentNumber);
            EdtNumA->SetText(m_data.currentNumber);
        }
        if (m_fromMenu || EdtNumDa->GetText().trimmed().isEmpty()) {
            const auto [first, last] = PrimoUltimoNumero(lookup->finalSql(), L(Names(m_kind).lookupNumber), year);
            EdtNumDa->SetText(first);
            EdtNumA->SetText(last);
        }
        // The proposed numbers are validated by code because the user has not left the fields,
        // which is when the edits would otherwise check them.
        EdtNumDa->Validate();
        EdtNumA->Validate();
    }
    EdtNumCopie->setValue(defaultCopies());
}

// Wraps the look-up's statement in a MIN and MAX query, so the range covers the same orders the
// look-up offers. With orders 1 to 57 in the year it returns "1" and "57"; a bad argument or a
// year without orders gives two empty texts.
QPair<QString, QString> TFormStampaRevMand::PrimoUltimoNumero(const QString& sql, const QString& field, const QString& year)
{
    // The column name is spliced into the statement, where no parameter can stand for it, so only
    // a plain identifier goes through.
    if (!IsSqlIdentifier(field) || !IsNumber(year))
        return {};
    // the look-up's own text, its year bound again
    TCVOraQuery q(Session(), L("SELECT MIN(") + field + L(") AS PRIMO, MAX(") + field + L(") AS ULTIMO FROM (") + sql +
                                 L(") zq WHERE ESER = :ESERQ"));
    // One loop binds both the look-up's own year and the outer ESERQ. The statement passed in must
    // therefore have no parameter that stands for anything but the year.
    for (const QString& p : q.paramNames())
        q.paramByName(p).setValue(year.trimmed().toLongLong());
    q.open();
    // MIN without grouping returns one row even when nothing matches, holding null, so isEmpty
    // alone would not detect a year without orders.
    if (q.isEmpty() || q.fieldByName(L("PRIMO"))->isNull())
        return {};
    return {QString::number(q.fieldByName(L("PRIMO"))->asInteger()), QString::number(q.fieldByName(L("ULTIMO"))->asInteger())};
}

// Reads the option as a count from 1 to 1000 and falls back to 2: "3" gives 3, while "0", "1001",
// "abc" and a missing option give 2.
int TFormStampaRevMand::defaultCopies() const
{
    const auto option = print::PrintOptions().option(L("NUMCOPIESTAMPE"));
    bool ok = false;
    const int copies = option ? option->trimmed().toInt(&ok) : 0;
    // a value that is not a number of copies counts as missing
    return ok && copies >= 1 && copies <= 1000 ? copies : 2;
}

// Works out the buttons from the page, m_calculated, Reprint() and the PDF box, so it has to run
// after a change to one of them. Printing needs a calculation, and the preview is not offered
// while the output goes to a PDF file.
void TFormStampaRevMand::AggiornaPulsanti()
{
    QWidget* page = CurrentPage();
    BtnNext->setEnabled(page == TS1);
    BtnPrior->setEnabled(page == TS2 && !m_calculated);
    BtnAnnulla->setEnabled(true);
    BtnAnteprima->setEnabled(m_calculated && !ChkStpFile->isChecked());
    BtnStampa->setEnabled(m_calculated);
    ChkStpFile->setEnabled(m_calculated);
    ChkCopia->setVisible(page == TS2 && Reprint());
    BtnModReport->setVisible(Reprint() && print::IsUtenteStampePers(Session(), GetSessionCode()));
    // The customised template depends on the kind and on the print language, which is why the
    // language menu triggers this method too.
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    const bool custom = print::EsisteReportPers(print::PrintOptions(), L(Names(m_kind).templateFile), &menu, m_bilingual);
    ChkStpPers->setVisible(custom);
    ChkStpPers->setChecked(custom);
}

// Locks these inputs while a calculation stands, because the rows on the server were prepared from
// them and a later change would no longer match what is printed. After Abbandona, or a calculation
// that found nothing, they open again.
void TFormStampaRevMand::enableSelection()
{
    for (QWidget* w : std::initializer_list<QWidget*>{EdtEsercizio, LblDa, LblA, EdtNumDa, EdtNumA, CBUtente, BtnCalcola})
        w->setEnabled(!m_calculated);
}

// Reloads the look-up when the year was changed to another number, say from 2024 to 2023. The
// order numbers and their labels are cleared because a number belongs to its year. Leaving the
// field with the same year keeps them.
void TFormStampaRevMand::YearLeft()
{
    const QString year = EdtEsercizio->GetText().trimmed();
    if (!year.isEmpty() && year != m_lastYear && IsNumber(year)) {
        TCVOraQuery* lookup = m_data.lookup;
        lookup->close();
        lookup->setFilterSql(L("ESER = :ESER"));
        lookup->paramByName(L("ESER")).setValue(year.toLongLong());
        lookup->open();
        for (controls::TCVEdit* e : {EdtNumDa, EdtNumA}) {
            e->SetText(QString());
            // The year is written out again from its parsed value, so nothing but a number enters
            // the filter text.
            e->Filter = L("ESER = ") + QString::number(year.toLongLong());
            e->Filtered = true;
        }
        LblDesDa->clear();
        LblDesA->clear();
        EdtDtaStampa->clear();
    }
    // Stored even when blank, so a year typed again after the field was emptied counts as a change
    // and reloads the look-up.
    m_lastYear = year;
}

// Serves both ends of the range. Year and number go in as the starting point and come back from
// the row chosen, so the look-up can change the year too. Focus ends on the other number.
void TFormStampaRevMand::lookUp(bool first)
{
    controls::TCVEdit* edit = first ? EdtNumDa : EdtNumA;
    QLabel* label = first ? LblDesDa : LblDesA;
    edit->setFocus();
    const QString number = L(Names(m_kind).lookupNumber);
    table::TPar par;
    par.AddParam(EdtEsercizio->objectName(), L("ESER"), EdtEsercizio->GetText(), L("INOUT"));
    par.AddParam(edit->objectName(), number, edit->GetText(), L("INOUT"));
    if (first)
        par.AddParam(EdtDtaStampa->objectName(), L("DTASTAMPA"), EdtDtaStampa->text(), L("OUT"));
    par.AddParam(label->objectName(), L("DESESTESA"), label->text(), L("OUT"));
    table::ShowLookUp(this, par, m_data.lookupSource, m_caption, m_user);
    (first ? EdtNumA : EdtNumDa)->setFocus();
}

void TFormStampaRevMand::LblDaClick() { lookUp(true); }
void TFormStampaRevMand::LblAClick() { lookUp(false); }

// Guards the calculation and both outputs: year, first and last number must be filled in. It tests
// only for blanks, not whether the numbers exist or stand in order.
bool TFormStampaRevMand::valuesGiven()
{
    if (!EdtEsercizio->GetText().trimmed().isEmpty() && !EdtNumDa->GetText().trimmed().isEmpty() && !EdtNumA->GetText().trimmed().isEmpty())
        return true;
    ShowMsgDlg(windowTitle(), tr("Non sono stati inseriti tutti i valori per il calcolo."), IconWarning, BtnOk);
    return false;
}

// Has the server prepare the rows for the range and filters, then opens them twice: in full as the
// detail table for the print, and one row per order for the tree. It refuses to run while an
// earlier calculation stands, so that one is settled first. Returns true only when there are rows
// to print.
bool TFormStampaRevMand::CalcolaOrdini()
{
    if (m_calculated || !valuesGiven())
        return false;
    const KindNames& k = Names(m_kind);
    // Session and choice are kept as they were at the calculation, because RegistraEsclusioni,
    // ConfermaStampa and giveUp must refer to the same prepared rows.
    m_session = GetSessionCode();
    m_calcChoice = CVRGScelta->GetValue().trimmed();
    // The order of the arguments is the function's own parameter order; the closing "?" is the
    // place for its result.
    QStringList args{m_session,
                     EdtEsercizio->GetText().trimmed(),
                     BlankEmptyDate(CurrentWorkDate().isValid() ? CurrentWorkDate().toString(L("dd/MM/yyyy")) : QString()).trimmed(),
                     EdtNumDa->GetText().trimmed(),
                     EdtNumA->GetText().trimmed(),
                     CBUtente->LookupValue(),
                     CbGruppo->LookupValue(),
                     m_calcChoice,
                     L("?")};
    // a failed calculation leaves nothing calculated
    if (CallStoredFunction(Proc(), L(k.package), L(k.calculate), args) && IsNumber(m_session)) {
        // The table belongs to the data module and may carry settings from other work, so name,
        // order, keys and filters are all set again before it is opened. A leftover filter would
        // silently drop orders from the print.
        TCVOraTable* detail = m_data.detail;
        detail->close();
        detail->setFiltered(false);
        detail->setFilter(QString());
        detail->setLanguageFields(m_bilingual ? k.languageFields : QStringList());
        TypeRowColumns(detail);
        detail->setTableName(L(k.view));
        detail->setOrderFields(L(k.orderFields));
        detail->setKeyFields(L(k.orderFields));
        // the session's rows only, read by the server's condition
        detail->setFilterSql(L("CODSES = :CODSES"));
        detail->paramByName(L("CODSES")).setValue(m_session.toLongLong());
        detail->open();
        if (!detail->isEmpty()) {
            // The view can hold several rows for one order, one per detail, so DISTINCT brings
            // them down to one tree node per order. The key set below is what Excluded later reads
            // from the selected nodes.
            TCVOraQuery* q = m_data.query;
            q->close();
            q->setLanguageFields(m_bilingual ? QStringList{L("OGGETTO")} : QStringList());
            q->setColumnType(L("IMPINI"), FieldType::Amount);
            // For collections this reads: SELECT DISTINCT NUMREV, OGGETTO, IDREV, IMPINI, CODSES
            // FROM VWPRNCFSTAMPAREVINC order by NUMREV.
            q->setSql(L("SELECT DISTINCT %1, OGGETTO, %2, IMPINI, CODSES FROM %3 order by %1").arg(L(k.number), L(k.key), L(k.view)));
            q->setKeyFields(L(k.key));
            q->setFilterSql(L("CODSES = :CODSES"));
            q->paramByName(L("CODSES")).setValue(m_session.toLongLong());
            q->open();
            m_calculated = true;
            // This binds the tree to the columns of the kind; Rebuild then makes the nodes from
            // the rows just opened.
            retranslateUi();
            DBTreeOrdini->Rebuild();
            // the node that is current is not chosen: only what the user selects is left out
            DBTreeOrdini->clearSelection();
            DBTreeOrdini->setEnabled(true);
        } else {
            // m_calculated stays false here, so the inputs remain open for another range. The
            // message differs because a reprint looks for orders already printed and a first print
            // for orders that can still be printed.
            detail->close();
            const char* message = m_kind == Reversali ? (Reprint() ? QT_TR_NOOP("Le reversali richieste non sono state ancora stampate")
                                                                   : QT_TR_NOOP("Le reversali richieste non possono essere stampate"))
                                                      : (Reprint() ? QT_TR_NOOP("I mandati richiesti non sono stati ancora stampati")
                                                                   : QT_TR_NOOP("I mandati richiesti non possono essere stampati"));
            ShowMsgDlg(kindText(QT_TR_NOOP("Stampa Reversali d'Incasso"), QT_TR_NOOP("Stampa Mandati")), tr(message), IconWarning, BtnOk);
        }
    }
    AggiornaPulsanti();
    enableSelection();
    // setChecked does not emit clicked, so StampaSuFile is called directly to bring back the
    // default number of copies and the state of the preview button.
    ChkStpFile->setChecked(false);
    StampaSuFile(false);
    return m_calculated;
}

// The selection in the tree is the list of orders to leave out, given by their keys. With nothing
// selected, all the orders calculated are printed.
QStringList TFormStampaRevMand::Excluded() const { return print::SelectedKeys(DBTreeOrdini, L(Names(m_kind).key)); }

// Turns the selected orders into a filter on the detail rows: keys 12 and 15 of collections give
// "IDREV <> 12 and IDREV <> 15". Since the key is the order's, all its detail rows drop out
// together. With no exclusion the filter stays off.
void TFormStampaRevMand::ApplicaEsclusioni()
{
    QStringList conditions;
    for (const QString& id : Excluded())
        conditions << L(Names(m_kind).key) + L(" <> ") + QString::number(id.toLongLong());
    TCVOraTable* detail = m_data.detail;
    detail->setFiltered(false);
    detail->setFilter(conditions.join(L(" and ")));
    detail->setFiltered(!conditions.isEmpty());
}

// Takes off only the filter on the rows. The selection in the tree remains, because closePrint
// still has to report those orders to the server.
void TFormStampaRevMand::restoreFilter()
{
    m_data.detail->setFiltered(false);
    m_data.detail->setFilter(QString());
}

// A PDF file is made in one copy and the count is locked; switching back restores the default, not
// the number typed earlier. The preview is closed off while the file output is on.
void TFormStampaRevMand::StampaSuFile(bool on)
{
    EdtNumCopie->setValue(on ? 1 : defaultCopies());
    EdtNumCopie->setEnabled(!on);
    BtnAnteprima->setEnabled(m_calculated && !on);
}

// Returns true only if the user printed from the preview window. Closing the preview without
// printing leaves the form on its second page with the calculation still standing.
bool TFormStampaRevMand::Anteprima()
{
    if (!m_calculated || !valuesGiven())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ApplicaEsclusioni();
    // The filter and the wait cursor are put back whatever the outcome, and before accept, which
    // closes the tables.
    const bool printed = StampaOrdini(Device::Screen);
    restoreFilter();
    QApplication::restoreOverrideCursor();
    // printed from the preview window: a real print, recorded at the close
    if (printed) {
        m_printed = true;
        accept();
    }
    return printed;
}

bool TFormStampaRevMand::Stampa()
{
    if (!m_calculated || !valuesGiven())
        return false;
    // Only a first print asks for confirmation, because closing after it records the orders as
    // printed; a reprint goes straight on.
    if (!Reprint() && ShowMsgDlg(windowTitle(), tr("Confermi la stampa?"), IconWarning, BtnSi | BtnNo) != ResultYes)
        return false;
    ApplicaEsclusioni();
    const bool printed = StampaOrdini(ChkStpFile->isChecked() ? Device::PdfFile : Device::Printer);
    restoreFilter();
    if (printed) {
        // Has to be set before accept: accept leads to done and closePrint, which treats a
        // calculation without this flag as given up.
        m_printed = true;
        accept();
        return true;
    }
    // nothing went out: the form stays on its second step
    AggiornaPulsanti();
    return false;
}

// Gives up the calculation and returns the second page to its starting values. giveUp runs while
// the tree and its query are still open, because for collection orders it reads the keys from the
// nodes; the tree is rebuilt after the query is closed so that it empties.
void TFormStampaRevMand::Abbandona()
{
    if (m_calculated) {
        giveUp();
        m_calculated = false;
        DBTreeOrdini->clearSelection();
        DBTreeOrdini->setEnabled(false);
        m_data.detail->close();
        m_data.query->close();
        DBTreeOrdini->Rebuild();
        ChkStpFile->setChecked(false);
        StampaSuFile(false);
    }
    enableSelection();
    InizializzaPasso();
    AggiornaPulsanti();
}

// Cancels the recorded print of the orders in the range, whether or not a calculation stands. The
// range is checked after the user confirms, and the server is called only if year, first and last
// are numbers.
bool TFormStampaRevMand::AnnullaStampa()
{
    if (ShowMsgDlg(windowTitle(), tr("Saranno annullate le stampe dell'intervallo selezionato. Sicuri di volere proseguire?"), IconInfo,
                   BtnSi | BtnNo) != ResultYes)
        return false;
    const QString year = EdtEsercizio->GetText().trimmed(), first = EdtNumDa->GetText().trimmed(), last = EdtNumA->GetText().trimmed();
    // an empty range is not "every order"
    if (!IsNumber(year) || !IsNumber(first) || !IsNumber(last)) {
        ShowMsgDlg(windowTitle(), tr("Non sono stati inseriti tutti i valori per il calcolo."), IconWarning, BtnOk);
        return false;
    }
    const KindNames& k = Names(m_kind);
    // Compared as numbers, so "007" and "7" count as one order. Only then is the print date
    // checked beforehand; a wider range goes to the server without this test.
    if (first.toLongLong() == last.toLongLong()) {
        // the chosen order's own print date decides, not what the look-up left behind
        TCVOraQuery q(Session(), L("SELECT DTASTAMPA FROM %1 WHERE ESER = :ESER AND %2 = :NUM")
                                     .arg(m_kind == Reversali ? L("CFREVERSALI") : L("CFMANDATI"), L(k.lookupNumber)));
        q.paramByName(L("ESER")).setValue(year.toLongLong());
        q.paramByName(L("NUM")).setValue(first.toLongLong());
        q.open();
        // An order that does not exist, a null date and a blank one all end in the same message,
        // and the server is not called.
        if (q.isEmpty() || q.fieldByName(L("DTASTAMPA"))->isNull() || q.fieldByName(L("DTASTAMPA"))->asString().trimmed().isEmpty()) {
            ShowMsgDlg(windowTitle(), kindText(QT_TR_NOOP("La reversale non è stata stampata."), QT_TR_NOOP("Il mandato non è stato stampato.")), IconInfo, BtnOk);
            return false;
        }
    }
    QStringList args{year, first, last, QString(), GetSessionCode(), L("?")};
    const bool done = CallStoredFunction(Proc(), L(k.cancelPackage), L(k.cancel), args);
    ShowMsgDlg(windowTitle(),
               done ? kindText(QT_TR_NOOP("Annullamento Stampa Reversale terminata correttamente."), QT_TR_NOOP("Annullamento Stampa Mandato terminata correttamente."))
                    : kindText(QT_TR_NOOP("Annullamento Stampa Reversale non eseguita."), QT_TR_NOOP("Annullamento Stampa Mandato non eseguita.")),
               IconWarning, BtnOk);
    if (done) {
        // the look-up shows the print dates as they are now
        table::RefreshKeepingPosition(m_data.lookup);
        EdtDtaStampa->clear();
    }
    return done;
}

void TFormStampaRevMand::BtnAnnullaClick() { done(QDialog::Rejected); }

// Esc reaches a QDialog as reject. It takes the same path as the cancel button, through done, so a
// pending calculation is settled there too.
void TFormStampaRevMand::reject() { BtnAnnullaClick(); }

// Reports the orders left out one by one, each with the session of the calculation, and stops at
// the first failure. Callers must not go on to ConfermaStampa after false, since some exclusions
// would then be unknown to the server.
bool TFormStampaRevMand::RegistraEsclusioni()
{
    const KindNames& k = Names(m_kind);
    for (const QString& id : Excluded()) {
        QStringList args{m_session, id};
        if (!CallStoredFunction(Proc(), L(k.package), L(k.exclude), args))
            return false;
    }
    return true;
}

// Records the session's orders as printed, under the choice made at the calculation. It runs after
// RegistraEsclusioni so that the orders left out are already known.
bool TFormStampaRevMand::ConfermaStampa()
{
    const KindNames& k = Names(m_kind);
    QStringList args{m_session, m_calcChoice};
    return CallStoredFunction(Proc(), L(k.package), L(k.record), args);
}

// Undoes a calculation that ends without a recorded print. Payment orders have a server function
// for this. Collection orders go through the normal closing calls with the whole tree selected,
// which needs the tree still filled.
void TFormStampaRevMand::giveUp()
{
    if (m_kind == Mandati) {
        QStringList args{m_session, m_calcChoice};
        CallStoredFunction(Proc(), L(kPayments.package), L("fnCfStampaRevIncMandAnn"), args);
        return;
    }
    // collection orders: every order reported left out, so that the recording dates none
    for (int i = 0; i < DBTreeOrdini->NodeCount(); ++i)
        DBTreeOrdini->NodeAt(i)->setSelected(true);
    // If one report fails, recording is skipped: it would otherwise date the orders whose
    // exclusion never arrived.
    if (RegistraEsclusioni())
        ConfermaStampa();
    DBTreeOrdini->clearSelection();
}

// Settles the calculation and releases the tables. With m_printed set, the exclusions are reported
// and then the print is recorded; no print, a failed report or a failed recording each lead to
// giveUp. Without a calculation only the tables are closed.
void TFormStampaRevMand::closePrint()
{
    // Set before any work, so that the destructor does not repeat what done has already settled.
    m_closed = true;
    if (m_calculated) {
        hide();
        // only a print that went out is recorded, and only when every order left out was reported
        if (!m_printed || !RegistraEsclusioni() || !ConfermaStampa())
            giveUp();
        m_calculated = false;
    }
    // The tables can belong to a module the caller keeps using, so the filter here and the year
    // condition below are removed rather than left on them.
    restoreFilter();
    m_data.detail->close();
    m_data.query->close();
    m_data.lookup->close();
    m_data.lookup->setFilterSql(QString());
    closeFilters();
    forms::HideWaitFrame();
}

// accept and reject both end here, so the result plays no part in the settling: closePrint decides
// from m_calculated and m_printed.
void TFormStampaRevMand::done(int result)
{
    if (!m_closed)
        closePrint();
    QDialog::done(result);
}

// Besides translating, this rewrites the texts that depend on the kind, the page and the print
// choice, so Setup, ImpostaTipo, showPage and CalcolaOrdini call it as well. Before Setup there is
// no query source, and the part about the tree is skipped.
void TFormStampaRevMand::retranslateUi()
{
    RetranslateCaptions(this);
    const bool onTs2 = CurrentPage() == TS2;
    const QString caption = (Reprint() ? tr("Autocomposizione Ristampa ") : tr("Autocomposizione Stampa ")) +
                            kindText(QT_TR_NOOP("Reversali d'Incasso Passo - "), QT_TR_NOOP("Mandati Passo - ")) + QString::number(onTs2 ? 2 : 1);
    setWindowTitle(caption);
    LblTitolo->setText(kindText(QT_TR_NOOP("Stampa Reversali d'Incasso"), QT_TR_NOOP("Stampa Mandati")));
    BtnCalcola->setText(kindText(QT_TR_NOOP("Calcola le reversali che verranno stampate"), QT_TR_NOOP("Calcola i mandati che verranno stampati")));
    fcStatusBarTs2->Panel(0)->setText(kindText(QT_TR_NOOP("Selezionare le reversali da escludere dalla stampa"), QT_TR_NOOP("Selezionare i mandati da escludere dalla stampa")));
    if (BtnOrdineLingue)
        BtnOrdineLingue->setText((TedIta->isChecked() ? TedIta : ItaTed)->text());
    StatusInfo->Panel(0)->setText(table::UserPanelText(m_user));
    // the nodes' caption in the language now loaded, the orders left out kept
    if (!m_data.querySource)
        return;
    const KindNames& k = Names(m_kind);
    // Taken before the tree gets its source again, because the selection would not survive that;
    // SelectKeys puts it back by key at the end.
    const QStringList excluded = Excluded();
    // the tree puts a space between the parts of a node
    const auto literal = [](const QString& text) { return L("'") + text.trimmed() + L("'"); };
    // Quoted parts are fixed text and the others are column names, so the node of collection order
    // 12 begins "Reversale: 12 - Imp.Lordo €:" and goes on with its amount. The fixed texts are
    // trimmed to avoid double spaces.
    DBTreeOrdini->SetDataSource(m_data.querySource, {literal(kindText(QT_TR_NOOP("Reversale: "), QT_TR_NOOP("Mandato: "))), L(k.number),
                                                     literal(tr(" - Imp.Lordo €: ")), L("IMPINI"), literal(tr(" - Oggetto: ")), L("OGGETTO")});
    print::SelectKeys(DBTreeOrdini, L(k.key), excluded);
}

} // namespace corvan::treasury
