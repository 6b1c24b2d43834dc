/*
 * Lets the user complete and merge the draft of an act in a modal dialog. ShowForm fills the
 * controls through SetAct and runs the dialog, and showing it opens the shared chapter query and
 * reads the template folder. From then on ChooseChapter picks a chapter, LoadPosition fetches its
 * figures from a stored function, AddChapter copies them as text into the Capitoli memo, and
 * MergeTemplate sends the controls' current contents to the mail merge. The side in RGApp steers
 * the middle of that path: it decides the chapter filter, the stored function and the captions.
 * The chapter query belongs to TDMGestGenerale, so the form resets its filter on show and closes
 * it on hide.
 */
#include "movements/FrmAttiWord.h"
#include "core/controls/ScrollPage.h"

#include "core/table/DialogHelpers.h"
#include "movements/DMGestGenerale.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FrmLookUp.h"
#include "platform/mailmerge/MailMerge.h"

#include <QHideEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace corvan::movements {

using controls::TCVCurrencyEdit;
using controls::TCVEdit;

namespace {

// The field names of the merge. MergeTemplate sets each of these six by name, so a name changed
// here has to change there too.
const QString Columns = QStringLiteral("Dirigente;Capitoli;DesCDR;EdtNumAtto;EdtDataAtto;MOggetto");

using table::Named;

// The minimum width keeps the value column open while the labels are empty, as they are until a
// chapter's position is loaded.
QLabel* ValueLabel(QWidget* parent, const char* name)
{
    auto* l = Named(new QLabel(parent), name);
    l->setMinimumWidth(90);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

TCVCurrencyEdit* AmountLabel(QWidget* parent, const char* name)
{
    auto* e = Named(new TCVCurrencyEdit(parent), name);
    e->SetShowAsLabel(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// With maxLength 0 the edit keeps its own default limit.
TCVEdit* Edit(QWidget* parent, const char* name, int maxLength = 0)
{
    auto* e = Named(new TCVEdit(parent), name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

} // namespace

// Walks the widget tree depth first, then chains the controls found. The sort reads x() and y(),
// so the layout must already have placed the widgets; showEvent therefore calls this rather than
// the constructor.
void OrdinaTabulazione(QWidget* root)
{
    // Each container's own controls by their place in it, the controls inside a container right after it.
    std::function<void(QWidget*, QList<QWidget*>&)> collect = [&](QWidget* parent, QList<QWidget*>& out) {
        QList<QWidget*> children;
        // Child widgets that are windows of their own, such as popups, are left out: their
        // position is not relative to this parent.
        for (QObject* o : parent->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow())
                children << w;
        // Rows are compared by exact y: a control at x 200, y 10 comes before one at x 10, y 12.
        // Controls at the same point keep their order as children, because the sort is stable.
        std::stable_sort(children.begin(), children.end(), [](QWidget* a, QWidget* b) {
            return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
        });
        for (QWidget* w : children) {
            // The bit test also accepts StrongFocus and WheelFocus, since both contain TabFocus.
            if (w->focusPolicy() & Qt::TabFocus)
                out << w;
            // a composite control (a line edit's buttons, a combo's view) keeps its own order
            if (!(w->focusPolicy() & Qt::TabFocus) || qobject_cast<QGroupBox*>(w))
                collect(w, out);
        }
    };
    QList<QWidget*> order;
    collect(root, order);
    // setTabOrder links one pair at a time, so the pairs must run from first to last: a to b, then
    // b to c. A list of none or one leaves the loop unused.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

// The order of the steps matters: buildUi makes the widgets, retranslateUi gives RGApp its two
// items, and only then can an item be selected. The closing SideChanged brings captions and fields
// in line with that side.
TFormAttiWord::TFormAttiWord(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormAttiWord"));
    MailMerge = new TMailMerge(this);
    // status() writes to widgets that buildUi makes, so MailMerge must not be made to report
    // anything before buildUi has run.
    connect(MailMerge, &TMailMerge::OnStatusMessage, this, [this](const QString& s) { status(s); });

    // The chapters come from the look-ups shared by the movement forms, made at start-up.
    TDMGestGenerale* general = TDMGestGenerale::instance();
    // The data module must exist before this form is constructed. The query and data source taken
    // from it are borrowed and are not freed here.
    Q_ASSERT(general);
    CfCapitoliPeg = general->CfCapitoliPeg;
    DSCapitoliPeg = general->DSCapitoliPeg;

    buildUi();
    lbxDataSource->addItems(TMailMerge::DatasourceTypeCaptions());
    lbxDataSource->setCurrentIndex(MailMerge->DatasourceType());
    // The activated signal comes only from a choice by the user, so refilling the list in
    // retranslateUi does not change the data source type.
    connect(lbxDataSource, &QComboBox::activated, this, [this](int i) { MailMerge->SetDatasourceType(i); });
    retranslateUi();
    // Index 1 is "S" in RGApp->Values, so the form starts on the expenditure side.
    RGApp->SetItemIndex(1);
    SideChanged();
}

TFormAttiWord::~TFormAttiWord() = default;

// Captions passed through TrCaption are renewed by RetranslateCaptions. The link, the tab titles,
// the radio items and the captions that depend on the side stay blank here and get their text in
// retranslateUi.
void TFormAttiWord::buildUi()
{
    TrCaption(this, QT_TR_NOOP("Gestione delibere"), tr, CaptionRole::WindowTitle);
    auto* root = new QVBoxLayout(this);

    // the act
    auto* act = new QGridLayout();
    auto caption = [&](const char* text, QWidget* buddy) {
        auto* l = TrCaption(new QLabel(this), text, tr);
        l->setBuddy(buddy);
        return l;
    };
    edtDirigente = Edit(this, "edtDirigente");
    DesCDR = Edit(this, "DesCDR");
    EdtNumAtto = Edit(this, "EdtNumAtto");
    EdtDataAtto = Edit(this, "EdtDataAtto");
    MOggetto = Named(new controls::TCVMemo(this), "MOggetto");
    MOggetto->setMaximumHeight(70);
    act->addWidget(caption(QT_TR_NOOP("Dirigente:"), edtDirigente), 0, 0);
    act->addWidget(edtDirigente, 0, 1);
    act->addWidget(caption(QT_TR_NOOP("C.d.R.:"), DesCDR), 0, 2);
    act->addWidget(DesCDR, 0, 3);
    act->addWidget(caption(QT_TR_NOOP("Numero Atto:"), EdtNumAtto), 1, 0);
    act->addWidget(EdtNumAtto, 1, 1);
    act->addWidget(caption(QT_TR_NOOP("Data Atto:"), EdtDataAtto), 1, 2);
    act->addWidget(EdtDataAtto, 1, 3);
    act->addWidget(caption(QT_TR_NOOP("Oggetto:"), MOggetto), 2, 0, Qt::AlignTop);
    act->addWidget(MOggetto, 2, 1, 1, 3);
    root->addLayout(act);

    // the chapter
    auto* chapter = Named(new QGroupBox(this), "PnlCapitolo");
    auto* cl = new QGridLayout(chapter);
    LKCapImp = Named(new QLabel(chapter), "LKCapImp");
    LKCapImp->setTextFormat(Qt::RichText);
    LKCapImp->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Must follow setTextInteractionFlags, which sets a focus policy of its own for links
    // reachable by keyboard. Without TabFocus, OrdinaTabulazione would not put the link in the tab
    // order.
    LKCapImp->setFocusPolicy(Qt::TabFocus);
    connect(LKCapImp, &QLabel::linkActivated, this, [this] { ChooseChapter(); });
    RGApp = TrCaption(Named(new controls::TCVRadioGroup(chapter), "RGApp"), QT_TR_NOOP(" Appartenenza "), tr);
    RGApp->SetColumns(2);
    // Runs parallel to the items set in retranslateUi: Entrata is "E" and Spesa is "S". Reordering
    // one list without the other would swap the sides.
    RGApp->Values = { QStringLiteral("E"), QStringLiteral("S") };
    connect(RGApp, &controls::TCVRadioGroup::OnChange, this, [this] { SideChanged(); });
    EdtCap = Edit(chapter, "EdtCap", 7);
    EdtArt = Edit(chapter, "EdtArt", 3);
    EdtIdCap = Edit(chapter, "EdtIdCap");
    EdtEserCap = Edit(chapter, "EdtEserCap", 4);
    // The user cannot type in these four: ChooseChapter fills them from the look-up and
    // SideChanged empties them.
    for (TCVEdit* e : { EdtCap, EdtArt, EdtIdCap, EdtEserCap }) {
        e->setReadOnly(true);
        e->setMaximumWidth(90);
    }
    EdtDesArt = Named(new QLabel(chapter), "EdtDesArt");
    EdtDesArt->setWordWrap(true);
    cl->addWidget(LKCapImp, 0, 0, 1, 2);
    cl->addWidget(RGApp, 0, 2, 1, 4);
    cl->addWidget(TrCaption(new QLabel(chapter), QT_TR_NOOP("Capitolo:"), tr), 1, 0);
    cl->addWidget(EdtCap, 1, 1);
    cl->addWidget(TrCaption(new QLabel(chapter), QT_TR_NOOP("Articolo:"), tr), 1, 2);
    cl->addWidget(EdtArt, 1, 3);
    cl->addWidget(TrCaption(new QLabel(chapter), QT_TR_NOOP("Id:"), tr), 1, 4);
    cl->addWidget(EdtIdCap, 1, 5);
    cl->addWidget(TrCaption(new QLabel(chapter), QT_TR_NOOP("Esercizio:"), tr), 2, 4);
    cl->addWidget(EdtEserCap, 2, 5);
    cl->addWidget(EdtDesArt, 2, 0, 1, 4);
    root->addWidget(chapter);

    // the chapter's position
    auto* position = TrCaption(Named(new QGroupBox(this), "PnlCastelletto"), QT_TR_NOOP("Castelletto selezione capitoli"), tr);
    auto* pl = new QVBoxLayout(position);
    PgcCastelletto = Named(new QTabWidget(position), "PgcCastelletto");
    auto* budgetPage = Named(new QWidget(PgcCastelletto), "TabDatiBilancio");
    auto* bl = new QGridLayout(budgetPage);
    LUEB = ValueLabel(budgetPage, "LUEB");
    LTIT = ValueLabel(budgetPage, "LTIT");
    LCAT = ValueLabel(budgetPage, "LCAT");
    LRIS = ValueLabel(budgetPage, "LRIS");
    LINT = ValueLabel(budgetPage, "LINT");
    LVE = ValueLabel(budgetPage, "LVE");
    // LbCat and LbRis get their text from sideCaptions because it differs by side; LbInt has one
    // fixed text and is only shown or hidden.
    LbCat = Named(new QLabel(budgetPage), "LbCat");
    LbRis = Named(new QLabel(budgetPage), "LbRis");
    LbInt = TrCaption(Named(new QLabel(budgetPage), "LbInt"), QT_TR_NOOP("Intervento:"), tr);
    bl->addWidget(TrCaption(new QLabel(budgetPage), QT_TR_NOOP("U.E.B.    :"), tr), 0, 0);
    bl->addWidget(LUEB, 0, 1);
    bl->addWidget(TrCaption(new QLabel(budgetPage), QT_TR_NOOP("Titolo    :"), tr), 1, 0);
    bl->addWidget(LTIT, 1, 1);
    bl->addWidget(LbCat, 2, 0);
    bl->addWidget(LCAT, 2, 1);
    bl->addWidget(LbRis, 0, 2);
    bl->addWidget(LRIS, 0, 3);
    bl->addWidget(LbInt, 1, 2);
    bl->addWidget(LINT, 1, 3);
    bl->addWidget(TrCaption(new QLabel(budgetPage), QT_TR_NOOP("Voce Econ.:"), tr), 2, 2);
    bl->addWidget(LVE, 2, 3);
    // retranslateUi titles the tabs by index, so this page must stay the first one added and the
    // totals page the second.
    PgcCastelletto->addTab(budgetPage, QString());

    auto* totalsPage = Named(new QWidget(PgcCastelletto), "TabTotali");
    auto* tl = new QGridLayout(totalsPage);
    LblDesCap = Named(new QLabel(totalsPage), "LblDesCap");
    LblDesCap->setWordWrap(true);
    tl->addWidget(LblDesCap, 0, 0, 1, 4);
    EdtStanziato = AmountLabel(totalsPage, "EdtStanziato");
    EdtVarAum = AmountLabel(totalsPage, "EdtVarAum");
    EdtVarDim = AmountLabel(totalsPage, "EdtVarDim");
    EdtTotImp = AmountLabel(totalsPage, "EdtTotImp");
    EdtStanzAtt = AmountLabel(totalsPage, "EdtStanzAtt");
    EdtDisp = AmountLabel(totalsPage, "EdtDisp");
    const struct {
        const char* caption;
        TCVCurrencyEdit* edit;
        int row, column;
    } amounts[] = {
        { QT_TR_NOOP("Stanziamento iniziale:"), EdtStanziato, 1, 0 },
        { QT_TR_NOOP("Variazioni in aumento:"), EdtVarAum, 2, 0 },
        { QT_TR_NOOP("Variazioni in diminuzione:"), EdtVarDim, 3, 0 },
        { QT_TR_NOOP("Totale impegnato / accertato:"), EdtTotImp, 1, 2 },
        { QT_TR_NOOP("Stanziamento attuale:"), EdtStanzAtt, 2, 2 },
        { QT_TR_NOOP("Disponibilità:"), EdtDisp, 3, 2 },
    };
    // Each caption goes in the column given and its amount in the next one: the total at row 1,
    // column 2 has its edit in column 3.
    for (const auto& a : amounts) {
        tl->addWidget(TrCaption(new QLabel(totalsPage), a.caption, tr), a.row, a.column);
        tl->addWidget(a.edit, a.row, a.column + 1);
    }
    PgcCastelletto->addTab(totalsPage, QString());
    pl->addWidget(PgcCastelletto);
    root->addWidget(position);

    // the chapters quoted
    auto* quoted = new QGridLayout();
    Capitoli = Named(new controls::TCVMemo(this), "Capitoli");
    Capitoli->setMaximumHeight(90);
    SpeedButton1 = TrCaption(Named(new QPushButton(this), "SpeedButton1"), QT_TR_NOOP("Aggiungi..."), tr);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { AddChapter(); });
    quoted->addWidget(caption(QT_TR_NOOP("Capitoli selezionati:"), Capitoli), 0, 0, Qt::AlignTop);
    quoted->addWidget(Capitoli, 0, 1);
    quoted->addWidget(SpeedButton1, 0, 2, Qt::AlignTop);
    root->addLayout(quoted);

    // the templates
    auto* buttons = new QHBoxLayout();
    // Holds the address of each button member, so that one loop can create the button, store it
    // and connect it. The last entry is the name MergeTemplate receives.
    const struct {
        QPushButton** button;
        const char* name;
        const char* caption;
        const char* file;
    } templates[] = {
        { &btnTempl_Liq, "btnTempl_Liq", QT_TR_NOOP("Determina liquidazione"), "Templ_Liq" },
        { &btnTempl_ImpAcc, "btnTempl_ImpAcc", QT_TR_NOOP("Determina Imp./Acc."), "Templ_ImpAcc" },
        { &btnTempl_Prop, "btnTempl_Prop", QT_TR_NOOP("Proposta di determina"), "Templ_Prop" },
        { &btnTemplate3, "btnTemplate3", QT_TR_NOOP("Altro ..."), "template3" },
    };
    for (const auto& t : templates) {
        *t.button = TrCaption(Named(new QPushButton(this), t.name), t.caption, tr);
        const QString file = QString::fromLatin1(t.file);
        // The file name is captured by value because the loop's variable is gone by the time the
        // button is clicked.
        connect(*t.button, &QPushButton::clicked, this, [this, file] { MergeTemplate(file); });
        buttons->addWidget(*t.button);
    }
    root->addLayout(buttons);

    auto* kind = new QHBoxLayout();
    lbxDataSource = Named(new QComboBox(this), "lbxDataSource");
    kind->addWidget(caption(QT_TR_NOOP("Origine dati:"), lbxDataSource));
    kind->addWidget(lbxDataSource, 1);
    root->addLayout(kind);
    mmoStatus = Named(new QPlainTextEdit(this), "mmoStatus");
    mmoStatus->setReadOnly(true);
    mmoStatus->setMaximumHeight(80);
    root->addWidget(caption(QT_TR_NOOP("Status log:"), mmoStatus));
    root->addWidget(mmoStatus);
    StatusBar = Named(new controls::TCVStatusBar(this), "StatusBar");
    StatusBar->AddPanel(QStringLiteral("Status"));
    root->addWidget(StatusBar);
    controls::ScrollPageContents(this, StatusBar);
}

void TFormAttiWord::ShowForm(const QString& manager, const QString& centre, const QString& number, const QString& date,
    const QString& object, const QString& codCdr, const QString& user, const QString& caption)
{
    TFormAttiWord form;
    form.SetAct(manager, centre, number, date, object, codCdr, user, caption);
    form.exec();
}

// The texts go into editable controls and MergeTemplate reads them back from there, so what the
// user changes reaches the draft. The centre's code is kept apart in m_codCdr: editing DesCDR does
// not alter which chapters are offered. The user and caption are kept for the look-up.
void TFormAttiWord::SetAct(const QString& manager, const QString& centre, const QString& number, const QString& date,
    const QString& object, const QString& codCdr, const QString& user, const QString& caption)
{
    edtDirigente->SetText(manager);
    DesCDR->SetText(centre);
    EdtNumAtto->SetText(number);
    EdtDataAtto->SetText(date);
    MOggetto->setPlainText(object);
    m_codCdr = codCdr.trimmed();
    m_user = user;
    m_caption = caption;
}

void TFormAttiWord::FormShow()
{
    // The query is shared and may still carry the filter of an earlier ChooseChapter, so it is
    // closed, cleared of its filter and opened again.
    CfCapitoliPeg->close();
    CfCapitoliPeg->setFilterSql(QString());
    CfCapitoliPeg->open();
    // Cleared first, so that without an options query the folder is empty rather than the one read
    // at an earlier show.
    m_templateFolder.clear();
    if (DMMain && DMMain->CFOpzioni) {
        if (!DMMain->CFOpzioni->active())
            DMMain->CFOpzioni->open();
        m_templateFolder = DMMain->OptionText(QStringLiteral("PATHTEMPLATE"));
    }
}

void TFormAttiWord::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored. It must not run FormShow again, which would drop the filter in use.
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    OrdinaTabulazione(this);
    FormShow();
}

void TFormAttiWord::hideEvent(QHideEvent* event)
{
    // Minimising also hides the window, but spontaneously, and then the query stays open. On a
    // real hide, resetting m_shown makes the next show open and unfilter the query again.
    if (!event->spontaneous()) {
        CfCapitoliPeg->close();
        m_shown = false;
    }
    QDialog::hideEvent(event);
}

// The status bar panel holds just the latest message; the memo keeps them one after another.
void TFormAttiWord::status(const QString& text)
{
    StatusBar->Panel(0)->setText(text);
    mmoStatus->appendPlainText(text);
}

// Only captions and visibility change here, no values, so retranslateUi can call it without losing
// the position shown.
void TFormAttiWord::sideCaptions()
{
    const bool expenditure = RGApp->GetValue() == QLatin1String("S");
    LINT->setVisible(expenditure);
    LbInt->setVisible(expenditure);
    LbCat->setText(expenditure ? tr("Funzione  :") : tr("Categoria :"));
    LbRis->setText(expenditure ? tr("Servizio  :") : tr("Risorsa   :"));
}

void TFormAttiWord::clearPosition()
{
    for (QLabel* l : { LUEB, LTIT, LCAT, LRIS, LINT, LVE, LblDesCap })
        l->clear();
    // Empty, not "€ 0,00": the edit formats every text it is given, so this one passes it by.
    for (TCVCurrencyEdit* e : { EdtStanziato, EdtVarAum, EdtVarDim, EdtTotImp, EdtStanzAtt, EdtDisp }) {
        // Lives for one turn of the loop and silences this edit's signals, so that no slot
        // connected to them reacts to the emptied text.
        const QSignalBlocker quiet(e);
        e->QLineEdit::clear();
    }
}

// An id left over from the other side would be passed to the wrong stored function, since
// LoadPosition picks the function by RGApp. The lines already in the Capitoli memo stay, so one
// draft can quote chapters of both sides.
void TFormAttiWord::SideChanged()
{
    sideCaptions();
    for (TCVEdit* e : { EdtCap, EdtArt, EdtIdCap, EdtEserCap })
        e->SetText(QString());
    EdtDesArt->clear();
    clearPosition();
}

// Side S, centre code "12" and a working date in 2024 give "APP = 'S' AND CODCDR = 12 AND ESER =
// 2024". A value of RGApp other than "E" counts as "S".
QString TFormAttiWord::ChapterCondition() const
{
    // Every part is a checked number or a fixed code: nothing typed reaches the text.
    QStringList parts { QStringLiteral("APP = '%1'").arg(RGApp->GetValue() == QLatin1String("E") ? QLatin1Char('E') : QLatin1Char('S')) };
    bool isNumber = false;
    // An empty code, or one such as "12a", sets isNumber to false and the CODCDR part is then left
    // out.
    const qint64 codCdr = m_codCdr.toLongLong(&isNumber);
    // an act without a manager names no centre: its chapters are not narrowed to one
    if (isNumber)
        parts << QStringLiteral("CODCDR = %1").arg(codCdr);
    parts << QStringLiteral("ESER = %1").arg(CurrentWorkDate().year());
    return parts.join(QStringLiteral(" AND "));
}

// The query is filtered anew on each call because the side may have changed since the last one.
bool TFormAttiWord::ChooseChapter()
{
    CfCapitoliPeg->close();
    CfCapitoliPeg->setFilterSql(ChapterCondition());
    CfCapitoliPeg->open();
    // Each line pairs the object name of a control with the column that fills it, so renaming a
    // control in buildUi means renaming it here.
    table::TPar par;
    par.AddParam(QStringLiteral("EdtIdCap"), QStringLiteral("IDCAPITOLO"), EdtIdCap->GetText(), QStringLiteral("OUT"));
    par.AddParam(QStringLiteral("EdtEserCap"), QStringLiteral("ESER"), EdtEserCap->GetText(), QStringLiteral("OUT"));
    par.AddParam(QStringLiteral("EdtCap"), QStringLiteral("CAP"), EdtCap->GetText(), QStringLiteral("OUT"));
    par.AddParam(QStringLiteral("EdtArt"), QStringLiteral("ART"), EdtArt->GetText(), QStringLiteral("OUT"));
    par.AddParam(QStringLiteral("EdtDesArt"), QStringLiteral("DESANAGRCAP"), EdtDesArt->text(), QStringLiteral("OUT"));
    if (!table::ShowLookUp(this, par, DSCapitoliPeg, m_caption, m_user))
        return false;
    // the look-up hands over the description with all its language versions
    EdtDesArt->setText(CfCapitoliPeg->languageDisplayText(EdtDesArt->text()));
    // Without an id there is nothing for LoadPosition to ask about.
    if (EdtIdCap->GetText().trimmed().isEmpty())
        return false;
    return LoadPosition();
}

// The argument list holds three inputs and then one "?" for each output; the results are read back
// from the same places. Revenue returns 9 values in args 3 to 11, expenditure 10 in args 3 to 12,
// because only expenditure has a value for LINT.
bool TFormAttiWord::LoadPosition()
{
    const bool revenue = RGApp->GetValue() == QLatin1String("E");
    QStringList args { EdtIdCap->GetText().trimmed(), GetSessionCode(), revenue ? QStringLiteral("S") : QStringLiteral("N") };
    const int outputs = revenue ? 9 : 10;
    for (int i = 0; i < outputs; ++i)
        args << QStringLiteral("?");
    TCVStoredProc* proc = budget::BudgetProc();
    // Leaves before the first label is written, so a failed call never shows a mixture of two
    // positions.
    if (!proc
        || !CallStoredFunction(proc, revenue ? QStringLiteral("pkGestEntrateAcc") : QStringLiteral("pkGestSpeseImp"),
            revenue ? QStringLiteral("fnCFAccertamentiCap") : QStringLiteral("fnCFImpegniCap"), args))
        return false;
    LUEB->setText(args.at(3));
    LTIT->setText(args.at(4));
    LCAT->setText(args.at(5));
    LRIS->setText(args.at(6));
    // From here the index depends on the side. For expenditure LINT takes 7, LVE 8 and the amounts
    // 9 to 12; for revenue LVE takes 7 and the amounts 8 to 11.
    int next = 7;
    LINT->setText(revenue ? QString() : args.at(next++));
    LVE->setText(args.at(next++));
    LblDesCap->setText(EdtCap->GetText() + QLatin1Char('/') + EdtArt->GetText() + QStringLiteral(" - ") + EdtDesArt->text());
    // A text that does not parse as an amount becomes a default Amount instead of stopping the
    // load.
    const auto amount = [&](int i) { return Amount::parse(args.at(i)).value_or(Amount()); };
    const Amount stanziato = amount(next), aumenti = amount(next + 1), diminuzioni = amount(next + 2), totale = amount(next + 3);
    EdtStanziato->SetAmount(stanziato);
    EdtVarAum->SetAmount(aumenti);
    EdtVarDim->SetAmount(diminuzioni);
    EdtTotImp->SetAmount(totale);
    // With 1000 allotted, 200 of increases and 50 of decreases the current allotment is 1150; if
    // 300 is already committed, 850 remains available.
    const Amount attuale = stanziato + aumenti - diminuzioni;
    EdtStanzAtt->SetAmount(attuale);
    EdtDisp->SetAmount(attuale - totale);
    return true;
}

// Quotes the figures as they stand on the form, in two lines: chapter, article and description,
// then the amounts. Nothing is compared with the lines already there, so a second click adds the
// chapter again. The text after "Impegno Corrente:" is left blank, in a memo the user can edit.
void TFormAttiWord::AddChapter()
{
    const QString cap = EdtCap->GetText().trimmed(), art = EdtArt->GetText().trimmed();
    // Both are empty until a chapter is chosen, and again after a change of side.
    if (cap.isEmpty() || art.isEmpty())
        return;
    const QString text = QStringLiteral(" Cap./Art.") + cap + QLatin1Char('/') + art + QLatin1Char(' ') + EdtDesArt->text().trimmed()
        + QLatin1Char('\r') + QStringLiteral(" Assestato: ") + EdtStanzAtt->text().trimmed() + QStringLiteral(" * Disponibilità: ")
        + EdtDisp->text().trimmed() + QStringLiteral(" * Impegno Corrente:     ") + QLatin1Char('\r');
    // the memo shows each carriage return as a line of its own
    for (const QString& line : text.split(QLatin1Char('\r'), Qt::SkipEmptyParts))
        Capitoli->appendPlainText(line);
}

// The memo separates its lines with line feeds: "A", an empty line and "B" become "A\rB\r". A line
// holding only spaces is not empty and is kept.
QString TFormAttiWord::ChaptersText() const
{
    QString out;
    for (const QString& line : Capitoli->toPlainText().split(QLatin1Char('\n')))
        if (!line.isEmpty())
            out += line + QLatin1Char('\r');
    return out;
}

// Merges one record. Clear comes first so that nothing of an earlier merge is carried over, and
// the columns and the record must be there before their fields are set. The template folder is
// read in FormShow, so the form has to be shown first.
bool TFormAttiWord::MergeTemplate(const QString& name)
{
    try {
        MailMerge->Clear();
        MailMerge->SetDocumentFile(TMailMerge::TemplateFile(m_templateFolder, name));
        MailMerge->SetColumns(Columns);
        MailMerge->AddRecord();
        MailMerge->SetFieldValue(QStringLiteral("Dirigente"), edtDirigente->GetText());
        MailMerge->SetFieldValue(QStringLiteral("DesCDR"), DesCDR->GetText());
        MailMerge->SetFieldValue(QStringLiteral("EdtNumAtto"), EdtNumAtto->GetText());
        MailMerge->SetFieldValue(QStringLiteral("EdtDataAtto"), EdtDataAtto->GetText());
        MailMerge->SetFieldValue(QStringLiteral("MOggetto"), MOggetto->toPlainText());
        MailMerge->SetFieldValue(QStringLiteral("Capitoli"), ChaptersText());
        MailMerge->Merge();
    } catch (const EMailMergeError& e) {
        // The message goes both to the log and to a dialog box. Only EMailMergeError is handled
        // here; other exceptions pass to the caller.
        status(e.message());
        ShowMsgDlg(AppMessageCaption, e.message(), IconError, BtnOk);
        return false;
    }
    return true;
}

void TFormAttiWord::retranslateUi()
{
    RetranslateCaptions(this);
    // The label shows rich text, so the translation is escaped: a "<" or "&" in it would otherwise
    // be read as markup. The link target is not used, since the slot ignores it.
    LKCapImp->setText(QStringLiteral("<a href=\"capitolo\">%1</a>").arg(tr("Scelta Capitolo.").toHtmlEscaped()));
    PgcCastelletto->setTabText(0, tr("Dati di Bilancio"));
    PgcCastelletto->setTabText(1, tr("Totali sul Capitolo di P.E.G."));
    const QStringList sides { tr("Entrata"), tr("Spesa") };
    // The items are created on the first call only; later calls just change the button texts,
    // which leaves the chosen side alone.
    if (RGApp->Items().size() != sides.size())
        RGApp->SetItems(sides);
    for (int i = 0; i < sides.size(); ++i)
        RGApp->ItemButton(i)->setText(sides.at(i));
    sideCaptions();
    // Clearing the combo loses its current index, so it is saved first and set again after the
    // refill.
    const int kind = lbxDataSource->currentIndex();
    if (lbxDataSource->count()) {
        lbxDataSource->clear();
        lbxDataSource->addItems(TMailMerge::DatasourceTypeCaptions());
        lbxDataSource->setCurrentIndex(kind);
    }
}

void TFormAttiWord::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::movements
