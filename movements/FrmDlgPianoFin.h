#pragma once
// TFormDlgPianoFin: the fifth-level code of the financial plan of a payment order ("MAN") or a
// collection order ("REV") under its chapter's fourth-level code, and the COFOG code of a payment
// order among those of the chapter's mission and programme.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "core/forms/AttributeDialog.h"

class QGroupBox;
class QLabel;

namespace corvan::movements {

class TFormDlgPianoFin : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    TFormDlgPianoFin(const QString& idCapitolo, const QString& level, const QString& plan, const QString& cofog,
                     QWidget* parent = nullptr);

    // With 1: the chosen CODESTESO and SIGLACOFOG_F (the latter empty for "REV").
    static int ShowForm(const QString& idCapitolo, const QString& level, QString& plan, QString& cofog);

    QGroupBox *GroupBox1 = nullptr, *GbPFinCap = nullptr, *GbPFin = nullptr, *GbCofogCap = nullptr;
    QLabel *lCodPFinCap = nullptr, *lDesPFinCap = nullptr, *lCofogCap = nullptr;
    controls::TCVEdit *EdtCodPfin = nullptr, *EdtCodCofog = nullptr;
    controls::TCVDBLookupCombo *EdtDesPfin = nullptr, *EdtDesCofog = nullptr;
    TCVOraQuery *CFDESPIANOFIN = nullptr, *CFCofog = nullptr;

protected:
    void retranslateUi() override;

private:
    void readChapter(const QString& idCapitolo);

    QString m_level;
    QString m_ueb118;
};

} // namespace corvan::movements
