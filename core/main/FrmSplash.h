#pragma once
// TFormSplash: the log-in window. It reads "Corvan.ini", lists the connections of the common schema,
// the languages of the chosen body, and logs in by user name and password, identity card with PIN or
// the workstation's operating-system account. Three failures, a cancel or an unreachable body end the
// log-in (Execute returns false).

#include "core/main/FrmDMMain.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace corvan::smartcard {
class ICardReader;
}

namespace corvan {

// Who receives a card that no user has yet: one of the users that may receive a card, and that
// user's password, which proves the choice (a card never opens another person's account).
struct CardBindingChoice {
    qint64 userId = 0;
    QString userName;
    QString password;
};
// Offers the candidates (the rows of the query: IDRUTENTE, DESUTENTE, DESESTESA); nothing when the
// user gave up. The window's own dialog by default; tests install their own.
using CardBindingChooser = std::function<std::optional<CardBindingChoice>(TCVOraQuery& candidates, QWidget* parent)>;
void SetCardBindingChooser(CardBindingChooser chooser);

// Asks a user whose password must be renewed for a new one (default: the password-change dialog).
using PasswordRenewal = std::function<void(QWidget* parent)>;
void SetPasswordRenewal(PasswordRenewal renewal);

class TFormSplash : public QDialog {
    Q_OBJECT
public:
    explicit TFormSplash(QWidget* parent = nullptr);
    ~TFormSplash() override;

    // Prepares and runs the window; true only when a user logged in. Frees the window in every case.
    bool Execute();

    void PrepareLogin();
    void BtnEntraClick();
    void BtnAccessoStandardClick();
    void CBCittaChange();
    // The news label: opens "WhatsNew.doc" of the working folder when there is one.
    void LNewsClick();

    int FailedAttempts = 0;
    QString LanguageOrder;
    QString ExternalUser, ExternalDomain;
    bool ExternalAccess = false;
    bool CardAccess = false;
    bool AutoLogin = false;
    InstallationSettings Settings;

    QLabel* LServizio = nullptr;
    QLabel* LVersione = nullptr;
    QLabel* LVersioneDb = nullptr;
    QFrame* PLogIn = nullptr;
    QLabel* LLingua = nullptr;
    QComboBox* CBCitta = nullptr;
    QComboBox* CmBLingua = nullptr;
    QFrame* PPassword = nullptr;
    QLineEdit* EdtName = nullptr;
    QLineEdit* EdtPwd = nullptr;
    QFrame* PSmartCard = nullptr;
    QLineEdit* EdtPIN = nullptr;
    QPushButton* BtnEntra = nullptr;
    QPushButton* BtnEsci = nullptr;
    QToolButton* BtnAccessoStandard = nullptr;
    QLabel* LNews = nullptr;
    QToolButton* LblAvanzate = nullptr;
    QToolButton* ImgIntegrazione = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslateUi();
    void fillLanguages(bool sameConnection);
    void showSchemaVersion();
    void showVersions();
    QString m_programVersion, m_schemaVersion;
    bool m_versionsRead = false;
    bool logIn();
    bool renewPasswordIfAsked();
    // Binds the card to the chosen user and logs that user in; the new session's code on success.
    std::optional<QString> bindCard(const QString& cardCode);
    QString languageDigit() const;
    QString connectionField(const QString& name) const;
    bool locateConnection();

    std::unique_ptr<smartcard::ICardReader> m_reader;
    QString m_lastConnection;
    QStringList m_card; // fields 4, 5, 6 and 10 of the last card read
    QPixmap m_picture;
};

} // namespace corvan
