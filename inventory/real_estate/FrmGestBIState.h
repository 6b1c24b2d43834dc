#pragma once
// What changes a real-estate asset's state from its card, and its card print: the two disposal buttons
// and the act of disposal, the passage of an asset under construction into the inventory, the value
// variation made from an extraordinary maintenance, and the card of each kind to preview.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include "core/controls/ControlsFwd.h"

class QLabel;
class QPushButton;

namespace corvan::report {
class Document;
}

namespace corvan::inventory {

class TFormGestBI;

enum class DisposalButton { Cessazione, AttesaCessazione };

// One press of a disposal button on a card in `state`: the state it leaves, and whether it took the
// disposal back (the motive, date, notes and act are then emptied).
struct StateChange {
    QString state;
    bool undo = false;
};
StateChange CambioStato(DisposalButton button, const QString& state);

class TGestBIStato : public QObject {
    Q_OBJECT
public:
    explicit TGestBIStato(TFormGestBI& form);

    void Cessazione(DisposalButton button);
    // The buttons' captions for the card's state.
    void Didascalie();
    // What the mode and the state let the user press or type.
    void Abilita();
    // An asset under construction into the inventory, under its lock; true when it went.
    bool BeneInInventario();
    // A value variation of the asset from the current extraordinary maintenance; true when saved.
    bool CreaVariazione();
    // The card of the asset in the register's language; shown in the preview, or to the output set.
    std::shared_ptr<report::Document> StampaScheda();
    using PrintOutput = std::function<void(const std::shared_ptr<report::Document>&)>;
    static PrintOutput SetPrintOutput(PrintOutput output);

    QPushButton *BtnCessazione = nullptr, *BtnAlien = nullptr, *BtnBeneInv = nullptr, *BtnVarMan = nullptr,
                *btnStampa = nullptr;

private:
    TFormGestBI& m_form;
};

} // namespace corvan::inventory
