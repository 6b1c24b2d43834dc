#pragma once
// TFormRegioni: the regions of Italy (entity "CPRegione"), each with its name in every language and
// whether it is autonomous; every region belongs to the nation 1.

#include "creditors/PlacesSupport.h"

class QCheckBox;

namespace corvan::creditors {

class TFormRegioni : public TFormPlaceTable {
    Q_OBJECT
public:
    explicit TFormRegioni(QWidget* parent = nullptr);

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Open();

    controls::TCVEdit* EdtRegione = nullptr;
    QCheckBox* ChkAutonoma = nullptr;

protected:
    bool OwnChecks() override;
    QStringList InsArgs() const override;
    QStringList UpdArgs() const override;
    void UpdateControls() override;
};

} // namespace corvan::creditors
