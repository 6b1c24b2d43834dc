// Tables of the real estate, of the cadastre records and their links, and the full lists of the
// register with the values worked out from an asset's variations, plan and contributions.

#include "database/inventory/real_estate/RealEstateKinds.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Sql.h"

namespace corvan::db::realestate {

namespace {

// The literals hold accented letters, as in "più", so they are read as UTF-8 and not as Latin-1.
QString S(const char* s) { return QString::fromUtf8(s); }

// What every kind has; the card's own columns come before.
const char* const kCommon =
    " MATRICOLA:t20 PROGRINVENT:i CODSTATO:t1 IDTIPOBENE:i IDTITOLOPROPR:i IDBMCOLLCONTEC:i USOSPECIALE:m1000 NOTE:m1000 "
    "IDRILEVCOMPIL:i DTACOMPILAZ:d IDPROVENIENZA:i DTAPROVEN:d IDATTOPRPROVEN:i NOTEPROVEN:m255 IDMOTIVOCESSAZ:i DTACESSAZ:d "
    "IDATTOPRCESSAZ:i NOTECESSAZ:m255 ONERIANNIMPOSTA:a ONERIANNCENSI:a IMPRESMUTUI:a IMPCAPITALEATT:a REDDITOIMPON:a IMPAMMORT:a "
    "ANNOINIZIOAMM:i IDAMMCOEFF:i IMPAMMPIANO:a IMPVARPIANO:a FLTIPOPIANO:t1 CODSESBOZZA:i";

// One entry per kind, in the order of Kinds(): DeclareTables pairs the two by index, so a kind
// added or moved there must be added or moved here too. Otherwise a table would get another kind's
// columns.
const char* const kOwn[] = {
    "*IDFABBRICATO:i DENOMINAZ:m255 DESFABBRICATO:m1000 IDLOCALIZZAZ:i IDCONSERVAZ:i ANNOCOSTRUZ:i DTAPASSPATRIM:d RENDITAPATRIM:a "
    "IMPACQUCOSTR:a IMPVALMERCATO:a",
    "*IDTERRENO:i DENOMINAZ:m255 DESTERRENO:m1000 DESINTESTATARIO:m255 NUMFABBRINSIST:i IDLOCALIZZAZ:i DTAPASSPATRIM:d "
    "RENDITAPATRIM:a IMPACQUISTO:a IMPVALMERCATO:a",
    "*IDRETEVIARIA:i PROGRREGISTROVIE:i IDSTRADA:i DESRETEVIARIA:m1000 IDCONSERVAZ:i ANNOCOSTRUZ:i IMPACQUCOSTR:a",
    "*IDOPERAPUBBL:i DENOMINAZ:m255 DESOPERAPUBBL:m1000 IDLOCALIZZAZ:i IDCONSERVAZ:i ANNOCOSTRUZ:i IMPACQUCOSTR:a",
};

// The leading space matters, since this text is appended straight to the columns of each cadastre
// table.
const char* const kCadastreCommon =
    " IDRCITTA:i IDCATQUARTIERE:i IDZONACENSUARIA:i PARTITA:i FOGLIO:t9 PARTICELLA:t9 SUBPARTICELLA:t9 CLASSE:t4 UNITACONSIST:t1 "
    "MISURACONSIST:i NOTE:m1000 PARTITATAV:t9 SEZIONETAV:t3 FOGLIOTAV:t4 PARTICEDIF:t10 PARTICFOND:t10 SUBALTERNO:t9 PORZMATER:i "
    "IDCATCOLTURATAV:i";

// The language version n (0 the base) of a column of `alias`, empty when missing.
QString Version(const char* alias, const char* column, int n)
{
    // With n = 0 this gives COALESCE(s.DESSTRADA, ''), with n = 2 COALESCE(s.DESSTRADA__2, '').
    // The COALESCE is needed because in standard SQL one null operand of || makes the whole text
    // null.
    return S("COALESCE(%1.%2%3, '')").arg(S(alias), S(column), n == 0 ? QString() : S("__%1").arg(n));
}

} // namespace

const std::array<Kind, 4>& Kinds()
{
    // The entries are filled by position, so they must follow the field order of Kind. The array
    // lives as long as the program, which keeps the references and the pointers from KindOfTable
    // valid.
    static const std::array<Kind, 4> kinds { {
        { "Fabbricati", "PkInventario", "PIFABBRICATI", "IDFABBRICATO", "DESFABBRICATO", "IMPACQUCOSTR", "Fabbr", "PkInventario",
            "PIFABBRCATURB", "PIFABBRCATTERR", "VWPIALLFABBR" },
        { "Terreni", "PkInventarioBis", "PITERRENI", "IDTERRENO", "DESTERRENO", "IMPACQUISTO", "Terreni", "PkInventarioBis",
            "PITERRENICATURB", "PITERRENICATTERR", "VWPIALLTERR" },
        { "ReteViaria", "PkInventarioBis", "PIRETEVIARIA", "IDRETEVIARIA", "DESRETEVIARIA", "IMPACQUCOSTR", "ReteViar", "PkInventarioBis",
            "PIRETEVIARCATURB", "PIRETEVIARCATTERR", "VWPIALLRETE" },
        { "OperePubbl", "PkInventarioBis", "PIOPEREPUBBL", "IDOPERAPUBBL", "DESOPERAPUBBL", "IMPACQUCOSTR", "Opere", "PkInventarioBis",
            "PIOPERECATURB", "PIOPERECATTERR", "VWPIALLOPERE" },
    } };
    return kinds;
}

const Kind* KindOfTable(const QString& table)
{
    // Letter case is ignored, so "piterreni" finds the land. A table that is no real estate gives
    // null, which the caller must test for.
    for (const Kind& k : Kinds())
        if (table.compare(S(k.table), Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

// The %1 is left open on purpose: the caller fills in the asset's key with arg().
QString MissingAsset() { return S("Il bene %1 non esiste più: aggiornare i dati"); }

void DeclareTables(Module& m)
{
    // Runs by index and not by element, because the kind and its own columns sit in two parallel
    // arrays.
    for (std::size_t i = 0; i < Kinds().size(); ++i) {
        const Kind& k = Kinds()[i];
        Table& t = Columns(m.table(S(k.table)), S(kOwn[i]) + S(kCommon)).rate(S("PERCPRIMOANNO"));
        t.values(S("CODSTATO"), { S("P"), S("I"), S("C"), S("F"), S("A"), S("D"), S("U"), S("X") })
            .lockStamp(S("CODSES"))
            .index({ S("MATRICOLA") })
            .index({ S("IDTIPOBENE"), S("PROGRINVENT") });
        // The road table has no IDLOCALIZZAZ and is the one kind with IDSTRADA, so each index is
        // added where the column exists.
        if (t.find(S("IDLOCALIZZAZ")))
            t.index({ S("IDLOCALIZZAZ") });
        if (t.find(S("IDSTRADA")))
            t.index({ S("IDSTRADA") });
    }

    Columns(m.table(S("PICATASTOURBANO")), S("*IDCATASTOURBANO:i IDCATCATEGORIA:i IMPRENDITA:a") + S(kCadastreCommon))
        .values(S("UNITACONSIST"), { S("Q"), S("C"), S("V") })
        .lockStamp(S("CODSES"));
    Columns(m.table(S("PICATASTOTERRENI")), S("*IDCATASTOTERRENI:i IDCATQUALTERRENI:i IMPREDDITOAGR:a IMPREDDITODOM:a") + S(kCadastreCommon))
        .values(S("UNITACONSIST"), { S("Q"), S("C"), S("V") })
        .lockStamp(S("CODSES"));
    // Two link tables per kind, one towards the urban and one towards the land records. For
    // buildings the urban one is PIFABBRCATURB with IDFABBRICATO and IDCATASTOURBANO.
    for (const Kind& k : Kinds())
        for (const auto& [links, record] : { std::pair { k.urbanLinks, "IDCATASTOURBANO" }, std::pair { k.landLinks, "IDCATASTOTERRENI" } }) {
            // The starred pair names the asset and the record; the further index on the record
            // serves the search from the cadastre side, where the asset is not known.
            Columns(m.table(S(links)), S("*%1:i *%2:i DTAINIZIO:d DTAFINE:d").arg(S(k.key), S(record)))
                .rate(S("PERCAPPARTEN"), Required)
                .references(S(k.key), S(k.table))
                .references(S(record), S(record) == QLatin1String("IDCATASTOURBANO") ? S("PICATASTOURBANO") : S("PICATASTOTERRENI"))
                .lockStamp(S("CODSES"))
                .index({ S(record) });
        }

    // the accessories and services an asset has (roads have none)
    Columns(m.table(S("PIACCESSORIBENI")), S("*IDACCESSORIBENE:i IDACCESSORIO:i IDFABBRICATO:i IDTERRENO:i IDOPERAPUBBL:i"))
        .references(S("IDACCESSORIO"), S("PIACCESSORI"))
        .lockStamp(S("CODSES"))
        .index({ S("IDFABBRICATO") })
        .index({ S("IDTERRENO") })
        .index({ S("IDOPERAPUBBL") });
    // the measured technical characteristics of a road; a value in words has its languages
    Columns(m.table(S("PIVIECARATTTECN")), S("*IDRETEVIARIA:i *IDCARATTTECN:i QTAMISURA:m50"))
        .references(S("IDRETEVIARIA"), S("PIRETEVIARIA"))
        .references(S("IDCARATTTECN"), S("PICARATTTECN"))
        .lockStamp(S("CODSES"));
}

void DeclareViews(Module& m)
{
    for (const Kind& k : Kinds()) {
        const QString key = S(k.key), purchase = S(k.purchase);
        // Only the key is put in here. The %1 stays open, so the same text serves the
        // contributions, the variations and the depreciation plan in turn.
        const QString rows = S("FROM %1 x WHERE x.") + key + S(" = a.") + key;
        // Each total is a subselect of its own: joining the tables would multiply their rows, 2
        // contributions and 3 variations giving 6, and inflate the sums. IMPATTUALE is the
        // purchase amount plus the variations less the booked instalments (FLCONTABIL 'S'): 100000
        // + 20000 - 15000 = 105000. Its two sums fall back to 0, since SUM over no rows is null;
        // the totals shown as columns of their own stay null in that case.
        QString sql = S("SELECT a.*, "
                        "(SELECT MIN(x.ANNOINIAMMORT) %1) AS ANNOINIAMMCONTR, "
                        "(SELECT SUM(x.IMPORTO) %1 AND x.ANNOINIAMMORT IS NOT NULL) AS TOTIMPAMMCONTR, "
                        "a.%3 + COALESCE((SELECT SUM(x.IMPVARVALORE) %2), 0) - "
                        "COALESCE((SELECT SUM(x.IMPAMMORT) %4 AND x.FLCONTABIL = 'S'), 0) AS IMPATTUALE, "
                        "(SELECT SUM(x.IMPAMMORT) %4 AND x.FLCONTABIL = 'S') AS IMPAMMCONTAB")
                          .arg(rows.arg(S("PICONTRIBUTI")), rows.arg(S("PIVARIAZBENI")), purchase, rows.arg(S("PIPIANIAMMORT")));
        // Kept apart from the column list, because the road still adds columns to the one and
        // joins to the other.
        QString from = S(" FROM %1 a").arg(S(k.table));
        // Roads alone get DESCRVIAESTESA and its versions __1 to __3, made of street type, street,
        // hamlet and town with a space between them.
        if (key == QLatin1String("IDRETEVIARIA")) {
            // the street in words, each language apart; a missing part leaves its place empty
            for (int n = 0; n <= 3; ++n)
                sql += S(", ") + QStringList { Version("tp", "DESTOPONIMO", n), Version("s", "DESSTRADA", n), Version("fr", "DESFRAZIONE", n),
                                     Version("c", "DESCITTA", n) }
                                     .join(S(" || ' ' || ")) +
                    S(" AS DESCRVIAESTESA") + (n == 0 ? QString() : S("__%1").arg(n));
            // Left joins keep a road without a street in the list. PISTRADE comes first because
            // the other three tables hang on its columns.
            from += S(" LEFT JOIN PISTRADE s ON s.IDSTRADA = a.IDSTRADA LEFT JOIN PITOPONIMI tp ON tp.IDTOPONIMO = s.IDTOPONIMO "
                      "LEFT JOIN PIFRAZIONI fr ON fr.IDFRAZIONE = s.IDFRAZIONE LEFT JOIN CPCITTA c ON c.IDRCITTA = s.IDRCITTA");
        }
        m.view(S(k.fullList), sql + from);
    }
}

} // namespace corvan::db::realestate
