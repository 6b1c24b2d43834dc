/*
 * Lets the user choose a collection type and, where the type allows one, write a note. A hidden id
 * edit, the code edit and the combo show the same row of CFTipiRiscossione: a change in an edit or
 * in the combo looks the row up and fills the others, while m_syncing keeps the handlers from
 * answering their own changes. ShowForm opens the list before filling the edits, because the
 * lookups need it active, and copies the texts back only when the dialog returns 1.
 */
#include "revenue/FrmDlgTipiRisc.h"

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/forms/FrameGestAttesa.h"

#include <QAbstractItemView>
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
} // namespace

TFormDlgTipiRisc::TFormDlgTipiRisc(QWidget* parent) : TAttributeDialog(L("FormDlgTipiRisc"), parent)
{
    auto* outer = new QVBoxLayout(this);
    addButtons(outer); // on top

    CFTipiRiscossione = lookup("CFTipiRiscossione", L("SELECT * FROM VWFRMCFTIPIRISCOSSIONE"), {L("DESTIPORISC")}, &DSTipiRiscossione,
                               L("IDTIPORISC"));
    DSTipiRiscossione->setObjectName(L("DSTipiRiscossione"));

    GrpTipi = Named(new QGroupBox(this), "GrpTipi");
    auto* tipi = new QGridLayout(GrpTipi);
    DbLkDesTipiRisc = Named(new controls::TCVDBLookupCombo(GrpTipi), "DbLkDesTipiRisc");
    DbLkDesTipiRisc->SetLookupTable(DSTipiRiscossione);
    DbLkDesTipiRisc->SetLookupField(L("IDTIPORISC"));
    DbLkDesTipiRisc->SetSelected({L("DESTIPORISC\t40\tDescrizione")});
    DbLkDesTipiRisc->SetMultiLanguage(true);
    DbLkDesTipiRisc->view()->setMinimumWidth(352);
    EdtCodTipoRisc = Named(new controls::TCVEdit(GrpTipi), "EdtCodTipoRisc");
    EdtCodTipoRisc->setMaxLength(3);
    EdtCodTipoRisc->SetLookupSource(DSTipiRiscossione);
    EdtCodTipoRisc->SetLookupField(L("CODTIPORISC"));
    // Never shown, yet it drives the lookup: setting its text runs EdtIdTipoRiscChange, which
    // brings the combo and the code to that type.
    EdtIdTipoRisc = Named(new controls::TCVEdit(GrpTipi), "EdtIdTipoRisc");
    EdtIdTipoRisc->setVisible(false);
    BtnDelTipiRisc = Named(new QToolButton(GrpTipi), "BtnDelTipiRisc");
    BtnDelTipiRisc->setText(L("X"));
    tipi->addWidget(EdtCodTipoRisc, 0, 0);
    tipi->addWidget(DbLkDesTipiRisc, 0, 1);
    tipi->addWidget(BtnDelTipiRisc, 0, 2);
    tipi->addWidget(EdtIdTipoRisc, 1, 0);
    tipi->setColumnStretch(1, 1);
    outer->addWidget(GrpTipi);

    GrpNote = Named(new QGroupBox(this), "GrpNote");
    auto* note = new QHBoxLayout(GrpNote);
    LblNoteRisc = Named(new QLabel(GrpNote), "LblNoteRisc");
    EdtNoteRisc = Named(new controls::TCVEdit(GrpNote), "EdtNoteRisc");
    EdtNoteRisc->setMaxLength(255);
    note->addWidget(LblNoteRisc);
    note->addWidget(EdtNoteRisc, 1);
    outer->addWidget(GrpNote);

    // The three edits share one handler, which looks the type up by the id whichever edit has
    // changed.
    for (controls::TCVEdit* edit : {EdtIdTipoRisc, EdtCodTipoRisc, EdtNoteRisc})
        connect(edit, &QLineEdit::textChanged, this, [this] { EdtIdTipoRiscChange(); });
    connect(DbLkDesTipiRisc, &controls::TCVDBLookupCombo::OnChange, this, [this] { DbLkDesTipiRiscChange(); });
    connect(BtnDelTipiRisc, &QToolButton::clicked, this, [this] { BtnDelTipiRiscClick(); });
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

void TFormDlgTipiRisc::retranslateUi()
{
    TAttributeDialog::retranslateUi();
    setWindowTitle(tr("Modifica Tipi di Riscossione"));
    GrpTipi->setTitle(tr("Tipi Riscossione"));
    GrpNote->setTitle(tr("Note Riscossione"));
    LblNoteRisc->setText(tr("Note"));
    BtnDelTipiRisc->setToolTip(tr("Cancella destinazione associata"));
}

void TFormDlgTipiRisc::enableNote(bool on)
{
    LblNoteRisc->setEnabled(on);
    EdtNoteRisc->setEnabled(on);
    // Switching the note off also empties it, so a type that takes no note cannot hand back the
    // text written for the previous one.
    if (!on)
        EdtNoteRisc->SetText(QString());
}

void TFormDlgTipiRisc::EdtIdTipoRiscChange()
{
    if (m_syncing)
        return;
    // Setting the code below fires textChanged and would enter this handler again; the flag makes
    // the nested call return at once.
    m_syncing = true;
    const QString id = EdtIdTipoRisc->GetText().trimmed();
    if (!id.isEmpty() && CFTipiRiscossione->active() && locateText(CFTipiRiscossione, L("IDTIPORISC"), id)) {
        DbLkDesTipiRisc->SetLookupValue(id);
        EdtCodTipoRisc->SetText(CFTipiRiscossione->fieldByName(L("CODTIPORISC"))->asString().trimmed());
    } else {
        // An empty or unknown id clears the combo but leaves the code and the note as they are.
        DbLkDesTipiRisc->SetLookupValue(QString());
    }
    m_syncing = false;
}

void TFormDlgTipiRisc::DbLkDesTipiRiscChange()
{
    if (m_syncing)
        return;
    const QString id = DbLkDesTipiRisc->LookupValue();
    // With no type chosen, or one not in the list, the edits and the enabling of the note stay
    // unchanged. ShowForm relies on this when it starts without a type.
    if (id.isEmpty() || !CFTipiRiscossione->active() || !locateText(CFTipiRiscossione, L("IDTIPORISC"), id))
        return;
    m_syncing = true;
    EdtIdTipoRisc->SetText(CFTipiRiscossione->fieldByName(L("IDTIPORISC"))->asString().trimmed());
    EdtCodTipoRisc->SetText(CFTipiRiscossione->fieldByName(L("CODTIPORISC"))->asString().trimmed());
    // FLTIPORISC decides the note: "S" enables it, any other value disables and empties it.
    enableNote(CFTipiRiscossione->fieldByName(L("FLTIPORISC"))->asString().trimmed() == QLatin1String("S"));
    m_syncing = false;
}

void TFormDlgTipiRisc::BtnDelTipiRiscClick()
{
    // The flag covers all four changes, so no handler runs a lookup while the controls are half
    // emptied.
    m_syncing = true;
    EdtIdTipoRisc->SetText(QString());
    EdtCodTipoRisc->SetText(QString());
    EdtNoteRisc->SetText(QString());
    DbLkDesTipiRisc->SetLookupValue(QString());
    m_syncing = false;
}

int TFormDlgTipiRisc::ShowForm(const QString& flag, QString& idTipoRisc, QString& codTipoRisc, QString& noteRisc)
{
    TFormDlgTipiRisc dialog;
    dialog.CFTipiRiscossione->open();
    // Must come before the note is set, since disabling the note empties it. The flag stands when
    // the combo holds no type; otherwise the call to DbLkDesTipiRiscChange below decides again
    // from the type's own row.
    dialog.enableNote(flag.trimmed() == QLatin1String("S"));
    dialog.EdtIdTipoRisc->SetText(idTipoRisc);
    dialog.EdtCodTipoRisc->SetText(codTipoRisc);
    dialog.EdtNoteRisc->SetText(noteRisc);
    // as on show: the type in the combo rules the note
    dialog.DbLkDesTipiRiscChange();
    const int result = dialog.run();
    dialog.CFTipiRiscossione->close();
    // Every result but 1 becomes 2, and the caller's three texts are not touched.
    if (result != 1)
        return 2;
    idTipoRisc = dialog.EdtIdTipoRisc->GetText();
    codTipoRisc = dialog.EdtCodTipoRisc->GetText();
    noteRisc = dialog.EdtNoteRisc->GetText();
    return 1;
}

} // namespace corvan::revenue
