#pragma once
// The test host of the print forms over the movements: the host of the movement dialogs with the
// budget's connection, the main module at the working date 20/06/2031, the program's report folders,
// the body's options as the prints read them and, for the prints that sign, the signatures' module.

#include "corvan_paths.h"
#include "budget/structure/DMTabBase.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "database/print/FirmeDatabase.h"
#include "movements/tests/MovementHost.h"
#include "print/DMFirme.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

namespace corvan::movements::testing {

class PrintHost : public MovementHost {
protected:
    static void SetUpTestSuite()
    {
        MovementHost::SetUpTestSuite();
        db::RegisterPrintDatabase();
    }
    void SetUp() override
    {
        MovementHost::SetUp();
        budget::SetBudgetConnection(&session, &proc);
        main = std::make_unique<TDMMain>();
        main->WorkDate = S("20/06/2031");
        DMMain = main.get();
        print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
        options = std::make_unique<TCVOraQuery>(&session, S("SELECT * FROM CFOPZIONI"));
        optionSource = std::make_unique<print::DataSetOptionSource>(options.get());
        print::SetPrintOptions(optionSource.get());
    }
    void TearDown() override
    {
        CommandDispatcher::instance().Clear();
        firme.reset();
        print::SetPrintOptions(nullptr);
        print::setProgramFolder({});
        DMMain = nullptr;
        main.reset();
        budget::SetBudgetConnection(nullptr, nullptr);
        MovementHost::TearDown();
    }
    // The body's option `name` (its German value `german`), read again by the prints.
    void setOption(const QString& name, const QString& value, const QString& german = QString())
    {
        db::SqlRunner sql(body->connection());
        const QVariant germanValue = german.isEmpty() ? QVariant() : QVariant(german);
        if (sql.scalar(S("SELECT COUNT(*) FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = UPPER(?)"), {name}).toInt() > 0)
            sql.exec(S("UPDATE CFOPZIONI SET OPZIONE = ?, OPZIONE__1 = ? WHERE UPPER(DESOPZIONE) = UPPER(?)"), {value, germanValue, name});
        else
            sql.exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, OPZIONE__1) VALUES (?, ?, ?)"), {name, value, germanValue});
        options->close();
        options->open();
    }
    // The signatures' module on the session, for the prints that sign.
    void useSignatures()
    {
        firme = std::make_unique<print::TDMFirme>();
        firme->SetSession(&session);
    }

    std::unique_ptr<TDMMain> main;
    std::unique_ptr<TCVOraQuery> options;
    std::unique_ptr<print::DataSetOptionSource> optionSource;
    std::unique_ptr<print::TDMFirme> firme;
};

} // namespace corvan::movements::testing
