// The levels of the classification trees of the chapters form: the revenue units under their title
// and category, the expenditure functions and services under their title.

#include "database/budget/structure/StructureInternal.h"

namespace corvan::db::budget {

namespace {
QString S(const char* text) { return QString::fromUtf8(text); }
} // namespace

void DeclareTreeViews(Module& m)
{
    // One row per revenue unit with the descriptions of its levels (the unit view gives them).
    m.view(S("VWFRMUEBENTRATE"),
           S("SELECT u.UEB AS ID, u.APP, u.UEB, u.CODTIT, u.CODCAT, u.CODRIS, CAST(NULL AS VARCHAR(2)) AS CODFNZ, u.CODSER, u.CODINT, "
             "u.DESTIT, u.DESCAT, u.DESRIS, u.DESINT, u.DESUEB FROM VWFRMCFANAGRAFICAUEB u WHERE u.APP = 'E'"));
    // CODDES joins the codes above the level, as the trees' other views do.
    m.view(S("VWFRMFUNSPESE"),
           S("SELECT c.APP || '§' || c.CODTIT || '§' || c.CODCAT AS ID, c.APP, c.CODTIT, c.CODCAT, ") + MlAs(S("DESCAT"), S("c")) +
               S(", c.CODTIT || '.' || c.CODCAT AS CODDES FROM CFCATEGORIE c WHERE c.APP = 'S'"));
    m.view(S("VWFRMSERSPESE"),
           S("SELECT s.APP || '§' || s.CODTIT || '§' || s.CODCAT || '§' || s.CODSER AS ID, s.APP, s.CODTIT, s.CODCAT, s.CODSER, ") +
               MlAs(S("DESSER"), S("s")) + S(", s.CODTIT || '.' || s.CODCAT || '.' || s.CODSER AS CODDES FROM CFSERVIZI s WHERE s.APP = 'S'"));
}

} // namespace corvan::db::budget
