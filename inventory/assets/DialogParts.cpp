/*
 * Shared pieces for dialogs: a button row, the lookup of an act's description, and a base dialog
 * that sets its captions again on a language change. The row comes back without a parent layout,
 * so the caller must add it to one.
 */
#include "inventory/assets/DialogParts.h"

#include "core/data/CVOraQuery.h"
#include "core/table/DialogHelpers.h"
#include "movements/DMGestGenerale.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

namespace corvan::inventory {

QHBoxLayout* ButtonRow(QWidget* parent, TrFunction tr, std::initializer_list<RowButton> buttons, RowAlign align)
{
    auto* row = new QHBoxLayout;
    if (align == RowAlign::Right)
        row->addStretch();
    // Each new button is stored through the caller's pointer, which must therefore be valid;
    // Packed adds no stretch on either side.
    for (const RowButton& b : buttons) {
        *b.button = TrCaption(table::Named(new QPushButton(parent), b.name), b.caption, tr);
        row->addWidget(*b.button);
    }
    if (align == RowAlign::Left)
        row->addStretch();
    return row;
}

QString ActDescription(const QString& key)
{
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    if (key.trimmed().isEmpty() || !dm || !dm->CfAtti || !dm->CfAtti->active())
        return {};
    // A key that is not a number converts to 0 and is looked up as 0.
    if (!dm->CfAtti->locate(QStringLiteral("IDATTO"), key.trimmed().toLongLong()))
        return {};
    return dm->CfAtti->languageDisplayText(dm->CfAtti->fieldByName(QStringLiteral("DESESTESA"))->asString());
}

void TInventoryDialog::retranslateUi() { RetranslateCaptions(this); }

void TInventoryDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::inventory
