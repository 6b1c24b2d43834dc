#pragma once
// The wizards that generate orders in bulk from automatic movements: TFormGeneraManImpAut (payment
// orders from automatic commitments and calculated expenses) and TFormGeneraRevAccAut (collection
// orders from automatic assessments, calculated revenues and the assessments of the payment-slip
// flows). Three pages: the filters, the choice among the session's selection rows that the server
// made from them, the orders generated. Both sides run the same code; what differs follows the side.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "core/table/DataSetHelpers.h"
#include "expenditure/generation/GenerationWizard.h"

#include <QString>
#include <functional>

class QGroupBox;
class QLabel;

namespace corvan {
namespace forms {
class TFrmFramLang;
}
}

namespace corvan::expenditure {

class TFormGeneraAutomatica : public TGenerationWizard {
    Q_OBJECT
public:
    ~TFormGeneraAutomatica() override;

    // Tests run the wizard through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormGeneraAutomatica&)>;
    static Driver SetDriver(Driver driver);

    bool Revenue() const { return m_revenue; }

    // --- the handlers (the controls call them; tests too)
    void FormShow();
    void BtnNextClick();
    void BtnSelectAllClick();
    void RGFiltroChange();
    void RgTipologiaChange();
    void EdtAnnoChange();
    void LblAttoClick();
    void LblCodGestlinkClick();
    void LblDestLnkClick();
    void MovementChanged();
    QString Export(table::GridExportKind kind);

    // The destination line of a destined amount and destination: "€ " + amount + " - " + description.
    static QString DestinationLine(const QString& amount, const QString& description);

    // TS1
    // the first page: its side picture and its title written upwards
    QLabel *ImgSide = nullptr, *LblTitolo = nullptr;
    QLabel *LblIntro = nullptr, *LblAnno = nullptr, *LblImpIni = nullptr, *LblImpFin = nullptr, *LblAtto = nullptr;
    controls::TCVDBLookupCombo* EdtAnno = nullptr;
    controls::TCVEdit *EdtImpIni = nullptr, *EdtImpFin = nullptr, *EdtIDAtto = nullptr;
    controls::TCVMemo* MAtto = nullptr;
    controls::TCVRadioGroup* RgTipologia = nullptr; // revenue
    QGroupBox* GBFreccia = nullptr;                 // revenue
    QLabel *LblTracIn = nullptr, *LblTracFin = nullptr;
    controls::TCVEdit *EdtNumTracIn = nullptr, *EdtNumTracFin = nullptr;
    controls::TCVDBLookupCombo *CBNomeSupIn = nullptr, *CBNomeSupFin = nullptr;
    forms::TFrmFramLang* FrmFramLang1 = nullptr;
    // TS2
    QLabel *PnlTitolo = nullptr, *LblFlAut = nullptr, *LblMovimento = nullptr, *LblCodGestlink = nullptr, *LblCodGest = nullptr;
    QLabel *LblDestLnk = nullptr, *LblDest = nullptr; // revenue
    controls::TCVRadioGroup* RGFiltro = nullptr;
    controls::TCVDBTreeView* DBTreeImp = nullptr;
    QPushButton* BtnSelectAll = nullptr;
    QGroupBox* GBMovimento = nullptr;
    // TS3
    QLabel *LblGenerati = nullptr, *LblOrdine = nullptr;
    controls::TCVwwDBGrid* DBGridMandati = nullptr;

    TCVOraQuery *CFAnno = nullptr, *CFMovimenti = nullptr, *CFGenerati = nullptr, *CFVwCapPegDes = nullptr, *CfAtti = nullptr,
                *CiFrecciaFiltro = nullptr, *CfDestinazCap = nullptr;
    TDataSource *DSAnno = nullptr, *DSMovimenti = nullptr, *DSGenerati = nullptr, *DSVwCapPegDes = nullptr, *DSAtti = nullptr,
                *DsFrecciaFiltro = nullptr;

protected:
    TFormGeneraAutomatica(bool revenue, const QString& caption, const QString& user, QWidget* parent = nullptr);
    // Shows the form modally, or through the driver.
    static int Run(TFormGeneraAutomatica& form);
    void changeEvent(QEvent* event) override;

private:
    void buildData();
    void buildUi();
    void retranslateUi();
    void pageChanged() override;
    void leave() override;
    void updateButtons();
    void applyFilter();
    void deleteRows();
    bool nextFromFilters();
    bool generate();
    QString field(TCVOraQuery* q, const char* name) const;
    QString year() const;

    bool m_revenue;
    bool m_rows = false; // the session has selection rows on the server
};

class TFormGeneraManImpAut : public TFormGeneraAutomatica {
    Q_OBJECT
public:
    TFormGeneraManImpAut(const QString& caption, const QString& user, QWidget* parent = nullptr)
        : TFormGeneraAutomatica(false, caption, user, parent) {}
    static int ShowForm(const QString& caption, const QString& user, const QString& rights);
};

class TFormGeneraRevAccAut : public TFormGeneraAutomatica {
    Q_OBJECT
public:
    TFormGeneraRevAccAut(const QString& caption, const QString& user, QWidget* parent = nullptr)
        : TFormGeneraAutomatica(true, caption, user, parent) {}
    static int ShowForm(const QString& caption, const QString& user, const QString& rights);
};

// Registers the open procedures of GENMAN, GENREV, GENERIMP and GENERACC.
void RegisterGenerationForms();

} // namespace corvan::expenditure
