#pragma once
// TFormStampaParamDeficit: the objective parameters of structural deficit of a formed year. The
// server computes them; on the second page the office sets each to "SI" or "NO" (stored at once),
// prints the certificate, writes it as XML and writes a help workbook: each parameter's number,
// description and value, and each amount behind them beside the cell of the ministry's model it
// belongs in, what it is and the parameters that compare it.

#include "budget/preparation/BudgetPrintForm.h"

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace corvan {
class TCVOraQuery;
namespace controls {
class TCVRadioGroup;
class TCVwwDBGrid;
}
}

namespace corvan::final_accounts {

class TDMConsuntivo;

// The cell a reference names ("B12": column 2, row 12; "ab7": column 28, row 7); nullopt for a text
// that is not letters followed by digits.
struct CellRef {
    int row = 0, column = 0;
    bool operator==(const CellRef&) const = default;
};
std::optional<CellRef> CellaDaRiferimento(const QString& reference);

// One cell of the help workbook: a text, a whole number, or an amount in cents (written in euros).
struct XlsCell {
    enum Kind { Text, Number, Amount };
    Kind kind = Text;
    QString text;
    qint64 value = 0;
    bool heading = false;
    static XlsCell Of(const QString& text, bool heading = false) { return { Text, text, 0, heading }; }
    static XlsCell Whole(qint64 n) { return { Number, QString(), n, false }; }
    static XlsCell Money(qint64 cents) { return { Amount, QString(), cents, false }; }
};
using XlsRow = std::vector<XlsCell>;

// A parameter as the workbook shows it: its number, description and value ("SI", "NO").
struct DeficitParameterRow {
    qint64 number = 0;
    QString description, value;
};
// An amount behind the parameters: the cell of the ministry's model it belongs in, what it is, the
// parameters that compare it ("2, 3") and the amount in cents.
struct DeficitFigureRow {
    QString reference, description, parameters;
    qint64 cents = 0;
};

// The help workbook's rows from the first: the title; "Esercizio" over the year (A3); the parameters
// under "Numero", "Descrizione", "Valore"; the amounts under "Cella del modello", "Descrizione",
// "Importo", "Parametri" in the order of their cells. Texts in the language of the captions.
std::vector<XlsRow> CompilaXlsDeficit(const QString& year, const std::vector<DeficitParameterRow>& parameters,
    std::vector<DeficitFigureRow> figures);

// Writes the rows: a name ending .csv writes text with ";" between the cells, .txt with tabs; any
// other a workbook. False with the reason in `error`.
bool ScriviXlsDeficit(const QString& path, const std::vector<XlsRow>& rows, QString* error);

class TFormStampaParamDeficit : public budget::TBudgetPrintForm {
    Q_OBJECT
public:
    // Where the help workbook goes; empty when the user cancelled. Tests replace the dialog.
    using SaveName = std::function<QString(QWidget* parent, const QString& offered)>;
    static SaveName SetSaveName(SaveName ask);

    explicit TFormStampaParamDeficit(TDMConsuntivo* dm, QWidget* parent = nullptr);
    ~TFormStampaParamDeficit() override;

    static void ShowForm(const QString& caption, const QString& user);

    QString Year() const;
    int Page() const;
    QString KindOfBody() const { return m_kind; }
    QString TemplateName() const override;
    // The name the help workbook is offered under.
    QString XlsName() const;

    bool BtnNextClick();
    void BtnPriorClick();
    bool SalvaValoreParametro(const QString& value);
    bool AnteprimaXml();
    bool SalvaXml();
    bool ValidaXml();
    bool BtnXlsAiutoClick();

    QStackedWidget* WizardPages = nullptr;
    QComboBox* CBEser = nullptr;
    QLabel *LblAnno = nullptr, *LblNumero = nullptr, *LblDescrizione = nullptr;
    controls::TCVwwDBGrid* DBGridCeContPat = nullptr;
    controls::TCVRadioGroup* RGValore = nullptr;
    QPushButton *BtnInfo = nullptr, *BtnPrior = nullptr, *BtnNext = nullptr, *BtnFine = nullptr,
                *BtnAnteprimaXml = nullptr, *BrtnSalvaXml = nullptr, *BtnValidaXml = nullptr,
                *BtnXlsAiuto = nullptr;
    TCVOraQuery* CfParDefic = nullptr;

protected:
    bool InviaStampa() override;
    void PreparaTemplate(report::ReportDefinition& report, const PrintData& data) override;
    void retranslateUi() override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void AggiornaPulsanti();
    void showRow();
    std::optional<QStringList> ComponiXmlDeficit();
    bool certificate(int action);

    TDMConsuntivo* m_dm;
    QString m_kind;
    bool m_shown = false;
};

} // namespace corvan::final_accounts
