// The stored functions refuse by themselves what the forms refuse: each bad value with its message,
// and nothing written.

#include "database/creditors/tests/CreditorsDbFixture.h"

#include "database/engine/Sql.h"

namespace corvan::db::creditors::testing {
namespace {

// A subject's insert (fnCFAnagrCredDebIns) with one value changed.
QStringList SubjectArgs(int position, const QString& value) {
    // The list holds 25 values, counted from 0, and the cases below choose one by position: 2 is
    // the flag, 4 and 5 the surname and name, 9 the email, 11 the birth date, 13 the nation, 15
    // the city, 16 the fiscal code, 17 the VAT number, 21 the postcode. Position 23 is the session
    // and 24 is left null for the new id. Adding or moving a value here shifts the positions used
    // by the tests.
    QStringList a{QStringLiteral("C"), QStringLiteral("F"), QStringLiteral("N"), QString(), QStringLiteral("Rossi"),
                  QStringLiteral("Mario"), QString(), QString(), QString(), QStringLiteral("mario.rossi@esempio.it"),
                  QStringLiteral("M"), QStringLiteral("01/01/1980"), QString(), QString(), QStringLiteral("VIA ROMA 1"),
                  QStringLiteral("21008"), QStringLiteral("RSSMRA80A01H501U"), QStringLiteral("01234567897"),
                  QStringLiteral("N"), QString(), QString(), QStringLiteral("39100"), QString(), kSes, QString()};
    // The position must lie within the list, from 0 to 24, because indexing a QStringList does not
    // extend it.
    a[position] = value;
    return a;
}

// A nation's insert (fnCPNazioneIns) with its bank account length.
QStringList NationArgs(const QString& bbanLength) {
    // The bank account length is at position 11, the session at 12, and the null at 13 is where
    // the new id is read after the insert. The update test relies on this order.
    return {QStringLiteral("901"), QStringLiteral("PROVA"), QStringLiteral("Z901"), QString(), QStringLiteral("N"), QString(),
            QString(), QString(), QStringLiteral("PV"), QString(), QString(), bbanLength, kSes, QString()};
}

// An Italian city's insert (fnCPCittaIns).
QStringList CityArgs(const QString& cap, const QString& province, const QString& tributary = QString()) {
    // The postcode is at 1, the province at 4 and the tributary city at 5, null unless the caller
    // gives one. The name at 0 and the codes at 7 and 8 are fixed, so a test that inserts two
    // cities replaces them in the second. The new id is read from position 10.
    return {QStringLiteral("PROVALANDIA"), cap, QStringLiteral("S"), QStringLiteral("N"), province, tributary, QString(),
            QStringLiteral("999"), QStringLiteral("Z999"), kSes, QString()};
}

// One refused call: the function, its full arguments, the table whose rows are counted and the
// expected message.
struct BadValue {
    const char* name;
    const char* function;
    QStringList args;
    const char* table;
    // Empty when the exact wording is not checked; the loop then only requires that some message
    // came back.
    QString errDiag;
};

TEST_F(CreditorsDb, EachBadValueIsRefusedWithItsMessageAndNothingIsWritten) {
    // A QString keeps its own length, so the zero character sits inside a six-character surname
    // and does not end it.
    const QString nul = QStringLiteral("Ros") + QChar(0) + QStringLiteral("si");
    // A low surrogate without its high half is not valid Unicode text and has no UTF-8 encoding.
    const QString broken = QStringLiteral("Mar") + QChar(0xDC80) + QStringLiteral("io"); // an invalid UTF-8 byte
    // Each case departs from a good list in the value under test, so the message can be tied to
    // it. For the VAT number 0123456789 followed by its check digit, the digits in odd places add
    // up to 20 and the doubled ones, less 9 when above 9, to 23; the total of 43 needs a 7 to
    // reach 50, so the same number ending in 0 is refused.
    const BadValue cases[] = {
        {"flag", "fnCFAnagrCredDebIns", SubjectArgs(2, QStringLiteral("X")), "CFANAGRCREDDEB",
         QStringLiteral("Valore non ammesso per FLAVVPAG: 'X' (ammessi: S, N)")},
        {"vat_check_digit", "fnCFAnagrCredDebIns", SubjectArgs(17, QStringLiteral("01234567890")), "CFANAGRCREDDEB",
         QStringLiteral("La partita IVA non è valida: il codice di controllo non corrisponde.")},
        {"vat_length", "fnCFAnagrCredDebIns", SubjectArgs(17, QStringLiteral("0123456789")), "CFANAGRCREDDEB",
         QStringLiteral("La lunghezza della partita IVA non è corretta: la partita \n\rIVA dovrebbe essere lunga esattamente 11 caratteri.")},
        {"fiscal_code", "fnCFAnagrCredDebIns", SubjectArgs(16, QStringLiteral("RSSMRA80A01H501X")), "CFANAGRCREDDEB", QString()},
        {"postcode", "fnCFAnagrCredDebIns", SubjectArgs(21, QStringLiteral("3910")), "CFANAGRCREDDEB",
         QStringLiteral("Il CAP di un indirizzo italiano deve essere di 5 cifre.")},
        {"email", "fnCFAnagrCredDebIns", SubjectArgs(9, QStringLiteral("mario.rossi@")), "CFANAGRCREDDEB",
         QStringLiteral("Indirizzo di posta elettronica non valido per EMAIL: 'mario.rossi@'")},
        {"email_two_at", "fnCFAnagrCredDebIns", SubjectArgs(9, QStringLiteral("a@b@esempio.it")), "CFANAGRCREDDEB",
         QStringLiteral("Indirizzo di posta elettronica non valido per EMAIL: 'a@b@esempio.it'")},
        {"date_before_1900", "fnCFAnagrCredDebIns", SubjectArgs(11, QStringLiteral("01/01/1850")), "CFANAGRCREDDEB",
         QStringLiteral("Data fuori dall'intervallo ammesso per DTANAS: 01/01/1850 (dal 1900 al 2100)")},
        {"date_after_2100", "fnCFAnagrCredDebIns", SubjectArgs(11, QStringLiteral("01/01/2101")), "CFANAGRCREDDEB",
         QStringLiteral("Data fuori dall'intervallo ammesso per DTANAS: 01/01/2101 (dal 1900 al 2100)")},
        {"missing_city", "fnCFAnagrCredDebIns", SubjectArgs(15, QStringLiteral("999999")), "CFANAGRCREDDEB",
         QStringLiteral("Riferimento inesistente: IDRCITTARES 999999 non esiste in CPCITTA")},
        {"missing_nation", "fnCFAnagrCredDebIns", SubjectArgs(13, QStringLiteral("99999")), "CFANAGRCREDDEB",
         QStringLiteral("Riferimento inesistente: IDRNAZIONE 99999 non esiste in CPNAZIONE")},
        {"nul_byte", "fnCFAnagrCredDebIns", SubjectArgs(4, nul), "CFANAGRCREDDEB",
         QStringLiteral("Valore non valido per COGNOME: contiene caratteri nulli o non UTF-8")},
        {"invalid_utf8", "fnCFAnagrCredDebIns", SubjectArgs(5, broken), "CFANAGRCREDDEB",
         QStringLiteral("Valore non valido per NOME: contiene caratteri nulli o non UTF-8")},
        {"negative_length", "fnCPNazioneIns", NationArgs(QStringLiteral("-1")), "CPNAZIONE",
         QStringLiteral("Il valore di LUNGBBAN non può essere negativo: -1")},
        {"city_postcode", "fnCPCittaIns", CityArgs(QStringLiteral("ABCDE"), QStringLiteral("21")), "CPCITTA",
         QStringLiteral("Il CAP di un comune italiano deve essere di 5 cifre.")},
        {"missing_province", "fnCPCittaIns", CityArgs(QStringLiteral("39100"), QStringLiteral("99999")), "CPCITTA",
         QStringLiteral("Riferimento inesistente: IDRPROVINCIA 99999 non esiste in CPPROVINCIA")},
        {"missing_tributary_city", "fnCPCittaIns", CityArgs(QStringLiteral("39100"), QStringLiteral("21"), QStringLiteral("999999")),
         "CPCITTA", QStringLiteral("Riferimento inesistente: IDRCITTATRIB 999999 non esiste in CPCITTA")},
    };
    for (const BadValue& c : cases) {
        // Adds the case name to any failure, since every case runs through the same lines.
        SCOPED_TRACE(c.name);
        // A table name cannot be a bound parameter, so it is put into the text; it comes only from
        // the constants above.
        const QString count = QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(c.table));
        // Counted again for each case, so rows already in the table do not matter.
        const qint64 before = scalar(count).toLongLong();
        const CallResult r = call(QString::fromLatin1(c.function), c.args);
        EXPECT_EQ(r.result, 0);
        if (c.errDiag.isEmpty())
            EXPECT_FALSE(r.errDiag.isEmpty());
        else
            EXPECT_EQ(r.errDiag.toStdString(), c.errDiag.toStdString());
        // An equal count shows that the refused insert left no row behind.
        EXPECT_EQ(scalar(count).toLongLong(), before);
    }
    // The same subject with the good values goes in, and a flag in lower case is kept as its value.
    const CallResult ok = call(QStringLiteral("fnCFAnagrCredDebIns"), SubjectArgs(2, QStringLiteral("s")));
    // Stops here on failure, because the next query needs the id returned at position 24.
    ASSERT_EQ(ok.result, 1) << ok.errDiag.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT FLAVVPAG FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {ok.values.value(24).toLongLong()}).toString(),
              QStringLiteral("S"));
}

TEST_F(CreditorsDb, AnUpdateIsCheckedLikeAnInsert) {
    const CallResult ok = call(QStringLiteral("fnCPNazioneIns"), NationArgs(QStringLiteral("22")));
    ASSERT_EQ(ok.result, 1) << ok.errDiag.toStdString();
    const QString id = ok.values.value(13);
    QStringList upd{id};
    // The update takes the id first, then the insert's positions 0 to 11, then the session; mid(0,
    // 12) leaves out the insert's own session and id slot.
    upd << NationArgs(QStringLiteral("-5")).mid(0, 12) << kSes;
    // The row is locked before the update, so that the refusal comes from the length and not from
    // a missing lock.
    lock(QStringLiteral("CPNazione"), QStringLiteral("CPNAZIONE"), QStringLiteral("IDRNAZIONE"), id);
    const CallResult r = call(QStringLiteral("fnCPNazioneUpd"), upd);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errDiag.toStdString(), "Il valore di LUNGBBAN non può essere negativo: -5");
    // The 22 from the insert must still be there, not the refused -5.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LUNGBBAN FROM CPNAZIONE WHERE IDRNAZIONE = ?"), {id.toLongLong()}).toLongLong(), 22);
}

TEST_F(CreditorsDb, ARowThatAnotherNamesIsNotDeleted) {
    const CallResult a = call(QStringLiteral("fnCPCittaIns"), CityArgs(QStringLiteral("39100"), QStringLiteral("21")));
    ASSERT_EQ(a.result, 1) << a.errDiag.toStdString();
    const QString city = a.values.value(10);
    // The second city names the first as its tributary city, which creates the reference that must
    // block the deletion.
    QStringList second = CityArgs(QStringLiteral("39100"), QStringLiteral("21"), city);
    second[0] = QStringLiteral("FRAZIONE DI PROVALANDIA");
    second[7] = QStringLiteral("998");
    second[8] = QStringLiteral("Z998");
    const CallResult b = call(QStringLiteral("fnCPCittaIns"), second);
    ASSERT_EQ(b.result, 1) << b.errDiag.toStdString();
    // The lock call is given the row's current stamp, so it is read from the table just before.
    const QString stamp = scalar(QStringLiteral("SELECT TMSLOCK FROM CPCITTA WHERE IDRCITTA = ?"), {city.toLongLong()}).toString();
    // The lock must succeed first, otherwise the deletion could fail for a reason other than the
    // reference.
    ASSERT_EQ(call(QStringLiteral("fnCPCittaRLkDph"), {city, kSes, stamp, QString()}).result, 1);
    const CallResult del = call(QStringLiteral("fnCPCittaDel"), {city, kSes});
    EXPECT_EQ(del.result, 0);
    // The message gives the table and column holding the reference, here CPCITTA itself, as one
    // city points to another.
    EXPECT_EQ(del.errDiag.toStdString(), "Il record è indicato in CPCITTA (IDRCITTATRIB): non è possibile cancellarlo");
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CPCITTA WHERE IDRCITTA = ?"), {city.toLongLong()}).toLongLong(), 1);
}

} // namespace
} // namespace corvan::db::creditors::testing
