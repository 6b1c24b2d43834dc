#pragma once
// TFormCorrVendita: the daily takings of a section of a takings register, a month at a time: one row
// per day and one amount column per rate of the section, with the day's total and the month's totals
// underneath. The month is laid out on the server in the session's own work rows CICORRISPERALIQ;
// double-clicking a day's amount at a rate opens TFormCorrDett on the single takings of that day,
// under the section's lock.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVEdit;
class TCVStatusBar;
class TCVwwDBGrid;
}
}

namespace corvan::invoices {

class TDMIva;

class TFormCorrVendita : public QDialog {
    Q_OBJECT
public:
    TFormCorrVendita(TDMIva* dm, const QString& caption, const QString& user, const QString& workDate, const QString& rights,
                     QWidget* parent = nullptr);
    ~TFormCorrVendita() override;

    // Makes TDMIva and the form, shows it modally in "RICERCA" and frees both whatever happens.
    static void ShowForm(const QString& caption, const QString& user, const QString& workDate, const QString& rights);
    // What showing does: the work rows emptied, the rates, the year's sections and months opened.
    void Open();

    // The dialog of a day's takings, run by the form; tests replace it (arguments as ShowForm's).
    using DetailRunner = std::function<void(const QStringList& args)>;
    static DetailRunner SetDetailRunner(DetailRunner runner);

    const QString& Mode() const { return m_mode; }
    bool Filled() const { return m_filled; }
    void ImpostaModo(const QString& mode);
    void Inserimento();
    void Conferma();
    void Abbandona();
    // The footer's text under a column of the rate grid (empty when none).
    QString FooterText(int column) const;
    // A double-click on the rate grid's cell of the current row in that column.
    void EditDay(int column);
    // Shows the month of the current row of the list of "Sezionali".
    void ShowListedMonth();

    TDMIva* DM() const { return m_dm; }

    QPushButton *BtnInserimento = nullptr, *BtnModifica = nullptr, *btnLookUp = nullptr, *BtnConferma = nullptr, *BtnAnnulla = nullptr,
                *BtnCancella = nullptr, *btnStampa = nullptr;
    QTabWidget* PGCSez = nullptr;
    controls::TCVwwDBGrid* DbGSez = nullptr;
    controls::TCVEdit* EdtAnno = nullptr;
    QComboBox* CBMese = nullptr;
    QPushButton* Label1 = nullptr;
    controls::TCVEdit* EdtSezIva = nullptr;
    controls::TCVEdit* DesSezIva = nullptr;
    controls::TCVwwDBGrid* DBGridAlq = nullptr;
    QTableWidget* GridFooter = nullptr;
    QMenu* PopupExport = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

    TCVOraQuery *vwFrmCiCorrisp = nullptr, *CISezionaliIVAmod = nullptr, *cisezivaaliq = nullptr, *QTotali = nullptr;
    TDataSource *DSvwFrmCiCorrisp = nullptr, *DSSezionaliIVAmod = nullptr;

protected:
    void done(int result) override;
    void changeEvent(QEvent* event) override;

private:
    void buildUi();
    void retranslateUi();
    void AbilitaControlli();
    void SvuotaTabella();
    bool CaricaCorrispettivi();
    void CostruisciGriglia();
    void showMonth();
    void clearGrid();
    void computeFooter();
    void PulisciCampi();
    void chooseSection();
    void exportGrid(int kind);

    TDMIva* m_dm;
    QString m_caption, m_user, m_rights, m_year;
    QString m_mode;
    bool m_filled = false;
    QString m_filledSection;
    QStringList m_columns; // the fields of the rate grid's columns
    bool m_pageReaction = true;
};

// TFormCorrDett: the single takings of one day, rate and section.
class TFormCorrDett : public QDialog {
    Q_OBJECT
public:
    TFormCorrDett(const QString& caption, const QString& user, const QString& rate, const QString& section, const QString& date,
                  const QString& rateId, const QString& sectionId, const QString& rights, QWidget* parent = nullptr);
    ~TFormCorrDett() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rate, const QString& section, const QString& date,
                         const QString& rateId, const QString& sectionId, const QString& rights);
    void Open();

    const QString& Mode() const { return m_mode; }
    void ImpostaModo(const QString& mode);
    void Aggiungi();
    void Modifica();
    bool Conferma();
    void Elimina();
    void Esci();
    QString FooterText() const;

    QLabel *LblSezionale = nullptr, *LblAliquota = nullptr, *LblData = nullptr, *LblTotale = nullptr;
    controls::TCVwwDBGrid* DBGridDettCor = nullptr;
    controls::TCVEdit *edtNumCorr = nullptr, *EdtDesCorr = nullptr, *EdtImpLordo = nullptr;
    QPushButton *btnAggiungi = nullptr, *BtnModifica = nullptr, *btnElimina = nullptr, *BtnConferma = nullptr, *BtnEsci = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;
    TCVOraQuery *QDettCorrisp = nullptr, *QTotali = nullptr;
    TDataSource* DSDettCorrisp = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void AbilitaControlli();
    void showRow();
    void computeFooter();
    QString wireDate() const;

    QString m_caption, m_user, m_rate, m_section, m_date, m_rateId, m_sectionId, m_rights;
    QString m_mode;
};

} // namespace corvan::invoices
