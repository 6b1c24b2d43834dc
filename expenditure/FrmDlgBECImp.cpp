/*
 * Shows the vouchers linked to a commitment in a read-only grid with their total, and exports the
 * list. The rows come from a query owned by the shared data module, while the total is a second
 * query built around the same SQL. ShowForm ties them together: it opens the list, then computes
 * the total, runs the dialog and closes both. The export entries of the context menu all end in
 * Export.
 */
#include "expenditure/FrmDlgBECImp.h"

#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSetModel.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DialogHelpers.h"
#include "expenditure/data/DMGestSpese.h"
#include "expenditure/data/MovementQueries.h"
#include "movements/MovementFormTools.h"
#include "values/Formats.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::expenditure {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// "S" and "N" drawn as a ticked or empty check box.
class FlagDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Only the painting options are changed, so the model needs no check state of its own. Any
    // value but "S", an empty one included, gives an empty box.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const bool on = index.data(Qt::DisplayRole).toString().trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
        option->features |= QStyleOptionViewItem::HasCheckIndicator;
        option->checkState = on ? Qt::Checked : Qt::Unchecked;
        // Otherwise the letter would be drawn beside the box.
        option->text.clear();
    }
};

} // namespace

TFormDlgBECImp::TFormDlgBECImp(QWidget* parent) : TAttributeDialog(QStringLiteral("FormDlgBECImp"), parent)
{
    TDMGestSpese* dm = TDMGestSpese::instance();
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    btnExit = table::Named(new QToolButton(this), "btnExit");
    bar->addWidget(btnExit);
    bar->addStretch(1);
    outer->addLayout(bar);
    DBGrid = table::Named(new controls::TCVwwDBGrid(this), "DBGrid");
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->SetDataSource(dm ? dm->DsVWFRMECBECSIMP : nullptr);
    DBGrid->SetColumns({L("NUMERO"), L("DTABEC"), L("OGGETTO"), L("FLREIND"), L("IMPORTO")}, {7, 10, 50, 6, 14});
    movements::form::SetColumnTitles(DBGrid, {{"NUMERO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Num.")},
                                              {"DTABEC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")},
                                              {"OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")},
                                              {"FLREIND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Rendicontato")},
                                              {"IMPORTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")}});
    // 3 is the position of FLREIND in SetColumns, counted from 0, and has to follow any change in
    // the column order. The view does not take ownership of a delegate, so the grid is also made
    // its parent.
    DBGrid->setItemDelegateForColumn(3, new FlagDelegate(DBGrid));
    outer->addWidget(DBGrid, 1);
    // the footer of the amounts' column
    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    LblTotale = table::NewLabel(this, "LblTotale");
    LblTotImporto = table::NewLabel(this, "LblTotImporto");
    LblTotImporto->setMinimumWidth(120);
    LblTotImporto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    foot->addWidget(LblTotale);
    foot->addWidget(LblTotImporto);
    outer->addLayout(foot);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(L("PopupMenu"));
    // The actions start without text; retranslateUi names them at the end of the constructor.
    ExpHtml = PopupMenu->addAction(QString());
    ExpHtml->setObjectName(L("ExpHtml"));
    ExpExcel = PopupMenu->addAction(QString());
    ExpExcel->setObjectName(L("ExpExcel"));
    ExpTesto = PopupMenu->addAction(QString());
    ExpTesto->setObjectName(L("ExpTesto"));
    // Qt emits customContextMenuRequested only under this policy.
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { PopupMenu->popup(DBGrid->mapToGlobal(at)); });
    connect(ExpHtml, &QAction::triggered, this, [this] { Export(int(movements::form::ExportFormat::Html)); });
    connect(ExpExcel, &QAction::triggered, this, [this] { Export(int(movements::form::ExportFormat::Excel)); });
    connect(ExpTesto, &QAction::triggered, this, [this] { Export(int(movements::form::ExportFormat::Text)); });
    // Closes with 2, so leaving by this button is never reported as 1.
    connect(btnExit, &QToolButton::clicked, this, [this] { done(2); });

    if (dm) {
        // Wraps the list's SQL as a subquery and uses the same master source, so that the sum
        // covers the rows of the same master record: amounts of 10.00 and 20.50 give 30.50. The
        // SQL text is taken here once; a later change to the list's SQL would not reach the total.
        CfTotale = AddMovementQuery(this, dm->VWFRMECBECSIMP->session(), L("CfTotale"),
                                    L("SELECT SUM(IMPORTO) AS TOTALE FROM (") + dm->VWFRMECBECSIMP->sql() + L(") zt"), nullptr, {},
                                    dm->VWFRMECBECSIMP->masterSource(), L("TOTALE"));
        // showTotal reads this column with asAmount.
        CfTotale->setColumnType(L("TOTALE"), FieldType::Amount);
    }
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

void TFormDlgBECImp::retranslateUi()
{
    TAttributeDialog::retranslateUi();
    // The title is also passed to OpenSafe and to the export, so it must be set before ShowForm
    // opens the list.
    setWindowTitle(tr("Buoni economali collegati all'impegno"));
    btnExit->setText(tr("Esci"));
    LblTotale->setText(tr("Totale"));
    ExpHtml->setText(tr("Html"));
    ExpExcel->setText(tr("Excel"));
    ExpTesto->setText(tr("Testo"));
}

// The label is cleared first, so a missing query, a failed opening or an empty result leaves it
// blank instead of showing an old sum.
void TFormDlgBECImp::showTotal()
{
    LblTotImporto->clear();
    if (!CfTotale || !movements::form::OpenSafe(CfTotale, windowTitle()) || CfTotale->isEmpty())
        return;
    const TField* total = CfTotale->findField(L("TOTALE"));
    // SUM over no rows still returns one row, holding null, so isEmpty alone does not catch a list
    // without vouchers; the total then stays blank rather than zero.
    if (total && !total->isNull())
        LblTotImporto->setText(FormatCurrency(total->asAmount()));
}

// The format arrives as the integer value of ExportFormat and is cast back for the call.
void TFormDlgBECImp::Export(int format)
{
    TDMGestSpese* dm = TDMGestSpese::instance();
    // The same query that feeds the grid, so the disable and enable calls below must stay paired,
    // or the grid would remain frozen after the export.
    TCVOraQuery* list = dm ? dm->VWFRMECBECSIMP : nullptr;
    // the grid is not redrawn while the file is written
    if (list)
        list->disableControls();
    movements::form::ExportMovementGrid(DBGrid, movements::form::ExportFormat(format), windowTitle(), {ExpHtml, ExpExcel, ExpTesto});
    if (list)
        list->enableControls();
}

// The dialog is built before the list is opened because its title is needed for the call. A
// missing data module still gives a dialog, with an empty grid and no total.
int TFormDlgBECImp::ShowForm()
{
    TDMGestSpese* dm = TDMGestSpese::instance();
    TFormDlgBECImp dialog;
    if (dm)
        movements::form::OpenSafe(dm->VWFRMECBECSIMP, dialog.windowTitle());
    dialog.showTotal();
    const int result = dialog.run();
    // The list belongs to the data module and outlives the dialog, so it is closed here
    // explicitly.
    if (dm)
        dm->VWFRMECBECSIMP->close();
    if (dialog.CfTotale)
        dialog.CfTotale->close();
    return result;
}

} // namespace corvan::expenditure
