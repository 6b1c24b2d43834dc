#pragma once
// The three invoice lists of purchases or sales, each on the view of the session that
// pkStampeIVA.fnVwPrnElencoFat builds from the ranges chosen:
// - TFormStampaElFatt (STPELFATT), the list of invoices by section and protocol, with every range;
// - TFormStampaTrasElFatt (STPELTRASFATT), the transmission list, one part per responsibility centre
//   (the highest first, those without a centre at the head);
// - TFormStampaEstrContoFatt (STPESTCONTFATT), the statement of account, one part per customer or
//   supplier.
// TFormStampaElFattBase holds what they share; each member states the ranges it offers, its order
// and its template.

#include "invoices/VatSettlementPrint.h"
#include "platform/report/Document.h"

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QPushButton;
class QToolBar;

namespace corvan {
class TCVOraQuery;
namespace controls {
class TCVDBDateTime;
class TCVDBLookupCombo;
class TCVEdit;
class TCVRadioGroup;
class TCVStatusBar;
}
namespace forms {
class TFrmFramLang;
}
namespace report {
class ReportDefinition;
}
}

namespace corvan::invoices {

class TDMIva;
class TDMStampeIva;

class TFormStampaElFattBase : public TVatPrintForm {
    Q_OBJECT
public:
    // The ranges a member offers.
    enum Filter : unsigned {
        Sections = 1,
        Numbers = 2,
        Subjects = 4,
        Centres = 8,
        DueDate = 16,
    };
    ~TFormStampaElFattBase() override;

    // Tests run the forms through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormStampaElFattBase&)>;
    static Driver SetDriver(Driver driver);

    void FormShow();

    enum class Device { Screen, Printer };

    QString Kind() const;       // A, V
    QString PaymentState() const; // 4, 1, 3, 2
    // The caption of the chosen payment state, empty for "Tutte".
    QString PaymentStateCaption() const;
    // The defaults: the current year in both year combos and its whole year in both pairs of dates.
    void Abbandona();
    void KindChanged();
    // The four dates given; otherwise "Dati non inseriti o errati".
    bool CampiValidi();
    // The sixteen arguments of fnVwPrnElencoFat, the last one "?".
    QStringList Arguments() const;
    // The condition of the due date on the print view ("" with no due date) and its ISO value.
    QString DueDateCondition() const;
    QString DueDateValue() const;

    bool Anteprima();
    bool Stampa();
    bool InviaStampa(Device device);
    // Opens the find-and-filter on the invoices for the number edit `edit`.
    bool CercaNumero(controls::TCVEdit* edit);

    std::shared_ptr<report::Document> LastDocument() const { return m_lastDocument; }
    QString LastView() const { return m_lastView; }
    void done(int result) override;

    TDMStampeIva* DataStampe() const { return m_data; }
    TDMIva* DataIva() const { return m_iva; }

    controls::TCVRadioGroup *RGTipoDoc = nullptr, *RGTipo = nullptr;
    QComboBox *EdtEsercizioInizio = nullptr, *EdtEsercizioFine = nullptr;
    QGroupBox *GBSezionale = nullptr, *GBNumero = nullptr, *GBCredDeb = nullptr, *GBCentri = nullptr, *GBScadenza = nullptr;
    controls::TCVEdit *EdtSezDa = nullptr, *EdtSezA = nullptr, *EdtNumDa = nullptr, *EdtNumA = nullptr, *EdtCredDebDa = nullptr,
                      *EdtCredDebA = nullptr, *EdtCdrDa = nullptr, *EdtCdrA = nullptr;
    controls::TCVDBLookupCombo *LkpSezDa = nullptr, *LkpSezA = nullptr, *LkpCredDebDa = nullptr, *LkpCredDebA = nullptr,
                               *LkpCdrDa = nullptr, *LkpCdrA = nullptr;
    QPushButton *LblNumDa = nullptr, *LblNumA = nullptr;
    controls::TCVDBDateTime *EdtDataDa = nullptr, *EdtDataA = nullptr, *EdtDataRegDa = nullptr, *EdtDataRegA = nullptr,
                            *EdtDataScad = nullptr;
    QPushButton *BtnAnteprima = nullptr, *BtnStampa = nullptr, *BtnAbbandona = nullptr, *BtnEsci = nullptr;

protected:
    TFormStampaElFattBase(const char* objectName, unsigned filters, TDMStampeIva* data, TDMIva* iva, QWidget* parent);

    // Runs a member through its open procedure: data modules, Setup, FormShow, the modal loop.
    template <class Form>
    static void Run(const QString& caption, const QString& user);

    // What a member states of itself.
    virtual QString TemplateName() const = 0;
    // The order of the print view (";" between the columns).
    virtual QString ViewOrder() const = 0;
    // The section list's text, with no condition on the kind; empty when the member has no sections.
    virtual QString SectionsSql() const { return QString(); }
    // The condition on the kind added to that text.
    virtual QString SectionsKindCondition() const { return QString(); }

    void retranslateUi() override;
    QString userPrefix() const override { return tr("UTENTE : "); }

    unsigned m_filters;

private:
    void openSections();
    QString sectionId(const controls::TCVEdit* edit) const;
    bool prepare();
    std::shared_ptr<report::Document> buildReport();
    void closeData();

    TDMIva* m_iva;
    TCVOraQuery* m_subjects = nullptr;
    bool m_syncing = false;
    bool m_closed = false;
    QStringList m_views;
    QString m_lastView;
    std::shared_ptr<report::Document> m_lastDocument;
};

class TFormStampaElFatt : public TFormStampaElFattBase {
    Q_OBJECT
public:
    explicit TFormStampaElFatt(TDMStampeIva* data, TDMIva* iva, QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user);

protected:
    QString TemplateName() const override;
    QString ViewOrder() const override;
    QString SectionsSql() const override;
    QString SectionsKindCondition() const override;
};

class TFormStampaTrasElFatt : public TFormStampaElFattBase {
    Q_OBJECT
public:
    explicit TFormStampaTrasElFatt(TDMStampeIva* data, TDMIva* iva, QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user);

protected:
    QString TemplateName() const override;
    QString ViewOrder() const override;
};

class TFormStampaEstrContoFatt : public TFormStampaElFattBase {
    Q_OBJECT
public:
    explicit TFormStampaEstrContoFatt(TDMStampeIva* data, TDMIva* iva, QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user);

protected:
    QString TemplateName() const override;
    QString ViewOrder() const override;
    QString SectionsSql() const override;
    QString SectionsKindCondition() const override;
};

} // namespace corvan::invoices
