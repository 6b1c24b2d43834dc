#pragma once
// TFormDlgProRata ("Percentuale prorata"): the yearly pro-rata percentage of one VAT section. Its
// list shows the section's years; "Conferma" writes the year typed (new or changed) and leaves the
// dialog open for further years, "Cancella" deletes the year typed.

#include "core/forms/AttributeDialog.h"

class QLabel;

namespace corvan::controls {
class TCVCurrencyEdit;
class TCVEdit;
class TCVStatusBar;
class TCVwwDBGrid;
}

namespace corvan::invoices {

class TDMIva;

class TFormDlgProRata : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    TFormDlgProRata(TDMIva* dm, const QString& sectionId, const QString& mode, QWidget* parent = nullptr);
    ~TFormDlgProRata() override;

    // The dialog over the caller's TDMIva for the section, modally; the modal result.
    static int ShowForm(TDMIva* dm, const QString& sectionId, const QString& mode, QWidget* parent = nullptr);

    // What showing does: the section's years, the current year (option ESERCORSO) and its percentage.
    void Open();
    bool Conferma();
    bool Cancella();

    const QString& SectionId() const { return m_section; }
    const QString& Mode() const { return m_mode; }

    controls::TCVEdit* EdtAnno = nullptr;
    controls::TCVCurrencyEdit* EdtPercent = nullptr;
    controls::TCVwwDBGrid* DBGrid = nullptr;
    QPushButton* BtnCancella = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

protected:
    void retranslateUi() override;

private:
    // The year and percentage of the list's current row into the edits.
    void showRow();
    void setColumnTitles();

    TDMIva* m_dm;
    QString m_section;
    QString m_mode;
    QLabel* m_yearLabel = nullptr;
    QLabel* m_percentLabel = nullptr;
};

} // namespace corvan::invoices
