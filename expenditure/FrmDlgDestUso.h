#pragma once
// TFormDlgDestUso: the destination of use of a movement, i.e. the chapter-and-article of the other side
// that finances its chapter (or that it finances). It works on the destination look-ups of
// TDMGestGenerale as the caller prepared them for the movement's chapter, and writes nothing.

#include "core/controls/ControlsFwd.h"
#include "core/forms/AttributeDialog.h"

class QLabel;
class QToolButton;

namespace corvan::expenditure {

class TFormDlgDestUso : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    // side "S" expenditure, "E" revenue; `destination` the current IDDEST (may be empty); `use` the
    // current IDDESTUSO in and, with 1, the chosen one out (empty when it was taken away).
    static int ShowForm(const QString& heading, const QString& side, const QString& destination, QString& use);

    QLabel *LblCap = nullptr, *LblDesCap = nullptr, *LblDest = nullptr, *LblCapArtDest = nullptr,
           *LDesCapArtDest = nullptr, *LUeb = nullptr;
    controls::TCVDBLookupCombo *EdtDest = nullptr, *EdtCapArtDest = nullptr;
    QToolButton* BtnDelDest = nullptr;

    void EdtDestChange();
    void EdtCapArtDestChange();
    void BtnDelDestClick();

protected:
    void retranslateUi() override;

private:
    TFormDlgDestUso(const QString& side, QWidget* parent = nullptr);
    bool revenue() const { return m_side == QLatin1String("E"); }

    QString m_side;
    bool m_syncing = false;
};

} // namespace corvan::expenditure
