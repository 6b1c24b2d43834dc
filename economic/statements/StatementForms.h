#pragma once
// The three statement forms, wizards of three pages (choice, correction, print): the conto economico
// (CONECON) of a year, of the body or of one own cost centre, corrected one account at a time under
// the account's lock; the conto del patrimonio (CONPATRI), its six amounts corrected the same way; the
// reconciliation statement (PROSCON) of a year and side, locked whole from the correction page until
// the form goes back to the choice or closes. Each rebuilds or re-reads its print rows, previews and
// prints the statement and its cover, exports its grid and writes its XML certificate.
//
// A year up to the last closed final account (ESERCONSCHIUSO) is approved: shown so and never changed.
// Every lock the form took is released when it leaves the correction, whatever closes it.

#include "print/PrintWizard.h"
#include "print/XmlCertificate.h"
#include "platform/report/Document.h"

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QToolBar;
class QMenu;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVCurrencyEdit;
class TCVDBLookupCombo;
class TCVEdit;
class TCVMemo;
class TCVRadioGroup;
class TCVStatusBar;
class TCVwwDBGrid;
}
}

namespace corvan::economic {

class TDMEconomica;

class TFormStatement : public print::TPrintWizard {
    Q_OBJECT
public:
    enum class Kind { ContoEconomico, ContoPatrimonio, Conciliazione };
    using Driver = std::function<void(TFormStatement&)>;
    static Driver SetDriver(Driver driver);

    TFormStatement(Kind kind, TDMEconomica* dm, const QString& caption, const QString& user, const QString& rights, QWidget* parent = nullptr);
    ~TFormStatement() override;

    Kind FormKind() const { return m_kind; }
    void FormShow() override;
    void BtnNextClick() override;
    void BtnPriorClick() override;
    void BtnAnnullaClick() override;
    void BtnFineClick();
    void BtnModificaClick();
    void BtnConfermaModClick();
    void BtnAnnullaModClick();
    void BtnAzzeraImportiClick();
    void ChkCdcClick();

    // "RICERCA" or "MODIFICA"
    const QString& State() const { return m_state; }
    // The year is not after the last closed final account.
    bool Approved() const;
    // The rights hold Modifica: corrections and resets are allowed.
    bool CanChange() const;
    QString Year() const;
    QString Centre() const;
    QString Side() const;

    // The statement's print, and its cover; null after a message.
    std::shared_ptr<report::Document> StatementDocument();
    std::shared_ptr<report::Document> CoverDocument();
    bool Anteprima();
    bool Stampa();
    bool StampaCopertina();
    // "Html", "Excel", "Testo" of the correction grid: the file written, empty after a message.
    QString Export(const QString& kind);

    bool AnteprimaXml();
    bool SalvaXml();
    bool ValidaXml();
    print::XmlCertificate Certificate() const;
    // Closing gives back every lock the form holds, whatever closed it.
    void done(int result) override;

    QWidget *TS1 = nullptr, *TS2 = nullptr, *TS3 = nullptr;
    controls::TCVDBLookupCombo* EdtAnno = nullptr;
    QCheckBox* ChkCdc = nullptr;
    controls::TCVEdit* EdtCodCdC = nullptr;
    controls::TCVDBLookupCombo* LkDesCdC = nullptr;
    controls::TCVRadioGroup* RGApp = nullptr;
    QLabel *LblAnno2 = nullptr, *LblAnno = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;
    controls::TCVwwDBGrid *AccountsGrid = nullptr, *wwDBGrid2 = nullptr;
    controls::TCVEdit *EdtMastroRic = nullptr, *EdtContoRic = nullptr;
    // the edit box: the amounts in the order the update sends them; the reconciliation's texts
    QList<controls::TCVCurrencyEdit*> Amounts;
    controls::TCVEdit *EdtRifCE = nullptr, *EdtRifCPAttivo = nullptr, *EdtRifCPPassivo = nullptr;
    controls::TCVMemo* MNote = nullptr;
    QLabel* LblDescrizione = nullptr;
    QPushButton *BtnModifica = nullptr, *BtnAnnullaMod = nullptr, *BtnConfermaMod = nullptr, *BtnFine = nullptr;
    QToolBar *ToolBarXml = nullptr, *ToolBarPrint = nullptr;
    QAction *BtnAnteprimaXml = nullptr, *BrtnSalvaXml = nullptr, *BtnValidaXml = nullptr, *BtnAzzeraImporti = nullptr, *SBtnAnteprima = nullptr,
            *SBtnStampa = nullptr, *Stampacopertina1 = nullptr;
    TCVOraQuery *Accounts = nullptr, *PrintRows = nullptr;
    TDataSource *DSAccounts = nullptr, *DSPrintRows = nullptr;

protected:
    static void Run(Kind kind, const QString& caption, const QString& user, const QString& rights);
    void retranslateUi() override;
    void reject() override;

private:
    void setGridTitles();
    void goTo(QWidget* page);
    void pageEntered(QWidget* page);
    void refreshButtons();
    void setState(const QString& state);
    void loadEditBox();
    bool call(const QString& package, const QString& function, QStringList args);
    bool release();
    QStringList accountKey() const;
    // Narrows the data set to the chosen statement and opens it.
    void restrict(TCVOraQuery* q) const;
    bool askAbandon();
    void search();
    bool certificate(bool (print::TXmlCertificateWriter::*action)(const print::XmlCertificate&, const print::CoverValues&,
                                                                  const print::TXmlCertificateWriter::Build&));

    Kind m_kind;
    TDMEconomica* m_dm;
    QString m_caption, m_user, m_rights, m_state, m_closedYear;
    QList<QWidget*> m_history;
    bool m_back = false, m_locked = false, m_closing = false, m_lastToPrinter = false, m_printed = false;
    QLabel *m_title = nullptr, *m_yearLabel = nullptr;
};

// CONECON
class TFormContoEconomico : public TFormStatement {
    Q_OBJECT
public:
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
};
// CONPATRI
class TFormContoPatrimonio : public TFormStatement {
    Q_OBJECT
public:
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
};
// PROSCON
class TFormProspConciliazione : public TFormStatement {
    Q_OBJECT
public:
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
};

} // namespace corvan::economic
