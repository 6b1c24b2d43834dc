#pragma once
// TFormStampaModulo8: the general summary of the inventories of a year in two pages. The first asks the
// year and has its rows computed; the second shows them, lets the user correct a row's two values under
// the lock of the year, computes the net worth row again from the others and prints the rows.

#include "print/LanguageOrderBar.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace corvan {
namespace report {
class Document;
}
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVCurrencyEdit;
class TCVMemo;
class TCVStatusBar;
class TCVwwDBGrid;
} // namespace controls
} // namespace corvan

namespace corvan::inventory {

class TFormStampaModulo8 : public QDialog {
    Q_OBJECT
public:
    static inline const QString ModeRicerca = QStringLiteral("RICERCA");
    static inline const QString ModeModifica = QStringLiteral("MODIFICA");

    explicit TFormStampaModulo8(QWidget* parent = nullptr);
    ~TFormStampaModulo8() override;

    // The menu's entry ("MODULO8").
    static void ShowForm();
    using Driver = std::function<void(TFormStampaModulo8&)>;
    static Driver SetDriver(Driver driver);
    // How a print is made once the rows' view is ready (tests replace it); true when it was output.
    using Output = std::function<bool(TFormStampaModulo8& form, bool preview)>;
    static Output SetOutput(Output output);

    int Page() const;
    QString Mode() const { return m_mode; }
    TCVOraQuery* Rows() const { return PIStampaModulo8; }

    // "&Avanti >": false when the computation failed (the first page stays).
    bool Avanti();
    void Indietro();
    void Modifica();
    bool Conferma();
    void Annulla();
    void Calcola();
    // "Anteprima" and "Stampa": the view of the year's rows, then its report on the screen or the printer.
    bool Stampa(bool preview);
    // The report of the rows as they stand (after Stampa prepared the view); null after a message.
    std::shared_ptr<report::Document> Documento();

    QLineEdit* EdtEser = nullptr;
    QStackedWidget* Pages = nullptr;
    QPushButton *BtnInfo = nullptr, *BtnAnnullaWiz = nullptr, *BtnPrior = nullptr, *BtnNext = nullptr, *BtnFine = nullptr;
    QPushButton *BtnAbbandona = nullptr, *BtnAnteprima = nullptr, *BtnStampa = nullptr;
    QPushButton *BtnUpd = nullptr, *BtnAnn = nullptr, *BtnConf = nullptr, *BtnCalcola = nullptr;
    QLabel* LbEser = nullptr;
    controls::TCVwwDBGrid* DBGrid = nullptr;
    controls::TCVMemo* MAttivita = nullptr;
    controls::TCVCurrencyEdit *EdtImpGen = nullptr, *EdtImpDic = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;
    // the order of the two languages of the print, in a bilingual body
    print::LanguageOrderBar LanguageOrder;
    TCVOraQuery* PIStampaModulo8 = nullptr;
    TDataSource* DSStampaModulo8 = nullptr;
    // the rows' print view, read by the report
    QString ViewName;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    void abilitaWizard();
    void impostaModo(const QString& mode);
    void mostraRiga();
    bool call(const char* function, QStringList& args);
    QString anno() const;

    QString m_mode = ModeRicerca;
    bool m_locked = false;
};

void RegisterModulo8Form();

} // namespace corvan::inventory
