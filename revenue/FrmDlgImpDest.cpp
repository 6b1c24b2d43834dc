/*
 * Asks for the destined amount and, for the kinds that allow it, the destination of use of
 * collection orders. ShowForm fills the dialog from the caller's texts, prepare picks the list of
 * destinations to start on, and the results go back through the references only when the dialog is
 * confirmed. The list is a query of the shared data module and not the dialog's own, so the filter
 * set by filterByChapter outlives the dialog; ChooseOrdersDestination relies on that.
 */
#include "revenue/FrmDlgImpDest.h"

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/forms/FrameGestAttesa.h"
#include "revenue/data/DMGestEntrata.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::revenue {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }

template <class T>
T* Named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

TCVOraQuery* Destinations()
{
    TDMGestEntrata* e = TDMGestEntrata::instance();
    return e ? e->CfDestinazCap : nullptr;
}

// An amount given as text ("1.234,56", "1234,56"); empty counts as 0.
QString AmountText(const QString& text) { return text.trimmed().isEmpty() ? L("0") : text.trimmed(); }
} // namespace

TFormDlgImpDest::TFormDlgImpDest(const QString& kind, QWidget* parent) : TAttributeDialog(L("FormDlgImpDest"), parent), m_kind(kind)
{
    auto* outer = new QVBoxLayout(this);
    PDesDest = Named(new QWidget(this), "PDesDest");
    auto* dest = new QGridLayout(PDesDest);
    dest->setContentsMargins(0, 0, 0, 0);
    LblDest = Named(new QLabel(PDesDest), "LblDest");
    CmbDest = Named(new controls::TCVDBLookupCombo(PDesDest), "CmbDest");
    if (TDMGestEntrata* e = TDMGestEntrata::instance())
        CmbDest->SetLookupTable(e->DsDestinazCap);
    CmbDest->SetLookupField(L("IDDEST"));
    CmbDest->SetSelected({L("DESDEST\t40\tDestinazione")});
    CmbDest->SetMultiLanguage(true);
    BtnDel = Named(new QToolButton(PDesDest), "BtnDel");
    BtnDel->setText(L("X"));
    ChkFiltroPerCap = Named(new QCheckBox(PDesDest), "ChkFiltroPerCap");
    dest->addWidget(LblDest, 0, 0);
    dest->addWidget(CmbDest, 0, 1);
    dest->addWidget(BtnDel, 0, 2);
    dest->addWidget(ChkFiltroPerCap, 1, 1, 1, 2);
    dest->setColumnStretch(1, 1);
    outer->addWidget(PDesDest);

    auto* amount = new QHBoxLayout;
    LblImpDest = Named(new QLabel(this), "LblImpDest");
    EdtImpDest = Named(new controls::TCVCurrencyEdit(this), "EdtImpDest");
    EdtImpDest->SetZeroEmpty(true);
    amount->addWidget(LblImpDest);
    amount->addWidget(EdtImpDest, 1);
    outer->addLayout(amount);

    GrpImp = Named(new QGroupBox(this), "GrpImp");
    auto* imp = new QGridLayout(GrpImp);
    LblImpAccDest = Named(new QLabel(GrpImp), "LblImpAccDest");
    EdtImpAccDest = Named(new controls::TCVCurrencyEdit(GrpImp), "EdtImpAccDest");
    LblImpDispDest = Named(new QLabel(GrpImp), "LblImpDispDest");
    EdtImpDispDest = Named(new controls::TCVCurrencyEdit(GrpImp), "EdtImpDispDest");
    for (controls::TCVCurrencyEdit* e : {EdtImpAccDest, EdtImpDispDest}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    imp->addWidget(LblImpAccDest, 0, 0);
    imp->addWidget(EdtImpAccDest, 0, 1);
    imp->addWidget(LblImpDispDest, 1, 0);
    imp->addWidget(EdtImpDispDest, 1, 1);
    outer->addWidget(GrpImp);
    LblWarning = Named(new QLabel(this), "LblWarning");
    LblWarning->setWordWrap(true);
    outer->addWidget(LblWarning);
    addButtons(outer);

    // "R" and "N" edit the destination too; the wizard's orders carry the warning
    PDesDest->setVisible(withDestination());
    GrpImp->setVisible(withDestination());
    LblWarning->setVisible(m_kind == QLatin1String("N"));
    // With the destination and the assessment's amounts hidden, only the amount, its label and the
    // buttons remain.
    if (!withDestination())
        setFixedHeight(96);

    connect(ChkFiltroPerCap, &QCheckBox::clicked, this, [this] { ChkFiltroPerCapClick(); });
    connect(BtnDel, &QToolButton::clicked, this, [this] { BtnDelClick(); });
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

void TFormDlgImpDest::retranslateUi()
{
    TAttributeDialog::retranslateUi();
    setWindowTitle(withDestination() ? tr("Modifica destinazione reversale e importo destinato ") : tr("Modifica importo destinato"));
    LblDest->setText(tr("Destinazione"));
    BtnDel->setToolTip(tr("Cancella destinazione"));
    ChkFiltroPerCap->setText(tr("Solo destinazioni definite per il capitolo"));
    LblImpDest->setText(tr("Importo destinato"));
    GrpImp->setTitle(tr("Importi accertamento"));
    LblImpAccDest->setText(tr("Importo destinato"));
    LblImpDispDest->setText(tr("Disponibilità a destinare "));
    LblWarning->setText(tr("L'importo destinato è da considerarsi solo nel caso di generazione unica delle reversali"));
}

void TFormDlgImpDest::filterByChapter(bool chapter)
{
    TCVOraQuery* d = Destinations();
    if (!d)
        return;
    // The filter text comes before the bind because it is what brings the parameter in, and both
    // come before open. Without a chapter the list holds the destinations tied to no chapter, not
    // all of them.
    d->close();
    // the chapter is bound, never spelled into the text
    if (chapter) {
        d->setFilterSql(L("IDCAPITOLOE = :IDCAPITOLOE"));
        d->paramByName(L("IDCAPITOLOE")).setValue(m_chapter.toLongLong());
    } else {
        d->setFilterSql(L("IDCAPITOLOE IS NULL"));
    }
    d->open();
}

// Moves the box without letting its signals out; prepare runs ChkFiltroPerCapClick itself where it
// wants the list reloaded.
void TFormDlgImpDest::setChecked(bool on)
{
    const bool blocked = ChkFiltroPerCap->blockSignals(true);
    ChkFiltroPerCap->setChecked(on);
    ChkFiltroPerCap->blockSignals(blocked);
}

void TFormDlgImpDest::ChkFiltroPerCapClick()
{
    // Reloads the list, then selects its first destination, or none if it is empty, and so
    // overwrites the current choice. A ticked box without a chapter still gives the list tied to
    // no chapter.
    filterByChapter(ChkFiltroPerCap->isChecked() && !m_chapter.isEmpty());
    TCVOraQuery* d = Destinations();
    QString first;
    if (d && d->active() && !d->isEmpty()) {
        d->first();
        first = d->fieldByName(L("IDDEST"))->asString();
    }
    CmbDest->SetLookupValue(first);
}

void TFormDlgImpDest::BtnDelClick() { CmbDest->SetLookupValue(QString()); }

void TFormDlgImpDest::prepare(const QString& idDest)
{
    TCVOraQuery* d = Destinations();
    // prepare runs before the dialog is shown, when isVisible would be false throughout;
    // isVisibleTo tells whether the panel was hidden on purpose.
    if (!PDesDest->isVisibleTo(this) || !d)
        return;
    // Without destinations of the chapter's own there is nothing to filter by and no amount to
    // enter, yet the text in EdtImpDest is still returned by ShowForm.
    const auto noneOfItsOwn = [this] {
        ChkFiltroPerCap->setEnabled(false);
        EdtImpDest->setEnabled(false);
    };
    if (!idDest.isEmpty()) {
        bool found = false;
        if (!m_chapter.isEmpty()) {
            // The given destination is first looked for among the chapter's own: found, the box is
            // ticked; not found, the list falls back to those tied to no chapter.
            filterByChapter(true);
            found = locateText(d, L("IDDEST"), idDest);
            if (d->isEmpty())
                noneOfItsOwn();
        } else {
            noneOfItsOwn();
        }
        setChecked(found);
        if (found)
            ChkFiltroPerCapClick();
        else
            filterByChapter(false);
        // Has to come last, since ChkFiltroPerCapClick may just have put the first destination in
        // its place.
        CmbDest->SetLookupValue(idDest);
        return;
    }
    // No destination given: the chapter's list is tried first. If chapter 12 has some, the first
    // is proposed and the box stays ticked; if it has none, the box is cleared and the first
    // destination tied to no chapter is proposed instead.
    setChecked(true);
    ChkFiltroPerCapClick();
    if (m_chapter.isEmpty() || d->isEmpty()) {
        setChecked(false);
        ChkFiltroPerCapClick();
        noneOfItsOwn();
    }
}

int TFormDlgImpDest::ShowForm(const QString& impAccDest, const QString& dispDest, const QString& idCapitolo, const QString& kind,
                              QString& idDest, QString& impDest)
{
    TFormDlgImpDest dialog(kind.trimmed().toUpper());
    dialog.m_chapter = idCapitolo.trimmed();
    dialog.CmbDest->SetLookupValue(idDest.trimmed());
    dialog.EdtImpDest->SetText(AmountText(impDest));
    dialog.EdtImpAccDest->SetText(AmountText(impAccDest));
    dialog.EdtImpDispDest->SetText(AmountText(dispDest));
    dialog.prepare(idDest.trimmed());
    // On cancel neither reference is touched. After a confirmation idDest changes only where the
    // destination could be edited.
    if (dialog.run() != 1)
        return 2;
    impDest = dialog.EdtImpDest->GetText();
    if (dialog.withDestination())
        idDest = dialog.CmbDest->LookupValue();
    return 1;
}

int ChooseOrdersDestination(QString& idDest, QString& impDest, QString& desDest)
{
    // Cleared first, so the description is empty after a cancel and when the id is not in the
    // list.
    desDest.clear();
    // No chapter is passed, so prepare offers the destinations tied to no chapter and disables the
    // amount.
    if (TFormDlgImpDest::ShowForm(QString(), QString(), QString(), QStringLiteral("N"), idDest, impDest) != 1)
        return 2;
    // the dialog leaves its destinations' condition in force for this look-up
    TDMGestEntrata* e = TDMGestEntrata::instance();
    if (e && e->CfDestinazCap && e->CfDestinazCap->active() && !idDest.isEmpty() && e->CfDestinazCap->locate(QStringLiteral("IDDEST"), idDest))
        desDest = e->CfDestinazCap->fieldByName(QStringLiteral("DESDEST"))->asString();
    return 1;
}

} // namespace corvan::revenue
