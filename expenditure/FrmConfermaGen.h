#pragma once
// TFormConfermaGen: asked before payment or collection orders are generated in bulk from the movements
// chosen: the subject the orders will carry, their stamp-duty mode and, for one kind, a destination.
// It writes nothing; the caller runs its generation with the answers.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "core/forms/AttributeDialog.h"

class QAbstractButton;
class QLabel;
class QWidget;

namespace corvan::expenditure {

class TFormConfermaGen : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    // kind "S" payment orders, "E" collection orders, "T" collection orders from assessments, "C"
    // collection orders with a destination. The outputs are written whatever the result (1 "Conferma",
    // 2 "Annulla"); callers use them only with 1.
    static int ShowForm(QString& subject, QString& second, QString& stamp, QString& destination, const QString& kind);

    // The mode of the last use within the run (the empty text before the first).
    static QString CurrentMode();

    QWidget *POggetto = nullptr, *Panel3 = nullptr, *PDest = nullptr, *Panel2 = nullptr;
    QLabel *LblDesc = nullptr, *LblDesc2 = nullptr, *LblOggetto = nullptr, *LblBolloLnk = nullptr, *LblBollo = nullptr,
           *LblDest = nullptr;
    controls::TCVMemo* EdtOggetto = nullptr;
    controls::TCVDBLookupCombo* EdtDest = nullptr;
    QAbstractButton* BtnDel = nullptr;
    TCVOraQuery* CfDestinazioni = nullptr;

    // The click of "Bollo": the stamp-duty dialog on the current mode; a confirmed choice becomes the mode.
    void LblBolloLnkClick();

protected:
    void retranslateUi() override;

private:
    explicit TFormConfermaGen(const QString& kind, QWidget* parent = nullptr);
    void refreshModeLabel();

    QString m_kind;
    bool m_modeLoaded = false;
};

} // namespace corvan::expenditure
