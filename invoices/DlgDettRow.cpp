/*
 * Common behaviour of the dialogs that edit one detail row of an invoice. The Run template of the
 * header calls load, run and unload in that order; loadRow opens the look-ups and, for an existing
 * row, fills the controls, mirror keeps a code edit and its combo on one key, and BtnConfermaClick
 * closes with 1 only after save returns true. Two flags keep the handlers apart: m_syncing stops
 * edit and combo from answering each other, m_loading holds back the `changed` callbacks while a
 * row is filled in.
 */
#include "invoices/DlgDettRow.h"

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FormTable.h"
#include "invoices/DMIva.h"
#include "movements/MovementFormTools.h"

#include <QBoxLayout>
#include <QPushButton>

namespace corvan::invoices {

TDlgDettRow::TDlgDettRow(const char* objectName, const QString& idFatt, const QString& mode, QWidget* parent)
    : TAttributeDialog(QString::fromLatin1(objectName), parent), m_idFatt(idFatt.trimmed()), m_mode(mode.trimmed().toUpper())
{
}

TDMIva* TDlgDettRow::Iva() { return TDMIva::instance(); }

void TDlgDettRow::addFoot(QBoxLayout* layout)
{
    addButtons(layout);
    // Whatever addButtons tied from this button to the dialog must go first, or it would run
    // beside BtnConfermaClick and its checks.
    disconnect(BtnConferma, nullptr, this, nullptr);
    connect(BtnConferma, &QPushButton::clicked, this, [this] { BtnConfermaClick(); });
    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->AddPanel(QString(), 20);
    StatusBar->AddPanel(QString(), 0);
    StatusBar->Panel(1)->setText(m_mode);
    layout->addWidget(StatusBar);
}

void TDlgDettRow::mirror(controls::TCVEdit* edit, controls::TCVDBLookupCombo* combo, std::function<void()> changed)
{
    connect(edit, &QLineEdit::textChanged, this, [this, edit, combo, changed] {
        if (m_syncing)
            return;
        m_syncing = true;
        movements::form::SelectComboKey(combo, edit->GetText().trimmed());
        m_syncing = false;
        // During loadRow the partner control still follows; only the callback waits.
        if (changed && !m_loading)
            changed();
    });
    connect(combo, &controls::TCVDBLookupCombo::OnChange, this, [this, edit, combo, changed] {
        if (m_syncing)
            return;
        m_syncing = true;
        // the rows follow the choice, as they follow a typed code
        movements::form::SelectComboKey(combo, combo->LookupValue());
        edit->SetText(combo->LookupValue());
        m_syncing = false;
        if (changed && !m_loading)
            changed();
    });
}

void TDlgDettRow::loadRow(std::initializer_list<TDataSet*> lookups, TDataSet* row, const std::function<void(TDataSet* row)>& fill,
                          std::initializer_list<QWidget*> key)
{
    // Done in both modes and ahead of `fill`, so that a key it sets can find its row.
    for (TDataSet* d : lookups)
        table::OpenIfClosed(d);
    if (!IsModifica() || !row)
        return;
    m_loading = true;
    fill(row);
    m_loading = false;
    // The key stays fixed in an update, so what is saved cannot drift to another row.
    for (QWidget* w : key)
        w->setEnabled(false);
}

controls::TCVDBLookupCombo* TDlgDettRow::rateCombo(const char* name, TDataSource* rates)
{
    auto* combo = table::Combo(this, name, rates, "IDALIQ",
        { QStringLiteral("DESIVA\t40\tDescrizione"), QStringLiteral("ALIQ\t8\tAliquota"),
            QStringLiteral("IDALIQ\t6\tCod.") });
    combo->SetMultiLanguage(true);
    combo->setMinimumWidth(260);
    return combo;
}

void TDlgDettRow::BtnConfermaClick()
{
    if (!table::CheckMandatoryEdits(this))
        return;
    if (save())
        done(1);
}

void TDlgDettRow::retranslateUi() { TAttributeDialog::retranslateUi(); }

} // namespace corvan::invoices
