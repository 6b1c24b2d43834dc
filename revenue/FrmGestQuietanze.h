#pragma once
// TFormGestQuietanze (GESTQUIET): the regularisation of the treasurer's receipts. A tree lists the
// receipts of a year; each receipt is tied by link lines to chapters, assessments, assessment details,
// sale invoices or one manual line, edited under the receipt's lock; bulk commands work on the
// receipts selected, named to the server by the session's marks: the debtor of many receipts, a chapter
// for many, manual posting, deletion and the generation of one collection order per receipt. Every
// write is a call of pkRilevRegolTes; posted receipts never change and are never selected.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantHash>
#include <functional>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace corvan {
namespace budget {
class TFramCapArt;
}
namespace creditors {
class TFramCredDeb;
}
}

namespace corvan::revenue {

class TDMGestEntrata;
class TDMQuietanze;

class TFormGestQuietanze : public QDialog {
    Q_OBJECT
public:
    enum Page { PageMovimento = 0, PageCapitoli, PageAccertamenti, PageDettAcc, PageIncassoMan, PageFatture, PageRevCollegate };

    explicit TFormGestQuietanze(QWidget* parent = nullptr);
    ~TFormGestQuietanze() override;

    static int ShowForm(const QString& caption, const QString& user, const QString& rights);
    // Tests run the form through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormGestQuietanze&)>;
    static Driver SetDriver(Driver driver);

    void Setup(TDMQuietanze* data, TDMGestEntrata* revenue, const QString& caption, const QString& user, const QString& rights);
    void FormShow();

    // --- state
    QString Mode() const { return m_mode; }
    bool ImpostaModo(const QString& mode);
    void AggiornaPulsanti();
    void CaricaPagine();
    int ActivePage() const;
    // The receipts selected in the tree, in list order (ids).
    QStringList Selezionate() const;
    void PulisciSelezione();
    // The search condition of the fields filled, with the values it binds.
    QString CondizioneRicerca(QVariantHash& values) const;

    // --- commands
    void DBLKEserChange();
    void CBOrdineEChange();
    void BtnEsclContabClick();
    void BtnSelTuttiClick();
    void BtnApplicaRicercaClick();
    void BtnInserimentoClick();
    void BtnModificaClick();
    bool BtnConfermaClick();
    void BtnAbbandonaClick();
    void BtnCancellaClick();
    void BtnModMultDebClick();
    void BtnContabManualeClick();
    void BtnCollegaCapClick();
    void BtnCancQuietClick();
    void BtnGeneraRevClick();
    void BtnLeggendaClick();
    void BtnStampaClick();
    void BtnAnagrDebClick();
    void BtnAggiornaClick();
    void RGTipoChange();
    void BtnApplicaRicercaDettClick();
    bool BtnCollegaClick();
    bool BtnScollegaClick();
    void LblNumAccClick();
    void BtnEliminaSelClick();
    void LblFatturaClick();
    void LblCodGestClick(int page);
    void LblDestClick(int page);
    void CapitoloChange(int page);

    // --- widgets
    controls::TCVDBLookupCombo* DBLKEser = nullptr;
    QComboBox* CBOrdineE = nullptr;
    QPushButton *BtnSelTutti = nullptr, *BtnEsclContab = nullptr, *BtnApplicaRicerca = nullptr;
    QGroupBox* GbRicerca = nullptr;
    controls::TCVEdit *EdtNumQuiet = nullptr, *EdtOggetto = nullptr, *EdtDenominazione = nullptr;
    controls::TCVCurrencyEdit* EdtImporto = nullptr;
    creditors::TFramCredDeb* FramCredDebRic = nullptr;
    controls::TCVDBTreeView* DBTreeRevCont = nullptr;
    QLabel* LblQuietanza = nullptr;
    QTabWidget* PageControl = nullptr;

    // page 0
    QHash<QString, QLabel*> Campi; // receipt fields by column name
    QLabel* LblContabilizzato = nullptr;

    // the edits of a link page
    struct LinkEdits {
        controls::TCVMemo* Oggetto = nullptr;
        controls::TCVEdit* Cdc = nullptr;
        controls::TCVDBLookupCombo* CdcCombo = nullptr;
        controls::TCVCurrencyEdit* Importo = nullptr;
        QPushButton *LblCodGest = nullptr, *LblDest = nullptr;
        QLabel *CodGest = nullptr, *Dest = nullptr;
        controls::TCVwwDBGrid* Grid = nullptr;
        QString CodGestValue, IdDest, ImpDest;
    };
    LinkEdits Edits[PageRevCollegate + 1];

    budget::TFramCapArt *FramCapArt1 = nullptr, *FramCapArt5 = nullptr;
    // page 2
    QPushButton *LblNumAcc = nullptr, *BtnEliminaSel = nullptr;
    controls::TCVEdit* EdtIdAcc = nullptr;
    QLabel *LblAccEser = nullptr, *LblAccNum = nullptr, *LblAccData = nullptr, *LblAccImpIni = nullptr, *LblAccDes = nullptr;
    QString ChapterAcc, ImpDestAcc, DispDestAcc;
    // page 3
    controls::TCVRadioGroup* RGTipo = nullptr;
    controls::TCVEdit *EdtEserDett = nullptr, *EdtNumAccDett = nullptr;
    QPushButton *BtnApplicaRicercaDett = nullptr, *BtnCollega = nullptr, *BtnScollega = nullptr;
    // page 5
    QPushButton* LblFattura = nullptr;
    controls::TCVEdit *EdtNumFat = nullptr, *EdtIdFatt = nullptr;
    QLabel *LblDtaFat = nullptr, *LblDesSez = nullptr;
    controls::TCVCurrencyEdit *EdtImpFatt = nullptr, *EdtDaPagare = nullptr;
    // page 6
    controls::TCVwwDBGrid* GridRevCollegate = nullptr;

    QPushButton *BtnInserimento = nullptr, *BtnModifica = nullptr, *BtnCancella = nullptr, *BtnAbbandona = nullptr, *BtnConferma = nullptr,
                *BtnModMultDeb = nullptr, *BtnContabManuale = nullptr, *BtnCollegaCap = nullptr, *BtnCancQuiet = nullptr,
                *BtnAnagrDeb = nullptr, *BtnGeneraRev = nullptr, *BtnLeggenda = nullptr, *BtnStampa = nullptr, *BtnAggiorna = nullptr,
                *BtnEsci = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

    void done(int result) override;
    void reject() override;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    void buildUi();
    void buildPages();
    LinkEdits& linkBlock(int page, QWidget* parent, QGridLayout* grid, int row);
    void connectCommands();
    TCVOraQuery* pageQuery(int page) const;
    TCVOraQuery* currentPageQuery() const { return pageQuery(m_queryPage); }
    void paginaCambiata();
    void svuotaPagina(int page);
    void caricaMovimento();
    void caricaLink(int page);
    void caricaAccertamento(const QString& idAcc);
    void caricaFattura();
    void caricaDettaglio();
    void mostraDest(int page);
    void mostraCodGest(int page, const QString& description);
    void codGestCapitolo(int page, const QString& idCapitolo);
    bool controllaCampi(int page);
    QStringList argomentiLinea(int page) const;
    bool lock();
    void release();
    bool marcaSelezionate();
    bool deseleziona();
    void attachTree(bool on);
    void withDetailsClosed(const std::function<void()>& change);
    void refreshList();
    void refreshAll();
    // Refreshes the list; warns when others changed how many receipts it holds.
    void refreshAndCompare();
    void escludiContabilizzate();
    bool call(const char* function, QStringList args);
    QString receiptId() const;
    bool receiptPosted() const;
    bool hasRight(int position) const;
    void closeData();

    TDMQuietanze* m_data = nullptr;
    TDMGestEntrata* m_revenue = nullptr;
    QString m_caption, m_user, m_rights;
    QString m_mode = QStringLiteral("RICERCA");
    QString m_baseSql;
    QString m_lockedId;
    int m_queryPage = PageMovimento;
    int m_editPage = PageMovimento;
    bool m_closed = false;
    bool m_loading = false;
};

void RegisterReceiptForms();

} // namespace corvan::revenue
