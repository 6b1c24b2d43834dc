#pragma once
// TFormStampaElMandRevCop (STPELREVCOP, STPELMANDCOP): the orders of a year issued to cover the
// treasurer's provisional items, each with the provisional items it covers: collection orders (kind
// "R", "RptElRevCop.rtm") or payment orders (kind "M", "RptElMandCop.rtm"), optionally within a range
// of numbers. The form reads the standing view and the coverage table itself, every value bound;
// personal layouts allowed.

#include "revenue/RevenueListPrintForm.h"

namespace corvan::revenue {

class TFormStampaElMandRevCop : public TRevenueListPrintForm {
    Q_OBJECT
public:
    // The data sets of the kind's data module the print uses.
    struct KindData {
        TCVOraTable *header = nullptr, *detail = nullptr;
        TDataSource* headerSource = nullptr;
        TCVOraQuery* lookup = nullptr;
        TDataSource* lookupSource = nullptr;
    };
    // `kind` "R" or "M"; another letter leaves the form without a kind, and it prints nothing.
    TFormStampaElMandRevCop(const QString& kind, const KindData& data, QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user, const QString& kind);

    // 3 for collection orders, 6 for payment orders, 0 without a kind.
    int Kind() const { return m_kind; }
    // The header's condition and its values for the year and the range.
    QString HeaderCondition(QVariantHash& values) const;

    controls::TCVDBLookupCombo* LkpEsercizio = nullptr;
    controls::TCVEdit *EdtImpInizio = nullptr, *EdtImpFine = nullptr;
    QGroupBox* GBImp = nullptr;
    TCVOraQuery* CFAnno = nullptr;

protected:
    CORVAN_PRINT_FORM(TFormStampaElMandRevCop);
    void CloseData() override;

private:
    QString currentYear() const;
    int m_kind = 0;
    KindData m_data;
    TDataSource* m_years = nullptr;
};

} // namespace corvan::revenue
