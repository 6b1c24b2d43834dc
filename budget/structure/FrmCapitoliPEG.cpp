/*
 * Shows the chapters of a year's plan through several trees and a flat list, and edits the chosen
 * one in the pages below. ChangeYear has the server prepare two views for the session and points
 * the data sets at them. A selection places CfCapitoliPegLkp on a chapter, from which LoadChapter
 * fills the edits. SetMode governs search, insertion and modification together with the row lock,
 * and Conferma, Abbandona, Cancella and done end an edit. m_showing silences the selection
 * handlers while the code itself moves the data sets; m_syncing does so for paired edits.
 */
#include "budget/structure/FrmCapitoliPEG.h"

#include "budget/structure/DMPEG.h"
#include "budget/structure/DMTabBase.h"
#include "budget/structure/DMView.h"
#include "budget/structure/PegClassif118Page.h"
#include "budget/structure/PegTreeImages.h"
#include "budget/structure/PegInfoPages.h"
#include "budget/structure/PegSplitPages.h"
#include "values/Amount.h"
#include "values/Errors.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVLabel.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/DataSetModel.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/ChildWidgets.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmMain.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "core/table/GridColours.h"
#include "core/table/Permissions.h"
#include "core/table/RightsPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::budget {

using controls::TCVDBTreeView;
using table::ModeInserimento;
using table::ModeModifica;
using table::ModeRicerca;

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// Shared by all forms of this class. When it is set, ReadPlanState asks it for the rights instead
// of the main window's menu.
std::function<QString(const QString&)> g_menuRights;

// The rights of a leaf in the main window's menu ("" when there is no main window or no leaf).
QString MainMenuRights(const QString& code)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<TFrmMain*>(w); main && main->MenuModel)
            return main->MenuModel->GetPermessiByCode(code);
    return QString();
}

// Reads a field as text and gives an empty string for a closed or empty set or an unknown column,
// so callers can ask without testing first.
QString FieldText(TDataSet* ds, const QString& name)
{
    if (!ds || !ds->active() || ds->isEmpty())
        return QString();
    TField* f = ds->findField(name);
    return f ? f->asString() : QString();
}

// Amounts of the chapter views are integer cents whether or not the field was declared as one.
Amount FieldAmount(TDataSet* ds, const QString& name)
{
    if (!ds || !ds->active() || ds->isEmpty())
        return Amount();
    TField* f = ds->findField(name);
    if (!f || f->isNull())
        return Amount();
    // A field declared as an amount is taken as it is; any other type is read as cents, so a plain
    // 123456 becomes 1234.56. Null and missing fields have given zero above.
    return f->dataType() == FieldType::Amount ? f->asAmount() : Amount::fromCents(f->value().toLongLong());
}

// Locates a row by a column whose value is typed as text in an edit.
bool LocateText(TDataSet* ds, const QString& field, const QString& text)
{
    if (!ds || !ds->active() || text.trimmed().isEmpty())
        return false;
    TField* f = ds->findField(field);
    if (!f)
        return false;
    bool numeric = false;
    const qlonglong n = text.trimmed().toLongLong(&numeric);
    // An integer column is searched by number, so a typed \"007\" finds 7. Other columns are
    // compared as trimmed text, where leading zeros count.
    if (f->dataType() == FieldType::Integer && numeric)
        return ds->locate(field, n);
    return ds->locate(field, text.trimmed());
}

// Keeps the digits alone, which drops the blanks or separators an edit mask may leave. The result
// can be joined to a condition as a number.
QString Digits(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (c.isDigit())
            out += c;
    return out;
}

QString Flag(const QCheckBox* box) { return box->isChecked() ? L("S") : L("N"); }

// Closes and opens the set, so that a new text or server filter takes effect. The position is
// lost, unlike with RefreshKeepingPosition.
void Reopen(TDataSet* ds)
{
    if (!ds)
        return;
    ds->close();
    ds->open();
}

// The names of the views come back from a stored function and are joined into SELECT texts, so an
// empty name or one that is not an SQL identifier is refused.
bool ViewNameUsable(const QString& name) { return !name.trimmed().isEmpty() && IsSqlIdentifier(name.trimmed(), true); }

} // namespace

// --- plan state and the flat list's condition -----------------------------------------------------

const char* PegPlanState::title() const
{
    if (approved)
        return QT_TRANSLATE_NOOP("corvan::budget::TFormCapitoliPEG", "approvato");
    return confirmed ? QT_TRANSLATE_NOOP("corvan::budget::TFormCapitoliPEG", "confermato")
                     : QT_TRANSLATE_NOOP("corvan::budget::TFormCapitoliPEG", "in predisposizione");
}

// Works out the plan state from the options. With an approved year of 2024, the years up to 2024
// are approved, 2025 is looked up under DTACONFPEGPREV and 2026 under DTACONFPEGPLUR1; a date that
// is not blank means confirmed. The option function must return a null string for a missing
// option, since null and empty are told apart here.
PegPlanState ReadPegPlanState(int year, const std::function<QString(const QString&)>& option)
{
    PegPlanState s;
    const QString approvedYear = option(L("ANNOAPPBIL"));
    const bool hasApproved = !approvedYear.isNull();
    const int a = hasApproved ? approvedYear.trimmed().toInt() : 0;
    const int n = hasApproved ? a + 1 : 0;
    if (hasApproved)
        s.approved = a >= year;
    const int lastOpen = option(L("ULTIMOESERAPERTO")).trimmed().toInt();
    // The last opened year can also make the plan approved, when it is not later than the approved
    // year. Zero stands for a missing or unreadable option and does not count.
    if (!s.approved && lastOpen != 0 && lastOpen <= a)
        s.approved = true;
    if (!s.approved) {
        const QString date = year == n ? option(L("DTACONFPEGPREV")) : option(L("DTACONFPEGPLUR") + QString::number(year - n));
        s.confirmed = !date.trimmed().isEmpty();
    }
    return s;
}

// Builds the server condition of the flat list. Chapter 120, article 3 and side 'S' give \"CAP =
// 120 AND ART = 3 AND APP='S'\". An article without a chapter is ignored, and with nothing chosen
// the condition is empty. The side must arrive already in quotes, as RgEntrSpesa holds it.
QString ChapterListCondition(const QString& chapter, const QString& article, const QString& side, bool fund, bool coveredByFund)
{
    const QString cap = Digits(chapter);
    const QString art = Digits(article);
    const QString s = side.isEmpty() ? QString() : L(" AND APP=") + side;
    QString cond;
    if (!cap.isEmpty())
        cond = art.isEmpty() ? L("CAP = ") + cap + s : L("CAP = ") + cap + L(" AND ART = ") + art + s;
    else if (!side.isEmpty())
        cond = L("APP = ") + side;
    // Each fund flag stands alone when nothing precedes it and is joined with AND otherwise, so
    // both boxes together ask for chapters that satisfy both.
    if (fund)
        cond = cond.isEmpty() ? L("FLFONDOPLUR = 'S' ") : cond + L(" AND FLFONDOPLUR = 'S' ");
    if (coveredByFund)
        cond = cond.isEmpty() ? L("FlCOPFPlUR = 'S' ") : cond + L(" AND FlCOPFPlUR = 'S' ");
    return cond;
}

// --- open procedure -------------------------------------------------------------------------------

void TFormCapitoliPEG::SetMenuRightsSource(std::function<QString(const QString& code)> source) { g_menuRights = std::move(source); }

void TFormCapitoliPEG::ShowForm(const QString& caption, const QString& user, const QString& rights, bool fromMenu)
{
    // The form owns the three data modules and frees them after itself, also on an exception.
    TFormCapitoliPEG form;
    form.Setup(caption, user, rights, fromMenu);
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}

// The data modules exist before buildUi because the pages, trees and edits bind to their sources.
// The data sets are opened later, in FormShow.
TFormCapitoliPEG::TFormCapitoliPEG(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormCapitoliPEG"));
    m_tabBase = TDMTabBase::Acquire();
    m_peg = new TDMPEG(this);
    m_view = new TDMView(this);
    CFAnno = new TCVOraQuery(BudgetSession(), L("SELECT * FROM VWFRMESERPEG ORDER BY ESER"), this);
    CFAnno->setObjectName(QStringLiteral("CFAnno"));
    CFAnno->setKeyFields(L("ESER"));
    DSAnno = new TDataSource(CFAnno, this);
    buildUi();
    retranslateUi();
    m_mode = ModeRicerca;
}

// A lock still held is given back first, while the session calls can be made. The widgets are
// deleted before the modules, and the page pointers are cleared because their objects went with
// the widgets.
TFormCapitoliPEG::~TFormCapitoliPEG()
{
    if (m_locked)
        ReleaseChapter();
    // the form goes first, then the data modules it bound to
    forms::DeleteChildWidgets(this);
    m_page118 = nullptr;
    m_splits = nullptr;
    delete m_view;
    m_view = nullptr;
    delete m_peg;
    m_peg = nullptr;
    TDMTabBase::Release();
}

// Stores what the caller knows and starts in search mode. The rights given here are replaced by
// ReadPlanState once the form is shown, from the menu.
void TFormCapitoliPEG::Setup(const QString& caption, const QString& user, const QString& rights, bool fromMenu)
{
    m_caption = caption;
    m_user = user;
    m_rights = rights;
    m_fromMenu = fromMenu;
    setWindowTitle(caption);
    StatusBar->Panel(1)->setText(table::UserPanelText(user));
    SetMode(ModeRicerca);
}

// --- layout ---------------------------------------------------------------------------------------

void TFormCapitoliPEG::buildUi()
{
    auto* root = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    QMenu* file = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("&File"), tr);
    TrCaption(file->addAction(QString(), this, [this] { Esci(); }), QT_TR_NOOP("&Esci"), tr);
    QMenu* gest = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("&Gestione"), tr);
    TrCaption(gest->addAction(QString()), QT_TR_NOOP("&Trova"), tr);
    root->setMenuBar(menu);

    auto* tools = new QHBoxLayout;
    auto tool = [&](const char* name, const char* text) {
        auto* b = TrCaption(new QToolButton(this), text, tr);
        b->setObjectName(L(name));
        tools->addWidget(b);
        return b;
    };
    btnExit = tool("btnExit", QT_TR_NOOP("Esci"));
    btnRefresh = tool("btnRefresh", QT_TR_NOOP("Aggiorna"));
    connect(btnExit, &QToolButton::clicked, this, [this] { Esci(); });
    connect(btnRefresh, &QToolButton::clicked, this, [this] { Aggiorna(); });
    tools->addSpacing(24);
    tools->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Piano Esecutivo di Gestione"), tr));
    LTitle = new QLabel(this);
    LTitle->setObjectName(QStringLiteral("LTitle"));
    tools->addWidget(LTitle);
    DBLKEser = new QComboBox(this);
    DBLKEser->setObjectName(QStringLiteral("DBLKEser"));
    DBLKEser->setMinimumContentsLength(6);
    tools->addWidget(DBLKEser);
    tools->addStretch();
    root->addLayout(tools);
    // The combo is filled in FormShow under a signal blocker, so this runs for a choice of the
    // user or for SetYear.
    connect(DBLKEser, &QComboBox::currentTextChanged, this, [this] { ChangeYear(); });

    auto* body = new QHBoxLayout;
    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->addWidget(buildTreePages());
    PPEG = new QWidget(Splitter);
    PPEG->setObjectName(QStringLiteral("PPEG"));
    auto* lower = new QVBoxLayout(PPEG);
    lower->setContentsMargins(0, 0, 0, 0);
    PagePeg = new QTabWidget(PPEG);
    PagePeg->setObjectName(QStringLiteral("PagePeg"));
    TSCapitoli = buildChapterPage();
    PagePeg->addTab(TSCapitoli, QString());
    m_page118 = new TPegClassif118Page(m_peg, m_tabBase, PagePeg);
    TSDL118 = m_page118;
    TSDL118->setObjectName(QStringLiteral("TSDL118"));
    PagePeg->addTab(TSDL118, QString());
    PegSplitContext ctx;
    ctx.mode = [this] { return m_mode; };
    // Lets a split page ask for modification before it changes something. It is true if the form
    // already modifies, or if SetMode could take the lock and the mode really changed.
    ctx.enterModify = [this] { return (m_mode == ModeModifica || SetMode(ModeModifica)) && m_mode == ModeModifica; };
    ctx.planApproved = [this] { return m_plan.approved; };
    ctx.planConfirmed = [this] { return m_plan.confirmed; };
    // This is a copy taken while the form is being built; ReadPlanState passes the current rights
    // on through SetRights.
    ctx.rights = m_rights;
    ctx.caption = m_caption;
    ctx.user = m_user;
    m_splits = new TPegSplitPages(m_peg, ctx, PagePeg);
    TSPrg = m_splits->pagePrg();
    TSCdc = m_splits->pageCdc();
    TSDest = m_splits->pageDest();
    // These pages take the positions 2 to 4, after the chapter and classification pages.
    // EnableChapterControls relies on those numbers to switch the commands off there.
    for (QWidget* p : {TSPrg, TSCdc, TSDest})
        PagePeg->addTab(p, QString());
    // A classification made on many chapters at once changes rows that the trees and the list
    // show, so these are read again.
    connect(m_page118, &TPegClassif118Page::massivelyClassified, this, [this] { RefreshChapterViews(); });
    TSInfo = buildInfoPage();
    PagePeg->addTab(TSInfo, QString());
    Tb = new QWidget(PagePeg);
    Tb->setObjectName(QStringLiteral("Tb"));
    {
        auto* g = new QGridLayout(Tb);
        MAnnotazioni = new controls::TCVMemo(Tb);
        MAnnotazioni->setObjectName(QStringLiteral("MAnnotazioni"));
        MAnnotazioni->SetMultiLanguage(true);
        MNote = new controls::TCVMemo(Tb);
        MNote->setObjectName(QStringLiteral("MNote"));
        MNote->SetMultiLanguage(true);
        g->addWidget(TrCaption(new QLabel(Tb), QT_TR_NOOP("Annotazioni del capitolo di P.E.G."), tr), 0, 0);
        g->addWidget(MAnnotazioni, 1, 0);
        g->addWidget(TrCaption(new QLabel(Tb), QT_TR_NOOP("Note da applicare sul bilancio"), tr), 0, 1);
        g->addWidget(MNote, 1, 1);
    }
    PagePeg->addTab(Tb, QString());
    TrCaption(TSCapitoli, QT_TR_NOOP("Capitolo P.E.G."), tr, CaptionRole::TabTitle);
    TrCaption(TSDL118, QT_TR_NOOP("Classificaz. D.Lgs. 118/2011"), tr, CaptionRole::TabTitle);
    TrCaption(TSPrg, QT_TR_NOOP("P.E.G. per Progr."), tr, CaptionRole::TabTitle);
    TrCaption(TSCdc, QT_TR_NOOP("P.E.G. per C.d.C."), tr, CaptionRole::TabTitle);
    TrCaption(TSDest, QT_TR_NOOP("Destinazione D' Uso"), tr, CaptionRole::TabTitle);
    TrCaption(TSInfo, QT_TR_NOOP("Informazioni"), tr, CaptionRole::TabTitle);
    TrCaption(Tb, QT_TR_NOOP("Note"), tr, CaptionRole::TabTitle);
    lower->addWidget(PagePeg, 1);
    // Connected after the tabs are added: the first tab already changes the current page, and the
    // handler touches edits and buttons that are created further down.
    connect(PagePeg, &QTabWidget::currentChanged, this, [this] { EnableChapterControls(); });

    // the amounts panel, always under the pages
    auto* amounts = new QGroupBox(PPEG);
    auto* ag = new QGridLayout(amounts);
    auto amount = [&](const char* name, const char* caption, int row, int col) {
        auto* e = new controls::TCVCurrencyEdit(amounts);
        e->setObjectName(L(name));
        auto* l = TrCaption(new QLabel(amounts), caption, tr);
        l->setBuddy(e);
        ag->addWidget(l, row, col * 2);
        ag->addWidget(e, row, col * 2 + 1);
        return e;
    };
    EdtImpPro = amount("EdtImpPro", QT_TR_NOOP("Proposto"), 0, 0);
    EdtImpSta = amount("EdtImpSta", QT_TR_NOOP("Stanziato"), 0, 1);
    EdtImpCassa = amount("EdtImpCassa", QT_TR_NOOP("Cassa"), 0, 2);
    EdtDBAss = amount("EdtDBAss", QT_TR_NOOP("Assestato Anno Prec."), 1, 0);
    EdtDbAssPlur = amount("EdtDbAssPlur", QT_TR_NOOP("Assestato Plur."), 1, 1);
    EdtAssCassaPlur = amount("EdtAssCassaPlur", QT_TR_NOOP("Assestato Cassa Plur."), 1, 2);
    // The adjusted appropriations are shown for comparison and cannot be typed; SaveChapter does
    // not send them.
    for (auto* e : {EdtDBAss, EdtDbAssPlur, EdtAssCassaPlur})
        e->setReadOnly(true);
    connect(EdtImpPro, &QLineEdit::textChanged, this, [this] { ColourProposedAmount(); });
    lower->addWidget(amounts);
    Splitter->addWidget(PPEG);
    body->addWidget(Splitter, 1);

    // the command bar
    auto* bar = new QToolBox(this);
    bar->setObjectName(QStringLiteral("OutlookBar"));
    bar->setMinimumWidth(190);
    auto group = [&](const char* caption) {
        auto* page = new QWidget(bar);
        auto* l = new QVBoxLayout(page);
        TrCaption(page, caption, tr, CaptionRole::TabTitle);
        bar->addItem(page, QString());
        return l;
    };
    auto button = [&](QVBoxLayout* l, const char* name, const char* caption) {
        auto* b = TrCaption(new QPushButton(this), caption, tr);
        b->setObjectName(L(name));
        l->addWidget(b);
        return b;
    };
    QVBoxLayout* g1 = group(QT_TR_NOOP("Menù Gestione"));
    BtnLookUp = button(g1, "BtnLookUp", QT_TR_NOOP("Trova"));
    BtnInserimento = button(g1, "BtnInserimento", QT_TR_NOOP("Inserimento"));
    BtnModifica = button(g1, "BtnModifica", QT_TR_NOOP("Modifica"));
    BtnConferma = button(g1, "BtnConferma", QT_TR_NOOP("Conferma"));
    BtnAnnulla = button(g1, "BtnAnnulla", QT_TR_NOOP("Abbandona"));
    BtnCancella = button(g1, "BtnCancella", QT_TR_NOOP("Cancella"));
    g1->addStretch();
    QVBoxLayout* g3 = group(QT_TR_NOOP("Funzioni Speciali"));
    BtnDuplica = button(g3, "BtnDuplica", QT_TR_NOOP("Duplica Capit."));
    buildLinkedCommands(bar, g3, tools, ag);
    g3->addStretch();
    body->addWidget(bar);
    root->addLayout(body, 1);
    connect(BtnLookUp, &QPushButton::clicked, this, [this] { Trova(); });
    connect(BtnInserimento, &QPushButton::clicked, this, [this] { Inserimento(); });
    connect(BtnModifica, &QPushButton::clicked, this, [this] { Modifica(); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { Abbandona(); });
    connect(BtnCancella, &QPushButton::clicked, this, [this] { Cancella(); });
    connect(BtnDuplica, &QPushButton::clicked, this, [this] { Duplica(); });
    // the items of "&Gestione" run the commands of their buttons and follow their enabled state
    const std::pair<const char*, QPushButton*> items[] = {{QT_TR_NOOP("&Inserisci"), BtnInserimento},
                                                          {QT_TR_NOOP("&Modifica"), BtnModifica},
                                                          {QT_TR_NOOP("&Cancella"), BtnCancella},
                                                          {QT_TR_NOOP("&Abbandona"), BtnAnnulla},
                                                          {QT_TR_NOOP("C&onferma"), BtnConferma}};
    for (const auto& [caption, b] : items) {
        QAction* a = TrCaption(gest->addAction(QString(), b, &QPushButton::click), caption, tr);
        a->setEnabled(b->isEnabled());
        // The action is kept on its button, where EnableChapterControls finds it and gives both
        // the same enabled state.
        b->setProperty("menuAction", QVariant::fromValue<QObject*>(a));
    }

    EdtAux = new controls::TCVEdit(this);
    EdtAux->setObjectName(QStringLiteral("EdtAux"));
    // A tiny edit that exists to take the focus: Conferma moves there, so the edit being typed in
    // is left and its validation on exit runs.
    EdtAux->setFixedSize(1, 1);

    StatusBar = table::NewRightsStatusBar(this);
    root->addWidget(StatusBar);
    PegInfoContext info;
    // Caption, user, rights and options are passed as functions because the constructor runs
    // before Setup and before the options are read. The info pages thus see the values of the
    // moment of use.
    info.caption = [this] { return m_caption; };
    info.user = [this] { return m_user; };
    info.rights = [this] { return m_rights; };
    info.option = [this](const QString& name) { return option(name); };
    info.proposed = EdtImpPro;
    info.appropriated = EdtImpSta;
    info.statusBar = StatusBar;
    info.classificationsChanged = [this] { table::RefreshKeepingPosition(m_view->CFClass); };
    m_info = new TPegInfoPages(m_peg, info, TSInfo, PagePeg);
    // The further pages go right after TSInfo, so the earlier positions, which other methods use
    // as numbers, do not move.
    int at = PagePeg->indexOf(TSInfo);
    for (QWidget* p : m_info->Pages())
        PagePeg->insertTab(++at, p, QString());
    // The panel is hidden until a chapter is chosen. Modifica and Duplica test this and refuse to
    // work while it is hidden.
    ShowLowerPanel(false);
}

// Builds the selection pages. Their order is a contract: ActiveTree, RunActiveTreeChange,
// PCPegChange and PresetCentreFromTree use the page numbers, with the flat list at 6 and the
// classifications at 7. A page added in between would shift them.
QWidget* TFormCapitoliPEG::buildTreePages()
{
    PCPeg = new QTabWidget(this);
    PCPeg->setObjectName(QStringLiteral("PCPeg"));
    // Adds one page with its tree and returns the tree. The optional host receives the page, which
    // the centres need to place the sort choice above their tree.
    auto tree = [&](const char* page, const char* caption, const char* name, QWidget** host = nullptr) {
        auto* p = new QWidget(PCPeg);
        p->setObjectName(L(page));
        auto* l = new QVBoxLayout(p);
        auto* t = new TCVDBTreeView(p);
        t->setObjectName(L(name));
        t->setHeaderHidden(true);
        l->addWidget(t, 1);
        TrCaption(p, caption, tr, CaptionRole::TabTitle);
        PCPeg->addTab(p, QString());
        if (host)
            *host = p;
        return t;
    };
    QWidget* centres = nullptr;
    DBTreeCDR = tree("TSCDR", QT_TR_NOOP("Per Centri di Responsabilità"), "DBTreeCDR", &centres);
    RGOrd = new controls::TCVRadioGroup(centres);
    RGOrd->setObjectName(QStringLiteral("RGOrd"));
    TrCaption(RGOrd, QT_TR_NOOP(" Ordinamento per "), tr);
    RGOrd->SetItems({tr("Descrizione"), tr("Codice")});
    RGOrd->Values = {L("DESCDR"), L("NUMCDR")};
    RGOrd->SetColumns(2);
    RGOrd->SetItemIndex(0);
    static_cast<QVBoxLayout*>(centres->layout())->insertWidget(0, RGOrd);
    DBTreeResp = tree("TSResp", QT_TR_NOOP("Per Responsabile"), "DBTreeResp");
    DBTreeCDC = tree("TSCDCR", QT_TR_NOOP("Per C.d.C."), "DBTreeCDC");
    DBTreeUEBEntrata = tree("TSBE", QT_TR_NOOP("Bilancio Entrata"), "DBTreeUEBEntrata");
    DBTreeUEBSpesa = tree("TSBS", QT_TR_NOOP("Bilancio Spesa"), "DBTreeUEBSpesa");
    DBTreeDest = tree("TSDESTV", QT_TR_NOOP("Destinazioni"), "DBTreeDest");

    auto* flat = new QWidget(PCPeg);
    flat->setObjectName(QStringLiteral("TSCapLkp"));
    auto* fl = new QVBoxLayout(flat);
    PCapLkp = new QWidget(flat);
    PCapLkp->setObjectName(QStringLiteral("PCapLkp"));
    auto* pl = new QHBoxLayout(PCapLkp);
    pl->addWidget(TrCaption(new QLabel(PCapLkp), QT_TR_NOOP("Capitolo/Articolo"), tr));
    EdtCapLkp = new controls::TCVEdit(PCapLkp);
    EdtCapLkp->setObjectName(QStringLiteral("EdtCapLkp"));
    EdtCapLkp->SetEditMask(L("9999999"));
    EdtArtLkp = new controls::TCVEdit(PCapLkp);
    EdtArtLkp->setObjectName(QStringLiteral("EdtArtLkp"));
    EdtArtLkp->SetEditMask(L("999"));
    pl->addWidget(EdtCapLkp);
    pl->addWidget(EdtArtLkp);
    RgEntrSpesa = new controls::TCVRadioGroup(PCapLkp);
    RgEntrSpesa->setObjectName(QStringLiteral("RgEntrSpesa"));
    RgEntrSpesa->SetItems({tr("Entrambe"), tr("Entrata"), tr("Spesa")});
    // The values are SQL literals with their quotes, ready for ChapterListCondition; an empty
    // value means both sides. RGApp of the chapter page holds the bare letters instead.
    RgEntrSpesa->Values = {QString(), L("'E'"), L("'S'")};
    RgEntrSpesa->SetColumns(3);
    RgEntrSpesa->SetItemIndex(0);
    pl->addWidget(RgEntrSpesa);
    CBFiltroFPV = TrCaption(new QCheckBox(PCapLkp), QT_TR_NOOP("F.P.V."), tr);
    CBFiltroFPV->setObjectName(QStringLiteral("CBFiltroFPV"));
    CBFiltroCopFPV = TrCaption(new QCheckBox(PCapLkp), QT_TR_NOOP("Coperto da F.P.V."), tr);
    CBFiltroCopFPV->setObjectName(QStringLiteral("CBFiltroCopFPV"));
    pl->addWidget(CBFiltroFPV);
    pl->addWidget(CBFiltroCopFPV);
    pl->addStretch();
    fl->addWidget(PCapLkp);
    DBTreePEG = new controls::TCVwwDBGrid(flat);
    DBTreePEG->setObjectName(QStringLiteral("DBTreePEG"));
    // The grid does not sort by itself: a click on a title goes to SortChapterList, which has the
    // server order the rows.
    DBTreePEG->TitleSort = false;
    DBTreePEG->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBTreePEG->setSelectionMode(QAbstractItemView::SingleSelection);
    DBTreePEG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table::ApplyGridColours(DBTreePEG);
    fl->addWidget(DBTreePEG, 1);
    TrCaption(flat, QT_TR_NOOP("Per Capitolo"), tr, CaptionRole::TabTitle);
    PCPeg->addTab(flat, QString());
    DBTreeClass = tree("TSLKPClass", QT_TR_NOOP("Classificazioni/Opere"), "DBTreeClass");

    connect(EdtCapLkp, &QLineEdit::textChanged, this, [this] { ApplyChapterFilter(); });
    connect(EdtArtLkp, &QLineEdit::textChanged, this, [this] { ApplyChapterFilter(); });
    connect(RgEntrSpesa, &controls::TCVRadioGroup::OnChange, this, [this] { ApplyChapterFilter(); });
    // The clicked signal answers to the user alone, so a box changed by the program would not read
    // the list again.
    connect(CBFiltroFPV, &QCheckBox::clicked, this, [this] { ApplyChapterFilter(); });
    connect(CBFiltroCopFPV, &QCheckBox::clicked, this, [this] { ApplyChapterFilter(); });
    connect(RGOrd, &controls::TCVRadioGroup::OnChange, this, [this] { OrderCentres(); });
    connect(PCPeg, &QTabWidget::currentChanged, this, [this](int index) { PCPegChange(index); });
    connect(DBTreePEG, &controls::TCVwwDBGrid::TitleButtonClick, this, [this](const QString& f) { SortChapterList(f); });
    connectTrees();
    return PCPeg;
}

// Builds the page with the identity of the chapter: side, number, unit, economic item, centre and
// manager, and the flags. Most codes are an edit paired with a combo, and the handlers at the end
// keep the two equal.
QWidget* TFormCapitoliPEG::buildChapterPage()
{
    auto* page = new QWidget(PagePeg);
    page->setObjectName(QStringLiteral("TSCapitoli"));
    auto* outer = new QVBoxLayout(page);
    auto* box = TrCaption(new QGroupBox(page), QT_TR_NOOP("Dati del Capitolo di P.E.G."), tr);
    outer->addWidget(box);
    auto* g = new QGridLayout(box);
    auto edit = [&](const char* name, const char* mask, bool mandatory) {
        auto* e = new controls::TCVEdit(box);
        e->setObjectName(L(name));
        if (mask)
            e->SetEditMask(L(mask));
        e->SetMandatory(mandatory);
        return e;
    };
    auto combo = [&](const char* name, bool mandatory) {
        auto* c = new controls::TCVDBLookupCombo(box);
        c->setObjectName(L(name));
        c->SetMandatory(mandatory);
        c->setMinimumContentsLength(30);
        return c;
    };
    auto label = [&](const char* name) {
        auto* l = new controls::TCVLabel(box);
        l->setObjectName(L(name));
        l->setProperty("Tag", 1);
        l->SetMultiLanguage(true);
        return l;
    };
    auto caption = [&](const char* text, QWidget* buddy) {
        auto* l = TrCaption(new QLabel(box), text, tr);
        l->setBuddy(buddy);
        return l;
    };
    EdtEsercizio = edit("EdtEsercizio", nullptr, false);
    EdtEsercizio->setEnabled(false);
    RGApp = new controls::TCVRadioGroup(box);
    RGApp->setObjectName(QStringLiteral("RGApp"));
    RGApp->SetItems({tr("Entrata"), tr("Spesa")});
    RGApp->Values = {L("E"), L("S")};
    RGApp->SetColumns(2);
    RGApp->SetItemIndex(0);
    RGApp->DataSource = m_peg->DSAnagraficaCapitoli;
    RGApp->DataField = L("APP");
    EdtCapitolo = edit("EdtCapitolo", "9999999", true);
    EdtCapitolo->SetDataSource(m_peg->DSAnagraficaCapitoli);
    EdtCapitolo->SetDataField(L("CAP"));
    // The chapter is validated within the chosen side and the article within the chapter, so the
    // same number can exist once for revenue and once for expenditure.
    EdtCapitolo->SetMasterEdit(RGApp);
    EdtCapitolo->EnabledValidation = true;
    EdtCapitolo->SetValidateOnExit(true);
    EdtArticolo = edit("EdtArticolo", "999", true);
    EdtArticolo->SetDataSource(m_peg->DSAnagraficaCapitoli);
    EdtArticolo->SetDataField(L("ART"));
    EdtArticolo->SetMasterEdit(EdtCapitolo);
    EdtArticolo->EnabledValidation = true;
    EdtArticolo->SetValidateOnExit(true);
    EdtDesArt = label("EdtDesArt");
    EdtArticolo->SetShowLabel(EdtDesArt);
    EdtArticolo->ShowField = L("DESANAGRCAP");
    LCap = LookUpLink(box, "LCap", QT_TR_NOOP("Capitolo/Articolo"), tr);
    EdtUEB = edit("EdtUEB", "9999999", true);
    EdtUEB->SetDataSource(m_peg->DsAnagraficaUEB);
    EdtUEB->SetDataField(L("UEB"));
    EdtUEB->SetMasterEdit(RGApp);
    EdtUEB->EnabledValidation = true;
    EdtUEB->SetValidateOnChange(true);
    EdtDesUEB = label("EdtDesUEB");
    EdtUEB->SetShowLabel(EdtDesUEB);
    EdtUEB->ShowField = L("DESUEB");
    LUEB = LookUpLink(box, "LUEB", QT_TR_NOOP("U.E.B."), tr);
    EdtCodVE = edit("EdtCodVE", "999", true);
    EdtDesVE = combo("EdtDesVE", true);
    EdtDesVE->SetLookupField(L("CODVOCE"));
    EdtDesVE->SetSelected({L("DESVOCE\t40\t") + tr("Descrizione"), L("CODVOCE\t5\t") + tr("Codice")});
    EdtCodGest = edit("EdtCodGest", "9999", false);
    EdtDesCodGest = combo("EdtDesCodGest", false);
    EdtDesCodGest->SetLookupField(L("CODGEST"));
    EdtDesCodGest->SetSelected({L("DESGEST\t40\t") + tr("Descrizione"), L("DTAINIZIO\t10\t") + tr("Data Inizio"),
                                L("DTAFINE\t10\t") + tr("Data Fine")});
    EdtCodCDR = edit("EdtCodCDR", "999999999", true);
    EdtCodCDR->SetDataSource(m_tabBase->DSCentriResp);
    EdtCodCDR->SetDataField(L("NUMCDR"));
    EdtCodCDR->EnabledValidation = true;
    EdtCodCDR->SetValidateOnChange(true);
    EdtCDR = combo("EdtCDR", true);
    EdtCDR->SetLookupTable(m_tabBase->DSCentriResp);
    EdtCDR->SetLookupField(L("NUMCDR"));
    EdtCDR->SetSelected({L("DESCDR\t40\t") + tr("Centro di Responsabilità"), L("NUMCDR\t6\t") + tr("Codice")});
    EdtCodResp = edit("EdtCodResp", "9999", true);
    EdtCodResp->SetDataSource(m_tabBase->DSCDRToResp);
    EdtCodResp->SetDataField(L("CODRESP"));
    EdtCodResp->EnabledValidation = true;
    EdtCodResp->SetValidateOnExit(true);
    EdtResponsabile = combo("EdtResponsabile", true);
    EdtResponsabile->SetLookupTable(m_tabBase->DSCDRToResp);
    EdtResponsabile->SetLookupField(L("CODRESP"));
    EdtResponsabile->SetSelected({L("DESRESP\t40\t") + tr("Responsabile"), L("CODRESP\t5\t") + tr("Codice")});
    auto check = [&](const char* name, const char* text) {
        auto* c = TrCaption(new QCheckBox(box), text, tr);
        c->setObjectName(L(name));
        return c;
    };
    CBFcom = check("CBFcom", QT_TR_NOOP("Fondi Comunitari"));
    CBFunzReg = check("CBFunzReg", QT_TR_NOOP("Funz. deleg. regione"));
    CBUnaTantum = check("CBUnaTantum", QT_TR_NOOP("Una Tantum"));
    CBRilIVA = check("CBRilIVA", QT_TR_NOOP("Rilev. IVA"));

    int r = 0;
    g->addWidget(caption(QT_TR_NOOP("Esercizio"), EdtEsercizio), r, 0);
    g->addWidget(EdtEsercizio, r, 1);
    g->addWidget(RGApp, r++, 2, 1, 2);
    g->addWidget(LCap, r, 0);
    g->addWidget(EdtCapitolo, r, 1);
    g->addWidget(EdtArticolo, r, 2);
    g->addWidget(EdtDesArt, r++, 3);
    g->addWidget(LUEB, r, 0);
    g->addWidget(EdtUEB, r, 1);
    g->addWidget(EdtDesUEB, r++, 2, 1, 2);
    g->addWidget(caption(QT_TR_NOOP("Voce Economica"), EdtCodVE), r, 0);
    g->addWidget(EdtCodVE, r, 1);
    g->addWidget(EdtDesVE, r++, 2, 1, 2);
    g->addWidget(caption(QT_TR_NOOP("Cod. Gestionale"), EdtCodGest), r, 0);
    g->addWidget(EdtCodGest, r, 1);
    g->addWidget(EdtDesCodGest, r++, 2, 1, 2);
    g->addWidget(caption(QT_TR_NOOP("C.D.R."), EdtCodCDR), r, 0);
    g->addWidget(EdtCodCDR, r, 1);
    g->addWidget(EdtCDR, r++, 2, 1, 2);
    g->addWidget(caption(QT_TR_NOOP("Responsabile"), EdtCodResp), r, 0);
    g->addWidget(EdtCodResp, r, 1);
    g->addWidget(EdtResponsabile, r++, 2, 1, 2);
    auto* flags = new QHBoxLayout;
    for (QCheckBox* c : {CBFcom, CBFunzReg, CBUnaTantum, CBRilIVA})
        flags->addWidget(c);
    flags->addStretch();
    g->addLayout(flags, r++, 0, 1, 4);
    g->setColumnStretch(3, 1);
    outer->addStretch();

    connect(LCap, &QPushButton::clicked, this, [this] { LookUpChapter(); });
    connect(LUEB, &QPushButton::clicked, this, [this] { LookUpUnit(); });
    connect(RGApp, &controls::TCVRadioGroup::OnChange, this, [this] { RGAppChange(); });
    connect(EdtUEB, &QLineEdit::textChanged, this, [this] { EdtUEBChange(); });

    // each code edit and its combo keep each other in step
    auto sync = [this](auto&& body) {
        if (m_syncing)
            return;
        m_syncing = true;
        body();
        m_syncing = false;
    };
    connect(EdtCodCDR, &QLineEdit::textChanged, this, [this, sync] {
        sync([this] {
            const QString v = EdtCodCDR->GetText().trimmed();
            EdtCDR->SetLookupValue(v);
            LocateText(m_tabBase->CfCentriResp, L("NUMCDR"), v);
            // A manager belongs to a centre, so a new centre empties the manager. Code that sets
            // both, such as LoadCentre, must therefore write the centre first.
            EdtCodResp->SetText(QString());
            EdtResponsabile->SetLookupValue(QString());
        });
    });
    connect(EdtCDR, &controls::TCVDBLookupCombo::OnChange, this, [this, sync] {
        sync([this] {
            const QString v = EdtCDR->LookupValue();
            // The signal of EdtCodCDR is swallowed by the guard here, so this handler clears the
            // manager itself. It does so only for a centre that really differs, which spares the
            // manager when the same centre is chosen again.
            if (EdtCodCDR->GetText().trimmed() != v) {
                EdtCodCDR->SetText(v);
                EdtCodResp->SetText(QString());
                EdtResponsabile->SetLookupValue(QString());
            }
            LocateText(m_tabBase->CfCentriResp, L("NUMCDR"), v);
        });
    });
    connect(EdtCodResp, &QLineEdit::textChanged, this, [this, sync] {
        sync([this] { EdtResponsabile->SetLookupValue(EdtCodResp->GetText().trimmed()); });
    });
    connect(EdtResponsabile, &controls::TCVDBLookupCombo::OnChange, this, [this, sync] {
        sync([this] { EdtCodResp->SetText(EdtResponsabile->LookupValue()); });
    });
    connect(EdtCodVE, &QLineEdit::textChanged, this, [this, sync] {
        sync([this] {
            EdtDesVE->SetLookupValue(EdtCodVE->GetText().trimmed());
            // The management code goes with the economic item and is emptied when the item
            // changes, so LoadChapter sets the item before it.
            EdtCodGest->SetText(QString());
            EdtDesCodGest->SetLookupValue(QString());
        });
        TDataSource* items = EdtDesVE->LookupTable();
        // Outside the guard on purpose: the item's row is located also when the text was set by
        // the combo's handler.
        LocateText(items ? items->dataSet() : nullptr, L("CODVOCE"), EdtCodVE->GetText());
    });
    connect(EdtDesVE, &controls::TCVDBLookupCombo::OnChange, this, [this, sync] {
        sync([this] {
            if (EdtCodVE->GetText().trimmed() != EdtDesVE->LookupValue()) {
                EdtCodVE->SetText(EdtDesVE->LookupValue());
                EdtCodGest->SetText(QString());
                EdtDesCodGest->SetLookupValue(QString());
            }
        });
        TDataSource* items = EdtDesVE->LookupTable();
        LocateText(items ? items->dataSet() : nullptr, L("CODVOCE"), EdtDesVE->LookupValue());
    });
    connect(EdtCodGest, &QLineEdit::textChanged, this, [this, sync] {
        sync([this] { EdtDesCodGest->SetLookupValue(EdtCodGest->GetText().trimmed()); });
    });
    connect(EdtDesCodGest, &controls::TCVDBLookupCombo::OnChange, this, [this, sync] {
        sync([this] { EdtCodGest->SetText(EdtDesCodGest->LookupValue()); });
    });
    return page;
}

// Builds the page with the read-only figures of the chapter, the accrual amounts in column 1 and
// the cash amounts in column 2.
QWidget* TFormCapitoliPEG::buildInfoPage()
{
    auto* page = new QWidget(PagePeg);
    page->setObjectName(QStringLiteral("TSInfo"));
    auto* outer = new QVBoxLayout(page);
    auto* box = new QGroupBox(page);
    outer->addWidget(box);
    outer->addStretch();
    auto* g = new QGridLayout(box);
    auto figure = [&](const char* name, const char* caption, int row, int col) {
        auto* e = new controls::TCVCurrencyEdit(box);
        e->setObjectName(L(name));
        e->setReadOnly(true);
        // The cash figures share the captions of their row, so they come with a null caption and
        // add no label.
        if (caption) {
            auto* l = TrCaption(new QLabel(box), caption, tr);
            l->setBuddy(e);
            g->addWidget(l, row, 0);
        }
        g->addWidget(e, row, col);
        return e;
    };
    g->addWidget(TrCaption(new QLabel(box), QT_TR_NOOP("Cassa"), tr), 0, 2);
    EdtResiduo = figure("EdtResiduo", QT_TR_NOOP("Residuo"), 1, 1);
    EdtVarAum = figure("EdtVarAum", QT_TR_NOOP("Vari. Aum."), 2, 1);
    EdtVarDim = figure("EdtVarDim", QT_TR_NOOP("Var. Dim."), 3, 1);
    EdtAttuale = figure("EdtAttuale", QT_TR_NOOP("Attuale"), 4, 1);
    EdtImpegnato = figure("EdtImpegnato", QT_TR_NOOP("Imp./Acc."), 5, 1);
    EdtDisponibile = figure("EdtDisponibile", QT_TR_NOOP("Disponibile"), 6, 1);
    EdtVarAumCassa = figure("EdtVarAumCassa", nullptr, 2, 2);
    EdtVarDimCassa = figure("EdtVarDimCassa", nullptr, 3, 2);
    EdtAttualeCassa = figure("EdtAttualeCassa", nullptr, 4, 2);
    return page;
}

// Binds each tree to its data sources, one per level, and sets the colours, the pictures and the
// selection handler. The level at which chapters appear differs from tree to tree, and TreeChange
// repeats the same numbers; a new level must be reflected in both places.
void TFormCapitoliPEG::connectTrees()
{
    TDMView* v = m_view;
    // Parts in single quotes are printed as they stand, the others are fields of the row.
    const QStringList chapterText{L("APP"), L("'-'"), L("UEB"), L("DESINT"), L("DESRIS"), L("'-'"), L("CAP"), L("'/'"), L("ART"),
                                  L("DESANAGRCAP")};
    DBTreeCDR->SetDataSource(v->DSCfCDR, {L("NUMCDR"), L("'-'"), L("DESCDR")});
    DBTreeCDR->AddLevel(v->DSCDRResp, {controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Responsabile:")), L("DESRESP")});
    DBTreeCDR->AddLevel(v->DSCapitoliPegDes, chapterText);
    DBTreeResp->SetDataSource(v->DSResp, {L("CODRESP"), L("'-'"), L("DESRESP")});
    DBTreeResp->AddLevel(v->DSRespCdr, {L("DESCDR")});
    DBTreeResp->AddLevel(v->DSCfCapitoliPegResp, chapterText);
    DBTreeCDC->SetDataSource(v->DSCDCDes, {L("CODCDC"), L("'-'"), L("DESCDC"), L("'-'"), L("DESRESP")});
    DBTreeCDC->AddLevel(v->DsCapitoliCDC, chapterText);
    DBTreeUEBEntrata->SetDataSource(v->DSTitoliEntrata, {L("CODTIT"), L("'-'"), L("DESTIT")});
    DBTreeUEBEntrata->AddLevel(v->DSCategorieEntrata, {L("CODCAT"), L("'-'"), L("DESCAT")});
    DBTreeUEBEntrata->AddLevel(v->DSUEBEntrata, {L("CODRIS"), L("'-'"), L("DESRIS")});
    DBTreeUEBEntrata->AddLevel(v->DSCapitoliUEBEntrata, {L("CAP"), L("'/'"), L("ART"), L("DESANAGRCAP")});
    DBTreeUEBSpesa->SetDataSource(v->DSTitoliSpesa, {L("CODTIT"), L("'-'"), L("DESTIT")});
    DBTreeUEBSpesa->AddLevel(v->DSCategorieSpesa, {L("CODCAT"), L("'-'"), L("DESCAT")});
    DBTreeUEBSpesa->AddLevel(v->DSServiziSpesa, {L("CODSER"), L("'-'"), L("DESSER")});
    DBTreeUEBSpesa->AddLevel(v->DSUEBSpesa, {L("UEB"), L("'-'"), L("DESINT"), L("'-'"), L("DESRIS")});
    DBTreeUEBSpesa->AddLevel(v->DSCapitoliUEBSpesa, {L("CAP"), L("'/'"), L("ART"), L("DESANAGRCAP")});
    DBTreeDest->SetDataSource(v->DSCfDest, {L("DESDEST")});
    DBTreeDest->AddLevel(v->DSDestEntrate, {L("APP"), L("UEB"), L("'-'"), L("CAP"), L("'/'"), L("ART"), L("DESANAGRCAP")});
    DBTreeDest->AddLevel(v->DSDestSpese,
                         {L("APP"), L("UEB"), L("'-'"), L("CAP"), L("'/'"), L("ART"), L("DESANAGRCAP"), controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Importo Dest.")), L("IMPDEST")});
    DBTreeClass->SetDataSource(v->DSClass, {L("CODCLASS"), L("'-'"), L("DESCLASS")});
    DBTreeClass->AddLevel(v->DSClassCap, {L("APP"), controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "UEB:")), L("UEB"), controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "UEB118:")), L("UEB118"), L("'-'"), L("CAP"), L("'/'"),
                                          L("ART"), L("DESANAGRCAP")});

    // chapters in green for revenue and red for expenditure, when not selected
    const QColor red(255, 0, 0), green(0, 128, 0), darkBlue(0x00, 0x40, 0x80);
    // Colours a node at the chapter level by its side, S in red and the rest in green. A selected
    // node keeps the selection colour, so that it stays readable.
    auto byChapterLevel = [=](int level) {
        return [=](const TCVDBTreeView::Node& n, bool selected, QFont&, QColor& colour) {
            if (!selected && n.level == level)
                colour = n.values.value(L("APP")).toString() == L("S") ? red : green;
        };
    };
    DBTreeCDR->SetOnDrawNode(byChapterLevel(2));
    DBTreeResp->SetOnDrawNode(byChapterLevel(2));
    DBTreeCDC->SetOnDrawNode(byChapterLevel(1));
    DBTreeClass->SetOnDrawNode(byChapterLevel(1));
    DBTreeDest->SetOnDrawNode([=](const TCVDBTreeView::Node& n, bool selected, QFont&, QColor& colour) {
        // This tree tells the side by the level and not by APP: level 1 lists the revenue chapters
        // and level 2 the expenditure ones.
        if (!selected)
            colour = n.level == 0 ? darkBlue : (n.level == 1 ? green : red);
    });
    // the node pictures: chapters by side, the other levels by what they stand for
    const QList<QIcon> images = PegTreeImages();
    auto chapter = [](const TCVDBTreeView::Node& n) { return n.values.value(L("APP")).toString() == L("S") ? 1 : 0; };
    // Chooses the picture of a node: by side at the chapter level, from the list at the others,
    // with the last entry for deeper levels. In DBTreeCDR level 0 takes picture 3, level 1 takes 4
    // and a chapter takes 0 or 1. A chapter level of -1 matches no node, so the list alone
    // decides.
    auto byLevel = [=](QList<int> levels, int chapterLevel) {
        return [=](const TCVDBTreeView::Node& n) {
            if (n.level == chapterLevel)
                return chapter(n);
            return n.level < levels.size() ? levels.at(n.level) : levels.last();
        };
    };
    DBTreeCDR->SetNodeImages(images, byLevel({3, 4, 1, 3}, 2));
    DBTreeResp->SetNodeImages(images, byLevel({4, 3, 1, 3}, 2));
    DBTreeCDC->SetNodeImages(images, byLevel({2, 1}, 1));
    DBTreeUEBEntrata->SetNodeImages(images, byLevel({0, 0, -1, 0}, -1));
    DBTreeUEBSpesa->SetNodeImages(images, [](const TCVDBTreeView::Node&) { return 1; });
    DBTreeDest->SetNodeImages(images, byLevel({-1, 0, 1}, -1));
    DBTreeClass->SetNodeImages(images, byLevel({10, 1}, 1));
    for (TCVDBTreeView* t : {DBTreeCDR, DBTreeResp, DBTreeCDC, DBTreeUEBEntrata, DBTreeUEBSpesa, DBTreeDest, DBTreeClass})
        connect(t, &QTreeWidget::currentItemChanged, this, [this, t] {
            // Rebuilding a tree or moving its data set also changes the current node; m_showing
            // keeps those moves from loading chapters.
            if (!m_showing)
                TreeChange(t);
        });

    DBTreePEG->SetDataSource(m_peg->DsCapitoliPegLkp);
    DBTreePEG->Model()->setDecorationHandler([images](const TDataSet& ds, int row, int column) -> QVariant {
        // The picture is drawn in the first column alone. It depends on the side and the two fund
        // flags of the row being painted, which is read by its number without moving the current
        // row.
        if (column != 0)
            return {};
        auto value = [&](const char* name) {
            const TField* f = ds.findField(L(name));
            return f ? ds.valueAt(row, f->index()).toString() : QString();
        };
        const int image = PegChapterImage(value("APP"), value("FLFONDOPLUR"), value("FLCOPFPLUR"));
        return image < images.size() ? QVariant(images.at(image)) : QVariant();
    });
    DBTreePEG->SetColumns({L("APP"), L("UEB"), L("UEB118"), L("CODESTESO"), L("CAP"), L("ART"), L("DESANAGRCAP")});
    // The chapter is loaded on a click or an activation, so code that moves the current row of the
    // list does not start it.
    connect(DBTreePEG, &QAbstractItemView::clicked, this, [this] { ChapterListChange(); });
    connect(DBTreePEG, &QAbstractItemView::activated, this, [this] { ChapterListChange(); });
}

// Sets the texts of the form and its pages again. Besides the change of language it is called by
// ChangeYear, because a new SELECT gives the list new fields that need their captions.
void TFormCapitoliPEG::retranslateUi()
{
    RetranslateCaptions(this);
    m_page118->retranslateUi();
    m_splits->retranslateUi();
    m_info->retranslateUi();
    LTitle->setText(tr(m_plan.title()));
    if (!m_user.isEmpty() || !m_rights.isEmpty())
        table::ShowRightsAndUser(StatusBar, m_rights, m_user);
    QStringList heads;
    const QList<const char*> titles{QT_TR_NOOP("Appartenenza"), QT_TR_NOOP("U.E.B."),  QT_TR_NOOP("U.E.B. 118"), QT_TR_NOOP("Piano Fin. 118"),
                                    QT_TR_NOOP("Capitolo"),     QT_TR_NOOP("Articolo"), QT_TR_NOOP("Descrizione")};
    // Matched with the titles above by position, so the two lists must keep the same order and
    // length.
    const QStringList columns{L("APP"), L("UEB"), L("UEB118"), L("CODESTESO"), L("CAP"), L("ART"), L("DESANAGRCAP")};
    TCVOraQuery* list = m_peg->CfCapitoliPegLkp;
    for (int i = 0; i < columns.size(); ++i)
        if (TField* f = list->findField(columns[i]))
            f->setDisplayLabel(tr(titles[i]));
}

void TFormCapitoliPEG::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TFormCapitoliPEG::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // showing takes away the wait frame that the menu put up
    forms::HideWaitFrame();
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// --- options and rights ---------------------------------------------------------------------------

bool TFormCapitoliPEG::right(int position) const { return m_rights.size() >= position && m_rights.at(position - 1) == QLatin1Char('1'); }

// Reads the option table into a map with upper-case, trimmed names. If the query fails, the
// options not yet read simply count as missing and the form goes on.
void TFormCapitoliPEG::readOptions()
{
    m_options.clear();
    TCVOraQuery q(BudgetSession(), L("SELECT DESOPZIONE, OPZIONE FROM CFOPZIONI"));
    try {
        q.open();
        for (q.first(); !q.eof(); q.next())
            m_options.insert(q.fieldByName(L("DESOPZIONE"))->asString().trimmed().toUpper(), q.fieldByName(L("OPZIONE"))->asString());
    } catch (const EDatabaseError&) {
    }
}

// Returns a null string for an option that does not exist and an empty one for an option without a
// value. ReadPegPlanState and the filter on ESERVOCIEC rely on that difference.
QString TFormCapitoliPEG::option(const QString& name) const
{
    const auto it = m_options.constFind(name.toUpper());
    if (it == m_options.constEnd())
        return QString();
    return it->isNull() ? QStringLiteral("") : *it;
}

// True when the option exists with a value other than 0. It shows the box CBUnaTantum and makes
// SaveChapter store it.
bool TFormCapitoliPEG::hasIndStatSpeciale() const
{
    const QString v = option(L("INDSTATSPECIALE"));
    return !v.isNull() && v.trimmed() != L("0");
}

// --- show and change of year ----------------------------------------------------------------------

void TFormCapitoliPEG::FormShow()
{
    m_showing = true;
    readOptions();
    TDMTabBase* t = m_tabBase;
    QList<TDataSet*> sets{CFAnno, t->CfCentriResp, t->CfCDR, t->CfCDRToResp, t->CfCentroCostoRicavo, m_peg->CfAnagraficaUEB,
                          m_peg->CfAnagraficaCapitoli};
    for (TCVOraQuery* q : m_view->FixedSets())
        sets << q;
    // each data set on its own: one that cannot be read leaves the others working
    QString failure;
    {
        // each tree is read once, when its data sets are open, not on each of them
        const controls::TreeRebuildHold hold(Trees());
        for (TDataSet* ds : sets) {
            try {
                if (!ds->active())
                    ds->open();
            } catch (const EDatabaseError& e) {
                // Only the first failure is kept and shown once after the loop, since one cause
                // tends to repeat on the following sets.
                if (failure.isEmpty())
                    failure = e.message();
            }
        }
    }
    if (!failure.isEmpty())
        ShowMsgDlg(m_caption, failure, IconError, BtnOk);
    EdtCDR->SetLookupTable(t->DSCentriResp);
    EdtResponsabile->SetLookupTable(t->DSCDRToResp);
    {
        const QSignalBlocker block(DBLKEser);
        DBLKEser->clear();
        // The blank entry at position 0 stands for no year: SetYear falls back to it and
        // ChangeYear ignores it.
        DBLKEser->addItem(QString());
        CFAnno->fetchAll();
        for (CFAnno->first(); !CFAnno->eof(); CFAnno->next())
            DBLKEser->addItem(CFAnno->fieldByName(L("ESER"))->asString());
    }
    ClearChapter(true);
    if (option(L("INDSTATSPECIALE")) == L("1"))
        CBFunzReg->setText(tr("Funzioni delegate dalla provincia autonoma"));
    // Must be cleared before SetYear, because ChangeYear returns at once while it is set.
    m_showing = false;
    const QString current = option(L("ESERCORSO"));
    if (!current.trimmed().isEmpty())
        SetYear(QString::number(current.trimmed().toInt()));
    // Runs here as well because without a current year, or with one that is not in the list,
    // ChangeYear does not get as far as reading the state.
    ReadPlanState();
    if (m_splits)
        m_splits->RefreshSubPages();
}

QString TFormCapitoliPEG::Year() const { return DBLKEser->currentText().trimmed(); }

void TFormCapitoliPEG::SetYear(const QString& year)
{
    const int index = DBLKEser->findText(year.trimmed());
    // A year that is not in the list selects the blank entry. ChangeYear runs through the combo's
    // signal, thus only if the text really changes.
    DBLKEser->setCurrentIndex(index < 0 ? 0 : index);
}

// Points the form at the chosen year. Two stored functions prepare the views of the session, then
// the list, the trees and the filtered sets are reopened on them, the trees are rebuilt once, and
// the plan state is read. A database error in the middle is shown and ends the method with
// m_showing cleared.
void TFormCapitoliPEG::ChangeYear()
{
    const QString year = Year();
    if (year.isEmpty() || m_showing)
        return;
    const QString session = GetSessionCode();
    // The question marks hold the places of output values: after the call the last entry is the
    // name of the view.
    QStringList a{year, year, session, L("?")};
    if (!CallStoredFunction(BudgetProc(), L("pkViewForm"), L("fnVwFrmCfCapitoliPeg"), a) || !ViewNameUsable(a.at(3)))
        return;
    QStringList d{year, session, L("?")};
    if (!CallStoredFunction(BudgetProc(), L("pkViewForm"), L("fnVwFrmCfCapitoliPegDes"), d) || !ViewNameUsable(d.at(2)))
        return;
    // Both names are stored after both calls succeeded, so no data set is touched when one of them
    // fails. DropViews uses this list to know that there are views to drop.
    m_views = {a.at(3).trimmed(), d.at(2).trimmed()};
    const QString v = m_views.at(0);
    const QString des = m_views.at(1);
    m_showing = true;
    try {
        // the trees are read once, below, not on each data set reopened on the way
        const controls::TreeRebuildHold hold(Trees());
        TCVOraQuery* list = m_peg->CfCapitoliPegLkp;
        list->close();
        list->setSql(L("SELECT DISTINCT IDCAPITOLO ID, IDCAPITOLO, ESER, CODCDR, APP, UEB, CODTIT, CODCAT, CODRIS, CODINT, CODVOCE, CODGEST,"
                       "CAP, ART, SERVCONTOTERZI, FLDELREG, FLFONDICOM, FLRILIVA, DESANAGRCAP,CODRESP, NUMCDR, PROPOSTA, STANZINI, IMPACC, "
                       "ATTUALE, ASSESTANNPREC,ASSESTANNPLUR, MEMO, VARAUM, VARDIM, NOTE, FLUNATANTUM, CODSES, TMSLOCK, UEB118, IdClass1, "
                       "CodStr1, CODICE1, IdClass2, CodStr2, CODICE2, IdClass3, CodStr3, CODICE3, IdClass4, CodStr4, CODICE4, IdDesPFin, "
                       "CodEsteso, CodPFLiv3, CodPFLiv4, CodPFLiv5, IdCofog, SIGLACOFOG, DesCOFOG, ImpCassa, VarAumCas, VarDimCas, "
                       "ASSESTCASSAPLUR, FlCOPFPlUR, FlEntrNoRicor, FlFondoPlur FROM ") +
                     v + L(" ORDER BY APP,UEB,CAP,ART,CODVOCE,CODCDR"));
        list->open();
        // the list and its look-up show the columns of the header with their captions, nothing technical
        const QStringList shown{L("APP"), L("UEB"), L("UEB118"), L("CODESTESO"), L("CAP"), L("ART"), L("DESANAGRCAP")};
        // The remaining columns stay in the data set, where LoadChapter reads them, but are not
        // displayed.
        for (int i = 0; i < list->fieldCount(); ++i)
            list->fieldAt(i)->setVisible(shown.contains(list->fieldAt(i)->fieldName().toUpper()));
        retranslateUi();

        TDMView* w = m_view;
        // The chapter lists are closed before their texts change and opened together further down,
        // when the filter on the year is in place too.
        for (TCVOraQuery* q : w->ChapterLists())
            q->close();
        const QString byCentre = L("SELECT DISTINCT ID,IDCAPITOLO,ESER,CODCDR,DESCDR,CODRESP,NUMCDR,APP,UEB,CAP,ART,DESANAGRCAP,CODTIT,DESTIT,"
                                   "CODCAT,CODRIS,DESRIS,DESCAT,CODINT,DESINT,STANZINI,ASSESTATO,MEMO FROM ") +
            des + L(" ORDER BY APP,UEB,CAP,ART");
        w->CfCapitoliPegDes->setSql(byCentre);
        w->CfCapitoliPegResp->setSql(byCentre);
        const QString byUnit = L("SELECT DISTINCT IDCAPITOLO,APP,UEB,CAP,ART,DESANAGRCAP,DESCDR FROM ") + des + L(" ORDER BY APP,CAP,ART");
        w->CfCapitoliUEBEntrata->setSql(byUnit);
        w->CfCapitoliUEBSpesa->setSql(byUnit);
        // the chapters with a share on the cost centre, described as the year's view describes them
        w->CfCapitoliCDC->setSql(L("SELECT DISTINCT p.IDCAPITOLO, p.CODCDC, CFCapitoliPEG.APP, CFCapitoliPEG.UEB, CFCapitoliPEG.CAP, "
                                   "CFCapitoliPEG.ART, CFCapitoliPEG.DESANAGRCAP, CFCapitoliPEG.CODRIS, CFCapitoliPEG.DESRIS, "
                                   "CFCapitoliPEG.CODINT, CFCapitoliPEG.DESINT FROM CFPEGPERCDC p JOIN ") +
                                 des + L(" CFCapitoliPEG ON CFCapitoliPEG.IDCAPITOLO = p.IDCAPITOLO ORDER BY APP,CAP,ART"));
        // The year passes through a number, so what is joined to the filters is digits alone.
        const QString y = QString::number(year.toInt());
        w->CfCapitoliCDC->setFilterSql(L("CFCapitoliPEG.Eser = ") + y);
        for (TCVOraQuery* q : w->ChapterLists())
            q->open();
        for (TCVOraQuery* q : {w->CFClass, w->CFClassCap}) {
            q->setFilterSql(L("CFCapitoliPEG.Eser = ") + y);
            Reopen(q);
        }
        for (TCVOraQuery* q : {w->CfDestEntrate, w->CfDestSpese}) {
            q->setFilterSql(L("ESER = ") + y);
            Reopen(q);
        }
        // economic items in use in the year
        const QString inUse = option(L("ESERVOCIEC"));
        for (TCVOraDataSet* q : std::initializer_list<TCVOraDataSet*>{m_peg->CfVociEcEntrate, m_peg->CfVociEcSpese}) {
            q->close();
            // The option gives the first year of the items now in use. With 2016, the year 2015
            // takes the items marked N and 2016 those marked S; without the option no filter is
            // set.
            q->setFilterSql(inUse.isNull() ? QString() : (year.toInt() < inUse.trimmed().toInt() ? L("FLATTIVO = 'N'") : L("FLATTIVO = 'S'")));
            q->open();
        }
        for (TCVDBTreeView* t : Trees())
            t->Rebuild();
    } catch (const EDatabaseError& e) {
        m_showing = false;
        ShowMsgDlg(m_caption, e.message(), IconError, BtnOk);
        return;
    }
    m_showing = false;
    // Forgets the column of the last sort, so the first click on a title after a change of year
    // sorts upwards.
    m_sortColumn.clear();
    RunActiveTreeChange();
    ReadPlanState();
    if (m_splits)
        m_splits->RefreshSubPages();
}

// Reads the options again, works out the state of the plan for the chosen year, and takes the
// rights from the menu. It ends in search mode, so that the controls follow the new state.
void TFormCapitoliPEG::ReadPlanState()
{
    readOptions();
    const int year = Year().toInt();
    m_plan = ReadPegPlanState(year, [this](const QString& name) { return option(name); });
    LTitle->setText(tr(m_plan.title()));
    const QString menu = g_menuRights ? g_menuRights(L("CAPITOLIPEG")) : MainMenuRights(L("CAPITOLIPEG"));
    // The first character of the menu's string is left out, so right(1) reads the second one
    // there. An empty string leaves the form without rights.
    m_rights = menu.mid(1);
    // An approved plan takes the sixth right away, if the string is long enough to have one. The
    // split pages and the status bar get the string after this change.
    if (m_plan.approved && m_rights.size() >= 6)
        m_rights[5] = QLatin1Char('0');
    if (m_splits)
        m_splits->SetRights(m_rights);
    table::ShowRightsPanel(StatusBar->Panel(0), m_rights);
    SetMode(ModeRicerca);
}

// --- modes ----------------------------------------------------------------------------------------

bool TFormCapitoliPEG::SetMode(const QString& mode)
{
    if (m_mode == ModeModifica && mode != ModeModifica)
        ReleaseChapter();
    bool ok = true;
    if (mode == ModeInserimento) {
        ok = right(2);
        if (ok)
            m_mode = mode;
    } else if (mode == ModeModifica) {
        // Asking for modification again while modifying succeeds without a second lock, and the
        // block below is skipped, so typed values are kept.
        ok = m_mode == ModeModifica || ((right(3) || right(4)) && LockChapter());
        if (ok && m_mode != ModeModifica) {
            m_mode = mode;
            // The row is read again once it is locked, so that the edits and m_lockStamp show it
            // as it is now and not as it was when the list was opened.
            table::RefreshKeepingPosition(m_peg->CfCapitoliPegLkp);
            LoadChapter();
        }
    } else {
        m_mode = ModeRicerca;
    }
    EnableChapterControls();
    const bool search = m_mode == ModeRicerca;
    for (QWidget* w : std::initializer_list<QWidget*>{DBTreeCDR, DBTreeResp, DBTreeCDC, DBTreeUEBEntrata, DBTreeUEBSpesa, DBTreeDest,
                                                      DBTreeClass, DBTreePEG, DBLKEser, PCPeg->tabBar(), RGOrd})
        w->setEnabled(search);
    PCapLkp->setEnabled(DBTreePEG->isEnabled());
    StatusBar->Panel(2)->setText(m_mode);
    return ok;
}

// Derives the state of all chapter controls from the rights, the mode, the plan state, the side
// and the current page. It holds nothing of its own, so it can be called after any change of
// these, and it must be called for the change to show.
void TFormCapitoliPEG::EnableChapterControls()
{
    const bool r1 = right(1), r2 = right(2), r3 = right(3), r4 = right(4);
    const bool search = m_mode == ModeRicerca;
    const bool insert = m_mode == ModeInserimento;
    const int page = PagePeg->currentIndex();
    // False on the pages 2 to 4, the shares by programme, cost centre and destination.
    const bool commands = page < 2 || page > 4;
    for (QWidget* w : std::initializer_list<QWidget*>{RGApp, EdtCapitolo, EdtArticolo, LCap})
        w->setEnabled(r1 && insert);
    // Centre and manager can change only while nothing is committed or assessed on the chapter.
    // The amount is read from the edit, so it must be filled or zeroed before this method runs.
    const bool unused = EdtImpegnato->GetAmount().cents() == 0;
    for (QWidget* w : std::initializer_list<QWidget*>{EdtCodCDR, EdtCDR, EdtCodResp, EdtResponsabile})
        w->setEnabled(r1 && !search && unused);
    for (QWidget* w : std::initializer_list<QWidget*>{EdtUEB, LUEB, EdtCodVE, EdtDesVE, EdtCodGest, EdtDesCodGest, CBFcom, CBFunzReg,
                                                      CBUnaTantum, CBRilIVA, MAnnotazioni, MNote})
        w->setEnabled(r1 && !search);
    if (m_page118)
        m_page118->setEditable(r1 && !search);
    // Proposal and appropriation take turns: the first is open while the plan is in preparation,
    // the second once it is confirmed, and neither after approval. Cash stays open until approval.
    EdtImpPro->setEnabled(!m_plan.approved && !m_plan.confirmed && !search);
    EdtImpSta->setEnabled(m_plan.confirmed && !m_plan.approved && !search);
    EdtImpCassa->setEnabled(!m_plan.approved && !search);
    auto enable = [this](QPushButton* b, bool on) {
        b->setEnabled(on);
        if (auto* a = qobject_cast<QAction*>(b->property("menuAction").value<QObject*>()))
            a->setEnabled(on);
    };
    enable(BtnLookUp, commands && r1 && search);
    enable(BtnInserimento, commands && r2 && search);
    enable(BtnModifica, commands && r2 && r3 && search);
    enable(BtnDuplica, commands && r2 && r3 && search);
    EnableLinkedCommands(search, commands && r2 && r3 && search);
    enable(BtnCancella, commands && r4 && m_mode == ModeModifica);
    enable(BtnConferma, !search);
    enable(BtnAnnulla, !search);
    const bool spesa = RGApp->GetValue() == L("S");
    CBUnaTantum->setVisible(hasIndStatSpeciale());
    CBFunzReg->setVisible(spesa);
    CBFcom->setVisible(spesa);
    // A chapter being inserted shows the pages of its own data and notes; the shares and the
    // figures appear again when the insertion ends.
    for (QWidget* p : {TSPrg, TSCdc, TSDest, TSInfo})
        PagePeg->setTabVisible(PagePeg->indexOf(p), !insert);
    if (m_info) {
        for (QWidget* p : m_info->Pages())
            PagePeg->setTabVisible(PagePeg->indexOf(p), !insert);
        m_info->EnableAlign(EdtImpPro->isEnabled() || EdtImpSta->isEnabled());
    }
}

// --- the chapter ----------------------------------------------------------------------------------

void TFormCapitoliPEG::LoadCentre(const QString& codCdr)
{
    TDataSet* cdr = m_tabBase->CfCDR;
    if (!cdr->active() || !LocateText(cdr, L("CODCDR"), codCdr))
        return;
    const QString centre = FieldText(cdr, L("NUMCDR"));
    const QString manager = FieldText(cdr, L("CODRESP"));
    EdtCodCDR->SetText(centre);
    EdtCDR->SetLookupValue(centre);
    LocateText(m_tabBase->CfCentriResp, L("NUMCDR"), centre);
    EdtCodResp->SetText(manager);
    EdtResponsabile->SetLookupValue(manager);
}

void TFormCapitoliPEG::LoadCastelletto()
{
    TDataSet* ds = m_peg->CfCapitoliPegLkp;
    const Amount current = FieldAmount(ds, L("ATTUALE"));
    const Amount used = FieldAmount(ds, L("IMPACC"));
    EdtVarAum->SetAmount(FieldAmount(ds, L("VARAUM")));
    EdtVarDim->SetAmount(FieldAmount(ds, L("VARDIM")));
    EdtAttuale->SetAmount(current);
    EdtImpegnato->SetAmount(used);
    // What is left is the current amount less the committed one, in cents: 1000.00 less 250.50
    // gives 749.50. It can be negative.
    EdtDisponibile->SetAmount(Amount::fromCents(current.cents() - used.cents()));
    const Amount cash = FieldAmount(ds, L("IMPCASSA"));
    const Amount up = FieldAmount(ds, L("VARAUMCAS"));
    const Amount down = FieldAmount(ds, L("VARDIMCAS"));
    EdtVarAumCassa->SetAmount(up);
    EdtVarDimCassa->SetAmount(down);
    // Current cash is the initial cash plus increases less decreases: 1000.00, 200.00 and 50.00
    // give 1150.00.
    EdtAttualeCassa->SetAmount(Amount::fromCents(cash.cents() + up.cents() - down.cents()));
}

// Copies the current row of the list into the edits and tells the pages which chapter they show.
// The order of the steps matters, because several edits empty others when they change. During an
// insertion no row is copied, so that typed values survive, and the controls alone are refreshed.
void TFormCapitoliPEG::LoadChapter()
{
    TDataSet* ds = m_peg->CfCapitoliPegLkp;
    if (m_mode != ModeInserimento && ds->active() && !ds->isEmpty()) {
        m_chapterId = FieldText(ds, L("IDCAPITOLO"));
        EdtEsercizio->SetText(FieldText(ds, L("ESER")));
        {
            // The signal is blocked and RGAppChange called by hand, so that it runs exactly once,
            // also when the side is the same as before.
            const QSignalBlocker block(RGApp);
            RGApp->SetValue(FieldText(ds, L("APP")));
        }
        // Comes before the codes: it chooses the lists they are checked against, and outside
        // search mode it empties them.
        RGAppChange();
        EdtCapitolo->SetText(FieldText(ds, L("CAP")));
        EdtArticolo->SetText(FieldText(ds, L("ART")));
        // Unit, then economic item, then management code: each one empties those after it when its
        // text changes.
        EdtUEB->SetText(FieldText(ds, L("UEB")));
        EdtCodVE->SetText(FieldText(ds, L("CODVOCE")));
        EdtCodGest->SetText(FieldText(ds, L("CODGEST")));
        LoadCentre(FieldText(ds, L("CODCDR")));
        EdtImpPro->SetAmount(FieldAmount(ds, L("PROPOSTA")));
        EdtImpSta->SetAmount(FieldAmount(ds, L("STANZINI")));
        EdtImpCassa->SetAmount(FieldAmount(ds, L("IMPCASSA")));
        EdtDBAss->SetAmount(FieldAmount(ds, L("ASSESTANNPREC")));
        EdtDbAssPlur->SetAmount(FieldAmount(ds, L("ASSESTANNPLUR")));
        EdtAssCassaPlur->SetAmount(FieldAmount(ds, L("ASSESTCASSAPLUR")));
        // Sets the committed amount, which EnableChapterControls reads further down to open or
        // close the centre.
        LoadCastelletto();
        CBUnaTantum->setChecked(FieldText(ds, L("FLUNATANTUM")) == L("S"));
        CBFunzReg->setChecked(FieldText(ds, L("FLDELREG")) == L("S"));
        CBFcom->setChecked(FieldText(ds, L("FLFONDICOM")) == L("S"));
        CBRilIVA->setChecked(FieldText(ds, L("FLRILIVA")) == L("S"));
        MNote->SetMLText(FieldText(ds, L("NOTE")));
        MAnnotazioni->SetMLText(FieldText(ds, L("MEMO")));
        // The stamp belongs to the values just shown; SaveChapter sends it back with them.
        m_lockStamp = FieldText(ds, L("TMSLOCK"));
        EdtArticolo->Validate();
        if (m_page118)
            m_page118->LoadChapter();
        if (m_splits)
            m_splits->LoadChapter(m_chapterId, RGApp->GetValue());
        if (m_info)
            m_info->LoadChapter(m_chapterId, RGApp->GetValue());
    }
    EnableChapterControls();
    if (m_splits)
        m_splits->RefreshSubPages();
    EdtArticolo->Validate();
    ColourProposedAmount();
}

// Empties the chapter's edits. With all set to true it also clears the codes and descriptions and
// goes back to the revenue side; with false, as in Duplica, those stay and the amounts and notes
// are emptied.
void TFormCapitoliPEG::ClearChapter(bool all)
{
    if (all) {
        for (controls::TCVEdit* e : {EdtUEB, EdtArticolo, EdtCapitolo, EdtCodVE, EdtCodGest})
            e->SetText(QString());
        EdtDesUEB->SetCaption(QString());
        EdtDesArt->SetCaption(QString());
        EdtDesVE->SetLookupValue(QString());
        EdtDesCodGest->SetLookupValue(QString());
        const QSignalBlocker block(RGApp);
        // The blocked signal means that the lists still belong to the former side; Inserimento and
        // Cancella call RGAppChange afterwards to bring them into line.
        RGApp->SetValue(L("E"));
    }
    if (m_page118)
        m_page118->ClearChapter(all);
    for (controls::TCVCurrencyEdit* e : {EdtImpPro, EdtImpSta, EdtImpCassa, EdtDBAss, EdtDbAssPlur, EdtAssCassaPlur, EdtResiduo, EdtVarAum,
                                         EdtVarDim, EdtAttuale, EdtDisponibile, EdtVarAumCassa, EdtVarDimCassa, EdtAttualeCassa})
        e->clear();
    // An explicit zero and not an empty edit, since EnableChapterControls opens the centre and the
    // manager when this amount is zero.
    EdtImpegnato->SetAmount(Amount());
    EdtDBAss->SetAmount(Amount());
    MNote->SetMLText(QString());
    MAnnotazioni->SetMLText(QString());
    PagePeg->setCurrentIndex(0);
    if (m_splits)
        m_splits->DiscardSessionCopies();
    ColourProposedAmount();
}

void TFormCapitoliPEG::ShowLowerPanel(bool on) { PPEG->setVisible(on); }

void TFormCapitoliPEG::ColourProposedAmount()
{
    QPalette p = EdtImpPro->palette();
    // An empty proposal has a pale yellow ground, a filled one a white ground.
    p.setColor(QPalette::Base, EdtImpPro->text().trimmed().isEmpty() ? QColor(0xFF, 0xFF, 0xCF) : QColor(0xFF, 0xFF, 0xFF));
    EdtImpPro->setPalette(p);
}

// Brings everything that depends on the side into line with it: the filters of the four shared
// lists, the captions of the classification page and the sources of economic item and management
// code. LoadChapter calls it for each chapter.
void TFormCapitoliPEG::RGAppChange()
{
    const QString side = RGApp->GetValue();
    const QString cond = L("APP = '") + side + L("'");
    try {
        for (TCVOraQuery* q : {m_peg->CfAnagraficaCapitoli, m_peg->CfAnagraficaUEB, m_tabBase->Titoli, m_tabBase->UEB118}) {
            // A set that is open with the same condition is left alone, so walking through
            // chapters of one side costs no query.
            if (q->filterSql() == cond && q->active())
                continue;
            q->setFilterSql(cond);
            Reopen(q);
        }
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(m_caption, e.message(), IconError, BtnOk);
    }
    if (m_page118)
        m_page118->SetClassificationCaptions(side);
    const bool revenue = side != L("S");
    EdtDesVE->SetLookupTable(revenue ? m_peg->DSVociEcEntrate : m_peg->DSVociEcSpese);
    EdtCodVE->SetDataSource(revenue ? m_peg->DSVociEcEntrate : m_peg->DSVociEcSpese);
    EdtCodVE->SetDataField(L("CODVOCE"));
    EdtDesCodGest->SetLookupTable(revenue ? m_peg->DSCodGestE : m_peg->DSCodGestS);
    EdtCodGest->SetDataSource(revenue ? m_peg->DSCodGestE : m_peg->DSCodGestS);
    EdtCodGest->SetDataField(L("CODGEST"));
    // While editing, the codes typed for the other side have no meaning on this one and are
    // emptied. In search mode they are kept, as LoadChapter is about to overwrite them.
    if (m_mode != ModeRicerca) {
        for (controls::TCVEdit* e : {EdtCapitolo, EdtArticolo, EdtUEB, EdtCodVE, EdtCodGest})
            e->SetText(QString());
        EdtDesVE->SetLookupValue(QString());
        EdtDesCodGest->SetLookupValue(QString());
    }
    EnableChapterControls();
    ColourProposedAmount();
}

// Once a valid unit is found, narrows the economic items to those of its title and its
// intervention or category, and empties the item and the management code chosen before. It also
// runs for a text set by the program, hence the order in LoadChapter.
void TFormCapitoliPEG::EdtUEBChange()
{
    const QString unit = EdtUEB->GetText().trimmed();
    TDataSet* units = m_peg->CfAnagraficaUEB;
    if (!unit.isEmpty() && EdtUEB->Valid && units->active() && LocateText(units, L("UEB"), unit)) {
        EdtCodVE->SetText(QString());
        EdtCodGest->SetText(QString());
        EdtDesVE->SetLookupValue(QString());
        EdtDesCodGest->SetLookupValue(QString());
        const QString side = RGApp->GetValue();
        // Expenditure is narrowed by CODINT and revenue by CODCAT. A unit with title 1 and
        // intervention 3 gives \"APP = 'S' AND CODTIT = '1' AND CODINT = '3'\".
        const QString filter = side == L("S")
            ? L("APP = '%1' AND CODTIT = '%2' AND CODINT = '%3'").arg(side, FieldText(units, L("CODTIT")), FieldText(units, L("CODINT")))
            : L("APP = '%1' AND CODTIT = '%2' AND CODCAT = '%3'").arg(side, FieldText(units, L("CODTIT")), FieldText(units, L("CODCAT")));
        if (TDataSource* items = EdtDesVE->LookupTable()) {
            try {
                items->dataSet()->setFilter(filter);
                items->dataSet()->setFiltered(true);
            } catch (const EDatabaseError&) {
                // If the set refuses the filter, the items are offered unfiltered instead of being
                // left with none.
                items->dataSet()->setFiltered(false);
            }
        }
    }
    ColourProposedAmount();
}

// --- commands -------------------------------------------------------------------------------------

bool TFormCapitoliPEG::ReserveChapter()
{
    QStringList args{GetSessionCode(), L("?"), L("?")};
    if (!CallStoredFunction(BudgetProc(), L("PkContPeg"), L("fnCfCapitoliPegPredIns"), args))
        return false;
    m_chapterId = args.at(1);
    m_lockStamp = args.at(2);
    return true;
}

// The reservation is part of the entry test, so a refusal changes neither the edits nor the mode.
bool TFormCapitoliPEG::Inserimento()
{
    if (m_mode != ModeRicerca || !right(2) || !ReserveChapter())
        return false;
    ClearChapter(true);
    SetMode(ModeInserimento);
    // Called after SetMode because it empties the codes only outside search mode, and because
    // ClearChapter changed the side without a signal.
    RGAppChange();
    PresetCentreFromTree();
    ShowLowerPanel(true);
    EdtEsercizio->SetText(Year());
    EdtCapitolo->setFocus();
    // The list's conditions are removed so that the new chapter is in the list when Conferma looks
    // for it there. The fund boxes keep their state.
    ClearChapterFilter();
    return true;
}

// Starts an insertion that keeps the codes of the chapter shown and drops its amounts and notes.
// It needs a visible chapter and a new reservation, and the new id replaces the old one in
// m_chapterId.
bool TFormCapitoliPEG::Duplica()
{
    if (m_mode != ModeRicerca || !right(2) || !right(3) || PPEG->isHidden() || !ReserveChapter())
        return false;
    ClearChapter(false);
    SetMode(ModeInserimento);
    EdtCapitolo->setFocus();
    return true;
}

bool TFormCapitoliPEG::Modifica()
{
    if (PPEG->isHidden() || m_mode != ModeRicerca || !(right(3) || right(4)))
        return false;
    // Locking, reading the row again and loading it all happen in SetMode; false here means that
    // the rights or the lock were refused.
    const bool ok = SetMode(ModeModifica);
    if (m_splits)
        m_splits->RefreshSubPages();
    return ok;
}

// Locks the current row with its stamp, id and session. It fails for an empty list or if the row
// still has no stamp after a second reading.
bool TFormCapitoliPEG::LockChapter()
{
    TCVOraQuery* ds = m_peg->CfCapitoliPegLkp;
    if (!ds->active() || ds->isEmpty())
        return false;
    QString stamp = FieldText(ds, L("TMSLOCK"));
    if (stamp.isEmpty()) {
        // a lock is never asked with an empty stamp: read the row again first
        table::RefreshKeepingPosition(ds);
        stamp = FieldText(ds, L("TMSLOCK"));
        if (stamp.isEmpty())
            return false;
    }
    const QString id = FieldText(ds, L("IDCAPITOLO"));
    QStringList args{id, GetSessionCode(), stamp, L("?")};
    if (!CallStoredFunction(BudgetProc(), L("PkContPeg"), L("fnCFCapitoliPEGRLkDph"), args))
        return false;
    m_locked = true;
    // The id is kept apart from m_chapterId, so the release names the row that was locked even if
    // the form has moved on meanwhile.
    m_lockedId = id;
    return true;
}

bool TFormCapitoliPEG::ReleaseChapter()
{
    if (!m_locked)
        return true;
    // Cleared before the call, so a failed release is not tried again by done or the destructor.
    // Without a lock the method is a success that does nothing.
    m_locked = false;
    QStringList args{m_lockedId, GetSessionCode()};
    return CallStoredFunction(BudgetProc(), L("PkContPeg"), L("fnCFCapitoliPEGRls"), args);
}

// Checks the mandatory edits of the whole form, including those on the other pages' widgets.
// Disabled edits and those under a hidden parent are skipped, since the user could not fill them.
// When several fail, the message names the last one found.
bool TFormCapitoliPEG::CheckChapterEdits()
{
    controls::TCVEdit* missing = nullptr;
    for (controls::TCVEdit* e : findChildren<controls::TCVEdit*>()) {
        if (!e->Mandatory() || !e->isEnabled())
            continue;
        bool shown = true;
        // The walk stops at the form itself, because what matters is whether something inside it
        // hides the edit.
        for (QWidget* w = e; w && w != this; w = w->parentWidget())
            if (w->isHidden()) {
                shown = false;
                break;
            }
        if (shown && (e->GetText().trimmed().isEmpty() || !e->Valid))
            missing = e;
    }
    if (!missing)
        return true;
    ShowMsgDlg(m_caption, tr("Campi obbligatori non inseriti o errati : ") + missing->objectName(), IconWarning, BtnOk | BtnDettagli);
    return false;
}

// Lets the server judge the chosen economic item for the chapter, sending the extended code of the
// item's row. False stops Conferma before anything of the chapter is saved.
bool TFormCapitoliPEG::CheckCodVoce()
{
    TDataSource* items = EdtDesVE->LookupTable();
    TDataSet* ds = items ? items->dataSet() : nullptr;
    LocateText(ds, L("CODVOCE"), EdtDesVE->LookupValue());
    QStringList args{FieldText(m_peg->CfCapitoliPegLkp, L("IDCAPITOLO")), FieldText(ds, L("CODVOCEESTESO")), GetSessionCode(), L("?")};
    return CallStoredFunction(BudgetProc(), L("PkContPeg"), L("fnCFCapPEGCodVoceAlert"), args);
}

// Turns the centre number and manager code into the single code of their pair. The centre is
// located first, then its manager; if either is not found the result is empty.
QString TFormCapitoliPEG::selectedCodCdr() const
{
    TDataSet* centres = m_tabBase->CfCentriResp;
    TDataSet* managers = m_tabBase->CfCDRToResp;
    if (!LocateText(centres, L("NUMCDR"), EdtCodCDR->GetText()) || !LocateText(managers, L("CODRESP"), EdtCodResp->GetText()))
        return QString();
    return FieldText(managers, L("CODCDR"));
}

// Sends the whole chapter to the server, for a new one as well as a changed one, since a new one
// was already reserved. A failure returns before the lock flag is cleared, so the edit can go on.
bool TFormCapitoliPEG::SaveChapter()
{
    // Saved first, because its outcome travels as a flag in the argument list below.
    const bool harmonised = m_page118 ? m_page118->SaveChapterUEB118(m_chapterId) : false;
    auto text = [](const controls::TCVEdit* e) { return e->GetText().trimmed(); };
    const QString pfin = m_page118 ? m_page118->idDesPFin() : QString();
    const QString cofog = m_page118 ? m_page118->idCofog() : QString();
    // The values match the parameters of the stored function by position, so an entry added or
    // moved here must follow its signature. Both notes go with the texts of all their languages,
    // and the stamp at the end is the one read or reserved with the chapter.
    QStringList args{m_chapterId,
                     Year(),
                     selectedCodCdr(),
                     RGApp->GetValue(),
                     text(EdtUEB),
                     EdtDesVE->LookupValue(),
                     EdtDesCodGest->LookupValue(),
                     text(EdtCapitolo),
                     text(EdtArticolo),
                     Flag(CBFunzReg),
                     Flag(CBFcom),
                     EdtImpPro->GetText(),
                     EdtImpSta->GetText(),
                     MNote->GetMLText(),
                     MAnnotazioni->GetMLText(),
                     Flag(CBRilIVA),
                     m_page118 ? m_page118->ueb118() : QString(),
                     EdtImpCassa->GetText(),
                     m_page118 && m_page118->copFplur() ? L("S") : L("N"),
                     m_page118 && m_page118->entrNoRicor() ? L("S") : L("N"),
                     harmonised ? L("S") : L("N"),
                     pfin,
                     cofog,
                     GetSessionCode(),
                     m_lockStamp};
    if (!CallStoredFunction(BudgetProc(), L("PKContPeg"), L("FnCfCapitoliPegPredUpd"), args))
        return false;
    // the save released the lock of a changed chapter itself
    m_locked = false;
    // This flag has a stored function of its own, called after the chapter is saved; its outcome
    // does not change the result of SaveChapter.
    if (hasIndStatSpeciale())
        SaveUnaTantum();
    return true;
}

void TFormCapitoliPEG::SaveUnaTantum()
{
    QStringList args{m_chapterId, Flag(CBUnaTantum)};
    CallStoredFunction(BudgetProc(), L("PkContCap"), L("fnFlUnaTantumUpd"), args);
}

// Checks, saves and shows the chapter again. A modification passes two more steps before the save:
// the test of the economic item and the writing of the financial plan code. Each step that fails
// leaves the mode and the edits as they are.
bool TFormCapitoliPEG::Conferma()
{
    // Takes the focus away from the edit in use, so that its check on exit has run before the
    // edits are examined.
    EdtAux->setFocus();
    if (m_mode == ModeRicerca)
        return false;
    if (!CheckChapterEdits())
        return false;
    if (m_mode == ModeModifica) {
        if (!CheckCodVoce())
            return false;
        if (m_page118 && !m_page118->SaveChapterPFin(m_chapterId))
            return false;
    }
    if (!SaveChapter())
        return false; // mode, lock, edits and the reserved chapter stay
    // Comes before the change of mode, and places the list on the saved chapter.
    RefreshChapterViews();
    // LoadChapter skips the row during an insertion, so search mode must be set before it.
    SetMode(ModeRicerca);
    if (PagePeg->currentIndex() > 1)
        PagePeg->setCurrentIndex(0);
    LoadChapter();
    return true;
}

// Deletes the current row of the list with its own id and stamp. The flag is cleared before
// SetMode, which would otherwise try to release a lock on a chapter that is gone.
bool TFormCapitoliPEG::DeleteChapter()
{
    TDataSet* ds = m_peg->CfCapitoliPegLkp;
    QStringList args{FieldText(ds, L("IDCAPITOLO")), GetSessionCode(), FieldText(ds, L("TMSLOCK"))};
    if (!CallStoredFunction(BudgetProc(), L("PkContCap"), L("FnCfCapitoliPegDel"), args))
        return false;
    m_locked = false; // the deletion took the lock away with the chapter
    SetMode(ModeRicerca);
    return true;
}

// Deletion starts from modification, so the chapter is locked by this session when the question is
// asked.
bool TFormCapitoliPEG::Cancella()
{
    if (m_mode != ModeModifica || !right(4))
        return false;
    if (ShowMsgDlg(tr("Capitoli Peg"), tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return false;
    TDataSet* ds = m_peg->CfCapitoliPegLkp;
    // Counted before the deletion. If the chapter was the only one listed there is nothing left to
    // select, and the form goes on to a new insertion when the right and the reservation allow it.
    const bool single = ds->recordCount() == 1;
    if (!DeleteChapter())
        return false;
    ClearChapter(true);
    table::RefreshKeepingPosition(ds);
    RefreshChapterViews();
    // the deleted chapter's id is never saved again: a new insertion starts with its own reservation
    if (single && right(2) && ReserveChapter()) {
        SetMode(ModeInserimento);
        RGAppChange();
        ShowLowerPanel(true);
        EdtEsercizio->SetText(Year());
    } else {
        SetMode(ModeRicerca);
        RunActiveTreeChange();
    }
    return true;
}

// Removes the chapter that ReserveChapter set aside. It uses the same stored function as
// DeleteChapter, but with the reserved id and stamp, because the current row of the list is a
// different chapter.
bool TFormCapitoliPEG::DiscardChapter()
{
    QStringList args{m_chapterId, GetSessionCode(), m_lockStamp};
    return CallStoredFunction(BudgetProc(), L("PkContCap"), L("FnCfCapitoliPegDel"), args);
}

// Drops the edit after a yes. An insertion gives its reserved chapter back, a modification gives
// its lock back through SetMode, and the last lines load the selected chapter again over the typed
// values.
bool TFormCapitoliPEG::Abbandona()
{
    if (m_mode == ModeRicerca)
        return false;
    if (ShowMsgDlg(tr("Capitoli Peg"), tr("Sicuro di voler abbandonare?"), IconWarning, BtnSi | BtnNo) != ResultYes)
        return false;
    if (m_mode == ModeInserimento)
        DiscardChapter();
    SetMode(ModeRicerca);
    if (PagePeg->currentIndex() > 1)
        PagePeg->setCurrentIndex(0);
    if (m_splits)
        m_splits->RefreshSubPages();
    table::RefreshKeepingPosition(m_peg->CfCapitoliPegLkp);
    RunActiveTreeChange();
    return true;
}

bool TFormCapitoliPEG::Trova()
{
    if (m_mode != ModeRicerca || !right(1))
        return false;
    // A chapter number or a side typed above the list would hide rows from the look-up, so these
    // conditions are removed first.
    if (!Digits(EdtCapLkp->GetText()).isEmpty() || RgEntrSpesa->ItemIndex() > 0)
        ClearChapterFilter();
    // No parameters are needed: the look-up works on the list itself, and LoadChapter then reads
    // the row on which it stands.
    table::TPar par;
    if (!table::ShowLookUp(this, par, m_peg->DsCapitoliPegLkp, m_caption, m_user))
        return false;
    LoadChapter();
    ShowLowerPanel(true);
    return true;
}

// Reads the list again and loads its current row. During a modification this puts the stored
// values back in the edits; during an insertion the typed ones stay.
void TFormCapitoliPEG::Aggiorna()
{
    table::RefreshKeepingPosition(m_peg->CfCapitoliPegLkp);
    LoadChapter();
}

// Closing a dialog leads to done, which may refuse; a form that is still shown means the user
// chose to stay.
bool TFormCapitoliPEG::Esci()
{
    close();
    return isHidden();
}

// The common end of each way of closing. An unfinished edit needs a yes, and without it the base
// done is not called and the form stays open. After that the reserved chapter, the lock, the
// copies of the split pages and the views are given up, in this order, while the session can still
// be used.
void TFormCapitoliPEG::done(int result)
{
    if (m_mode != ModeRicerca
        && ShowMsgDlg(tr("Capitoli Peg"), tr("Sicuro di voler abbandonare?"), IconWarning, BtnSi | BtnNo) != ResultYes)
        return;
    if (m_mode == ModeInserimento)
        DiscardChapter();
    ReleaseChapter();
    m_mode = ModeRicerca;
    if (m_splits)
        m_splits->DiscardSessionCopies();
    DropViews();
    QDialog::done(result);
}

// Drops the views made for the session. It does nothing when the form was not opened from the menu
// or when no year was loaded.
void TFormCapitoliPEG::DropViews()
{
    if (!m_fromMenu || m_views.isEmpty())
        return;
    // The sets that read the views are closed before the views are dropped.
    m_peg->CfCapitoliPegLkp->close();
    for (TCVOraQuery* q : m_view->ChapterLists())
        q->close();
    QStringList args{GetSessionCode()};
    CallStoredFunction(BudgetProc(), L("PKUTILITYCONT"), L("FNDROPVW"), args);
    m_views.clear();
}

// --- trees ----------------------------------------------------------------------------------------

QList<TCVDBTreeView*> TFormCapitoliPEG::Trees() const
{
    return {DBTreeCDR, DBTreeResp, DBTreeCDC, DBTreeUEBEntrata, DBTreeUEBSpesa, DBTreeDest, DBTreeClass};
}

TCVDBTreeView* TFormCapitoliPEG::ActiveTree() const
{
    // The flat list, page 6, has no tree and falls to the default; RunActiveTreeChange deals with
    // it before coming here.
    switch (PCPeg->currentIndex()) {
    case 1: return DBTreeResp;
    case 2: return DBTreeCDC;
    case 3: return DBTreeUEBEntrata;
    case 4: return DBTreeUEBSpesa;
    case 5: return DBTreeDest;
    case 7: return DBTreeClass;
    default: return DBTreeCDR;
    }
}

// Acts as if the user had just selected what is current on the visible page, which loads its
// chapter or hides the panel.
void TFormCapitoliPEG::RunActiveTreeChange()
{
    if (PCPeg->currentIndex() == 6)
        ChapterListChange();
    else
        TreeChange(ActiveTree());
}

// Reacts to the node selected in a tree. On a chapter node the list is placed on the same chapter,
// the edits are loaded and the lower panel appears; on a grouping node the panel is hidden.
void TFormCapitoliPEG::TreeChange(TCVDBTreeView* tree)
{
    QTreeWidgetItem* item = tree->currentItem();
    if (!item || m_showing)
        return;
    const TCVDBTreeView::Node node = tree->NodeOf(item);
    TCVOraQuery* list = m_peg->CfCapitoliPegLkp;
    auto load = [&](const QString& id) {
        if (id.isEmpty())
            return false;
        // Moving the list is not a choice of the user, so the handlers are silenced for the length
        // of the search.
        m_showing = true;
        LocateText(list, L("IDCAPITOLO"), id);
        m_showing = false;
        LoadChapter();
        return true;
    };
    if (tree == DBTreeDest) {
        const bool chapter = node.level >= 1;
        if (chapter) {
            // Revenue and expenditure chapters are two levels of this tree, and each has its own
            // id column.
            const QString id = node.values.value(node.level == 1 ? L("IDCAPITOLOE") : L("IDCAPITOLOS")).toString();
            m_showing = true;
            LocateText(list, L("IDCAPITOLO"), id);
            m_showing = false;
            LoadChapter();
        }
        ShowLowerPanel(chapter);
        return;
    }
    // Without chapters under the classifications there is nothing to load, whatever id the node
    // may carry.
    if (tree == DBTreeClass && (!m_view->CFClassCap->active() || m_view->CFClassCap->isEmpty()) && node.level >= 1) {
        ShowLowerPanel(false);
        return;
    }
    // The first level that holds chapters, counted from 0. In DBTreeUEBEntrata title, category and
    // unit are 0 to 2 and chapters are 3; the expenditure tree has one level more, the services.
    int chapterLevel = 2;
    if (tree == DBTreeCDC || tree == DBTreeClass)
        chapterLevel = 1;
    else if (tree == DBTreeUEBEntrata)
        chapterLevel = 3;
    else if (tree == DBTreeUEBSpesa)
        chapterLevel = 4;
    const bool chapter = node.level >= chapterLevel;
    // A chapter node without an id loads nothing and the form falls back to search mode.
    if (chapter && !load(node.values.value(L("IDCAPITOLO")).toString()))
        SetMode(ModeRicerca);
    ShowLowerPanel(chapter);
}

// The counterpart of TreeChange for the flat list: the current row is the chapter, and an empty or
// closed list hides the panel.
void TFormCapitoliPEG::ChapterListChange()
{
    TCVOraQuery* list = m_peg->CfCapitoliPegLkp;
    if (m_showing)
        return;
    if (!list->active() || list->isEmpty()) {
        ShowLowerPanel(false);
        return;
    }
    LoadChapter();
    ShowLowerPanel(true);
}

QString TFormCapitoliPEG::ChapterFilter() const { return m_peg->CfCapitoliPegLkp->filterSql(); }

// Rebuilds the condition from the controls above the list and reads the list again. It runs for
// each typed digit. m_filterDetached lets other methods reset those controls without a query for
// each one.
void TFormCapitoliPEG::ApplyChapterFilter()
{
    if (m_filterDetached)
        return;
    const QString cond = ChapterListCondition(EdtCapLkp->GetText(), EdtArtLkp->GetText(), RgEntrSpesa->GetValue(), CBFiltroFPV->isChecked(),
                                              CBFiltroCopFPV->isChecked());
    TCVOraQuery* list = m_peg->CfCapitoliPegLkp;
    list->setFilterSql(cond);
    // Before the first year is chosen the list has no text. The filter is kept for later and
    // nothing is opened.
    if (list->sql().isEmpty())
        return;
    try {
        m_showing = true;
        Reopen(list);
        m_showing = false;
    } catch (const EDatabaseError& e) {
        m_showing = false;
        ShowMsgDlg(m_caption, e.message(), IconError, BtnOk);
        return;
    }
    // The trees have a selection of their own, so the panel follows the list only while its page
    // is the visible one.
    if (PCPeg->currentIndex() == 6)
        ChapterListChange();
}

// Empties chapter, article and side but respects the two fund boxes. The list is read again at
// most once, and not at all if its filter is already the one that remains.
void TFormCapitoliPEG::ClearChapterFilter()
{
    m_filterDetached = true;
    EdtCapLkp->SetText(QString());
    EdtArtLkp->SetText(QString());
    RgEntrSpesa->SetItemIndex(0);
    m_filterDetached = false;
    TCVOraQuery* list = m_peg->CfCapitoliPegLkp;
    if (list->filterSql() == ChapterListCondition({}, {}, {}, CBFiltroFPV->isChecked(), CBFiltroCopFPV->isChecked()))
        return;
    list->setFilterSql(ChapterListCondition({}, {}, {}, CBFiltroFPV->isChecked(), CBFiltroCopFPV->isChecked()));
    if (!list->sql().isEmpty()) {
        m_showing = true;
        try {
            Reopen(list);
        } catch (const EDatabaseError&) {
        }
        m_showing = false;
    }
}

// On each page but the flat list the typed conditions are removed, because TreeChange looks up its
// chapters in that same list and would not find a row filtered out of it.
void TFormCapitoliPEG::PCPegChange(int index)
{
    if (index != 6) {
        m_filterDetached = true;
        EdtCapLkp->SetText(QString());
        EdtArtLkp->SetText(QString());
        RgEntrSpesa->SetItemIndex(0);
        m_filterDetached = false;
        ApplyChapterFilter();
        TCVOraQuery* list = m_peg->CfCapitoliPegLkp;
        if (list->active())
            list->first();
    }
    RunActiveTreeChange();
}

void TFormCapitoliPEG::OrderCentres()
{
    TCVOraQuery* q = m_view->CfCDR;
    // a new text closes the query: it opens again when it was open
    const bool open = q->active();
    q->setOrderBy(RGOrd->GetValue());
    if (open)
        Reopen(q);
}

// A second click on the same title turns the order around and another title starts upwards: CAP,
// CAP again and ART give CAP, CAP DESC and ART. The row on which the reopened list stands is then
// loaded.
void TFormCapitoliPEG::SortChapterList(const QString& column)
{
    TCVOraQuery* list = m_peg->CfCapitoliPegLkp;
    if (list->sql().isEmpty())
        return;
    m_sortDescending = m_sortColumn == column ? !m_sortDescending : false;
    m_sortColumn = column;
    list->setOrderBy(column + (m_sortDescending ? L(" DESC") : QString()));
    m_showing = true;
    Reopen(list);
    m_showing = false;
    ChapterListChange();
}

// Reads the views of the chapters again after a save, a deletion or a classification of many, and
// returns the list and the trees to the chapter in m_chapterId. m_showing stays true until the
// end, so that moving the nodes loads nothing; the caller loads the chapter itself.
void TFormCapitoliPEG::RefreshChapterViews()
{
    {
        // Held in a block of its own, so the trees are not rebuilt for each set and the hold is
        // over before the explicit Rebuild calls.
        const controls::TreeRebuildHold hold(Trees());
        for (TCVOraQuery* q : m_view->RefreshedLists())
            if (q->active())
                table::RefreshKeepingPosition(q);
    }
    TCVOraQuery* list = m_peg->CfCapitoliPegLkp;
    m_showing = true;
    if (list->active()) {
        table::RefreshKeepingPosition(list);
        LocateText(list, L("IDCAPITOLO"), m_chapterId);
    }
    // each tree stays on the saved chapter's node instead of going back to its first one
    for (TCVDBTreeView* t : Trees()) {
        t->Rebuild();
        // The destinations tree has no IDCAPITOLO, so there the search goes on with the revenue
        // column and then with the expenditure one. In the other trees a missing chapter leaves
        // the node chosen by Rebuild.
        if (!m_chapterId.isEmpty() && !t->LocateNode(L("IDCAPITOLO"), m_chapterId) && t == DBTreeDest
            && !t->LocateNode(L("IDCAPITOLOE"), m_chapterId))
            t->LocateNode(L("IDCAPITOLOS"), m_chapterId);
    }
    m_showing = false;
}

// Fills a new chapter with what the visible tree already says: centre and manager from the
// centres, the side from the two budget trees. It starts by emptying centre and manager and stops
// there if the centres tree has no current node.
void TFormCapitoliPEG::PresetCentreFromTree()
{
    EdtCodCDR->SetText(QString());
    EdtCDR->SetLookupValue(QString());
    EdtCodResp->SetText(QString());
    EdtResponsabile->SetLookupValue(QString());
    QTreeWidgetItem* item = DBTreeCDR->currentItem();
    if (!item)
        return;
    const int level = DBTreeCDR->NodeOf(item).level;
    switch (PCPeg->currentIndex()) {
    case 0:
        // The manager is written after the centre, whose handler empties it, and only from level 1
        // on, since a node at level 0 is a centre alone.
        EdtCodCDR->SetText(FieldText(m_view->CfCDR, L("NUMCDR")));
        if (level >= 1)
            EdtCodResp->SetText(FieldText(m_view->CfCDRResp, L("CODRESP")));
        break;
    case 1:
        LocateText(m_tabBase->CfCDRToResp, L("CODRESP"), FieldText(m_view->CfResp, L("CODRESP")));
        break;
    case 3: {
        // With the signal blocked, the explicit RGAppChange runs once even if the side was already
        // this one.
        const QSignalBlocker block(RGApp);
        RGApp->SetValue(L("E"));
        RGAppChange();
        break;
    }
    case 4: {
        const QSignalBlocker block(RGApp);
        RGApp->SetValue(L("S"));
        RGAppChange();
        break;
    }
    default: break;
    }
}

// Offers the chapters of the chosen side. IN sends a value, OUT receives one and INOUT does both,
// so the typed chapter and article are passed in and replaced by the chosen ones, and the
// description comes back with them.
void TFormCapitoliPEG::LookUpChapter()
{
    table::TPar par;
    par.AddParam(QString(), L("APP"), RGApp->GetValue(), L("IN"), true);
    par.AddParam(EdtCapitolo->objectName(), L("CAP"), EdtCapitolo->GetText().trimmed(), L("INOUT"));
    par.AddParam(EdtArticolo->objectName(), L("ART"), EdtArticolo->GetText().trimmed(), L("INOUT"));
    par.AddParam(EdtDesArt->objectName(), L("DESANAGRCAP"), QString(), L("OUT"));
    table::ShowLookUp(this, par, m_peg->DSAnagraficaCapitoli, m_caption, m_user);
}

void TFormCapitoliPEG::LookUpUnit()
{
    table::TPar par;
    par.AddParam(L("RgApp"), L("APP"), RGApp->GetValue(), L("IN"), true);
    par.AddParam(L("EdtUeb"), L("UEB"), EdtUEB->GetText().trimmed(), L("OUT"));
    // A chosen unit narrows the economic items through EdtUEBChange, so the focus goes on to that
    // combo; after a cancel it stays.
    if (table::ShowLookUp(this, par, m_peg->DsAnagraficaUEB, m_caption, m_user))
        EdtDesVE->setFocus();
}

} // namespace corvan::budget
