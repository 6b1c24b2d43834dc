#pragma once
// TFormDlgDettCigCup: one procurement reference of the invoice's working copy: the kind of document
// referred to (order, contract, agreement), the document and its date, the CIG and the CUP, each
// code with its description chosen from the registers of codes.

#include "invoices/DlgDettRow.h"

class QComboBox;
class QLabel;
class QToolButton;

namespace corvan {
class TCVOraQuery;
class TDataSource;
}

namespace corvan::controls {
class TCVDBDateTime;
class TCVDBLookupCombo;
class TCVEdit;
}

namespace corvan::invoices {

class TFormDlgDettCigCup : public TDlgDettRow {
    Q_OBJECT
public:
    // The invoice key and "INSERIMENTO" or "MODIFICA" (the row current in CIFattCigCup); 1 when a row
    // was written, 2 otherwise.
    static int ShowForm(const QString& idFatt, const QString& mode);

    TFormDlgDettCigCup(const QString& idFatt, const QString& mode, QWidget* parent = nullptr);
    ~TFormDlgDettCigCup() override;

    // "1 - Ordine", "2 - Contratto", "3 - Convenzione"
    QComboBox* CBTipologia = nullptr;
    controls::TCVEdit* EdtDocRif = nullptr;
    controls::TCVDBDateTime* EdtDataDocRif = nullptr;
    controls::TCVEdit* EdtCig = nullptr;
    controls::TCVDBLookupCombo* DBLkCig = nullptr;
    QToolButton* BtnCancCig = nullptr;
    controls::TCVEdit* EdtCup = nullptr;
    controls::TCVDBLookupCombo* DBLkCup = nullptr;
    QToolButton* BtnCancCup = nullptr;
    // the registers of codes, all rows in description order
    TCVOraQuery* CfCig = nullptr;
    TCVOraQuery* CfCup = nullptr;

    // "1", "2" or "3"
    QString Tipologia() const;

protected:
    void load() override;
    void unload() override;
    bool save() override;
    void retranslateUi() override;

private:
    // A typed code that the register holds selects its description; one it does not hold leaves the
    // CIG's description as it was and clears the CUP's.
    void codeTyped(controls::TCVEdit* edit, controls::TCVDBLookupCombo* combo, bool clearUnknown);

    TDataSource *m_cig = nullptr, *m_cup = nullptr;
    QLabel *m_lblTipologia = nullptr, *m_lblDocRif = nullptr, *m_lblDataDocRif = nullptr, *m_lblCig = nullptr, *m_lblCup = nullptr;
    bool m_syncing = false;
};

} // namespace corvan::invoices
