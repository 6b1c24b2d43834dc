#include "inventory/assets/DialogParts.h"

#include "movements/DialogHelpers.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::inventory {

void AddButtonRow(QWidget* dialog, QVBoxLayout* top, TrFunction tr, std::initializer_list<RowButton> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (const RowButton& b : buttons) {
        *b.button = TrCaption(movements::dialogs::Named(new QPushButton(dialog), b.name), b.caption, tr);
        row->addWidget(*b.button);
    }
    top->addLayout(row);
}

void TInventoryDialog::retranslateUi() { RetranslateCaptions(this); }

void TInventoryDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::inventory
