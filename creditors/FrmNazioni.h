#pragma once
// TFormNazioni: the table of nations (entity "CPNazione"): ISTAT and cadastral codes, name and
// citizenship in every language, state codes and the country code and BBAN length of the IBAN.

#include "creditors/PlacesSupport.h"

class QCheckBox;

namespace corvan::creditors {

class TFormNazioni : public TFormPlaceTable {
    Q_OBJECT
public:
    explicit TFormNazioni(QWidget* parent = nullptr);

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    // Opens the nations, the inactive ones too.
    void Open();

    controls::TCVEdit *EdtCodIstat = nullptr, *EdtNazione = nullptr, *EdtBelfiore = nullptr, *EdtSiglaStato = nullptr,
                      *EdtCittadinanza = nullptr, *EdtCodStato = nullptr, *EdtCodPaese = nullptr, *EdtLungBBAN = nullptr;
    QCheckBox* ChkExtraCom = nullptr;

protected:
    bool OwnChecks() override;
    QStringList InsArgs() const override;
    QStringList UpdArgs() const override;
    void UpdateControls() override;

private:
    QStringList values() const;
};

} // namespace corvan::creditors
