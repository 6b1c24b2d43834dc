#pragma once
// TFormSezionali: the VAT registers (page "Registri") and the sections of the current register
// (page "Sezionali"). A register is for purchases, sales or takings, kept monthly or quarterly; a
// section carries its tax code, its VAT relevance, the responsibility centres that use it, the rates
// allowed in it (takings registers), the sales section of its self-invoices (purchase registers) and
// its yearly pro-rata. Every write is a stored function of pkIvaTabBase; the first argument of the
// register and section calls says which page writes: "0" a register, "1" a section.

#include "invoices/VatTableForms.h"

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QTabWidget;

namespace corvan {
class TCVOraQuery;
namespace controls {
class TCVDBLookupCombo;
class TCVDBTreeView;
class TCVEdit;
class TCVRadioGroup;
}
}

namespace corvan::invoices {

class TDMIva;

class TFormSezionali : public TVatTableForm {
    Q_OBJECT
public:
    enum Page { PageRegistri = 0, PageSezionali = 1 };

    explicit TFormSezionali(TDMIva* dm, QWidget* parent = nullptr);
    ~TFormSezionali() override;

    // Makes TDMIva and the form, shows it modally in "RICERCA" and frees both whatever happens.
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    // What showing does: the registers, their sections and the sections' centres and rates opened.
    void Open();

    Page ActivePage() const;
    void SetPage(Page page);
    // Whether the current register is a purchase register.
    bool PurchaseRegister() const;

    // The centres of the section being modified: chosen by the look-up, removed without asking.
    bool AggiungiCentro();
    bool EliminaCentro();
    // The rates allowed in a section: each locked on its stamp for the link or unlink, then released.
    bool AggiungiAliquota();
    bool EliminaAliquota();
    // The pro-rata dialog of the section being modified.
    int Prorata();
    // The sales section of self-invoices: chosen in the combo, typed by its code, or cleared.
    void SezVenChosen();
    void SezVenTyped();
    void CancellaSezVen();

    TDMIva* DM() const { return m_dm; }
    TCVOraQuery* CiAlqPerSez = nullptr;
    TDataSource* DSAlqPerSez = nullptr;

    QTabWidget* Pages = nullptr;
    controls::TCVwwDBGrid* GrdRegistri = nullptr;
    controls::TCVwwDBGrid* GrdSezionali = nullptr;
    controls::TCVEdit* EdtNumReg = nullptr;
    controls::TCVEdit* EdtDescrReg = nullptr;
    controls::TCVRadioGroup* RGAcqVen = nullptr;
    controls::TCVRadioGroup* RGTipoGest = nullptr;
    QLabel* LblRegistro = nullptr;
    controls::TCVEdit* EdtCodSez = nullptr;
    controls::TCVEdit* EdtDescrSez = nullptr;
    QCheckBox* CBRilIVA = nullptr;
    controls::TCVDBTreeView* DBTreeCDR = nullptr;
    QPushButton* BtnAggCdr = nullptr;
    QPushButton* BtnEliCdr = nullptr;
    QPushButton* BtnProrata = nullptr;
    QGroupBox* GBAutofattura = nullptr;
    QLabel* LblSezVen = nullptr;
    controls::TCVEdit* EdtCodSezVen = nullptr;
    controls::TCVDBLookupCombo* CBSezVen = nullptr;
    QPushButton* BtnCancSezVen = nullptr;
    controls::TCVEdit* EdtIdSezAutof = nullptr; // hidden: the chosen sales section
    QGroupBox* PnlAliquote = nullptr;
    controls::TCVDBTreeView* DBTreeAliq = nullptr;
    QPushButton* BtnAggAliq = nullptr;
    QPushButton* BtnEliAliq = nullptr;

    bool Trova() override;
    bool Conferma() override;
    bool Cancella() override;
    void LoadRecord() override;
    void ClearEdits() override;

protected:
    bool ModeAllowed(const QString& mode) const override;
    QStringList KeyValues() const override;
    TStoredCall InsCall() const override;
    TStoredCall UpdCall() const override;
    TStoredCall DelCall() const override;
    void AfterInsert(const QStringList& args) override;
    void UpdateControls() override;
    QString CloseQuestion() const override;
    QList<QTableView*> StretchedGrids() const override;
    void CloseDataSets() override;
    void showEvent(QShowEvent* event) override;
    void retranslateUi() override;

private:
    void buildRegisterPage(QWidget* page);
    void buildSectionPage(QWidget* page);
    void pageChanged();
    // The panel of the rates follows the register type shown: a takings register has rates.
    void applyRegisterType();
    void showSezVen(const QString& id);
    void showRegisterStrip();
    QString currentText(TDataSet* dataSet, const char* field) const;
    // Locks a rate on its current stamp; the link or unlink runs under the lock, which goes back after.
    bool underRateLock(const QString& idAliq, const std::function<bool()>& write);
    void setColumnTitles();

    TDMIva* m_dm;
    bool m_loading = false;
};

} // namespace corvan::invoices
