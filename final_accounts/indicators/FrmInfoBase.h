#pragma once
// TFormInfoBase: the body's base quantities year by year (resident population, employees, property
// units, kilometres of roads and of lit roads), which the final account's tables, parameters and
// certificates read. A table form over CFINFOBASE: a year is modified under its lock, so that two
// users never overwrite each other's figures.

#include "core/table/FormTable.h"

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
namespace controls {
class TCVEdit;
}
}

namespace corvan::final_accounts {

class TFormInfoBase : public table::TFormTable {
    Q_OBJECT
public:
    TFormInfoBase(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);
    ~TFormInfoBase() override;

    // The menu's INFOBASE.
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Open();

    TCVOraQuery* CFInfoBase = nullptr;
    controls::TCVEdit *EdtEser = nullptr, *EdtPop = nullptr, *EdtDip = nullptr, *EdtUtaImm = nullptr, *EdtKm = nullptr, *EdtKmIll = nullptr;

protected:
    void retranslateUi() override;

private:
    void setTitles();
};

} // namespace corvan::final_accounts
