#pragma once
// The invoice form over the demo body's VAT tables: a creditor and a debtor of the demo, the purchase
// section "ACQ" and the sale section "VEN". The form is made as its open procedure makes it, on its
// own data modules, and shown; the dialogs it opens run through the form's seam, where a test writes
// the rows a dialog would write.

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/main/FrmDMMain.h"
#include "creditors/FramCredDeb.h"
#include "invoices/DMIva.h"
#include "invoices/DMVwGestFatture.h"
#include "invoices/FrmFatture.h"
#include "movements/tests/MovementHost.h"
#include "testing/DemoRows.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <functional>
#include <memory>

namespace corvan::invoices::testing
{

class FrmFattureTest : public corvan::movements::testing::MovementHost
{
protected:
    static QString L(const char* s) { return QString::fromUtf8(s); }
    using Dialog = TFormFatture::Dialog;

    void SetUp() override
    {
        MovementHost::SetUp();
        // the invoices of these tests are their own
        corvan::testing::ClearDemoInvoices(body->connection());
        creditor = value(L("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE FLCREDDEB IN ('C', 'E')"));
        debtor = value(L("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE FLCREDDEB IN ('D', 'E')"));
        main = std::make_unique<TDMMain>();
        main->WorkDate = today();
        DMMain = main.get();
        TFormFatture::SetDialogHook([this](Dialog which, QStringList& io) {
            opened << which;
            return onDialog ? onDialog(which, io) : 2;
        });
    }
    void TearDown() override
    {
        // a data set or a call that fails shows its error: none may, unless the test says so
        if (!errorsExpected) {
            for (const MsgRequest& b : boxes.boxes())
                EXPECT_NE(b.icon, int(IconError)) << b.text.toStdString();
        }
        closeForm();
        TFormFatture::SetDialogHook({});
        DMMain = nullptr;
        main.reset();
        MovementHost::TearDown();
    }

    static QString today() { return QDate::currentDate().toString(L("dd/MM/yyyy")); }
    static QString year() { return QString::number(QDate::currentDate().year()); }
    void exec(const QString& sql, const QVariantList& values = {})
    {
        db::SqlRunner(body->connection()).exec(sql, values);
    }
    void option(const char* name, const QString& v)
    {
        exec(L("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"), { L(name) });
        exec(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES (?, ?, 0, 1)"),
            { L(name), v });
    }

    // The form as its open procedure makes it, shown.
    TFormFatture* open(
        int kind, const QString& rights = L("111111"), bool showOne = false, const QString& id = {})
    {
        iva = std::make_unique<TDMIva>(&session);
        views = std::make_unique<TDMVwGestFatture>(&session);
        form = std::make_unique<TFormFatture>();
        form->Setup(iva.get(), views.get(), kind == 9 ? L("Fatture di Acquisto") : L("Fatture di Vendita"),
            L("ADMIN"), id, showOne, kind, rights);
        form->show();
        QApplication::processEvents();
        return form.get();
    }
    void closeForm()
    {
        form.reset();
        views.reset();
        iva.reset();
    }

    // A new invoice whose header is complete: number, date, the party of its side and its section.
    void newInvoice(const QString& number = L("F1"), bool section = true)
    {
        form->BtnInserimentoClick();
        ASSERT_EQ(form->Mode, L("INSERIMENTO"));
        form->EdtNumFat->SetText(number);
        form->EdtDataFat->SetText(today());
        form->FramCredDebFatt->EdtIdCredDeb->SetText(form->Purchases() ? creditor : debtor);
        if (section)
            form->EdtCodSez->SetText(form->Purchases() ? L("ACQ") : L("VEN"));
    }
    // The dialog of the rates writes one row of `taxable` at rate `rate` on the invoice.
    void rateDialogWrites(const QString& taxable, int rate = 22)
    {
        onDialog = [this, taxable, rate](Dialog which, QStringList& io) {
            if (which != Dialog::DettAliq)
                return 2;
            write("pkIVAFattAliqRit", "fnCIFattAliqTmpIns",
                { io.value(0), QString::number(rate), L("0"), taxable, QString(), QString(),
                    body->sessionText() });
            return 1;
        };
    }
    int workingRows(const QString& id)
    {
        int n = 0;
        for (const char* t : { "CIFATTALIQTMP", "CIDETTRITTMP", "CIFATTCIGCUPTMP" })
            n += value(L("SELECT COUNT(*) FROM %1 WHERE IDFATT = ?").arg(L(t)), { id.toLongLong() }).toInt();
        return n;
    }
    int locks(qint64 id)
    {
        return value(L("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CIFATTURE' AND CHIAVE = ?"),
            { QString::number(id) })
            .toInt();
    }

    // A stored invoice of the side ("A" purchase, "V" sale), 122,00; `values` over the defaults.
    void storedInvoice(qint64 id, const char* side, const QVariantHash& values = {})
    {
        const bool purchase = L(side) == QLatin1String("A");
        QVariantHash v { { L("IDFATT"), id }, { L("IDTIPDOC"), purchase ? 1 : 2 }, { L("FLACQVEN"), L(side) },
            { L("IDTIPIDICHIVA"), L("N") }, { L("IDCREDDEB"), (purchase ? creditor : debtor).toLongLong() },
            { L("NUMFAT"), (purchase ? L("F%1") : L("%1")).arg(id) },
            { L("DTAFAT"), QDate::currentDate().toString(Qt::ISODate) }, { L("IMPFATT"), qint64(12200) },
            { L("IMPRIT"), qint64(0) }, { L("FLESIGIB"), L("N") }, { L("FLSPESECALC"), L("N") },
            { L("FLNOTULA"), L("N") }, { L("IMPBOLLO"), qint64(0) }, { L("FLSPLIT"), L("N") },
            { L("CODDIVISA"), 0 }, { L("TMSLOCK"), L("T1") } };
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            v.insert(it.key(), it.value());
        insert(L("CIFATTURE"), v);
    }
    // The list's current row on the invoice, then its display.
    void showStored(qint64 id)
    {
        if (value(L("SELECT DTAREG FROM CIFATTURE WHERE IDFATT = ?"), { id }).isEmpty())
            form->DBLKEser->SetLookupValue(L("0"));
        form->BtnViewAll->setChecked(true);
        form->BtnViewAllClick();
        ASSERT_TRUE(iva->CIFatture->locate(L("IDFATT"), id)) << id;
        form->GridDblClick();
        ASSERT_EQ(form->Mode, L("RICERCA"));
    }
    // The texts of the boxes shown since the last look.
    QStringList texts()
    {
        QStringList out;
        for (const MsgRequest& b : boxes.boxes())
            out << b.text;
        boxes.clear();
        return out;
    }

    QString creditor, debtor;
    bool errorsExpected = false;
    QList<Dialog> opened;
    std::function<int(Dialog, QStringList&)> onDialog;
    std::unique_ptr<TDMMain> main;
    std::unique_ptr<TDMIva> iva;
    std::unique_ptr<TDMVwGestFatture> views;
    std::unique_ptr<TFormFatture> form;
};

} // namespace corvan::invoices::testing
