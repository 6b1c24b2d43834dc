#pragma once
// TFormStampaElencoIncPag: the day-by-day list of the collections recorded on collection orders
// (ELINCASSI, kind 0) or of the payments recorded on payment orders (ELPAGAMENTI, kind 1) of a year,
// for a range of order numbers and of movement dates. The server builds the list into a view of the
// session; the form proposes the year's whole range from it and prints the chosen range.

#include "platform/report/Document.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolBar;

namespace corvan {
class TCVOraTable;
class TDataSource;
namespace controls {
class TCVEdit;
class TCVStatusBar;
}
namespace forms {
class TFrmFramLang;
}
}

namespace corvan::treasury {

class TFormStampaElencoIncPag : public QDialog {
    Q_OBJECT
public:
    enum Kind { Collections = 0, Payments = 1 };

    // The open procedure: the kind's data module, the form on its list table, modally.
    static void ShowForm(const QString& caption, const QString& user, int kind);

    // `testata`, with its source, is the data module's table the year's list is read into.
    TFormStampaElencoIncPag(int kind, TCVOraTable* testata, TDataSource* dsTestata, QWidget* parent = nullptr);
    ~TFormStampaElencoIncPag() override;

    int Kind() const { return m_kind; }
    void Setup(const QString& caption, const QString& user);
    void FormShow();

    // The year of the option ESERCORSO, then its range.
    void Inizializza();
    // The range of the year's list: its first and last order numbers and movement dates.
    void CalcolaIntervallo();
    bool ControllaValori();
    bool Anteprima();
    bool Stampa();

    // Tests run the form through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<void(TFormStampaElencoIncPag&)>;
    static Driver SetDriver(Driver driver);

    controls::TCVEdit *CVEEsercizio = nullptr, *EdtDaNumero = nullptr, *EdtANumero = nullptr, *EdtDaData = nullptr, *EdtAData = nullptr;
    QPushButton *LblDaNumero = nullptr, *LblANumero = nullptr, *LblDaData = nullptr, *LblAData = nullptr;
    QLabel *LblDesDa = nullptr, *LblDesA = nullptr;
    QGroupBox *GBNumeri = nullptr, *GBDate = nullptr;
    QPushButton *BtnAbbandona = nullptr, *BtnAnteprima = nullptr, *BtnStampa = nullptr;
    QToolBar* ToolBar = nullptr;
    QAction *BtnEsci = nullptr, *BtnAiuto = nullptr;
    forms::TFrmFramLang* FrmFramLang1 = nullptr;
    controls::TCVStatusBar *StatusBar = nullptr, *StatusBarDown = nullptr;

    // The year's list (look-ups and proposed range) and the rows of the print.
    TCVOraTable* Testata() const { return m_testata; }
    TCVOraTable* Stampe() const { return m_stampe; }

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // The kind's stored function over the ranges given: the table opened on the view it names.
    bool openList(TCVOraTable* table, const QStringList& ranges);
    std::shared_ptr<report::Document> EseguiStampa();
    void lookUp(controls::TCVEdit* edit, QLabel* label, const char* field, controls::TCVEdit* next);
    void closeData();

    int m_kind;
    TCVOraTable* m_testata;
    TDataSource* m_dsTestata;
    TCVOraTable* m_stampe = nullptr;
    QString m_caption, m_user;
    QStringList m_views;
    bool m_shown = false, m_closed = false;
};

} // namespace corvan::treasury
