/*
 * Carries the surplus amounts of a variation row from the database to a dialog's boxes and back,
 * and builds the controls those dialogs share. Amounts travel as a list of texts in which position
 * stands for the type, so reading, summing and saving all depend on the same order. Reading and
 * saving both work through queries of the data module passed in, moving their cursors, and report
 * database errors in a message box instead of throwing them on.
 */
#include "budget_variations/VariationDialogParts.h"

#include "budget_variations/DMVariazioni.h"
#include "budget_variations/FrmVariazioni.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "budget/structure/DMTabBase.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace corvan::budget {

TDMVariazioni* VariationsDM()
{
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
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog] { dialog->done(1); });
    return button;
}

Amount SumOfTexts(const QStringList& amounts)
{
    Amount total;
    for (const QString& a : amounts)
        total += Amount::parse(a).value_or(Amount());
    return total;
}

QStringList AvanzoDellaRiga(TDMVariazioni* dm, bool modifying, const QString& caption)
{
    QStringList amounts(SurplusTypes, Amount().toWireText());
    if (!modifying || !dm)
        return amounts;
    TCVOraQuery* q = dm->CfAvanzoCap;
    try {
        // Closing first makes open() run the query again, so rows left from an earlier read are
        // not reused.
        q->close();
        q->open();
        int i = 0;
        // Fewer than five rows leave the remaining zeros, and extra rows are ignored: rows of 10,
        // 20 and 5 give 10, 20, 5, 0, 0.
        for (q->first(); !q->eof() && i < amounts.size(); q->next())
            amounts[i++] = q->fieldByName(QStringLiteral("APPLI"))->asAmount().toWireText();
        q->close();
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(caption, e.message(), IconError, BtnOk);
        // Drops amounts already copied before the error, so the caller never gets a half-read
        // list.
        amounts = QStringList(SurplusTypes, Amount().toWireText());
    }
    return amounts;
}

bool SalvaAvanzoRiga(TDMVariazioni* dm, const QString& idVar, const QStringList& amounts, const QString& caption)
{
    if (!dm)
        return false;
    // the year's types: always the five, in order, whatever row the form stands on
    TCVOraQuery* types = dm->CfAvanzoAppl;
    bool ok = true;
    try {
        if (!types->active())
            types->open();
        int i = 0;
        // An already open query may stand on any row, hence first(); i pairs each type with its
        // text, and a position past the list's end gives zero.
        for (types->first(); !types->eof(); types->next(), ++i) {
            QStringList args{idVar, types->fieldByName(QStringLiteral("CODTIPOAVDISAV"))->asString(),
                             Amount::parse(amounts.value(i)).value_or(Amount()).toWireText(), GetSessionCode(), QStringLiteral("S")};
            // The call stands left of && so that it runs even after a refusal: true, false, true
            // makes three calls and ends false.
            ok = CallStoredFunction(BudgetProc(), QStringLiteral("pkGestVarBil"), QStringLiteral("fnCFVarBilAvInsOrUpd"), args) && ok;
        }
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(caption, e.message(), IconError, BtnOk);
        ok = false;
    }
    return ok;
}

} // namespace corvan::budget
