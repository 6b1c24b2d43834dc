/*
 * Builds the datasets behind the expenditure movements: commitments, liquidations and payment
 * orders. One module chains each head to its details, and these to variations, invoices,
 * withholdings and cost centre splits; the other reaches the same heads from a year through its
 * chapters. Nearly all the work is in the two constructors, where a query names the data source of
 * its master and takes its parameters from the master's current row, so masters are created first.
 * The column lists of the heads are shared by both modules. Each module also records itself in a
 * file-level variable, through which instance() finds it.
 */
#include "expenditure/data/DMGestSpese.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "database/budget/structure/ActTables.h"
#include "expenditure/data/CoverageQueries.h"
#include "expenditure/data/MovementQueries.h"

#include <vector>

namespace corvan::expenditure {

namespace {

// the open ones, newest last: a print opened from the menu makes its own while a form's stays open
std::vector<TDMGestSpese*> g_data;
// A single pointer, not a list as for the other module: the newest view module takes the place of
// an earlier one, and nothing brings the earlier one back.
TDMVwGestSpese* g_views = nullptr;
QString L(const char* s) { return QString::fromUtf8(s); }

// The amounts and dates of the invoice, order, withholding and split rows (the movement columns
// are typed by TypeMovementColumns).
void TypeExpenditureColumns(TCVOraDataSet* d)
{
    // Types go by column name and the whole list is applied to every dataset passed in, whichever
    // columns it selects. Several names exist only as aliases in the SQL below, such as IMPINI_1,
    // IMPORTOTOT and SUMIMPORTO, so renaming an alias there means renaming it here too.
    for (const char* amount : {"IMPRES", "IMPFATT", "IMP", "IMPFIN", "IMPPAG", "IMPRIT", "IMPSTORNATO", "DISPONIB", "IMPTOTORD",
                               "IMPDETTORD", "IMPUNITA", "IMPORTO", "IMPORTOTOT", "IMPRITMAND", "IMPCOMP", "IMPINI_1", "IMPORTOT",
                               "IMPGEST", "IMPNSOGG", "IMPINPS", "IMPREG1", "IMPPROV1", "IMPCOM", "SUMIMPORTO"})
        d->setColumnType(L(amount), FieldType::Amount);
    for (const char* date : {"DTAFAT", "DTAREG", "DTAPROTGEN", "DTASCAD", "DTASTAMPA", "DTADISTINTA", "DTAINIZIO", "DTAFINE",
                             "DTAORDINE", "DTABEC", "DTAPAG", "DATA", "DATAIMP", "DTADISSTOR"})
        d->setColumnType(L(date), FieldType::Date);
}

// Hands back the same pointer with its own static type, so it can wrap the creating call in one
// expression and a TCVOraTable stays a TCVOraTable.
template <typename T>
T* Typed(T* d)
{
    TypeExpenditureColumns(d);
    return d;
}

// The invoice columns every invoice list reads, with its link row.
const char* kInvoiceColumns =
    "f.IDFATT, f.IDSEZIVA, f.IDTIPDOC, f.ESER, f.NUMPROT, f.NUMPROTGEN, f.DTAREG, f.DTAPROTGEN, f.IDCREDDEB, f.NUMFAT, "
    "f.NUMFATBIS, f.DTAFAT, f.DTASCAD, f.IMPFATT, f.NUMCDR, f.IMPRIT, f.FLESIGIB, f.NOTE, f.NUMREGDEF, f.CODDIVISA, "
    "f.CODSES, f.TMSLOCK, f.IDFATTCRED, f.FLPROTFATBOL, f.NOTEPAG, f.DTAANN, f.MOTIVAZANN, "
    "x.IDFATFIN, x.IDFATFIN AS ID, x.IMPFIN, x.TMSLOCK AS TMSLOCKFATFIN";
// The invoice amount with its credit notes as stored (they carry their own sign); 0 when none.
const char* kWithNotes = "f.IMPFATT + COALESCE((SELECT SUM(n.IMPFATT) FROM CIFATTURE n WHERE n.IDFATTCRED = f.IDFATT), 0)";

// The credit notes of the invoice of the master link row, linked on the same detail(s).
QString NotesSql(const QString& sameDetail)
{
    // m is the master's link row, mf its invoice, n the notes that point to that invoice and A the
    // link rows of the notes. With link row 7 on invoice 10, and note 12 crediting invoice 10
    // through link row 9, :IDFATFIN = 7 returns note 12 with IDFATFIN 9. The text ends in AND, so
    // sameDetail must be a condition, never empty, and must use the aliases A and m.
    return L("SELECT n.ESER, n.NUMFAT, n.DTAFAT, n.NOTE, n.IMPFATT, A.IDFATFIN, A.IMPFIN, A.IDFATFIN AS ID "
             "FROM CIFATTURE n JOIN CFFATFIN A ON A.IDFATT = n.IDFATT "
             "JOIN CFFATFIN m ON m.IDFATFIN = :IDFATFIN JOIN CIFATTURE mf ON mf.IDFATT = m.IDFATT "
             "WHERE n.IDFATTCRED IS NOT NULL AND n.IDFATTCRED = mf.IDFATT AND ") +
           sameDetail;
}

} // namespace

// Both modules put this list in front of their own FROM, which gives the commitment heads the same
// columns whichever way they are reached. The names carry no table alias, so a query that joins a
// second table with one of these columns can't use the list as it is.
QString CommitmentHeadColumns()
{
    return L("ID, IDIMP, ESER, NUMIMP, DTAIMP, IDATTO, NUMATTO, DTAATTO, DESESTESA, IDTIPOATTO, OGGETTO, NUMCDR, CODRESP, "
             "CODCDR, IDCAPITOLO, CAP, ART, CODGESTCAP, CODGESTIMP, DESGESTIMP, IDDESTUSO, IMPINI, "
             "IMPRES, IMPSTORNO, TMSLOCK");
}

// Read from two views, VWFRMCFLIQPERDETT in one module and VWFRMCFLIQ in the other: a column added
// here must exist in both.
QString LiquidationHeadColumns()
{
    return L("ID, IDLIQ, ESER, NUMLIQ, IDIMP, CODCDR, DTALIQ, IDATTO, NUMATTO, DTAATTO, DESESTESA, IDTIPOATTO, OGGETTO, "
             "IDCAPITOLO, CAP, ART, NUMCDR, CODRESP, IMPINI, IMPRES, TMSLOCK");
}

// withCodes adds CODSPESE and CODTIPOIMP, which only the query on VWFRMCFMANDPERDETT asks for. The
// first part ends with a comma and so does the optional one, so the list is valid either way:
// "BOLLO, IMPINI" without the codes, "BOLLO, CODSPESE, CODTIPOIMP, IMPINI" with them.
QString PaymentOrderHeadColumns(bool withCodes)
{
    return L("ID, IDMAND, ESER, DTAINIZIO, DTAFINE, NUMMAND, IDLIQ, IDIMP, DTAMAND, IDATTO, NUMATTO, DTAATTO, DESESTESA, "
             "IDTIPOATTO, OGGETTO, MOTIVAZANN, NUMDISTINTA, DTADISTINTA, IDMANDSOST, IDCAPITOLO, IDDESTUSO, CAP, ART, "
             "CODGESTCAP, NUMCDR, CODRESP, CODCDR, DTASTAMPA, DTAANN, BOLLO, ") +
           (withCodes ? L("CODSPESE, CODTIPOIMP, ") : QString()) +
           L("IMPINI, DTASCAD, CODGESTMAND, DESGESTMAND, FLACOPERTURA, CODCONTOTESOR, DESCONTOTESOR, TMSLOCK");
}

// With a form's module open and then a print's, this gives the print's; once that is destroyed it
// gives the form's again, and null after the last one. Callers should ask again rather than keep
// the pointer.
TDMGestSpese* TDMGestSpese::instance() { return g_data.empty() ? nullptr : g_data.back(); }

// The order of the statements matters: a master's data source is passed by its present value, so
// the query that fills DSImpegni, for example, has to run before the ones that follow it. Moving a
// detail above its master would hand over a pointer not yet set.
TDMGestSpese::TDMGestSpese(TCVOraSession* session, QObject* parent) : QObject(parent)
{
    setObjectName(L("DMGestSpese"));
    // The finder set below captures nothing and asks instance() at each call. It therefore follows
    // the newest module and stays valid after this one is destroyed.
    g_data.push_back(this);
    // the movement dialogs of both sides read the run's module through the finder
    movements::ExpenditureSideSlot() = [] { return instance(); };
    const QStringList object{L("OGGETTO"), L("DESESTESA")};
    // Creates a query owned by this module, writes its data source through `source` and types the
    // expenditure columns. `source` may be null, as for CfGenFatFinLiq, when nothing needs one.
    // `key` lists the columns that identify a row, split by semicolons; a query that leaves it out
    // must select a column named ID.
    auto query = [&](const char* name, const QString& sql, TDataSource** source, const QStringList& languages = {},
                     TDataSource* master = nullptr, const QString& key = L("ID"), const char* sourceName = nullptr) {
        return Typed(AddMovementQuery(this, session, L(name), sql, source, languages, master, key,
                                      sourceName ? L(sourceName) : QString()));
    };
    // The print tables don't pass through AddMovementQuery, so the movement types, the object name
    // and the data source are all set by hand here.
    auto table = [&](const char* name, TDataSource** source, const char* sourceName = nullptr) {
        auto* t = Typed(new TCVOraTable(session, QString(), this));
        t->setObjectName(L(name));
        TypeMovementColumns(t);
        // Without a sourceName the first two letters of the table's name give way to DS: CFTotali
        // becomes DSTotali. This relies on names with a two-letter prefix.
        if (source) {
            *source = new TDataSource(t, this);
            (*source)->setObjectName(sourceName ? L(sourceName) : L("DS") + L(name).mid(2));
        }
        return t;
    };

    // --- heads: no condition at design; the form gives each its year or its chain link
    CfImpegni = query("CfImpegni", L("SELECT ") + CommitmentHeadColumns() + L(" FROM VWFRMCFIMP"), &DSImpegni, object, nullptr,
                      L("IDIMP"));
    CfImpegni->setQueryRecordCount(true);
    // DISTINCT folds the rows that agree in all the listed columns. A column that varies within
    // one IDLIQ, if added to LiquidationHeadColumns, would make the same head appear more than
    // once under its key.
    CfLiquidazioni = query("CfLiquidazioni",
                           L("SELECT DISTINCT ") + LiquidationHeadColumns() + L(" FROM VWFRMCFLIQPERDETT ORDER BY ESER, NUMLIQ"),
                           &DSLiquidazioni, object, nullptr, L("IDLIQ"));
    CfLiquidazioni->setFetchRows(1000);
    // The two codes take part in the DISTINCT as well, so rows of one payment order are folded
    // only when their codes agree too.
    CfMandati = query("CfMandati",
                      L("SELECT DISTINCT ") + PaymentOrderHeadColumns(true) + L(" FROM VWFRMCFMANDPERDETT ORDER BY ESER, NUMMAND"),
                      &DSMandati, {L("OGGETTO"), L("DESESTESA"), L("MOTIVAZANN")}, nullptr, L("IDMAND"));

    // --- details and variations
    CFDettImp = query("CFDettImp", L("SELECT * FROM VWFRMCFDETTIMP WHERE IDIMP = :IDIMP ORDER BY DENOMINAZ, NUMDETTIMP"), &DSDettImp,
                      {L("OGGETTO"), L("DESTIPOATTO"), L("DESCDC")}, DSImpegni, L("IDIMP;NUMDETTIMP"));
    // Third level of the chain: the commitment drives its details, and the current detail gives
    // this query both IDIMP and NUMDETTIMP. A variation is numbered within its detail, hence the
    // three-part key.
    CFVarImp = query("CFVarImp",
                     L("SELECT * FROM VWFRMCFSTORNIIMP WHERE IDIMP = :IDIMP AND NUMDETTIMP = :NUMDETTIMP"), &DSVarImp,
                     {L("OGGETTO"), L("DESTIPOATTO"), L("DESTIPOVAR")}, DSDettImp, L("IDIMP;NUMDETTIMP;NUMSTORNOIMP"));
    // These three names are also columns of VWFRMCFDETTIMP, the view of the detail rows, so a
    // variation can be shown under the same columns as its detail. They must be added before the
    // handler runs, because it looks them up by name.
    CFVarImp->addCalcField(L("DENOMINAZ"), FieldType::Text, 163);
    CFVarImp->addCalcField(L("IDCREDDEB"), FieldType::Text, 10);
    CFVarImp->addCalcField(L("IMPEGNATO"), FieldType::Amount);
    CFVarImp->setOnCalcFields(&TDMGestSpese::CFVarImpCalcFields);
    CFDettLiq = query("CFDettLiq", L("SELECT * FROM VWFRMCFDETTLIQ WHERE IDLIQ = :IDLIQ ORDER BY DENOMINAZ, NUMDETTLIQ"), &DSDettLiq,
                      {L("OGGETTO"), L("DESTIPOATTO"), L("NOTE")}, DSLiquidazioni, L("IDLIQ;NUMDETTLIQ"));
    // The columns are listed one by one since IMPINI is replaced here, and a SELECT * would bring
    // the view's own along. CFFattMan takes seven parameters from this row, IDCREDDEB and the
    // number pairs of the commitment, liquidation and payment order details, so those columns have
    // to stay in the list.
    CfDettMan = query("CfDettMan", // IMPINI: the row's own gross amount (the view's is its liquidation detail's, for the register)
                      L("SELECT ID, IDIMP, NUMDETTIMP, IDLIQ, NUMDETTLIQ, IDMAND, NUMDETTMAND, ESER, NUMMAND, DTAMOV, IDATTO, NUMATTO, "
                        "DTAANN, DTAATTO, DESTIPOATTO, OGGETTO, NUMCDR, CODRESP, CODCDR, CODCDC, IDCREDDEB, DENOMINAZ, DISPMODIFIC, "
                        "IMPDETTMAND AS IMPINI, IMPATTUALE, TOTMAND, DISPMAND, CODABI, CODCAB, CCBANC, CCPOST, CODIBAN, IDTIPOPAG, NOTE, "
                        "DESTIPOPAG, CODENTEPAG, IDALLEGPAG, CODVERS, FLSOMMELEX, IDCREDDEBCC, DENOMINAZCC, CODCUP, CODCIG, CODSES, TMSLOCK "
                        "FROM VWFRMCFDETTMAND WHERE IDMAND = :IDMAND ORDER BY DENOMINAZ, NUMDETTMAND"), &DSDettMan,
                      {L("OGGETTO"), L("DESTIPOATTO"), L("DESTIPOPAG")}, DSMandati,
                      L("IDMAND;NUMDETTMAND"));
    CfVarMan = query("CfVarMan",
                     L("SELECT * FROM VWFRMCFSTORNIMAND WHERE IDMAND = :IDMAND AND NUMDETTMAND = :NUMDETTMAND ORDER BY DTAMOV"),
                     &DSVarMan, {L("OGGETTO"), L("DESTIPOATTO")}, DSDettMan, L("IDMAND;NUMDETTMAND;NUMSTORNOMAND"));
    // Offers only the details with something left to liquidate: a DISPLIQ of zero, below zero or
    // null fails the condition and the row is left out. This dataset is not passed through Typed,
    // unlike those made by the helper above.
    CfInsDettLiq = AddMovementTable(this, session, L("CfInsDettLiq"), L("VWFRMCFDETTIMP"), L("IDIMP = :IDIMP AND DISPLIQ > 0"),
                                    L("DENOMINAZ"), &DSInsDettLiq, {L("OGGETTO")}, DSImpegni);
    CfInsDettLiq->setKeyFields(L("IDIMP"));
    CfInsDettLiq->addCalcField(L("IMGINDEX"), FieldType::Integer);
    CfInsDettLiq->addCalcField(L("LIQUIDATO"), FieldType::Amount);
    CfInsDettLiq->setOnCalcFields(&TDMGestSpese::CfInsDettLiqCalcFields);
    // The payment order counterpart of CfInsDettLiq, with details that still have something in
    // DISPMAND. LIQUIDATO and IMGINDEX come from the SELECT here, so no calculation handler is
    // attached.
    CfInsDettMan = query("CfInsDettMan",
                         L("SELECT d.*, d.IMPINI AS LIQUIDATO, 0 AS IMGINDEX FROM VWFRMCFDETTLIQ d "
                           "WHERE d.IDLIQ = :IDLIQ AND d.DISPMAND > 0 ORDER BY d.DENOMINAZ"),
                         &DSInsDettMan, {L("OGGETTO")}, DSLiquidazioni);

    // --- invoices of a detail not yet taken further, credit notes apart
    const QString invoice = L("SELECT ") + L(kInvoiceColumns);
    // An invoice's link row shows in one of three lists, by how far it has gone. With IDLIQ null
    // it is here; once IDLIQ is set and IDMAND still null it is in CFFattLiq; with IDMAND set it
    // is in CFFattMan. Credit notes are kept out by IDFATTCRED IS NULL and counted in the amount
    // instead: an invoice of 1000 with a note stored as -200 has IMP 800. The LEFT JOIN keeps
    // invoices that have no CIFATXML row.
    CFFattImp = query("CFFattImp",
                      invoice + L(", ") + L(kWithNotes) +
                          L(" AS IMP, xm.DIRFILE, xm.NOMEFILE FROM CIFATTURE f "
                            "JOIN CFFATFIN x ON x.IDFATT = f.IDFATT LEFT JOIN CIFATXML xm ON xm.IDFATT = f.IDFATT "
                            "WHERE f.IDCREDDEB = :IDCREDDEB AND x.IDIMP = :IDIMP AND x.NUMDETTIMP = :NUMDETTIMP "
                            "AND x.IDLIQ IS NULL AND f.IDFATTCRED IS NULL"),
                      &DSFattImp, {L("NOTE"), L("MOTIVAZANN")}, DSDettImp, L("IDFATFIN"));
    // The amount net of notes is the same expression in all three lists but has a different alias
    // in each: IMP, IMPSTORNATO here, DISPONIB for payment orders. All three are typed as amounts
    // by name.
    CFFattLiq = query("CFFattLiq",
                      invoice + L(", ") + L(kWithNotes) +
                          L(" AS IMPSTORNATO FROM CIFATTURE f JOIN CFFATFIN x ON x.IDFATT = f.IDFATT "
                            "WHERE f.IDCREDDEB = :IDCREDDEB AND x.IDIMP = :IDIMP AND x.NUMDETTIMP = :NUMDETTIMP "
                            "AND x.IDLIQ = :IDLIQ AND x.NUMDETTLIQ = :NUMDETTLIQ AND x.IDMAND IS NULL AND f.IDFATTCRED IS NULL"),
                      &DSFattLiq, {L("NOTE"), L("MOTIVAZANN")}, DSDettLiq, L("IDFATFIN"));
    // Last stage, so there is no further link to test for null; the row must match the detail at
    // all three levels, and the creditor too.
    CFFattMan = query("CFFattMan",
                      invoice + L(", ") + L(kWithNotes) +
                          L(" AS DISPONIB, xm.DIRFILE, xm.NOMEFILE FROM CIFATTURE f "
                            "JOIN CFFATFIN x ON x.IDFATT = f.IDFATT LEFT JOIN CIFATXML xm ON xm.IDFATT = f.IDFATT "
                            "WHERE f.IDCREDDEB = :IDCREDDEB AND x.IDIMP = :IDIMP AND x.NUMDETTIMP = :NUMDETTIMP "
                            "AND x.IDLIQ = :IDLIQ AND x.NUMDETTLIQ = :NUMDETTLIQ AND x.IDMAND = :IDMAND "
                            "AND x.NUMDETTMAND = :NUMDETTMAND AND f.IDFATTCRED IS NULL"),
                      &DSFattMan, {L("NOTE"), L("MOTIVAZANN")}, DSDettMan, L("IDFATFIN"));
    // A note is hidden if it was liquidated while its invoice was not. The master lists only link
    // rows with IDLIQ null, so for them the bracket comes down to A.IDLIQ IS NULL.
    CfNoteImp = query("CfNoteImp",
                      NotesSql(L("A.IDIMP = m.IDIMP AND A.NUMDETTIMP = m.NUMDETTIMP AND (m.IDLIQ IS NOT NULL OR A.IDLIQ IS NULL)")),
                      &DSNoteImp, {L("NOTE")}, DSFattImp, L("IDFATFIN"));
    // The same rule one stage on: for an invoice not yet on a payment order, only notes not yet on
    // one either are shown.
    CfNoteLiq = query("CfNoteLiq",
                      NotesSql(L("A.IDIMP = m.IDIMP AND A.NUMDETTIMP = m.NUMDETTIMP AND A.IDLIQ = m.IDLIQ AND "
                                 "A.NUMDETTLIQ = m.NUMDETTLIQ AND (m.IDMAND IS NOT NULL OR A.IDMAND IS NULL)")),
                      &DSNoteLiq, {L("NOTE")}, DSFattLiq, L("IDFATFIN"));
    // All six numbers must be equal. A note whose link has no payment order yet drops out, since a
    // comparison with null is not true.
    CfNoteMan = query("CfNoteMan",
                      NotesSql(L("A.IDIMP = m.IDIMP AND A.NUMDETTIMP = m.NUMDETTIMP AND A.IDLIQ = m.IDLIQ AND "
                                 "A.NUMDETTLIQ = m.NUMDETTLIQ AND A.IDMAND = m.IDMAND AND A.NUMDETTMAND = m.NUMDETTMAND")),
                      &DSNoteMan, {L("NOTE")}, DSFattMan, L("IDFATFIN"));
    // No master and no data source: its two parameters have to be given by the code that opens it.
    CfGenFatFinLiq = query("CfGenFatFinLiq",
                           L("SELECT * FROM VWFRMCFGENFATFINLIQ WHERE IDIMP = :IDIMP AND NUMDETTIMP = :NUMDETTIMP"), nullptr,
                           {L("OGGETTO")}, nullptr, L("IDGENFATFIN"));

    // --- withholdings by type, the collection orders that carry them, the manual rows
    CFDettRit = query("CFDettRit",
                      L("SELECT r.IDMAND, r.NUMDETTMAND, r.IDTIPORIT, MAX(t.DESTIPORIT) AS DESTIPORIT, SUM(r.IMPRITMAND) AS IMPRITMAND "
                        "FROM VWFRMMANDFATRIT r JOIN VWFRMCFTIPIRITENUTE t ON t.IDTIPORIT = r.IDTIPORIT "
                        "WHERE r.IDMAND = :IDMAND AND r.NUMDETTMAND = :NUMDETTMAND GROUP BY r.IDMAND, r.NUMDETTMAND, r.IDTIPORIT"),
                      &DSDettRit, {L("DESTIPORIT")}, DSDettMan, L("IDMAND;NUMDETTMAND;IDTIPORIT"));
    // The master is CFDettRit's grouped row, one per withholding type, with the amounts of that
    // type added up: 20 and 30 give a single row of 50. That query keeps IDMAND and NUMDETTMAND in
    // its GROUP BY because they are needed here next to IDTIPORIT. IMPINI_1 is the amount of the
    // whole collection order, not of this detail.
    CFDettRitRev = query("CFDettRitRev",
                         L("SELECT d.*, r.NUMREV, r.DTAREV, r.IMPINI AS IMPINI_1 FROM CFDETTREVERSALI d "
                           "JOIN CFREVERSALI r ON r.IDREV = d.IDREV WHERE d.IDMAND = :IDMAND AND d.NUMDETTMAND = :NUMDETTMAND "
                           "AND d.IDTIPORIT = :IDTIPORIT"),
                         &DSDettRitRev, {L("OGGETTO")}, DSDettRit, L("IDREV;NUMDETTREV"));
    CFDettRitMan = query("CFDettRitMan", L("SELECT * FROM CFDETTRIT WHERE (IDMAND = :IDMAND) AND (NUMDETTMAND = :NUMDETTMAND)"),
                         &DSDettRitMan, {}, DSDettMan, L("IDMAND;NUMDETTMAND;IDTIPORIT"));
    // master set by the form: the year combo of the view module
    CFCollegaReversali = query("CFCollegaReversali",
                               L("SELECT * FROM VWFRMCFDETTREV WHERE DTAANN IS NULL AND ESER = :ESER AND IDMANDDAREV IS NULL"),
                               &DSCollegaReversali, {L("OGGETTO")});

    // --- purchase orders, cost centres, codes
    CMOrdini = query("CMOrdini",
                     L("SELECT * FROM CMORDINI WHERE (IDIMP = :IDIMP AND NUMDETTIMP = :NUMDETTIMP) "
                       "OR (IDIMP IS NULL AND NUMDETTIMP IS NULL)"),
                     &DSOrdini, {}, DSDettImp, L("IDORDINE"));
    // DSOrdini also lists the orders tied to no commitment detail, so their rows can be read here
    // as well.
    CMDettOrd = query("CMDettOrd", L("SELECT * FROM CMDETTORDINI WHERE IDORDINE = :IDORDINE"), &DSDettOrd, {}, DSOrdini,
                      L("IDORDINE;NUMDETTORD"));
    // IMPORTOTOT and INDPRC belong to the split as a whole and repeat on each cost centre: a split
    // of 1000 over two centres gives two rows, both with IMPORTOTOT 1000, so this column must not
    // be summed. A centre with no match in CFCENTRIDICOSTORICAVO keeps its row, with DESCDC null.
    CfDettFinPerCdC = query("CfDettFinPerCdC",
                            L("SELECT s.IMPORTO AS IMPORTOTOT, s.INDPRC, d.*, c.DESCDC FROM CFFINPERCDC s "
                              "JOIN CFDETTFINPERCDC d ON d.IDIMP = s.IDIMP AND d.NUMDETTIMP = s.NUMDETTIMP "
                              "LEFT JOIN CFCENTRIDICOSTORICAVO c ON c.CODCDC = d.CODCDC "
                              "WHERE s.IDIMP = :IDIMP AND s.NUMDETTIMP = :NUMDETTIMP"),
                            &DSDettFinPerCdC, {L("DESCDC")}, DSDettImp, L("IDIMP;NUMDETTIMP;CODCDC"));
    // the form puts the sibling schema's name in place of SCHEMAZORAK before opening it
    CfDettFinPerCdCZorak = query("CfDettFinPerCdCZorak",
                                 L("SELECT s.IMPORTO AS IMPORTOTOT, s.INDPRC, d.*, c.DESCDC FROM CFFINPERCDCZORAK s "
                                   "JOIN CFDETTFINPERCDCZORAK d ON d.IDIMP = s.IDIMP AND d.NUMDETTIMP = s.NUMDETTIMP "
                                   "LEFT JOIN SCHEMAZORAK.CGCENTRODICOSTO c ON c.CODCDC = d.CODCDCZORAK "
                                   "WHERE s.IDIMP = :IDIMP AND s.NUMDETTIMP = :NUMDETTIMP"),
                                 &DSDettFinPerCdCZORAK, {}, DSDettImp, L("IDIMP;NUMDETTIMP;CODCDCZORAK"), "DSDettFinPerCdCZORAK");
    CfCodGestMand = query("CfCodGestMand", L("SELECT IDMAND, CODGESTMAND, DESGESTMAND FROM VWFRMCFMAND WHERE IDMAND = :IDMAND"),
                          &DSCodGestMand, {L("DESGESTMAND")}, DSMandati, L("IDMAND"));
    // COALESCE keeps the code visible when the description is null: code 12 alone gives "12 - ".
    CFCodGestImp = query("CFCodGestImp",
                         L("SELECT IDIMP, CODGESTIMP, CODGESTIMP || ' - ' || COALESCE(DESGESTIMP, '') AS DESGESTIMP "
                           "FROM VWFRMCFIMP WHERE IDIMP = :IDIMP"),
                         &DSCodGestImp, {}, DSImpegni, L("IDIMP"));
    // IDMANDSOST is a column of the payment order heads. When it is null the comparison matches
    // nothing and the query is empty.
    CFMandSost = query("CFMandSost", L("SELECT NUMMAND FROM CFMANDATI WHERE IDMAND = :IDMANDSOST"), &DSMandSost, {}, DSMandati,
                       L("NUMMAND"));
    // The current commitment is matched with IDIMPNEW, not with the row's own IDIMP.
    CFImpReimp = query("CFImpReimp", L("SELECT * FROM VWFRMCFSTORNIIMPTESTREIMP WHERE IDIMPNEW = :IDIMP"), &DSImpReimp, {},
                       DSImpegni, L("IDIMPNEW"));
    // One call makes the rows, their total and the data source, and the struct only carries the
    // pointers over to the members. These two queries don't go through Typed, so a new expenditure
    // amount or date in them is not typed by the lists above.
    const CoverageQueries coverage = AddCoverageQueries(this, session, L("CFMANDPROVVCOPERT"), L("IDMAND"), DSMandati,
                                                        L("CFMandProvvCopert"), L("CFTotMandProvvCopert"), L("DsMandProvvCopert"));
    CFMandProvvCopert = coverage.rows;
    CFTotMandProvvCopert = coverage.total;
    DsMandProvvCopert = coverage.source;
    VWFRMECBECSIMP = query("VWFRMECBECSIMP", L("SELECT * FROM VWFRMECBECSIMP WHERE IDIMP = :IDIMP"), &DsVWFRMECBECSIMP,
                           {L("OGGETTO")}, DSImpegni, L("ESER;NUMERO"), "DsVWFRMECBECSIMP");
    // the description in its four languages, as the multi-language controls read it
    CfAllegPag = query("CfAllegPag",
                       L("SELECT a.IDALLEGPAG, a.IDALLEGPAG AS ID, a.CODALLEG, a.CODSES, a.TMSLOCK, COALESCE(a.DESALLEG, '') || "
                         "s.SEPARAT || COALESCE(a.DESALLEG__1, '') || s.SEPARAT || COALESCE(a.DESALLEG__2, '') || s.SEPARAT || "
                         "COALESCE(a.DESALLEG__3, '') AS DESALLEG FROM CFALLEGPAG a CROSS JOIN VWSELSEPARAT s ORDER BY a.CODALLEG"),
                       &DsAllegPag, {L("DESALLEG")}, nullptr, L("IDALLEGPAG"), "DsAllegPag");
    CFCodVersamenti = query("CFCodVersamenti", L("SELECT * FROM CFVERSAMENTI"), &DSCodVersamenti, {L("DESVERS")}, nullptr,
                            L("CODVERS"), "DSCodVersamenti");
    CfCup = query("CfCup", L("SELECT * FROM CFCUP ORDER BY DESCUP"), &DsCup, {}, nullptr, L("CODCUP"), "DsCup");
    CfCig = query("CfCig", L("SELECT * FROM CFCIG ORDER BY DESCIG"), &DSCig, {}, nullptr, L("CODCIG"), "DSCig");
    CfClass = query("CfClass", L("SELECT IDCLASS AS ID, CODCLASS, DESCLASS FROM CFCLASS"), &DSCfClass, {L("DESCLASS")}, nullptr,
                    L("ID"), "DSCfClass");

    // --- filled by the prints
    Query = query("Query", QString(), &DSQuery);
    Qtestata = query("Qtestata", QString(), &DSQtestata);
    CFTestata = table("CFTestata", &DSTestata, "DSTestata");
    CFDettaglio = table("CFDettaglio", &DSDettaglio, "DSDettaglio");
    CFTotali = table("CFTotali", &DSTotali, "DSTotali");
    CFTotali2 = table("CFTotali2", &DSTotali2, "DSTotali2");
    CfMandRidotta = query("CfMandRidotta", L("SELECT NUMMAND, NUMDISTINTA, ESER, DTASTAMPA, IDMAND AS ID, OGGETTO FROM CFMANDATI"),
                          &DsMandRidotta, {L("OGGETTO")}, nullptr, L("ID"), "DsMandRidotta");
    // printed and in no list yet, or listed and then cancelled or reversed with no list of that
    CFMandDist = query("CFMandDist",
                       L("SELECT * FROM VWPRNSTAMPADISTMAND WHERE DTASTAMPA IS NOT NULL AND (NUMDISTINTA IS NULL "
                         "OR (DTAANN IS NOT NULL AND NUMDISANN IS NULL) OR (NUMSTORNOMAND IS NOT NULL AND NUMDISSTOR IS NULL)) "
                         "ORDER BY ESER, NUMMAND"),
                       &DSMandDist, {L("OGGETTO")}, nullptr, L("IDMAND"));
    // DESESTESA: the act as the heads show it, with its date as everywhere else
    CFPrnMandati = query("CFPrnMandati",
        L("SELECT m.*, COALESCE(m.IMPINI, 0) AS IMPINI0, ") + db::DesEstesaSql()
            + L(" AS DESESTESA FROM CFMANDATI m LEFT JOIN CFATTI a ON a.IDATTO = m.IDATTO "
                "LEFT JOIN CFTIPIATTO ta ON ta.IDTIPOATTO = a.IDTIPOATTO"),
        &DSPrnMandati, { L("OGGETTO"), L("DESESTESA") }, nullptr, L("IDMAND"));
    CFPrnMandati->setFetchRows(60);
    VwPRNComunicaImpegni = query("VwPRNComunicaImpegni", L("SELECT * FROM VWPRNCOMUNICAIMPEGNI ORDER BY IDCREDDEB, IDATTO"),
                                 &DSVwPRNComunicaImpegni, {L("OGGETTO")}, nullptr, L("ID"), "DSVwPRNComunicaImpegni");
}

// Erases by value instead of dropping the last entry, because modules need not close in reverse
// order: a form's may go while a newer print's is still open.
TDMGestSpese::~TDMGestSpese()
{
    std::erase(g_data, this);
}

void TDMGestSpese::SetSession(TCVOraSession* session) { SetMovementSession(this, session); }

// What is already liquidated is the committed amount less what is left: 1000.00 with 250.00 in
// DISPLIQ gives 100000 - 25000 = 75000 cents, so 750.00. The view must go on supplying IMPEGNATO
// and DISPLIQ.
void TDMGestSpese::CfInsDettLiqCalcFields(TDataSet& dataSet)
{
    dataSet.fieldByName(L("IMGINDEX"))->setAsInteger(0);
    dataSet.fieldByName(L("LIQUIDATO"))
        ->setAsAmount(Amount::fromCents(dataSet.fieldByName(L("IMPEGNATO"))->asAmount().cents() -
                                        dataSet.fieldByName(L("DISPLIQ"))->asAmount().cents()));
}

// Fills the detail's columns with a variation's values: its type goes in DENOMINAZ, its year as
// text in IDCREDDEB and its amount in IMPEGNATO. IDCREDDEB is therefore no creditor on these rows
// and must not be used to look one up.
void TDMGestSpese::CFVarImpCalcFields(TDataSet& dataSet)
{
    // Looked up with findField and tested, so a dataset without DESTIPOVAR gives an empty
    // DENOMINAZ.
    TField* type = dataSet.findField(L("DESTIPOVAR"));
    dataSet.fieldByName(L("DENOMINAZ"))->setAsString(type ? type->asString() : QString());
    dataSet.fieldByName(L("IDCREDDEB"))->setAsString(dataSet.fieldByName(L("ESER"))->asString());
    dataSet.fieldByName(L("IMPEGNATO"))->setAsAmount(dataSet.fieldByName(L("IMPVAR"))->asAmount());
}

TDMVwGestSpese* TDMVwGestSpese::instance() { return g_views; }

// Three parallel trees hang from the year in DSEser, one for each kind of movement: year, then
// chapters, then the heads of the current chapter. As in the other module, each level has to be
// created before the one that follows it.
TDMVwGestSpese::TDMVwGestSpese(TCVOraSession* session, TDMGestSpese*, QObject* parent) : QObject(parent)
{
    setObjectName(L("DMVwGestSpese"));
    g_views = this;
    auto query = [&](const char* name, const QString& sql, TDataSource** source, const QStringList& languages = {},
                     TDataSource* master = nullptr, const QString& key = L("ID"), const char* sourceName = nullptr) {
        return Typed(AddMovementQuery(this, session, L(name), sql, source, languages, master, key,
                                      sourceName ? L(sourceName) : QString()));
    };
    const QStringList object{L("OGGETTO"), L("DESESTESA")};
    const QStringList chapter{L("DESANAGRCAP")};
    CFEser = query("CFEser", L("SELECT * FROM VWFRMESERPEG"), &DSEser, {}, nullptr, L("ESER"));
    // the form puts the session's chapter view in place of this text at start
    CFImpPEG = query("CFImpPEG", L("SELECT * FROM VWFRMCFIMPCAP WHERE ESER = :ESER"), &DSImpPEG, chapter, DSEser, L("IDCAPITOLO"));
    // The chosen year is compared with ESERLIQ while the order starts from ESER, the row's other
    // year. For 2024, a row with ESER 2022 and ESERLIQ 2024 is therefore listed.
    CFLiqPEG = query("CFLiqPEG", L("SELECT * FROM VWFRMCFLIQCAP WHERE ESERLIQ = :ESER ORDER BY ESER, UEB, CAP, ART"), &DSLiqPEG,
                     chapter, DSEser, L("IDCAPITOLO"));
    CFManPEG = query("CFManPEG", L("SELECT * FROM VWFRMCFMANDCAP WHERE ESERMAND = :ESER ORDER BY ESER, UEB, CAP, ART"), &DSManPEG,
                     chapter, DSEser, L("IDCAPITOLO"));
    // Taken by IDCAPITOLO alone, whereas the liquidations and payment orders below also compare
    // the year.
    CfImpegni = query("CfImpegni", L("SELECT ") + CommitmentHeadColumns() + L(" FROM VWFRMCFIMP WHERE IDCAPITOLO = :IDCAPITOLO"),
                      &DSImpegni, object, DSImpPEG, L("IDIMP"));
    // The year is ESERLIQ of the chapter row, not its ESER: in the case of 2022 and 2024 above,
    // the liquidations wanted are those of 2024.
    CfLiquidazioni = query("CfLiquidazioni",
                           L("SELECT ") + LiquidationHeadColumns() +
                               L(" FROM VWFRMCFLIQ WHERE ESER = :ESERLIQ AND IDCAPITOLO = :IDCAPITOLO"),
                           &DSLiquidazioni, object, DSLiqPEG, L("IDLIQ"));
    // Reads VWFRMCFMAND, without the two code columns and without DISTINCT; ESERMAND plays the
    // part that ESERLIQ has for the liquidations.
    CfMandati = query("CfMandati",
                      L("SELECT ") + PaymentOrderHeadColumns(false) +
                          L(" FROM VWFRMCFMAND WHERE ESER = :ESERMAND AND IDCAPITOLO = :IDCAPITOLO"),
                      &DSMandati, {L("OGGETTO"), L("DESESTESA"), L("MOTIVAZANN")}, DSManPEG, L("IDMAND"));
    // no text until the residues are shown
    CfImpResidui = query("CfImpResidui", QString(), &DsImpResidui, object, nullptr, L("IDIMP"), "DsImpResidui");
    CFResponsabili = query("CFResponsabili", L("SELECT * FROM VWFRMCFRESPONSABILI"), &DSResponsabili, {}, nullptr, L("ID"));
    // Same text as CFResponsabili but a dataset of its own, so moving through one leaves the
    // current row of the other alone.
    CFRespImp = query("CFRespImp", L("SELECT * FROM VWFRMCFRESPONSABILI"), &DsRespImp, {}, nullptr, L("ID"), "DsRespImp");
    // There is no condition and no master in this text: opened as it stands, it reads the classes
    // of all movements. The key needs IDMOV because one class can occur under several movements.
    CFClassImp = query("CFClassImp", L("SELECT * FROM VWFRMCFCLASSIMP"), &DSCfClassImp, {L("DESCLASS")}, nullptr,
                       L("IDMOV;IDCLASS"), "DSCfClassImp");
    // The total agrees with CFClassImp only while both are held to the same rows, so a condition
    // put on one belongs on the other. With no rows SUM gives null, not zero.
    CFSumClassImp = query("CFSumClassImp", L("SELECT SUM(IMPORTO) AS SUMIMPORTO FROM VWFRMCFCLASSIMP"), nullptr);
    CFClassMand = query("CFClassMand", L("SELECT * FROM VWFRMCFCLASSMAND"), &DSCFClassMand, {L("DESCLASS")}, nullptr,
                        L("IDMOV;IDCLASS"), "DSCFClassMand");
    CFSumClassMand = query("CFSumClassMand", L("SELECT SUM(IMPORTO) AS SUMIMPORTO FROM VWFRMCFCLASSMAND"), nullptr);
    CfClassDispMand = query("CfClassDispMand", L("SELECT * FROM VWFRMCLASSDISPMAND"), &DsCfClassDispMand, {L("DESCLASS")}, nullptr,
                            L("IDMOV;IDCLASS"), "DsCfClassDispMand");
}

// Clears the pointer only if it is still this module's. If a second module was made meanwhile,
// destroying the first must not make instance() lose the second.
TDMVwGestSpese::~TDMVwGestSpese()
{
    if (g_views == this)
        g_views = nullptr;
}

void TDMVwGestSpese::SetSession(TCVOraSession* session) { SetMovementSession(this, session); }

} // namespace corvan::expenditure
