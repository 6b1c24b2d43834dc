/*
 * Hosts both split frames on two pages of a tab widget whose tabs are hidden, and shows the page
 * picked by the constructor's flag. The constructor builds and wires; FormShow loads the chosen
 * frame and so has to come before run, as in ShowForm. Double clicks on the own grid are taken
 * over by the dialog, which sends them to EllipsClick or back to the frame's signal. m_calcLine
 * links EllipsClick to the handler that writes the calculator's value into the grid.
 */
#include "economic/cost_centres/FrmDlgDettCdC.h"

#include "core/controls/CVCalcButton.h"
#include "core/controls/CVCurrencyEdit.h"
#include "economic/cost_centres/FrameDettCdCFin.h"

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace corvan::economic {

TFormDlgDettCdC::TFormDlgDettCdC(bool ownCentres, const QString& movementId, const QString& detail, int kind, QWidget* parent)
    : TAttributeDialog(QStringLiteral("FormDlgDettCdC"), parent), m_own(ownCentres), m_id(movementId.trimmed()),
      m_detail(detail.trimmed()), m_kind(kind)
{
    setWindowFlag(Qt::Tool);
    auto* v = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->tabBar()->hide();
    TSCorvan = new QWidget(PageControl1);
    TSCorvan->setObjectName(QStringLiteral("TSCorvan"));
    TSZorak = new QWidget(PageControl1);
    TSZorak->setObjectName(QStringLiteral("TSZorak"));
    auto* own = new QVBoxLayout(TSCorvan);
    FrameDettCdCCORVAN1 = new TFrameDettCdCCORVAN(TSCorvan);
    own->addWidget(FrameDettCdCCORVAN1);
    m_calcEdit = new controls::TCVCurrencyEdit(TSCorvan);
    m_calcEdit->setObjectName(QStringLiteral("CalcEdit"));
    m_calcEdit->hide();
    Calc = new controls::TCVCalcButton(TSCorvan);
    Calc->setObjectName(QStringLiteral("Calc"));
    Calc->SetEdit(m_calcEdit);
    Calc->hide();
    auto* sibling = new QVBoxLayout(TSZorak);
    FrameDettCdCZORAK1 = new TFrameDettCdCZORAK(TSZorak);
    sibling->addWidget(FrameDettCdCZORAK1);
    PageControl1->addTab(TSCorvan, QString());
    PageControl1->addTab(TSZorak, QString());
    v->addWidget(PageControl1, 1);
    addButtons(v);
    BtnConferma->hide();

    // Pressing the button keeps a double click equal to the command itself: nothing happens while
    // it is disabled, as when the movement has no split header yet.
    connect(FrameDettCdCCORVAN1, &TFrameDettCdC::GridDoubleClicked, this, [this] {
        if (FrameDettCdCCORVAN1->BtnUpd->isEnabled())
            FrameDettCdCCORVAN1->BtnUpd->click();
    });
    connect(FrameDettCdCZORAK1, &TFrameDettCdC::GridDoubleClicked, this, [this] {
        if (FrameDettCdCZORAK1->BtnUpd->isEnabled())
            FrameDettCdCZORAK1->BtnUpd->click();
    });
    // the own grid's ellipsis (double click or F4 on a cell being changed) goes through the dialog
    QObject::disconnect(FrameDettCdCCORVAN1->Grid(), &QTableWidget::cellDoubleClicked, FrameDettCdCCORVAN1, nullptr);
    // The disconnect removed the frame's own slots from this signal, so outside change mode
    // GridDoubleClicked must be emitted here, or a double click would no longer reach the handler
    // that presses BtnUpd.
    connect(FrameDettCdCCORVAN1->Grid(), &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (FrameDettCdCCORVAN1->DetailMode() == QLatin1String("MODIFICA"))
            EllipsClick(row, column);
        else
            emit FrameDettCdCCORVAN1->GridDoubleClicked();
    });
    // The hidden edit also changes when EllipsClick loads it, before the pad drops down; the
    // visibility test keeps that first text from being written back to the cell.
    connect(m_calcEdit, &QLineEdit::textChanged, this, [this] {
        // every value of the pad into the amount of the line it was opened on
        if (Calc->Calculator() && Calc->Calculator()->isVisible())
            FrameDettCdCCORVAN1->SetCell(m_calcLine, FrameDettCdCCORVAN1->AmountColumn(), m_calcEdit->GetAmount().toWireText());
    });
    resize(694, 307);
    retranslateUi();
}

void TFormDlgDettCdC::retranslateUi()
{
    TAttributeDialog::retranslateUi();
    setWindowTitle(tr("Ripartizione per centri di costo"));
    PageControl1->setTabText(0, tr("Corvan"));
    PageControl1->setTabText(1, tr("Zorak"));
    BtnAnnulla->setText(tr("Chiudi"));
    Calc->setToolTip(tr("Calcolatrice"));
}

void TFormDlgDettCdC::FormShow()
{
    PageControl1->tabBar()->hide();
    // The page is chosen before the other tab is hidden, so the tab being hidden is not the
    // current one.
    PageControl1->setCurrentWidget(m_own ? TSCorvan : TSZorak);
    PageControl1->setTabVisible(0, m_own);
    PageControl1->setTabVisible(1, !m_own);
    if (m_own) {
        FrameDettCdCCORVAN1->Inizializza(m_id, m_detail, m_kind);
    } else {
        FrameDettCdCZORAK1->CaricaAzioni();
        FrameDettCdCZORAK1->Inizializza(m_id, m_detail, m_kind);
    }
}

void TFormDlgDettCdC::EllipsClick(int row, int column)
{
    m_calcLine = row;
    FrameDettCdCCORVAN1->EllipsClick(row, column);
    if (column != FrameDettCdCCORVAN1->AmountColumn())
        return;
    QTableWidget* grid = FrameDettCdCCORVAN1->Grid();
    const QRect cell = grid->visualItemRect(grid->item(row, column));
    Calc->move(grid->mapTo(TSCorvan, cell.topRight()));
    // The pad starts from the line's present amount: with 30 in the cell, typing "*2=" leaves
    // 60,00 there.
    m_calcEdit->SetText(FrameDettCdCCORVAN1->Cell(row, column));
    Calc->DropDown();
}

void TFormDlgDettCdC::ShowForm(bool ownCentres, const QString& movementId, const QString& detail, int kind)
{
    TFormDlgDettCdC dialog(ownCentres, movementId, detail, kind);
    dialog.FormShow();
    dialog.run();
}

} // namespace corvan::economic
