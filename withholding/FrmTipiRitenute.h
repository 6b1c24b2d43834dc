#pragma once
// TFormTipiRitenute: the withholding types with their tax code, box of form 770 and rates, and for a
// chosen year the chapters they are collected on and paid over from, with the creditor who receives
// them and a cost centre on each side. The kind of a type decides which rates it shows and which are
// forced when it is saved; it is read back from the stored rates (FLTIPO of TDMIva).

#include "invoices/VatTableForms.h"

#include <QVariant>

class QComboBox;
class QLabel;
class QPushButton;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVCurrencyEdit;
class TCVDBLookupCombo;
class TCVEdit;
}
namespace creditors {
class TFramCredDeb;
}
namespace invoices {
class TDMIva;
}
}

namespace corvan::withholding {

class TFormTipiRitenute : public invoices::TVatTableForm {
    Q_OBJECT
public:
    // The kinds, in the order of the combo's items.
    enum Kind { Erariali = 0, Inps = 1, Altre = 2, Manuale = 3, SplitIva = 4, SplitNoIva = 5 };

    explicit TFormTipiRitenute(invoices::TDMIva* dm, QWidget* parent = nullptr);
    ~TFormTipiRitenute() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Open();

    // The year whose chapters are shown; changing it shows that year's link of the type.
    void SetYear(int year);
    int Year() const;
    // The rates of the kind chosen, and the tax code and box, shown or hidden.
    void ApplyKind();
    // The rates the kind forces, written into their edits.
    void ForceRates();
    // "Scollega": after the question, the link of the year removed.
    bool Scollega();
    // "Duplica Capitoli": the links of the year carried into the next.
    void DuplicaCapitoli();
    // The chapter of a side chosen by its id (empty: none).
    void SetChapter(bool revenue, const QString& id);

    controls::TCVEdit* EdtCodTipoRitenuta = nullptr;
    controls::TCVEdit* EdtDescrTipoRitenuta = nullptr;
    QComboBox* CBTipoRit = nullptr;
    controls::TCVEdit* EdtCodTrib = nullptr;
    controls::TCVDBLookupCombo* DBLKDescrTipoRitenuta = nullptr;
    controls::TCVEdit* EdtQuadro = nullptr;
    controls::TCVCurrencyEdit *EdtPercAss = nullptr, *EdtPercRit = nullptr, *EdtPercINPS = nullptr, *EdtPercReg1 = nullptr,
                              *EdtPercProv1 = nullptr, *EdtPercCom = nullptr;
    QComboBox* DBLkEserRit = nullptr;
    controls::TCVEdit *EdtIDCapE = nullptr, *EdtIDCapS = nullptr, *EdtCdCEntrata = nullptr, *EdtCdCSpese = nullptr;
    QLabel *LblCapE = nullptr, *LblCapS = nullptr, *LblDesCdCE = nullptr, *LblDesCdCS = nullptr;
    QPushButton *BtnEntrata = nullptr, *BtnSpesa = nullptr, *BtnCdCEntrata = nullptr, *BtnCdCSpese = nullptr;
    QPushButton *BtnScollega = nullptr, *BtnDuplica = nullptr;
    creditors::TFramCredDeb* FrameCredDeb = nullptr;
    TCVOraQuery* CFCapRit = nullptr;
    TCVOraQuery* CFCdcEntrata = nullptr;
    TCVOraQuery* CFCdcSpese = nullptr;

    bool Conferma() override;
    void LoadRecord() override;
    void ClearEdits() override;
    void Inserimento() override;

protected:
    QStringList InsArgs() const override;
    QStringList UpdArgs() const override;
    QStringList DelArgs() const override;
    void AfterInsert(const QStringList& args) override;
    void UpdateControls() override;
    QString CloseQuestion() const override;
    QList<QTableView*> StretchedGrids() const override;
    void CloseDataSets() override;
    void retranslateUi() override;

private:
    struct Link {
        QString capE, capS, creditor, cdcE, cdcS;
    };
    Link typedLink() const;
    void showLink(const Link& link);
    bool writeLink(const QString& type, const Link& link);
    void loadLink();
    QStringList writeArgs(const QString& code) const;
    QString key() const;
    Kind kind() const;
    void chooseChapter(bool revenue);
    void chooseCostCentre(bool revenue);
    void setKindItems();
    void setColumnTitles();

    invoices::TDMIva* m_dm;
    TDataSource *m_dsCdcE = nullptr, *m_dsCdcS = nullptr;
    bool m_loading = false;
};

} // namespace corvan::withholding
