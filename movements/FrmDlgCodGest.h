#pragma once
// TFormDlgCodGest: the management code of a movement, among the codes that fit the classification of
// its chapter, beside the code the chapter (or the commitment or assessment it is made on) carries.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "core/forms/AttributeDialog.h"

class QGroupBox;
class QLabel;

namespace corvan::movements {

class TFormDlgCodGest : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    // side "S" with level "IMP" (a commitment: the chapter's code) or "MAN" (a movement on the
    // commitment `idMovimento`: the commitment's code); side "E" with "ACC" or "REV" (on the
    // assessment `idMovimento`).
    TFormDlgCodGest(const QString& idCapitolo, const QString& idMovimento, const QString& side, const QString& level,
                    const QString& code, QWidget* parent = nullptr);

    // With 1: the chosen CODGEST and its description as the combo shows it.
    static int ShowForm(const QString& idCapitolo, const QString& idMovimento, const QString& side, const QString& level,
                        QString& code, QString& description);

    QLabel *LblDesTit = nullptr, *LblIntCat = nullptr, *LblDesIntCat = nullptr, *LbldesVoce = nullptr, *LblCodGestCap = nullptr,
           *LbDesCodGestCap = nullptr;
    QGroupBox* GbCodGestCap = nullptr;
    controls::TCVEdit* EdtCodGest = nullptr;
    controls::TCVDBLookupCombo* EdtDesCodGest = nullptr;
    TCVOraQuery *CfCodGestCap = nullptr, *CFCODGEST = nullptr;

protected:
    void retranslateUi() override;

private:
    void classify(const QString& idCapitolo);

    QString m_side;
    QString m_level;
};

} // namespace corvan::movements
