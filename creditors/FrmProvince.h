#pragma once
// TFormProvince: the provinces (entity "CPProvincia"): ISTAT code, abbreviation, name in every
// language and the region they belong to.

#include "creditors/PlacesSupport.h"

namespace corvan::creditors {

class TFormProvince : public TFormPlaceTable {
    Q_OBJECT
public:
    explicit TFormProvince(QWidget* parent = nullptr);

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Open();

    controls::TCVEdit *EdtCodIstat = nullptr, *EdtSigla = nullptr, *EdtProvincia = nullptr;
    controls::TCVDBLookupCombo* CmbRegione = nullptr;

protected:
    bool OwnChecks() override;
    QStringList InsArgs() const override;
    QStringList UpdArgs() const override;
    void UpdateControls() override;

private:
    QStringList values() const;
    void colourRegion();
};

} // namespace corvan::creditors
