#pragma once
// TFormStampaDistintaRev: the numbered list of collection orders (DISTREV), the treasury list wizard
// on the revenue data module.

#include "movements/FrmStampaDistinta.h"

namespace corvan::revenue {

class TDMGestEntrata;

class TFormStampaDistintaRev : public movements::TFormStampaDistinta {
    Q_OBJECT
public:
    explicit TFormStampaDistintaRev(TDMGestEntrata* data, QWidget* parent = nullptr);

    // The open procedure of DISTREV: with `createData` the form holds a revenue data module of its own,
    // else it works on the one that exists.
    static void ShowForm(const QString& caption, const QString& user, bool createData);
    static void SetDriver(std::function<int(TFormStampaDistintaRev&)> driver) { SetDriverOf(std::move(driver)); }

    // the names the collection orders' form gives its controls
    controls::TCVEdit *&CVERevInizio = CVEOrdInizio, *&CVERevFine = CVEOrdFine;
    QLabel *&LblDesRevInizio = LblDesOrdInizio, *&LblDesRevFine = LblDesOrdFine;
    QGroupBox*& GBReversali = GBOrdinativi;
    controls::TCVDBTreeView*& DBTreeDebN = DBTree;
    TCVOraQuery*& QReversali = QDistinte;
    TDataSource*& DSQReversali = DSDistinte;
};

} // namespace corvan::revenue
