#pragma once
// TFormCitta: the municipalities (entity "CPCitta"). An Italian municipality ("Italiano") has its
// province, ISTAT and cadastral codes and a postcode of up to five digits; a foreign place ("Estero")
// has its nation and a postcode of up to ten letters or digits.

#include "creditors/PlacesSupport.h"

namespace corvan::controls {
class TCVRadioGroup;
}

namespace corvan::creditors {

class TFormCitta : public TFormPlaceTable {
    Q_OBJECT
public:
    explicit TFormCitta(QWidget* parent = nullptr);
    ~TFormCitta() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Open();

    // "S" foreign, "N" Italian.
    QString Kind() const;
    void SetKind(const QString& kind);

    controls::TCVRadioGroup* RgTipo = nullptr;
    controls::TCVEdit *EdtCodIstat = nullptr, *EdtBelfiore = nullptr, *EdtCap = nullptr, *EdtComune = nullptr;
    controls::TCVDBLookupCombo *CmbProvincia = nullptr, *CmbNazione = nullptr;

protected:
    bool OwnChecks() override;
    QStringList InsArgs() const override;
    QStringList UpdArgs() const override;
    void UpdateControls() override;
    void done(int result) override;
    // The dialog keeps the nations' filter while browsing.
    virtual bool FiltersNationsByKind() const { return true; }
    void kindChanged();

    bool m_ownNationFilter = false;
    QString m_shownKind;

private:
    void restoreNations();
    QString provinceKey() const;
    QString nationKey() const;
};

} // namespace corvan::creditors
