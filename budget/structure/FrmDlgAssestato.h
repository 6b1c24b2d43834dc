#pragma once
// TFormDlgAssestato "Assestato anno precedente": the chapter's adjusted amounts carried from other
// years, written directly on the server for the current chapter of the caller's TDMPEG.

#include <QDialog>

class QLabel;
class QPushButton;

namespace corvan::controls {
class TCVCurrencyEdit;
}

namespace corvan::budget {

class TDMPEG;

class TFormDlgAssestato : public QDialog {
    Q_OBJECT
public:
    TFormDlgAssestato(TDMPEG* peg, const QString& caption, const QString& user, const QString& rights, QWidget* parent);
    ~TFormDlgAssestato() override;
    // 1 after a successful Conferma, 2 otherwise.
    static int ShowForm(TDMPEG* peg, const QString& caption, const QString& user, const QString& rights,
                        QWidget* parent = nullptr);

    controls::TCVCurrencyEdit* EdtAssestato = nullptr;
    controls::TCVCurrencyEdit* EdtAssPlur = nullptr;
    controls::TCVCurrencyEdit* EdtAssCassaPlur = nullptr;
    QPushButton* BtnConferma = nullptr;
    QPushButton* BtnAnnulla = nullptr;

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void retranslateUi();
    void Confirm();

    TDMPEG* m_peg;
    QString m_caption;
    QLabel *m_lAss = nullptr, *m_lPlur = nullptr, *m_lCassa = nullptr;
};

} // namespace corvan::budget
