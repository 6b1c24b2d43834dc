/*
 * Builds the SQL and data sources behind the card of a movable asset, and does the small
 * calculations that go with them. The constructor assembles the queries from shared fragments for
 * the language columns and their separator, ties them to TDataSource members and attaches
 * calculated fields. ApriSatelliti later points the card's lists at one asset, opens them and
 * keeps the key in m_satellitesOf. Order matters in the constructor, because a detail query takes
 * the data source of a master made before it. CalcImportoRivalutazione reads the current row of
 * the maintenance list, while the invoice, state and disposal texts depend on their arguments
 * alone.
 */
#include "inventory/assets/FrmDMInventario.h"

#include "core/data/CVOraQuery.h"
#include "core/data/DataSet.h"
#include "inventory/common/InventorySql.h"
#include "values/Formats.h"

#include <QCoreApplication>
#include <QDate>

namespace corvan::inventory {

using namespace sql;

namespace {


// The columns of PIBENIMOBILI as the card reads them; language columns joined.
const char* const kAssetColumns = "b.IDBENEMOBILE, b.PROGRINVENT, b.CODSTATO, b.MATRICOLA, b.IDTIPOBENE, b.IDBMCLASSE, b.IDBMCOLLCONTEC, "
                                  "b.IDTITOLOPROPR, b.IDPROVENIENZA, b.DTAPROVEN, b.IDCONSERVAZ, b.DTASCADGARANZ, b.IDRILEVCOMPIL, "
                                  "b.DTACOMPILAZ, b.QUANTITA, b.IMPUNITA, b.IMPTOTALE, b.IMPTOTATTUALE, b.IMPAMMORT, b.IDAMMCOEFF, "
                                  "b.ANNOINIZIOAMM, b.PERCPRIMOANNO, b.FLTIPOPIANO, b.IMPAMMPIANO, b.IMPVARPIANO, b.CODSES, b.TMSLOCK";

// Amounts of the satellites of an asset that the card totals: (alias, condition).
QString Sum(const char* expression, const char* table, const char* condition = "")
{
    // The sub-select is correlated: it reads b.IDBENEMOBILE of the row being built, so it works
    // only inside a query that names the asset table b. The condition is pasted straight after the
    // join test and must therefore begin with " AND" and use the alias z. With no matching rows a
    // SUM or MIN gives null, so an expression that needs zero has to bring its own COALESCE.
    return QStringLiteral("(SELECT %1 FROM %2 z WHERE z.IDBENEMOBILE = b.IDBENEMOBILE%3)").arg(L(expression), L(table), L(condition));
}

// The condition lands between the joins and the ORDER BY, so it is either empty or a whole WHERE
// clause with a leading blank. SEPARAT is selected for the DESFATT handler, which passes it on to
// DescrizioneFattura.
QString InvoiceSql(const char* where)
{
    return L("SELECT f.IDFATT AS ID, f.IDFATT, f.ESER, f.NUMPROT, f.NUMFAT, f.DTAFAT, f.IDCREDDEB, f.IMPFATT, f.DTASCAD, f.DTAANN, "
             "f.IDTIPDOC, f.FLACQVEN, ") +
        Joined("f", "MOTIVAZANN") + L(", ") + Joined("f", "NOTE") + L(", sep.SEPARAT FROM CIFATTURE f") + Separator() + L(where) +
        L(" ORDER BY f.ESER, f.NUMFAT");
}

} // namespace

// Both asset queries come from here so that their shared columns stay alike. The flag changes two
// things at once: which disposals reduce the quantity, and whether the classification and
// condition descriptions are read too. The text ends after the joins, with no WHERE or ORDER BY.
QString TDMInventario::AssetSql(bool allDisposals)
{
    // With false only disposals of kind F are taken off, with true those of kind A as well. An
    // asset of quantity 10 with 2 disposed as F and 3 as A shows QTAATTUALE 8 in PIAllBeniMobili
    // and 5 in PIBeniMobili.
    const char* kinds = allDisposals ? "" : " AND z.FLTIPO = 'F'";
    // Both sides of the subtraction are guarded by COALESCE, since one null would make QTAATTUALE
    // null. The contribution and depreciation totals have no such guard and stay null when no row
    // matches. TOTIMPAMMCONTR counts just the contributions that have a start year, and
    // IMPAMMCONTAB just the plan rows with FLCONTABIL 'S'.
    QString s = L("SELECT b.IDBENEMOBILE AS ID, ") + L(kAssetColumns) + L(", ") + Joined("b", "DESBENEMOBILE") + L(", ") + Joined("b", "NOTE") +
        L(", ") + Joined("b", "NOTEPROVEN") + L(", cl.IDBMCATEGORIA, COALESCE(b.QUANTITA, 0) - ") +
        Sum("COALESCE(SUM(COALESCE(z.QUANTITA, 0)), 0)", "PIBENIMOBCESSAZ", kinds) + L(" AS QTAATTUALE, ") +
        Sum("MIN(z.ANNOINIAMMORT)", "PICONTRIBUTI") + L(" AS ANNOINIAMMCONTR, ") +
        Sum("SUM(z.IMPORTO)", "PICONTRIBUTI", " AND z.ANNOINIAMMORT IS NOT NULL") + L(" AS TOTIMPAMMCONTR, va.IMPATTUALE, ") +
        Sum("SUM(z.IMPAMMORT)", "PIPIANIAMMORT", " AND z.FLCONTABIL = 'S'") + L(" AS IMPAMMCONTAB");
    // These columns need the aliases cg and cs, which are joined under the same flag further down,
    // so the two branches must change together. The class table cl is joined in either case
    // because IDBMCATEGORIA comes from it.
    if (allDisposals)
        s += L(", ") + Joined("cl", "DESBMCLASSE") + L(", ") + Joined("cg", "DESBMCATEGORIA") + L(", ") + Joined("cs", "DESCONSERVAZ");
    // the value left is the inventory's own figure
    s += L(" FROM PIBENIMOBILI b LEFT JOIN VWPIBENIMOBILIATTUALE va ON va.IDBENEMOBILE = b.IDBENEMOBILE LEFT JOIN PIBMCLASSI cl ON "
           "cl.IDBMCLASSE = b.IDBMCLASSE");
    // The category is reached through the class, so this text must follow the join of cl. The left
    // joins keep an asset that has no class or no condition.
    if (allDisposals)
        s += L(" LEFT JOIN PIBMCATEGORIE cg ON cg.IDBMCATEGORIA = cl.IDBMCATEGORIA LEFT JOIN PICONSERVAZ cs ON cs.IDCONSERVAZ = b.IDCONSERVAZ");
    return s + Separator();
}

TDMInventario* TDMInventario::instance() { return ModuleInstances<TDMInventario>::Last(); }

// Registers the instance first, then makes the queries group by group. Positions in ORDER BY,
// alias names and the language lists all refer to the SELECT text beside them, so a column added
// or moved there can call for a change in the others.
TDMInventario::TDMInventario(TCVOraSession* session, QObject* parent) : QObject(parent), m_session(session)
{
    ModuleInstances<TDMInventario>::Add(this, "DMInventario");
    // Shortens the calls to Make by fixing owner and session. The key defaults to ID, the alias
    // many of these SELECTs give to their first column; where a real column or a composite key
    // identifies the row, the call names it. The lambda captures by reference and must not outlive
    // the constructor.
    const auto q = [&](const char* name, const QString& text, TDataSource** source, const QStringList& languages = {}, const char* key = "ID",
                       const char* sourceName = nullptr) { return Make(this, session, name, text, source, languages, key, sourceName); };
    const QString sep = Separator();
    // The language list names the columns whose text holds several languages. It has to match the
    // columns built with Joined in the same query, so a new Joined column needs its name here too.
    const QStringList assetLanguages { L("DESBENEMOBILE"), L("NOTE"), L("NOTEPROVEN") };

    // --- the movable asset and the satellites of its card
    PIAllBeniMobili = q("PIAllBeniMobili", AssetSql(false), &DSAllBeniMobili, assetLanguages, "IDBENEMOBILE");
    PIBeniMobili = q("PIBeniMobili", AssetSql(true), &DSBeniMobili,
        assetLanguages + QStringList { L("DESBMCLASSE"), L("DESBMCATEGORIA"), L("DESCONSERVAZ") }, "IDBENEMOBILE");
    // SELECTED is no database column: it exists only in the data set, and no handler is attached
    // to it here.
    PIBeniMobili->addCalcField(L("SELECTED"), FieldType::Flag, 1);
    // The two queries share these columns, so their types are set together; QTAATTUALE is a
    // computed expression with no table column behind it to take a type from.
    for (TCVOraQuery* a : { PIAllBeniMobili, PIBeniMobili }) {
        a->setColumnType(L("QTAATTUALE"), FieldType::Integer);
        a->setColumnType(L("QUANTITA"), FieldType::Integer);
        a->setColumnType(L("PERCPRIMOANNO"), FieldType::Number);
    }
    // The left join keeps a provenance row whose IDCREDDEB is null or matches no party;
    // DENOMINAZIONE is then null.
    PIBeniMobProven = q("PIBeniMobProven",
        L("SELECT p.IDBENEMOBPROVEN AS ID, p.IDBENEMOBPROVEN, p.IDBENEMOBILE, p.IDCREDDEB, RTRIM(c.DENOMINAZIONE) AS DENOMINAZIONE, p.IDFATT, "
          "p.IDATTO, ") +
            Joined("p", "DESFATT") + L(", ") + Joined("p", "DESATTO") + L(", ") + Joined("p", "NOTE") +
            L(", p.CODSES, p.TMSLOCK FROM PIBENIMOBPROVEN p LEFT JOIN CFANAGRCREDDEB c ON c.IDCREDDEB = p.IDCREDDEB") + sep,
        &DSBeniMobProven, { L("DESFATT"), L("DESATTO"), L("NOTE") }, "IDBENEMOBPROVEN");
    // The disposals table carries the alias c here, and ApriSatelliti filters by that alias. The
    // reason is joined on the left, so a disposal without one is still listed.
    PIBeniMobCessaz = q("PIBeniMobCessaz",
        L("SELECT c.IDBENEMOBCESSAZ AS ID, c.IDBENEMOBCESSAZ, c.IDBENEMOBILE, c.QUANTITA, c.FLTIPO, c.IDMOTIVOCESSAZ, c.DTACESSAZ, c.IDFATT, "
          "c.IDATTO, ") +
            Joined("c", "DESFATT") + L(", ") + Joined("c", "DESATTO") + L(", ") + Joined("c", "NOTE") + L(", ") +
            Joined("m", "DESMOTIVOCESSAZ") +
            L(", c.CODSES, c.TMSLOCK FROM PIBENIMOBCESSAZ c LEFT JOIN PIMOTIVICESSAZ m ON m.IDMOTIVOCESSAZ = c.IDMOTIVOCESSAZ") + sep,
        &DSBeniMobCessaz, { L("DESFATT"), L("DESATTO"), L("NOTE"), L("DESMOTIVOCESSAZ") }, "IDBENEMOBCESSAZ");
    PIBeniMobCessaz->setColumnType(L("QUANTITA"), FieldType::Integer);
    PIBeniMobCessaz->addCalcField(L("DESTIPO"), FieldType::Text, 30);
    // The handler needs FLTIPO in the SELECT. It translates the code through DisposalKindText, so
    // the list shows the same wording as other callers of that function.
    PIBeniMobCessaz->setOnCalcFields([](TDataSet& d) { d.fieldByName(L("DESTIPO"))->setAsString(DisposalKindText(d.fieldByName(L("FLTIPO"))->asString())); });
    // The fragment begins without an alias because each query that uses it ends the preceding text
    // with "z.". Such a query must therefore name its base table z, and a column put in front of
    // IDFABBRICATO would take over that prefix.
    const QString owners = L("IDFABBRICATO, z.IDTERRENO, z.IDOPERAPUBBL, z.IDRETEVIARIA, z.IDBENEMOBILE");
    // Latest end date first, then latest start. Where rows with a null DTAFINE land, before or
    // after the dated ones, depends on how the database engine sorts nulls.
    PIConsegnatari = q("PIConsegnatari",
        L("SELECT z.IDCONSEGN AS ID, z.IDCONSEGN, z.") + owners +
            L(", z.FLSUBCONSEGN, z.CODCDC, z.IDCREDDEB, z.PERCAPPARTEN, z.DTAINIZIO, z.DTAFINE, z.QUANTITA, z.IDFUNZIONARIO, ") +
            Joined("z", "NOTE") + L(", c.DENOMINAZIONE, z.CODSES, z.TMSLOCK FROM PICONSEGNATARI z LEFT JOIN CFANAGRCREDDEB c ON "
                                    "c.IDCREDDEB = z.IDCREDDEB") +
            sep + L(" ORDER BY z.DTAFINE DESC, z.DTAINIZIO DESC, z.FLSUBCONSEGN"),
        &DSConsegnatari, { L("NOTE") }, "IDCONSEGN");
    // Position 6 in the ORDER BY is the joined DESTIPOVERBALE, after five plain columns; inserting
    // a column before it would silently change the sort. The row has no single identifier, so its
    // key is the pair IDCONSEGN and IDVERBALE.
    PIConsegnVerb = q("PIConsegnVerb",
        L("SELECT cv.IDCONSEGN, cv.IDVERBALE, v.NUMVERBALE, v.DTAVERBALE, v.IDFUNZIONARIO, ") + Joined("t", "DESTIPOVERBALE") + L(", ") +
            Joined("v", "NOTE") +
            L(", cv.TMSLOCK FROM PICONSEGNVERB cv JOIN PIVERBALI v ON v.IDVERBALE = cv.IDVERBALE JOIN PITIPIVERBALE t ON t.IDTIPOVERBALE = v.IDTIPOVERBALE") +
            sep + L(" WHERE cv.IDCONSEGN = :IDCONSEGN ORDER BY 6, v.NUMVERBALE, v.DTAVERBALE"),
        &DSConsegnVerb, { L("DESTIPOVERBALE"), L("NOTE") }, "IDCONSEGN;IDVERBALE");
    // DSConsegnatari is filled when PIConsegnatari is made, so this must come after that call;
    // earlier the pointer would still be null. The parameter :IDCONSEGN bears the name of the
    // master's key column.
    PIConsegnVerb->setMasterSource(DSConsegnatari);
    // The variation type is an inner join, so a row whose IDTIPOVARIAZ matches no type does not
    // appear in the list.
    PIVariazBeni = q("PIVariazBeni",
        L("SELECT z.IDVARIAZBENE AS ID, z.IDVARIAZBENE, z.") + owners +
            L(", z.IDTIPOVARIAZ, z.DTAVARIAZ, z.ANNOINIAMMORT, z.IMPVARVALORE, z.IMPVARAMMORT, z.IDFATT, z.IDMANUTSTR, z.FLTIPOVARIAZ, ") +
            Joined("z", "NOTE") + L(", ") + Joined("t", "DESTIPOVARIAZ") +
            L(", z.CODSES, z.TMSLOCK FROM PIVARIAZBENI z JOIN PITIPIVARIAZ t ON t.IDTIPOVARIAZ = z.IDTIPOVARIAZ") + sep +
            L(" ORDER BY z.DTAVARIAZ"),
        &DSVariazBeni, { L("NOTE"), L("DESTIPOVARIAZ") }, "IDVARIAZBENE");
    // No column here is split by language, so the query takes neither the Separator fragment nor a
    // language list. The same holds for PIPianiAmmContr, which reads the same layout from its own
    // table.
    PIPianoAmmort = q("PIPianoAmmort",
        L("SELECT z.IDPIANOAMMORT AS ID, z.IDPIANOAMMORT, z.") + owners +
            L(", z.ANNOAMMORT, z.PERCAMMCOEFF, z.IMPAMMORT, z.FLCONTABIL, z.CODSES, z.TMSLOCK FROM PIPIANIAMMORT z ORDER BY z.ANNOAMMORT"),
        &DSPianoAmmort, {}, "IDPIANOAMMORT");
    PIPianiAmmContr = q("PIPianiAmmContr",
        L("SELECT z.IDPIANOAMMCONTR AS ID, z.IDPIANOAMMCONTR, z.") + owners +
            L(", z.ANNOAMMORT, z.PERCAMMCOEFF, z.IMPAMMORT, z.FLCONTABIL, z.CODSES, z.TMSLOCK FROM PIPIANIAMMCONTR z ORDER BY z.ANNOAMMORT"),
        &DSPianiAmmContr, {}, "IDPIANOAMMCONTR");
    PIContributi = q("PIContributi",
        L("SELECT z.IDCONTRIBUTO AS ID, z.IDCONTRIBUTO, z.") + owners + L(", z.DTACONTR, ") + Joined("z", "DESCRCONTR") +
            L(", z.ANNOINIAMMORT, z.IMPORTO, z.CODSES, z.TMSLOCK FROM PICONTRIBUTI z") + sep,
        &DSContributi, { L("DESCRCONTR") }, "IDCONTRIBUTO");
    // FAT shows year and number, such as "2012 / 7". The year is the first four characters of
    // DTAFAT, which relies on the date reading as text with the year in front. A row without an
    // invoice gets an empty text, and COALESCE keeps a missing number from turning the whole text
    // null.
    PIManuStr = q("PIManuStr",
        L("SELECT z.IDMANUTSTR AS ID, z.IDMANUTSTR, z.") + owners +
            L(", z.IDTIPOMANUT, z.IDCREDDEB, z.DTAINIZIOLAV, z.DTAFINELAV, z.IMPCOSTO, z.PERCRIVALUT, z.IDFUNZIONARIO, z.IDATTO, ") +
            Joined("z", "NOTE") + L(", ") + Joined("z", "DESATTO") + L(", ") + Joined("t", "DESTIPOMANUT") +
            L(", SUBSTR(f.DTAFAT, 1, 4) AS ESERFAT, f.NUMFAT, CASE WHEN z.IDFATT IS NULL THEN '' ELSE SUBSTR(f.DTAFAT, 1, 4) || ' / ' || "
              "COALESCE(f.NUMFAT, '') END AS FAT, z.IDFATT, z.CODSES, z.TMSLOCK FROM PIMANUTSTR z JOIN PITIPIMANUT t ON "
              "t.IDTIPOMANUT = z.IDTIPOMANUT LEFT JOIN CIFATTURE f ON f.IDFATT = z.IDFATT") +
            sep,
        &DSManuStr, { L("NOTE"), L("DESATTO"), L("DESTIPOMANUT") }, "IDMANUTSTR");
    // CalcImportoRivalutazione reads this column as a floating-point percentage.
    PIManuStr->setColumnType(L("PERCRIVALUT"), FieldType::Number);
    // the prints read the language columns by their version (X__0, X__1)
    for (auto [q, columns] : { std::pair { PIBeniMobProven, QStringList { L("DESFATT"), L("DESATTO"), L("NOTE") } },
             std::pair { PIBeniMobCessaz, QStringList { L("DESMOTIVOCESSAZ") } }, std::pair { PIVariazBeni, QStringList { L("DESTIPOVARIAZ") } } })
        for (const QString& c : columns)
            for (int n = 0; n < 2; ++n)
                q->addCalcField(c + QStringLiteral("__%1").arg(n), FieldType::Text, 4000);
    // The periodic maintenance is the master of PIDettManutOrd and is one of the lists
    // ApriSatelliti filters by asset; its details hang on IDMANUTORD and not on the asset.
    PIManutOrd = q("PIManutOrd",
        L("SELECT z.IDMANUTORD AS ID, z.IDMANUTORD, z.") + owners + L(", z.IDTIPOMANUT, z.UNITAPERIOD, z.MISURAPERIOD, ") + Joined("z", "NOTE") +
            L(", ") + Joined("t", "DESTIPOMANUT") +
            L(", z.CODSES, z.TMSLOCK FROM PIMANUTORD z JOIN PITIPIMANUT t ON t.IDTIPOMANUT = z.IDTIPOMANUT") + sep,
        &DSManutOrd, { L("NOTE"), L("DESTIPOMANUT") }, "IDMANUTORD");

    // NUMDETTMANORD is paired with IDMANUTORD in the key, so both columns must stay in the SELECT.
    // FAT is built as in PIManuStr.
    PIDettManutOrd = q("PIDettManutOrd",
        L("SELECT d.IDMANUTORD, d.NUMDETTMANORD, d.IDCREDDEB, RTRIM(c.DENOMINAZIONE) AS DENOMINAZIONE, d.DTAINIZIOLAV, d.DTAFINELAV, "
          "d.IMPCOSTO, d.IDFUNZIONARIO, d.IDATTO, ") +
            Joined("d", "DESATTO") +
            L(", d.IDFATT, CASE WHEN d.IDFATT IS NULL THEN '' ELSE SUBSTR(f.DTAFAT, 1, 4) || ' / ' || COALESCE(f.NUMFAT, '') END AS FAT, "
              "d.CODSES, d.TMSLOCK FROM PIDETTMANUTORD d LEFT JOIN CFANAGRCREDDEB c ON c.IDCREDDEB = d.IDCREDDEB "
              "LEFT JOIN CIFATTURE f ON f.IDFATT = d.IDFATT") +
            sep + L(" WHERE d.IDMANUTORD = :IDMANUTORD ORDER BY d.DTAINIZIOLAV, d.NUMDETTMANORD"),
        &DSDettManutOrd, { L("DESATTO") }, "IDMANUTORD;NUMDETTMANORD");
    PIDettManutOrd->setMasterSource(DSManutOrd);

    // --- classification, accounts and look-ups of the card
    PICategorie = q("PICategorie",
        L("SELECT c.IDBMCATEGORIA AS ID, c.IDBMCATEGORIA, ") + Joined("c", "DESBMCATEGORIA") + L(", c.CODSES, c.TMSLOCK FROM PIBMCATEGORIE c") +
            sep + L(" ORDER BY c.DESBMCATEGORIA"),
        &DSCategorie, { L("DESBMCATEGORIA") }, "IDBMCATEGORIA");
    // ID strings category and class together, so category 3 and class 12 give "3§12", while the
    // key of the query remains the plain IDBMCLASSE.
    PIClassi = q("PIClassi",
        L("SELECT CAST(cl.IDBMCATEGORIA AS VARCHAR(12)) || '§' || CAST(cl.IDBMCLASSE AS VARCHAR(12)) AS ID, cl.IDBMCLASSE, cl.IDBMCATEGORIA, "
          "cl.CODBMCLASSE, ") +
            Joined("cl", "DESBMCLASSE") + L(", ") + Joined("c", "DESBMCATEGORIA") +
            L(", cl.CODSES, cl.TMSLOCK FROM PIBMCLASSI cl JOIN PIBMCATEGORIE c ON c.IDBMCATEGORIA = cl.IDBMCATEGORIA") + sep +
            L(" ORDER BY cl.DESBMCLASSE"),
        &DSClassi, { L("DESBMCLASSE"), L("DESBMCATEGORIA") }, "IDBMCLASSE");
    // An account is matched by MASTRO and CONTO together; joining on CONTO alone would also pick
    // up accounts of other masters that carry the same number. Both joins are inner, so a row
    // without its account or master is left out.
    PIBMSpecie = q("PIBMSpecie",
        L("SELECT s.IDBMCOLLCONTEC AS ID, s.IDBMCOLLCONTEC, s.MASTRO, s.CONTO, ") + Joined("k", "DESCONTO") + L(", ") + Joined("m", "DESMASTRO") +
            L(" FROM PIBMCOLLCONTEC s JOIN CFCONTICONTABECONOMICA k ON k.MASTRO = s.MASTRO AND k.CONTO = s.CONTO "
              "JOIN CFMASTRICONTABECONOMICA m ON m.MASTRO = s.MASTRO") +
            sep + L(" ORDER BY s.MASTRO, s.CONTO"),
        &DSBMSpecie, { L("DESCONTO"), L("DESMASTRO") }, "IDBMCOLLCONTEC");
    // This query keeps the default key ID, made of MASTRO and CONTO run together, because neither
    // column identifies the account alone. Its filter looks at the first letter of MASTRO, whereas
    // CFMastri tests the TIPO column.
    CfContiPatr = q("CfContiPatr",
        L("SELECT k.MASTRO || k.CONTO AS ID, k.MASTRO, k.CONTO, k.CAPOMASTRO, k.CAPOCONTO, ") + Joined("k", "DESCONTO") +
            L(" FROM CFCONTICONTABECONOMICA k") + sep + L(" WHERE k.MASTRO LIKE 'P%' ORDER BY k.MASTRO, k.CONTO"),
        &DSContiPatr, { L("DESCONTO") });
    CFMastri = q("CFMastri",
        L("SELECT m.MASTRO AS ID, m.MASTRO, m.TIPO, m.NATURA, ") + Joined("m", "DESMASTRO") + L(" FROM CFMASTRICONTABECONOMICA m") + sep +
            L(" WHERE m.TIPO = 'P'"),
        &DSMastri, { L("DESMASTRO") }, "MASTRO");
    // The qualified t.DESTIPOBENE in the ORDER BY sorts by the table's own column and not by the
    // text joined over the languages.
    PITipiBene = q("PITipiBene",
        L("SELECT t.IDTIPOBENE AS ID, t.IDTIPOBENE, t.GRUPPOTIPOBENE, t.IDAMMCOEFF, ") + Joined("t", "DESTIPOBENE") +
            L(", t.CODSES, t.TMSLOCK FROM PITIPIBENE t") + sep + L(" ORDER BY t.DESTIPOBENE"),
        &DSTipiBene, { L("DESTIPOBENE") }, "IDTIPOBENE");
    // Takes the data source before the optional extra columns, as LookUp does. The extra text is
    // added to a SELECT, so it starts with a comma and uses the alias t, as in ", t.FLACQUCOSTR".
    const auto lookUp = [&](const char* name, const char* table, const char* key, const char* description, TDataSource** source,
                            const char* more = "") { return LookUp(this, session, name, table, key, description, source, more); };
    PITitoliPropr = lookUp("PITitoliPropr", "PITITOLIPROPR", "IDTITOLOPROPR", "DESTITOLOPROPR", &DSTitoliPropr);
    PIConservaz = lookUp("PIConservaz", "PICONSERVAZ", "IDCONSERVAZ", "DESCONSERVAZ", &DSConservaz);
    // FLACQUCOSTR is asked for because the DESFLAG handler below reads it by name.
    PIProvenienze = lookUp("PIProvenienze", "PIPROVENIENZE", "IDPROVENIENZA", "DESPROVENIENZA", &DSProvenienze, ", t.FLACQUCOSTR");
    PIProvenienze->addCalcField(L("DESFLAG"), FieldType::Text, 20);
    // Runs on the row's own code: A, C and N have a text, and a null or other code gives an empty
    // one. The translation is looked up on each calculation, so it follows the translator
    // installed at that moment.
    PIProvenienze->setOnCalcFields([](TDataSet& d) {
        const QString f = d.fieldByName(L("FLACQUCOSTR"))->asString();
        d.fieldByName(L("DESFLAG"))->setAsString(f == QLatin1String("A")   ? QCoreApplication::translate("corvan::inventory::TDMInventario", "Acquisto")
                                                 : f == QLatin1String("C") ? QCoreApplication::translate("corvan::inventory::TDMInventario", "Costruzione")
                                                 : f == QLatin1String("N") ? QCoreApplication::translate("corvan::inventory::TDMInventario", "Altro")
                                                                           : QString());
    });
    // Sorted by position: 3 is the percentage and 4 the joined description.
    PIAMMCOEFF = q("PIAMMCOEFF",
        L("SELECT t.IDAMMCOEFF AS ID, t.IDAMMCOEFF, t.PERCAMMCOEFF, ") + Joined("t", "DESAMMCOEFF") + L(" FROM PIAMMCOEFF t") + sep +
            L(" ORDER BY 3, 4"),
        &DSAMMCOEFF, { L("DESAMMCOEFF") }, "IDAMMCOEFF");
    // the percentage as the program writes numbers ("15,00% ..."), not as each engine prints a NUMERIC
    PIAMMCOEFF->addCalcField(L("DESCRIZIONE"), FieldType::Text, 300);
    // The query pointer is captured by value because the handler runs long after the constructor
    // has ended. It is needed to pick the display language out of the joined description.
    PIAMMCOEFF->setOnCalcFields([coefficients = PIAMMCOEFF](TDataSet& d) {
        // Null is tested apart so that a missing percentage does not read as "0,00"; the number is
        // then left out and the "% " stays.
        const TField* percent = d.fieldByName(L("PERCAMMCOEFF"));
        d.fieldByName(L("DESCRIZIONE"))
            ->setAsString((percent->isNull() ? QString() : FormatNumber(percent->asFloat(), 2)) + L("% ") +
                coefficients->languageDisplayText(d.fieldByName(L("DESAMMCOEFF"))->asString()));
    });
    PICentriCosto = q("PICentriCosto",
        L("SELECT c.CODCDC AS ID, c.CODCDC, c.CODRESP, ") + Joined("c", "DESCDC") + L(" FROM CFCENTRIDICOSTORICAVO c") + sep + L(" ORDER BY 2"),
        &DSCentriCosto, { L("DESCDC") }, "CODCDC");
    // Selects every column of the parties table, so its columns follow the table definition; only
    // the alias ID is added in front.
    CFCredDeb = q("CFCredDeb", L("SELECT c.IDCREDDEB AS ID, c.* FROM CFANAGRCREDDEB c ORDER BY c.DENOMINAZIONE"), &DSCredDeb, {}, "IDCREDDEB");
    // Acts with a negative identifier are kept out of the list.
    CFAtti = q("CFAtti",
        L("SELECT a.IDATTO AS ID, a.IDATTO, a.NUMATTO, a.DTAATTO, a.IDTIPOATTO, ") + Joined("a", "OGGETTO") +
            L(", a.CODCDR FROM CFATTI a") + sep + L(" WHERE a.IDATTO >= 0"),
        &DSAtti, { L("OGGETTO") }, "IDATTO");
    CIFatture = q("CIFatture", InvoiceSql(""), &DSFatture, { L("MOTIVAZANN"), L("NOTE") }, "IDFATT");
    // A null IDTIPDOC makes NOT IN neither true nor false, so an invoice without a document type
    // is missing here and in CIFattureVEN, though CIFatture still lists it.
    CIFattureACQ = q("CIFattureACQ", InvoiceSql(" WHERE f.FLACQVEN = 'A' AND f.IDTIPDOC NOT IN (6, 7)"), &DSFattureACQ,
        { L("MOTIVAZANN"), L("NOTE") }, "IDFATT");
    CIFattureVEN = q("CIFattureVEN", InvoiceSql(" WHERE f.FLACQVEN = 'V' AND f.IDTIPDOC NOT IN (6, 7)"), &DSFattureVEN,
        { L("MOTIVAZANN"), L("NOTE") }, "IDFATT");
    // One handler fits the three queries because InvoiceSql gives them the same columns.
    for (TCVOraQuery* f : { CIFatture, CIFattureACQ, CIFattureVEN }) {
        f->addCalcField(L("DESFATT"), FieldType::Text, 200);
        f->setOnCalcFields([](TDataSet& d) {
            // The date goes through ISO text because DescrizioneFattura takes a string and parses
            // it again. The field's 200 characters must hold both language versions and their
            // separators.
            d.fieldByName(L("DESFATT"))->setAsString(DescrizioneFattura(d.fieldByName(L("NUMFAT"))->asString(),
                d.fieldByName(L("DTAFAT"))->asDate().toString(Qt::ISODate), d.fieldByName(L("IMPFATT"))->asAmount(),
                d.fieldByName(L("SEPARAT"))->asString()));
        });
    }

    // --- locations, the periods an asset stands at one, policies, officials
    // a street's toponym and hamlet are read through their keys
    const QString streetNames = L(" LEFT JOIN PITOPONIMI tp ON tp.IDTOPONIMO = st.IDTOPONIMO LEFT JOIN PIFRAZIONI fr ON fr.IDFRAZIONE = st.IDFRAZIONE");
    // Expects the location under the alias l and a blank before it, which its two users supply.
    // The order of joins counts: st comes first because toponym, hamlet and city are reached
    // through it. A room is matched by building and number together, since its number alone may
    // recur in another building.
    const QString street = L("LEFT JOIN PISTRADE st ON st.IDSTRADA = l.IDSTRADA") + streetNames + L(" LEFT JOIN CPCITTA ct ON ct.IDRCITTA = st.IDRCITTA LEFT JOIN "
                             "PIEDIFICI e ON e.IDEDIFICIO = l.IDEDIFICIO LEFT JOIN PILOCALI lo ON lo.IDEDIFICIO = l.IDEDIFICIO AND lo.NUMLOCALE = l.NUMLOCALE");
    const QStringList placeLanguages { L("DESTOPONIMO"), L("DESSTRADA"), L("DESFRAZIONE"), L("DESCITTA"), L("PIANO"), L("DESEDIFICIO"), L("DESLOCALE") };
    // Draws on the aliases that the street fragment joins, so the two belong in the same query.
    // The columns built with Joined here are those named in placeLanguages.
    const QString placeColumns = L("l.IDSTRADA, l.NUMCIVICO, l.LETTERA, l.SCALA, l.INTERNO, l.IDEDIFICIO, l.NUMLOCALE, ") + Joined("l", "PIANO") +
        L(", ") + Joined("tp", "DESTOPONIMO") + L(", ") + Joined("st", "DESSTRADA") + L(", ") + Joined("fr", "DESFRAZIONE") + L(", ") +
        Joined("ct", "DESCITTA") + L(", ") + Joined("e", "DESEDIFICIO") + L(", ") + Joined("lo", "DESLOCALE");
    PILocalizzazioni = q("PILocalizzazioni",
        L("SELECT l.IDLOCALIZZAZ AS ID, l.IDLOCALIZZAZ, ") + placeColumns + L(", l.CODSES, l.TMSLOCK FROM PILOCALIZZAZ l ") + street + sep +
            L(" ORDER BY l.IDLOCALIZZAZ"),
        &DSLocalizzazioni, placeLanguages, "IDLOCALIZZAZ");
    // Here z is the link between asset and location, with its own quantity and period, and l the
    // location itself. ApriSatelliti filters on z, and the latest start comes first.
    PIBMLocalizzaz = q("PIBMLocalizzaz",
        L("SELECT z.IDBENEMOBLOCAL AS ID, z.IDBENEMOBLOCAL, z.IDBENEMOBILE, z.IDLOCALIZZAZ, z.QUANTITA, z.DTAINIZIO, z.DTAFINE, ") +
            placeColumns + L(", z.CODSES, z.TMSLOCK FROM PIBENIMOBLOCALIZZ z JOIN PILOCALIZZAZ l ON l.IDLOCALIZZAZ = z.IDLOCALIZZAZ ") + street +
            sep + L(" ORDER BY z.DTAINIZIO DESC"),
        &DSBMLocalizzaz, placeLanguages, "IDBENEMOBLOCAL");
    PIBMLocalizzaz->setColumnType(L("QUANTITA"), FieldType::Integer);
    // Position 5 is the street name; the toponym in position 4 does not affect the order.
    PIStrade = q("PIStrade",
        L("SELECT st.IDSTRADA AS ID, st.IDSTRADA, st.IDRCITTA, ") + Joined("tp", "DESTOPONIMO") + L(", ") + Joined("st", "DESSTRADA") + L(", ") +
            Joined("fr", "DESFRAZIONE") + L(", ") + Joined("ct", "DESCITTA") +
            L(" FROM PISTRADE st") + streetNames + L(" LEFT JOIN CPCITTA ct ON ct.IDRCITTA = st.IDRCITTA") + sep + L(" ORDER BY 5"),
        &DSStrade, { L("DESTOPONIMO"), L("DESSTRADA"), L("DESFRAZIONE"), L("DESCITTA") }, "IDSTRADA");
    PIEdifici = q("PIEdifici", L("SELECT e.IDEDIFICIO AS ID, e.IDEDIFICIO, ") + Joined("e", "DESEDIFICIO") + L(" FROM PIEDIFICI e") + sep + L(" ORDER BY 3"),
        &DSEdifici, { L("DESEDIFICIO") }, "IDEDIFICIO");
    // A room number serves as ID and key, which identifies a row only because the list is limited
    // to one building. :IDEDIFICIO has to be given a value before the query is opened.
    PILocali = q("PILocali",
        L("SELECT lo.IDEDIFICIO, lo.NUMLOCALE AS ID, lo.NUMLOCALE, ") + Joined("lo", "DESLOCALE") + L(" FROM PILOCALI lo") + sep +
            L(" WHERE lo.IDEDIFICIO = :IDEDIFICIO ORDER BY lo.NUMLOCALE"),
        &DSLocali, { L("DESLOCALE") }, "NUMLOCALE");
    // Lists its own three owner columns instead of the shared fragment, which names others
    // besides.
    PIAssicuraz = q("PIAssicuraz",
        L("SELECT z.IDASSICURAZ AS ID, z.IDASSICURAZ, z.IDFABBRICATO, z.IDOPERAPUBBL, z.IDBENEMOBILE, z.IDCREDDEB, z.DESINTESTAT, z.NUMPOLIZZA, "
          "z.IMPVALASSICUR, z.DTAINIZIO, z.DTAFINE, ") + Joined("z", "NOTE") + L(", c.DENOMINAZIONE, z.CODSES, z.TMSLOCK FROM PIASSICURAZ z "
                                                                                "LEFT JOIN CFANAGRCREDDEB c ON c.IDCREDDEB = z.IDCREDDEB") + sep +
            L(" ORDER BY z.DTAINIZIO DESC"),
        &DSAssicuraz, { L("NOTE") }, "IDASSICURAZ");
    // The party is an inner join, as it supplies the official's name; responsibility centre and
    // duty are optional.
    PIFunzionari = q("PIFunzionari",
        L("SELECT f.IDFUNZIONARIO AS ID, f.IDFUNZIONARIO, f.IDCREDDEB, f.IDMANSIONE, f.CODCDR, RTRIM(c.DENOMINAZIONE) AS DENOMINAZIONE, "
          "cr.NUMCDR, cr.CODRESP, ") +
            Joined("ms", "DESMANSIONE") +
            L(", f.CODSES, f.TMSLOCK FROM PIFUNZIONARI f JOIN CFANAGRCREDDEB c ON c.IDCREDDEB = f.IDCREDDEB LEFT JOIN CFCENTRIRESPONSABILITA cr "
              "ON cr.CODCDR = f.CODCDR LEFT JOIN PIMANSIONI ms ON ms.IDMANSIONE = f.IDMANSIONE") +
            sep + L(" ORDER BY DENOMINAZIONE"),
        &DSFunzionari, { L("DESMANSIONE") }, "IDFUNZIONARIO");

    // --- delivery reports and places
    PIVerbali = q("PIVerbali",
        L("SELECT v.IDVERBALE AS ID, v.IDVERBALE, v.NUMVERBALE, v.DTAVERBALE, v.IDFUNZIONARIO, v.IDTIPOVERBALE, ") +
            Joined("t", "DESTIPOVERBALE") + L(", ") + Joined("v", "NOTE") +
            L(", v.CODSES, v.TMSLOCK FROM PIVERBALI v JOIN PITIPIVERBALE t ON t.IDTIPOVERBALE = v.IDTIPOVERBALE") + sep,
        &DSVerbali, { L("DESTIPOVERBALE"), L("NOTE") }, "IDVERBALE");
    PIVerbali->setColumnType(L("NUMVERBALE"), FieldType::Integer);
    PITipiVerbale = lookUp("PITipiVerbale", "PITIPIVERBALE", "IDTIPOVERBALE", "DESTIPOVERBALE", &DSTipiVerbale);
    // Cities and countries come from views, so the key and description named here must be among
    // the columns those views return.
    CPCitta = q("CPCitta", L("SELECT * FROM VWFRMCPCITTA"), &DSCitta, { L("DESCITTA") }, "IDRCITTA", "DSCitta");
    CPNazioni = q("CPNazioni", L("SELECT * FROM VWFRMCPNAZIONE ORDER BY DESNAZIONE"), &DSNazioni, { L("DESNAZIONE") }, "IDRNAZIONE", "DSNazioni");
}

// The queries are children of this object, and QObject deletes children only after this body has
// run, so they can still be closed here. The instance leaves the register last.
TDMInventario::~TDMInventario()
{
    CloseAll();
    ModuleInstances<TDMInventario>::Remove(this);
}

// Closes each list, then filters and reopens it for the given asset, so a second call with the
// same key reads the data afresh. The reports of a custodian and the details of a periodic
// maintenance are not in the table, as they depend on their master rows.
void TDMInventario::ApriSatelliti(const QString& key)
{
    // Each alias must be the one its query gives to the table holding IDBENEMOBILE. A new list
    // belongs here only if its SQL has that column.
    const std::pair<TCVOraQuery*, const char*> lists[] = { { PIBeniMobProven, "p" }, { PIBeniMobCessaz, "c" }, { PIBMLocalizzaz, "z" },
        { PIConsegnatari, "z" }, { PIPianoAmmort, "z" }, { PIPianiAmmContr, "z" }, { PIManutOrd, "z" }, { PIManuStr, "z" },
        { PIVariazBeni, "z" }, { PIContributi, "z" }, { PIAssicuraz, "z" } };
    // Stored before the loop, which reads it both for the empty test and for the parameter. A key
    // of blanks alone becomes empty, and the lists then just stay closed.
    m_satellitesOf = key.trimmed();
    for (const auto& [q, alias] : lists) {
        q->close();
        if (m_satellitesOf.isEmpty())
            continue;
        // The parameter occurs only in this filter, so the filter has to be set before paramByName
        // can look for it.
        q->setFilterSql(QStringLiteral("%1.IDBENEMOBILE = :IDBENEMOBILESAT").arg(L(alias)));
        // toLongLong gives 0 for text that is not a number, so such a key filters on identifier 0.
        q->paramByName(QStringLiteral("IDBENEMOBILESAT")).setValue(m_satellitesOf.toLongLong());
        q->open();
    }
}

// Searches the object tree, so a query added to the constructor is closed without being listed
// here. m_satellitesOf keeps its value, which means SatellitiDi tells the last asset asked for and
// not whether its lists are open.
void TDMInventario::CloseAll()
{
    for (TCVOraQuery* d : findChildren<TCVOraQuery*>())
        d->close();
}

QString TDMInventario::DescrizioneFattura(const QString& number, const QString& isoDate, Amount amount, const QString& separator)
{
    // Text that is not a valid ISO date gives an invalid QDate, whose text is empty; the
    // description is still built, with a gap where the date belongs.
    const QString date = QDate::fromString(isoDate, Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
    // The three values go into a single arg call, so a "%2" inside an invoice number is not taken
    // for a placeholder.
    const QString italian = QStringLiteral("Fattura N° %1 del %2 Importo : %3").arg(number, date, FormatAmount(amount));
    // An empty separator means one language, and the Italian text is returned alone. Otherwise the
    // result has four slots: with "|" as separator it would read "Fattura ...|Rechnung ...||".
    if (separator.isEmpty())
        return italian;
    // the German version after the Italian one, the last two languages empty
    return italian + separator + QStringLiteral("Rechnung Nr. %1 von %2 Betrag : %3").arg(number, date, FormatAmount(amount)) + separator +
        separator;
}

// Works on the row where PIManuStr currently stands, so the caller must have positioned the list.
// Without an open list or a row it returns an empty string rather than a zero amount.
QString TDMInventario::CalcImportoRivalutazione() const
{
    if (!PIManuStr || !PIManuStr->active() || PIManuStr->isEmpty())
        return QString();
    const Amount cost = PIManuStr->fieldByName(L("IMPCOSTO"))->asAmount();
    const double rate = PIManuStr->fieldByName(L("PERCRIVALUT"))->asFloat();
    // cents × percentage / 100, rounded half away from zero to the cent
    const double cents = double(cost.cents()) * rate / 100.0;
    // The cast to qint64 cuts towards zero, so half a cent is added with the sign of the value. A
    // cost of 1234.56 at 2.5 gives 3086.4 cents, then 3086.9, cut to 3086, which is 30.86; 1.5
    // cents becomes 2 and -1.5 becomes -2.
    const Amount value = Amount::fromCents(qint64(cents < 0 ? cents - 0.5 : cents + 0.5));
    return value.toWireText();
}

// QT_TRANSLATE_NOOP only marks the literals for translation, so the context handed to CodeText
// must equal the one in the marks or the translated text would not be found.
QString TDMInventario::StateText(const QString& code)
{
    return CodeText(code, "corvan::inventory::TDMInventario",
        { { "P", QT_TRANSLATE_NOOP("corvan::inventory::TDMInventario", "Predisposto") },
            { "I", QT_TRANSLATE_NOOP("corvan::inventory::TDMInventario", "In Inventario") },
            { "F", QT_TRANSLATE_NOOP("corvan::inventory::TDMInventario", "Fuori Inventario") },
            { "A", QT_TRANSLATE_NOOP("corvan::inventory::TDMInventario", "In Attesa di Cessazione") } });
}

// These codes describe a disposal and not the asset: F reads as in StateText, but A is worded
// differently, so the two tables are not interchangeable.
QString TDMInventario::DisposalKindText(const QString& code)
{
    return CodeText(code, "corvan::inventory::TDMInventario",
        { { "A", QT_TRANSLATE_NOOP("corvan::inventory::TDMInventario", "Attesa di Cessazione") },
            { "F", QT_TRANSLATE_NOOP("corvan::inventory::TDMInventario", "Fuori Inventario") } });
}

} // namespace corvan::inventory
