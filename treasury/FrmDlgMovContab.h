#pragma once
// The payroll wizard's small windows: TFormDlgMovContab inserts a payroll movement or corrects one
// before it is posted (on a commitment or assessment, or on a chapter alone), and
// TFormDlgAttoContStip gives one executive act and/or one due date to the selected movements, or
// clears them. They write only through the wizard's package.

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace corvan {
class TDataSet;
namespace budget {
class TFramCapArt;
}
namespace controls {
class TCVCurrencyEdit;
class TCVDBLookupCombo;
class TCVEdit;
}
}

namespace corvan::treasury {

class TDMVwContabPaghe;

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
    ~TFormDlgMovContab() override;

    // "Conferma": checks, then the insert or the update; true when written.
    bool Conferma();
    bool ControllaDati();
    qint64 WrittenId() const { return m_id; }
    QString CodGest() const { return m_codGest; }

    // "ImpAcc" or "Cap" (clears what hangs on the kind: commitment, chapter, management code).
    void ImpostaTipoMovimento(const QString& kind);
    // The commitment or assessment link: the search window, then the movement and its chapter.
    void LKImpAccClick();
    void LKCredDebClick();
    void LKAttoClick();
    void LKCodGestClick();
    void CaricaCentriCosto();
    void CaricaCodGest();

    QRadioButton *RbImpAcc = nullptr, *RbCap = nullptr;
    QComboBox* CBAnno = nullptr;
    QPushButton *LKImpAcc = nullptr, *LKCredDeb = nullptr, *LKAtto = nullptr, *LKCodGest = nullptr, *BtnCancAtto = nullptr;
    QLabel *LblNumImpAcc = nullptr, *LblDataImpAcc = nullptr, *LblImportoImpAcc = nullptr, *LblOggettoImpAcc = nullptr,
           *LblDataCaption = nullptr, *LblImportoCaption = nullptr, *LblOggettoCaption = nullptr, *LblCodGest = nullptr;
    budget::TFramCapArt* FramCapArt = nullptr;
    controls::TCVEdit *EdtIdImpAcc = nullptr, *EdtCredDeb = nullptr, *EdtCdc = nullptr, *EdtIdAtto = nullptr;
    controls::TCVDBLookupCombo *EdtDenominazione = nullptr, *CmbCdc = nullptr;
    QLineEdit* EdtDtaScad = nullptr;
    controls::TCVCurrencyEdit* EdtImporto = nullptr;
    QPlainTextEdit *MemoCausale = nullptr, *MemoAtto = nullptr;
    QLabel *LblTitolo = nullptr, *LblModo = nullptr;
    QPushButton *BtnConferma = nullptr, *BtnAnnulla = nullptr;
    TDMVwContabPaghe* Data = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    void ImpostaModo();
    void MostraMovimento();
    void mostraImpAcc(bool found);
    void pulisciImpAcc();
    void capitoloChange();
    void mostraAtto();
    QString rowText(const char* field) const;
    QString kind() const;

    QString m_mode;
    TMovimentoContesto m_ctx;
    qint64 m_id = 0;
    QString m_codGest;
    bool m_impUnresolved = false, m_capUnresolved = false;
    bool m_syncing = false, m_showing = false;
    std::unique_ptr<TDMVwContabPaghe> m_ownData;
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
