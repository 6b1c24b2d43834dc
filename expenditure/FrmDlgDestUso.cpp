/*
 * Chooses the chapter-and-article linked to a movement, by way of its destination. Two combos work
 * as master and detail: a new destination moves the master query and clears the chapter, and a new
 * chapter refreshes the description and UEB labels. m_syncing silences the destination handler
 * while code, not the user, sets the combos. ShowForm opens the queries if needed, restores the
 * current choice and returns 1 with the new one, or 2.
 */
#include "expenditure/FrmDlgDestUso.h"

#include "core/controls/CVDBLookupCombo.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "movements/DMGestGenerale.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::expenditure {

namespace {

QLabel* Label(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

controls::TCVDBLookupCombo* Combo(QWidget* parent, const char* name)
{
    auto* c = new controls::TCVDBLookupCombo(parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

} // namespace

// m_side has to be set before the body runs, because revenue() picks the combo's columns and the
// captions. A side other than "E" is handled as expenditure.
TFormDlgDestUso::TFormDlgDestUso(const QString& side, QWidget* parent)
    : TAttributeDialog(QStringLiteral("FormDlgDestUso"), parent), m_side(side)
{
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    LblCap = Label(this, "LblCap");
    LblDesCap = Label(this, "LblDesCap");
    LblDest = Label(this, "LblDest");
    EdtDest = Combo(this, "EdtDest");
    BtnDelDest = new QToolButton(this);
    BtnDelDest->setObjectName(QStringLiteral("BtnDelDest"));
    BtnDelDest->setText(QStringLiteral("X"));
    LblCapArtDest = Label(this, "LblCapArtDest");
    EdtCapArtDest = Combo(this, "EdtCapArtDest");
    LDesCapArtDest = Label(this, "LDesCapArtDest");
    LUeb = Label(this, "LUeb");
    grid->addWidget(LblCap, 0, 0);
    grid->addWidget(LblDesCap, 0, 1, 1, 3);
    grid->addWidget(LblDest, 1, 0);
    grid->addWidget(EdtDest, 1, 1, 1, 2);
    grid->addWidget(BtnDelDest, 1, 3);
    grid->addWidget(LblCapArtDest, 2, 0);
    grid->addWidget(EdtCapArtDest, 2, 1);
    grid->addWidget(LUeb, 2, 2);
    grid->addWidget(LDesCapArtDest, 3, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid);
    addButtons(outer);

    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    if (dm) {
        EdtDest->SetLookupTable(dm->DSDestUsoDest);
        EdtCapArtDest->SetLookupTable(dm->DsDestUsoCap);
    }
    EdtDest->SetLookupField(QStringLiteral("IDDEST"));
    EdtDest->SetSelected({QStringLiteral("DESDEST\t40\tDestinazione")});
    EdtDest->SetMultiLanguage(true);
    EdtCapArtDest->SetLookupField(QStringLiteral("IDDESTUSO"));
    // The list shows the opposite side's columns: for a revenue movement ("E") CAPARTS and UEBS,
    // otherwise CAPARTE and UEBE.
    EdtCapArtDest->SetSelected(revenue() ? QStringList{QStringLiteral("CAPARTS\t20\tCap.\\Art."), QStringLiteral("UEBS\t10\tUEB")}
                                         : QStringList{QStringLiteral("CAPARTE\t20\tCap.\\Art."), QStringLiteral("UEBE\t10\tUEB")});
    EdtCapArtDest->SaveSelected();
    connect(EdtDest, &controls::TCVDBLookupCombo::OnChange, this, [this] { EdtDestChange(); });
    connect(EdtCapArtDest, &controls::TCVDBLookupCombo::OnChange, this, [this] { EdtCapArtDestChange(); });
    connect(BtnDelDest, &QToolButton::clicked, this, [this] { BtnDelDestClick(); });
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

void TFormDlgDestUso::retranslateUi()
{
    TAttributeDialog::retranslateUi();
    setWindowTitle(tr("Modifica destinazione d'uso "));
    LblCap->setText(revenue() ? tr("Capitolo di entrata") : tr("Capitolo di spesa"));
    LblDest->setText(tr("Destinazione"));
    LblCapArtDest->setText(tr("Cap.\\Art."));
    BtnDelDest->setToolTip(tr("Cancella destinazione associata"));
}

void TFormDlgDestUso::EdtDestChange()
{
    // Set while code fills or clears the combos; going on would wipe the chapter being set.
    if (m_syncing)
        return;
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    // the chapters-and-articles follow the destination's row (their master)
    const QString dest = EdtDest->LookupValue();
    if (dm && !dest.isEmpty() && dm->VwFrmCfDestUsoDest->active())
        dm->VwFrmCfDestUsoDest->locate(QStringLiteral("IDDEST"), dest.toLongLong());
    // A chapter chosen under the former destination no longer applies, so it is dropped, and the
    // call below empties its labels as well.
    EdtCapArtDest->SetLookupValue(QString());
    EdtCapArtDestChange();
}

void TFormDlgDestUso::EdtCapArtDestChange()
{
    // The labels are cleared first, so each early return below leaves them blank instead of
    // describing the former chapter.
    LDesCapArtDest->clear();
    LUeb->clear();
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    const QString use = EdtCapArtDest->LookupValue();
    TCVOraQuery* rows = dm ? dm->VwFrmCfDestUsoCap : nullptr;
    // The tests run from left to right, so locate is reached only with a value and an open query.
    // It also moves the query to the chosen row, from which the two labels are then read.
    if (use.isEmpty() || !rows || !rows->active() || !rows->locate(QStringLiteral("IDDESTUSO"), use.toLongLong()))
        return;
    const QString des = revenue() ? QStringLiteral("DESANAGRCAPS") : QStringLiteral("DESANAGRCAPE");
    LDesCapArtDest->setText(table::ShownText(rows->fieldByName(des)));
    LUeb->setText(rows->fieldByName(revenue() ? QStringLiteral("UEBS") : QStringLiteral("UEBE"))->asString());
}

void TFormDlgDestUso::BtnDelDestClick()
{
    // m_syncing holds back EdtDestChange only; the final call empties the labels explicitly once
    // both combos are blank.
    m_syncing = true;
    EdtDest->SetLookupValue(QString());
    EdtCapArtDest->SetLookupValue(QString());
    m_syncing = false;
    EdtCapArtDestChange();
}

int TFormDlgDestUso::ShowForm(const QString& heading, const QString& side, const QString& destination, QString& use)
{
    // Trimming and upper-casing let " e " count as "E" in revenue(), which compares exactly.
    TFormDlgDestUso dialog(side.trimmed().toUpper());
    dialog.LblDesCap->setText(heading);
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    if (dm) {
        // The destination query is opened only if it has been given its SQL; if it has none it
        // stays closed and the locate calls are skipped.
        if (!dm->VwFrmCfDestUsoDest->active() && !dm->VwFrmCfDestUsoDest->sql().isEmpty())
            dm->VwFrmCfDestUsoDest->open();
        if (!dm->VwFrmCfDestUsoCap->active())
            dm->VwFrmCfDestUsoCap->open();
    }
    // Restoring the destination must not count as a change by the user, which would clear the
    // chapter.
    dialog.m_syncing = true;
    dialog.EdtDest->SetLookupValue(destination.trimmed());
    dialog.m_syncing = false;
    // EdtDestChange was held back, so the master row is positioned here, before the chapter is
    // set, because the chapter rows depend on it.
    if (dm && !destination.trimmed().isEmpty() && dm->VwFrmCfDestUsoDest->active())
        dm->VwFrmCfDestUsoDest->locate(QStringLiteral("IDDEST"), destination.trimmed().toLongLong());
    dialog.EdtCapArtDest->SetLookupValue(use.trimmed());
    dialog.EdtCapArtDestChange();
    // Results other than 1 are folded into 2, and use keeps its value.
    if (dialog.run() != 1)
        return 2;
    use = dialog.EdtCapArtDest->LookupValue();
    return 1;
}

} // namespace corvan::expenditure
