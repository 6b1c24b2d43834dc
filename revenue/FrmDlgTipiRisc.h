#pragma once
// TFormDlgTipiRisc: the collection type of a collection-order detail and its collection note. It
// writes nothing: "Conferma" hands back the type's id, code and the note for the caller to store.

#include "core/controls/ControlsFwd.h"
#include "core/forms/AttributeDialog.h"

class QGroupBox;
class QLabel;
class QToolButton;

namespace corvan::revenue {

class TFormDlgTipiRisc : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    // `flag` "S" when the current type takes a note ("N" when there is none); the three in-out texts
    // receive the edits' texts with 1 and are left as they were otherwise.
    static int ShowForm(const QString& flag, QString& idTipoRisc, QString& codTipoRisc, QString& noteRisc);

    QGroupBox *GrpTipi = nullptr, *GrpNote = nullptr;
    controls::TCVDBLookupCombo* DbLkDesTipiRisc = nullptr;
    controls::TCVEdit *EdtCodTipoRisc = nullptr, *EdtIdTipoRisc = nullptr, *EdtNoteRisc = nullptr;
    QToolButton* BtnDelTipiRisc = nullptr;
    QLabel* LblNoteRisc = nullptr;
    TCVOraQuery* CFTipiRiscossione = nullptr;
    TDataSource* DSTipiRiscossione = nullptr;

    // The id typed (or given): the type of that id in the combo and its code, or no type.
    void EdtIdTipoRiscChange();
    // The type chosen: its id and code, and the note only for a type that takes one.
    void DbLkDesTipiRiscChange();
    void BtnDelTipiRiscClick();

protected:
    void retranslateUi() override;

private:
    explicit TFormDlgTipiRisc(QWidget* parent = nullptr);
    void enableNote(bool on);

    bool m_syncing = false;
};

} // namespace corvan::revenue
