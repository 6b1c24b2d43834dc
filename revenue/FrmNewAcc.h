#pragma once
// TFormNewAcc: the guided insertion ("Autocomposizione") of an assessment.

#include <QDialog>
#include <QString>

namespace corvan::revenue {

class TFormNewAcc : public QDialog {
    Q_OBJECT
public:
    explicit TFormNewAcc(QWidget* parent = nullptr);
    ~TFormNewAcc() override;

    // Creates the form, runs it modally and frees it. `IdAcc`: in, the assessment of mode 1; out,
    // the assessment of the run. `IdRev`: out, the collection order confirmed in mode 1. Returns
    // 1 after "Fine", 2 after "Annulla" or when there is nothing to generate.
    static int ShowForm(QString& IdAcc, QString& IdRev, int Mode, bool Cyclic);
};

} // namespace corvan::revenue
