#pragma once
// TFormAttiPr (ATTIPROPR): the register of property deeds. The list page ("VISTE") narrows the deeds
// by a tree of locations or of parties and four search fields; the card shows one deed ("RICERCA"),
// enters a new one ("INSERIMENTO") or changes one under its lock ("MODIFICA"), with its parties
// (each under its own lock), its location, its act and its registration and transcription. Every
// write is a stored function of "PkInventTabBase"; the card prints through "pkInventStampe".

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "core/table/Permissions.h"
#include "inventory/common/RegisterFrame.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;
class QWidget;

namespace corvan::report {
class Document;
}

namespace corvan::inventory {

class TFormAttiPr : public TRegister<TFormAttiPr> {
    Q_OBJECT
public:
    // A deed as an asset's card names it: "N° " number " del " date " Tipo : " type " Oggetto : " subject,
    // in the session's language; empty for no key or a deed not found.
    static QString DescrizioneAtto(const QString& idAttoPropr);

    // ShowForm is the menu's entry (ATTIPROPR).
    TFormAttiPr(const QString& caption, const QString& user, const QString& rights, QWidget* parent = nullptr);
    ~TFormAttiPr() override;

    // The party dialog in a mode (its modal result, 1 saved) and the details dialog: set by the
    // register's folder, replaced by tests.
    using PartyDialog = std::function<int(TFormAttiPr&, const QString& mode)>;
    static void SetPartyDialogs(PartyDialog party, std::function<void(TFormAttiPr&)> details);

    // The data set the list shows (all deeds, by location, by party).
    TCVOraQuery* Lista() const;
    // The current deed's key as the card works on it.
    QString ChiaveAtto() const;
    TDMInventario* Inventario() const { return m_inv.get(); }

    bool ImpostaModo(const QString& mode);
    void ApplicaAlbero();
    void ApplicaRicerca();
    void Aggiorna();
    void Ricerche() override;
    void Inserimento() override;
    void Modifica() override;
    bool Conferma() override;
    void Abbandona() override;
    void Cancella() override;
    void CalcolaNumero();
    void CalcolaProgressivo();
    void RiempiAttore();
    void InserisciAttore();
    void ModificaAttore();
    void CancellaAttore();
    void DettagliAttore();
    void LocalizzazioneEsistente();
    void CancellaLocalizzazione();
    // The deed card's document ('0' Italian, '1' German); null after a message.
    std::shared_ptr<report::Document> StampaScheda(QChar language);
    // The print button: the card in the session's language, to the preview (or to the tests' output).
    std::shared_ptr<report::Document> Stampa();

    // list page
    QStackedWidget* Pages = nullptr;
    QTabWidget* PCAlberi = nullptr;
    QTreeWidget *TreeLocaliz = nullptr, *TreeAttori = nullptr;
    QPushButton *BtnViewAll = nullptr, *BtnApplicaRicerca = nullptr;
    controls::TCVEdit* EdtNumRic = nullptr;
    controls::TCVDBDateTime* EdtDataRic = nullptr;
    controls::TCVDBLookupCombo *CBTipoTransRic = nullptr, *CBTipoAttoRic = nullptr;
    controls::TCVwwDBGrid* DBGridAtti = nullptr;
    // card
    controls::TCVEdit *EdtNumAtto = nullptr, *EdtProgrInv = nullptr, *EdtProgrInvProp = nullptr, *EdtNumReg = nullptr, *EdtNumTrascr = nullptr,
                      *EdtCapReg = nullptr, *EdtCittaReg = nullptr, *EdtProvReg = nullptr, *EdtIdCittaReg = nullptr, *EdtCapTr = nullptr,
                      *EdtCittaTr = nullptr, *EdtProvTr = nullptr, *EdtIdCittaTr = nullptr, *EdtIdLocaliz = nullptr, *EdtIdAtto = nullptr;
    controls::TCVDBDateTime *EdtDataAtto = nullptr, *EdtDataReg = nullptr, *EdtDataTrascr = nullptr;
    controls::TCVDBLookupCombo *CBTipoTrans = nullptr, *CBTipoAtto = nullptr;
    controls::TCVMemo *MOggetto = nullptr, *MNotaio = nullptr, *MDesAtto = nullptr;
    QPushButton *BtnCalcNum = nullptr, *BtnCalcProgr = nullptr, *LblAtto = nullptr, *BtnClearAtto = nullptr, *LblComuneReg = nullptr,
                *LblComuneTr = nullptr;
    QTreeWidget* TreeAttoriAtto = nullptr;
    QLabel *LblDenom = nullptr, *LblTel = nullptr, *LblCell = nullptr, *LblFax = nullptr, *LblPIva = nullptr, *LblCodFisc = nullptr,
           *LblEMail = nullptr, *LblIndirizzo = nullptr, *LblCapRes = nullptr, *LblCittaRes = nullptr, *LblProvRes = nullptr, *LblAttivoPass = nullptr;
    QLabel *LblLocaliz = nullptr, *LblCapLoc = nullptr, *LblCittaLoc = nullptr, *LblProvLoc = nullptr;
    QPushButton *BtnDettagli = nullptr, *BtnInsAttore = nullptr, *BtnModAttore = nullptr, *BtnDelAttore = nullptr;
    QPushButton *BtnInsLoc = nullptr, *BtnModLoc = nullptr, *BtnDelLoc = nullptr, *BtnEsistLoc = nullptr;
    // commands
    QPushButton *BtnStampa = nullptr, *BtnAttori = nullptr, *BtnAggiorna = nullptr;

    // the deeds with their type, the current deed's parties, the location list, the types
    TCVOraQuery *PIAttiPr = nullptr, *PIAttori = nullptr, *PIAttiPrAttori = nullptr, *PILocalizzaz = nullptr, *PITipiTrans = nullptr,
                *PITipiAttoPr = nullptr;
    TDataSource *DSAttiPr = nullptr, *DSAttori = nullptr, *DSAttiPrAttori = nullptr, *DSTipiTrans = nullptr, *DSTipiAttoPr = nullptr,
                *DSLocalizzaz = nullptr;

protected:
    TCVOraQuery* navigationList() const override { return Lista(); }
    void followList() override { if (m_mode == ModeRicerca)
            caricaScheda(); }
    void afterMove() override { abilita(); }
    void retranslateUi() override;

private:
    void buildList();
    void buildCard();
    void abilita();
    void riempiAlberi();
    bool caricaScheda();
    void svuotaScheda();
    void riempiLocalizzazione();
    void mostraAtto();
    bool blocca();
    bool bloccaAttore();
    void rilasciaAttore();
    bool chiediAbbandono() override;
    bool localizzazioneDaRicerca();
    void dopoLocalizzazione(bool confirmed);
    QStringList valori() const;

    QString m_inserted; // the key of the deed inserted last
    std::unique_ptr<TDMStampeInv> m_prints;
    std::unique_ptr<TDMInventario> m_inv;
    std::unique_ptr<TDMVwPatrimonio> m_vw;
};

// ATTIPROPR for the menu.
void RegisterDeedsForms();

} // namespace corvan::inventory
