#pragma once
// TFrameDettImp: the detail rows (imputations, one per creditor or debtor) of the movement a wizard
// is building or using: the tree of its details (TDMGestSpese.CFDettImp for a commitment, the data
// set the host gives for an assessment) and the editor of one row, in the modes "RICERCA",
// "INSERIMENTO" and "MODIFICA". It writes through the side's Ins, Alert with Upd, and Del of the
// detail (fnCfDettImp... or fnCfDettAcc...), under the movement's lock that the wizard holds, and
// reads the movement's availability and refreshes its totals through the budget panel the host
// gives. A refused write keeps what was typed and the mode. The commitment, liquidation and
// assessment wizards host it; the host says what a new row starts from and which centre restricts
// the acts.

#include "movements/MovementFwd.h"

#include <QString>
#include <QWidget>
#include <functional>

namespace corvan::expenditure {

class TFrameDettImp : public QWidget {
    Q_OBJECT
public:
    // The commitment wizard shows "- Da mandare :" DISPMAND on each node; the liquidation wizard
    // "- Da liquidare :" DISPLIQ, and the calculator beside the amount; the assessment wizard and the
    // collection-order wizard edit the debtors of an assessment ("- Da riscuotere : " DISPREV). In the
    // collection-order wizard "C.d.R.", "Resp." and "C.d.C." open their look-ups; in the assessment
    // wizard none does, in the commitment wizards only "C.d.C.".
    enum class Host { CommitmentWizard, LiquidationWizard, AssessmentWizard, CollectionOrderWizard };

    // What "Inserimento" proposes besides the working date and the commitment's availability.
    struct Defaults {
        QString idAtto;  // its change fills the act text, subject and manager from the act
        QString oggetto; // then the subject
        QString numCdr;  // then the centre
        QString codResp; // and the manager
    };

    explicit TFrameDettImp(Host host = Host::CommitmentWizard, QWidget* parent = nullptr);
    ~TFrameDettImp() override;

    Host FrameHost() const { return m_host; }

    // --- what the host sets
    void SetPanel(movements::TBudgetPanel* panel);
    movements::TBudgetPanel* Panel() const { return m_panel; }
    // The details listed and edited (an assessment's: TDMGestEntrata.CFDettAcc); a commitment's
    // details are TDMGestSpese's when none is given.
    void SetDetails(TDataSet* details, TDataSource* source);
    // The movement whose details are edited, and its chapter (cost-centre figures).
    void SetMovement(const QString& idMov, const QString& idCapitolo);
    void SetCommitment(const QString& idImp, const QString& idCapitolo) { SetMovement(idImp, idCapitolo); }
    const QString& IdImp() const { return m_idImp; }
    // Asked by "Inserimento".
    void SetDefaults(std::function<Defaults()> defaults) { m_defaults = std::move(defaults); }
    // The centre that restricts the acts offered by "Atto" (none: every act).
    void SetActCentre(std::function<QString()> centre) { m_actCentre = std::move(centre); }
    // The control that takes the focus before "Conferma" checks (so pending edits are taken).
    void SetConfirmFocus(QWidget* widget) { m_confirmFocus = widget; }
    // Caption, user and rights with which "BtnDebCred" opens the creditor register.
    void SetRegisterCaller(const QString& caption, const QString& user, const QString& rights);
    void SetProc(TCVStoredProc* proc) { m_proc = proc; }

    // --- opening and closing: the subject frame for creditors (debtors), the tree over the details
    void Open();
    void Close();
    // Restricts the cost centres to the chapter's (ImpostaCentriCostoCapitolo) and offers the
    // panel's "Centri di Costo" page only when it has some; the cost centre shown is kept.
    bool ApplyChapterCostCentres(const QString& idCapitolo);

    // --- state
    const QString& Mode() const { return m_mode; }
    void SetMode(const QString& mode);
    const QString& NumDettImp() const { return m_numDett; }
    bool HasDetails() const;

    // --- the editor
    // Empties the edits, the detail number and the cost-centre figures.
    void Svuota();
    // Fills the edits from the current row of CFDettImp (emptied when there is none).
    void CaricaDaDettaglio();
    void UpdateControls();

    // --- buttons and links
    void BtnInsImpClick();
    void BtnUpdImpClick();
    void BtnDelImpClick();
    void BtnAnnullaImpClick();
    bool BtnConfermaImpClick();
    void LAttoImpImpClick();
    void LkCdCClick();
    void LkCentroClick();
    void LblLkRespClick();
    void BtnDebCredClick();
    void BtnDettagliCredDeb2Click();

    // --- controls (object names as the layout names them)
    controls::TCVDBTreeView* DBTreeDeb = nullptr;
    QLabel *LDataImpImp = nullptr, *LImportoImpImp = nullptr, *LAttoImpImp = nullptr, *LOggettoImpImp = nullptr;
    controls::TCVDBDateTime* EdtDataImpImp = nullptr;
    controls::TCVCurrencyEdit* EdtImportoImpImp = nullptr;
    controls::TCVCalcButton* Calc = nullptr;
    controls::TCVMemo *EdtAttoImpImp = nullptr, *MOggettoImpImp = nullptr;
    controls::TCVEdit* EdtIdAttoImpImp = nullptr;
    QLabel *LkCentro = nullptr, *LblLkResp = nullptr, *LkCdC = nullptr;
    controls::TCVEdit *EdtLkCdr = nullptr, *EdtLkResp = nullptr, *EdtLkCdc = nullptr;
    controls::TCVDBLookupCombo *EdtCDRImpImp = nullptr, *EdtRespImpImp = nullptr, *EdtCDCImpImp = nullptr;
    creditors::TFramCredDeb* FramCredDebNewImp = nullptr;
    QPushButton *BtnDebCred = nullptr, *BtnDettagliCredDeb2 = nullptr;
    QGroupBox* GBFLAut = nullptr;
    QCheckBox *CBFlAut = nullptr, *CBFLAutSc = nullptr;
    QPushButton *btnInsImp = nullptr, *BtnUpdImp = nullptr, *BtnDelImp = nullptr, *btnAnnullaImp = nullptr, *btnConfermaImp = nullptr;

signals:
    // The detail mode changed.
    void modeChanged(const QString& mode);
    // A detail row was written or deleted (the list and the totals were read again).
    void detailsChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void setCentre(const QString& numCdr);
    void setManager(const QString& codResp);
    void setCostCentre(const QString& codCdc);
    void actChanged();
    void costCentreChanged();
    // the captions of the mandatory fields left empty or wrong, in the order of the form
    QStringList missingFields();
    QString codCdr();
    void bindTree();
    TCVStoredProc* proc() const;
    TDataSet* details() const;
    bool assessment() const { return m_host == Host::AssessmentWizard || m_host == Host::CollectionOrderWizard; }
    bool collectionOrder() const { return m_host == Host::CollectionOrderWizard; }
    // The general look-up of a code edit over `source`, its value going back to the edit.
    void lookUp(QWidget* link, controls::TCVEdit* edit, TDataSource* source, const char* field, const char* direction);

    Host m_host;
    movements::TBudgetPanel* m_panel = nullptr;
    TDataSet* m_details = nullptr;
    TDataSource* m_detailsSource = nullptr;
    TCVStoredProc* m_proc = nullptr;
    QString m_idImp, m_idCapitolo;
    QString m_mode;
    QString m_numDett;
    std::function<Defaults()> m_defaults;
    std::function<QString()> m_actCentre;
    QWidget* m_confirmFocus = nullptr;
    QString m_caption, m_user, m_rights;
    bool m_syncing = false;
    bool m_loading = false;
};

} // namespace corvan::expenditure
