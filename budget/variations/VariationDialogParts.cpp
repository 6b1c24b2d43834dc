/*
 * Supplies the pieces the variation dialogs share: the data module to work on, amount edits, the
 * row with the closing button and a total of amounts held as text.
 */
#include "budget/variations/VariationDialogParts.h"

#include "budget/variations/DMVariazioni.h"
#include "budget/variations/FrmVariazioni.h"
#include "core/controls/CVCurrencyEdit.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace corvan::budget {

TDMVariazioni* VariationsDM()
{
    // The open form's module comes first, so that a dialog works on the same current records as
    // the form.
    if (TFormVariazioni* form = TFormVariazioni::Current(); form && form->DM())
        return form->DM();
    return TDMVariazioni::instance();
}

controls::TCVCurrencyEdit* AmountEdit(QWidget* parent, const char* name, bool readOnly)
{
    auto* e = new controls::TCVCurrencyEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (readOnly) {
        e->SetShowAsLabel(true);
        e->setReadOnly(true);
    }
    return e;
}

QPushButton* CloseRow(QDialog* dialog, QBoxLayout* root, const char* caption, TrFunction tr)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* button = TrCaption(new QPushButton(dialog), caption, tr);
    button->setObjectName(QStringLiteral("BtnChiudi"));
    row->addWidget(button);
    root->addLayout(row);
    // 1 is the value of QDialog::Accepted, so exec() reports this way of closing as accepted.
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog] { dialog->done(1); });
    return button;
}

// A text that cannot be parsed adds a default Amount and does not stop the sum.
Amount SumOfTexts(const QStringList& amounts)
{
    Amount total;
    for (const QString& a : amounts)
        total += Amount::parse(a).value_or(Amount());
    return total;
}

} // namespace corvan::budget
