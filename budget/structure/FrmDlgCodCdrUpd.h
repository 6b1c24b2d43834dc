#pragma once
// TFormDlgCodCdrUpd: moves a chapter to another responsibility centre and manager. The server
// replaces the assignment on every movement of the chapter, whatever its year.

#include <QDialog>

namespace corvan {
class TCVOraQuery;
class TDataSource;
}
namespace corvan::controls {
class TCVEdit;
class TCVDBLookupCombo;
}
class QLabel;
class QPushButton;

namespace corvan::budget {

class TFormDlgCodCdrUpd : public QDialog {
    Q_OBJECT
public:
    TFormDlgCodCdrUpd(const QString& chapterId, QWidget* parent);
    ~TFormDlgCodCdrUpd() override;
    // 1 when the centre was changed, 2 otherwise.
    static int ShowForm(const QString& chapterId, QWidget* parent = nullptr);

    controls::TCVEdit* EdtCodCDR = nullptr;
    controls::TCVDBLookupCombo* EdtCDR = nullptr;
    controls::TCVEdit* EdtCodResp = nullptr;
    controls::TCVDBLookupCombo* EdtResponsabile = nullptr;
    QPushButton* BtnConferma = nullptr;
    QPushButton* BtnAnnulla = nullptr;
    TCVOraQuery* CfCentriResp = nullptr;
    TCVOraQuery* CfCDRToResp = nullptr;
    TDataSource* DSCentriResp = nullptr;
    TDataSource* DSCDRToResp = nullptr;

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void retranslateUi();
    void Confirm();

    QString m_chapter;
    QLabel* m_notice = nullptr;
    QLabel* m_lCdr = nullptr;
    QLabel* m_lResp = nullptr;
};

} // namespace corvan::budget
