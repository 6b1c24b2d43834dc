#pragma once
// The payroll wizard's small windows: TFormDlgMovContab inserts a payroll movement or corrects one
// before it is posted (on a commitment or assessment, or on a chapter alone), and
// TFormDlgAttoContStip gives one executive act and/or one due date to the selected movements, or
// clears them. They write only through the wizard's package.

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace corvan {
class TDataSet;
namespace controls {
class TCVCurrencyEdit;
}
}

namespace corvan::treasury {

// What the wizard hands the movement dialog.
struct TMovimentoContesto {
    QString package;
    int kind = 0;      // 0 Dromal, 1 Ambrel, 2 payroll file
    QString side;      // "S" or "E"
    QString year, group;
    TDataSet* movements = nullptr; // in "MODIFICA", positioned on the movement
};

class TFormDlgMovContab : public QDialog {
    Q_OBJECT
public:
    // mode "INSERIMENTO" or "MODIFICA"; `id` gets the movement written.
    static int ShowForm(const QString& mode, const TMovimentoContesto& ctx, qint64& id, QWidget* parent = nullptr);
    // The management code of the movement the wizard shows, offered by the dialog.
    static void SetCurrentCodGest(const QString& code);

    using Driver = std::function<int(TFormDlgMovContab&)>;
    static Driver SetDriver(Driver driver);

    TFormDlgMovContab(const QString& mode, const TMovimentoContesto& ctx, QWidget* parent = nullptr);

    // "Conferma": checks, then the insert or the update; true when written.
    bool Conferma();
    qint64 WrittenId() const { return m_id; }

    QRadioButton *RbImpAcc = nullptr, *RbCap = nullptr;
    QLineEdit *EdtCap = nullptr, *EdtArt = nullptr, *EdtAnno = nullptr, *EdtNumAccImp = nullptr, *EdtCredDeb = nullptr, *EdtCdc = nullptr,
              *EdtIdAtto = nullptr, *EdtDtaScad = nullptr, *EdtCodGest = nullptr;
    controls::TCVCurrencyEdit* EdtImporto = nullptr;
    QPlainTextEdit* MemoCausale = nullptr;
    QLabel *LblTitolo = nullptr, *LblModo = nullptr, *LblImpAcc = nullptr, *LblCredDeb = nullptr;
    QPushButton *BtnConferma = nullptr, *BtnAnnulla = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    QString chapterId() const;
    QString movementId() const;
    QString subjectName() const;
    void showRow();

    QString m_mode;
    TMovimentoContesto m_ctx;
    qint64 m_id = 0;
};

class TFormDlgAttoContStip : public QDialog {
    Q_OBJECT
public:
    // The act id (trimmed), "S"/"N" to clear the act and the due date, and the due date (dd/mm/yyyy).
    static int ShowForm(QString& act, QString& clearAct, QString& clearDate, QString& due, bool withDate, QWidget* parent = nullptr);

    using Driver = std::function<int(TFormDlgAttoContStip&)>;
    static Driver SetDriver(Driver driver);

    explicit TFormDlgAttoContStip(bool withDate, QWidget* parent = nullptr);

    QLineEdit *EdtIdAttoEsec = nullptr, *EdtDtaScad = nullptr;
    QCheckBox *ChkCancAtto = nullptr, *ChkCancDta = nullptr;
    QLabel* LblAtto = nullptr;
    QPushButton *BtnConferma = nullptr, *BtnAnnulla = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
};

} // namespace corvan::treasury
