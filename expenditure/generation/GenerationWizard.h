#pragma once
// What the bulk generation wizards share: three pages without tabs under the row of wizard buttons,
// the history of the pages left forwards, the calls of pkGestSpeseCalcolo, and the one way out:
// whichever button or key closes the wizard, what the session holds on the server for it (selection
// rows, invoices) is given back first. The result page is left only by "&Fine".

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace corvan::expenditure {

class TGenerationWizard : public QDialog {
    Q_OBJECT
public:
    QWidget* CurrentPage() const;
    int HistoryCount() const { return int(m_history.size()); }

    void BtnPriorClick();
    void BtnAnnullaClick();
    void BtnFineClick();
    void reject() override;

    QStackedWidget* WizardPages = nullptr;
    QWidget *TS1 = nullptr, *TS2 = nullptr, *TS3 = nullptr;
    QPushButton *BtnInfo = nullptr, *BtnAnnulla = nullptr, *BtnPrior = nullptr, *BtnNext = nullptr, *BtnFine = nullptr;

protected:
    TGenerationWizard(const QString& objectName, const QString& caption, const QString& user, QWidget* parent);

    // The pages (empty, for the wizard to fill) and the buttons; "&Avanti >" calls `next`.
    void buildFrame(const std::function<void()>& next);
    void retranslateButtons();
    // Shows the page and runs the wizard's page change.
    void showPage(QWidget* page);
    // Leaves `from` forwards for `to`.
    void forward(QWidget* from, QWidget* to);
    virtual void pageChanged() = 0;
    // Gives back what the session holds on the server for the wizard; the wizard's destructor calls
    // it too when the wizard was not closed through its buttons.
    virtual void leave() = 0;
    bool closed() const { return m_closed; }
    // Runs the wizard: through `driver` when a test gives one (a driver that leaves it open cancels
    // it), modally otherwise. 1 for "&Fine", 2 otherwise.
    static int Run(TGenerationWizard& form, const std::function<void()>& show, const std::function<void()>& driver);

    // A function of pkGestSpeseCalcolo through the stored-function call of the core.
    static bool Call(const char* function, QStringList args);
    static QLabel* Label(QWidget* parent, const char* name, bool link = false);

    QString m_caption, m_user;
    bool m_back = false; // the last move was "< &Indietro"
    QList<QWidget*> m_history;

private:
    bool m_closed = false;
};

} // namespace corvan::expenditure
