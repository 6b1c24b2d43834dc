#pragma once
// TFormStampaDestUso (STPDESTUSO): for one year, the revenue chapters that carry a destination of
// use beside the expenditure chapters they pay, as the standing print views give them: by budget code
// ("RptDestDUsoUEB.rtm", a check of how the surplus is made up; under the harmonised classification
// coded by the U.E.B. of D.Lgs. 118/2011) or by type of destination and destination, with what was
// assessed and collected for each destination and each type ("RptDestDUsoTipo.rtm"). The form reads
// the view itself: every criterion is bound.

#include "revenue/RevenueListPrintForm.h"

namespace corvan {
namespace budget {
class TDMTabBase;
}
}

namespace corvan::revenue {

class TFormStampaDestUso : public TRevenueListPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaDestUso(QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user);

    // The criteria of the layout chosen enabled.
    void LayoutChanged();
    // Whether the harmonised classification is on (option CODSTPDLGS118 other than "N"), as read
    // when the form was shown.
    bool Classification118() const { return m_option118 != QLatin1String("N"); }
    // The condition and its values for the criteria filled (both ends of a range, or none of it).
    QString Conditions(QVariantHash& values) const;
    // The text of the print query ("" without a year).
    QString PrintSql(QVariantHash& values) const;

    controls::TCVDBLookupCombo *CBEser = nullptr, *CmbTipoDest = nullptr, *EdtDest = nullptr;
    controls::TCVRadioGroup* RgTipoStampa = nullptr;
    controls::TCVEdit *EdtTitoloI = nullptr, *EdtTitoloF = nullptr, *EdtUEBInizio = nullptr, *EdtUEBFine = nullptr;
    QGroupBox *GBTitolo = nullptr, *GBUEB = nullptr, *GBDest = nullptr;
    TCVOraQuery *CFAnno = nullptr, *VistaStampa = nullptr, *QtotAccertatoDest = nullptr, *QTotReversatoDest = nullptr,
                *QTotAccertatoTipo = nullptr, *QTotReversatoTipo = nullptr;

protected:
    CORVAN_PRINT_FORM(TFormStampaDestUso);
    void Adapt(report::ReportDefinition& t) override;
    void CloseData() override;

private:
    void lookUp(controls::TCVEdit* edit, bool title);
    budget::TDMTabBase* m_tabBase;
    TDataSource *m_years = nullptr, *m_print = nullptr;
    QString m_option118;
};

} // namespace corvan::revenue
