#pragma once
// TFramCapArt: the panel through which a movement form chooses one chapter of the management plan.
// The same chapter and article may stand under several UEBs and centres, so the frame leads the user
// until one row is fixed: on the page by centre through centre, manager, chapter and article, UEB;
// on the page by chapter through chapter and article, UEB, centre, manager. The hidden edit
// IdCapitolo holds the chosen IDCAPITOLO (empty while none is fixed); hosts hook its textChanged.
// A host may restrict the frame to the centre and manager of its act (FiltraPerCentroResp).
//
// Every value a user types or a host passes reaches the queries as a bound parameter; the conditions
// a host gives (FiltraCapitoli, FiltraCentri, FiltraResponsabili) are SQL of the host's own code.

#include <QString>
#include <QVariantHash>
#include <QWidget>

class QLabel;
class QPushButton;
class QTabWidget;

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
class TCVStoredProc;
class TDataSet;
class TDataSource;
namespace controls {
class TCVDBLookupCombo;
class TCVEdit;
class TCVLabel;
class TCVRadioGroup;
}
}

namespace corvan::budget {

class TFramCapArt : public QWidget {
    Q_OBJECT
public:
    TFramCapArt(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);
    ~TFramCapArt() override;

    // --- what hosts call
    void Inizializza(const QString& side, const QString& year);
    void InizializzaPerUeb(const QString& side, const QString& year, const QString& ueb);
    void ChiudiDataset();
    void ImpostaModo(const QString& mode);
    bool CapitoloValido() const;
    void FiltraPerCentroResp(const QString& centre, const QString& manager);
    void ImpostaEsercizio(const QString& year);
    void PosizionaCapitolo(const QString& id);
    QString GetCodCdr() const;
    QString GetNumCdr() const;
    QString GetCodResp() const;
    QString GetCap() const;
    void SetCap(const QString& value);
    QString GetArt() const;
    void SetArt(const QString& value);
    QString GetDesArt() const;
    TDataSource* GetDSCapitoliPeg() const { return DSCapitoliPeg; }
    void FiltraCapitoli(const QString& condition);
    void FiltraCentri(const QString& condition);
    void FiltraResponsabili(const QString& condition);
    bool NessunCapitoloPerCentro(const QString& centre, const QString& manager, bool showMessage);
    bool NessunCapitoloPerCdr(const QString& assignment, bool showMessage);
    void PulisciPagina(int page);
    void AggiornaAbilitazioni();

    // --- event handlers, bound in the layout; hosts may call them
    void PCCapitoloChange();
    void RGAppChange();
    void NumCdrChange();
    void LKCDR1Click();
    void LKResp1Click();
    void LKCapImp1Click();
    void EdtLkCentro1Change();
    void EdtLkCentro1Exit();
    void EdtCdrImp1Change();
    void EdtCdrImp1CloseUp();
    void EdtLkRespons1Change();
    void EdtLkRespons1Enter();
    void EdtLkRespons1Exit();
    void EdtRespImp1Change();
    void EdtRespImp1CloseUp();
    void EdtCapImp1Change();
    void EdtCapImp1Exit();
    void EdtArtImp1Change();
    void EdtArtImp1Exit();
    void EdtUeb1CloseUp();
    void LKCapImp2Click();
    void LKCDR2Click();
    void LkResp2Click();
    void EdtCapImp2Change();
    void EdtArtImp2Change();
    void EdtCapImp2Exit();
    void EdtUeb2Change();
    void EdtUeb2CloseUp();
    void EdtUeb2Enter();
    void EdtLkCentro2Change();
    void EdtLkCentro2Enter();
    void EdtLkCentro2Exit();
    void EdtCdrImp2Change();
    void EdtCdrImp2CloseUp();
    void EdtLkRespons2Change();
    void EdtLkRespons2Enter();
    void EdtRespImp2Change();
    void EdtRespImp2CloseUp();

    // --- state and controls
    controls::TCVRadioGroup* RGApp = nullptr;
    controls::TCVEdit* EdtUebFisso = nullptr;
    controls::TCVEdit* NumCdr = nullptr;
    controls::TCVEdit* CodResp = nullptr;
    controls::TCVEdit* IdCapitolo = nullptr;
    QTabWidget* PCCapitolo = nullptr;
    QWidget* TSCdr = nullptr;
    QWidget* TSCapitolo = nullptr;

    QPushButton* LKCDR1 = nullptr;
    controls::TCVEdit* EdtLkCentro1 = nullptr;
    controls::TCVDBLookupCombo* EdtCdrImp1 = nullptr;
    QPushButton* LKResp1 = nullptr;
    controls::TCVEdit* EdtLkRespons1 = nullptr;
    controls::TCVDBLookupCombo* EdtRespImp1 = nullptr;
    QPushButton* LKCapImp1 = nullptr;
    controls::TCVEdit* EdtCapImp1 = nullptr;
    controls::TCVEdit* EdtArtImp1 = nullptr;
    controls::TCVDBLookupCombo* EdtUeb1 = nullptr;
    controls::TCVLabel* EdtDesArtImp1 = nullptr;
    QLabel* lbUEB118_1 = nullptr;

    QPushButton* LKCapImp2 = nullptr;
    controls::TCVEdit* EdtCapImp2 = nullptr;
    controls::TCVEdit* EdtArtImp2 = nullptr;
    controls::TCVDBLookupCombo* EdtUeb2 = nullptr;
    controls::TCVLabel* EdtDesArtImp2 = nullptr;
    QPushButton* LKCDR2 = nullptr;
    controls::TCVEdit* EdtLkCentro2 = nullptr;
    controls::TCVDBLookupCombo* EdtCdrImp2 = nullptr;
    QPushButton* LkResp2 = nullptr;
    controls::TCVEdit* EdtLkRespons2 = nullptr;
    controls::TCVDBLookupCombo* EdtRespImp2 = nullptr;
    QLabel* lbUEB118_2 = nullptr;

    TCVOraQuery* CfCapitoliPeg = nullptr;
    TCVOraQuery* CFUebCap = nullptr;
    TCVOraQuery* CFUebCdr = nullptr;
    TCVOraQuery* CFCdRCap = nullptr;
    TCVOraQuery* CFRespCap = nullptr;
    TCVOraQuery* CfCentriResp = nullptr;
    TCVOraQuery* CfResponsabili = nullptr;
    TDataSource* DSCapitoliPeg = nullptr;
    TDataSource* DSUebCap = nullptr;
    TDataSource* DSUebCdr = nullptr;
    TDataSource* DSCdRCap = nullptr;
    TDataSource* DSRespCap = nullptr;
    TDataSource* DSCentriResp = nullptr;
    TDataSource* DSResponsabili = nullptr;

    // The page by centre (0) or by chapter (1) shown.
    int ActivePage() const;
    bool ActRestriction() const;

protected:
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void buildQueries();
    void ImpostaViste();
    // The chapter query's filter: year and side (with the UEB restriction), or within a centre and
    // manager as well.
    void yearSideFilter();
    void centreManagerFilter(const QString& centre, const QString& manager);
    void setChapterFilter(const QString& condition, const QVariantHash& params);
    void setBase(const QString& condition, const QVariantHash& params);
    void setListCondition(TCVOraQuery* list, const QString& design, const QString& condition);
    // The centre and manager lists of the page by chapter: for one chapter, article and UEB, or for
    // the year and side.
    void centreListsFilter(bool forChapter, const QString& flag);
    void clearChosen();
    void setChosen(const QString& id);
    bool locateChapter(const QString& id);
    void detachLists(bool detach);
    void attachChapterControls(bool attach);
    void showWarningNoChapter();
    QString uebRestriction() const;
    bool uebChosen2() const;
    bool chosenChapterMatches(const QString& cap, const QString& art) const;

    TCVOraSession* m_session = nullptr;
    TCVStoredProc* m_proc = nullptr;
    QString m_year;
    QString m_capSql;
    QString m_centriSql;
    QString m_uebCapSql;
    QString m_base;
    QVariantHash m_baseParams;
    bool m_filling = false;
    bool m_placing = false; // PosizionaCapitolo fills the page by centre
    bool m_initialised = false;
    bool m_listsDetached = false;
    int m_chapterDetached = 0;
    int m_lastPage = -1;
};

} // namespace corvan::budget
