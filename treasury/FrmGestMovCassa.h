#pragma once
// TFormGestMovCassa: the recording of what the treasurer paid on the payment orders (TFormGestPagS,
// menu PAGAMENTI) or collected on the collection orders (TFormGestIncE, menu INCASSI) of the working
// year, once they were printed and handed over in a treasury list. Page "Gestione" records the
// movements of a range of orders (by number or by order date) at the date given or at the list's date,
// and cancels those of a range of numbers; page "Dettaglio" lists the year's listed order details with
// what was recorded on them, searched by state, numbers, order dates and movement dates, and opens the
// single movements of a detail (TFormDlgMovCassa) on a double click.

#include "treasury/CashFormKind.h"

#include "core/table/Permissions.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QVariant>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVDBDateTime;
class TCVEdit;
class TCVMemo;
class TCVRadioGroup;
class TCVStatusBar;
class TCVwwDBGrid;
}
namespace forms {
class TFrmFramLang;
}
}

namespace corvan::treasury {

class TFormGestMovCassa : public QDialog {
    Q_OBJECT
public:
    TFormGestMovCassa(const CashFormKind& kind, QWidget* parent = nullptr);
    ~TFormGestMovCassa() override;

    // The open procedures' work: the form of the kind, modally.
    static void ShowForm(const CashFormKind& kind, const QString& caption, const QString& user, const QString& rights);

    const CashFormKind& Kind() const { return m_kind; }

    // The open procedure's work: the caption, the rights and the user in the status bar.
    void Setup(const QString& caption, const QString& user, const QString& rights);
    // The year of the working date, the queries opened on it, page "Gestione", every list shown.
    void FormShow();
    QString Year() const { return m_year; }

    // --- page "Gestione"
    // "NUM" (by number) or "DTA" (by order date): enables that pair, disables the other (keeping it).
    void ApplySelectionMode();
    bool EseguiInserimento();
    bool EseguiCancellazione();

    // --- page "Dettaglio"
    // The condition of the search's ranges (its values bound to the grid's query), then the state's.
    QString CondizioneRicerca();
    void ApplicaRicerca();
    void VisualizzaTutti(bool down);
    // The sums of the movements and of the details over every row of the grid.
    void AggiornaTotali();
    // The movements of the current detail (the double click on a row that is not annulled).
    bool ApriDettaglio();
    // Shows or hides the movements of the current row under the grid.
    void EspandiRiga();

    // Tests run the form through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormGestMovCassa&)>;
    static Driver SetDriver(Driver driver);
    // Shows the form modally (or through the driver); used by the open procedures.
    int Run();

    QTabWidget* PageControl = nullptr;
    QWidget *TabGestione = nullptr, *TabDettaglio = nullptr;
    QLabel *LblEsercizio = nullptr, *LblElaborazione = nullptr;
    controls::TCVRadioGroup* RGTipoSel = nullptr;
    QPushButton *LblDaNumero = nullptr, *LblANumero = nullptr, *LblCancDaNumero = nullptr, *LblCancANumero = nullptr, *LblRicDa = nullptr,
                *LblRicA = nullptr;
    QLabel *LblDal = nullptr, *LblAl = nullptr;
    controls::TCVEdit *EdtDaNumero = nullptr, *EdtANumero = nullptr, *EdtCancDaNumero = nullptr, *EdtCancANumero = nullptr,
                      *EdtRicDa = nullptr, *EdtRicA = nullptr;
    controls::TCVDBDateTime *DtpDal = nullptr, *DtpAl = nullptr, *DtpPagatiIl = nullptr, *DtpRicDal = nullptr, *DtpRicAl = nullptr,
                            *DtpMovDal = nullptr, *DtpMovAl = nullptr;
    controls::TCVMemo* MemoOggetto = nullptr;
    QPushButton *BtnEseguiIns = nullptr, *BtnEseguiCanc = nullptr, *BtnApplicaRicerca = nullptr;
    QToolButton* BtnVisualizzaTutti = nullptr;
    controls::TCVRadioGroup* RGStato = nullptr;
    controls::TCVwwDBGrid *DBGrid = nullptr, *DBGridMov = nullptr;
    QLabel *LblTotMovimenti = nullptr, *LblTotImporti = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction *ActHtml = nullptr, *ActExcel = nullptr;
    QToolBar* ToolBar = nullptr;
    QAction *BtnEsci = nullptr, *BtnAiuto = nullptr;
    forms::TFrmFramLang* FrmFramLang1 = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

    // The form's queries: the listed orders of the year (look-ups), the details of the grid, the
    // movements of the current detail.
    TCVOraQuery *QOrdini = nullptr, *QDettagli = nullptr, *QMovimenti = nullptr;
    TDataSource *DSOrdini = nullptr, *DSDettagli = nullptr, *DSMovimenti = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QString text(const char* source) const;
    QWidget* buildGestione();
    QWidget* buildDettaglio();
    void lookUp(controls::TCVEdit* edit);
    void numberError();
    bool allowed(bool right);
    void refreshAfterBulk();
    // Opens the grid's query on the year with the condition, its search values bound.
    void applyFilter(const QString& condition);
    QString columnTitle(const char* field) const;

    const CashFormKind& m_kind;
    QString m_caption, m_user, m_rights, m_year;
    table::TRights m_granted;
    QList<QPair<QString, QVariant>> m_searchParams;
    bool m_shown = false, m_closed = false;
};

} // namespace corvan::treasury
