#pragma once
// TFormStampaTabBase: the window of the list print of any open data set. The caller describes the
// columns ("T§CODQUERY§Codice§", "T§DESQUERY§Descrizione§", optionally a check-box column) and hands
// over its data source; the user chooses the order, whether a cover page goes first, and previews or
// prints.

#include "platform/report/Render.h"
#include "print/StampaTabBase.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace corvan {
class TDataSet;
class TDataSource;
namespace controls {
class TCVStatusBar;
}
}

namespace corvan::print {

// The body's options the print windows read (the main data module sets them after the log-in; none
// before: headings stay empty). The source is not owned.
void SetPrintOptions(const OptionSource* options);
const OptionSource& PrintOptions();

class TFormStampaTabBase : public QDialog {
    Q_OBJECT
public:
    TFormStampaTabBase(const QString& title, const QStringList& descriptors, TDataSource* source, QWidget* parent = nullptr);
    ~TFormStampaTabBase() override;

    // The open procedure: caption = title, "UTENTE :  " + user in the status bar, shown modally.
    static void ShowForm(const QString& title, const QString& user, const QStringList& descriptors, TDataSource* source);

    void SetUser(const QString& user);
    // false when the data set could not be opened (the error was shown; the window is not shown).
    bool Ready() const { return m_ready; }

    // "Anteprima": true when the user printed or exported from the preview.
    bool Anteprima();
    // "Stampa": the printer dialog, then the cover (when ticked and not to a file) and the list.
    report::PrintOutcome Stampa();
    void Esci() { reject(); }

    QRadioButton* RBCodice = nullptr;
    QRadioButton* RBDescrizione = nullptr;
    QCheckBox* CBCopertina = nullptr;
    QPushButton* BtnAnteprima = nullptr;
    QPushButton* BtnStampa = nullptr;
    QPushButton* BtnEsci = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

private:
    // The list and its cover in the chosen order; empty documents after a message.
    StampaTabBaseResult prepare();
    void restoreOrder();

    QString m_title;
    QStringList m_descriptors;
    TDataSet* m_dataSet = nullptr;
    bool m_openedHere = false;
    bool m_ready = false;
    bool m_sorted = false;
    QString m_originalOrder;
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

} // namespace corvan::print
