#pragma once
// TFormSpeseACalc: commitments (kind 1, purchase invoices) or assessments (kind 0, sale invoices)
// from the calculated lines of invoices. Page one the filters of the invoices, which the server then
// holds for the session; page two their lines in a tree, of which the chosen ones become movements
// with the subject typed; page three the movements generated. Every way out gives the invoices back.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "expenditure/generation/GenerationWizard.h"

#include <QList>
#include <QString>
#include <functional>

class QGroupBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvan::expenditure {

class TFormSpeseACalc : public TGenerationWizard {
    Q_OBJECT
public:
    TFormSpeseACalc(int kind, const QString& caption, const QString& user, QWidget* parent = nullptr);
    ~TFormSpeseACalc() override;

    static int ShowForm(const QString& caption, const QString& user, const QString& rights, int kind);
    using Driver = std::function<int(TFormSpeseACalc&)>;
    static Driver SetDriver(Driver driver);

    int Kind() const { return m_kind; }

    void FormShow();
    void BtnNextClick();
    void BtnSelectAllClick();
    void TreeClick();
    void LblAttoClick();
    void ProtocolLookUp(controls::TCVEdit* edit);
    void EdtCodSezChange();
    void ApplyNextRule();

    // TS1
    QLabel *LTitle = nullptr, *LblEser = nullptr, *LblEserLavoro = nullptr, *LblSez = nullptr, *CVfcLabel1 = nullptr, *Label5 = nullptr,
           *CVLabel2 = nullptr, *LblFatDa = nullptr, *LblFatA = nullptr, *LblScadDa = nullptr, *LblScadA = nullptr;
    QGroupBox *GBDataFat = nullptr, *GBDataScad = nullptr, *GBProt = nullptr;
    controls::TCVDBDateTime *EdtDtaFatIni = nullptr, *EdtDtaFatFin = nullptr, *EdtDtaScadIni = nullptr, *EdtDtaScadFin = nullptr;
    controls::TCVEdit *EdtCodSez = nullptr, *EdtNumProtIni = nullptr, *EdtNumProtFin = nullptr, *EdtIDAtto = nullptr;
    controls::TCVDBLookupCombo* DBLkSez = nullptr;
    controls::TCVMemo* MAtto = nullptr;
    // TS2
    QGroupBox* GBTipoAcc = nullptr;
    QLabel *LblDataMov = nullptr, *LblOggetto = nullptr, *LblAlert = nullptr;
    controls::TCVDBDateTime* EdtDtaMov = nullptr;
    controls::TCVMemo* EdtOggetto = nullptr;
    QTreeWidget* TreeSpeseCalc = nullptr;
    QPushButton* BtnSelectAll = nullptr;
    // TS3
    QLabel* LblGenerati = nullptr;
    controls::TCVDBTreeView* DBTreeAccImp = nullptr;

    TCVOraQuery *CFSpeseACalc = nullptr, *CFDettSpeseACalc = nullptr, *CISezionaliIVA = nullptr, *CIFattAcq = nullptr, *CFSpeseCalcImp = nullptr;
    TDataSource *DSSpeseACalc = nullptr, *DSDettSpeseACalc = nullptr, *DSSezionaliIVA = nullptr, *DsFattAcq = nullptr, *DSSpeseCalcImp = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildData();
    void buildUi();
    void retranslateUi();
    void pageChanged() override;
    void leave() override;
    void buildTree();
    bool holdInvoices();
    bool generate();
    bool subjectValid() const;
    QList<QTreeWidgetItem*> chosenLines() const;

    int m_kind;
    bool m_held = false; // the session holds invoices on the server
};

} // namespace corvan::expenditure
