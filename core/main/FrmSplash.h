#pragma once
// TFormSplash: the log-in window. It reads "Corvan.ini", lists the connections of the common schema,
// the languages of the chosen body, and logs in by user name and password, identity card with PIN or
// the workstation's operating-system account. Three failures, a cancel or an unreachable body end the
// log-in (Execute returns false).

#include "core/main/FrmDMMain.h"

#include <QDialog>
#include <memory>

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

private:
    void retranslateUi();
    void fillLanguages(bool sameConnection);
    void showSchemaVersion();
    bool logIn();
    bool bindCard(const QString& cardCode);
    QString languageDigit() const;
    QString connectionField(const QString& name) const;
    bool locateConnection();

    std::unique_ptr<smartcard::ICardReader> m_reader;
    QString m_lastConnection;
    QStringList m_card; // fields 4, 5, 6 and 10 of the last card read
    QPixmap m_picture;
};

} // namespace corvan
