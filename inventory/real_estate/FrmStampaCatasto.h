#pragma once
// The prints of the urban ("RptStampaCatastoUrbano.rtm") and the land cadastre
// ("RptStampaCatastoTerreni.rtm"): the records that the filters choose (municipality, cadastral
// municipality, census zone by its code, partita, foglio, particella, and the category or the land
// quality), at least one of them given. They read the look-ups the cadastral form keeps open.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "print/PrintForm.h"

class QLabel;

namespace corvan::inventory {

// What the cadastral form lends the prints.
struct CadastreLookUps {
    TDataSource *cities = nullptr, *quarters = nullptr, *zones = nullptr, *categories = nullptr, *qualities = nullptr;
};

class TFormStampaCatasto : public print::TPrintForm {
    Q_OBJECT
public:
    bool Urban() const { return m_urban; }

    controls::TCVEdit *EdtCap = nullptr, *EdtCitta = nullptr, *EdtProv = nullptr, *EdtIdCitta = nullptr, *EdtIdCatQuart = nullptr,
                      *EdtCodZona = nullptr, *EdtPartita = nullptr, *EdtFoglio = nullptr, *EdtParticella = nullptr, *EdtIdCategoria = nullptr;
    controls::TCVDBLookupCombo *CBCatQuart = nullptr, *CBZona = nullptr, *CBQualita = nullptr;
    QLabel* LblCategoria = nullptr;
    TCVOraTable* Query = nullptr;

protected:
    TFormStampaCatasto(bool urban, const CadastreLookUps& lookUps, TCVOraSession* session, TCVStoredProc* proc, QWidget* parent);
    static void Open(TFormStampaCatasto& form, const QString& caption, const QString& user);
    CORVAN_PRINT_FORM(TFormStampaCatasto);

private:
    void mostraCitta();
    void mostraCategoria();
    QStringList filtri() const;
    bool m_urban;
    CadastreLookUps m_lookUps;
    bool m_syncQuarter = false, m_syncZone = false;
};

class TFormStampaCatastoUrbano : public TFormStampaCatasto {
    Q_OBJECT
public:
    TFormStampaCatastoUrbano(const CadastreLookUps& lookUps, TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user, const CadastreLookUps& lookUps, TCVOraSession* session, TCVStoredProc* proc);
};

class TFormStampaCatastoTerreni : public TFormStampaCatasto {
    Q_OBJECT
public:
    TFormStampaCatastoTerreni(const CadastreLookUps& lookUps, TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user, const CadastreLookUps& lookUps, TCVOraSession* session, TCVStoredProc* proc);
};

} // namespace corvan::inventory
