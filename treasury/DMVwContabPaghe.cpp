/*
 * Builds and runs the read queries behind the payroll movement dialog, with one data module as
 * their parent. The constructor gives the fixed queries their SQL, but the creditor or debtor
 * query and the chapter query start with no text and get it from ApriPerParte, so that call has to
 * come before either is opened. A side is passed as "E" for revenue; whatever else is passed
 * counts as expenditure. g_instance points at the module built last, which lets a form reach the
 * queries without being handed them.
 */
#include "treasury/DMVwContabPaghe.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"

#include <QPointer>

namespace corvan::treasury {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

QPointer<TDMVwContabPaghe> g_instance;

const char* kCentres = "SELECT DISTINCT ID, CODCDC, CODRESP, DESRESP, DESCDC, CODSES, TMSLOCK FROM VWFRMCFCENTRIDICOSTORICDES";

// The commitments or the assessments under the names the dialog reads, one text for both sides.
QString MovementList(bool revenue)
{
    // With revenue true, ID%1, NUM%1 and DTA%1 become IDACC, NUMACC and DTAACC and the rows come
    // from VWFRMCFACC; with false they become IDIMP, NUMIMP and DTAIMP from VWFRMCFIMP. The
    // aliases are the same on both sides, so the key and the column types set in the constructor
    // fit either query.
    const QString t = revenue ? L("ACC") : L("IMP");
    return L("SELECT ID, ID%1 AS IDACCIMP, ESER, NUM%1, NUM%1 AS NUMERO, DTA%1 AS DATA, DESESTESA AS ATTO, OGGETTO, CODCDR, CODRESP, "
             "NUMCDR, IDCAPITOLO, IMPINI, IMPSTORNO, CODSES FROM %2 ORDER BY NUM%1, DTA%1")
        .arg(t, revenue ? L("VWFRMCFACC") : L("VWFRMCFIMP"));
}

// The code the chapter carries and its description among the codes of the chapter's classification.
QString ChapterCode(bool revenue)
{
    // The left join keeps the chapter's row even when its code has no entry in the view, leaving
    // DESGEST null. CODCAT is compared for revenue, CODINT for expenditure.
    return L("SELECT c.IDCAPITOLO, c.CODTIT, c.%1, c.CODVOCE, c.CODGEST, g.DESGEST FROM CFCAPITOLIPEG c LEFT JOIN %2 g "
             "ON g.CODTIT = c.CODTIT AND g.%1 = c.%1 AND g.CODVOCE = c.CODVOCE AND g.CODGEST = c.CODGEST AND g.APP = '%3' "
             "WHERE c.IDCAPITOLO = :IDCAPITOLO")
        .arg(revenue ? L("CODCAT") : L("CODINT"), revenue ? L("VWFRMCFCODGESTE") : L("VWFRMCFCODGESTS"), revenue ? L("E") : L("S"));
}

} // namespace

TDMVwContabPaghe::TDMVwContabPaghe(TCVOraSession* session, QObject* parent) : QObject(parent)
{
    setObjectName(L("DMVwContabPaghe"));
    const auto make = [&](const char* name, const QString& sql, const QString& keys, const QStringList& languages) {
        auto* q = new TCVOraQuery(session, sql, this);
        q->setObjectName(L(name));
        q->setKeyFields(keys);
        q->setMultiLanguageFields(languages);
        return q;
    };
    CFAnno = make("CFAnno", L("SELECT DISTINCT ESER FROM VWFRMESERPEG WHERE ESER <= :ESER ORDER BY ESER"), L("ESER"), {});
    CFImpegni = make("CFImpegni", MovementList(false), L("IDACCIMP"), {L("ATTO"), L("OGGETTO")});
    CfAccertamenti = make("CfAccertamenti", MovementList(true), L("IDACCIMP"), {L("ATTO"), L("OGGETTO")});
    for (TCVOraQuery* q : {CFImpegni, CfAccertamenti}) {
        q->setColumnType(L("IMPINI"), FieldType::Amount);
        q->setColumnType(L("IMPSTORNO"), FieldType::Amount);
        q->setColumnType(L("DATA"), FieldType::Date);
    }
    CFCredDeb = make("CFCredDeb", QString(), L("IDCREDDEB"), {});
    CFCapitoliPeg = make("CFCapitoliPeg", QString(), L("IDCAPITOLO"), {L("DESANAGRCAP")});
    CFCentriCosto = make("CFCentriCosto", L(kCentres) + L(" ORDER BY DESCDC"), L("CODCDC"), {L("DESCDC")});
    // The key joins three codes with a § sign because CODCDR is the filter and repeats on each
    // row: centre 10, number 3 and responsible 7 give 10§3§7. The left joins keep a centre that
    // has no description or no named responsible.
    CFDesCdrResp = make("CFDesCdrResp",
                        L("SELECT r.CODCDR || '\u00a7' || r.NUMCDR || '\u00a7' || r.CODRESP AS ID, r.NUMCDR, d.DESCDR, r.CODRESP, p.DESRESP, "
                          "r.FLDIRIGENTE FROM CFCENTRIRESPONSABILITA r LEFT JOIN CFDESCENTRIRESP d ON d.NUMCDR = r.NUMCDR "
                          "LEFT JOIN CFRESPONSABILI p ON p.CODRESP = r.CODRESP WHERE r.CODCDR = :CODCDR ORDER BY r.NUMCDR, r.CODRESP"),
                        L("ID"), {L("DESCDR")});
    CfCodGestCapS = make("CfCodGestCapS", ChapterCode(false), L("IDCAPITOLO"), {L("DESGEST")});
    CfCodGestCapE = make("CfCodGestCapE", ChapterCode(true), L("IDCAPITOLO"), {L("DESGEST")});
    DSAnno = new TDataSource(CFAnno, this);
    DSCredDeb = new TDataSource(CFCredDeb, this);
    DSCapitoliPeg = new TDataSource(CFCapitoliPeg, this);
    DSCentriCosto = new TDataSource(CFCentriCosto, this);
    g_instance = this;
}

TDMVwContabPaghe::~TDMVwContabPaghe()
{
    // Two modules can overlap: when a newer one has taken g_instance, the end of the older one
    // must leave it in place.
    if (g_instance == this)
        g_instance = nullptr;
}

TDMVwContabPaghe* TDMVwContabPaghe::instance() { return g_instance; }

TCVOraQuery* TDMVwContabPaghe::Movimenti(const QString& side) const
{
    return side == QLatin1String("E") ? CfAccertamenti : CFImpegni;
}

void TDMVwContabPaghe::ApriPerParte(const QString& side)
{
    const bool revenue = side == QLatin1String("E");
    m_side = revenue ? L("E") : L("S");
    // Both movement lists are closed although one is reopened below, so the list of the side just
    // left does not stay open.
    for (TCVOraQuery* q : {CFCredDeb, CFCapitoliPeg, CFImpegni, CfAccertamenti})
        q->close();
    // COALESCE keeps a null name part from blanking the whole name, and TRIM drops the spare
    // blank. Rows with FLCREDDEB 'E' are listed on both sides, next to 'C' for expenditure or 'D'
    // for revenue.
    CFCredDeb->setSql(L("SELECT * FROM (SELECT TRIM(COALESCE(RAGSOC, '') || COALESCE(COGNOME, '') || ' ' || COALESCE(NOME, '')) AS DENOMINAZIONE, "
                        "IDCREDDEB AS ID, IDCREDDEB, INDATTIVO FROM CFANAGRCREDDEB WHERE INDATTIVO = 'S' AND CODSOSTITUZIONE IS NULL "
                        "AND (FLCREDDEB = '%1' OR FLCREDDEB = 'E')) zc ORDER BY DENOMINAZIONE")
                          .arg(revenue ? L("D") : L("C")));
    CFCapitoliPeg->setSql(L("SELECT * FROM VWFRMCFCAPITOLIPEG WHERE APP = '%1'").arg(m_side));
    CFCredDeb->open();
    CFCapitoliPeg->open();
    Movimenti(m_side)->open();
}

void TDMVwContabPaghe::ChiudiTutto()
{
    for (TCVOraQuery* q : {CFAnno, CFImpegni, CfAccertamenti, CFCredDeb, CFCapitoliPeg, CFCentriCosto, CFDesCdrResp, CfCodGestCapS, CfCodGestCapE})
        q->close();
}

void TDMVwContabPaghe::CaricaCentriCosto(const QString& idCapitolo)
{
    bool ok = false;
    // An empty or non-numeric id leaves ok false; the count is then skipped and the full list
    // opens, as for a chapter with no linked centre.
    const qint64 id = idCapitolo.trimmed().toLongLong(&ok);
    CFCentriCosto->close();
    bool linked = false;
    if (ok) {
        // the chapter's own shares; the unassigned row ("0") gives it none
        TCVOraQuery count(CFCentriCosto->session(),
            L("SELECT COUNT(*) FROM CFPEGPERCDC WHERE CODCDC <> '0' AND CODCDC <> '0000' AND IDCAPITOLO = "
              ":IDCAPITOLO"));
        count.paramByName(L("IDCAPITOLO")).setAsInteger(id);
        count.open();
        linked = !count.isEmpty() && count.fieldAt(0)->asInteger() > 0;
        count.close();
    }
    if (linked) {
        // The text is set before the parameter because :IDCAPITOLO exists in this variant and not
        // in the unfiltered one.
        CFCentriCosto->setSql(L(kCentres) + L(" WHERE IDCAPITOLO = :IDCAPITOLO ORDER BY DESCDC"));
        CFCentriCosto->paramByName(L("IDCAPITOLO")).setAsInteger(id);
    } else {
        CFCentriCosto->setSql(L(kCentres) + L(" ORDER BY DESCDC"));
    }
    CFCentriCosto->open();
}

bool TDMVwContabPaghe::CodGestCapitolo(const QString& side, const QString& idCapitolo, QString& code, QString& description)
{
    code.clear();
    description.clear();
    bool ok = false;
    const qint64 id = idCapitolo.trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    TCVOraQuery* q = side == QLatin1String("E") ? CfCodGestCapE : CfCodGestCapS;
    q->close();
    q->paramByName(L("IDCAPITOLO")).setAsInteger(id);
    q->open();
    if (!q->isEmpty()) {
        TField* c = q->findField(L("CODGEST"));
        code = c && !c->isNull() ? c->asString().trimmed() : QString();
        TField* d = q->findField(L("DESGEST"));
        description = d && !d->isNull() ? q->languageDisplayText(d->asString()) : QString();
    }
    q->close();
    // The answer depends on the code, not on finding a row: a chapter with a blank CODGEST gives
    // false, while a code without a description gives true with an empty description.
    return !code.isEmpty();
}

} // namespace corvan::treasury
