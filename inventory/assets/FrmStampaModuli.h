#pragma once
// The statutory registers of the inventory at a reference date: forms 1, 2 and 3 of the real estate
// (buildings, land and public works of the demanial, unavailable and available property), form 1/A of
// the roads and squares, and form 4 of the movable assets. The server writes each register's views for
// the session: the assets, and for each asset its cadastral lines, its cost centres and, in form 1,
// its concessions.

#include "platform/report/Value.h"
#include "print/PrintForm.h"

class QCheckBox;

namespace corvan
{
class TCVOraQuery;
class TCVOraTable;
namespace controls
{
class TCVDBDateTime;
class TCVDBLookupCombo;
class TCVEdit;
} // namespace controls
} // namespace corvan

namespace corvan::inventory
{

// What the three forms share: the reference date, the range of inventory numbers, the cost centres,
// the title of property, and the views of the assets and their details.
class TFormStampaRegistroInv : public print::TPrintForm
{
    Q_OBJECT
public:
    controls::TCVDBDateTime* EdtData = nullptr;
    controls::TCVEdit *EdtProgI = nullptr, *EdtProgF = nullptr, *EdtCdCI = nullptr, *EdtCdCF = nullptr;
    QLabel *LbCdCI = nullptr, *LbCdCF = nullptr;
    controls::TCVDBLookupCombo* CBTitolo = nullptr;
    TCVOraQuery *QProgressivi = nullptr, *CFCdC = nullptr, *PITitoliPropr = nullptr;
    TCVOraTable *PIBeni = nullptr, *PICatasto = nullptr, *PICdC = nullptr, *PIConcess = nullptr;

    void Abbandona() override;

protected:
    TFormStampaRegistroInv(const char* objectName, bool customTemplates, const QString& numbersSql,
        TCVOraSession* session, TCVStoredProc* proc, QWidget* parent);
    // The criteria in the order of the form.
    void AddNumbers();
    void AddCentres(int digits);
    void AddTitle();
    void AddDate();
    void OnShow() override;
    // The reference date given, else "Dati obbligatori non inseriti o errati".
    bool CheckDate();
    // Calls `function` with the criteria and opens the views of the slots that follow the session code:
    // assets, then each detail of `details` (cadastre, cost centres, concessions).
    bool OpenRegister(const QString& function, const QStringList& args, const QStringList& assetLanguages,
        const QString& assetOrder, std::initializer_list<TCVOraTable*> details);
    bool HasData() override;
    std::vector<std::unique_ptr<report::DataPipeline>> Pipelines() override;
    void Adapt(report::ReportDefinition& t) override;
    void CloseData() override;
    // The name of the main pipeline in the templates.
    QString MainPipeline = QStringLiteral("DBPpBeni");
    TDataSource *m_numbers = nullptr, *m_centres = nullptr, *m_titles = nullptr;

private:
    void showCentre(controls::TCVEdit* edit, QLabel* label);
    // printed amounts carry no currency sign while the form is open
    report::BlankCurrencySymbol m_noCurrencySign;
};

class TFormStampaModulo123 : public TFormStampaRegistroInv
{
    Q_OBJECT
public:
    // `modulo`: 1, 2 or 3.
    TFormStampaModulo123(int modulo, TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);
    ~TFormStampaModulo123() override;
    static void ShowForm(const QString& caption, const QString& user, int modulo);

    void Abbandona() override;
    QString TemplateName() const override;
    int Modulo() const { return m_modulo; }

    QCheckBox *ChkFabbricati = nullptr, *ChkTerreni = nullptr, *ChkOpere = nullptr;

protected:
    bool Check() override;
    bool PreparaDati() override;

private:
    int m_modulo;
};

class TFormStampaModuloA1 : public TFormStampaRegistroInv
{
    Q_OBJECT
public:
    TFormStampaModuloA1(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);
    ~TFormStampaModuloA1() override;
    static void ShowForm(const QString& caption, const QString& user);

    void Abbandona() override;
    QString TemplateName() const override;

    controls::TCVEdit *EdtProgRI = nullptr, *EdtProgRF = nullptr;

protected:
    bool BilingualTemplate() const override;
    bool Check() override;
    bool PreparaDati() override;
};

class TFormStampaModulo4 : public TFormStampaRegistroInv
{
    Q_OBJECT
public:
    TFormStampaModulo4(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);
    ~TFormStampaModulo4() override;
    static void ShowForm(const QString& caption, const QString& user);

    void Abbandona() override;
    QString TemplateName() const override;

    controls::TCVDBLookupCombo *CBEdificio = nullptr, *CBLocale = nullptr;
    TCVOraQuery *PIEdifici = nullptr, *PILocali = nullptr;

protected:
    void OnShow() override;
    bool Check() override;
    bool PreparaDati() override;
    void CloseData() override;

private:
    void CBEdificioChange();
};

void RegisterInventoryFormPrints();

} // namespace corvan::inventory
