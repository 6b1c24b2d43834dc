/*
 * Runs a dialog around one memo that is filled last, after its captions are set, and hands the
 * edited text back through the caller's string.
 */
#include "movements/FrmDlgNote.h"

#include "core/controls/CVMemo.h"
#include "core/forms/FrameGestAttesa.h"

#include <QVBoxLayout>

namespace corvan::movements {

TFormDlgNote::TFormDlgNote(const QString& notes, QWidget* parent)
    : forms::TAttributeDialog(QStringLiteral("FormDlgNote"), parent)
{
    auto* outer = new QVBoxLayout(this);
    MNote = new controls::TCVMemo(this);
    MNote->setObjectName(QStringLiteral("MNote"));
    outer->addWidget(MNote, 1);
    addButtons(outer);
    forms::ApplySessionLanguage(this);
    retranslateUi();
    MNote->setPlainText(notes);
}

void TFormDlgNote::retranslateUi()
{
    forms::TAttributeDialog::retranslateUi();
    setWindowTitle(tr("Modifica delle note"));
}

int TFormDlgNote::ShowForm(QString& notes)
{
    TFormDlgNote dialog(notes);
    const int result = dialog.run();
    // Any result other than 1 leaves the caller's string as it was. The text is copied untrimmed,
    // so an emptied memo gives an empty string.
    if (result == 1)
        notes = dialog.MNote->toPlainText();
    return result;
}

} // namespace corvan::movements
