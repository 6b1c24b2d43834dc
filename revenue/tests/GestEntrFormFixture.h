#pragma once
// The revenue form over a small year beside the demo's movements: revenue chapter 812/1 of the year;
// assessment 910001 (n° 71) of 300,00 on it with two details (200,00 and 100,00); assessment 910002
// (n° 72) without details, "Prenotato"; on 910001 collection order 910011 (n° 71) on its first detail,
// order 910012 (n° 72) cancelled, on its second, and order 910013 (n° 73), the year's last, on the
// first. Ids and numbers lie above the demo's. The form is opened as its open procedure opens it, on
// its own data modules, and shown.

#include "movements/tests/MovementFormHost.h"
#include "revenue/FrmGestEntr.h"
#include "revenue/data/DMGestEntrata.h"

namespace corvan::revenue::testing {

class GestEntrFormTest
    : public corvan::movements::testing::MovementFormHost<TFormGestEntr, TDMGestEntrata, TDMVwGestEntrata, &TFormGestEntr::ModeGrid> {
protected:
    static constexpr qint64 kChapter = 919201;
    static constexpr qint64 kAcc = 910001, kReserved = 910002;
    static constexpr qint64 kOrder = 910011, kCancelled = 910012, kLastOrder = 910013;

    void SetUp() override
    {
        MovementHost::SetUp();
        workingYear(kChapter, "E", 812, "3010200", 100000, 0, 0);
        head("CFACCERTAMENTI", "IDACC", kAcc, {{L("NUMACC"), 71}, {L("DTAACC"), date("02-01")}, {L("IMPINI"), qint64(30000)},
                                               {L("OGGETTO"), L("Canone dell'ente per la sala")}});
        detail("CFDETTACCERTAMENTI", {{L("IDACC"), kAcc}, {L("NUMDETTACC"), 1}, {L("IMPINI"), qint64(20000)}});
        detail("CFDETTACCERTAMENTI", {{L("IDACC"), kAcc}, {L("NUMDETTACC"), 2}, {L("IMPINI"), qint64(10000)}});
        head("CFACCERTAMENTI", "IDACC", kReserved, {{L("NUMACC"), 72}, {L("DTAACC"), date("02-02")}, {L("IMPINI"), qint64(5000)},
                                                    {L("OGGETTO"), L("Prenotazione di entrata")}});
        order(kOrder, 71, 1, {});
        order(kCancelled, 72, 2, {{L("DTAANN"), date("05-01")}, {L("MOTIVAZANN"), L("Errore")}});
        order(kLastOrder, 73, 1, {});
    }
    void TearDown() override
    {
        TFormGestEntr::SetAssessmentWizard({});
        TFormGestEntr::SetCollectionOrderWizard({});
        MovementFormHost::TearDown();
    }

    void head(const char* table, const char* key, qint64 id, QVariantHash values)
    {
        values.insert(L("IDCAPITOLO"), kChapter);
        headOf(table, key, id, values, "Riscossione di prova");
    }
    void order(qint64 id, int number, int numDettAcc, QVariantHash values)
    {
        values.insert(L("NUMREV"), number);
        values.insert(L("DTAREV"), date("04-01"));
        values.insert(L("IDACC"), kAcc);
        values.insert(L("IMPINI"), qint64(5000));
        values.insert(L("BOLLO"), L("N"));
        head("CFREVERSALI", "IDREV", id, values);
        detail("CFDETTREVERSALI", {{L("IDREV"), id}, {L("NUMDETTREV"), 1}, {L("IDACC"), kAcc}, {L("NUMDETTACC"), numDettAcc},
                                   {L("IMPINI"), qint64(5000)}});
    }

    TFormGestEntr* open(int mode, const QString& rights = L("111111"), bool fromOtherForm = false, const QString& eser = {},
                        const QString& num = {})
    {
        return openForm(L("Gestione Entrate"), mode, rights, fromOtherForm, eser, num);
    }
    // The values of `field` in the rows a grid shows.
    QStringList shown(controls::TCVwwDBGrid* grid, const char* field) const
    {
        QStringList values;
        TDataSet* d = grid->DataSource() ? grid->DataSource()->dataSet() : nullptr;
        const TField* f = d && d->active() ? d->findField(L(field)) : nullptr;
        if (!f)
            return values;
        d->fetchAll();
        for (int row = 0; row < d->fetchedRecordCount(); ++row)
            values << d->valueAt(row, f->index()).toString();
        return values;
    }
    // Another session of the body asks the lock of an assessment (page 0) or an order (page 1); its
    // diagnostic when refused, and the lock it took given back at once.
    QString otherSessionLocks(int page, qint64 id)
    {
        const qint64 other = body->openSession();
        const QString sid = QString::number(other), key = QString::number(id);
        db::CallResult r;
        if (page == 0) {
            const QString stamp = value(L("SELECT TMSLOCK FROM CFACCERTAMENTI WHERE IDACC = ?"), {id});
            r = call(L("pkGestEntrateAcc"), L("fnCFAccCFRevRlkDph"), {key, sid, stamp, L("?")});
            if (r.result >= 1)
                call(L("pkGestEntrateAcc"), L("fnCfAccCfRevRls"), {key, sid});
        } else {
            const QString stamp = value(L("SELECT TMSLOCK FROM CFREVERSALI WHERE IDREV = ?"), {id});
            r = call(L("pkGestEntrateRev"), L("fnCFRevCFAccRlkDph"), {key, sid, stamp, L("S"), L("?"), L("?")});
            if (r.result >= 1)
                call(L("pkGestEntrateRev"), L("fnCfRevCfAccRls"), {key, sid, L("S")});
        }
        return r.result >= 1 ? QString() : r.errDiag;
    }
};

} // namespace corvan::revenue::testing
