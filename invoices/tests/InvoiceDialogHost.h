#pragma once
// The test host of the invoice dialogs: the movement host's body and session with the invoice data
// module as the invoice form holds it, a new invoice whose working copies the server has loaded, its
// detail queries open on it, and the dialogs run through their driver.

#include "invoices/DMIva.h"
#include "movements/tests/MovementHost.h"
#include "testing/DemoRows.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>
#include <memory>

namespace corvan::invoices::testing {

class InvoiceDialogHost : public corvan::movements::testing::MovementHost {
protected:
    void SetUp() override
    {
        MovementHost::SetUp();
        // the invoices of these tests are their own
        corvan::testing::ClearDemoInvoices(body->connection());
        iva = std::make_unique<TDMIva>(&session);
    }
    void TearDown() override
    {
        forms::TAttributeDialog::SetDriver({});
        iva.reset();
        MovementHost::TearDown();
    }

    // Runs the next dialog through `act`; the result is the one it closed with (0 while open).
    template <class Dialog>
    void drive(std::function<void(Dialog&)> act)
    {
        forms::TAttributeDialog::SetDriver([act](forms::TAttributeDialog& d) {
            auto* dialog = qobject_cast<Dialog*>(&d);
            EXPECT_NE(dialog, nullptr);
            if (dialog)
                act(*dialog);
            return d.isVisible() ? 0 : d.result();
        });
    }

    db::CallResult rates(const char* fn, const QStringList& args) { return call(S("pkIVAFattAliqRit"), S(fn), args); }
    // A new invoice key with its working copies loaded, as the form's "Inserisci" makes it.
    QString newInvoice()
    {
        const db::CallResult r = rates("fnCIfattureNextVal", {body->sessionText(), S("?")});
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        const QString id = r.values.value(1);
        loadCopies(id);
        return id;
    }
    void loadCopies(const QString& id) { write("pkIVAFattAliqRit", "fnCaricaFattAliqRit", {QString(), id, body->sessionText()}); }
    // The invoice's detail queries on it, as the form's loading of the copies leaves them.
    void openRows(const QString& id)
    {
        for (TCVOraQuery* q : {iva->CIFattAliq, iva->CIRitenute, iva->CIFattCigCup, iva->CIDettArt}) {
            q->close();
            q->paramByName(S("IDFATT")).setValue(id.toLongLong());
            q->open();
        }
    }
    // A stored invoice of the side ("A" purchase, "V" sale) on the demo's document type and section,
    // for 122,00; `values` over the defaults.
    void storedInvoice(qint64 id, const char* side, const QVariantHash& values = {})
    {
        const bool purchase = S(side) == QLatin1String("A");
        QVariantHash v{{S("IDFATT"), id},          {S("IDTIPDOC"), purchase ? 1 : 2}, {S("FLACQVEN"), S(side)},
                       {S("IDSEZIVA"), purchase ? 1 : 2}, {S("IDTIPIDICHIVA"), S("N")},  {S("IDCREDDEB"), subject.toLongLong()},
                       {S("NUMFAT"), S("F%1").arg(id)}, {S("DTAFAT"), S("2026-03-01")},   {S("IMPFATT"), qint64(12200)},
                       {S("IMPRIT"), qint64(0)},        {S("FLESIGIB"), S("N")},          {S("FLSPESECALC"), S("N")},
                       {S("FLNOTULA"), S("N")},         {S("IMPBOLLO"), qint64(0)},       {S("FLSPLIT"), S("N")},
                       {S("CODDIVISA"), 0}};
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            v.insert(it.key(), it.value());
        insert(S("CIFATTURE"), v);
    }
    // CIFatture on the one invoice, as the form shows it.
    void showInvoice(qint64 id) { openOn(iva->CIFatture, "IDFATT", id); }

    // The rows of a working copy of the invoice as "key: columns" lines.
    QString rows(const QString& sql, const QString& id)
    {
        QSqlQuery q = db::SqlRunner(body->connection()).query(sql, {id.toLongLong()});
        QStringList out;
        while (q.next()) {
            QStringList line;
            for (int n = 0; n < q.record().count(); ++n)
                line << (q.value(n).isNull() ? S("-") : q.value(n).toString());
            out << line.join(S(" "));
        }
        return out.join(S("; "));
    }

    std::unique_ptr<TDMIva> iva;
};

} // namespace corvan::invoices::testing
