#pragma once
// The prints that cover every kind of asset (buildings, land, public works, roads, movable assets):
// the general summary of a year's amounts, the register of value variations, the register of
// ordinary or extraordinary maintenance, and the depreciation plans year by year.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "platform/report/Value.h"
#include "print/PrintForm.h"

class QCheckBox;

namespace corvan::inventory {

// What the four forms share: the five kinds of asset, the range of inventory numbers, the one view.
class TFormStampaBeniInv : public print::TPrintForm {
    Q_OBJECT
public:
    QCheckBox *ChkFabbricati = nullptr, *ChkTerreni = nullptr, *ChkOpere = nullptr, *ChkRete = nullptr, *ChkMobili = nullptr;
    controls::TCVEdit *EdtProgrI = nullptr, *EdtProgrF = nullptr;
    TCVOraQuery* QProgressivi = nullptr;
    TCVOraTable* Query = nullptr;

    void Abbandona() override;

protected:
    TFormStampaBeniInv(const char* objectName, bool customTemplates, TCVOraSession* session, TCVStoredProc* proc, QWidget* parent);
    void AddNumbers(const char* first = "EdtProgrI", const char* last = "EdtProgrF");
    void AddKinds();
    // A code edit and the combo of the same list beside it, kept in step.
    controls::TCVDBLookupCombo* AddCoded(const char* caption, const char* box, controls::TCVEdit*& edit, const char* editName, const char* comboName,
                                         TDataSource* source, const char* key, const QStringList& shown);
    controls::TCVDBDateTime* AddDate(QGridLayout* grid, int row, int column, const char* label, const char* caption, const char* name);
    // At least one kind ticked, else "Dati obbligatori non inseriti o errati".
    bool CheckKinds();
    // The five kinds as the functions take them: buildings, land, public works, roads, movable assets.
    QStringList KindFlags() const;
    static QString DateArg(const controls::TCVDBDateTime* e);
    // Calls `function` with `args` (the session code and the view's slot follow) and opens its view.
    bool OpenPrint(const QString& function, const QStringList& args, const QString& order, const QStringList& languages,
                   const QStringList& amounts, const QStringList& dates);
    void OnShow() override;
    bool HasData() override;
    std::vector<std::unique_ptr<report::DataPipeline>> Pipelines() override;
    void CloseData() override;
    QString MainPipeline = QStringLiteral("DBPipeline");
    std::vector<TCVOraQuery*> m_lookUps;

private:
    TDataSource* m_numbers = nullptr;
    report::BlankCurrencySymbol m_noCurrencySign;
};

class TFormStampaQuadroGenInv : public TFormStampaBeniInv {
    Q_OBJECT
public:
    TFormStampaQuadroGenInv(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);
    ~TFormStampaQuadroGenInv() override;
    static void ShowForm(const QString& caption, const QString& user);
    void Abbandona() override;
    QString TemplateName() const override;

    controls::TCVEdit* EdtEser = nullptr;
    controls::TCVDBLookupCombo* CBTipoBene = nullptr;

protected:
    bool Check() override;
    bool PreparaDati() override;
    void Adapt(report::ReportDefinition& t) override;
};

class TFormStampaVarBeni : public TFormStampaBeniInv {
    Q_OBJECT
public:
    TFormStampaVarBeni(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);
    ~TFormStampaVarBeni() override;
    static void ShowForm(const QString& caption, const QString& user);
    void Abbandona() override;
    QString TemplateName() const override;

    controls::TCVEdit* EdtTipoVar = nullptr;
    controls::TCVDBLookupCombo* CBTipoVar = nullptr;
    controls::TCVDBDateTime *EdtDataI = nullptr, *EdtDataF = nullptr;

protected:
    bool Check() override;
    bool PreparaDati() override;
};

class TFormStampaManutenzione : public TFormStampaBeniInv {
    Q_OBJECT
public:
    TFormStampaManutenzione(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);
    ~TFormStampaManutenzione() override;
    static void ShowForm(const QString& caption, const QString& user);
    void Abbandona() override;
    QString TemplateName() const override;
    bool Straordinaria() const;

    controls::TCVRadioGroup* RgTipoStampa = nullptr;
    controls::TCVEdit *EdtTipoManu = nullptr, *EdtTipoEsec = nullptr;
    controls::TCVDBLookupCombo *CBTipoManu = nullptr, *CBTipoEsec = nullptr;
    controls::TCVDBDateTime *EdtDataInizioI = nullptr, *EdtDataInizioF = nullptr, *EdtDataFineI = nullptr, *EdtDataFineF = nullptr;

protected:
    bool Check() override;
    bool PreparaDati() override;
};

class TFormStampaPianiAmm : public TFormStampaBeniInv {
    Q_OBJECT
public:
    TFormStampaPianiAmm(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);
    ~TFormStampaPianiAmm() override;
    static void ShowForm(const QString& caption, const QString& user);
    void Abbandona() override;
    QString TemplateName() const override;

    controls::TCVEdit *EdtEserI = nullptr, *EdtEserF = nullptr;
    controls::TCVRadioGroup* RgTipoStampa = nullptr;

protected:
    bool Check() override;
    bool PreparaDati() override;
};

void RegisterInventorySummaryPrints();

} // namespace corvan::inventory
