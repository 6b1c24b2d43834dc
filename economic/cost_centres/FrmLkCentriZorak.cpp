/*
 * Two pickers of a cost centre, built on the same pattern and sharing the helpers that find and
 * select a node. FormShow works out from the split header how far the list can be narrowed, sets
 * "Visualizza tutti" accordingly and calls CkBViewAllClick, which fills the tree. The sibling
 * picker loads a nested tree through m_tree, while the own one reads a flat list straight from its
 * query. Confirming copies the current node into the result fields, and ShowForm passes them on
 * when the result is 1.
 */
#include "economic/cost_centres/FrmLkCentriZorak.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "economic/cost_centres/CentreQueries.h"
#include "economic/cost_centres/CentreSearch.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvan::economic {

namespace {

const QString kOrder = QStringLiteral(" ORDER BY CODCDC,DESCDC");

// A centre's node (not a group's, whose data is the group's code).
QTreeWidgetItem* FindItem(QTreeWidget* view, const QString& code, bool nested = true)
{
    // Walks the whole view from the top and returns the first node whose code is exactly equal, or
    // null. With nested set, top-level nodes are passed over; a flat list must clear it, since all
    // its centres are top-level.
    for (QTreeWidgetItemIterator it(view); *it; ++it)
        if ((!nested || (*it)->parent()) && (*it)->data(0, Qt::UserRole).toString() == code)
            return *it;
    return nullptr;
}

// False for a null node tells the search that the code it found is not on show.
bool SelectItem(QTreeWidget* view, QTreeWidgetItem* item)
{
    if (!item)
        return false;
    view->scrollToItem(item);
    view->setCurrentItem(item);
    view->setFocus();
    return true;
}

} // namespace

// --- the sibling product's centres ------------------------------------------------------------------

TFormLkCentriZorak::TFormLkCentriZorak(const QString& splitId, QWidget* parent)
    : TAttributeDialog(QStringLiteral("FormLkCentriZorak"), parent), m_splitId(splitId.trimmed())
{
    TmpQuery = new TCVOraQuery(CdcSession(), QString(), this);
    QueryFlt = new TCVOraQuery(CdcSession(), QString(), this);
    auto* v = new QVBoxLayout(this);
    auto* search = new QHBoxLayout;
    // A code counts as found only if the loaded tree holds it and the view has a node for it; with
    // the tree narrowed to G10 and S20, a search for G30 leaves the selection where it was. The
    // lambda reads TreeViewAll when called, so it may be written before the widget is created.
    Search = new TCentreSearch(this, search, QueryFlt, [this](const QString& code) {
        return m_tree.CercaCentro(code) && SelectItem(TreeViewAll, FindItem(TreeViewAll, code));
    });
    // The search covers the whole table even while the tree is narrowed; the callback above does
    // the narrowing by turning down codes not in the tree.
    Search->SetTable(QStringLiteral("SCHEMAZORAK.CGCENTRODICOSTO"));
    v->addLayout(search);
    auto* tools = new QHBoxLayout;
    CkBViewAll = new QCheckBox(this);
    CkBViewAll->setObjectName(QStringLiteral("CkBViewAll"));
    tools->addWidget(CkBViewAll);
    tools->addStretch(1);
    BtnExpandAll = new QPushButton(this);
    BtnExpandAll->setObjectName(QStringLiteral("BtnExpandAll"));
    BtnCollapseSel = new QPushButton(this);
    BtnCollapseSel->setObjectName(QStringLiteral("BtnCollapseSel"));
    // In a dialog, Enter can press an auto-default button; without this, Enter in the search field
    // might expand or collapse the tree.
    for (QPushButton* b : {BtnExpandAll, BtnCollapseSel}) {
        b->setAutoDefault(false);
        tools->addWidget(b);
    }
    v->addLayout(tools);
    TreeViewAll = new QTreeWidget(this);
    TreeViewAll->setObjectName(QStringLiteral("TreeViewAll"));
    TreeViewAll->setHeaderHidden(true);
    v->addWidget(TreeViewAll, 1);
    addButtons(v);
    disconnect(BtnConferma, &QPushButton::clicked, this, nullptr);
    connect(BtnConferma, &QPushButton::clicked, this, [this] { BtnConfermaClick(); });
    connect(TreeViewAll, &QTreeWidget::itemDoubleClicked, this, [this] { BtnConfermaClick(); });
    connect(CkBViewAll, &QCheckBox::clicked, this, [this] { CkBViewAllClick(); });
    connect(BtnExpandAll, &QPushButton::clicked, TreeViewAll, &QTreeWidget::expandAll);
    // Collapses the whole tree, whatever node is selected.
    connect(BtnCollapseSel, &QPushButton::clicked, TreeViewAll, &QTreeWidget::collapseAll);
    resize(520, 480);
    retranslateUi();
}

void TFormLkCentriZorak::retranslateUi()
{
    TAttributeDialog::retranslateUi();
    setWindowTitle(tr("Centri di costo del controllo di gestione"));
    CkBViewAll->setText(tr("Visualizza tutti"));
    BtnExpandAll->setText(tr("Espandi tutto"));
    BtnExpandAll->setToolTip(tr("Espandi tutti i nodi dell'albero"));
    BtnCollapseSel->setText(tr("Comprimi tutto"));
    BtnCollapseSel->setToolTip(tr("Comprimi l'albero"));
    if (Search)
        Search->retranslateUi();
}

void TFormLkCentriZorak::FormShow()
{
    ResultCode.clear();
    ResultText.clear();
    m_ownSplit.clear();
    if (!m_splitId.isEmpty()) {
        // Finds the own split header of the same movement: the same invoice, or the same
        // commitment or assessment together with its detail number, so a sibling split on detail
        // 901 does not match an own split on 902. A null key equals nothing in SQL, so a branch
        // whose keys are null cannot match. With no match the id stays empty.
        const QStringList own = Column(
            TmpQuery,
            QStringLiteral("SELECT o.IDFINPERCDC FROM CFFINPERCDC o JOIN CFFINPERCDCZORAK z ON z.IDFINPERCDCZORAK = :ID WHERE "
                           "(o.IDFATT = z.IDFATT) OR (o.IDIMP = z.IDIMP AND o.NUMDETTIMP = z.NUMDETTIMP) OR "
                           "(o.IDACC = z.IDACC AND o.NUMDETTACC = z.NUMDETTACC)"),
            {{QStringLiteral("ID"), m_splitId.toLongLong()}}, windowTitle());
        m_ownSplit = own.value(0);
    }
    // Setting the box from code does not emit clicked, so the tree has to be loaded by the
    // explicit call that follows.
    CkBViewAll->setChecked(m_ownSplit.isEmpty());
    CkBViewAllClick();
}

void TFormLkCentriZorak::CkBViewAllClick()
{
    // When no own split was found, m_ownSplit is empty too, so clearing the box asks for the same
    // tree as ticking it and only the expansion differs.
    m_tree.Carica(TmpQuery, CkBViewAll->isChecked() ? QString() : m_ownSplit, kOrder, windowTitle());
    m_tree.Mostra(TreeViewAll, {0, 1});
    if (CkBViewAll->isChecked())
        TreeViewAll->collapseAll();
    else
        TreeViewAll->expandAll();
}

void TFormLkCentriZorak::BtnConfermaClick()
{
    QTreeWidgetItem* item = TreeViewAll->currentItem();
    // Top-level nodes are the groups, which also carry a code; without the parent test a group
    // could be returned as a centre.
    if (!item || !item->parent())
        return;
    ResultCode = item->data(0, Qt::UserRole).toString();
    // The text handed back is the node's whole label, such as "G10-Centro G10", not the
    // description alone.
    ResultText = item->text(0);
    done(1);
}

int TFormLkCentriZorak::ShowForm(const QString& splitId, QString& code, QString& nodeText)
{
    TFormLkCentriZorak form(splitId);
    form.FormShow();
    const int result = form.run();
    if (result == 1) {
        code = form.ResultCode;
        nodeText = form.ResultText;
    }
    return result;
}

// --- the body's own centres ------------------------------------------------------------------------

TFormLkCentriCorvan::TFormLkCentriCorvan(const QString& splitId, QWidget* parent)
    : TAttributeDialog(QStringLiteral("FormLkCentriCorvan"), parent), m_splitId(splitId.trimmed())
{
    TmpQuery = new TCVOraQuery(CdcSession(), QString(), this);
    TmpQuery->setMultiLanguageFields({QStringLiteral("DESCDC")});
    QueryFlt = new TCVOraQuery(CdcSession(), QString(), this);
    auto* v = new QVBoxLayout(this);
    auto* search = new QHBoxLayout;
    // The centres are top-level nodes here, hence the false; the default would find none of them.
    Search = new TCentreSearch(this, search, QueryFlt, [this](const QString& code) {
        return SelectItem(DBTreeView, FindItem(DBTreeView, code, false));
    });
    v->addLayout(search);
    CkBViewAll = new QCheckBox(this);
    CkBViewAll->setObjectName(QStringLiteral("CkBViewAll"));
    v->addWidget(CkBViewAll);
    DBTreeView = new QTreeWidget(this);
    DBTreeView->setObjectName(QStringLiteral("DBTreeView"));
    DBTreeView->setHeaderHidden(true);
    DBTreeView->setRootIsDecorated(false);
    v->addWidget(DBTreeView, 1);
    addButtons(v);
    disconnect(BtnConferma, &QPushButton::clicked, this, nullptr);
    connect(BtnConferma, &QPushButton::clicked, this, [this] { BtnConfermaClick(); });
    connect(DBTreeView, &QTreeWidget::itemDoubleClicked, this, [this] { BtnConfermaClick(); });
    connect(CkBViewAll, &QCheckBox::clicked, this, [this] { CkBViewAllClick(); });
    resize(480, 440);
    retranslateUi();
}

void TFormLkCentriCorvan::retranslateUi()
{
    TAttributeDialog::retranslateUi();
    setWindowTitle(tr("Centri di costo"));
    CkBViewAll->setText(tr("Visualizza tutti"));
    if (Search)
        Search->retranslateUi();
}

void TFormLkCentriCorvan::FormShow()
{
    ResultCode.clear();
    ResultDescription.clear();
    // The condition and its bound value belong together: m_restriction contains :CAP and m_values
    // supplies it, so both are cleared and set as a pair.
    m_restriction.clear();
    m_values.clear();
    if (!m_splitId.isEmpty() &&
        OpenWith(TmpQuery, QStringLiteral("SELECT IDFATT, IDIMP, IDACC FROM CFFINPERCDC WHERE IDFINPERCDC = :ID"),
                 {{QStringLiteral("ID"), m_splitId.toLongLong()}}, windowTitle()) &&
        !TmpQuery->isEmpty()) {
        // The three keys are copied out before the close because Column reuses TmpQuery for the
        // look-ups below.
        const QString invoice = TmpQuery->fieldByName(QStringLiteral("IDFATT"))->asString();
        const QString commitment = TmpQuery->fieldByName(QStringLiteral("IDIMP"))->asString();
        const QString assessment = TmpQuery->fieldByName(QStringLiteral("IDACC"))->asString();
        TmpQuery->close();
        // an invoice is shown every centre; a movement the centres of its chapter in the plan
        QString chapter;
        if (invoice.isEmpty() && !commitment.isEmpty())
            chapter = Column(TmpQuery, QStringLiteral("SELECT IDCAPITOLO FROM CFIMPEGNI WHERE IDIMP = :ID"),
                             {{QStringLiteral("ID"), commitment.toLongLong()}}, windowTitle()).value(0);
        else if (invoice.isEmpty() && !assessment.isEmpty())
            chapter = Column(TmpQuery, QStringLiteral("SELECT IDCAPITOLO FROM CFACCERTAMENTI WHERE IDACC = :ID"),
                             {{QStringLiteral("ID"), assessment.toLongLong()}}, windowTitle()).value(0);
        // Rows with code '0' do not count as centres. A chapter whose only row is '0' counts 0 and
        // leaves the list whole; one with rows '0' and '10' counts 1 and narrows it. Narrowing
        // without this test could leave the user an empty list.
        if (!chapter.isEmpty() &&
            Column(TmpQuery, QStringLiteral("SELECT COUNT(*) FROM CFPEGPERCDC WHERE IDCAPITOLO = :CAP AND CODCDC <> '0'"),
                   {{QStringLiteral("CAP"), chapter.toLongLong()}}, windowTitle())
                    .value(0)
                    .toInt() > 0) {
            m_restriction = QStringLiteral("CODCDC IN (SELECT CODCDC FROM CFPEGPERCDC WHERE IDCAPITOLO = :CAP)");
            m_values.insert(QStringLiteral("CAP"), chapter.toLongLong());
        }
    }
    CkBViewAll->setChecked(m_restriction.isEmpty());
    CkBViewAllClick();
}

void TFormLkCentriCorvan::CkBViewAllClick()
{
    // With nothing to narrow by, the list is whole even when the box is cleared.
    const bool all = CkBViewAll->isChecked() || m_restriction.isEmpty();
    // The search gets the same condition and value as the list, so it looks among the centres on
    // show. This must be redone at each switch of the box, or the two would disagree.
    Search->SetTable(QStringLiteral("CFCENTRIDICOSTORICAVO"), all ? QString() : m_restriction, all ? QVariantHash() : m_values);
    DBTreeView->clear();
    if (!OpenWith(TmpQuery,
                  QStringLiteral("SELECT * FROM CFCENTRIDICOSTORICAVO") + (all ? QString() : QStringLiteral(" WHERE ") + m_restriction) +
                      QStringLiteral(" ORDER BY CODCDC"),
                  all ? QVariantHash() : m_values, windowTitle()))
        return;
    for (TmpQuery->first(); !TmpQuery->eof(); TmpQuery->next()) {
        const QString code = TmpQuery->fieldByName(QStringLiteral("CODCDC"))->asString().trimmed();
        const QString description = TmpQuery->fieldByName(QStringLiteral("DESCDC"))->asString();
        auto* item = new QTreeWidgetItem(DBTreeView, {code + QStringLiteral(" - ") + description});
        // Code and description are stored separately because the label joins them. The code is
        // trimmed since FindItem compares it exactly.
        item->setData(0, Qt::UserRole, code);
        item->setData(0, Qt::UserRole + 1, description);
    }
}

void TFormLkCentriCorvan::BtnConfermaClick()
{
    QTreeWidgetItem* item = DBTreeView->currentItem();
    // The list has no groups, so any current row is a valid choice; with none selected the dialog
    // stays open.
    if (!item)
        return;
    ResultCode = item->data(0, Qt::UserRole).toString();
    ResultDescription = item->data(0, Qt::UserRole + 1).toString();
    done(1);
}

void TFormLkCentriCorvan::done(int result)
{
    // CkBViewAllClick leaves this query open after filling the list, so it is closed here,
    // whatever the result.
    TmpQuery->close();
    TAttributeDialog::done(result);
}

int TFormLkCentriCorvan::ShowForm(const QString& splitId, QString& code, QString& description)
{
    TFormLkCentriCorvan form(splitId);
    form.FormShow();
    const int result = form.run();
    // On any result but 1 the caller's code and description are left untouched.
    if (result == 1) {
        code = form.ResultCode;
        description = form.ResultDescription;
    }
    return result;
}

} // namespace corvan::economic
