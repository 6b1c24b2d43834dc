#pragma once
// TFormNewRev: the guided insertion ("Autocomposizione") of a collection order.

#include <QDialog>
#include <QString>

namespace corvan::revenue {

class TFormNewRev : public QDialog {
    Q_OBJECT
public:
    explicit TFormNewRev(QWidget* parent = nullptr);
    ~TFormNewRev() override;

    // Creates the form, runs it modally and frees it. `IdRev`: out, the collection order of the run.
    // Returns 1 after "Fine", 2 after "Annulla".
    static int ShowForm(QString& IdRev, bool Cyclic);
};

} // namespace corvan::revenue
