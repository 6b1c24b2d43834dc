/*
 * Builds the data sets of the revenue side in two modules, one for the movements being worked on
 * and one for browsing by chapter. The constructors give each query its text, key, translated
 * columns and, for details, the master source whose current row supplies the parameters; so a move
 * in a head list carries on to its details, and from these to variations, invoices and credit
 * notes. Open movement modules are kept in a list whose last entry is the current one, while only
 * one view module is remembered. The sibling product's split can be opened only after
 * SetSchemaZorak has accepted a schema.
 */
#include "revenue/data/DMGestEntrata.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "database/budget/structure/ActTables.h"
#include "expenditure/data/CoverageQueries.h"
#include "expenditure/data/MovementQueries.h"
#include "revenue/data/RevenueQueries.h"

#include <QCoreApplication>
#include <vector>

namespace corvan::revenue {

namespace {

// the open ones, newest last: a print opened from the menu makes its own while a form's stays open
std::vector<TDMGestEntrata*> g_data;
// A single pointer, unlike the list above: a second view module takes the place of the first, and
// the first does not come back when the second closes.
TDMVwGestEntrata* g_views = nullptr;
QString L(const char* s) { return QString::fromUtf8(s); }
using expenditure::AddMovementQuery;

// The lookups at run time use this context, so it must stay equal, letter for letter, to the one
// written in the QT_TRANSLATE_NOOP marks; otherwise the texts are extracted under one context and
// sought under another.
constexpr const char* kContext = "corvan::revenue::TDMGestEntrata";

// The invoice columns every invoice list of a detail reads, with its link row: DISPONIB the invoice
// with its credit notes (they carry their own sign).
QString InvoiceSql(const QString& conditions)
{
    // An invoice of 1000 with a credit note of -200 gives DISPONIB 800. COALESCE is needed because
    // the sum over no credit notes is null and would make the whole amount null. The last
    // condition keeps credit notes out of the list, as NotesSql reads them; the link row's TMSLOCK
    // gets a name of its own so that it is not taken for a column of the invoice.
    return L("SELECT f.*, x.IMPFIN, x.DTAPAG, x.IMPPAG, f.IMPFATT + COALESCE((SELECT SUM(nc.IMPFATT) FROM CIFATTURE nc "
             "WHERE nc.IDFATTCRED = f.IDFATT), 0) AS DISPONIB, x.TMSLOCK AS TMSLOCKFATFIN, x.IDFATFIN "
             "FROM CIFATTURE f JOIN CFFATFIN x ON x.IDFATT = f.IDFATT WHERE ") +
           conditions + L(" AND f.IDCREDDEB = :IDCREDDEB AND f.IDFATTCRED IS NULL");
}

// The credit notes of the invoice of the master link row (:IDFATFIN), linked on the same detail(s).
QString NotesSql(const QString& sameDetail)
{
    // B is the link row of the invoice the master stands on, A the link row of the credit note. A
    // note is found when its IDFATTCRED is B's invoice; sameDetail then compares A with B, so that
    // a note linked to another detail stays out.
    return L("SELECT n.*, A.IDFATFIN, A.IMPFIN FROM CIFATTURE n JOIN CFFATFIN A ON A.IDFATT = n.IDFATT "
             "JOIN CFFATFIN B ON B.IDFATFIN = :IDFATFIN "
             "WHERE n.IDFATTCRED IS NOT NULL AND n.IDFATTCRED = B.IDFATT AND ") +
           sameDetail;
}

// The split over the sibling product's centres, read from its schema.
QString ZorakSql(const QString& schema)
{
    // The schema goes into the text as it is, because a name cannot be a bound parameter: the
    // caller must have checked it, as SetSchemaZorak does. The joins are inner ones, so a row
    // whose centre is not in the sibling's table is not shown.
    return L("SELECT s.IMPORTO AS IMPORTOTOT, s.INDPRC, d.*, c.DESCDC FROM CFFINPERCDCZORAK s "
             "JOIN CFDETTFINPERCDCZORAK d ON d.IDFINPERCDCZORAK = s.IDFINPERCDCZORAK "
             "JOIN %1.CGCENTRODICOSTO c ON c.CODCDC = d.CODCDCZORAK "
             "WHERE s.IDACC = :IDACC AND s.NUMDETTACC = :NUMDETTACC")
        .arg(schema);
}

// The rows of the selection, asked of the server once per reading of the data (a grid calculates
// every row it shows; the count of a large list is not asked again for each).
constexpr const char* kRowCount = "corvanRowCount";

// Fills COUNT with the position and the total, as "3 di 120". The total is kept as a dynamic
// property of the data set, so the calculation of further rows finds it there until AddCount's
// handlers remove it.
void SetCount(TDataSet& dataSet)
{
    QVariant rows = dataSet.property(kRowCount);
    if (!rows.isValid()) {
        rows = dataSet.recordCount();
        dataSet.setProperty(kRowCount, rows);
    }
    const QString text = QString::number(dataSet.recNo()) +
                         QCoreApplication::translate(kContext, QT_TRANSLATE_NOOP("corvan::revenue::TDMGestEntrata", " di ")) +
                         QString::number(rows.toInt());
    dataSet.fieldByName(L("COUNT"))->setAsString(text);
}

// COUNT shows the position of the current row: recalculated at each move, its row count again
// whenever the data are read anew.
void AddCount(TCVOraQuery* q, TDataSource* source)
{
    q->addCalcField(L("COUNT"), FieldType::Text, 15);
    q->setQueryRecordCount(true);
    // COUNT depends on recNo, which changes with a move although the data do not, so the
    // calculated values have to be dropped at each scroll.
    QObject::connect(q, &TDataSet::afterScroll, q, [q] { q->invalidateCalcFields(); });
    const auto reread = [q] {
        // Setting an invalid QVariant removes a dynamic property, and SetCount takes its absence
        // as the sign to count again. This must come before the invalidation, or a recalculation
        // could still show the old total.
        q->setProperty(kRowCount, QVariant());
        q->invalidateCalcFields();
    };
    // The query is the context object of these connections, also of the one from the data source,
    // so Qt breaks them when the query is destroyed and the handler never runs on a dead pointer.
    QObject::connect(q, &TDataSet::afterOpen, q, reread);
    QObject::connect(q, &TDataSet::afterClose, q, reread);
    QObject::connect(source, &TDataSource::dataChanged, q, reread);
}

} // namespace

QString AssessmentHeadColumns()
{
    // Both modules select these columns from VWFRMCFACC, so a name added here reaches the working
    // list and the browsing list together and must exist in that view.
    return L("ID, IDACC, ESER, NUMACC, DTAACC, IDATTO, NUMATTO, DTAATTO, DESESTESA, IDTIPOATTO, OGGETTO, NUMCDR, CODRESP, CODCDR, "
             "IDCAPITOLO, CAP, ART, CODTIT, CODCAT, CODVOCE, IMPINI, IMPDEST, DISPIMPDEST, IMPRES, IMPSTORNO, CODGESTCAP, CODGESTACC, "
             "DESGESTACC, TMSLOCK, CODSES");
}

QString CollectionOrderHeadColumns(bool withCodes)
{
    // The two codes are asked for only by the working list, which reads VWFRMCFREVPERDETT; the
    // browsing list reads VWFRMCFREV without them. Each fragment but the last ends with its comma,
    // so the text holds together with and without the codes.
    return L("ID, IDREV, IDACC, ESER, NUMREV, DTAREV, DTAINIZIO, DTAFINE, IDATTO, NUMATTO, DTAATTO, DESESTESA, IDTIPOATTO, OGGETTO, "
             "MOTIVAZANN, NUMDISTINTA, IDREVSOST, IDCAPITOLO, CAP, ART, CODTIT, CODCAT, CODVOCE, CODGESTCAP, CODCDR, CODRESP, NUMCDR, "
             "DTADISTINTA, DTASTAMPA, DTAANN, IMPINI, FLFRUT, IDDEST, DESDEST, IMPDESTREV, IMPDESTACC, DISPIMPDESTACC, BOLLO, ") +
           (withCodes ? L("CODSPESE, CODTIPOIMP, ") : QString()) +
           L("CODGESTREV, DESGESTREV, FLACOPERTURA, CODCONTOTESOR, DESCONTOTESOR, CODSES, TMSLOCK");
}

// The newest module still open, or null when there is none. When a print closes the module it
// made, the one opened before it becomes current again.
TDMGestEntrata* TDMGestEntrata::instance() { return g_data.empty() ? nullptr : g_data.back(); }

TDMGestEntrata::TDMGestEntrata(TCVOraSession* session, QObject* parent) : QObject(parent)
{
    setObjectName(L("DMGestEntrata"));
    g_data.push_back(this);
    // the movement dialogs of both sides read the run's module through the finder
    movements::RevenueSideSlot() = [] { return instance(); };
    // Creates one query with its data source and writes the source into the member passed by
    // address. A detail takes its master's source by value, so the master has to be created first:
    // the order of the calls below cannot be changed freely.
    auto query = [&](const char* name, const QString& sql, TDataSource** source, const QStringList& languages = {},
                     TDataSource* master = nullptr, const QString& key = L("ID"), const char* sourceName = nullptr) {
        return TypedRevenue(AddMovementQuery(this, session, L(name), sql, source, languages, master, key,
                                             sourceName ? L(sourceName) : QString()));
    };
    const QStringList invoiceLanguages{L("NOTE"), L("NOTEPAG"), L("MOTIVAZANN")};

    // --- assessments: no condition at design; the form gives the head its year or its master
    CfAccertamenti = query("CfAccertamenti", L("SELECT ") + AssessmentHeadColumns() + L(" FROM VWFRMCFACC"), &DSAccertamenti,
                           {L("DESESTESA"), L("OGGETTO")}, nullptr, L("IDACC"));
    // Adds the COUNT field that the handler set on the next line writes; without it fieldByName in
    // SetCount would have no such field to fill.
    AddCount(CfAccertamenti, DSAccertamenti);
    CfAccertamenti->setOnCalcFields(&TDMGestEntrata::CfAccertamentiCalcFields);
    LabelFields(CfAccertamenti, kContext,
                {{"ESER", QT_TRANSLATE_NOOP("corvan::revenue::TDMGestEntrata", "Eser.")},
                 {"NUMACC", QT_TRANSLATE_NOOP("corvan::revenue::TDMGestEntrata", "N°")},
                 {"OGGETTO", QT_TRANSLATE_NOOP("corvan::revenue::TDMGestEntrata", "Descrizione")},
                 {"CAP", QT_TRANSLATE_NOOP("corvan::revenue::TDMGestEntrata", "Cap.")},
                 {"ART", QT_TRANSLATE_NOOP("corvan::revenue::TDMGestEntrata", "Art.")},
                 {"IMPINI", QT_TRANSLATE_NOOP("corvan::revenue::TDMGestEntrata", "Importo")}});
    // :IDACC comes from the current assessment. The detail number is part of the key because a
    // detail is told apart by assessment and number together, and the variations, the cost centre
    // splits and the invoices below hang on this pair.
    CFDettAcc = query("CFDettAcc", L("SELECT * FROM VWFRMCFDETTACC WHERE IDACC = :IDACC ORDER BY DENOMINAZIONE"), &DSDettAcc,
                      {L("DESTIPOATTO"), L("OGGETTO"), L("DESCDC")}, DSAccertamenti, L("IDACC;NUMDETTACC"));
    CFVarAcc = query("CFVarAcc",
                     L("SELECT v.*, v.NUMVARACC AS ID FROM VWFRMCFVARACC v WHERE v.IDACC = :IDACC AND v.NUMDETTACC = :NUMDETTACC"),
                     &DSVarAcc, {L("DESTIPOATTO"), L("OGGETTO"), L("DESTIPOVAR"), L("DENOMINAZIONE")}, DSDettAcc, L("IDACC;NUMDETTACC;NUMVARACC"));
    // These calculated fields carry the names of the detail's columns but not their meaning: for a
    // variation IDCREDDEB holds the year and ACCERTATO the amount of the variation, as
    // CFVarAccCalcFields copies them.
    CFVarAcc->addCalcField(L("IDCREDDEB"), FieldType::Text, 10);
    // the variation type copied under the debtor's column, shown in the session's language like the type
    CFVarAcc->addCalcField(L("DENOMINAZIONE"), FieldType::Text, 255);
    CFVarAcc->addCalcField(L("ACCERTATO"), FieldType::Amount);
    CFVarAcc->setOnCalcFields(&TDMGestEntrata::CFVarAccCalcFields);
    // Read through IDACCNEW, not IDACC: the rows are those that name the current assessment as the
    // new one.
    CFAccReimp = query("CFAccReimp", L("SELECT * FROM VWFRMCFVARACCTESTREIMP WHERE IDACCNEW = :IDACC"), &DSAccReimp, {},
                       DSAccertamenti, L("IDACCNEW"));
    // the description in the current language, after the code
    CFCodGestAcc = query("CFCodGestAcc", L("SELECT IDACC, CODGESTACC, DESGESTACC AS DESGEST FROM VWFRMCFACC WHERE IDACC = :IDACC"),
                         &DSCodGestAcc, {L("DESGEST")}, DSAccertamenti, L("IDACC"));
    // The query reads the view's DESGESTACC under the name DESGEST, which leaves the original name
    // free for this field. Code and description thus show as one text wherever DESGESTACC is
    // displayed.
    CFCodGestAcc->addCalcField(L("DESGESTACC"), FieldType::Text, 1066);
    CFCodGestAcc->setOnCalcFields([](TDataSet& d) {
        const TField* code = d.fieldByName(L("CODGESTACC"));
        // Without a code the field stays null, so no lone " - " appears. displayText is used for
        // the description because that is the text in the current language.
        if (!code->isNull())
            d.fieldByName(L("DESGESTACC"))->setAsString(code->asString() + L(" - ") + d.fieldByName(L("DESGEST"))->displayText());
    });
    // The head of the split gives the total and the kind of division and is repeated on each of
    // its rows; the rows give the centres. The key is therefore split and centre, not the split
    // alone.
    CfDettFinPerCdC = query("CfDettFinPerCdC",
                            L("SELECT s.IMPORTO AS IMPORTOTOT, s.INDPRC, d.*, c.DESCDC FROM CFFINPERCDC s "
                              "JOIN CFDETTFINPERCDC d ON d.IDFINPERCDC = s.IDFINPERCDC "
                              "JOIN CFCENTRIDICOSTORICAVO c ON c.CODCDC = d.CODCDC "
                              "WHERE s.IDACC = :IDACC AND s.NUMDETTACC = :NUMDETTACC"),
                            &DSDettFinPerCdC, {L("DESCDC")}, DSDettAcc, L("IDFINPERCDC;CODCDC"));
    // no text until the sibling schema is known (SetSchemaZorak)
    CfDettFinPerCdCZorak = query("CfDettFinPerCdCZorak", QString(), &DSDettFinPerCdCZORAK, {}, DSDettAcc,
                                 L("IDFINPERCDCZORAK;CODCDCZORAK"), "DSDettFinPerCdCZORAK");
    // IDREV IS NULL keeps the links that belong to the assessment's detail itself. Links that also
    // name a collection order are read by CFFattRev, so an invoice linked at both levels has one
    // row in each list.
    CFFattAcc = query("CFFattAcc", InvoiceSql(L("x.IDACC = :IDACC AND x.NUMDETTACC = :NUMDETTACC AND x.IDREV IS NULL")), &DSFattAcc,
                      invoiceLanguages, DSDettAcc, L("IDFATFIN"));
    CFFattAcc->addCalcField(L("NotaCredito"), FieldType::Text, 15);
    // Hangs on the invoice list, not on the detail: :IDFATFIN is the link row of the chosen
    // invoice. The last test leaves out notes linked through a collection order, as CFFattAcc does
    // for its invoices.
    CFNoteAcc = query("CFNoteAcc", NotesSql(L("A.IDACC = B.IDACC AND A.NUMDETTACC = B.NUMDETTACC AND A.IDREV IS NULL")), &DSNoteAcc,
                      invoiceLanguages, DSFattAcc, L("IDFATFIN"));

    // --- collection orders
    CfReversali = query("CfReversali",
                        L("SELECT DISTINCT ") + CollectionOrderHeadColumns(true) + L(" FROM VWFRMCFREVPERDETT ORDER BY ESER, NUMREV"),
                        &DSReversali, {L("DESESTESA"), L("OGGETTO"), L("MOTIVAZANN"), L("DESDEST")}, nullptr, L("IDREV"));
    // The list has no condition of its own here and can be long, so its rows are fetched in large
    // blocks to save round trips to the server.
    CfReversali->setFetchRows(1000);
    AddCount(CfReversali, DSReversali);
    CfReversali->addCalcField(L("BUTTON"), FieldType::Text, 1);
    CfReversali->setOnCalcFields(&TDMGestEntrata::CfReversaliCalcFields);
    // IMPINI: the row's own amount (the view's is its assessment detail's, for the register)
    CFDettRev = query("CFDettRev",
                      L("SELECT ID, IDREV, NUMDETTREV, IDACC, NUMDETTACC, IDMAND, NUMDETTMAND, IDMANDDAREV, NUMDETTMANDDAREV, DTAMOV, "
                        "IDATTO, NUMATTO, DTAATTO, DESTIPOATTO, OGGETTO, CODCDR, NUMCDR, CODRESP, IDCREDDEB, CODCDC, DENOMINAZIONE, "
                        "IMPDETTREV AS IMPINI, IMPATTUALE, TOTREV, DISPMODIFIC, DISPREV, NOTE, IDTIPORISC, CODTIPORISC, DESTIPORISC, "
                        "FLTIPORISC, NOTERISC, CODSES, TMSLOCK FROM VWFRMCFDETTREV WHERE IDREV = :IDREV ORDER BY NUMDETTREV"),
                      &DSDettRev, {L("DESTIPOATTO"), L("OGGETTO"), L("DESTIPORISC")}, DSReversali, L("IDREV;NUMDETTREV"));
    CFDettRev->setQueryRecordCount(true);
    // The reduction's number is given again as ID, the column name the other lists carry too. The
    // number alone does not identify a row, so the key adds the order and its detail.
    CfVarRev = query("CfVarRev",
                     L("SELECT s.*, s.NUMSTORNOREV AS ID FROM VWFRMCFSTORNIREV s WHERE s.IDREV = :IDREV AND s.NUMDETTREV = :NUMDETTREV"),
                     &DSVarRev, {L("DESTIPOATTO"), L("OGGETTO"), L("DESTIPOVAR")}, DSDettRev, L("IDREV;NUMDETTREV;NUMSTORNOREV"));
    // All four link columns are compared, since one assessment detail can be collected by several
    // orders: without IDREV and NUMDETTREV the invoices of the other orders would show here too.
    CFFattRev = query("CFFattRev",
                      InvoiceSql(L("x.IDACC = :IDACC AND x.NUMDETTACC = :NUMDETTACC AND x.IDREV = :IDREV AND x.NUMDETTREV = :NUMDETTREV")),
                      &DSFattRev, invoiceLanguages, DSDettRev, L("IDFATFIN"));
    CFFattRev->addCalcField(L("NotaCredito"), FieldType::Text, 15);
    // bound by the invoice's link row, so that the credit notes of an order's invoice show
    CFNoteRev = query("CFNoteRev",
                      NotesSql(L("A.IDACC = B.IDACC AND A.NUMDETTACC = B.NUMDETTACC AND A.IDREV = B.IDREV AND A.NUMDETTREV = B.NUMDETTREV")),
                      &DSNoteRev, invoiceLanguages, DSFattRev, L("IDFATFIN"));
    CFDettRit = query("CFDettRit", L("SELECT * FROM VWFRMREVFATRIT WHERE IDREV = :IDREV AND NUMDETTREV = :NUMDETTREV"), &DSDettRit, {},
                      DSDettRev, L("IDFATFIN"));
    // Finds the payment order through CFDETTREVERSALI, where the current detail holds the id and
    // detail number of the payment order. A detail with these two null joins nothing and the list
    // is empty.
    CfDettRevMand = query("CfDettRevMand",
                          L("SELECT m.NUMMAND, m.IDMAND, m.DTAMAND, m.IMPINI FROM CFDETTMANDATI dm "
                            "JOIN CFMANDATI m ON m.IDMAND = dm.IDMAND "
                            "JOIN CFDETTREVERSALI dr ON dr.IDMAND = dm.IDMAND AND dr.NUMDETTMAND = dm.NUMDETTMAND "
                            "WHERE dr.IDREV = :IDREV AND dr.NUMDETTREV = :NUMDETTREV"),
                          &DSDettRevMand, {}, DSDettRev, L("IDMAND"));
    LabelFields(CfDettRevMand, kContext,
                {{"NUMMAND", QT_TRANSLATE_NOOP("corvan::revenue::TDMGestEntrata", "Numero")},
                 {"DTAMAND", QT_TRANSLATE_NOOP("corvan::revenue::TDMGestEntrata", "Data")},
                 {"IMPINI", QT_TRANSLATE_NOOP("corvan::revenue::TDMGestEntrata", "Importo")}});
    // The other direction of the link: the two parameters are columns of the current CFDettRev
    // row, so IDMANDDAREV and NUMDETTMANDDAREV must stay in that query's column list although no
    // join here mentions them.
    CFMandDaRev = query("CFMandDaRev",
                        L("SELECT m.NUMMAND, m.IDMAND, m.DTAMAND, m.IMPINI FROM CFDETTMANDATI dm JOIN CFMANDATI m ON m.IDMAND = dm.IDMAND "
                          "WHERE dm.IDMAND = :IDMANDDAREV AND dm.NUMDETTMAND = :NUMDETTMANDDAREV"),
                        &DSMandDaRev, {}, DSDettRev, L("IDMAND"));
    LabelFields(CFMandDaRev, kContext,
                {{"NUMMAND", QT_TRANSLATE_NOOP("corvan::revenue::TDMGestEntrata", "Num. Mand.")},
                 {"DTAMAND", QT_TRANSLATE_NOOP("corvan::revenue::TDMGestEntrata", "Data Mand.")},
                 {"IMPINI", QT_TRANSLATE_NOOP("corvan::revenue::TDMGestEntrata", "Importo")}});
    CfCodGestRev = query("CfCodGestRev", L("SELECT IDREV, CODGESTREV, DESGESTREV FROM VWFRMCFREV WHERE IDREV = :IDREV"), &DSCodGestRev,
                         {L("DESGESTREV")}, DSReversali, L("IDREV"));
    // :IDREVSOST is the replaced order's id held by the current row. When it is null the
    // comparison matches nothing and the query is empty, so no separate test is needed.
    CFRevSost = query("CFRevSost", L("SELECT NUMREV FROM CFREVERSALI WHERE IDREV = :IDREVSOST"), &DSRevSost, {}, DSReversali, L("NUMREV"));
    const expenditure::CoverageQueries coverage = expenditure::AddCoverageQueries(
        this, session, L("CFREVPROVVCOPERT"), L("IDREV"), DSReversali, L("CFRevProvvCopert"), L("CFTotRevProvvCopert"), L("DsRevProvvCopert"));
    CFRevProvvCopert = coverage.rows;
    CFTotRevProvvCopert = coverage.total;
    DsRevProvvCopert = coverage.source;
    // The coverage queries come with a data source for their rows; the one for the total is made
    // here, with the module as its owner.
    DsCFTotRevProvvCopert = new TDataSource(CFTotRevProvvCopert, this);
    DsCFTotRevProvvCopert->setObjectName(L("DsCFTotRevProvvCopert"));
    // One receipt can be shared among several orders, so IMPCOLL is the part linked to this order,
    // beside the receipt's own columns. The detail number is in the key because the same receipt
    // can return on more than one row.
    CTQuietanze = query("CTQuietanze",
                        L("SELECT q.*, x.NUMDETTREGOL, x.IDREV, x.IMPORTO AS IMPCOLL FROM VWFRMCTRILEVREGOL021 q "
                          "JOIN CTACCPEGRILREGOL021 x ON x.IDRILEVREGOL = q.IDRILEVREGOL WHERE x.IDREV = :IDREV"),
                        &DSQuietanze, {}, DSReversali, L("IDRILEVREGOL;NUMDETTREGOL"));
    // The details from which an order can still be made: DISPREV > 0 leaves out those collected in
    // full, and rows where it is null as well, since a comparison with null is not true.
    // CfInsDettRevCalcFields can therefore subtract it without a null test.
    CfInsDettRev = expenditure::AddMovementTable(this, session, L("CfInsDettRev"), L("VWFRMCFDETTACC"), L("IDACC = :IDACC AND DISPREV > 0"),
                                                 L("DENOMINAZIONE"), &DSInsDettRev, {L("DESTIPOATTO"), L("OGGETTO"), L("DESCDC")},
                                                 DSAccertamenti);
    TypedRevenue(CfInsDettRev);
    CfInsDettRev->addCalcField(L("IMGINDEX"), FieldType::Integer);
    CfInsDettRev->addCalcField(L("REVERSATO"), FieldType::Amount)
        ->setDisplayLabel(QCoreApplication::translate(kContext, QT_TRANSLATE_NOOP("corvan::revenue::TDMGestEntrata", "Reversato")));
    CfInsDettRev->setOnCalcFields(&TDMGestEntrata::CfInsDettRevCalcFields);
    LabelFields(CfInsDettRev, kContext, {{"ACCERTATO", QT_TRANSLATE_NOOP("corvan::revenue::TDMGestEntrata", "Accertato")}});
    CfDestinazCap = query("CfDestinazCap", L("SELECT * FROM VWFRMCFDESTUSOCAP ORDER BY DESDEST"), &DsDestinazCap, {L("DESDEST")}, nullptr,
                          L("ID"), "DsDestinazCap");
    // The starting filter shows only the destinations without an IDCAPITOLOE. It is a filter and
    // not part of the text, so it can be replaced without touching the query.
    CfDestinazCap->setFilterSql(L("IDCAPITOLOE IS NULL"));

    // --- prints: printed and in no list yet, or listed and then cancelled or reversed with no list of that
    CFRevDist = query("CFRevDist",
                      L("SELECT * FROM VWPRNSTAMPADISTREV WHERE DTASTAMPA IS NOT NULL AND (NUMDISTINTA IS NULL "
                        "OR (DTAANN IS NOT NULL AND NUMDISANN IS NULL) OR (NUMSTORNOREV IS NOT NULL AND NUMDISSTOR IS NULL)) "
                        "ORDER BY ESER, NUMREV"),
                      &DSRevDist, {L("OGGETTO")}, nullptr, L("IDREV"));
    LabelFields(CFRevDist, kContext,
                {{"ESER", QT_TRANSLATE_NOOP("corvan::revenue::TDMGestEntrata", "Esercizio")},
                 {"NUMREV", QT_TRANSLATE_NOOP("corvan::revenue::TDMGestEntrata", "Num. Rev.")},
                 {"DTAREV", QT_TRANSLATE_NOOP("corvan::revenue::TDMGestEntrata", "Data Rev.")},
                 {"OGGETTO", QT_TRANSLATE_NOOP("corvan::revenue::TDMGestEntrata", "Descrizione")},
                 {"DTASTAMPA", QT_TRANSLATE_NOOP("corvan::revenue::TDMGestEntrata", "Data Stampa")},
                 {"NUMDISTINTA", QT_TRANSLATE_NOOP("corvan::revenue::TDMGestEntrata", "Num. Distinta")},
                 {"DTAANN", QT_TRANSLATE_NOOP("corvan::revenue::TDMGestEntrata", "Data Ann.")},
                 {"NUMDISANN", QT_TRANSLATE_NOOP("corvan::revenue::TDMGestEntrata", "Num. Distinta Ann.")}});
    // DESESTESA: the act as the heads show it, with its date as everywhere else
    CFPrnReversali = query("CFPrnReversali",
        L("SELECT r.IDREV AS ID, r.IDREV, r.ESER, r.NUMREV, r.DTAREV, r.IDACC, r.IDCAPITOLO, r.IDATTO, "
          "r.OGGETTO, "
          "r.MOTIVAZANN, r.DTASTAMPA, r.DTAANN, r.NUMDISTINTA, r.DTADISTINTA, r.DTAINIZIO, r.DTAFINE, "
          "r.IDREVSOST, "
          "r.FLFRUT, r.IDDEST, r.IMPDEST, r.BOLLO, r.CODSPESE, r.CODTIPOIMP, r.CODGEST, r.FLACOPERTURA, "
          "r.CODCONTOTESOR, "
          "r.CODCDR, r.NUMCDR, r.CODRESP, COALESCE(r.IMPINI, 0) AS IMPINI, ")
            + db::DesEstesaSql()
            + L(" AS DESESTESA, r.CODSES, r.TMSLOCK FROM CFREVERSALI r LEFT JOIN CFATTI a ON a.IDATTO = "
                "r.IDATTO "
                "LEFT JOIN CFTIPIATTO ta ON ta.IDTIPOATTO = a.IDTIPOATTO"),
        &DSPrnReversali, { L("OGGETTO"), L("MOTIVAZANN"), L("DESESTESA") }, nullptr, L("IDREV"));
    // Creates a table without a name: one has to be set before it can be opened. Column types and
    // data source are prepared already, so that only the name remains to be given. Table and
    // source belong to the module and go with it.
    auto table = [&](const char* name, TDataSource** source, const char* sourceName) {
        auto* t = TypedRevenue(new TCVOraTable(session, QString(), this));
        t->setObjectName(L(name));
        expenditure::TypeMovementColumns(t);
        t->setQueryRecordCount(true);
        *source = new TDataSource(t, this);
        (*source)->setObjectName(L(sourceName));
        return t;
    };
    CFTestata = table("CFTestata", &DSTestata, "DSTestata");
    CFDettaglio = table("CFDettaglio", &DSDettaglio, "DSDettaglio");
    CFTotali = table("CFTotali", &DSTotali, "DSTotali");
    CFTotali2 = table("CFTotali2", &DSTotali2, "DSTotali2");
    // Has neither text nor master: whoever uses it sets the SQL first, and a later user replaces
    // it.
    Query = query("Query", QString(), &DSQuery);
}

TDMGestEntrata::~TDMGestEntrata()
{
    // Removes this module wherever it stands, because modules need not close in the order they
    // were opened. Left in the list, it would be handed out by instance() after its end.
    std::erase(g_data, this);
}

void TDMGestEntrata::SetSession(TCVOraSession* session) { expenditure::SetMovementSession(this, session); }

bool TDMGestEntrata::SetSchemaZorak(const QString& schema)
{
    // Closed before anything else, so that rows of the former schema do not stay on show, whether
    // the new name is accepted or not.
    CfDettFinPerCdCZorak->close();
    const QString name = schema.trimmed();
    // the schema is spelled into the text: a plain identifier only
    if (name.isEmpty() || !IsSqlIdentifier(name)) {
        // Name and text are emptied together: the empty name is what makes OpenDettFinPerCdCZorak
        // refuse, and no query on the former schema is left behind.
        m_schemaZorak.clear();
        CfDettFinPerCdCZorak->setSql(QString());
        return false;
    }
    m_schemaZorak = name;
    CfDettFinPerCdCZorak->setSql(ZorakSql(name));
    return true;
}

bool TDMGestEntrata::OpenDettFinPerCdCZorak()
{
    // Without an accepted schema the query has no text, so it is not opened; false tells the
    // caller that there is no split to show.
    if (m_schemaZorak.isEmpty())
        return false;
    CfDettFinPerCdCZorak->open();
    return true;
}

void TDMGestEntrata::CfAccertamentiCalcFields(TDataSet& dataSet) { SetCount(dataSet); }

void TDMGestEntrata::CfReversaliCalcFields(TDataSet& dataSet) { SetCount(dataSet); }

// The part of the detail already put into collection orders: DISPREV is the assessed amount
// (variations included) less what the orders collect, so REVERSATO is taken from ACCERTATO; with no
// variation it equals IMPINI less DISPREV.
void TDMGestEntrata::CfInsDettRevCalcFields(TDataSet& dataSet)
{
    dataSet.fieldByName(L("IMGINDEX"))->setAsInteger(0);
    const TField* assessed = dataSet.findField(L("ACCERTATO"));
    // The assessed amount may be missing as a column or be null in the row; IMPINI then takes its
    // place.
    if (!assessed || assessed->isNull())
        assessed = dataSet.fieldByName(L("IMPINI"));
    // Worked out in cents to stay exact: 1000,00 assessed with 250,00 left is 100000 - 25000 =
    // 75000 cents, so REVERSATO is 750,00.
    dataSet.fieldByName(L("REVERSATO"))
        ->setAsAmount(Amount::fromCents(assessed->asAmount().cents() - dataSet.fieldByName(L("DISPREV"))->asAmount().cents()));
}

void TDMGestEntrata::CFVarAccCalcFields(TDataSet& dataSet)
{
    // The source is looked up with findField, so a column that the view does not have is passed
    // over like a null one. The target is taken with fieldByName and must be among the calculated
    // fields added in the constructor.
    const auto copy = [&](const char* from, const char* to) {
        const TField* source = dataSet.findField(L(from));
        if (!source || source->isNull())
            return; // a null stays null
        dataSet.fieldByName(L(to))->setValue(source->value());
    };
    copy("ESER", "IDCREDDEB");
    copy("DESTIPOVAR", "DENOMINAZIONE");
    copy("IMPVAR", "ACCERTATO");
}

TDMVwGestEntrata* TDMVwGestEntrata::instance() { return g_views; }

TDMVwGestEntrata::TDMVwGestEntrata(TCVOraSession* session, TDMGestEntrata*, QObject* parent) : QObject(parent)
{
    setObjectName(L("DMVwGestEntrata"));
    g_views = this;
    auto query = [&](const char* name, const QString& sql, TDataSource** source, const QStringList& languages = {},
                     TDataSource* master = nullptr, const QString& key = L("ID"), const char* sourceName = nullptr) {
        return TypedRevenue(AddMovementQuery(this, session, L(name), sql, source, languages, master, key,
                                             sourceName ? L(sourceName) : QString()));
    };
    const QStringList chapter{L("DESANAGRCAP")};
    // The years lead the browsing side: the current row supplies :ESER to both chapter lists
    // below, so a change of year moves assessments and orders together.
    CFEser = query("CFEser", L("SELECT * FROM VWFRMESERPEG"), &DSEser, {}, nullptr, L("ESER"));
    CFAccPEG = query("CFAccPEG", L("SELECT * FROM VWFRMCFACCCAP WHERE ESER = :ESER ORDER BY UEB, CAP, ART"), &DSAccPEG, chapter, DSEser,
                     L("IDCAPITOLO"));
    // The same year parameter is compared with ESERREV here, as this view names the year of the
    // orders differently from the assessments' view.
    CFRevPEG = query("CFRevPEG", L("SELECT * FROM VWFRMCFREVCAP WHERE ESERREV = :ESER ORDER BY UEB, CAP, ART"), &DSRevPEG, chapter,
                     DSEser, L("IDCAPITOLO"));
    // Follows the chapter chosen in CFAccPEG. The orders below have no master and no condition, so
    // choosing a chapter does not narrow them until a filter is set.
    CfAccertamenti = query("CfAccertamenti",
                           L("SELECT ") + AssessmentHeadColumns() + L(" FROM VWFRMCFACC WHERE IDCAPITOLO = :IDCAPITOLO"),
                           &DSAccertamenti, {L("DESESTESA"), L("OGGETTO")}, DSAccPEG, L("IDACC"));
    CfReversali = query("CfReversali", L("SELECT ") + CollectionOrderHeadColumns(false) + L(" FROM VWFRMCFREV"), &DSReversali,
                        {L("DESESTESA"), L("OGGETTO"), L("MOTIVAZANN"), L("DESDEST")}, nullptr, L("IDREV"));
    // no text until the residues are shown
    CFAccResidui = query("CFAccResidui", QString(), &DsAccResidui, {L("DESESTESA"), L("OGGETTO")}, nullptr, L("IDACC"), "DsAccResidui");
    // The two queries read the same view but each has its own current row, so choosing a manager
    // in one place does not move the other.
    CFResponsabili = query("CFResponsabili", L("SELECT * FROM VWFRMCFRESPONSABILI"), &DSResponsabili, {}, nullptr, L("ID"));
    CfRespAcc = query("CfRespAcc", L("SELECT * FROM VWFRMCFRESPONSABILI"), &DsRespAcc, {}, nullptr, L("ID"), "DsRespAcc");
}

TDMVwGestEntrata::~TDMVwGestEntrata()
{
    // Clears the pointer only if it is still this module's: when a newer one has taken the place,
    // closing the older must not hide it.
    if (g_views == this)
        g_views = nullptr;
}

void TDMVwGestEntrata::SetSession(TCVOraSession* session) { expenditure::SetMovementSession(this, session); }

} // namespace corvan::revenue
