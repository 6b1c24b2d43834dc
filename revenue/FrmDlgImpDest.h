#pragma once
// TFormDlgImpDest: the destined amount of an assessment, or the destination of use and destined
// amount of a collection order (kind "R") or of the orders a wizard is about to generate (kind "N").
// It writes nothing: "Conferma" hands back the amount and the destination for the caller to check
// and store. It lists the destinations through CfDestinazCap of TDMGestEntrata, whose condition it
// leaves in force for the caller to look the chosen destination up.

#include "core/controls/ControlsFwd.h"
#include "core/forms/AttributeDialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QToolButton;

namespace corvan::revenue {

class TFormDlgImpDest : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    // The assessment's destined amount and what it has still free to destine, the chapter, the kind;
    // `idDest` and `impDest` in and, with 1, out (the destination empty when none is chosen).
    static int ShowForm(const QString& impAccDest, const QString& dispDest, const QString& idCapitolo, const QString& kind,
                        QString& idDest, QString& impDest);

    QWidget* PDesDest = nullptr;
    QLabel *LblDest = nullptr, *LblImpDest = nullptr, *LblImpAccDest = nullptr, *LblImpDispDest = nullptr, *LblWarning = nullptr;
    controls::TCVDBLookupCombo* CmbDest = nullptr;
    QToolButton* BtnDel = nullptr;
    QCheckBox* ChkFiltroPerCap = nullptr;
    controls::TCVCurrencyEdit *EdtImpDest = nullptr, *EdtImpAccDest = nullptr, *EdtImpDispDest = nullptr;
    QGroupBox* GrpImp = nullptr;

    // The chapter's own destinations when ticked, else those of no chapter; proposes the first.
    void ChkFiltroPerCapClick();
    void BtnDelClick();

protected:
    void retranslateUi() override;

private:
    explicit TFormDlgImpDest(const QString& kind, QWidget* parent = nullptr);
    bool withDestination() const { return m_kind == QLatin1String("R") || m_kind == QLatin1String("N"); }
    // Puts the condition of the chapter's destinations (true) or of those of no chapter.
    void filterByChapter(bool chapter);
    void setChecked(bool on); // without running the click
    void prepare(const QString& idDest);

    QString m_kind;
    QString m_chapter;
};

// The destination of the orders a wizard is about to generate (kind "N"): 1 with the destination's
// id, its destined amount and its description (looked up among the dialog's destinations).
int ChooseOrdersDestination(QString& idDest, QString& impDest, QString& desDest);

} // namespace corvan::revenue
