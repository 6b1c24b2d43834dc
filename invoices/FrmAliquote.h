#pragma once
// TFormAliquote: the VAT rates. A rate has a code, a description in every language, a percentage and
// one kind: normal, exempt (with the nature of the exemption), non-deductible (with its share) or
// compensated (with its share); the kind is stored as the three flags FLESEN, FLINDET and FLCOMP.
// Every write is a stored function of pkIvaTabBase.

#include "invoices/VatTableForms.h"

#include <memory>

class QLabel;

namespace corvan::controls {
class TCVCurrencyEdit;
class TCVDBLookupCombo;
class TCVEdit;
class TCVRadioGroup;
}

namespace corvan::invoices {

class TDMIva;

class TFormAliquote : public TVatTableForm {
    Q_OBJECT
public:
    enum Kind { KindNormale = 0, KindEsente = 1, KindIndetraibile = 2, KindCompensazione = 3 };

    explicit TFormAliquote(TDMIva* dm, QWidget* parent = nullptr);
    ~TFormAliquote() override;

    // Makes TDMIva and the form, shows it modally in "RICERCA" and frees both whatever happens.
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    // What showing does: the rates and the natures of exemption opened, the kind applied.
    void Open();

    // The kind a stored row is read as: exempt before non-deductible before compensated.
    static Kind KindOfFlags(const QString& flEsen, const QString& flIndet, const QString& flComp);
    // The flags FLESEN, FLINDET, FLCOMP ("S"/"N") of a kind.
    static QStringList FlagsOfKind(Kind kind);

    Kind CurrentKind() const;
    // A change of kind: the shares shown for their kind only, the rate hidden for an exempt one, the
    // rate and both shares zeroed, the nature offered only to an exempt rate.
    void ApplyKind();

    TDMIva* DM() const { return m_dm; }

    controls::TCVEdit* EdtCodAliquota = nullptr;
    controls::TCVEdit* EdtDescrAliquota = nullptr;
    controls::TCVCurrencyEdit* EdtAliquota = nullptr;
    controls::TCVCurrencyEdit* EdtPercInd = nullptr;
    controls::TCVCurrencyEdit* EdtPercComp = nullptr;
    controls::TCVRadioGroup* RGTipoAliq = nullptr;
    controls::TCVDBLookupCombo* CBDesNaturaEse = nullptr;
    QLabel* LblAliquota = nullptr;
    QLabel* LblPercInd = nullptr;
    QLabel* LblPercComp = nullptr;
    QLabel* LblNaturaEse = nullptr;

    void LoadRecord() override;
    void ClearEdits() override;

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
    void setKind(Kind kind);
    QStringList writeArgs(const QString& code) const;
    void setColumnTitles();

    TDMIva* m_dm;
    bool m_loading = false;
};

} // namespace corvan::invoices
