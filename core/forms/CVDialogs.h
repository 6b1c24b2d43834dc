#pragma once
// The program's message box on screen: TFrmMsgDlg, and the responder that shows it for ShowMsgDlg.

#include "base/MsgDlg.h"
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace corvan::forms {

class TFrmMsgDlg : public QDialog {
    Q_OBJECT
public:
    // Builds the box for one request; the text is split into message and details with the language
    // order given (the session's MultiLangOrd; empty for a one-language body).
    explicit TFrmMsgDlg(const MsgRequest& request, const QString& languageOrder = QString(),
                        QWidget* parent = nullptr);

    QString messageText() const;
    QString detailsText() const;
    bool detailsShown() const;
    // The picture shown (empty name for none): "ImgInfo", "ImgWarning", "ImgError", "ImgDel", "ImgException".
    QString pictureName() const;

    void reject() override;

    QPushButton* BtnSi = nullptr;
    QPushButton* BtnNo = nullptr;
    QPushButton* BtnAnnulla = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnDettagli = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void toggleDetails();
    void fitHeight();

    QFrame* m_upper = nullptr;
    QLabel* m_picture = nullptr;
    QLabel* m_message = nullptr;
    QFrame* m_details = nullptr;
    QLabel* m_detailsLabel = nullptr;
    QString m_pictureName;
    int m_buttons = 0;
    int m_extra = 0; // added height for a long message
};

// Where the box reads the language order string from (the session of the main data module installs
// it). Without one the box splits as a one-language body would.
void SetMsgLanguageOrderProvider(std::function<QString()> provider);
QString CurrentMsgLanguageOrder();

// The responder that shows TFrmMsgDlg modally; the program's main installs it once.
IMsgResponder* WidgetMsgResponder();
void InstallWidgetMsgResponder();

} // namespace corvan::forms
