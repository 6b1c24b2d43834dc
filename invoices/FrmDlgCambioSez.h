#pragma once
// TFormDlgCambioSez: the VAT section an invoice moves to. It writes nothing: with 1 the invoice form
// moves the invoice on the server, which renumbers both sections' protocols when the body numbers
// its invoices by section (option MODPROTFAT "1" or "2"), and so the dialog asks first.

#include "core/forms/AttributeDialog.h"

#include <QString>

class QGroupBox;
class QLabel;

namespace corvan {
class TDataSource;
}

namespace corvan::controls {
class TCVDBLookupCombo;
class TCVEdit;
}

namespace corvan::invoices {

class TFormDlgCambioSez : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    // The section key (IDSEZIVA) in and, with 1, the chosen one out; 2 leaves it as it was.
    static int ShowForm(QString& idSezIva);

    explicit TFormDlgCambioSez(QWidget* parent = nullptr);

    QGroupBox* GrpSezionale = nullptr;
    controls::TCVEdit* EdtCodSez = nullptr;
    controls::TCVDBLookupCombo* DBLkSez = nullptr;

    // The section chosen (its key), empty for none.
    QString IdSezIva() const;
    void SetIdSezIva(const QString& id);

    void BtnConfermaClick();

protected:
    void retranslateUi() override;

private:
    void codeTyped();
    void sectionChosen();

    TDataSource* m_sections = nullptr;
    QLabel* m_lblSez = nullptr;
    bool m_syncing = false;
};

} // namespace corvan::invoices
