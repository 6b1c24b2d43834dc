#pragma once
// TWithholdingPrintForm: what the withholding agent's prints share: the year of the print with the
// two dates that follow it, the range of creditors, the order of the rows and the withholding types
// to print ("Seleziona tutti"), and the conditions they make, every value bound.

#include "expenditure/prints/RegisterPrintForm.h"

#include <QDate>

class QCheckBox;

namespace corvan::controls {
class TCVDBLookupCombo;
class TCVDBDateTime;
class TCVDBTreeView;
}

namespace corvan::withholding {

class TDMSostImposta;

// The same day and month in `year`; 29 February of a year without it is the 28th.
QDate SameDayIn(const QDate& date, int year);

class TWithholdingPrintForm : public expenditure::TRegisterPrintForm {
    Q_OBJECT
public:
    // The types ticked in the tree, by key.
    QStringList ChosenTypes() const;
    // Ticks the types of `keys` alone.
    void ChooseTypes(const QStringList& keys);
    // The year shown in the combo, or 0.
    int Year() const;

    controls::TCVDBLookupCombo* Esercizio = nullptr;
    controls::TCVDBDateTime *DataInizio = nullptr, *DataFine = nullptr;
    controls::TCVEdit *EdtCreditoreInizio = nullptr, *EdtCreditoreFine = nullptr;
    QLabel *LblDesCreditoreInizio = nullptr, *LblDesCreditoreFine = nullptr;
    controls::TCVRadioGroup* RGOrdinamento = nullptr;
    controls::TCVDBTreeView* DBTreeRitenute = nullptr;
    QCheckBox* CBSelezionaTutti = nullptr;
    TCVOraQuery* CFAnno = nullptr;
    TCVOraQuery* CFRitenute = nullptr;

protected:
    TWithholdingPrintForm(const char* objectName, bool customTemplates, TDMSostImposta* dm, QWidget* parent);
    TDMSostImposta* Dm() const { return m_dm; }

    // --- the criteria, in the order each form lays them out
    void AddYear(const char* caption, const char* name);
    void AddDates(const char* caption, const char* from, const char* to, const char* toCaption);
    // The creditors' range over the data module's creditors, read on `field`.
    void AddCreditors(const char* field);
    void AddTypes();

    // The years, types and creditors opened.
    void OpenCriteria();
    void CloseCriteria();
    // Year from option ESERCORSO (`year` when given), the whole range of creditors, the year's dates.
    void Defaults(int year = 0);
    // Both dates moved into the year of the combo.
    virtual void YearChanged();

    // What the criteria hold: the year, both dates, at least one type and, where the form has them,
    // both creditors.
    bool CriteriaComplete() const;
    // `column` = the year; `column` between the two dates; between the two creditors; one of the types.
    void YearCondition(const char* column, QStringList& conditions, QVariantHash& values) const;
    void DatesCondition(const char* column, QStringList& conditions, QVariantHash& values) const;
    void CreditorsCondition(const char* column, QStringList& conditions, QVariantHash& values) const;
    void TypesCondition(QStringList& conditions, QVariantHash& values) const;

private:
    TDMSostImposta* m_dm;
    TDataSource* m_years = nullptr;
    TDataSource* m_types = nullptr;
};

} // namespace corvan::withholding
