#pragma once
// TFrameGeneraRev: the generation page as the two revenue wizards host it (the collection-order
// wizard's last page and the assessment wizard's TS4): the assessment's lock on entering, the
// destination of use of the orders, and the clean-up on leaving.

#include "expenditure/FrameGenera.h"

namespace corvan::revenue {

class TFrameGeneraRev : public expenditure::TFrameGenera {
    Q_OBJECT
public:
    explicit TFrameGeneraRev(QWidget* parent = nullptr);

    // Entering the page on the assessment: it is locked (on `lockStamp`, which gets the new stamp;
    // `locked` says the run holds it) unless the run holds it already, then the session rows are made.
    // False when the lock fails: the host goes back.
    bool Enter(const QString& idAcc, QString& lockStamp, bool& locked);
    // Leaving backwards or cancelling: the provisional orders, the invoice locks and the session rows go.
    void Leave();
    // "Imp. Dest.": the destination dialog on the assessment's destined amount and what it has left.
    void AskDestination();

private:
    QString m_idAcc;
};

} // namespace corvan::revenue
