// The treasurer's receipts imported from its files and the rows that regularise them: each row
// imputes part of a receipt to a chapter, an assessment, an assessment detail or a sale invoice, and
// names the collection order made for it once there is one.

#include "database/engine/ColumnList.h"
#include "database/engine/Schema.h"

namespace corvan::db {

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
} // namespace

void DeclareReceiptTables(Module& m)
{
    Columns(m.table(S("CTRILEVREGOL021")),
            S("*IDRILEVREGOL:i ESER:i NUMQUIET:i DTAPAGINC:d IMPORTO:a DESPAGINC:t255 DENOMINAZIONETES:t255 CODISTITUTO:t10 "
              "CODENTE:t10 TIPDOC:t10 NUMDOC:t20 SUBNUM:t10 DTAVALUTA:d CODCAUSALE:t10 CODSOGG:t20 IDCREDDEB:i COGNOMETES:t100 "
              "NOMETES:t100 DTAIMPORT:d FLCONTAB:f FLSELEZIONE:f NUMGRUPPOGENERATO:i DTACONTAB:d NOTE:t1000 NUMTRAC:i "
              "NOMESUP:t255 DTACREAZTRAC:d"))
        .lockStamp(S("CODSES"))
        .index({S("ESER"), S("NUMQUIET")})
        .index({S("IDCREDDEB")});
    // IMPDEST: the destined part of the row; IMPDESTREV: what of it went into the collection order
    Columns(m.table(S("CTACCPEGRILREGOL021")),
            S("*IDRILEVREGOL:i *NUMDETTREGOL:i IDCAPITOLO:i IDACC:i NUMDETTACC:i IDFATT:i IDREV:i IMPORTO:a CODCDC:t4 "
              "OGGETTO:m1000 CODGEST:t10 IDDEST:i IMPDEST:a IMPDESTREV:a"))
        .lockStamp(S("CODSES"))
        .index({S("IDREV")})
        .index({S("IDACC"), S("NUMDETTACC")});
}

} // namespace corvan::db
