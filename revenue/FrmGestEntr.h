#pragma once
// TFormGestEntr: assessments and collection orders of the body.

#include <QDialog>
#include <QString>

namespace corvan::revenue {

class TDMGestEntrata;

// The open procedure of the menu codes ACCERT and RISCOSS and of the forms that show one movement.
void RegisterRevenueForms();

class TFormGestEntr : public QDialog {
    Q_OBJECT
public:
    explicit TFormGestEntr(QWidget* parent = nullptr);
    ~TFormGestEntr() override;

    // The open form, or null.
    static TFormGestEntr* instance();

    // The year chosen in the year combo ("" when none).
    QString ChosenYear() const;
    // The list of the page shown stands again on the movement its year and number edits show (a
    // wizard that made nothing gives the form back so).
    void PositionOnShownMovement();
};

} // namespace corvan::revenue
