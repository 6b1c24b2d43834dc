#pragma once
// TFormDlgBMLocalizzaz: a period in which a quantity of a movable asset stands at one location. The
// location is chosen from the base table, or made or changed there through the location editor.

#include "inventory/assets/dialogs/CardDialog.h"

class QLabel;
class QSpinBox;

namespace corvan::inventory::dialogs {

class TFormDlgBMLocalizzaz : public TCardDialog {
    Q_OBJECT
public:
    TFormDlgBMLocalizzaz(const QString& mode, const QString& key, QWidget* parent = nullptr);
    static int ShowForm(const QString& mode, const QString& key);

    // "Ricerca", "Nuova", "Modifica", "Svuota"
    bool Ricerca();
    bool Nuova();
    bool ModificaLocalizzazione();
    void Svuota();

    controls::TCVEdit* EdtCodLoc = nullptr;
    QLabel *EdtToponim = nullptr, *EdtStrada = nullptr, *EdtNCivico = nullptr, *EdtLettera = nullptr, *EdtScala = nullptr, *EdtPiano = nullptr,
           *EdtInterno = nullptr, *EdtEdificio = nullptr, *EdtLocale = nullptr, *EdtCitta = nullptr, *EdtFrazione = nullptr;
    QPushButton *BtnLkLoc = nullptr, *BtnDelLoc = nullptr, *BtnInsLoc = nullptr, *BtnUpdLoc = nullptr;
    QSpinBox* EdtQta = nullptr;
    controls::TCVDBDateTime *EdtDataInizio = nullptr, *EdtDataFine = nullptr;

protected:
    bool check() override;
    bool save() override;
    bool release() override;

private:
    void locationChanged();
    QString rowKey() const;
};

} // namespace corvan::inventory::dialogs
