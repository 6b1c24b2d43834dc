// The data file of form 770 (pk770.fnCreateFile770): its lines composed on the server from records
// A and B and the certificates of the declaration year, each checked against its record before it is
// staged in CTTRACCIATI under the session that asks, in the order A, B, H (percipient and reason),
// J (totals of each reason), Z. The client writes them out as they stand.

#include "database/withholding/Form770.h"

#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"

#include <QRegularExpression>
#include <QSqlRecord>

namespace corvan::db {

namespace {

// The literals in this file are UTF-8 and some hold accented letters ("è" in the messages), so
// they are decoded explicitly as UTF-8. Field names, column names and SQL go through the same
// call, so the keys of the hashes below compare equal.
QString S(const char* s) { return QString::fromUtf8(s); }

using K = FieldKind;

constexpr int kLength = 1000; // what a staged line holds

// One field as the Make functions write it: the order of the members is the order inside the
// braces. It holds no position, because Laid derives it from the lengths before it. The last
// member is given just for K::Fixed fields and stays null for the others.
struct Item {
    const char* name;
    int length;
    FieldKind kind;
    const char* fixed = nullptr;
};

// The fields one after the other from position 1, blanks up to the control character "A" at the end.
RecordLayout Laid(const char* kind, std::initializer_list<Item> items)
{
    // Positions count from 1, as in a printed record description, not from 0. The items must add
    // up to at most 999, since position 1000 belongs to the control character.
    RecordLayout r{kind, kLength, {}};
    int position = 1;
    for (const Item& i : items) {
        // Each field starts where the one before it ends, so changing a length or inserting an
        // item moves all that follow. In record A the lengths 1, 14 and 5 put the fourth field at
        // position 21.
        r.fields.append({i.name, position, i.length, i.kind, i.fixed});
        position += i.length;
    }
    // The filler takes what is left before the control character. The items of record A total 463,
    // so it starts at 464 and is 1000 - 464 = 536 long, ending at 999. When the items total
    // exactly 999, position is already 1000 and no filler is added, which is the case of record B.
    if (position < kLength)
        r.fields.append({"Filler", position, kLength - position, K::Filler});
    // Appended last and at a fixed position, whatever the items were; MakeH relies on it being the
    // last field of the list.
    r.fields.append({"Carattere di controllo", kLength, 1, K::Fixed, "A"});
    return r;
}

// The names are the keys under which CreateFile hands over the values, so a name changed here must
// change in its map too. "Tipo record" needs no value from there, as its content is fixed in the
// layout.
RecordLayout MakeA()
{
    return Laid("A7", {{"Tipo record", 1, K::Fixed, "A"},
                       {"Filler", 14, K::Filler},
                       {"Codice fornitura", 5, K::Text},
                       {"Tipo fornitore", 2, K::Number},
                       {"Codice fiscale fornitore", 16, K::Text},
                       {"Codice fiscale produttore software", 16, K::Text},
                       {"Cognome", 24, K::Text},
                       {"Nome", 20, K::Text},
                       {"Sesso", 1, K::Text},
                       {"Data di nascita", 8, K::Date},
                       {"Comune di nascita", 40, K::Text},
                       {"Provincia di nascita", 2, K::Text},
                       {"Comune residenza o sede legale", 40, K::Text},
                       {"Provincia residenza o sede legale", 2, K::Text},
                       {"Indirizzo residenza o sede legale", 35, K::Text},
                       {"CAP residenza o sede legale", 5, K::Text},
                       {"Denominazione", 60, K::Text},
                       {"Comune domicilio fiscale", 40, K::Text},
                       {"Provincia domicilio fiscale", 2, K::Text},
                       {"Indirizzo domicilio fiscale", 35, K::Text},
                       {"CAP domicilio fiscale", 5, K::Text},
                       {"Comune C.A.F.", 40, K::Text},
                       {"Provincia C.A.F.", 2, K::Text},
                       {"Indirizzo C.A.F.", 35, K::Text},
                       {"CAP C.A.F.", 5, K::Text},
                       {"Progressivo invio", 4, K::Number},
                       {"Totale invii", 4, K::Number}});
}

// These items fill positions 1 to 999 completely, so the record has no filler and no room to
// spare: a field can be lengthened or added only by shortening others. The five "soggetto" groups
// are numbered 1 to 5 because CreateFile builds their names in a loop.
RecordLayout MakeB()
{
    return Laid("B7", {{"Tipo record", 1, K::Fixed, "B"},
                       {"Codice fiscale sostituto", 16, K::Text},
                       {"Correttiva nei termini", 1, K::Number},
                       {"Dichiarazione integrativa", 1, K::Number},
                       {"Correttiva integrativa parziale", 1, K::Number},
                       {"Dichiarazione confermata", 1, K::Number},
                       {"Eventi eccezionali", 1, K::Text},
                       {"Cognome", 24, K::Text},
                       {"Nome", 20, K::Text},
                       {"Denominazione", 60, K::Text},
                       {"Codice attivita", 6, K::Text},
                       {"Telefono", 12, K::Text},
                       {"Fax", 12, K::Text},
                       {"Email", 97, K::Text},
                       {"Comune di nascita", 40, K::Text},
                       {"Provincia di nascita", 2, K::Text},
                       {"Data di nascita", 8, K::Date},
                       {"Sesso", 1, K::Text},
                       {"Comune", 40, K::Text},
                       {"Provincia", 2, K::Text},
                       {"Indirizzo", 35, K::Text},
                       {"CAP", 5, K::Text},
                       {"Codice comune", 4, K::Text},
                       {"Data variazione", 8, K::Date},
                       {"Comune sede legale", 40, K::Text},
                       {"Provincia sede legale", 2, K::Text},
                       {"Indirizzo sede legale", 35, K::Text},
                       {"CAP sede legale", 5, K::Text},
                       {"Codice comune sede legale", 4, K::Text},
                       {"Data variazione sede legale", 8, K::Date},
                       {"Stato", 1, K::Text},
                       {"Natura giuridica", 2, K::Text},
                       {"Situazione", 1, K::Text},
                       {"Codice fiscale dicastero", 11, K::Text},
                       {"Codice fiscale rappresentante", 16, K::Text},
                       {"Codice carica", 2, K::Text},
                       {"Data carica", 8, K::Date},
                       {"Cognome rappresentante", 24, K::Text},
                       {"Nome rappresentante", 20, K::Text},
                       {"Sesso rappresentante", 1, K::Text},
                       {"Data di nascita rappresentante", 8, K::Date},
                       {"Comune di nascita rappresentante", 40, K::Text},
                       {"Provincia di nascita rappresentante", 2, K::Text},
                       {"Codice stato estero rappresentante", 3, K::Text},
                       {"Stato federato rappresentante", 24, K::Text},
                       {"Localita di residenza rappresentante", 40, K::Text},
                       {"Indirizzo estero rappresentante", 35, K::Text},
                       {"Telefono rappresentante", 12, K::Text},
                       {"Data fallimento", 8, K::Date},
                       {"Codice fiscale societa dichiarante", 11, K::Text},
                       {"Numero certificazioni lavoro autonomo", 5, K::Number},
                       {"Quadro SS", 1, K::Number},
                       {"Quadro ST", 1, K::Number},
                       {"Quadro SV", 1, K::Number},
                       {"Quadro SX", 1, K::Number},
                       {"Quadro SY", 1, K::Number},
                       {"Modello 770 ordinario", 1, K::Number},
                       {"Sezione", 1, K::Text},
                       {"Codice fiscale altro soggetto", 16, K::Text},
                       {"Casi di non trasmissione", 1, K::Text},
                       {"Attestazione", 1, K::Number},
                       {"Situazioni particolari", 2, K::Text},
                       {"Invio avviso telematico", 1, K::Number},
                       {"Firma dichiarante", 1, K::Number},
                       {"Codice fiscale soggetto 1", 16, K::Text},
                       {"Codice soggetto 1", 1, K::Text},
                       {"Firma soggetto 1", 1, K::Number},
                       {"Codice fiscale soggetto 2", 16, K::Text},
                       {"Codice soggetto 2", 1, K::Text},
                       {"Firma soggetto 2", 1, K::Number},
                       {"Codice fiscale soggetto 3", 16, K::Text},
                       {"Codice soggetto 3", 1, K::Text},
                       {"Firma soggetto 3", 1, K::Number},
                       {"Codice fiscale soggetto 4", 16, K::Text},
                       {"Codice soggetto 4", 1, K::Text},
                       {"Firma soggetto 4", 1, K::Number},
                       {"Codice fiscale soggetto 5", 16, K::Text},
                       {"Codice soggetto 5", 1, K::Text},
                       {"Firma soggetto 5", 1, K::Number},
                       {"Codice fiscale intermediario", 16, K::Text},
                       {"Numero iscrizione C.A.F.", 5, K::Text},
                       {"Impegno a trasmettere", 1, K::Text},
                       {"Data impegno", 8, K::Date},
                       {"Firma intermediario", 1, K::Number},
                       {"Ricezione avviso telematico", 1, K::Number},
                       {"Codice fiscale responsabile C.A.F.", 16, K::Text},
                       {"Codice fiscale C.A.F.", 16, K::Text},
                       {"Codice fiscale professionista", 16, K::Text},
                       {"Firma visto", 1, K::Number},
                       {"Protocollo dichiarazione corretta", 17, K::Text},
                       {"Progressivo dichiarazione corretta", 6, K::Text},
                       {"Numero certificazioni parziale", 5, K::Number},
                       {"Quadro SS parziale", 1, K::Number},
                       {"Quadro ST parziale", 1, K::Number},
                       {"Quadro SV parziale", 1, K::Number},
                       {"Quadro SX parziale", 1, K::Number},
                       {"Quadro SY parziale", 1, K::Number}});
}

// The amounts of a certificate, in cents, with the columns they come from.
const std::pair<const char*, const char*> kSums[] = {
    {"Ammontare lordo", "IMP019"},         {"Somme regime convenzionale", "IMP020"},  {"Altre somme non soggette", "IMP021"},
    {"Imponibile", "IMP022"},              {"Ritenute a titolo d'acconto", "IMP023"}, {"Ritenute a titolo d'imposta", "IMP024"},
    {"Ritenute sospese", "IMP025"},        {"Addizionale regionale acconto", "IMP026"}, {"Addizionale regionale imposta", "IMP027"},
    {"Addizionale regionale sospesa", "IMP028"}, {"Addizionale comunale acconto", "IMP039"}, {"Addizionale comunale imposta", "IMP040"},
    {"Addizionale comunale sospesa", "IMP041"}, {"Imponibile anni precedenti", "IMP029"}, {"Ritenute anni precedenti", "IMP030"},
    {"Contributi a carico erogante", "IMP031"}, {"Contributi a carico percipiente", "IMP032"}, {"Spese rimborsate", "IMP033"},
    {"Ritenute rimborsate", "IMP034"},     {"Somme prima del fallimento", "IMP037"},  {"Somme dal curatore", "IMP038"}};

// Built in two steps: Laid places the 26 head fields, then the amounts of kSums are put in where
// its filler began. This way the amounts are listed once, and the layout, the SELECT and the
// reading loop in CreateFile all follow that list.
RecordLayout MakeH()
{
    RecordLayout r = Laid("H7", {{"Tipo record", 1, K::Fixed, "H"},
                                 {"Codice fiscale sostituto", 16, K::Text},
                                 {"Progressivo percipiente", 8, K::Number},
                                 {"Codice fiscale sostituto operazioni straordinarie", 16, K::Text},
                                 {"Codice fiscale percipiente", 16, K::Text},
                                 {"Cognome o denominazione", 60, K::Text},
                                 {"Nome", 40, K::Text},
                                 {"Sesso", 1, K::Text},
                                 {"Data di nascita", 8, K::Date},
                                 {"Comune di nascita", 40, K::Text},
                                 {"Provincia di nascita", 2, K::Text},
                                 {"Comune domicilio fiscale", 40, K::Text},
                                 {"Provincia domicilio fiscale", 2, K::Text},
                                 {"Codice regione", 2, K::Number},
                                 {"Codice comune", 4, K::Text},
                                 {"Indirizzo", 35, K::Text},
                                 {"Erede", 1, K::Number},
                                 {"Eventi eccezionali", 1, K::Number},
                                 {"Codice identificazione estero", 16, K::Text},
                                 {"Localita estera", 35, K::Text},
                                 {"Indirizzo estero", 35, K::Text},
                                 {"Codice stato estero", 3, K::Number},
                                 {"Causale", 1, K::Text},
                                 {"Anno", 4, K::Number},
                                 {"Anticipazione", 1, K::Number},
                                 {"Codice altre somme", 1, K::Number}});
    // the sums follow, before the filler
    const LayoutField end = r.fields.takeLast();
    // The two fields come off in the reverse of the order in which Laid added them: first the
    // control character, then the filler. This needs the head items to total less than 999, since
    // otherwise there would be no filler and a real field would be taken instead.
    const LayoutField filler = r.fields.takeLast();
    // The head items total 389, so the filler, and now the first amount, starts at position 390.
    int position = filler.position;
    for (const auto& [name, column] : kSums) {
        // Each amount takes 13 positions: the first 390 to 402, the second 403 to 415. The 21 of
        // them use 273 and leave position at 663.
        r.fields.append({name, position, 13, K::Number});
        position += 13;
    }
    // The new filler runs from 663 to 999, 337 positions. An amount added to kSums shortens it by
    // 13 with no other change to the layout.
    r.fields.append({"Filler", position, kLength - position, K::Filler});
    // The control character goes back unchanged, as its position does not depend on what comes
    // before it.
    r.fields.append(end);
    return r;
}

// The totals are 15 positions wide against 13 for the amounts of a certificate, which leaves room
// for the sum of a hundred amounts of the largest size. The items total 101, so the filler covers
// 102 to 999.
RecordLayout MakeJ()
{
    return Laid("J7", {{"Tipo record", 1, K::Fixed, "J"},
                       {"Codice fiscale sostituto", 16, K::Text},
                       {"Causale", 1, K::Text},
                       {"Numero certificazioni", 8, K::Number},
                       {"Totale ammontare lordo", 15, K::Number},
                       {"Totale altre somme non soggette", 15, K::Number},
                       {"Totale imponibile", 15, K::Number},
                       {"Totale ritenute a titolo d'acconto", 15, K::Number},
                       {"Totale ritenute a titolo d'imposta", 15, K::Number}});
}

// The counts of the other records. The filler after the record type is a named item of 14
// positions, while the one that Laid adds covers 43 to 999.
RecordLayout MakeZ()
{
    return Laid("Z7", {{"Tipo record", 1, K::Fixed, "Z"},
                       {"Filler", 14, K::Filler},
                       {"Numero record B", 9, K::Number},
                       {"Numero record H", 9, K::Number},
                       {"Numero record J", 9, K::Number}});
}

// Written straight into the text of the DELETE in CreateFile, so it must stay a constant. It
// repeats the kinds given to Laid: a kind added there but not here would keep its old lines in
// CTTRACCIATI when the session generates the file again.
const char* const kKinds = "('A7', 'B7', 'H7', 'J7', 'Z7')";

// Stages the lines of one call. It keeps a reference to the call and so must not outlive it, and
// it owns the running number, so all the lines of a file have to go through the same Stager.
struct Stager {
    CallContext& c;
    qint64 num = 0;
    // Composes the line from the values, checks the finished text against the same layout and then
    // hands over the insert. The order of the calls is the order of the file, because NUM is given
    // out here.
    void line(char type, const QVariantHash& values, const QString& where)
    {
        const RecordLayout& layout = Form770Record(type);
        const QString text = ComposeRecord(layout, values, where);
        // An empty answer means that the text fits the layout; otherwise it holds the reason,
        // which goes into the message. num is raised only in the insert, so num + 1 there is the
        // number this line would have had.
        const QString wrong = CheckRecord(layout, text);
        if (!wrong.isEmpty())
            c.refuse(S("Record %1 %2: %3").arg(QLatin1Char(type)).arg(num + 1).arg(wrong));
        c.sql().later(S("INSERT INTO CTTRACCIATI (CODSES, INDTRAC, NUM, NUMDETT, CODORD, TRACCIATO) VALUES (?, ?, ?, ?, ?, ?)"),
                      {c.sessionCode(), S(layout.kind), ++num, 0, 0, text});
    }
};

// The first row of the select as a hash from column name to value. Names are put in upper case, so
// callers must look them up in upper case whatever the database returns. No row gives an empty
// hash, which CreateFile tests; a NULL column is still present, with a null value.
QVariantHash RowOf(SqlRunner& sql, const QString& select, const QVariantList& values = {})
{
    QSqlQuery q = sql.query(select, values);
    QVariantHash row;
    if (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            row.insert(q.record().fieldName(i).toUpper(), q.value(i));
    return row;
}

// Field of the layout, column of the row.
using Map = std::vector<std::pair<const char*, const char*>>;

// Copies columns into layout fields and replaces a value already set under the same field. A
// column that the row lacks gives an invalid QVariant without any error here, so a misspelt column
// name in a map does not show at this point.
void Fill(QVariantHash& out, const QVariantHash& row, const Map& map)
{
    for (const auto& [field, column] : map)
        out.insert(S(field), row.value(S(column)));
}

// Checks first, then stages: the stored supply, front page and counts must agree with the year
// before the session's old lines are deleted. After that the lines go through one Stager in file
// order, with the totals gathered while the H lines are staged. Problems found here return through
// c.fail, and the full run returns 1.
int CreateFile(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const int year = DeclarationYear(c);
    const QString text = QString::number(year);
    // Neither this table nor the front page is read by year: the row with the lowest id is taken,
    // and the year is compared through the supply code below.
    const QVariantHash a = RowOf(sql, S("SELECT * FROM CF770RECA ORDER BY ID770RECA LIMIT 1"));
    const QVariantHash b = RowOf(sql, S("SELECT * FROM CF770RECB ORDER BY ID770RECB LIMIT 1"));
    if (a.isEmpty() || b.isEmpty())
        return c.fail(S("Fornitura e frontespizio del modello 770 non sono stati salvati: completarli prima di generare il file."));
    // The supply code ends with the last two digits of the year: 2015 gives "77S15". Taking them
    // at offset 2 relies on the four digits that DeclarationYear guarantees.
    const QString expected = S("77S%1").arg(text.mid(2, 2));
    if (a.value(S("CODFORNITURA")).toString().trimmed() != expected)
        return c.fail(S("Il Codice Fornitura \"%1\" non è congruente con il modello 770S del %2 (\"%3\").")
                          .arg(a.value(S("CODFORNITURA")).toString().trimmed())
                          .arg(year)
                          .arg(expected));
    // The tax code of the declaring agent, repeated in each H and J line. Record B takes it from
    // the same column, so the three record types carry the same code.
    const QString agent = b.value(S("CFSSOGGDICH")).toString().trimmed();
    if (agent.isEmpty())
        return c.fail(S("Manca il codice fiscale del sostituto d'imposta nel frontespizio."));
    // the front page declares how many percipients it certifies: a file that says otherwise is refused
    const qint64 percipients
        = sql.scalar(S("SELECT COUNT(*) FROM CF770RECH WHERE ESERDICH = ?"), { year }).toLongLong();
    // Compared with the rows of CF770RECH, that is with percipients and not with H lines. Three
    // percipients, one of them with two reasons, need a 3 here although the file gets four H
    // lines. A declared 0 passes when the year has no percipients, while a NULL is refused even
    // then.
    const QVariant declared = b.value(S("QTACOMCERTLAVAUT"));
    if (declared.isNull() || declared.toLongLong() != percipients)
        return c.fail((declared.isNull()
                              ? S("Il frontespizio non indica il numero delle certificazioni lavoro autonomo")
                              : S("Il frontespizio dichiara %1 certificazioni lavoro autonomo")
                                    .arg(declared.toLongLong()))
            + S(" (Redazione della Dichiarazione), ma i percipienti certificati del %1 sono %2: correggere "
                "il numero nel frontespizio "
                "o le certificazioni prima di generare il file.")
                  .arg(year)
                  .arg(percipients));
    // the session's earlier lines of the file go; another session's stay
    sql.exec(S("DELETE FROM CTTRACCIATI WHERE CODSES = ? AND INDTRAC IN ") + S(kKinds), {c.sessionCode()});
    // Numbering starts again at 1 for each call, which fits because the session's earlier lines
    // have just been deleted. The checks above return before that deletion, so a call they turn
    // down leaves the earlier lines as they were.
    Stager s{c};
    // The one field of record A that comes from the front page row; the others come from the
    // supply row through the map.
    QVariantHash va{{S("Codice fiscale produttore software"), b.value(S("CFSPRODSOFTWARE"))}};
    Fill(va, a,
         {{"Codice fornitura", "CODFORNITURA"}, {"Tipo fornitore", "CODTPFORNITORE"}, {"Codice fiscale fornitore", "CFSFORNITORE"},
          {"Cognome", "DESCOGNOME"}, {"Nome", "DESNOME"}, {"Sesso", "CODSESSO"}, {"Data di nascita", "DTANASCITA"},
          {"Comune di nascita", "DESCITTANASCITA"}, {"Provincia di nascita", "DESPROVNAS"}, {"Comune residenza o sede legale", "DESCITTARES"},
          {"Provincia residenza o sede legale", "DESPROVRES"}, {"Indirizzo residenza o sede legale", "DESINDIRRES"},
          {"CAP residenza o sede legale", "CODCAPRES"}, {"Denominazione", "DESDENOMIN"}, {"Comune domicilio fiscale", "DESCITTADOMFIS"},
          {"Provincia domicilio fiscale", "DESPROVDOMFIS"}, {"Indirizzo domicilio fiscale", "DESINDIRDOMFIS"},
          {"CAP domicilio fiscale", "CAPDOMFIS"}, {"Comune C.A.F.", "DESCITTACAF"}, {"Provincia C.A.F.", "DESPROVCAF"},
          {"Indirizzo C.A.F.", "DESINDIRCAF"}, {"CAP C.A.F.", "CAPCAF"}, {"Progressivo invio", "QTAPROGINVIO"}, {"Totale invii", "QTATOTINVII"}});
    s.line('A', va, S("Fornitura"));

    // The number checked above goes into the line directly. It is not in the map below, so Fill
    // does not replace it.
    QVariantHash vb { { S("Numero certificazioni lavoro autonomo"), declared } };
    // The left names must match those of MakeB letter by letter, and the right ones must be upper
    // case as RowOf stores them. Several left names also occur in record A, but there they come
    // from differently named columns, such as "Data di nascita" from DTANASC here and DTANASCITA
    // there.
    Map front{{"Codice fiscale sostituto", "CFSSOGGDICH"}, {"Correttiva nei termini", "INDDICCORR"}, {"Dichiarazione integrativa", "INDDICINT"},
              {"Correttiva integrativa parziale", "INDDICPARZ"}, {"Dichiarazione confermata", "INDCONFERMA"}, {"Eventi eccezionali", "INDEXCEPT"},
              {"Cognome", "DESCOGNOME"}, {"Nome", "DESNOME"}, {"Denominazione", "DESDENOM"}, {"Codice attivita", "CODATTIVITA"},
              {"Telefono", "NUMTEL"}, {"Fax", "NUMFAX"}, {"Email", "DESEMAIL"}, {"Comune di nascita", "DESCITTANAS"},
              {"Provincia di nascita", "DESPROVNAS"}, {"Data di nascita", "DTANASC"}, {"Sesso", "CODSESSO"}, {"Comune", "DESCITTA"},
              {"Provincia", "DESPROV"}, {"Indirizzo", "DESINDIR"}, {"CAP", "CODCAP"}, {"Codice comune", "CODBELFIORE"},
              {"Data variazione", "DTAVARDOM"}, {"Comune sede legale", "DESCITTASEDE"}, {"Provincia sede legale", "DESPROVSEDE"},
              {"Indirizzo sede legale", "DESINDIRSEDE"}, {"CAP sede legale", "CODCAPSEDE"}, {"Codice comune sede legale", "CODBELFIORESEDE"},
              {"Data variazione sede legale", "DTAVARSEDE"}, {"Stato", "CODSTATO"}, {"Natura giuridica", "CODNATGIUR"},
              {"Situazione", "CODSITUAZ"}, {"Codice fiscale dicastero", "CFSDICASTERO"}, {"Codice fiscale rappresentante", "CODFISRF"},
              {"Codice carica", "CODCARICARF"}, {"Data carica", "DTACARICARF"}, {"Cognome rappresentante", "DESCOGNOMERF"},
              {"Nome rappresentante", "DESNOMERF"}, {"Sesso rappresentante", "CODSESSORF"}, {"Data di nascita rappresentante", "DTANASRF"},
              {"Comune di nascita rappresentante", "DESCITTANASRF"}, {"Provincia di nascita rappresentante", "DESPROVNASRF"},
              {"Codice stato estero rappresentante", "CODSTATORF"}, {"Stato federato rappresentante", "DESSTATORF"},
              {"Localita di residenza rappresentante", "DESCITTARESRF"}, {"Indirizzo estero rappresentante", "DESINDIRRESRF"},
              {"Telefono rappresentante", "TELRECAPITORF"}, {"Data fallimento", "DTAFALLIMENTORF"},
              {"Codice fiscale societa dichiarante", "CFSDICHRF"}, {"Quadro SS", "INDQUADROSS"}, {"Quadro ST", "INDQUADROST"},
              {"Quadro SV", "INDQUADROSV"}, {"Quadro SX", "INDQUADROSX"}, {"Quadro SY", "INDQUADROSY"}, {"Modello 770 ordinario", "IND770ORD"},
              {"Sezione", "CODSEZIONE"}, {"Codice fiscale altro soggetto", "CFSOGGDICHREST"}, {"Casi di non trasmissione", "CODNOTRASM"},
              {"Attestazione", "INDCASATT"}, {"Situazioni particolari", "CODSITPART"}, {"Invio avviso telematico", "INDINVIO"},
              {"Firma dichiarante", "INDFIRMA"}, {"Codice fiscale intermediario", "CODFISINTER"}, {"Numero iscrizione C.A.F.", "CODISCRIZCAF"},
              {"Impegno a trasmettere", "CODIMPTEL"}, {"Data impegno", "DTAIMPEGNO"}, {"Firma intermediario", "INDFIRMAINT"},
              {"Ricezione avviso telematico", "INDRICTEL"}, {"Codice fiscale responsabile C.A.F.", "CODFISRESPCAF"},
              {"Codice fiscale C.A.F.", "CODFISCAF"}, {"Codice fiscale professionista", "CODFISPROF"}, {"Firma visto", "INDFIRMAVISTO"},
              {"Protocollo dichiarazione corretta", "QTAPROGPROT"}, {"Progressivo dichiarazione corretta", "QTAPROT"},
              {"Numero certificazioni parziale", "QTACOMCERTLAVAUTPAR"}, {"Quadro SS parziale", "INDQUADROSSPAR"},
              {"Quadro ST parziale", "INDQUADROSTPAR"}, {"Quadro SV parziale", "INDQUADROSVPAR"}, {"Quadro SX parziale", "INDQUADROSXPAR"},
              {"Quadro SY parziale", "INDQUADROSYPAR"}};
    Fill(vb, b, front);
    // The five groups have numbered fields and columns, so the names are built: for i = 2, "Codice
    // fiscale soggetto 2" comes from CFSSOGG2. The range must match the groups laid out in MakeB.
    for (int i = 1; i <= 5; ++i) {
        vb.insert(S("Codice fiscale soggetto %1").arg(i), b.value(S("CFSSOGG%1").arg(i)));
        vb.insert(S("Codice soggetto %1").arg(i), b.value(S("CODSOGG%1").arg(i)));
        vb.insert(S("Firma soggetto %1").arg(i), b.value(S("INDFIRMASOGG%1").arg(i)));
    }
    s.line('B', vb, S("Frontespizio"));

    // The amount columns are taken from kSums in its own order, and the reading loop below walks
    // the same list, so the positions in the result cannot drift from the field names.
    QStringList sums;
    for (const auto& [field, column] : kSums)
        sums << S("d.%1").arg(S(column));
    // One row for each percipient and reason: the join repeats the percipient's data for each of
    // its detail rows. The order by id and then COD016 gives the order of the H lines. The first
    // 24 columns must stay in step with heads, as they are read by position.
    QSqlQuery h = sql.query(S("SELECT h.ID770RECH, h.CFSSOSTIMP, h.CFS001, h.DES002, h.DES003, h.COD004, h.DTA005, h.DES006, h.COD007, "
                              "h.DES008, h.COD009, h.COD010, h.DES016, h.DES011, h.IND012, h.COD013, h.CFS012, h.DES013, h.DES014, "
                              "h.COD015, d.COD016, d.COD017, d.IND018, d.COD023, ") +
                                sums.join(S(", ")) +
                                S(" FROM CF770RECH h JOIN CF770DETTRECH d ON d.ID770RECH = h.ID770RECH AND d.ESERDICH = h.ESERDICH "
                                  "WHERE h.ESERDICH = ? ORDER BY h.ID770RECH, d.COD016"),
                            {year});
    // Field names for the first 24 columns of the SELECT, paired by position alone: ID770RECH is
    // the first and COD023 the last. A column added, removed or moved in one list needs the same
    // change in the other, or values land in the wrong fields without an error here.
    const char* const heads[] = {"Progressivo percipiente", "Codice fiscale sostituto operazioni straordinarie", "Codice fiscale percipiente",
                                 "Cognome o denominazione", "Nome", "Sesso", "Data di nascita", "Comune di nascita", "Provincia di nascita",
                                 "Comune domicilio fiscale", "Provincia domicilio fiscale", "Codice regione", "Codice comune", "Indirizzo",
                                 "Erede", "Eventi eccezionali", "Codice identificazione estero", "Localita estera", "Indirizzo estero",
                                 "Codice stato estero", "Causale", "Anno", "Anticipazione", "Codice altre somme"};
    // The sums of one reason, kept as whole numbers of cents so that adding them brings no
    // rounding. They are the amounts for which record J has a field.
    struct Total {
        qint64 count = 0, gross = 0, notSubject = 0, taxable = 0, onAccount = 0, final = 0;
    };
    // Keyed by reason, because the H lines are sorted by percipient first and the same reason
    // comes back many times. QMap keeps its keys sorted, which also fixes the order of the J
    // lines.
    QMap<QString, Total> totals;
    qint64 hCount = 0;
    // The rows are read to the end before the first H line is staged, so the query is finished
    // with before further statements are handed to the runner.
    std::vector<QVariantHash> certificates;
    while (h.next()) {
        QVariantHash v{{S("Codice fiscale sostituto"), agent}};
        for (int i = 0; i < int(std::size(heads)); ++i)
            v.insert(S(heads[i]), h.value(i));
        // The amounts begin right after the head columns, at index 24 with IMP019, and run to
        // index 44 with IMP038.
        int col = int(std::size(heads));
        for (const auto& [field, column] : kSums)
            v.insert(S(field), h.value(col++));
        certificates.push_back(v);
    }
    for (const QVariantHash& v : certificates) {
        // The progressive number and the name go along as the description of the line, so that
        // ComposeRecord is told which certificate it is working on.
        s.line('H', v, S("Percipiente %1 (%2)").arg(v.value(S("Progressivo percipiente")).toString(), v.value(S("Cognome o denominazione")).toString()));
        ++hCount;
        // The first certificate of a reason creates its entry with all sums at zero; the later
        // ones add to it.
        Total& t = totals[v.value(S("Causale")).toString()];
        ++t.count;
        // A NULL amount converts to 0 and leaves the total as it is.
        t.gross += v.value(S("Ammontare lordo")).toLongLong();
        t.notSubject += v.value(S("Altre somme non soggette")).toLongLong();
        t.taxable += v.value(S("Imponibile")).toLongLong();
        t.onAccount += v.value(S("Ritenute a titolo d'acconto")).toLongLong();
        t.final += v.value(S("Ritenute a titolo d'imposta")).toLongLong();
    }
    // a certificate that was not read is refused, never left out of the file
    const qint64 certified = sql.scalar(S("SELECT COUNT(*) FROM CF770RECH h JOIN CF770DETTRECH d ON d.ID770RECH = h.ID770RECH "
                                         "AND d.ESERDICH = h.ESERDICH WHERE h.ESERDICH = ?"),
                                       {year})
                                .toLongLong();
    // next() returns false both at the end of the rows and when a fetch fails, so the loop alone
    // cannot tell a complete reading from a broken one. The separate count uses the same join and
    // condition as the SELECT, and both must give the same number before totals and counts are
    // staged.
    if (hCount != certified)
        return c.fail(S("Sono stati letti %1 dei %2 certificati del %3: il file non è stato generato.").arg(hCount).arg(certified).arg(year));
    // One J line for each reason found, in the sorted order of the map. A year without
    // certificates leaves the map empty and gives no J line.
    for (auto it = totals.cbegin(); it != totals.cend(); ++it)
        s.line('J',
               {{S("Codice fiscale sostituto"), agent}, {S("Causale"), it.key()}, {S("Numero certificazioni"), it->count},
                {S("Totale ammontare lordo"), it->gross}, {S("Totale altre somme non soggette"), it->notSubject},
                {S("Totale imponibile"), it->taxable}, {S("Totale ritenute a titolo d'acconto"), it->onAccount},
                {S("Totale ritenute a titolo d'imposta"), it->final}},
               S("Totali della causale %1").arg(it.key()));
    // Staged last, when the counts are final. B is always 1, since one front page is staged; H
    // counts certificates, not percipients; J is the number of reasons. With no certificates the
    // line is still staged, with zeros for H and J.
    s.line('Z', {{S("Numero record B"), 1}, {S("Numero record H"), hCount}, {S("Numero record J"), qint64(totals.size())}}, S("Chiusura"));
    return 1;
}

} // namespace

// The layouts are built once, at the first call, and live until the program ends, so the pointers
// in the list and the references handed out stay valid. The list is in file order and must come
// after the layouts, whose addresses it takes.
const QList<const RecordLayout*>& Form770Records()
{
    static const RecordLayout a = MakeA(), b = MakeB(), h = MakeH(), j = MakeJ(), z = MakeZ();
    static const QList<const RecordLayout*> all{&a, &b, &h, &j, &z};
    return all;
}

// Matches the first letter of the kind: 'H' finds "H7". The kinds therefore need different first
// letters, or the earlier one in the list would be found for both.
const RecordLayout& Form770Record(char type)
{
    for (const RecordLayout* r : Form770Records())
        if (r->kind[0] == type)
            return *r;
    throw Refusal(S("Record %1 sconosciuto.").arg(QLatin1Char(type)));
}

// The session is a parameter as well as the year, because the staged lines are written and deleted
// under its code. The deletion is limited to that code, so calls of different sessions work on
// different rows of CTTRACCIATI.
void RegisterForm770File()
{
    RegisterFunction(S("pk770"), S("fnCreateFile770"), {In(S("ESERDICH")), SessionParam()}, CreateFile)
        .withoutLock(S("righe di CTTRACCIATI della sessione"));
}

} // namespace corvan::db
