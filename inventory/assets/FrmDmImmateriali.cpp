/*
 * Builds the queries behind the intangible and financial assets and pairs them with the data
 * sources the forms bind to. The constructor makes its own lists, gives their columns types, ties
 * detail rows to their masters, and borrows the shared look-ups from two modules it owns.
 * ProssimoProgressivo runs one of three small queries for the next inventory number. The last
 * module constructed is the one instance() returns.
 */
#include "inventory/assets/FrmDmImmateriali.h"

#include "core/data/CVOraQuery.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDMVwpatrimonio.h"
#include "inventory/common/InventorySql.h"

namespace corvan::inventory {

using namespace sql;

namespace {

TDMImmateriali* g_instance = nullptr;

// the subjects named by at least one row of `table`, each once
QString SubjectsSql(const char* table)
{
    // The join yields a subject once for each of its rows in the table, which DISTINCT reduces to
    // one. COALESCE keeps a null part from making the whole name null: a subject with only COGNOME
    // 'Rossi' and NOME 'Mario' gives "Rossi Mario", and trimming removes the blank left when there
    // is just a RAGSOC. ORDER BY 3 sorts by DENOMINAZIONE.
    return L("SELECT DISTINCT c.IDCREDDEB AS ID, c.IDCREDDEB, RTRIM(LTRIM(COALESCE(c.RAGSOC, '') || COALESCE(c.COGNOME, '') || ' ' || "
             "COALESCE(c.NOME, ''))) AS DENOMINAZIONE, c.FLCREDDEB, c.INDATTIVO, c.CODFISC, c.PARTIVA FROM CFANAGRCREDDEB c JOIN %1 t "
             "ON t.IDCREDDEB = c.IDCREDDEB ORDER BY 3")
        .arg(L(table));
}

// SQLite gives untyped values: the amounts and dates of these lists by their names
void Typed(TCVOraQuery* q)
{
    // The same names are applied to each query the constructor makes, whether or not it selects
    // them. A new amount, date or whole number column has to be added to the matching list here.
    for (const char* amount : { "IMPORIUNIT", "IMPNOMUNIT", "IMPORTO", "IMPQUOTACAPIT", "IMPQUOTAINTER", "IMPVALDEP", "IMPVALREST" })
        q->setColumnType(L(amount), FieldType::Amount);
    for (const char* date : { "DTAPROVEN", "DTARILEV", "DTACESSAZ", "DTADEP", "DTAREST", "DTAINI", "DTAFIN", "DTASCADRATA", "DTAATTOPROPR",
             "DTAVERBALEDEP", "DTAVERBALEREST", "DTAATTOPROPRDEP", "DTAATTOPROPRREST" })
        q->setColumnType(L(date), FieldType::Date);
    for (const char* number : { "PROGRINVENT", "QTAORI", "QUANTITA", "PROGRDETT", "NUMRATA" })
        q->setColumnType(L(number), FieldType::Integer);
}

} // namespace

TDMImmateriali* TDMImmateriali::instance() { return g_instance; }

TDMImmateriali::TDMImmateriali(TCVOraSession* session, QObject* parent)
    : QObject(parent), m_session(session), m_inv(std::make_unique<TDMInventario>(session)), m_deeds(std::make_unique<TDMVwPatrimonio>(session))
{
    setObjectName(L("DMImmateriali"));
    g_instance = this;
    const QString sep = Separator();
    const auto q = [&](const char* name, const QString& text, TDataSource** source, const QStringList& languages, const char* key,
                       const char* sourceName = nullptr) {
        TCVOraQuery* query = Make(this, session, name, text, source, languages, key, sourceName);
        Typed(query);
        return query;
    };
    PiNatBene = q("PiNatBene",
        L("SELECT t.IDNATBENE AS ID, t.IDNATBENE, t.FLDEBCRED, ") + Joined("t", "DESTIPOBENE") + L(", t.CODSES, t.TMSLOCK FROM PINATBENE t") + sep +
            L(" ORDER BY t.DESTIPOBENE"),
        &DSNatBene, { L("DESTIPOBENE") }, "IDNATBENE", "DSNatBene");
    PITipiBene = q("PITipiBene",
        L("SELECT t.IDTIPOBENE AS ID, t.IDTIPOBENE, t.GRUPPOTIPOBENE, ") + Joined("t", "DESTIPOBENE") +
            L(", t.IDAMMCOEFF, t.CODSES, t.TMSLOCK FROM PITIPIBENE t") + sep + L(" WHERE t.GRUPPOTIPOBENE = 'TPO' ORDER BY t.DESTIPOBENE"),
        &DSTipiBene, { L("DESTIPOBENE") }, "IDTIPOBENE", "DSTipiBene");

    PiTitPartObb = q("PiTitPartObb", L("SELECT * FROM VWFRMPITITPARTOBB"), &DsTitPartObb, { L("DESCRIZIONE"), L("NOTE"), L("DESTIPOBENE") },
        "IDTITPARTOBB", "DsTitPartObb");
    PiTitPartObbDett = q("PiTitPartObbDett",
        L("SELECT d.IDTITPARTOBB, d.PROGRDETT, d.QUANTITA, d.IMPNOMUNIT, d.DTAINI, d.DTAFIN, ") + Joined("d", "NOTE") +
            L(", d.CODSES, d.TMSLOCK FROM PITITPARTOBBDETT d") + sep + L(" WHERE d.IDTITPARTOBB = :IDTITPARTOBB ORDER BY d.PROGRDETT"),
        &DSTitPartObbDett, { L("NOTE") }, "IDTITPARTOBB;PROGRDETT", "DSTitPartObbDett");
    // The parameter :IDTITPARTOBB bears the name of the master's key column, through which the
    // detail rows follow the current title. PiDebCredRate follows PiDebCred by IDDEBCRED in the
    // same way.
    PiTitPartObbDett->setMasterSource(DsTitPartObb);

    PiDebCred = q("PiDebCred", L("SELECT * FROM VWFRMPIDEBCRED"), &DsDebCred,
        { L("DESTIPOBENE"), L("DESCRIZIONE"), L("MODPAGRISC"), L("NOTE"), L("OGGETTOATTO"), L("DESATTO") }, "IDDEBCRED", "DsDebCred");
    PiDebCredRate = q("PiDebCredRate", L("SELECT r.* FROM PIDEBCREDRATE r WHERE r.IDDEBCRED = :IDDEBCRED ORDER BY r.NUMRATA"), &DSDebCredRate, {}, "IDDEBCRED;NUMRATA",
        "DSDebCredRate");
    PiDebCredRate->setMasterSource(DsDebCred);

    PiBeniDepos = q("PiBeniDepos", L("SELECT * FROM VWFRMPIBENIDEPOS"), &DsBeniDepos,
        { L("DESCRIZIONE"), L("SCOPO"), L("NOTE"), L("OGGETTOATTODEP"), L("DESATTODEP"), L("OGGETTOATTOREST"), L("DESATTOREST") }, "IDBENEDEPOS",
        "DsBeniDepos");

    CICredDebTPO = q("CICredDebTPO", SubjectsSql("PITITPARTOBB"), &DSCredDebTPO, {}, "IDCREDDEB", "DSCredDebTPO");
    CICredDebDC = q("CICredDebDC", SubjectsSql("PIDEBCRED"), &DsCredDebDC, {}, "IDCREDDEB", "DsCredDebDC");
    CICredDebBeniDep = q("CICredDebBeniDep", SubjectsSql("PIBENIDEPOS"), &DSCredDebBeniDep, {}, "IDCREDDEB", "DSCredDebBeniDep");

    // The three number queries feed no controls, so the source they are given is not kept in a
    // member.
    TDataSource* none = nullptr;
    // MAX over an empty table is null, which COALESCE turns into 0, so the first number is 1. With
    // 41 as the highest, the result is 42.
    QMaxProgInvTPO = q("QMaxProgInvTPO", L("SELECT COALESCE(MAX(PROGRINVENT), 0) + 1 AS maxProgInvTPO FROM PITITPARTOBB"), &none, {}, "maxProgInvTPO");
    QMaxProgInvDC = q("QMaxProgInvDC", L("SELECT COALESCE(MAX(PROGRINVENT), 0) + 1 AS maxProgInvDC FROM PIDEBCRED"), &none, {}, "maxProgInvDC");
    QMaxProgInvBD = q("QMaxProgInvBD", L("SELECT COALESCE(MAX(PROGRINVENT), 0) + 1 AS maxProgInvBD FROM PIBENIDEPOS"), &none, {}, "maxProgInvBD");

    // These pointers are borrowed: the objects belong to m_inv and m_deeds and go with them, so no
    // form may use them after this module is gone.
    PIBMSpecie = m_inv->PIBMSpecie;
    DSBMSpecie = m_inv->DSBMSpecie;
    PICategorie = m_inv->PICategorie;
    DSCategorie = m_inv->DSCategorie;
    PIClassi = m_inv->PIClassi;
    DSClassi = m_inv->DSClassi;
    PIVerbali = m_inv->PIVerbali;
    DSVerbali = m_inv->DSVerbali;
    PIAttiPr = m_deeds->PIAttiPr;
    DSAttiPr = m_deeds->DSAttiPr;
}

TDMImmateriali::~TDMImmateriali()
{
    CloseAll();
    // A later module may have taken the place of this one in the meantime, and its pointer must
    // survive.
    if (g_instance == this)
        g_instance = nullptr;
}

void TDMImmateriali::CloseAll()
{
    for (TCVOraQuery* d : findChildren<TCVOraQuery*>())
        d->close();
}

QString TDMImmateriali::ProssimoProgressivo(int kind) const
{
    // A kind other than the first two falls to the deposited goods.
    TCVOraQuery* next = kind == KindTitoli ? QMaxProgInvTPO : kind == KindDebCred ? QMaxProgInvDC : QMaxProgInvBD;
    // Closing first makes the query run again. A result left open would repeat the number read
    // last time, even if assets had been added since.
    next->close();
    next->open();
    const QString number = next->fieldAt(0)->asString();
    next->close();
    return number;
}

} // namespace corvan::inventory
