// The expenditure movements: commitments, liquidations and payment orders with their detail rows,
// the variations of commitment details and the reductions of payment-order details, and the views
// that compute what each detail still has available from the rows themselves.

#include "database/budget/structure/ChapterCover.h"
#include "database/budget/structure/MovementReferences.h"
#include "database/budget/structure/MovementSql.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include <mutex>

#include "database/engine/LegalNumbers.h"
#include "database/expenditure/codes/TreasuryCodes.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

void Declare(Module& m)
{
    // The centre columns of a movement or detail: assignment, centre and manager.
    const QString org = S(" CODCDR:i NUMCDR:i CODRESP:t4 ");
    // IDDESTUSO: the destination of use of the chapter that finances the commitment
    // the year's next number, given once
    UniqueNumber(Columns(m.table(S("CFIMPEGNI")),
        S("*IDIMP:i ESER:i NUMIMP:i DTAIMP:d IDATTO:i IDCAPITOLO:i OGGETTO:m1000 IMPINI:a DTAANN:d "
          "CODGEST:t10 IDDESTUSO:i")
            + org)
                     .lockStamp(S("CODSES"))
                     .index({ S("IDCAPITOLO") })
                     .index({ S("IDDESTUSO") }));
    Columns(m.table(S("CFDETTIMPEGNI")),
            S("*IDIMP:i *NUMDETTIMP:i DTAMOV:d IDATTO:i IDCREDDEB:i OGGETTO:m1000 CODCDC:t4 FLAUT:f FLAUTSC:f IMPINI:a CODCIG:t10 CODCUP:t15 IDPRIMANOTA:i") + org)
        .lockStamp(S("CODSES"))
        .index({S("IDCREDDEB")})
        .index({S("IDPRIMANOTA")});
    Columns(m.table(S("CFSTORNIIMP")),
            S("*IDIMP:i *NUMDETTIMP:i *NUMSTORNOIMP:i ESER:i DTAMOV:d IDTIPOVAR:i IDATTO:i OGGETTO:m1000 IMPVAR:a IDPRIMANOTA:i") + org)
        .lockStamp(S("CODSES"));
    // CODSESGEN of a liquidation or payment order: the session whose generation made it and has not
    // confirmed it yet (Generation.h); null on every confirmed movement.
    Table& liquidations = Columns(m.table(S("CFLIQUIDAZIONI")),
        S("*IDLIQ:i ESER:i NUMLIQ:i DTALIQ:d IDIMP:i IDATTO:i OGGETTO:m1000 IMPINI:a IMPRES:a DTAANN:d "
          "CODSESGEN:i")
            + org)
                              .lockStamp(S("CODSES"))
                              .index({ S("IDIMP") })
                              .index({ S("CODSESGEN") });
    UniqueNumber(liquidations);
    Columns(m.table(S("CFDETTLIQUIDAZIONI")),
            S("*IDLIQ:i *NUMDETTLIQ:i IDIMP:i NUMDETTIMP:i DTAMOV:d IDATTO:i IDCREDDEB:i OGGETTO:m1000 CODCDC:t4 IMPINI:a NOTE:m2000") + org)
        .lockStamp(S("CODSES"))
        .index({S("IDCREDDEB")})
        .index({S("IDIMP"), S("NUMDETTIMP")});
    Table& orders = Columns(m.table(S("CFMANDATI")),
        S("*IDMAND:i ESER:i NUMMAND:i DTAMAND:d IDLIQ:i IDIMP:i IDCAPITOLO:i IDATTO:i OGGETTO:m1000 "
          "IMPINI:a DTASTAMPA:d DTAANN:d MOTIVAZANN:m1023 NUMDISTINTA:i DTADISTINTA:d DTASCAD:d "
          "DTAINIZIO:d DTAFINE:d IDMANDSOST:i IDDESTUSO:i BOLLO:t1 CODSPESE:t10 CODTIPOIMP:t6 CODGEST:t10 "
          "FLACOPERTURA:f "
          "CODCONTOTESOR:t10 NUMDISANN:i DTADISANN:d CODSESGEN:i")
            + org)
                        .lockStamp(S("CODSES"))
                        .index({ S("IDCAPITOLO") })
                        .index({ S("CODSESGEN") })
                        // the orders of a liquidation or commitment, as its lock and deletion look for them
                        .index({ S("IDLIQ") })
                        .index({ S("IDIMP") });
    UniqueNumber(orders);
    Columns(m.table(S("CFDETTMANDATI")),
            S("*IDMAND:i *NUMDETTMAND:i IDLIQ:i NUMDETTLIQ:i IDIMP:i NUMDETTIMP:i DTAMOV:d IDATTO:i IDCREDDEB:i NUMPAG:i "
              "IDTIPOPAG:i OGGETTO:m1000 CODCDC:t4 IMPINI:a NOTE:t255 CODCIG:t10 CODCUP:t15 IDALLEGPAG:i CODVERS:t10 FLSOMMELEX:f "
              "IDCREDDEBCC:i IDDESPFIN:t20 SIGLACOFOG:t8 IDPRIMANOTA:i") + org)
        .lockStamp(S("CODSES"))
        .index({S("IDCREDDEB")})
        .index({S("IDPRIMANOTA")})
        .index({S("IDLIQ"), S("NUMDETTLIQ")})
        .index({S("IDIMP"), S("NUMDETTIMP")});
    Columns(m.table(S("CFSTORNIMAND")),
            S("*IDMAND:i *NUMDETTMAND:i *NUMSTORNOMAND:i ESER:i DTAMOV:d IDTIPOVAR:i IDATTO:i OGGETTO:m1000 "
              "IMPDIMCOMP:a IMPDIMRES:a NUMDISSTOR:i DTADISSTOR:d IDPRIMANOTA:i") + org)
        .lockStamp(S("CODSES"));
    // The payments of an order detail, one row each (the treasury's recording of payments writes them).
    Columns(m.table(S("CFDETTMANDPAG")), S("*IDDETTMANDPAG:i *IDMAND:i *NUMDETTMAND:i DTAPAG:d IMPPAG:a OGGETTO:m1000"))
        .lockStamp(S("CODSES"))
        .index({S("IDMAND"), S("NUMDETTMAND")});
    // Version 2 kept one date per detail and nothing wrote it: the table is made anew.
    m.upgradeStep(3, [](SqlRunner& sql) {
        const Table* t = FindTable(S("CFDETTMANDPAG"));
        sql.execDirect(S("DROP TABLE ") + t->name());
        sql.execDirect(t->createSql(sql.engine()));
        for (const QString& index : t->indexSql())
            sql.execDirect(index);
    });

    // The forms' modify mode locks the movement through these; their details, variations and
    // reductions are written under that lock (DetailFunctions.cpp).
    m.entity(S("pkGestSpeseImp"), S("CfImpegni"), S("CFIMPEGNI")).generatedKey().check(CheckMovementWrite).check([](EntityWrite& w) {
        // a commitment changed as a whole (amount, chapter, cancellation) weighs on the chapter it
        // stands on afterwards as much as that chapter can cover; the row is written after the checks
        if (w.op() != EntityOp::Update)
            return;
        const QVariant id = w.value(S("IDIMP"));
        const QVariant chapter = w.value(S("DTAANN")).isNull() ? w.value(S("IDCAPITOLO")) : QVariant();
        const figures::ChapterCover cover(w.context(), chapter);
        const qint64 was = w.sql().scalar(S("SELECT CAST(COALESCE(SUM(%1), 0) AS BIGINT) FROM CFIMPEGNI i WHERE i.IDIMP = ? AND i.IDCAPITOLO = ? "
                                            "AND i.DTAANN IS NULL").arg(figures::Committed(figures::Side::Expenditure, S("i"))),
                                          {id, chapter}).toLongLong();
        const qint64 will = w.value(S("IMPINI")).toLongLong() +
                            w.sql().scalar(S("SELECT %1 FROM CFIMPEGNI i WHERE i.IDIMP = ?").arg(figures::Variations(figures::Side::Expenditure, S("i"))),
                                           {id}).toLongLong();
        cover.require(Amount::fromCents(cover.before().cents() + was - will));
    });
    // the generation's marker is written by the generation alone
    const auto exceptMarker = [](const char* table, const char* key) {
        QStringList cols;
        for (const Column& c : FindTable(S(table))->columns())
            if (c.name != S(key) && c.name != S("TMSLOCK") && c.name != S("CODSES") && c.name != S("CODSESGEN"))
                cols << c.name;
        return cols;
    };
    m.entity(S("PkGestSpeseLiq"), S("CfLiquidazioni"), S("CFLIQUIDAZIONI"))
        .generatedKey()
        .ins(exceptMarker("CFLIQUIDAZIONI", "IDLIQ"))
        .check(CheckMovementWrite);
    m.entity(S("pkGestSpeseMand"), S("CfMandati"), S("CFMANDATI")).generatedKey().ins(exceptMarker("CFMANDATI", "IDMAND")).check(CheckMovementWrite);
}

} // namespace

void DeclareClassLinks(Module& m);
void DeclareExpenditureViews(Module& m);
void DeclareMultiYearSchema(Module& m);
void RegisterCommitmentHeaderFunctions();
void DeclareGenerationSchema(Module& m);
void DeclareMovementPrints(Module& m);
void DeclarePurchaseOrders(Module& m);
void RegisterPurchaseOrderFunctions();
void RegisterMovementDeletions();

void DeclareExpenditureSchema()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // the treasury's codes first: the payment orders' views name their account
        DeclareTreasuryCodes();
        Module& m = DeclareModule(S("expenditure"), 4);
        Declare(m);
        DeclareExpenditureViews(m);
        DeclarePurchaseOrders(m);
        DeclareClassLinks(m);
        DeclareMultiYearSchema(m);
        DeclareGenerationSchema(m);
        DeclareMovementPrints(m);
        // after the entities: they replace the generic deletions of the movements and the generic
        // insertion of a commitment
        RegisterMovementDeletions();
        RegisterCommitmentHeaderFunctions();
        RegisterPurchaseOrderFunctions();
    });
}

} // namespace corvan::db
