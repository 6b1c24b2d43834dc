#pragma once
// TFormStampaSitFinanz ("Stampa situazione finanziaria"): the print of the cash situation, detailed by
// budget title (the server's views of the titles at the working date) or as the totals shown, from
// the standard or the personal layout.

#include "platform/report/Document.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QPushButton;
class QToolBar;

namespace corvan {
class TCVOraQuery;
namespace controls {
class TCVRadioGroup;
class TCVStatusBar;
}
namespace forms {
class TFrmFramLang;
}
namespace report {
struct ReportDefinition;
}
}

namespace corvan::treasury {

// The amounts of the situation, as the texts of its fields.
struct SituationAmounts {
    QString orders, paid, collectionOrders, collected, fundOnOrders, fundOnCash, balance;
};

class TFormStampaSitFinanz : public QDialog {
    Q_OBJECT
public:
    static void ShowPrintForm(const QString& user, const QString& orders, const QString& paid, const QString& collectionOrders,
                              const QString& collected, const QString& fundOnOrders, const QString& fundOnCash, const QString& balance,
                              QWidget* parent = nullptr);

    TFormStampaSitFinanz(const QString& user, const SituationAmounts& amounts, QWidget* parent = nullptr);
    ~TFormStampaSitFinanz() override;

    enum Layout { Detailed = 0, Totals = 1 };
    // The template of the choice; "Modifica Report" and "Stampa Personalizzata" as the user and the
    // personal copies allow.
    QString TemplateName() const;
    void SceltaStampa();
    bool Anteprima();
    bool Stampa();
    bool ModificaReport();

    // Tests run the form through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<void(TFormStampaSitFinanz&)>;
    static Driver SetDriver(Driver driver);

    controls::TCVRadioGroup* RGTipoStampa = nullptr;
    QPushButton *BtnModificaReport = nullptr, *BtnAnteprima = nullptr, *BtnStampa = nullptr;
    QCheckBox* ChkStpPers = nullptr;
    QToolBar* ToolBar = nullptr;
    QAction *BtnEsci = nullptr, *BtnAiuto = nullptr;
    forms::TFrmFramLang* FrmFramLang1 = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;
    // The titles of revenue and of expenditure of the detailed print.
    TCVOraQuery *QEntrate = nullptr, *QSpese = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    // The detailed layout's titles at the working date; false after the server's refusal.
    bool apriTitoli();
    // Heading, dates and amounts into the layout's labels.
    void impostaEtichette(report::ReportDefinition& r, QChar language) const;
    std::shared_ptr<report::Document> prepara();
    void chiudiTitoli();

    QString m_user;
    SituationAmounts m_amounts;
    QStringList m_views;
};

} // namespace corvan::treasury
