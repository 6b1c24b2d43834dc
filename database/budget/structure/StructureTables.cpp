// Tables and views of the two budget classifications and of the organisation.

#include "database/budget/structure/StructureInternal.h"

namespace corvan::db::budget {

namespace {

// Hands the module the tables of the traditional and harmonised budget classifications and of the
// organisation, with the SQL text of the views that put descriptions beside codes. Each of the
// three Declare functions registers its tables first, from short column lists, and then builds its
// views on them. The helpers turn literals into Qt strings and build the text ID of a row that has
// several key columns. The tree views and the year services read these tables and views by name,
// so a renamed column has to be changed there too.
QString S(const char* text) { return QString::fromUtf8(text); }

// "a§b§c" of the columns given, for the ID of a view whose row has a composite key.
QString Id(const QStringList& columns)
{
    // The casts let integer keys be joined as well as text ones. For t.APP and t.CODTIT the result
    // is CAST(t.APP AS VARCHAR(40)) || '§' || CAST(t.CODTIT AS VARCHAR(40)) AS ID, so side E with
    // title 1 gives "E§1". In standard SQL one null part makes the whole ID null, so pass key
    // columns only. The order of the list is the order of the codes inside the ID.
    QStringList parts;
    for (const QString& c : columns)
        parts << QStringLiteral("CAST(%1 AS VARCHAR(40))").arg(c);
    return parts.join(QStringLiteral(" || '§' || ")) + QStringLiteral(" AS ID");
}

} // namespace

// APP separates the two sides in the shared tables: E is revenue, S is expenditure. In the column
// lists a star marks a key column, and the descriptions typed m are read through MlAs, while those
// typed t are selected as they are. The unit view at the end uses left joins throughout, because a
// unit fills only the codes of its own side and an inner join on the other side's levels would
// drop it. VWFRMUEBENTRATE reads that view, including its DESRIS alias.
void DeclareTraditional(Module& m)
{
    // Revenue and expenditure share titles and the level below (categories / functions).
    Columns(m.table(S("CFTITOLI")), S("*APP:t1 *CODTIT:t1 DESTIT:m1023 SERVCONTOTERZI:f"))
        .values(S("APP"), {S("E"), S("S")});
    // One table serves both sides, so a row with APP S is a function. The title belongs to the
    // key: the same CODCAT can occur under several titles, and a join has to compare APP, CODTIT
    // and CODCAT together.
    Columns(m.table(S("CFCATEGORIE")), S("*APP:t1 *CODTIT:t1 *CODCAT:t2 DESCAT:m1023"))
        .values(S("APP"), {S("E"), S("S")});
    // The resource views select CODSES and TMSLOCK, which this column list does not name; they
    // depend on the lockStamp call.
    Columns(m.table(S("CFRISORSE")), S("*APP:t1 *CODTIT:t1 *CODCAT:t2 *CODRIS:t4 DESRISORSA:m1023"))
        .lockStamp(S("CODSES"));
    Columns(m.table(S("CFSERVIZI")), S("*APP:t1 *CODTIT:t1 *CODCAT:t2 *CODSER:t2 DESSER:m1023 CODRESP:t4"))
        .lockStamp(S("CODSES"));
    // An intervention hangs directly from the title, with no category between them, so joins to it
    // never use CODCAT.
    Columns(m.table(S("CFINTERVENTI")), S("*APP:t1 *CODTIT:t1 *CODINT:t2 DESINT:m1023"));
    // There is no APP column because the table holds revenue items only; the views add 'E' as a
    // constant. The management codes find their item through CODVOCEESTESO alone, so a value
    // shared by two items would return each code twice under the same ID.
    Columns(m.table(S("CFVOCIECENTRATE")), S("*CODTIT:t1 *CODCAT:t2 *CODVOCE:t3 CODVOCEESTESO:t10 DESVOCE:m1023 FLATTIVO:f"))
        .index({S("CODVOCEESTESO")}, true);
    // The expenditure counterpart, keyed by intervention where the revenue items have a category.
    Columns(m.table(S("CFVOCIECSPESE")), S("*CODTIT:t1 *CODINT:t2 *CODVOCE:t3 CODVOCEESTESO:t10 DESVOCE:m1023 FLATTIVO:f"))
        .index({S("CODVOCEESTESO")}, true);
    // The dates bound the validity of a code. GreatestCodeSql in the year services takes a null
    // date as open on that side, and accepts a code for 2015 if it starts by 2015-12-31 and ends
    // no earlier than 2015-01-01.
    Columns(m.table(S("CFCODGESTE")), S("*CODVOCEESTESO:t10 *CODGEST:t10 DESGEST:m1023 DTAINIZIO:d DTAFINE:d"));
    Columns(m.table(S("CFCODGESTS")), S("*CODVOCEESTESO:t10 *CODGEST:t10 DESGEST:m1023 DTAINIZIO:d DTAFINE:d"));
    // The budget units: each names the resource (revenue) or the service and intervention (expenditure)
    // it is made of; a resource or service that a unit uses cannot be deleted.
    Columns(m.table(S("CFANAGRAFICAUEB")),
            S("*UEB:t20 APP:t1 CODTIT:t1 CODCAT:t2 CODRIS:t4 CODSER:t2 CODINT:t2 CODVOCE:t3 DESUEB:m1023"))
        .lockStamp(S("CODSES"))
        .index({S("APP"), S("CODTIT"), S("CODCAT")});

    m.view(S("VWFRMCFTITOLI"),
           S("SELECT ") + Id({S("t.APP"), S("t.CODTIT")}) + S(", t.APP, t.CODTIT, ") + MlAs(S("DESTIT"), S("t")) +
               S(", COALESCE(t.SERVCONTOTERZI, 'N') AS SERVCONTOTERZI FROM CFTITOLI t"));
    // The text is kept in a variable because the VWFRM and VWPRN views must offer the same
    // columns; a change here reaches both. The same is done below for resources, services and
    // interventions.
    const QString categories = S("SELECT ") + Id({S("c.APP"), S("c.CODTIT"), S("c.CODCAT")}) +
        S(", c.APP, c.CODTIT, c.CODCAT, ") + MlAs(S("DESCAT"), S("c")) + S(", ") + MlAs(S("DESTIT"), S("t")) +
        S(", COALESCE(t.SERVCONTOTERZI, 'N') AS SERVCONTOTERZI FROM CFCATEGORIE c "
          "JOIN CFTITOLI t ON t.APP = c.APP AND t.CODTIT = c.CODTIT");
    m.view(S("VWFRMCFCATEGORIEFUNZIONI"), categories);
    m.view(S("VWPRNCFCATEGORIEFUNZIONI"), categories);
    // Each join repeats the full key of the level above. Comparing CODCAT alone would match equal
    // codes under other titles and multiply the resources.
    const QString resources = S("SELECT ") + Id({S("r.APP"), S("r.CODTIT"), S("r.CODCAT"), S("r.CODRIS")}) +
        S(", r.APP, r.CODTIT, ") + MlAs(S("DESTIT"), S("t")) + S(", r.CODCAT, ") + MlAs(S("DESCAT"), S("c")) +
        S(", r.CODRIS, ") + MlAs(S("DESRISORSA"), S("r")) +
        S(", r.CODSES, r.TMSLOCK FROM CFRISORSE r "
          "JOIN CFTITOLI t ON t.APP = r.APP AND t.CODTIT = r.CODTIT "
          "JOIN CFCATEGORIE c ON c.APP = r.APP AND c.CODTIT = r.CODTIT AND c.CODCAT = r.CODCAT");
    m.view(S("VWFRMCFRISORSE"), resources);
    m.view(S("VWPRNCFRISORSE"), resources);
    // Title and category are inner joins, but the manager is a left join: a service with no
    // CODRESP, or with one that has no row, still appears with an empty DESRESP.
    const QString services = S("SELECT ") + Id({S("s.APP"), S("s.CODTIT"), S("s.CODCAT"), S("s.CODSER")}) +
        S(", s.APP, s.CODTIT, ") + MlAs(S("DESTIT"), S("t")) + S(", s.CODCAT, ") + MlAs(S("DESCAT"), S("c")) +
        S(", s.CODSER, ") + MlAs(S("DESSER"), S("s")) +
        S(", s.CODRESP, r.DESRESP, s.CODSES, s.TMSLOCK FROM CFSERVIZI s "
          "JOIN CFTITOLI t ON t.APP = s.APP AND t.CODTIT = s.CODTIT "
          "JOIN CFCATEGORIE c ON c.APP = s.APP AND c.CODTIT = s.CODTIT AND c.CODCAT = s.CODCAT "
          "LEFT JOIN CFRESPONSABILI r ON r.CODRESP = s.CODRESP");
    m.view(S("VWFRMCFSERVIZI"), services);
    m.view(S("VWPRNCFSERVIZI"), services);
    const QString interventions = S("SELECT ") + Id({S("i.APP"), S("i.CODTIT"), S("i.CODINT")}) +
        S(", i.APP, i.CODTIT, ") + MlAs(S("DESTIT"), S("t")) + S(", i.CODINT, ") + MlAs(S("DESINT"), S("i")) +
        S(" FROM CFINTERVENTI i JOIN CFTITOLI t ON t.APP = i.APP AND t.CODTIT = i.CODTIT");
    m.view(S("VWFRMCFINTERVENTI"), interventions);
    m.view(S("VWPRNCFINTERVENTI"), interventions);
    // The joins fix APP to 'E' because the item has no side of its own. Without that, title 1 of
    // revenue and title 1 of expenditure would both match and the item would appear twice. A null
    // FLATTIVO reads as 'S', unlike SERVCONTOTERZI, where null reads as 'N'.
    m.view(S("VWFRMCFVOCIECENTRATE"),
           S("SELECT ") + Id({S("v.CODTIT"), S("v.CODCAT"), S("v.CODVOCE")}) + S(", 'E' AS APP, v.CODTIT, ") +
               MlAs(S("DESTIT"), S("t")) + S(", v.CODCAT, v.CODVOCE, ") + MlAs(S("DESVOCE"), S("v")) + S(", ") +
               MlAs(S("DESCAT"), S("c")) +
               S(", v.CODVOCEESTESO, COALESCE(v.FLATTIVO, 'S') AS FLATTIVO FROM CFVOCIECENTRATE v "
                 "JOIN CFTITOLI t ON t.APP = 'E' AND t.CODTIT = v.CODTIT "
                 "JOIN CFCATEGORIE c ON c.APP = 'E' AND c.CODTIT = v.CODTIT AND c.CODCAT = v.CODCAT"));
    m.view(S("VWFRMCFVOCIECSPESE"),
           S("SELECT ") + Id({S("v.CODTIT"), S("v.CODINT"), S("v.CODVOCE")}) + S(", 'S' AS APP, v.CODTIT, ") +
               MlAs(S("DESTIT"), S("t")) + S(", v.CODINT, ") + MlAs(S("DESINT"), S("i")) + S(", v.CODVOCE, ") +
               MlAs(S("DESVOCE"), S("v")) +
               S(", v.CODVOCEESTESO, COALESCE(v.FLATTIVO, 'S') AS FLATTIVO FROM CFVOCIECSPESE v "
                 "JOIN CFTITOLI t ON t.APP = 'S' AND t.CODTIT = v.CODTIT "
                 "JOIN CFINTERVENTI i ON i.APP = 'S' AND i.CODTIT = v.CODTIT AND i.CODINT = v.CODINT"));
    // The table stores only the extended item code, so title, category and item come from the
    // joined CFVOCIECENTRATE row. The ID still uses the stored key, CODVOCEESTESO and CODGEST, not
    // those three codes.
    m.view(S("VWFRMCFCODGESTE"),
           S("SELECT ") + Id({S("g.CODVOCEESTESO"), S("g.CODGEST")}) +
               S(", v.CODTIT, v.CODCAT, v.CODVOCE, g.CODGEST, ") + MlAs(S("DESGEST"), S("g")) +
               S(", g.DTAINIZIO, g.DTAFINE, 'E' AS APP, g.CODVOCEESTESO, ") + MlAs(S("DESTIT"), S("t")) + S(", ") +
               MlAs(S("DESCAT"), S("c")) + S(", ") + MlAs(S("DESVOCE"), S("v")) +
               S(" FROM CFCODGESTE g JOIN CFVOCIECENTRATE v ON v.CODVOCEESTESO = g.CODVOCEESTESO "
                 "JOIN CFTITOLI t ON t.APP = 'E' AND t.CODTIT = v.CODTIT "
                 "JOIN CFCATEGORIE c ON c.APP = 'E' AND c.CODTIT = v.CODTIT AND c.CODCAT = v.CODCAT"));
    m.view(S("VWFRMCFCODGESTS"),
           S("SELECT ") + Id({S("g.CODVOCEESTESO"), S("g.CODGEST")}) +
               S(", v.CODTIT, v.CODINT, g.CODVOCEESTESO, v.CODVOCE, g.CODGEST, ") + MlAs(S("DESGEST"), S("g")) +
               S(", g.DTAINIZIO, g.DTAFINE, 'S' AS APP, ") + MlAs(S("DESTIT"), S("t")) + S(", ") +
               MlAs(S("DESINT"), S("i")) + S(", ") + MlAs(S("DESVOCE"), S("v")) +
               S(" FROM CFCODGESTS g JOIN CFVOCIECSPESE v ON v.CODVOCEESTESO = g.CODVOCEESTESO "
                 "JOIN CFTITOLI t ON t.APP = 'S' AND t.CODTIT = v.CODTIT "
                 "JOIN CFINTERVENTI i ON i.APP = 'S' AND i.CODTIT = v.CODTIT AND i.CODINT = v.CODINT"));
    // The unit with the descriptions of the levels it is made of.
    m.view(S("VWFRMCFANAGRAFICAUEB"),
           S("SELECT u.UEB AS ID, u.UEB, u.APP, u.CODTIT, u.CODCAT, u.CODRIS, u.CODSER, u.CODINT, u.CODVOCE, ") +
               MlAs(S("DESUEB"), S("u")) + S(", ") + MlAs(S("DESTIT"), S("t")) +
               S(", COALESCE(t.SERVCONTOTERZI, 'N') AS SERVCONTOTERZI, ") + MlAs(S("DESCAT"), S("c")) + S(", ") +
               MlAs(S("DESRISORSA"), S("r"), S("DESRIS")) + S(", ") + MlAs(S("DESSER"), S("s")) + S(", ") + MlAs(S("DESINT"), S("i")) +
               S(", u.CODSES, u.TMSLOCK FROM CFANAGRAFICAUEB u "
                 "LEFT JOIN CFTITOLI t ON t.APP = u.APP AND t.CODTIT = u.CODTIT "
                 "LEFT JOIN CFCATEGORIE c ON c.APP = u.APP AND c.CODTIT = u.CODTIT AND c.CODCAT = u.CODCAT "
                 "LEFT JOIN CFRISORSE r ON r.APP = u.APP AND r.CODTIT = u.CODTIT AND r.CODCAT = u.CODCAT AND r.CODRIS = u.CODRIS "
                 "LEFT JOIN CFSERVIZI s ON s.APP = u.APP AND s.CODTIT = u.CODTIT AND s.CODCAT = u.CODCAT AND s.CODSER = u.CODSER "
                 "LEFT JOIN CFINTERVENTI i ON i.APP = u.APP AND i.CODTIT = u.CODTIT AND i.CODINT = u.CODINT"));
}

// Since all levels share one table, each view picks its level by TIPO and reaches the levels above
// by joining the table to itself on IDPADRE. Rows have a single integer ID, so these views need no
// composite one, except the COFOG link.
void DeclareHarmonised(Module& m)
{
    // One table for every level: TIPO names the level, IDPADRE the row above.
    Columns(m.table(S("CFCLASSIF118")), S("*ID:i APP:t1 TIPO:t20 CODICE:i DES:m1023 DTAINI:d DTAFIN:d IDPADRE:i"))
        .values(S("TIPO"), {S("MISSIONE"), S("PROGRAMMA"), S("TITOLO"), S("MACROAGGREGATO"), S("TIPOLOGIA"), S("CATEGORIA")})
        .references(S("IDPADRE"), S("CFCLASSIF118"))
        .index({S("TIPO"), S("IDPADRE")});
    Columns(m.table(S("CFCOFOG")), S("*IDCOFOG:i SIGLACOFOG_P:t8 DESCOFOG_P:m1023 SIGLACOFOG_F:t8 DESCOFOG_F:m1023"));
    // All three columns form the key, so a mission and programme can be linked to several COFOG
    // rows, but to each of them once.
    Columns(m.table(S("CFCOFOGMISPRO")), S("*CODMIS:i *CODPRO:i *IDCOFOG:i")).references(S("IDCOFOG"), S("CFCOFOG"));
    // the units of a mission and programme
    Columns(
        m.table(S("CFANAGRAFICAUEB118")), S("*UEB118:t15 APP:t1 IDCLASS1:i IDCLASS2:i IDCLASS3:i IDCLASS4:i"))
        .index({ S("IDCLASS1"), S("IDCLASS2") });

    // Gives the columns common to every level for one table alias. The text ends without a comma,
    // so a caller that adds columns starts them with ", ". The alias is put into the two literals
    // separately, before they are joined to the MlAs text, so a %1 in that text would not be
    // replaced.
    auto level = [](const QString& alias) {
        return QStringLiteral("%1.ID, %1.APP, %1.TIPO, %1.CODICE, ").arg(alias) + MlAs(S("DES"), alias) +
            QStringLiteral(", %1.DTAINI, %1.DTAFIN").arg(alias);
    };
    m.view(S("VWFRMMISSIONI"), S("SELECT ") + level(S("m")) + S(" FROM CFCLASSIF118 m WHERE m.TIPO = 'MISSIONE'"));
    // The inner join supplies the mission's code and also leaves out a programme whose IDPADRE is
    // null. TIPO is tested on the programme only; the parent is taken to be whatever row IDPADRE
    // points to.
    m.view(S("VWFRMPROGRAMMI118"), S("SELECT ") + level(S("p")) +
               S(", p.IDPADRE, m.CODICE AS CODMISS FROM CFCLASSIF118 p JOIN CFCLASSIF118 m ON m.ID = p.IDPADRE "
                 "WHERE p.TIPO = 'PROGRAMMA'"));
    // APP is returned but not filtered, so titles of either side come out and the reader has to
    // tell them apart by that column.
    m.view(S("VWFRMTITOLI118ES"), S("SELECT ") + level(S("t")) + S(" FROM CFCLASSIF118 t WHERE t.TIPO = 'TITOLO'"));
    m.view(S("VWFRMMACROAGGREG"), S("SELECT ") + level(S("a")) +
               S(", a.IDPADRE, t.CODICE AS CODTIT FROM CFCLASSIF118 a JOIN CFCLASSIF118 t ON t.ID = a.IDPADRE "
                 "WHERE a.TIPO = 'MACROAGGREGATO'"));
    m.view(S("VWFRMTIPOLOGIE"), S("SELECT ") + level(S("y")) +
               S(", y.IDPADRE, t.CODICE AS CODTIT118 FROM CFCLASSIF118 y JOIN CFCLASSIF118 t ON t.ID = y.IDPADRE "
                 "WHERE y.TIPO = 'TIPOLOGIA'"));
    // Climbs two levels. A category whose IDPADRE is 20 gets IDTIPOLOG 20, and if row 20 has
    // IDPADRE 10 it gets IDTIT118 10. A gap at either step removes the category from the view.
    m.view(S("VWFRMCATEGORIE118"), S("SELECT ") + level(S("c")) +
               S(", c.IDPADRE, y.ID AS IDTIPOLOG, y.CODICE AS CODTIPOLOG, t.ID AS IDTIT118, t.CODICE AS CODTIT118 "
                 "FROM CFCLASSIF118 c JOIN CFCLASSIF118 y ON y.ID = c.IDPADRE JOIN CFCLASSIF118 t ON t.ID = y.IDPADRE "
                 "WHERE c.TIPO = 'CATEGORIA'"));
    // CODMISPRO packs the two codes into one number: mission 10 with programme 5 gives 1005. It
    // identifies the pair only while programme codes stay below 100, since mission 1 with
    // programme 100 would equal mission 2 with programme 0.
    m.view(S("VWFRMCFCOFOGMISPRO"),
           S("SELECT ") + Id({S("x.CODMIS"), S("x.CODPRO"), S("x.IDCOFOG")}) +
               S(", x.IDCOFOG, x.CODMIS, x.CODPRO, "
                 "x.CODMIS * 100 + x.CODPRO AS CODMISPRO, "
                 "c.SIGLACOFOG_F, c.SIGLACOFOG_P, ") +
               MlAs(S("DESCOFOG_F"), S("c")) + S(", ") + MlAs(S("DESCOFOG_P"), S("c")) +
               S(" FROM CFCOFOGMISPRO x JOIN CFCOFOG c ON c.IDCOFOG = x.IDCOFOG"));
    // The select list and the joins grow together in the loop and are put around the FROM clause
    // only at the end, because each class adds a piece to both.
    QString ueb = S("SELECT u.UEB118 AS ID, u.APP, u.UEB118");
    QString joins;
    // The bound must match the IDCLASS1 to IDCLASS4 columns of the table; a fifth class needs both
    // changed.
    for (int n = 1; n <= 4; ++n) {
        const QString a = QStringLiteral("c%1").arg(n);
        // The first arg fills %1 with the number and the second fills %2 with the alias. For n = 2
        // this gives u.IDCLASS2, c2.CODICE AS CODICE2 and so on up to DES2. TIPO is returned for
        // each position so that a reader can tell which level the class belongs to.
        ueb += QStringLiteral(", u.IDCLASS%1, %2.CODICE AS CODICE%1, CAST(%2.CODICE AS VARCHAR(10)) AS CODSTR%1, "
                              "%2.TIPO AS TIPO%1, ").arg(n).arg(a) +
            MlJoinSql(S("DES"), a) + QStringLiteral(" AS DES%1").arg(n);
        // Here %1 is the alias and %2 the number, the reverse of the select list above. The left
        // join keeps a unit that fills fewer than four classes; the columns of an empty position
        // are null.
        joins += QStringLiteral(" LEFT JOIN CFCLASSIF118 %1 ON %1.ID = u.IDCLASS%2").arg(a).arg(n);
    }
    m.view(S("VWFRMCFANAGRAFICAUEB118"), ueb + S(" FROM CFANAGRAFICAUEB118 u") + joins);
}

// Tables that others refer to are declared before the tables that refer to them. The views mostly
// use the single key column as ID and build a composite one only for groups and for the
// classification of centres.
void DeclareOrganisation(Module& m)
{
    // DESRESP is plain text, not an m column, so the views select it directly and do not pass it
    // through MlAs.
    Columns(m.table(S("CFRESPONSABILI")), S("*CODRESP:t4 DESRESP:t255")).lockStamp(S("CODSES"));
    Columns(m.table(S("CFDESCENTRIRESP")), S("*NUMCDR:i DESCDR:m1023")).lockStamp(S("CODSES"));
    // The assignment of a manager to a centre; CODCDR comes from the sequence.
    Columns(m.table(S("CFCENTRIRESPONSABILITA")), S("*CODCDR:i NUMCDR:i CODRESP:t4 FLDIRIGENTE:f"))
        .references(S("NUMCDR"), S("CFDESCENTRIRESP"))
        .references(S("CODRESP"), S("CFRESPONSABILI"))
        .lockStamp(S("CODSES"))
        .index({S("NUMCDR")});
    Columns(m.table(S("CFCENTRIDICOSTORICAVO")), S("*CODCDC:t4 CODRESP:t4 DESCDC:m1023"))
        .references(S("CODRESP"), S("CFRESPONSABILI"))
        .lockStamp(S("CODSES"));
    Columns(m.table(S("CFTIPICDC")), S("*CODTIPOCDC:t6 DESTIPOCDC:m255")).lockStamp(S("CODSES"));
    // keyed group first, as the forms name a group
    Columns(m.table(S("CFGRUPPICDC")), S("*CODGRUPPOCDC:t6 *CODTIPOCDC:t6 DESGRUPPOCDC:m255"))
        .references(S("CODTIPOCDC"), S("CFTIPICDC"))
        .lockStamp(S("CODSES"));
    // A centre's classification: the key makes one group per type.
    Columns(m.table(S("CFCDCTIPICDC")), S("*CODCDC:t4 *CODTIPOCDC:t6 CODGRUPPOCDC:t6"))
        .references(S("CODCDC"), S("CFCENTRIDICOSTORICAVO"))
        .lockStamp(S("CODSES"));
    Columns(m.table(S("CFTIPIDEST")), S("*IDTIPODEST:i DESTIPODEST:m1023"));
    Columns(m.table(S("CFDESTINAZIONI")), S("*IDDEST:i DESDEST:m1023 IDTIPODEST:i"))
        .references(S("IDTIPODEST"), S("CFTIPIDEST"))
        .lockStamp(S("CODSES"));
    Columns(m.table(S("CFCLASS")), S("*IDCLASS:i CODCLASS:t20 DESCLASS:m1023")).lockStamp(S("CODSES"));

    m.view(S("VWFRMCFRESPONSABILI"), S("SELECT r.CODRESP AS ID, r.CODRESP, r.DESRESP, r.CODSES, r.TMSLOCK FROM CFRESPONSABILI r"));
    m.view(S("VWFRMCFDESCENTRIRESP"),
           S("SELECT c.NUMCDR AS ID, c.NUMCDR, ") + MlAs(S("DESCDR"), S("c")) + S(", c.CODSES, c.TMSLOCK FROM CFDESCENTRIRESP c"));
    // The centre is an inner join because its description is the point of the row, while the
    // manager is a left join, so an assignment with no manager still shows. A null FLDIRIGENTE
    // reads as 'N'.
    const QString assignments = S("SELECT CAST(a.CODCDR AS VARCHAR(20)) AS ID, a.CODCDR, a.NUMCDR, ") + MlAs(S("DESCDR"), S("c")) +
        S(", a.CODRESP, r.DESRESP, COALESCE(a.FLDIRIGENTE, 'N') AS FLDIRIGENTE, a.CODSES, a.TMSLOCK FROM CFCENTRIRESPONSABILITA a "
          "JOIN CFDESCENTRIRESP c ON c.NUMCDR = a.NUMCDR LEFT JOIN CFRESPONSABILI r ON r.CODRESP = a.CODRESP");
    m.view(S("VWFRMCFCENTRIRESP"), assignments);
    const QString costCentres = S("SELECT d.CODCDC AS ID, d.CODCDC, d.CODRESP, r.DESRESP, ") + MlAs(S("DESCDC"), S("d")) +
        S(", d.CODSES, d.TMSLOCK FROM CFCENTRIDICOSTORICAVO d LEFT JOIN CFRESPONSABILI r ON r.CODRESP = d.CODRESP");
    m.view(S("VWFRMCFCENTRIDICOSTORICAVO"), costCentres);
    m.view(S("VWPRNCFCENTRIDICOSTORICAVO"), costCentres);
    m.view(S("VWFRMCFTIPICDC"), S("SELECT t.CODTIPOCDC AS ID, t.CODTIPOCDC, ") + MlAs(S("DESTIPOCDC"), S("t")) +
                                    S(", t.CODSES, t.TMSLOCK FROM CFTIPICDC t"));
    // The ID puts the type before the group, the opposite of the column order in the table. Type A
    // with group B gives "A§B", and code that splits the ID must follow this order.
    m.view(S("VWFRMCFGRUPPICDC"), S("SELECT ") + Id({S("g.CODTIPOCDC"), S("g.CODGRUPPOCDC")}) +
                                     S(", g.CODGRUPPOCDC, g.CODTIPOCDC, ") + MlAs(S("DESGRUPPOCDC"), S("g")) + S(", ") +
                                     MlAs(S("DESTIPOCDC"), S("t")) +
                                     S(", g.CODSES, g.TMSLOCK FROM CFGRUPPICDC g JOIN CFTIPICDC t ON t.CODTIPOCDC = g.CODTIPOCDC"));
    // The group stays out of the ID because the key is centre and type: moving a centre to another
    // group of the same type changes CODGRUPPOCDC but not the row's ID.
    m.view(S("VWFRMCFCDCTIPICDC"), S("SELECT ") + Id({S("x.CODCDC"), S("x.CODTIPOCDC")}) +
                                      S(", x.CODCDC, x.CODTIPOCDC, x.CODGRUPPOCDC, x.CODSES, x.TMSLOCK, ") + MlAs(S("DESCDC"), S("d")) +
                                      S(" FROM CFCDCTIPICDC x JOIN CFCENTRIDICOSTORICAVO d ON d.CODCDC = x.CODCDC"));
    // The left join keeps a destination that has no type, with an empty DESTIPODEST.
    m.view(S("VWFRMCFDESTINAZ"),
           S("SELECT d.IDDEST AS ID, d.IDDEST, ") + MlAs(S("DESDEST"), S("d")) + S(", d.IDTIPODEST, ") +
               MlAs(S("DESTIPODEST"), S("t")) +
               S(", d.CODSES, d.TMSLOCK FROM CFDESTINAZIONI d LEFT JOIN CFTIPIDEST t ON t.IDTIPODEST = d.IDTIPODEST"));
}

} // namespace corvan::db::budget
