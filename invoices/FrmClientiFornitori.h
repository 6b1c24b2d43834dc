#pragma once
// TFormClientiFornitori: the customers and suppliers communication of a reference year: its header
// (supply, kind of communication, taxpayer, declarant, transmission) and its document rows, issued
// (FE, NE) and received (FR, NR). The list is generated from the invoices and the files written
// through TFormExpTracIVA; the header and the rows are corrected here under their locks.

#include <QDialog>
#include <QHash>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolBox;
class QToolButton;

namespace corvan {
class TCVOraQuery;
class TDataSet;
namespace controls {
class TCVEdit;
class TCVRadioGroup;
class TCVStatusBar;
class TCVwwDBGrid;
}
namespace creditors {
class TFramCredDeb;
}
}

namespace corvan::invoices {

class TDMClientiFornitori;

class TFormClientiFornitori : public QDialog {
    Q_OBJECT
public:
    TFormClientiFornitori(TDMClientiFornitori* dm, const QString& caption, const QString& user, const QString& rights,
                          QWidget* parent = nullptr);
    ~TFormClientiFornitori() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Open();

    // The codes of the document type and rental combos, by item.
    static QString TipoCampoCode(int index);
    static QString NoleLeasCode(int index);

    const QString& Mode() const { return m_mode; }
    void ImpostaModo(const QString& mode);
    void Inserimento();
    void Modifica();
    void Conferma();
    void Abbandona();
    void Cancella();
    void Ricerca();
    void GeneraElenco();
    void EsportaElenco();
    void GeneraTracciato();
    void Aggiorna();
    // The year chosen in the combo: the header moves to it.
    void ChooseYear(const QString& year);
    // The header's control of a field (the table of the header).
    QWidget* HeaderControl(const QString& field) const;

    TDMClientiFornitori* DM() const { return m_dm; }

    QToolButton *btnExit = nullptr, *BtnExport = nullptr, *BtnRefresh = nullptr, *btnFirst = nullptr, *btnPrior = nullptr,
                *btnNext = nullptr, *btnLast = nullptr;
    QToolBox* MainBar = nullptr;
    QPushButton *BtnInserimento = nullptr, *BtnModifica = nullptr, *btnRicerche = nullptr, *BtnConferma = nullptr, *BtnAnnulla = nullptr,
                *BtnCancella = nullptr, *BtnContabMan = nullptr, *BtnExportElenco = nullptr, *BtnAnagrCred = nullptr;
    QComboBox* DBEser = nullptr;
    QTabWidget *PCDettagli = nullptr, *PCIntestazione = nullptr;
    controls::TCVwwDBGrid *DBTreeClienti = nullptr, *DBTreeFornitori = nullptr;
    controls::TCVEdit* Edit1 = nullptr;
    QWidget* PnlCampi = nullptr;
    creditors::TFramCredDeb* FramCliente = nullptr;
    controls::TCVEdit *EdtCodFis = nullptr, *EdtParIva = nullptr, *EdtDataDoc = nullptr, *EdtDataReg = nullptr, *EdtNumFat = nullptr,
                      *Imponibile = nullptr, *Imposta = nullptr;
    QLabel *LblCodFis = nullptr, *LblNumFat = nullptr, *LblNoleLeas = nullptr, *DesFat = nullptr;
    QPushButton *BtnControlloCFClienti = nullptr, *BtnControlloPIClienti = nullptr;
    QCheckBox *CBDocRiep = nullptr, *CBIVANoFat = nullptr, *CBAutoFattura = nullptr, *CBRevCharge = nullptr;
    QComboBox *CBNoleLeas = nullptr, *CBTipoCampo = nullptr;
    // header
    QComboBox *CBCODTpFornitore = nullptr, *CBCODCaricaDich = nullptr, *CBCODImpegnoTel = nullptr;
    controls::TCVRadioGroup *RGFlagTipoCom = nullptr, *RGTipoContribuente = nullptr, *RGTipoDichiarante = nullptr;
    QHash<QString, QCheckBox*> Quadri; // by section code
    QGroupBox *GBPersFisicaContr = nullptr, *GBPersGiuridicaContr = nullptr, *GBPersFisicaDich = nullptr, *GBPersGiuridicaDich = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildUi();
    QWidget* buildHeaderPage(int page);
    void retranslateUi();
    void AbilitaControlli();
    void MostraRecord();
    void ImpostaVisibilita();
    void PulisciCampi();
    bool BloccaRecord();
    void RilasciaRecord();
    bool ControllaCampi();
    bool SalvaTestata();
    bool SalvaDocumento(bool insert);
    void tipoCampoChanged();
    void tipoComClicked();
    void subjectChanged();
    void checkVat();
    void checkFiscalCode();
    void refreshAll();
    TDataSet* current() const;
    QString headerValue(const QString& field) const;
    bool mayClose();

    TDMClientiFornitori* m_dm;
    QString m_caption, m_user, m_rights, m_mode;
    QString m_insertedKey;
    QHash<QString, QWidget*> m_header; // field -> control
    bool m_loading = false;
    bool m_closeConfirmed = false;
};

} // namespace corvan::invoices
