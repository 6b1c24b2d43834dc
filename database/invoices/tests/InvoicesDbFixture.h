/*
 * Wraps the stored functions of two packages in small helpers that tests combine into the life of
 * an invoice. The order matters: newKey, load, then the lines, then confirm, because lines go into
 * working copies that the confirmation turns into the invoice; saved() runs that whole path. Keys
 * travel as strings, and each helper hands its session on, so a test can act as either of two
 * sessions.
 */
#pragma once
// Invoices made as the invoice form makes them: a new key, the working copies loaded, VAT lines
// written into them and the confirmation with its 33 arguments; on the movement chain of the
// expenditure tests (commitment 101, liquidation 201, order 301 ...) and ROSSI's second session.

#include "database/expenditure/tests/MovementChainFixture.h"

#include <QMap>

namespace corvan::db::testing {

class InvoicesDb : public MovementChainDb {
protected:
    // Literals hold accented letters and symbols, so they are decoded as UTF-8.
    static QString S(const char* s) { return QString::fromUtf8(s); }

    CallResult rates(const char* function, QStringList args, qint64 session = 0)
    {
        return call(S("pkIVAFattAliqRit"), S(function), args, session);
    }
    CallResult invoices(const char* function, QStringList args, qint64 session = 0)
    {
        return call(S("pkIVAFatt"), S(function), args, session);
    }

    // The "?" marks an output, read back at the same position in the values: index 1 here.
    QString newKey(qint64 session = 0)
    {
        const CallResult r = rates("fnCIfattureNextVal", {kSes, S("?")}, session);
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.values.value(1);
    }
    CallResult load(const QString& id, qint64 session = 0) { return rates("fnCaricaFattAliqRit", {QString(), id, kSes}, session); }
    // `rate` is a code, not always a percentage: "104" is an exemption. With `tax` left empty the
    // function works it out, so 50,00 at 22 gives 11,00.
    CallResult rateLine(const QString& id, const char* rate, const char* taxable, const char* tax = "", qint64 session = 0)
    {
        return rates("fnCIFattAliqTmpIns", {id, S(rate), S("0"), S(taxable), S(tax), S("0"), kSes}, session);
    }

    // The confirmation's arguments by name, the form's defaults for a purchase invoice of section 1.
    static QStringList ConfirmNames()
    {
        // The order is the order of the function's parameters; a name moved here would shift every
        // value after it.
        return {S("IDFATT"),     S("IDFATTCRED"),  S("FLACQVEN"),  S("IDSEZIVA"),    S("IDTIPDOC"),   S("IDTIPIDICHIVA"), S("IDMODALITAPAG"),
                S("ESER"),       S("NUMPROT"),     S("NUMPROTGEN"), S("DTAREG"),     S("DTAPROTGEN"), S("IDCREDDEB"),     S("NUMFAT"),
                S("NUMFATBIS"),  S("DTAFAT"),      S("DTASCAD"),   S("FLESIGIB"),    S("NUMCDR"),     S("CODDIVISA"),     S("IMPFATT"),
                S("IMPRIT"),     S("NOTE"),        S("FLSPESECALC"), S("FLNOTULA"),  S("ANNOTAZ"),    S("IDREGFISC"),     S("CODUFFIPA"),
                S("IMPBOLLO"),   S("IDENTIFICATIVOSDI"), S("FLSPLIT"), S("SESSION"), S("OUT")};
    }
    QStringList confirmArgs(const QString& id, const QMap<QString, QString>& fields = {}) const
    {
        // The number is built from the key, so invoices saved without one of their own do not
        // clash.
        const QMap<QString, QString> defaults{{S("FLACQVEN"), S("A")},   {S("IDSEZIVA"), S("1")},       {S("IDTIPDOC"), S("1")},
                                              {S("IDTIPIDICHIVA"), S("N")}, {S("DTAREG"), S("10/03/2026")}, {S("IDCREDDEB"), subject},
                                              {S("NUMFAT"), S("F") + id},  {S("NUMFATBIS"), S(" ")},      {S("DTAFAT"), S("01/03/2026")},
                                              {S("FLESIGIB"), S("N")},     {S("CODDIVISA"), S("0")},      {S("IMPFATT"), S("0")},
                                              {S("IMPRIT"), S("0")},       {S("FLSPESECALC"), S("N")},    {S("FLNOTULA"), S("N")},
                                              {S("IMPBOLLO"), S("0")},     {S("FLSPLIT"), S("N")},        {S("SESSION"), kSes},
                                              {S("OUT"), S("?")}};
        QStringList args;
        // A given field wins even when empty, then the key, then the default; a name with none of
        // these goes out as an empty string. A misspelt name in `fields` is ignored without
        // notice.
        for (const QString& name : ConfirmNames())
            args << (fields.contains(name) ? fields.value(name) : name == QLatin1String("IDFATT") ? id : defaults.value(name));
        return args;
    }
    CallResult confirm(const QString& id, QMap<QString, QString> fields = {}, qint64 session = 0)
    {
        return rates("fnConfermaFatt", confirmArgs(id, fields), session);
    }
    // A new invoice with one VAT line, confirmed; its key.
    QString saved(QMap<QString, QString> fields = {}, const char* taxable = "100,00", qint64 session = 0)
    {
        // A null `taxable` saves an invoice without VAT lines. The key is returned even when a
        // step failed, as the checks do not stop the test.
        const QString id = newKey(session);
        EXPECT_EQ(load(id, session).result, 1);
        if (taxable)
            EXPECT_EQ(rateLine(id, "22", taxable, "", session).result, 1);
        const CallResult r = confirm(id, fields, session);
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return id;
    }
    CallResult lockInvoice(const QString& id, qint64 session = 0)
    {
        // The stamp is read from the row just before the call, so the lock is asked for with the
        // current one.
        return invoices("fnCIFattureRLkDph", {id, kSes, value(S("SELECT TMSLOCK FROM CIFATTURE WHERE IDFATT = ?"), {id}), S("?")}, session);
    }
    // "protocol:number" of a section's invoices of a year, in protocol order.
    QString protocols(int section, int year = 2026)
    {
        QSqlQuery q = SqlRunner(body->connection())
                          .query(S("SELECT NUMPROT, NUMFAT FROM CIFATTURE WHERE IDSEZIVA = ? AND ESER = ? ORDER BY NUMPROT, NUMFAT"), {section, year});
        // No invoices give an empty string; two give for example "1:F10 2:F11".
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + S(":") + q.value(1).toString();
        return out.join(S(" "));
    }
    qint64 count(const QString& sql, const QVariantList& values = {}) { return SqlRunner(body->connection()).scalar(sql, values).toLongLong(); }
};

} // namespace corvan::db::testing
