/*
 * Asks for one date in a small tool window and returns it as text. ShowForm puts the caller's date
 * in the editor, runs the dialog and copies the text back only after a result of 1; nothing is
 * stored here.
 */
#include "expenditure/FrmDlgData.h"

#include "core/controls/CVDBDateTime.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace corvan::expenditure {

TFormDlgData::TFormDlgData(QWidget* parent) : TAttributeDialog(QStringLiteral("FormDlgData"), parent)
{
    setWindowFlags(Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* outer = new QVBoxLayout(this);
    // The layout holds the window at its size hint, so it grows with longer translated captions
    // but cannot be resized by hand.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* inner = new QVBoxLayout(GroupBox1);
    EdtDataScad = new controls::TCVDBDateTime(GroupBox1);
    EdtDataScad->setObjectName(QStringLiteral("EdtDataScad"));
    inner->addWidget(EdtDataScad);
    outer->addWidget(GroupBox1);
    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("PButton"));
    auto* row = new QVBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    addButtons(row);
    outer->addWidget(buttons);
    retranslateUi();
}

void TFormDlgData::retranslateUi()
{
    TAttributeDialog::retranslateUi();
    setWindowTitle(tr("Data di Scadenza"));
    GroupBox1->setTitle(tr(" Data Scadenza "));
}

bool TFormDlgData::ShowForm(QString& date)
{
    TFormDlgData dialog;
    dialog.EdtDataScad->SetText(date.trimmed());
    // Leaving here keeps date exactly as it came, including blanks that were trimmed only for the
    // editor.
    if (dialog.run() != 1)
        return false;
    date = dialog.EdtDataScad->GetText();
    return true;
}

} // namespace corvan::expenditure
