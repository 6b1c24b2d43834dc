#pragma once
// TFormLinkDromal: the link to the personnel product's schema that the payroll posting reads. The
// service and the schema user go into the body's options (the user names the sibling schema); the
// password stays in the program's secret store, never in a table, a log or a message.

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace corvan::treasury {

class TFormLinkDromal : public QDialog {
    Q_OBJECT
public:
    // The open procedure of CREALINK.
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);

    // The name the password of a link is kept under in the secret store ("personale/DBDROMAL").
    static QString SecretName(const QString& prefix);

    using Driver = std::function<void(TFormLinkDromal&)>;
    static Driver SetDriver(Driver driver);

    TFormLinkDromal(const QString& caption, const QString& user, const QString& rights, QWidget* parent = nullptr);

    // The link name prefix of the option APPLPERSONALE: "DBDROMAL", "DBAMBREL" or empty.
    QString NomeLink() const { return m_prefix; }
    void Esegui();

    QLineEdit *EdtServizio = nullptr, *EdtUtente = nullptr, *EdtPassword = nullptr;
    QPlainTextEdit* MemoAvvertenze = nullptr;
    QLabel *LblSorgente = nullptr, *LblPermessi = nullptr, *LblUtente = nullptr;
    QPushButton *BtnEsegui = nullptr, *BtnEsci = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    QString m_caption, m_user, m_rights, m_prefix;
};

} // namespace corvan::treasury
