#pragma once
// TFormStampaVerbali: the print of delivery reports. The server writes the rows of the reports chosen
// (kind, number and date ranges, custodians, sub-custodians or both) for the session; each template
// prints one document per custodian and cost centre: "RptVerbaleCons" the custodians', then
// "RptVerbaleSubCons" the sub-custodians'. A bilingual installation prints Italian and German side
// by side.

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>
#include "core/controls/ControlsFwd.h"

class QButtonGroup;
class QPushButton;

namespace corvan::report {
class Document;
}

namespace corvan::inventory {

class TDMInventario;
class TDMStampeInv;

class TFormStampaVerbali : public QDialog {
    Q_OBJECT
public:
    TFormStampaVerbali(TDMInventario* inventario, TDMStampeInv* prints, const QString& caption, const QString& user, const QString& idVerbale,
                       QWidget* parent = nullptr);
    ~TFormStampaVerbali() override;

    // The modules whose flag is set are made for the print and freed after it.
    static void ShowForm(const QString& caption, const QString& user, const QString& idVerbale, bool createInventario, bool createStampe);
    using Driver = std::function<int(TFormStampaVerbali&)>;
    static Driver SetDriver(Driver driver);
    // Where the documents go: the preview in the program, replaced by the tests.
    using Output = std::function<void(const std::shared_ptr<report::Document>&, bool printer)>;
    static Output SetOutput(Output output);

    // The selection back to its start: custodians, no kind, no numbers, no dates.
    void Abbandona();
    // Prepares the rows and prints each template that has rows; the documents made, in their order.
    std::vector<std::shared_ptr<report::Document>> Stampa(bool printer);

    QButtonGroup* RGSubCons = nullptr;
    controls::TCVDBLookupCombo* CBTipo = nullptr;
    controls::TCVEdit *EdtVerbI = nullptr, *EdtVerbF = nullptr;
    controls::TCVDBDateTime *EdtDataI = nullptr, *EdtDataF = nullptr;
    QPushButton *BtnAnteprima = nullptr, *BtnStampa = nullptr, *BtnAbbandona = nullptr, *BtnEsci = nullptr;
    controls::TCVStatusBar* StatusInfo = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    bool preparaDati();
    std::shared_ptr<report::Document> stampaReport(const QString& file, const QString& flag);

    TDMInventario* m_inv;
    TDMStampeInv* m_prints;
    QString m_caption;
    QString m_view;
};

} // namespace corvan::inventory
