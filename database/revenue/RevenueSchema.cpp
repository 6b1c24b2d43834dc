// The revenue movements: assessments and collection orders with their detail rows, the variations of
// assessment details and the reductions of collection-order details, the collection types and the
// re-imputations; their views are in RevenueViews.cpp.

#include "database/revenue/RevenueDatabase.h"
#include "database/budget/structure/MovementReferences.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/expenditure/prints/CommitmentAvailability.h"
#include <mutex>

#include "database/engine/LegalNumbers.h"
#include "database/expenditure/codes/TreasuryCodes.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

void Declare(Module& m)
{
    const QString org = S(" CODCDR:i NUMCDR:i CODRESP:t4 ");
    // IMPDEST: the part of the assessment destined to the uses of its chapter
    // the lists of a year's assessments, in number order, each number given once
    UniqueNumber(Columns(m.table(S("CFACCERTAMENTI")),
        S("*IDACC:i ESER:i NUMACC:i DTAACC:d IDATTO:i IDCAPITOLO:i OGGETTO:m1000 IMPINI:a DTAANN:d "
          "CODGEST:t10 IMPDEST:a")
            + org)
                     .lockStamp(S("CODSES"))
                     .index({ S("IDCAPITOLO") }));
    Columns(m.table(S("CFDETTACCERTAMENTI")),
            S("*IDACC:i *NUMDETTACC:i DTAMOV:d IDATTO:i IDCREDDEB:i OGGETTO:m1000 CODCDC:t4 FLAUT:f FLAUTSC:f IMPINI:a IDPRIMANOTA:i") + org)
        .lockStamp(S("CODSES"))
        .index({S("IDCREDDEB")})
        .index({S("IDPRIMANOTA")});
    // IDREVGEN: the collection order whose generation raised the detail by this variation (the order
    // took more than the detail had); it goes with the order while the order is provisional.
    Columns(m.table(S("CFVARACC")),
            S("*IDACC:i *NUMDETTACC:i *NUMVARACC:i ESER:i DTAMOV:d IDTIPOVAR:i IDATTO:i OGGETTO:m1000 "
              "IMPAUMCOMP:a IMPDIMCOMP:a IMPAUMRES:a IMPDIMRES:a FLRESIDUO:f IDREVGEN:i IDPRIMANOTA:i") + org)
        .lockStamp(S("CODSES"));
    // CODSESGEN: the session whose generation made the order and has not confirmed it yet.
    // IDREVSOST: the annulled order this one replaces; IDDEST, IMPDEST: the destination of use and the
    // part of the order destined to it; FLFRUT: collected on an interest-bearing account; NUMDISANN,
    // DTADISANN: the treasury list that carries the annulment.
    Table& orders = Columns(m.table(S("CFREVERSALI")),
        S("*IDREV:i ESER:i NUMREV:i DTAREV:d IDACC:i IDCAPITOLO:i IDATTO:i OGGETTO:m1000 IMPINI:a "
          "DTASTAMPA:d DTAANN:d MOTIVAZANN:m1023 NUMDISTINTA:i DTADISTINTA:d DTAINIZIO:d DTAFINE:d "
          "IDREVSOST:i FLFRUT:f "
          "IDDEST:i IMPDEST:a BOLLO:t1 CODSPESE:t10 CODTIPOIMP:t6 CODGEST:t10 FLACOPERTURA:f "
          "CODCONTOTESOR:t10 "
          "NUMDISANN:i DTADISANN:d CODSESGEN:i")
            + org)
                        .lockStamp(S("CODSES"))
                        .index({ S("IDCAPITOLO") })
                        .index({ S("IDACC") })
                        .index({ S("CODSESGEN") })
                        .index({ S("IDREVSOST") });
    // the year's list in number order, and the year's next number
    UniqueNumber(orders);
    Columns(m.table(S("CFDETTREVERSALI")),
            // IDMAND, NUMDETTMAND, IDTIPORIT: the payment-order detail and withholding type that the row collects;
            // IDMANDDAREV: the payment order issued from the row; IDDESPFIN: its own financial-plan code
            S("*IDREV:i *NUMDETTREV:i IDACC:i NUMDETTACC:i DTAMOV:d IDATTO:i IDCREDDEB:i OGGETTO:m1000 IMPINI:a "
              "IDMAND:i NUMDETTMAND:i IDTIPORIT:i IDMANDDAREV:i NUMDETTMANDDAREV:i CODCDC:t4 NOTE:t255 IDTIPORISC:i NOTERISC:t255 IDDESPFIN:t20 IDPRIMANOTA:i") + org)
        .lockStamp(S("CODSES"))
        .index({S("IDCREDDEB")})
        .index({S("IDPRIMANOTA")})
        .index({S("IDACC"), S("NUMDETTACC")});
    Columns(m.table(S("CFSTORNIREV")),
            S("*IDREV:i *NUMDETTREV:i *NUMSTORNOREV:i ESER:i DTAMOV:d IDTIPOVAR:i IDATTO:i OGGETTO:m1000 IMPDIMCOMP:a IMPDIMRES:a "
              "NUMDISSTOR:i DTADISSTOR:d IDPRIMANOTA:i") + org)
        .lockStamp(S("CODSES"));
    // The collections of an order detail, one row each (the treasury's recording of collections writes them).
    Columns(m.table(S("CFDETTREVRISC")), S("*IDDETTREVRISC:i *IDREV:i *NUMDETTREV:i DTARISC:d IMPRISC:a OGGETTO:m1000 DTADISTINTA:d"))
        .lockStamp(S("CODSES"))
        .index({S("IDREV"), S("NUMDETTREV")});
    // Version 1 kept one date per detail and nothing wrote it: the table is made anew.
    m.upgradeStep(2, [](SqlRunner& sql) {
        const Table* t = FindTable(S("CFDETTREVRISC"));
        sql.execDirect(S("DROP TABLE ") + t->name());
        sql.execDirect(t->createSql(sql.engine()));
        for (const QString& index : t->indexSql())
            sql.execDirect(index);
    });
    // How an order detail is collected; FLTIPORISC "S" when the kind takes a note (NOTERISC of the detail).
    Columns(m.table(S("CFTIPIRISCOSSIONE")), S("*IDTIPORISC:i CODTIPORISC:t3 DESTIPORISC:m255 FLTIPORISC:f")).lockStamp(S("CODSES"));
    // The assessments re-imputed from an earlier year: IDACCOLD is the one of the old year, IDACCNEW its new one.
    Columns(m.table(S("CFVARACCTESTREIMP")), S("*IDACCNEW:i IDACCOLD:i DTAREIMP:d")).lockStamp(S("CODSES")).index({S("IDACCOLD")});

    // The forms' modify mode locks the movement through these; their details, variations and
    // reductions are written under that lock (DetailFunctions.cpp).
    m.entity(S("pkGestEntrateAcc"), S("CfAccertamenti"), S("CFACCERTAMENTI")).generatedKey().check(CheckMovementWrite);
    m.entity(S("pkGestEntrateRev"), S("CfReversali"), S("CFREVERSALI")).generatedKey().check(CheckMovementWrite);
}

} // namespace

void DeclareReceiptTables(Module& m);
void DeclareReceiptViews(Module& m);
void DeclareRevenueViews(Module& m);
void DeclareAssessmentPrint(Module& m);
void DeclareTreasuryList(Module& m);
void RegisterAssessmentHeaderFunctions();
void RegisterRevenueDeletions();
void DeclareOrderGenerationSchema(Module& m);

void DeclareRevenueSchema()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // the treasury's codes first: the collection orders' views name their account
        DeclareTreasuryCodes();
        Module& m = DeclareModule(S("revenue"), 2);
        Declare(m);
        DeclareReceiptTables(m);
        DeclareRevenueViews(m);
        DeclareReceiptViews(m);
        DeclareAvailabilityPrint(m, figures::Side::Revenue);
        DeclareAssessmentPrint(m);
        DeclareTreasuryList(m);
        DeclareOrderGenerationSchema(m);
        // after the entities: they replace the generic insertion and deletion of an assessment
        RegisterAssessmentHeaderFunctions();
        RegisterRevenueDeletions();
    });
}

} // namespace corvan::db
