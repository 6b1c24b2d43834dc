/*
 * Builds the queries, view holders and data sources behind the VAT prints, and closes them
 * together. The constructor creates each data set as a child of the module and pairs it with a
 * TDataSource, so both live exactly as long as the module. Two master links tie them: the sections
 * follow the current register of CiRegIva, and CFDettaglio follows Query. Nothing is opened here:
 * the code that prints sets the parameters, the text of Query and the tables' names, then opens
 * what it needs.
 */
#include "invoices/FrmDMStampeIva.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"

namespace corvan::invoices {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The language versions of a column joined by the session's separator.
QString Joined(const char* table, const char* column)
{
    // For r and DESREG the result is COALESCE(r.DESREG, '') || sep.SEPARAT ||
    // COALESCE(r.DESREG__1, '') and so on up to __3, AS DESREG. The separators stay even where a
    // version is blank, so each language keeps its position. The statement that uses it must bring
    // in a row source under the alias sep.
    QStringList parts;
    for (const char* suffix : {"", "__1", "__2", "__3"})
        parts << QStringLiteral("COALESCE(%1.%2%3, '')").arg(L(table), L(column), L(suffix));
    return parts.join(L(" || sep.SEPARAT || ")) + L(" AS ") + L(column);
}

QString RegistersSql(const QString& condition)
{
    // The condition goes into the text as it stands, so a value that varies comes in through a
    // bind parameter, as :FLACVEN does. The cross join must find one row in VWSELSEPARAT: with
    // none the list would be empty, with two each register would appear twice.
    return L("SELECT r.IDREGIVA AS ID, r.IDREGIVA, r.FLACQVEN, r.NUMREG, r.FLPERIODO, ") + Joined("r", "DESREG") +
           L(" FROM CIREGIVA r CROSS JOIN VWSELSEPARAT sep WHERE ") + condition + L(" ORDER BY r.NUMREG");
}

} // namespace

TDMStampeIva::TDMStampeIva(TCVOraSession* session, QObject* parent) : QObject(parent), m_session(session)
{
    setObjectName(L("DMStampeIva"));
    const auto query = [this](TCVOraQuery*& q, const char* name, const QString& sql, TDataSource*& source, const char* sourceName,
                              const QStringList& languages, const char* key) {
        // q and source are references to the members, so these assignments fill the public
        // pointers. The members named in later calls must have gone through here first.
        q = new TCVOraQuery(m_session, sql, this);
        q->setObjectName(L(name));
        q->setMultiLanguageFields(languages);
        q->setKeyFields(L(key));
        source = new TDataSource(q, this);
        source->setObjectName(L(sourceName));
    };
    const auto table = [this](TCVOraTable*& t, const char* name, TDataSource*& source, const char* sourceName) {
        t = new TCVOraTable(m_session, QString(), this);
        t->setObjectName(L(name));
        source = new TDataSource(t, this);
        source->setObjectName(L(sourceName));
    };
    query(CFAnno, "CFAnno", L("SELECT ESER AS ID, ESER FROM VWFRMESERPEG ORDER BY ESER"), DSAnno, "DSAnno", {}, "ID");
    // MAX without GROUP BY returns one row even when no page matches, and NUMPAG is then null, so
    // an empty result is told by the null and not by the row count.
    query(CiRegIvaNumPag, "CiRegIvaNumPag",
          L("SELECT MAX(NUMPAG) AS NUMPAG FROM CIREGIVANUMPAG WHERE IDSEZIVA = :IdSezIva AND ESER = :Eser AND PERIODO <= :Periodo AND CODSES = 0"),
          DsCiRegIvaNumPag, "DsCiRegIvaNumPag", {}, "NUMPAG");
    query(CIREGIVAA, "CIREGIVAA", RegistersSql(L("r.FLACQVEN = 'A'")), DsCIRegIvaA, "DsCIRegIvaA", {L("DESREG")}, "IDREGIVA");
    query(CIREGIVAV, "CIREGIVAV", RegistersSql(L("r.FLACQVEN = 'V'")), DsCiRegIvaV, "DsCiRegIvaV", {L("DESREG")}, "IDREGIVA");
    query(CIREGIVAC, "CIREGIVAC", RegistersSql(L("r.FLACQVEN = 'C'")), DsCiRegIvaC, "DsCiRegIvaC", {L("DESREG")}, "IDREGIVA");
    query(CiRegIva, "CiRegIva", RegistersSql(L("r.FLACQVEN = :FLACVEN")), DsCiRegIVa, "DsCiRegIVa", {L("DESREG")}, "IDREGIVA");
    query(CfSezionali, "CfSezionali",
          L("SELECT s.IDSEZIVA, s.IDREGIVA, ") + Joined("s", "DESSEZ") +
              L(", s.FLRILIVA, s.CODAERARIA, s.CODSES, s.TMSLOCK FROM CISEZIVA s CROSS JOIN VWSELSEPARAT sep WHERE s.IDREGIVA = :IDREGIVA "
                "ORDER BY s.CODAERARIA"),
          DsSezionali, "DsSezionali", {L("DESSEZ")}, "IDSEZIVA");
    // The parameter :IDREGIVA bears the name of the master's key column, which ties the sections
    // to its current register.
    CfSezionali->setMasterSource(DsCiRegIVa);
    table(CFTestata, "CFTestata", DSTestata, "DSTestata");
    table(CFDettaglio, "CFDettaglio", DSDettaglio, "DSDettaglio");
    query(Query, "Query", QString(), DSQuery, "DSQuery", {}, "");
    // This has to follow the creation of Query, since DSQuery is still null when CFDettaglio is
    // made.
    CFDettaglio->setMasterSource(DSQuery);
    table(CFTotali, "CFTotali", DSTotali, "DSTotali");
    table(CFTotali2, "CFTotali2", DSTotali2, "DSTotali2");
}

TDMStampeIva::~TDMStampeIva() { CloseAll(); }

void TDMStampeIva::CloseAll()
{
    // Details come before their masters, CFDettaglio before Query and CfSezionali before CiRegIva,
    // so that no open detail is left following a master that closes. From the destructor this runs
    // while the children still exist, because QObject deletes them only afterwards.
    for (TCVOraDataSet* d : std::initializer_list<TCVOraDataSet*>{CFDettaglio, CFTestata, CFTotali, CFTotali2, Query, CfSezionali, CiRegIva,
                                                                   CIREGIVAA, CIREGIVAV, CIREGIVAC, CiRegIvaNumPag, CFAnno})
        if (d)
            d->close();
}

} // namespace corvan::invoices
