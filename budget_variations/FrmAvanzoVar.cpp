/*
 * Shows the year's surplus rows beside five amount boxes and hands the texts of the boxes back to
 * the caller. ShowForm fills the boxes through Prepare, runs the dialog and reads them with
 * Amounts; nothing is written to the database here. The grid and the boxes share the query
 * CfAvanzoAppl: leaving a box moves its current row, and its changes refresh the footers. The
 * radio group decides which boxes take input, while the total is computed from all five.
 */
#include "budget_variations/FrmAvanzoVar.h"

#include "budget_variations/DMVariazioni.h"
#include "budget_variations/VariationDialogParts.h"
#include "values/Formats.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/GridColours.h"
#include "movements/MovementFormTools.h"
#include "movements/MovementLabels.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

// Empty unless SetDriver filled it; ShowForm then runs the modal loop.
TFormAvanzoVar::Driver g_driver;

QString L(const char* s) { return QString::fromLatin1(s); }

constexpr int DeficitType = 5;

// Asked again on each use, so no pointer is kept here; null when no data module is alive.
TCVOraQuery* YearSurplus()
{
    TDMVariazioni* dm = VariationsDM();
    return dm ? dm->CfAvanzoAppl : nullptr;
}

} // namespace

TFormAvanzoVar::TFormAvanzoVar(QWidget* parent) : QDialog(parent)
{
    setObjectName(L("FormAvanzoVar"));
    auto* root = new QVBoxLayout(this);
    RGAvDisav = new controls::TCVRadioGroup(this);
    RGAvDisav->setObjectName(L("RGAvDisav"));
    // Same order as the captions set in retranslateUi: the first choice yields "A", the second
    // "D".
    RGAvDisav->Values = {L("A"), L("D")};
    RGAvDisav->SetColumns(2);
    root->addWidget(RGAvDisav);

    auto* body = new QHBoxLayout;
    auto* gridColumn = new QVBoxLayout;
    DBGridAvanzo = new controls::TCVwwDBGrid(this);
    DBGridAvanzo->setObjectName(L("DBGridAvanzo"));
    DBGridAvanzo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridAvanzo->TitleSort = false;
    table::ApplyGridColours(DBGridAvanzo);
    if (TDMVariazioni* dm = VariationsDM())
        DBGridAvanzo->SetDataSource(dm->DSAvanzoAppl);
    DBGridAvanzo->SetColumns({L("DESTIPOAVDISAV"), L("APPLI"), L("DISP")}, {30, 14, 14});
    movements::form::SetColumnTitles(DBGridAvanzo, {{"DESTIPOAVDISAV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipo")},
                                                    {"APPLI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Applicato")},
                                                    {"DISP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Disponibile")}});
    gridColumn->addWidget(DBGridAvanzo, 1);
    auto* footers = new QHBoxLayout;
    footers->addStretch(1);
    LblTotAppli = new QLabel(this);
    LblTotAppli->setObjectName(L("LblTotAppli"));
    LblTotDisp = new QLabel(this);
    LblTotDisp->setObjectName(L("LblTotDisp"));
    footers->addWidget(LblTotAppli);
    footers->addWidget(LblTotDisp);
    gridColumn->addLayout(footers);
    body->addLayout(gridColumn, 3);

    auto* toApply = TrCaption(new QGroupBox(this), QT_TR_NOOP("Da applicare"), tr);
    toApply->setObjectName(L("GrpDaApplicare"));
    auto* column = new QVBoxLayout(toApply);
    // Appended in type order, so the box of type n sits at index n - 1; RGAvDisavClick,
    // eventFilter and Amounts rely on it.
    for (int type = 1; type <= SurplusTypes; ++type) {
        auto* e = AmountEdit(toApply, QStringLiteral("EdtApplica%1").arg(type).toLatin1().constData());
        e->installEventFilter(this);
        column->addWidget(e);
        EdtApplica << e;
    }
    EdtTotale = AmountEdit(toApply, "EdtTotale", true);
    column->addWidget(EdtTotale);
    column->addStretch(1);
    body->addWidget(toApply, 1);
    root->addLayout(body, 1);

    root->addLayout(ConfirmCancelRow(this, QT_TR_NOOP("Conferma"), QT_TR_NOOP("Annulla"), tr, &BtnConferma, &BtnAnnulla));
    connect(BtnConferma, &QPushButton::clicked, this, [this] { done(1); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { done(2); });
    connect(RGAvDisav, &controls::TCVRadioGroup::OnChange, this, &TFormAvanzoVar::RGAvDisavClick);
    if (TDataSource* s = DBGridAvanzo->DataSource()) {
        connect(s, &TDataSource::dataChanged, this, &TFormAvanzoVar::DSAvanzoApplDataChange);
        connect(s, &TDataSource::activeChanged, this, &TFormAvanzoVar::DSAvanzoApplDataChange);
    }
    resize(620, 300);
    // The radio group gets its captions here, so this comes before the first choice is selected.
    retranslateUi();
    RGAvDisav->SetItemIndex(0);
    // Called directly so that the boxes are enabled to match the first choice even if selecting it
    // notifies nobody.
    RGAvDisavClick();
    forms::ApplySessionLanguage(this);
}

TFormAvanzoVar::~TFormAvanzoVar() = default;

// The previous driver is moved out before the new one replaces it, so a caller can put it back
// afterwards.
TFormAvanzoVar::Driver TFormAvanzoVar::SetDriver(Driver driver)
{
    Driver previous = std::move(g_driver);
    g_driver = std::move(driver);
    return previous;
}

// Conferma gives 1 and Annulla 2, while Escape goes through QDialog's reject and gives 0. The list
// is overwritten in each case, so the caller must look at the result before using the amounts.
int TFormAvanzoVar::ShowForm(QStringList& amounts, const QString& mode)
{
    TFormAvanzoVar dialog;
    dialog.Prepare(amounts, mode);
    const int result = g_driver ? g_driver(dialog) : dialog.exec();
    amounts = dialog.Amounts();
    return result;
}

void TFormAvanzoVar::Prepare(const QStringList& amounts, const QString& mode)
{
    // A list shorter than the number of types is completed with "0"; surplus entries are ignored.
    for (int i = 0; i < SurplusTypes; ++i)
        EdtApplica[i]->SetText(amounts.value(i, L("0")));
    // On insertion the applied column goes, and its footer with it.
    if (mode == QLatin1String("INSERIMENTO")) {
        DBGridAvanzo->SetColumns({L("DESTIPOAVDISAV"), L("DISP")}, {30, 14});
        LblTotAppli->hide();
    }
    movements::form::OpenSafe(YearSurplus(), windowTitle());
    // Fills the footers explicitly, whether or not opening the query sent a notification.
    DSAvanzoApplDataChange();
    // The last pass asks the grid for type 5; the total comes out the same on each pass because
    // the boxes no longer change.
    for (int type = 1; type <= SurplusTypes; ++type)
        EdtApplicaExit(type);
}

QStringList TFormAvanzoVar::Amounts() const
{
    QStringList amounts;
    // Disabled boxes are included, so the list has one entry for each type whichever choice is
    // active.
    for (const controls::TCVCurrencyEdit* e : EdtApplica)
        amounts << e->GetText();
    return amounts;
}

void TFormAvanzoVar::RGAvDisavClick()
{
    const bool deficit = RGAvDisav->GetValue() == QLatin1String("D");
    // The two conditions must agree. With "D", type 5 gives true == true and is enabled, while
    // type 2 gives false == true and is disabled; with "A" the results swap. The texts stay as
    // they are, so amounts in disabled boxes still count in the total.
    for (int type = 1; type <= SurplusTypes; ++type)
        EdtApplica[type - 1]->setEnabled((type == DeficitType) == deficit);
}

void TFormAvanzoVar::EdtApplicaExit(int type)
{
    // Without an open query only the grid's move is skipped; the total is still computed.
    if (TCVOraQuery* q = YearSurplus(); q && q->active())
        q->locate(L("CODTIPOAVDISAV"), QString::number(type));
    EdtTotale->SetAmount(SumOfTexts(Amounts()));
}

void TFormAvanzoVar::DSAvanzoApplDataChange()
{
    // summing walks the rows, whose end notifies the change again
    if (m_summing)
        return;
    m_summing = true;
    TCVOraQuery* q = YearSurplus();
    LblTotAppli->setText(FormatCurrency(movements::SumColumn(q, L("APPLI"))));
    LblTotDisp->setText(FormatCurrency(movements::SumColumn(q, L("DISP"))));
    m_summing = false;
}

bool TFormAvanzoVar::eventFilter(QObject* watched, QEvent* event)
{
    // Another watched object casts to null or is not in the list, giving -1. Index 0 is type 1,
    // hence i + 1. The filter runs before the box handles the event itself, and the event is then
    // passed on so that the box still gets it.
    if (event->type() == QEvent::FocusOut)
        if (const int i = EdtApplica.indexOf(qobject_cast<controls::TCVCurrencyEdit*>(watched)); i >= 0)
            EdtApplicaExit(i + 1);
    return QDialog::eventFilter(watched, event);
}

void TFormAvanzoVar::retranslateUi()
{
    setWindowTitle(tr("Utilizzo Avanzo/Disavanzo di Amministrazione"));
    const int chosen = RGAvDisav->ItemIndex();
    {
        // Replacing the captions and restoring the choice is not a choice by the user, so OnChange
        // stays silent and RGAvDisavClick is not run.
        const QSignalBlocker block(RGAvDisav);
        RGAvDisav->SetItems({tr("Avanzo"), tr("Disavanzo")});
        RGAvDisav->SetItemIndex(chosen);
    }
    RetranslateCaptions(this);
}

void TFormAvanzoVar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::budget
