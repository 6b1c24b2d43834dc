#pragma once
// TFormExpTracInv: the buildings or the land of the inventory written to a CSV file. The server stages
// the file's lines for the session; the dialog joins them as they are into the file the user names and
// removes the session's lines when it closes.

#include <QDialog>
#include <functional>
#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

class QPushButton;

namespace corvan::inventory {

class TFormExpTracInv : public QDialog {
    Q_OBJECT
public:
    TFormExpTracInv(const QString& caption, const QString& user, QWidget* parent = nullptr);
    ~TFormExpTracInv() override;

    // The menu's entry ("TRACPATR").
    static void ShowForm(const QString& caption, const QString& user);
    // Where the file goes, from the proposed name; empty when the user cancelled. Tests replace the dialog.
    using SaveName = std::function<QString(QWidget* parent, const QString& proposed)>;
    static SaveName SetSaveName(SaveName ask);
    using Driver = std::function<void(TFormExpTracInv&)>;
    static Driver SetDriver(Driver driver);

    // "Conferma": true when the file was written (the dialog then closes as confirmed).
    bool Conferma();

    controls::TCVRadioGroup* RGTipoTrac = nullptr;
    QPushButton *BtnConferma = nullptr, *BtnAnnulla = nullptr;
    TCVOraQuery* CTTracciati = nullptr;

    void done(int result) override;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    QString m_caption, m_user;
    bool m_cleared = false;
};

void RegisterExpTracInvForm();

} // namespace corvan::inventory
