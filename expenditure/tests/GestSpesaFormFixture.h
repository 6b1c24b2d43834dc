#pragma once
// The expenditure form over a small year beside the demo movements: chapter 12/1 with appropriation 1000,00, increases 200,00
// and decreases 50,00; commitment 701 of 300,00 on it with two details; liquidation 701 of 100,00
// on the first detail; payment order 701 of 100,00 with a withholding of 30,00, payment order 702
// cancelled and payment order 703 that replaces it. The form is opened as its open procedure opens it, on its own
// data modules, and shown.

#include "expenditure/FrmGestSpesa.h"
#include "expenditure/data/DMGestSpese.h"
#include "movements/tests/MovementFormHost.h"

namespace corvan::expenditure::testing {

class GestSpesaFormTest
    : public corvan::movements::testing::MovementFormHost<TFormGestSpesa, TDMGestSpese, TDMVwGestSpese, &TFormGestSpesa::CurrentGrid> {
protected:
    static constexpr qint64 kChapter = 9101;

    void SetUp() override
    {
        MovementHost::SetUp();
        workingYear(kChapter, "S", 12, "1010203", 100000, 20000, 5000);
        head("CFIMPEGNI", "IDIMP", 101, {{L("NUMIMP"), 701}, {L("DTAIMP"), date("02-01")}, {L("IMPINI"), qint64(30000)}});
        detail("CFDETTIMPEGNI", {{L("IDIMP"), 101}, {L("NUMDETTIMP"), 1}, {L("IMPINI"), qint64(20000)}});
        detail("CFDETTIMPEGNI", {{L("IDIMP"), 101}, {L("NUMDETTIMP"), 2}, {L("IMPINI"), qint64(10000)}});
        head("CFLIQUIDAZIONI", "IDLIQ", 201, {{L("NUMLIQ"), 701}, {L("DTALIQ"), date("03-01")}, {L("IDIMP"), 101}, {L("IMPINI"), qint64(10000)}});
        detail("CFDETTLIQUIDAZIONI", {{L("IDLIQ"), 201}, {L("NUMDETTLIQ"), 1}, {L("IDIMP"), 101}, {L("NUMDETTIMP"), 1}, {L("IMPINI"), qint64(10000)}});
        order(301, 701, {});
        order(302, 702, {{L("DTAANN"), date("05-01")}, {L("MOTIVAZANN"), L("Errore")}});
        order(303, 703, {{L("IDMANDSOST"), 302}});
        exec(L("INSERT INTO CFTIPIRITENUTE (IDTIPORIT, CODTIPORIT, DESTIPORIT, TMSLOCK) VALUES (1, 'RA', 'Ritenuta d''acconto', 'T1')"));
        exec(L("INSERT INTO CFDETTRIT (IDMAND, NUMDETTMAND, IDTIPORIT, IMPORTO, IMPRIT, TMSLOCK) VALUES (301, 1, 1, 10000, 3000, 'R1')"));
    }

    void head(const char* table, const char* key, qint64 id, QVariantHash values)
    {
        // a liquidation stands on its commitment's chapter
        if (QLatin1String(table) != QLatin1String("CFLIQUIDAZIONI"))
            values.insert(L("IDCAPITOLO"), kChapter);
        headOf(table, key, id, values, "Fornitura di prova");
    }
    void order(qint64 id, int number, QVariantHash values)
    {
        values.insert(L("NUMMAND"), number);
        values.insert(L("DTAMAND"), date("04-01"));
        values.insert(L("IDLIQ"), 201);
        values.insert(L("IDIMP"), 101);
        values.insert(L("IMPINI"), qint64(10000));
        head("CFMANDATI", "IDMAND", id, values);
        detail("CFDETTMANDATI", {{L("IDMAND"), id}, {L("NUMDETTMAND"), 1}, {L("IDLIQ"), 201}, {L("NUMDETTLIQ"), 1}, {L("IDIMP"), 101},
                                 {L("NUMDETTIMP"), 1}, {L("IMPINI"), qint64(10000)}});
    }

    TFormGestSpesa* open(int function, const QString& rights = L("1111111111"), bool fromInvoice = false, const QString& eser = {},
                         const QString& num = {})
    {
        return openForm(L("Gestione Spese"), function, rights, fromInvoice, eser, num);
    }
    int rows(controls::TCVwwDBGrid* grid) const { return grid->model() ? grid->model()->rowCount() : -1; }
    // Another session of the body asks the lock of a commitment; its diagnostic when refused.
    QString otherSessionLocks(qint64 idImp)
    {
        const qint64 other = body->openSession();
        const QString stamp = value(L("SELECT TMSLOCK FROM CFIMPEGNI WHERE IDIMP = ?"), {idImp});
        const db::CallResult r = call(L("pkGestSpeseImp"), L("fnCFImpCFLiqCfMandRlkDph"), {QString::number(idImp), QString::number(other), stamp, L("?")});
        return r.result >= 1 ? QString() : r.errDiag;
    }
};

} // namespace corvan::expenditure::testing
