// The reference tables of VAT: document and declaration types, exemption natures and rates, payment
// methods with their electronic-invoice codes, fiscal regimes, the price list, the registers with
// their sections (their centres, rates and yearly pro-rata) and the daily takings by rate.

#include "database/engine/ColumnList.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Each language version of `prefix || column`, joined as one multi-language value.
QString MlPrefixed(const QString& prefix, const QString& column, const QString& alias)
{
    QStringList parts;
    for (int i = 0; i <= 3; ++i) {
        const QString col = i == 0 ? column : S("%1__%2").arg(column).arg(i);
        parts << S("CASE WHEN %1.%2 IS NULL THEN '' ELSE %3 || %1.%2 END").arg(alias, col, prefix);
    }
    return S("(") + parts.join(S(" || '") + LangSeparator + S("' || ")) + S(")");
}

} // namespace

void DeclareVatTables(Module& m)
{
    // FLACQVEN: "A" purchase, "V" sale; TIPDOCXML the document type of the electronic invoice (TD01 ...)
    Columns(m.table(S("CITIPDOC")), S("*IDTIPDOC:i FLACQVEN:t1 DESTIPDOC:m255 TIPDOCXML:t4"))
        .values(S("FLACQVEN"), {S("A"), S("V")})
        .lockStamp(S("CODSES"));
    Columns(m.table(S("CITIPIDICHIVA")), S("*IDTIPIDICHIVA:t2 DESTIPIDICHIVA:m255 CODAMBREL:t10")).lockStamp(S("CODSES"));

    Columns(m.table(S("CINATURAESENZIONE")), S("*IDNATURAESE:t3 DESNATURAESE:m1000")).lockStamp(S("CODSES"));
    m.view(S("VWFRMCINATURAESENZIONE"),
           S("SELECT n.IDNATURAESE AS ID, n.IDNATURAESE, ") + MlAs(S("DESNATURAESE"), S("n")) + S(", ") +
               MlPrefixed(S("n.IDNATURAESE || ' - '"), S("DESNATURAESE"), S("n")) + S(" AS DESESTESANATURAESE FROM CINATURAESENZIONE n"));
    // A rate is of one kind: normal, exempt (FLESEN, with the nature of the exemption),
    // non-deductible (FLINDET, with the share PERCINDET) or compensated (FLCOMP, with PERCCOMP).
    Columns(m.table(S("CIALIQUOTE")), S("*IDALIQ:i CODAERARIA:t9 DESIVA:m255 FLESEN:f FLINDET:f FLCOMP:f IDNATURAESE:t3"))
        .rate(S("ALIQ"))
        .rate(S("PERCINDET"))
        .rate(S("PERCCOMP"))
        .rule(S("ALIQ"), ValueRule::NonNegative)
        .rule(S("PERCINDET"), ValueRule::NonNegative)
        .rule(S("PERCCOMP"), ValueRule::NonNegative)
        .references(S("IDNATURAESE"), S("CINATURAESENZIONE"))
        .lockStamp(S("CODSES"));

    // Payment methods: the body's (one of them the default of new sale invoices) and the codes of
    // the electronic invoice (MP01 ...).
    Columns(m.table(S("CIMODALITAPAGXML")), S("*CODMODPAGXML:t6 DESMODPAGXML:m255")).lockStamp(S("CODSES"));
    Columns(m.table(S("CIMODALITAPAG")), S("*IDMODALITAPAG:i DESMODALITAPAG:m255 CODMODPAGXML:t6 FLDEFAULT:f"))
        .references(S("CODMODPAGXML"), S("CIMODALITAPAGXML"))
        .lockStamp(S("CODSES"));
    // The payment terms of a received electronic invoice as one line: method, due date and IBAN.
    m.view(S("VWFRMCIFATMODPAGXML"),
           S("SELECT p.IDFATT AS IDFAT, COALESCE(p.CODMODPAGXML, '') || CASE WHEN x.DESMODPAGXML IS NULL THEN '' "
             "ELSE ' - ' || x.DESMODPAGXML END || CASE WHEN p.DTASCADPAG IS NULL THEN '' ELSE ' - Scadenza ' || "
             "SUBSTR(p.DTASCADPAG, 9, 2) || '/' || SUBSTR(p.DTASCADPAG, 6, 2) || '/' || SUBSTR(p.DTASCADPAG, 1, 4) END || "
             "CASE WHEN p.CODIBAN IS NULL THEN '' ELSE ' - IBAN ' || p.CODIBAN END AS MODPAGXML, p.CODMODPAGXML, p.DTASCADPAG, "
             "p.CODIBAN FROM CIFATTPAGXML p LEFT JOIN CIMODALITAPAGXML x ON x.CODMODPAGXML = p.CODMODPAGXML"));

    Columns(m.table(S("CIREGIMEFISCALE")), S("*IDREGFISC:t5 DESREGFISC:m255")).lockStamp(S("CODSES"));
    m.view(S("VWFRMCIREGIMEFISCALE"),
           S("SELECT r.IDREGFISC AS ID, r.IDREGFISC, ") + MlAs(S("DESREGFISC"), S("r")) + S(" FROM CIREGIMEFISCALE r"));
    Columns(m.table(S("CILISTINO")), S("*IDLISTINO:i IDALIQ:i CODART:t20 IMPUNI:a DESDETTART:m1000"))
        .references(S("IDALIQ"), S("CIALIQUOTE"))
        .lockStamp(S("CODSES"));

    // Registers: "A" purchases, "V" sales, "C" takings; kept monthly ("M") or quarterly ("T").
    Columns(m.table(S("CIREGIVA")), S("*IDREGIVA:i FLACQVEN:t1 NUMREG:i DESREG:m255 FLPERIODO:t1"))
        .values(S("FLACQVEN"), {S("A"), S("V"), S("C")})
        .values(S("FLPERIODO"), {S("M"), S("T")})
        .lockStamp(S("CODSES"));
    // A section of a register: CODAERARIA its code, FLRILIVA its VAT relevance, IDSEZIVAAUTOF the
    // sales section of the self-invoices of a purchase section. DESSEZIVA repeats DESSEZ for the
    // lists that still read it by that name.
    Columns(m.table(S("CISEZIVA")),
            S("*IDSEZIVA:i IDREGIVA:i DESSEZ:m255 FLRILIVA:f CODAERARIA:t9 IDSEZIVAAUTOF:i DESSEZIVA:m255"))
        .references(S("IDREGIVA"), S("CIREGIVA"))
        .references(S("IDSEZIVAAUTOF"), S("CISEZIVA"), S("IDSEZIVA"))
        .lockStamp(S("CODSES"))
        .index({S("IDREGIVA")})
        .index({S("CODAERARIA")});
    // The rates allowed in a section of a takings register, its responsibility centres and its
    // yearly pro-rata percentage.
    Columns(m.table(S("CISEZIVAALIQ")), S("*IDSEZIVA:i *IDALIQ:i"))
        .references(S("IDSEZIVA"), S("CISEZIVA"))
        .references(S("IDALIQ"), S("CIALIQUOTE"))
        .lockStamp(S("CODSES"));
    Columns(m.table(S("CFSEZIVACDR")), S("*IDSEZIVA:i *NUMCDR:i"))
        .references(S("IDSEZIVA"), S("CISEZIVA"))
        .references(S("NUMCDR"), S("CFDESCENTRIRESP"))
        .lockStamp(S("CODSES"));
    Columns(m.table(S("CIPRORATA")), S("*IDSEZIVA:i *ESER:i"))
        .rate(S("PERCENT"))
        .references(S("IDSEZIVA"), S("CISEZIVA"))
        .lockStamp(S("CODSES"));

    m.view(S("VWFRMCISEZIVAVENDITA"),
           S("SELECT s.IDSEZIVA AS ID, s.IDSEZIVA, ") + MlAs(S("DESSEZ"), S("s")) + S(", s.CODAERARIA, r.NUMREG, ") +
               MlAs(S("DESREG"), S("r")) + S(" FROM CISEZIVA s JOIN CIREGIVA r ON r.IDREGIVA = s.IDREGIVA WHERE r.FLACQVEN = 'V'"));

    // The takings of a day of a takings section, up to ten rates: work rows of the session that
    // filled them (CODSES), so that two users showing the same month never mix.
    QString takings = S("*CODSES:i *IDSEZIVA:i *ANNO:i *MESE:i *NUMGIORNO:i DATA:d DESGIORNO:t20");
    for (int i = 1; i <= 10; ++i)
        takings += S(" IDALIQ%1:i IMPCORR%1:a").arg(i);
    Table& t = Columns(m.table(S("CICORRISPERALIQ")), takings + S(" IMPCORRTOT:a"));
    for (int i = 1; i <= 10; ++i)
        t.rate(S("ALIQ%1").arg(i));
    t.lockStamp(QString());
}

} // namespace corvan::db
