/*
 * Shows whether the totals of a variation agree across chapters, cost centres and programmes.
 * Prepare picks the four balance queries of the kind, opens them and builds three trees on them.
 * Choosing a node in the top tree reopens the cost-centre and programme queries for that chapter,
 * or for the whole variation on the root level. The queries belong to the data module and are
 * shared, so they are closed and their filters removed when the dialog ends.
 */
#include "budget_variations/FrmControlloQuad.h"

#include "budget/structure/PegTreeImages.h"
#include "budget_variations/DMVariazioni.h"
#include "budget_variations/FrmVariazioni.h"
#include "budget_variations/VariationDialogParts.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DialogHelpers.h"
#include "movements/MovementFormTools.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::budget {

using controls::TCVDBTreeView;

namespace {

// Empty unless SetDriver filled it; ShowForm then runs the modal loop.
TFormControlloQuad::Driver g_driver;

QString L(const char* s) { return QString::fromLatin1(s); }

// A fixed text of a node; the tree puts one blank between the texts it joins into a node.
QString Text(const QString& text) { return QLatin1Char('\'') + text.trimmed() + QLatin1Char('\''); }

// Pictures: 0 the variation's totals, 1 a revenue chapter, 2 an expenditure chapter, 3 a cost centre,
// 4 a programme.
QList<QIcon> BalanceImages()
{
    const QList<QIcon> peg = PegTreeImages();
    // Reorders the PEG pictures to the numbers above: picture 0 is PEG picture 10, picture 3 is
    // PEG picture 2. value() gives an empty icon, not a failure, when the list is too short.
    return {peg.value(10), peg.value(0), peg.value(1), peg.value(2), peg.value(3)};
}

} // namespace

TFormControlloQuad::TFormControlloQuad(QWidget* parent) : QDialog(parent)
{
    setObjectName(L("FormControlloQuad"));
    auto* root = new QVBoxLayout(this);
    // Takes the label and tree members by reference, so each call creates a title with its tree
    // below and stores both in the dialog's own fields.
    const auto tree = [&](QLabel*& title, const char* caption, const char* name, TCVDBTreeView*& view) {
        title = TrCaption(new QLabel(this), caption, tr);
        root->addWidget(title);
        view = table::Named(new TCVDBTreeView(this), name);
        root->addWidget(view, 1);
    };
    tree(LblQuadratura, QT_TR_NOOP("Quadratura "), "TreeQuadratura", TreeQuadratura);
    tree(LblCdc, QT_TR_NOOP("Dettagli per Centro di Costo Ricavo"), "TreeCdc", TreeCdc);
    tree(LblPrg, QT_TR_NOOP("Dettagli per Programmi"), "TreePrg", TreePrg);
    BtnChiudi = CloseRow(this, root, QT_TR_NOOP("Chiudi"), tr);
    connect(TreeQuadratura, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) { TreeQuadraturaChange(node); });
    resize(760, 560);
    // Also calls buildLevels, which returns at once here because Prepare has not chosen the
    // queries yet.
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

// A driver can return without passing through done(), so the queries are released here too; after
// done() this merely repeats the same calls.
TFormControlloQuad::~TFormControlloQuad() { closeQueries(); }

TFormControlloQuad::Driver TFormControlloQuad::SetDriver(Driver driver)
{
    Driver previous = std::move(g_driver);
    g_driver = std::move(driver);
    return previous;
}

int TFormControlloQuad::ShowForm(int kind)
{
    TFormControlloQuad dialog;
    dialog.Prepare(kind);
    return g_driver ? g_driver(dialog) : dialog.exec();
}

void TFormControlloQuad::Prepare(int kind)
{
    m_kind = kind;
    TDMVariazioni* dm = VariationsDM();
    if (!dm)
        return;
    // Every kind other than KindBil is handled as PEG.
    const bool budget = kind == TFormVariazioni::KindBil;
    m_tot = budget ? dm->CFVarBILQuadrTot : dm->CFVarPEGQuadrTot;
    m_cap = budget ? dm->CFVarBILQuadrCAP : dm->CFVarPEGQuadrCAP;
    m_cdc = budget ? dm->CFVarBILQuadrCdC : dm->CFVarPEGQuadrCdC;
    m_prg = budget ? dm->CFVarBILQuadrPrg : dm->CFVarPEGQuadrPrg;
    for (TCVOraQuery* q : {m_tot, m_cap, m_cdc, m_prg})
        movements::form::OpenSafe(q, windowTitle());
    const QList<QIcon> images = BalanceImages();
    // Level 0 is the variation itself; below it, APP "E" selects the revenue picture and any other
    // value the expenditure one.
    TreeQuadratura->SetNodeImages(images, [](const TCVDBTreeView::Node& n) {
        return n.level == 0 ? 0 : n.values.value(L("APP")).toString() == QLatin1String("E") ? 1 : 2;
    });
    TreeCdc->SetNodeImages(images, [](const TCVDBTreeView::Node&) { return 3; });
    TreePrg->SetNodeImages(images, [](const TCVDBTreeView::Node&) { return 4; });
    buildLevels();
}

// Run by Prepare and again on a language change, because the translated words are part of the node
// definitions. SetDataSource defines the first level and AddLevel the chapters under it.
void TFormControlloQuad::buildLevels()
{
    TDMVariazioni* dm = VariationsDM();
    if (!dm || !m_tot)
        return;
    const bool budget = m_kind == TFormVariazioni::KindBil;
    // Quoted entries are fixed words, the others field names. With number 7, VAR 500, VARCDC 500
    // and VARPRG 300, the node shows 500, 500 and 300 side by side, so programmes lack 200.
    TreeQuadratura->SetDataSource(budget ? dm->DSVarBILQuadrTot : dm->DSVarPEGQuadrTot,
                                  {Text(tr("Variazione N° ")), budget ? L("NUMVARBIL") : L("NUMVARPEG"), Text(tr(" : Totale su capitoli ")),
                                   L("VAR"), Text(tr(" * Totale sui C.di C. R. ")), L("VARCDC"), Text(tr(" * Totale sui programmi ")),
                                   L("VARPRG")});
    QStringList chapter = {L("CAP"), Text(L("\\")), L("ART"), L("DESANAGRCAP"), Text(tr("  : Totale sul capitolo ")), L("VAR"),
                           Text(tr(" * Totale sui C.di C. R. del cap. ")), L("VARCDC"), Text(tr(" * Totale sui programmi del cap.")),
                           L("VARPRG")};
    // Budget chapters carry two more fields in front; the rest of the text is common to both
    // kinds.
    if (budget)
        chapter = QStringList{L("APPARTENENZA"), L("UEB")} + chapter;
    TreeQuadratura->AddLevel(budget ? dm->DSVarBILQuadrCAP : dm->DSVarPEGQuadrCAP, chapter);
    // Increases and decreases stay separate amounts here, unlike the single VAR of the top tree.
    TreeCdc->SetDataSource(budget ? dm->DSVarBILQuadrCdC : dm->DSVarPEGQuadrCdC,
                           {L("DESCDC"), Text(tr(": Var.(+) ")), L("VARAUM"), Text(tr(" - Var.(-) ")), L("VARDIM")});
    TreePrg->SetDataSource(budget ? dm->DSVarBILQuadrPrg : dm->DSVarPEGQuadrPrg,
                           {L("DESPROGRAMMA"), Text(L(" - ")), L("DESPROGETTO"), Text(tr(" : Var.(+) ")), L("VARAUM"),
                            Text(tr(" - Var.(-) ")), L("VARDIM")});
}

void TFormControlloQuad::TreeQuadraturaChange(QTreeWidgetItem* node)
{
    // The current item becomes null when the tree is emptied; the details then stay as they are.
    if (!node || !m_cdc)
        return;
    const TCVDBTreeView::Node n = TreeQuadratura->NodeOf(node);
    // An empty chapter stands for the whole variation.
    filterDetails(n.level == 0 ? QString() : n.values.value(L("IDCAPITOLO")).toString());
}

void TFormControlloQuad::filterDetails(const QString& chapter)
{
    for (TCVOraQuery* q : {m_cdc, m_prg}) {
        // The order matters: close, change the condition, bind its parameter, reopen. The
        // parameter is named by the condition, so it is bound only when there is one; chapter
        // "1234" gives IDCAPITOLO = 1234.
        q->close();
        q->setFilterSql(chapter.isEmpty() ? QString() : L("IDCAPITOLO = :FIDCAPITOLO"));
        if (!chapter.isEmpty())
            q->paramByName(L("FIDCAPITOLO")).setAsInteger(chapter.toLongLong());
        movements::form::OpenSafe(q, windowTitle());
    }
}

void TFormControlloQuad::done(int result)
{
    // Done before the base class ends the modal loop, so the caller gets control back with the
    // queries already released.
    closeQueries();
    QDialog::done(result);
}

// The queries go back to the variations form as they were: closed, with no chapter condition.
void TFormControlloQuad::closeQueries()
{
    for (TCVOraQuery* q : {m_tot, m_cap, m_cdc, m_prg})
        if (q)
            q->close();
    // Only these two ever receive a condition, in filterDetails.
    for (TCVOraQuery* q : {m_cdc, m_prg})
        if (q)
            q->setFilterSql(QString());
}

void TFormControlloQuad::retranslateUi()
{
    setWindowTitle(tr("Controllo Quadratura"));
    RetranslateCaptions(this);
    // The fixed words sit inside the tree levels, so new captions alone would leave the nodes in
    // the old language.
    buildLevels();
}

void TFormControlloQuad::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::budget
