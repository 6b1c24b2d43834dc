// Entities of the register and of the places, with the checks their writes need.

#include "database/creditors/CreditorsDatabase.h"
#include "database/creditors/CreditorsInternal.h"
#include "database/creditors/DuplicateRules.h"
#include "database/creditors/FiscalCode.h"
#include "database/creditors/VatNumber.h"

#include "database/engine/Session.h"

namespace corvan::db::creditors {

namespace {

const QString S = QStringLiteral("S");
const QString N = QStringLiteral("N");

// For codes that are compared or stored in one spelling: " c " and "C" both become "C".
QString Upper(const QVariant& v) { return Trimmed(v).toUpper(); }

// Fills a blank only. A value that is present stays as it was sent and is not compared with "S"
// and "N".
void DefaultFlag(EntityWrite& w, const QString& column, const QString& value) {
    if (Trimmed(w.value(column)).isEmpty()) w.set(column, value);
}

// References to a row that forbid its deletion: (table, column, what).
void RefuseWhenUsed(EntityWrite& w, const QString& table, const QString& column, const QVariant& key,
                    const QString& message) {
    // Table and column names cannot be bound as parameters, so they go into the statement text and
    // must be literals of this file; the key is bound.
    if (w.sql().exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, column), {key})) w.refuse(message);
}

// Runs before a subject is inserted, updated or deleted, and both corrects the values and refuses
// bad ones. The order counts: the type decides which name fields survive, type "D" loses its codes
// before they are checked, and the foreign flag is settled before the checks that depend on it.
void CheckSubject(EntityWrite& w) {
    SqlRunner& sql = w.sql();
    const QVariant id = w.value(QStringLiteral("IDCREDDEB"));
    if (w.op() == EntityOp::Delete) {
        // Only payment methods of other subjects count. The subject's own are excluded because
        // they are deleted with it just below.
        if (sql.exists(QStringLiteral("SELECT 1 FROM CFANAGRCREDTIPIPAG WHERE IDCREDDEBCC = ? AND IDCREDDEB <> ?"), {id, id}))
            w.refuse(QStringLiteral("Il soggetto è cessionario del credito di un altro soggetto: non è possibile cancellarlo."));
        // Payees go first because they hang on a payment method through IDCREDDEB and NUMPAG. The
        // subject's own row is not deleted here; that is left to the entity's delete.
        sql.exec(QStringLiteral("DELETE FROM CFQUIETANZANTI WHERE IDCREDDEB = ?"), {id});
        sql.exec(QStringLiteral("DELETE FROM CFANAGRCREDTIPIPAG WHERE IDCREDDEB = ?"), {id});
        sql.exec(QStringLiteral("DELETE FROM CIUFFICIIPA WHERE IDCREDDEB = ?"), {id});
        return;
    }

    const QString kind = Upper(w.value(QStringLiteral("FLCREDDEB")));
    const QString type = Upper(w.value(QStringLiteral("FLTIPOSOGG")));
    if (kind != QLatin1String("C") && kind != QLatin1String("D") && kind != QLatin1String("E"))
        w.refuse(QStringLiteral("Indicare se il soggetto è creditore, debitore o entrambi."));
    if (type != QLatin1String("F") && type != QLatin1String("G") && type != QLatin1String("D"))
        w.refuse(QStringLiteral("Indicare il tipo del soggetto: persona fisica, giuridica o diversi."));
    // Written back so that the table holds the trimmed capital letter that was checked, not the
    // text that was sent.
    w.set(QStringLiteral("FLCREDDEB"), kind);
    w.set(QStringLiteral("FLTIPOSOGG"), type);

    if (w.op() == EntityOp::Update) {
        // Reads the stored row, since w holds the new values and cannot tell what the subject was
        // before. If no row is found, these two checks are passed over.
        QSqlQuery q = sql.query(QStringLiteral("SELECT INDATTIVO, FLCREDDEB FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {id});
        if (q.next()) {
            if (q.value(0).toString() == N)
                w.refuse(QStringLiteral("Il cred./deb. selezionato è disabilitato: non è possibile modificarlo."));
            const QString held = q.value(1).toString();
            // The kind may stay or widen, never narrow or switch: "C" to "E" and "D" to "E" pass,
            // "C" to "D" and "E" to "C" are refused.
            if (kind != held && kind != QLatin1String("E"))
                w.refuse(QStringLiteral("Un creditore o un debitore può diventare soltanto un soggetto di entrambi i tipi: "
                                        "non è possibile cambiarne il tipo in altro modo."));
        }
    }

    const bool natural = type == QLatin1String("F");
    if (natural) {
        // A subject that was a company until now would otherwise keep its old company name beside
        // the surname.
        w.set(QStringLiteral("RAGSOC"), QVariant());
        if (Trimmed(w.value(QStringLiteral("COGNOME"))).isEmpty() || Trimmed(w.value(QStringLiteral("NOME"))).isEmpty())
            w.refuse(QStringLiteral("Per una persona fisica bisogna indicare cognome e nome."));
        const QString sex = Upper(w.value(QStringLiteral("SESSO")));
        if (!sex.isEmpty() && sex != QLatin1String("M") && sex != QLatin1String("F"))
            w.refuse(QStringLiteral("Il sesso deve essere M o F."));
        // The sex is optional: a blank is stored as null, so the column holds "M", "F" or nothing.
        w.set(QStringLiteral("SESSO"), sex.isEmpty() ? QVariant() : QVariant(sex));
    } else {
        // The reverse case: whatever a person's record held is emptied when the subject is not a
        // natural person, even if the caller sent it.
        for (const char* c : {"COGNOME", "NOME", "SESSO", "DTANAS", "IDRCITTANAS", "IDRNAZIONE"})
            w.set(QString::fromLatin1(c), QVariant());
        if (Trimmed(w.value(QStringLiteral("RAGSOC"))).isEmpty())
            w.refuse(type == QLatin1String("G") ? QStringLiteral("Bisogna indicare la ragione sociale.")
                                                : QStringLiteral("Bisogna indicare la denominazione del soggetto."));
    }
    // Has to stand before the code checks below. They read the values again through w, find them
    // empty and pass.
    if (type == QLatin1String("D")) {
        w.set(QStringLiteral("CODFISC"), QVariant());
        w.set(QStringLiteral("PARTIVA"), QVariant());
    }

    // Anything but "S" counts as not foreign, blanks included, so the column ends up with one of
    // two values.
    const QString foreign = Upper(w.value(QStringLiteral("FLESTERO"))) == S ? S : N;
    w.set(QStringLiteral("FLESTERO"), foreign);
    // The nation of the fiscal code has a meaning only for a foreign subject, so it does not
    // outlive the flag.
    if (foreign == N) w.set(QStringLiteral("IDRNAZIONEFISC"), QVariant());

    const QString fiscal = Upper(w.value(QStringLiteral("CODFISC")));
    w.set(QStringLiteral("CODFISC"), fiscal.isEmpty() ? QVariant() : QVariant(fiscal));
    if (!fiscal.isEmpty() && foreign == N) {
        // The length is asked of a natural person only. A company may carry an 11-digit code equal
        // to its VAT number, as the demo companies do.
        if (natural && fiscal.size() != 16)
            w.refuse(QStringLiteral("Il codice fiscale di una persona fisica deve essere di 16 caratteri."));
        const CheckResult r = CheckFiscalCode(fiscal);
        if (!r.ok) w.refuse(r.message);
    }
    const QString vat = Trimmed(w.value(QStringLiteral("PARTIVA"))).toUpper();
    // A foreign number is stored in capitals but not checked, as the check digit rule is the
    // Italian one.
    w.set(QStringLiteral("PARTIVA"), vat.isEmpty() ? QVariant() : QVariant(vat));
    // An Italian VAT number by its check digit, as the form's check.
    if (!vat.isEmpty() && foreign == N) {
        const CheckResult r = CheckPartitaIva(vat);
        if (!r.ok) w.refuse(r.message);
    }
    // Residence in Italy: a postcode of five digits.
    const QString cap = Trimmed(w.value(QStringLiteral("CODCAP")));
    // KeyOrNull turns a blank and "0" into null, so a form that sends 0 for "no town" is treated
    // as giving none.
    const QVariant residence = KeyOrNull(w.value(QStringLiteral("IDRCITTARES")));
    // A known town decides by its own INDESTERO; the subject's foreign flag is used only when no
    // town is given. A foreign subject living in Bolzano thus needs five digits, while an Italian
    // one living abroad may have another form of postcode. A key without a row counts as not
    // Italian.
    const bool italianResidence = residence.isNull()
        ? foreign == N
        : sql.exists(QStringLiteral("SELECT 1 FROM CPCITTA WHERE IDRCITTA = ? AND INDESTERO = 'N'"), {residence});
    if (!cap.isEmpty() && italianResidence && !IsItalianPostcode(cap))
        w.refuse(QStringLiteral("Il CAP di un indirizzo italiano deve essere di 5 cifre."));

    // The display name is always derived, never taken from the caller: "ROSSI" and "MARIO" give
    // "ROSSI MARIO".
    const QString name = natural ? (Trimmed(w.value(QStringLiteral("COGNOME"))) + QLatin1Char(' ') +
                                    Trimmed(w.value(QStringLiteral("NOME"))))
                                 : Trimmed(w.value(QStringLiteral("RAGSOC")));
    if (w.op() == EntityOp::Insert) {
        // A new subject starts enabled and without roles, whatever the caller sent. Later changes
        // of these columns have calls of their own, fnCFAnCredDebAttUpd and fnCFAnCredDebRuoliUpd.
        w.set(QStringLiteral("DENOMINAZIONE"), name);
        w.set(QStringLiteral("INDATTIVO"), S);
        w.set(QStringLiteral("FLECONDIP"), QStringLiteral("E"));
        for (const char* c : {"FLECONOMO", "FLCONSEGNAT", "FLCONCESSION", "FLFUNZIONARIO", "FLBENDPR", "FLAG1", "FLAG2", "FLAG3"})
            w.set(QString::fromLatin1(c), N);
    } else {
        // The generic update writes only the declared values: the display name goes apart.
        sql.exec(QStringLiteral("UPDATE CFANAGRCREDDEB SET DENOMINAZIONE = ? WHERE IDCREDDEB = ?"), {name, id});
    }
    DefaultFlag(w, QStringLiteral("FLAVVPAG"), N);
}

// Checks a person who may collect a payment for a subject. Such a person always belongs to one
// payment method, found by IDCREDDEB and NUMPAG together.
void CheckPayee(EntityWrite& w) {
    if (w.op() == EntityOp::Delete) return;
    SqlRunner& sql = w.sql();
    const QVariant id = w.value(QStringLiteral("IDCREDDEB"));
    const QVariant num = w.value(QStringLiteral("NUMPAG"));
    QSqlQuery q = sql.query(QStringLiteral("SELECT t.CODENTEPAG FROM CFANAGRCREDTIPIPAG m JOIN CFTIPIPAGAMENTO t "
                                           "ON t.IDTIPOPAG = m.IDTIPOPAG WHERE m.IDCREDDEB = ? AND m.NUMPAG = ?"),
                            {id, num});
    // The next line reads the row, so this code counts on refuse not returning; the other checks
    // in these functions rely on it in the same way.
    if (!q.next()) w.refuse(QStringLiteral("La modalità di pagamento del quietanzante non esiste."));
    const QString kind = q.value(0).toString();
    // CODENTEPAG comes from the payment type, not from the method itself. Only the kinds "Q" and
    // "C" admit payees.
    if (kind != QLatin1String("Q") && kind != QLatin1String("C"))
        w.refuse(QStringLiteral("La modalità di pagamento non prevede quietanzanti."));
    // A payee has no lock of its own. The lock of its subject is tested with this session's code,
    // so a subject held by another session blocks the change.
    CheckSubjectFree(w.context(), id);
    const QString foreign = Upper(w.value(QStringLiteral("FLESTERO"))) == S ? S : N;
    w.set(QStringLiteral("FLESTERO"), foreign);
    // Town and nation exclude each other: a foreigner keeps the nation, anyone else the town, and
    // the other column is emptied.
    if (foreign == S)
        w.set(QStringLiteral("IDRCITTA"), QVariant());
    else
        w.set(QStringLiteral("IDRNAZIONE"), QVariant());
    const QString sex = Upper(w.value(QStringLiteral("SESSO")));
    w.set(QStringLiteral("SESSO"), sex.isEmpty() ? QVariant() : QVariant(sex));
    const QString fiscal = Upper(w.value(QStringLiteral("CODFISC")));
    w.set(QStringLiteral("CODFISC"), fiscal);
    if (foreign == N && !fiscal.isEmpty()) {
        // There is no type to ask about, as in CheckSubject: a payee is always a person, so a code
        // that is present must have 16 characters.
        if (fiscal.size() != 16)
            w.refuse(QStringLiteral("Il codice fiscale di una persona fisica deve essere di 16 caratteri."));
        const CheckResult r = CheckFiscalCode(fiscal);
        if (!r.ok) w.refuse(r.message);
    }
}

// An office code must be unique over all subjects, not just within its own. It is put in capitals
// first, so that two spellings of one code cannot stand side by side.
void CheckOffice(EntityWrite& w) {
    if (w.op() == EntityOp::Delete) return;
    const QString code = Upper(w.value(QStringLiteral("CODUFFIPA")));
    if (code.size() < 6) w.refuse(QStringLiteral("Attenzione: Il Codice IPA non può essere inferiore a 6 caratteri."));
    for (QChar ch : code) {
        // isLetterOrNumber also accepts accented letters and the digits of other scripts; the
        // limit of 127 leaves plain ASCII, so "È" is refused.
        if (!ch.isLetterOrNumber() || ch.unicode() > 127)
            w.refuse(QStringLiteral("Il Codice IPA può contenere soltanto lettere e cifre."));
    }
    w.set(QStringLiteral("CODUFFIPA"), code);
    const QVariant id = w.value(QStringLiteral("IDCREDDEB"));
    if (!w.sql().exists(QStringLiteral("SELECT 1 FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {id}))
        w.refuse(QStringLiteral("Il soggetto dell'ufficio non esiste."));
    // The pair of subject and office number leaves out the row being updated, which may keep its
    // own code. The subject and name of the row found go into the message.
    QSqlQuery q = w.sql().query(QStringLiteral("SELECT u.IDCREDDEB, u.NOME FROM CIUFFICIIPA u WHERE u.CODUFFIPA = ? "
                                               "AND NOT (u.IDCREDDEB = ? AND u.NUMUFFIPA = ?)"),
                                {code, id, w.value(QStringLiteral("NUMUFFIPA"))});
    if (q.next())
        w.refuse(QStringLiteral("Il Codice IPA %1 è già assegnato all'ufficio %2 del soggetto n. %3.")
                     .arg(code, q.value(1).toString(), q.value(0).toString()));
}

void CheckPaymentType(EntityWrite& w) {
    const QVariant id = w.value(QStringLiteral("IDTIPOPAG"));
    if (w.op() == EntityOp::Delete) {
        RefuseWhenUsed(w, QStringLiteral("CFANAGRCREDTIPIPAG"), QStringLiteral("IDTIPOPAG"), id,
                       QStringLiteral("Il tipo di pagamento è usato da modalità di pagamento dei creditori: "
                                      "non è possibile cancellarlo."));
        return;
    }
    const QString kind = Upper(w.value(QStringLiteral("CODENTEPAG")));
    // A blank kind is refused here as well, unless the table of kinds had a blank entry.
    if (!w.sql().exists(QStringLiteral("SELECT 1 FROM CFENTIPAGAMENTO WHERE CODENTEPAG = ?"), {kind}))
        w.refuse(QStringLiteral("Dati obbligatori non inseriti o errati."));
    w.set(QStringLiteral("CODENTEPAG"), kind);
    // The join compares the stored kind with the new one. A type in use can still be renamed,
    // since its kind is then equal and no row is found; changing the kind would leave payment
    // methods filled in for the old one.
    if (w.op() == EntityOp::Update &&
        w.sql().exists(QStringLiteral("SELECT 1 FROM CFANAGRCREDTIPIPAG m JOIN CFTIPIPAGAMENTO t ON t.IDTIPOPAG = m.IDTIPOPAG "
                                      "WHERE m.IDTIPOPAG = ? AND t.CODENTEPAG <> ?"),
                       {id, kind}))
        w.refuse(QStringLiteral("Il tipo di pagamento è usato da modalità di pagamento dei creditori: "
                                "non è possibile cambiarne il tipo dati."));
}

void CheckRegion(EntityWrite& w) {
    const QVariant id = w.value(QStringLiteral("IDRREGIONE"));
    if (w.op() == EntityOp::Delete) {
        RefuseWhenUsed(w, QStringLiteral("CPPROVINCIA"), QStringLiteral("IDRREGIONE"), id,
                       QStringLiteral("La regione ha delle province: non è possibile cancellarla."));
        return;
    }
    // Overwrites whatever nation the call carried: regions exist for Italy only.
    w.set(QStringLiteral("IDRNAZIONE"), NationItaly);
    w.set(QStringLiteral("INDAUTONOMA"), Upper(w.value(QStringLiteral("INDAUTONOMA"))) == S ? S : N);
}

void CheckProvince(EntityWrite& w) {
    const QVariant id = w.value(QStringLiteral("IDRPROVINCIA"));
    if (w.op() == EntityOp::Delete) {
        RefuseWhenUsed(w, QStringLiteral("CPCITTA"), QStringLiteral("IDRPROVINCIA"), id,
                       QStringLiteral("La provincia ha dei comuni: non è possibile cancellarla."));
        return;
    }
    if (!w.sql().exists(QStringLiteral("SELECT 1 FROM CPREGIONE WHERE IDRREGIONE = ?"), {w.value(QStringLiteral("IDRREGIONE"))}))
        w.refuse(QStringLiteral("Campi obbligatori non inseriti o errati: la regione non esiste."));
    w.set(QStringLiteral("DESSIGLAPROV"), Upper(w.value(QStringLiteral("DESSIGLAPROV"))));
    DefaultFlag(w, QStringLiteral("INDATTIVO"), S);
    // Read again after it was written back above, so the comparison uses the same capitals that
    // are stored.
    const QString abbr = Upper(w.value(QStringLiteral("DESSIGLAPROV")));
    // A new province has no key yet, and in SQL a comparison with null is never true, so the query
    // would find no duplicate. The 0 stands in as a key no province is expected to have; on an
    // update the province's own row is left out.
    if (w.sql().exists(QStringLiteral("SELECT 1 FROM CPPROVINCIA WHERE DESSIGLAPROV = ? AND IDRPROVINCIA <> ?"),
                       {abbr, id.isNull() ? QVariant(qint64(0)) : id}))
        w.refuse(QStringLiteral("Esiste già una provincia con la sigla %1.").arg(abbr));
}

void CheckCity(EntityWrite& w) {
    const QVariant id = w.value(QStringLiteral("IDRCITTA"));
    if (w.op() == EntityOp::Delete) {
        // A town can be used as birthplace or as residence, and either use blocks the deletion.
        for (const char* col : {"IDRCITTANAS", "IDRCITTARES"})
            RefuseWhenUsed(w, QStringLiteral("CFANAGRCREDDEB"), QString::fromLatin1(col), id,
                           QStringLiteral("Il comune è indicato nel registro dei creditori e debitori: "
                                          "non è possibile cancellarlo."));
        RefuseWhenUsed(w, QStringLiteral("CPAGENZIA"), QStringLiteral("IDRCITTA"), id,
                       QStringLiteral("Il comune è indicato in un'agenzia bancaria: non è possibile cancellarlo."));
        return;
    }
    const QString foreign = Upper(w.value(QStringLiteral("INDESTERO"))) == S ? S : N;
    w.set(QStringLiteral("INDESTERO"), foreign);
    DefaultFlag(w, QStringLiteral("INDATTIVO"), S);
    if (foreign == N) {
        // A key of 0 counts as no province, through KeyOrNull.
        if (KeyOrNull(w.value(QStringLiteral("IDRPROVINCIA"))).isNull())
            w.refuse(QStringLiteral("Campi obbligatori non inseriti o errati: un comune italiano richiede la provincia."));
        // An Italian town always gets nation 1. A town in San Marino (144) therefore has to be
        // entered as foreign, although the banks there carry Italian coordinates.
        w.set(QStringLiteral("IDRNAZIONE"), NationItaly);
        w.set(QStringLiteral("CODBELFIORE"), Upper(w.value(QStringLiteral("CODBELFIORE"))));
    } else {
        const QVariant nation = KeyOrNull(w.value(QStringLiteral("IDRNAZIONE")));
        // Italy is refused as the nation of a foreign place, so INDESTERO and IDRNAZIONE cannot
        // contradict each other.
        if (nation.isNull() || nation.toLongLong() == NationItaly)
            w.refuse(QStringLiteral("Campi obbligatori non inseriti o errati: una località estera richiede la nazione."));
        // Province, ISTAT code and cadastral code describe Italian towns; they are emptied so that
        // a town changed to foreign does not keep them.
        w.set(QStringLiteral("IDRPROVINCIA"), QVariant());
        w.set(QStringLiteral("CODISTATCITTA"), QVariant());
        w.set(QStringLiteral("CODBELFIORE"), QVariant());
    }
    w.set(QStringLiteral("CODCAP"), Upper(w.value(QStringLiteral("CODCAP"))));
    const QString cap = Upper(w.value(QStringLiteral("CODCAP")));
    // The postcode is optional, and a foreign one is stored in capitals without a check on its
    // form.
    if (foreign == N && !cap.isEmpty() && !IsItalianPostcode(cap))
        w.refuse(QStringLiteral("Il CAP di un comune italiano deve essere di 5 cifre."));
}

void CheckNation(EntityWrite& w) {
    const QVariant id = w.value(QStringLiteral("IDRNAZIONE"));
    // Only the deletion is checked, so rules for new or changed nations do not belong here.
    if (w.op() != EntityOp::Delete) return;
    // The code refers to these two rows by fixed keys, among others in HasItalianCoordinates, so
    // they have to stay even when no other row uses them.
    if (id.toLongLong() == NationItaly || id.toLongLong() == NationSanMarino)
        w.refuse(QStringLiteral("Le nazioni Italia e San Marino non possono essere cancellate."));
    RefuseWhenUsed(w, QStringLiteral("CPCITTA"), QStringLiteral("IDRNAZIONE"), id,
                   QStringLiteral("La nazione ha delle località: non è possibile cancellarla."));
    RefuseWhenUsed(w, QStringLiteral("CPBANCA"), QStringLiteral("IDRNAZIONE"), id,
                   QStringLiteral("La nazione è indicata in una banca: non è possibile cancellarla."));
    // A subject can name a nation in two columns, its own and that of its fiscal code, and either
    // blocks the deletion.
    for (const char* col : {"IDRNAZIONE", "IDRNAZIONEFISC"})
        RefuseWhenUsed(w, QStringLiteral("CFANAGRCREDDEB"), QString::fromLatin1(col), id,
                       QStringLiteral("La nazione è indicata nel registro dei creditori e debitori: "
                                      "non è possibile cancellarla."));
}

// Shared by insert and update, so a column added here enters both. DENOMINAZIONE, INDATTIVO and
// the role flags are missing on purpose of the rules above: CheckSubject sets them, and on an
// update it writes the display name with a statement of its own.
const QStringList kSubjectValues = {
    QStringLiteral("FLCREDDEB"), QStringLiteral("FLTIPOSOGG"), QStringLiteral("FLAVVPAG"), QStringLiteral("RAGSOC"),
    QStringLiteral("COGNOME"), QStringLiteral("NOME"), QStringLiteral("TELEFONO"), QStringLiteral("CELLULARE"),
    QStringLiteral("FAX"), QStringLiteral("EMAIL"), QStringLiteral("SESSO"), QStringLiteral("DTANAS"),
    QStringLiteral("IDRCITTANAS"), QStringLiteral("IDRNAZIONE"), QStringLiteral("INDIRIZZO"), QStringLiteral("IDRCITTARES"),
    QStringLiteral("CODFISC"), QStringLiteral("PARTIVA"), QStringLiteral("FLESTERO"), QStringLiteral("IDRNAZIONEFISC"),
    QStringLiteral("NOTE"), QStringLiteral("CODCAP"), QStringLiteral("INDLINGUA")};

} // namespace

// Ties each table to its column lists and its check. The checks are only handed over here and run
// later, when a row is written.
void DeclareEntities(Module& m) {
    m.entity(kPkGestServ, QStringLiteral("CFAnagrCredDeb"), QStringLiteral("CFANAGRCREDDEB"))
        .generatedKey()
        .ins(kSubjectValues)
        .upd(kSubjectValues)
        .check(CheckSubject);
    m.entity(kPkGestServ, QStringLiteral("cfQuietanzanti"), QStringLiteral("CFQUIETANZANTI"))
        .generatedKey()
        .ins({QStringLiteral("IDCREDDEB"), QStringLiteral("NUMPAG"), QStringLiteral("COGNOME"), QStringLiteral("NOME"),
              QStringLiteral("DTANAS"), QStringLiteral("SESSO"), QStringLiteral("IDRCITTA"), QStringLiteral("IDRNAZIONE"),
              QStringLiteral("CODFISC"), QStringLiteral("FLESTERO"), QStringLiteral("IDRCITTARES"), QStringLiteral("INDIRIZZO")})
        .check(CheckPayee)
        .guardedBy(QStringLiteral("CFANAGRCREDDEB")); // payees are changed while their subject is locked
    m.entity(kPkGestServ, QStringLiteral("CIUfficiIPA"), QStringLiteral("CIUFFICIIPA"))
        .generatedKey()
        .ins({QStringLiteral("IDCREDDEB"), QStringLiteral("CODUFFIPA"), QStringLiteral("NOME"), QStringLiteral("SEDE")})
        .check(CheckOffice);
    m.entity(kPkGestServ, QStringLiteral("CFTipiPagamento"), QStringLiteral("CFTIPIPAGAMENTO"))
        .generatedKey()
        .ins({QStringLiteral("DESTIPOPAG"), QStringLiteral("CODENTEPAG")})
        .check(CheckPaymentType);
    // IDRNAZIONE is among the values a call carries, yet CheckRegion replaces it with Italy.
    m.entity(kPkGestServ, QStringLiteral("CPRegione"), QStringLiteral("CPREGIONE"))
        .generatedKey()
        .ins({QStringLiteral("IDRNAZIONE"), QStringLiteral("DESREGIONE"), QStringLiteral("INDAUTONOMA")})
        .check(CheckRegion);
    m.entity(kPkGestServ, QStringLiteral("CPProvincia"), QStringLiteral("CPPROVINCIA"))
        .generatedKey()
        .ins({QStringLiteral("IDRREGIONE"), QStringLiteral("DESPROVINCIA"), QStringLiteral("CODISTATPROV"),
              QStringLiteral("DESSIGLAPROV")})
        .check(CheckProvince);
    // The two lists hold the same nine columns, but CODCAP and INDATTIVO change places between
    // them, so one list cannot simply be used for both.
    m.entity(kPkGestServ, QStringLiteral("CPCitta"), QStringLiteral("CPCITTA"))
        .generatedKey()
        .ins({QStringLiteral("DESCITTA"), QStringLiteral("CODCAP"), QStringLiteral("INDATTIVO"), QStringLiteral("INDESTERO"),
              QStringLiteral("IDRPROVINCIA"), QStringLiteral("IDRCITTATRIB"), QStringLiteral("IDRNAZIONE"),
              QStringLiteral("CODISTATCITTA"), QStringLiteral("CODBELFIORE")})
        .upd({QStringLiteral("DESCITTA"), QStringLiteral("INDATTIVO"), QStringLiteral("CODCAP"), QStringLiteral("INDESTERO"),
              QStringLiteral("IDRPROVINCIA"), QStringLiteral("IDRCITTATRIB"), QStringLiteral("IDRNAZIONE"),
              QStringLiteral("CODISTATCITTA"), QStringLiteral("CODBELFIORE")})
        .check(CheckCity);
    // Insert and update of nations are written by hand (their calls carry three unused values); the
    // entity gives delete, lock and release.
    m.entity(kPkGestServ, QStringLiteral("CPNazione"), QStringLiteral("CPNAZIONE")).generatedKey().check(CheckNation);
}

} // namespace corvan::db::creditors
