#pragma once
// TWithholdingPrintForm: what the withholding prints share: the year of the print with the dates that
// follow it, the range of creditors with their look-ups, the order of the rows and the withholding
// types to print ("Seleziona tutti"), and the conditions they make, every value bound. Each print
// names its own controls.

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

    // The names of the creditors' box and of its controls, "Da" then "A".
    struct CreditorNames {
        const char* caption = QT_TR_NOOP("Creditori");
        const char* box = "GBCreditori";
        const char* links[2] = {"LblRevInizio", "LblRevFine"};
        const char* edits[2] = {"EdtCreditoreInizio", "EdtCreditoreFine"};
        const char* labels[2] = {"LblDesCreditoreInizio", "LblDesCreditoreFine"};
    };

    // --- the criteria, in the order each form lays them out
    void AddYear(const char* caption, const char* name);
    void AddDates(const char* caption, const char* from, const char* to, const char* toCaption);
    // A date of its own that follows the year.
    void FollowYear(controls::TCVDBDateTime* date);
    // The creditors' range over the data module's creditors, read on `field`.
    void AddCreditors(const char* field);
    void AddCreditors(const char* field, const CreditorNames& names);
    void AddTypes();

    // The years, types and creditors opened.
    void OpenCriteria();
    void CloseCriteria();
    // Year from option ESERCORSO (`year` when given, none when negative), the whole range of
    // creditors, the year's dates.
    void Defaults(int year = 0);
    // Both dates moved into the year of the combo.
    virtual void YearChanged();

    // What the criteria hold: the year, both dates, at least one type and, where the form has them,
    // both creditors.
    bool CriteriaComplete() const;
    // The same, else the criteria said missing: "Campi obbligatori non inseriti o errati".
    bool CheckCriteria();
    void SayCriteriaMissing();
    // `column` = the year; `column` between the two dates; between the two creditors; one of the types.
    void YearCondition(const char* column, QStringList& conditions, QVariantHash& values) const;
    void DatesCondition(const char* column, QStringList& conditions, QVariantHash& values) const;
    void CreditorsCondition(const char* column, QStringList& conditions, QVariantHash& values) const;
    void TypesCondition(QStringList& conditions, QVariantHash& values) const;

    TDMSostImposta* m_dm;

private:
    TDataSource* m_years = nullptr;
    TDataSource* m_types = nullptr;
    QList<controls::TCVDBDateTime*> m_yearDates;
};

} // namespace corvan::withholding
