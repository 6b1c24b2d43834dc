#pragma once
// TFormMastriConti: the chart of the economic accounts on four linked pages (account types, ledgers,
// accounts, sub-accounts), each with its box of fields above its grid. The body keeps its sub-accounts
// here; the other levels are shown and searched. Every write goes through "pkContGen", entity
// "MastriConti", with the level of the page as its first argument. The menu's commands follow the
// buttons, and each command refuses by itself what its button would not allow.

#include "budget/structure/FormVoci.h"

class QGroupBox;
class QLabel;

namespace corvan::controls {
class TCVRadioGroup;
}

namespace corvan::economic {

class TFormMastriConti : public budget::TFormVoci {
    Q_OBJECT
public:
    explicit TFormMastriConti(QWidget* parent = nullptr);
    ~TFormMastriConti() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    // Opens the pages, their columns captioned for the grids and the searches.
    void OpenPages();

    enum PageIndex { PgTipologie, PgMastri, PgConti, PgSottoConti };

    controls::TCVRadioGroup* RGTip = nullptr;
    controls::TCVEdit *EdtCodNat = nullptr, *EdtDesNat = nullptr, *EdtTipoMastro = nullptr, *EdtNatMastro = nullptr,
                      *EdtDesNatMastro = nullptr, *EdtCodGruppo = nullptr, *EdtCodSGruppo = nullptr, *EdtCodMastro = nullptr,
                      *EdtDesMastro = nullptr, *EdtMastroConto = nullptr, *EdtDesMastroConto = nullptr, *EdtCodConto = nullptr,
                      *EdtDesConto = nullptr, *EdtCapoMastro = nullptr, *EdtDesCapoMastro = nullptr, *EdtCapoConto = nullptr,
                      *EdtDesCapoConto = nullptr, *EdtSottoConto = nullptr, *EdtDescr = nullptr;
    QGroupBox *GBTipologie = nullptr, *GBMastri = nullptr, *GBConti = nullptr, *GBSottoConti = nullptr;

    // The level of the active page: "0" types, "1" ledgers, "2" accounts and sub-accounts.
    QString LivelloPagina() const;
    void LoadRecord() override;
    void ClearEdits() override;
    bool Conferma() override;
    bool Cancella() override;
    void Stampa();
    // The ledger code from the type, the nature, the group and the sub-group (leaving those edits).
    void ComposeLedger(bool withSubGroup);

protected:
    bool ModeAllowed(const QString& mode) const override;
    bool OwnChecks() override;
    table::TPar SearchParams() const override;
    QStringList KeyValues() const override;
    QStringList InsArgs() const override;
    QStringList UpdArgs() const override;
    void AfterInsert(const QStringList& args) override;
    void UpdateControls() override;
    QWidget* InsertFocus() const override;
    // Closing while writing asks the chart's own question: Ok lets the record go and closes.
    void done(int result) override;
    void retranslateUi() override;

private:
    QString current(TDataSet* data, const char* column) const;
    QString code() const;
    controls::TCVEdit* keyEdit() const;
    QList<controls::TCVEdit*> m_keys;
    QList<QWidget*> m_data;
};

} // namespace corvan::economic
