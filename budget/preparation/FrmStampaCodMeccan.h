#pragma once
// TFormStampaCodMeccan: the balances of a year's budget by budget code, revenue or expenditure, within
// ranges of the levels of the old or of the harmonised classification: summary by code, or detailed by
// chapter with the residues of earlier years when asked. The server writes the rows into a work table
// under the session code; the print reads only those, and dropping the session's views removes them.

#include "budget/preparation/BudgetPrintForm.h"

#include <memory>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace corvan {
class TCVOraQuery;
class TCVOraTable;
class TDataSource;
namespace controls {
class TCVEdit;
class TCVRadioGroup;
}
}

namespace corvan::budget {

class TDMTabBase;
class TDMPEG;

class TFormStampaCodMeccan : public TBudgetPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaCodMeccan(QWidget* parent = nullptr);
    ~TFormStampaCodMeccan() override;

    static void ShowForm(QWidget* owner, const QString& caption, const QString& user);
    // Opens the unit register and the classifications; false (after "Dati non trovati") when the
    // register is empty.
    bool Apri();

    QString TemplateName() const override;
    // Whether the harmonised classification prints (option CODSTPDLGS118 other than "N").
    bool Classificazione118() const { return m_opzione118 != QLatin1String("N"); }
    bool Dettagliata() const;
    bool ConResidui() const;
    // "ESER;UEB", "ESER;UEB;CAP;ART" or "UEB;CAP;ART;ESER".
    QString OrderFields() const;
    void RGAppChange();
    void RGTipologiaChange();
    void Abbandona() override;
    // The template file the last print loaded.
    QString PercorsoTemplate() const { return m_templatePath; }
    // The look-up of a row of codes (0 title ... 3 fourth level) for one of its two edits.
    bool LookUp(int level, controls::TCVEdit* edit);

    controls::TCVEdit* EdtEsercizio = nullptr;
    controls::TCVRadioGroup *RGApp = nullptr, *RGTipologia = nullptr;
    QCheckBox *CBVariazioni = nullptr, *CBRes = nullptr;
    controls::TCVEdit *EdtTitoloI = nullptr, *EdtTitoloF = nullptr, *EdtCategoriaI = nullptr, *EdtCategoriaF = nullptr,
                      *EdtRisorsaI = nullptr, *EdtRisorsaF = nullptr, *EdtInterventoI = nullptr, *EdtInterventoF = nullptr;
    QLabel *LTitolo = nullptr, *LCategoria = nullptr, *LRisorsa = nullptr, *LIntervento = nullptr;
    QPushButton *LkpTitInizioE = nullptr, *LkpTitFineE = nullptr, *LkpCatInizioE = nullptr, *LkpCatFineE = nullptr,
                *LkpRisInizioE = nullptr, *LkpRisFineE = nullptr, *LDa = nullptr, *LA = nullptr;
    // the second data set of the expenditure layouts: the rows of the current row's year
    TCVOraTable* CfDettaglioTit = nullptr;
    // totals of a level split into the year (…Comp) and the earlier years (…Res)
    TCVOraQuery *QTotTitEComp = nullptr, *QTotTitERes = nullptr, *QtotCatComp = nullptr, *QTotCatRes = nullptr,
                *QTotRisComp = nullptr, *QTotRisRes = nullptr, *QTotEComp = nullptr, *QTotERes = nullptr;
    TCVOraQuery *QTotTitSComp = nullptr, *QTotTitSRes = nullptr, *QTotFnzComp = nullptr, *QTotFnzRes = nullptr,
                *QTotSerComp = nullptr, *QTotSerRes = nullptr, *QTotIntComp = nullptr, *QTotIntRes = nullptr,
                *QTotSComp = nullptr, *QTotSRes = nullptr;

protected:
    bool InviaStampa() override;
    // Opens the totals queries of the chosen side on the session's rows of the year and of the
    // earlier years.
    void PreparaTotaliResidui();
    bool EseguiReport(const QString& templateFile);
    void retranslateUi() override;

private:
    struct Totale {
        TCVOraQuery* query;
        bool revenue, residues;
    };
    TCVOraQuery* totale(const char* name, bool revenue, int level, bool residues);
    void chiudiTotali();

    TDMTabBase* m_dm = nullptr;
    std::unique_ptr<TDMPEG> m_peg;
    TDataSource* m_dsStampe = nullptr;
    std::vector<Totale> m_totali;
    QString m_opzione118;
    QString m_user, m_templatePath;
};

} // namespace corvan::budget
