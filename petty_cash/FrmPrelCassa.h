#pragma once
// TFormPrelCassa (GESTFONDOEC): the draws ("Prelievi") and deposits ("Versamenti") of a year, each
// from an order line chosen in the order search or with a typed amount, kept through pkGestCassaEcon
// under the movement's lock; their shares over the spending boxes through the split dialog. Whether
// an amount exceeds what the order line offers is the server's to say.

#include "core/table/FormTable.h"

class QComboBox;
class QLabel;
class QStackedWidget;
class QTabBar;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVCurrencyEdit;
class TCVEdit;
class TCVDBTreeView;
class TCVwwDBGrid;
}
}

namespace corvan::petty_cash {

class TDMEconomato;

class TFormPrelCassa : public table::TFormTable {
    Q_OBJECT
public:
    explicit TFormPrelCassa(TDMEconomato* dm, QWidget* parent = nullptr);
    ~TFormPrelCassa() override;
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);

    void Open();
    // "S" the draws page, "E" the deposits page; refused outside "RICERCA".
    bool SetSide(const QString& app);
    QString Side() const { return m_app; }
    // The year list's choice: the movements of that year.
    void SetYear(const QString& year);
    QString Year() const;

    // The widgets of one page.
    struct Page {
        QComboBox* CBTipo = nullptr; // from an order, with a typed amount
        controls::TCVEdit* EdtDataPrel = nullptr;
        controls::TCVCurrencyEdit* EdtImpPrel = nullptr;
        QPushButton* LblLkp = nullptr; // "Mandato n°", "Reversale n°": the order search
        QLabel *LblNumero = nullptr, *LblData = nullptr, *LblImporto = nullptr, *LblOggetto = nullptr, *LblIdSogg = nullptr, *LblSoggetto = nullptr,
               *LblAtto = nullptr, *LblDisp = nullptr, *LblTotale = nullptr;
        // the movement's shares over the boxes, one node each
        controls::TCVDBTreeView* DBTreeCasse = nullptr;
        QPushButton *BtnIns = nullptr, *BtnUpd = nullptr, *BtnDel = nullptr;
    };
    Page Prel, Vers;
    Page& Current() { return m_app == QLatin1String("E") ? Vers : Prel; }
    QTabBar* PageControl = nullptr;
    QComboBox* DBLKEser = nullptr;

    // The order search of the page; its line held and shown.
    bool CercaOrdine();
    // The type list changed: the page cleared.
    void TipoChanged();
    // The shares: linked or changed through the split dialog, removed at once, each step under the
    // movement's lock, given back after.
    bool CollegaCassa();
    bool ModificaQuota();
    bool CancellaQuota();

    void LoadRecord() override;
    void Inserimento() override;
    void ClearEdits() override;
    bool Esci() override;
    QStringList InsArgs() const override;
    QStringList UpdArgs() const override;

protected:
    bool OwnChecks() override;
    void UpdateControls() override;
    void AfterInsert(const QStringList& args) override;
    void retranslateUi() override;
    void reject() override;

private:
    void buildPage(Page& p, QWidget* parent, bool revenue);
    void fillYears();
    void openMovements();
    void openShares();
    void showTotal();
    QStringList values() const;
    TCVOraQuery* movements() const;
    TCVOraQuery* shares() const;
    bool shareStep(const QString& mode);

    TDMEconomato* m_dm;
    QString m_app = QStringLiteral("S");
    QStackedWidget* m_pages = nullptr;
    // the order line held by each page: id and line number
    QString m_order[2], m_line[2];
    bool m_closing = false;
};

} // namespace corvan::petty_cash
