#pragma once
// TFormTracciatiCert: the certificates of the budget and of the final account. The server composes
// the chosen certificate of a year into the session's staged lines; the form saves them to the file
// the user names: the fixed-width records of the older framework, or the harmonised budget's XML
// with the body's code, the kind of act and whether to compute it again.

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace corvan::controls {
class TCVEdit;
class TCVRadioGroup;
class TCVStatusBar;
}

namespace corvan::final_accounts {

class TFormTracciatiCert : public QDialog {
    Q_OBJECT
public:
    // What the save dialog offers; it keeps its settings from one run to the next while the form is open.
    struct SaveOffer {
        QString fileName = QStringLiteral("movimenti");
        QString defaultSuffix = QStringLiteral("txt");
        int filterIndex = 1; // of kFilters, from 1
    };
    static const QStringList& Filters();
    // Where the file goes; empty when the user cancelled. Tests replace the dialog.
    using SaveName = std::function<QString(QWidget* parent, const SaveOffer& offer)>;
    static SaveName SetSaveName(SaveName ask);

    explicit TFormTracciatiCert(QWidget* parent = nullptr);
    ~TFormTracciatiCert() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights, const QString& kind);
    void Setup(const QString& caption, const QString& user, const QString& rights, const QString& kind);

    const SaveOffer& Offer() const { return m_offer; }
    // The certificate chosen: "P" budget, "C" final account; the framework: true for the harmonised one.
    QString Kind() const;
    bool Harmonised() const;

    void RGFlTipCertClick();
    void RGDLClick();
    bool btnEseguiClick();

    QLineEdit* EdtEser = nullptr;
    controls::TCVRadioGroup *RGFlTipCert = nullptr, *RGDL = nullptr, *RGTipo = nullptr;
    QWidget* Pnl118 = nullptr;
    controls::TCVEdit* EdtCodEnte = nullptr;
    QComboBox* CBoxAtto = nullptr;
    QPushButton *btnEsegui = nullptr, *BitBtn2 = nullptr;
    controls::TCVStatusBar* fcStatusBar1 = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void retranslateUi();
    bool writeStaged(const QString& kind, const QString& path);

    SaveOffer m_offer;
    QString m_caption, m_rights, m_currentYear, m_closedYear;
    QLabel *m_side = nullptr, *m_heading = nullptr, *m_yearLabel = nullptr, *m_codeLabel = nullptr,
           *m_actLabel = nullptr;
    bool m_shown = false;
};

} // namespace corvan::final_accounts
