#pragma once
// The program's first start on the embedded database: the demo body is made in the user's data folder
// when it is missing or was left half-made, with the administrator's password typed twice here (or
// taken from CORVAN_ADMIN_PASSWORD). Only its hash is stored.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace corvan
{

class TFrmPrimoAvvio : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmPrimoAvvio(QWidget* parent = nullptr);

    // Makes the demo body when it is missing; false when it could not be made (said to the user) or
    // the user gave up.
    static bool PreparaEnteDemo(QWidget* parent = nullptr);

    QString Password() const;
    // Accepts two equal passwords, not empty.
    bool Conferma();

    QLineEdit* EdtPassword = nullptr;
    QLineEdit* EdtConferma = nullptr;
    QPushButton* BtnConferma = nullptr;
    QPushButton* BtnAnnulla = nullptr;

protected:
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

} // namespace corvan
