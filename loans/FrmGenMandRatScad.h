#pragma once
// TFormGenMandRatScad: the wizard that turns the instalments falling due in a period into payment
// orders. The server fills the session's work rows with the quotas of the current year; the wizard
// shows those of the period, lending body and kind chosen, has the chosen ones checked against their
// commitments and, once every one is covered, has the orders generated and lists them. Going back, or
// closing, drops the work rows and the view of the orders.

#include <QDialog>
#include <QStringList>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
class TDataSource;
}

namespace corvan::controls {
class TCVDBDateTime;
class TCVDBLookupCombo;
class TCVEdit;
class TCVRadioGroup;
class TCVwwDBGrid;
}

namespace corvan::loans {

// The queries of the wizard: the session's quotas, those covered and not, the orders generated and the
// lending bodies.
class TDMGenMandRatScad : public QObject {
    Q_OBJECT
public:
    explicit TDMGenMandRatScad(TCVOraSession* session, QObject* parent = nullptr);
    TCVOraQuery* CFMovimenti = nullptr;
    TCVOraQuery* CFMovConDisp = nullptr;
    TCVOraQuery* CFMovSenzaDisp = nullptr;
    TCVOraQuery* CFMovGenerati = nullptr;
    TCVOraQuery* MUEntiMutuanti = nullptr;
    // what the current quota's details show beside its work row: chapter, management code, centre
    TCVOraQuery* CFDettQuota = nullptr;
    // the chapter of the generated order shown: year, centre, responsible, unit, economic item
    TCVOraQuery* CFCapitoloGen = nullptr;
    TDataSource *DSMovimenti = nullptr, *DSMovConDisp = nullptr, *DSMovSenzaDisp = nullptr, *DSMovGenerati = nullptr, *DSEntiMutuanti = nullptr,
                *DSDettQuota = nullptr, *DSCapitoloGen = nullptr;
};

class TFormGenMandRatScad : public QDialog {
    Q_OBJECT
public:
    // The subject and stamp-duty mode of the orders (the expenditure's confirmation dialog).
    using Confirmation = std::function<int(QString& subject, QString& second, QString& stamp, QString& destination, const QString& kind)>;
    static void SetConfirmation(Confirmation confirm);

    TFormGenMandRatScad(TDMGenMandRatScad* dm, const QString& caption, QWidget* parent = nullptr);
    ~TFormGenMandRatScad() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Open();

    bool Avanti();
    void Indietro();
    void SelezionaTutti(bool on);
    bool ControlloDisponibilita();
    void AnnullaControllo();
    bool GeneraMandati();
    int Page() const;
    bool CheckPassed() const { return m_checked; }
    // The work rows of the quotas chosen in the tree.
    QStringList Chosen() const;
    void Choose(const QStringList& ids);

    controls::TCVDBDateTime *EdtDal = nullptr, *EdtAl = nullptr;
    controls::TCVEdit* EdtEnte = nullptr;
    controls::TCVDBLookupCombo* CBEnte = nullptr;
    controls::TCVRadioGroup* RGTipo = nullptr;
    QStackedWidget* Pages = nullptr;
    QLabel* LblPeriodo = nullptr;
    QTreeWidget* DBTreeMand = nullptr;
    QTreeWidget* DBTreeGen = nullptr;
    controls::TCVwwDBGrid *DBGMandCDisp = nullptr, *DBGMandSDisp = nullptr;
    // the current quota's details, by line: chapter, year, centre, responsible, UEB, item, commitment,
    // order, creditor, lending body, management code, cost centre
    enum Detail { DetCap, DetEser, DetCdr, DetResp, DetUeb, DetVoce, DetImp, DetMand, DetCred, DetEnte, DetCodGest, DetCdc, DetDest, DetailCount };
    QLabel* Det[DetailCount] = {};
    // the generated order current in its tree: " Dati del mandato " and " Dati del capitolo "
    enum OrderDetail { OrdImporto, OrdOggetto, OrdCdr, OrdResp, OrdCapitolo, OrdCred, OrdCodGest, OrderDetailCount };
    enum ChapterDetail { CapEser, CapCdr, CapResp, CapUeb, CapVoce, ChapterDetailCount };
    QLabel* Ord[OrderDetailCount] = {};
    QLabel* CapGen[ChapterDetailCount] = {};
    // The data of the order current in the tree of the generated orders, and of its chapter.
    void MostraMandato();
    QPushButton* BtnCodGest = nullptr;
    // "Cod. Gestionale": the current quota's management code chosen and written into its work row.
    bool CodiceGestionale();
    // The details of the quota current in the tree.
    void MostraDettagli();
    QPushButton *BtnAvanti = nullptr, *BtnIndietro = nullptr, *BtnFine = nullptr, *BtnAnnulla = nullptr, *BtnSelTutti = nullptr,
                *BtnControllo = nullptr, *BtnGenera = nullptr, *BtnAnnullaControllo = nullptr;

protected:
    void retranslateUi();
    void done(int result) override;

private:
    bool fill();
    void showQuotas();
    void showOrders();
    void setButtons();
    void dropRows();
    void dropView();
    void goTo(int page);

    TDMGenMandRatScad* m_dm;
    QString m_caption;
    std::vector<int> m_stack;
    bool m_checked = false, m_closed = false;
    QString m_view;
};

} // namespace corvan::loans
