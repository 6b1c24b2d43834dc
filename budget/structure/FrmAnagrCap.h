#pragma once
// TFormAnagrCap: the chapter register, once for all years: side, chapter and article with their
// description, the debit and credit accounts of the economic chart and, for expenditure, the
// multi-year fund flag. One page per side; every write goes through PkContGEN under the row lock.

#include "core/table/FormTable.h"

namespace corvan::budget {

class TDMPEG;

class TFormAnagrCap : public table::TFormTable {
    Q_OBJECT
public:
    explicit TFormAnagrCap(QWidget* parent = nullptr);
    ~TFormAnagrCap() override;

    // menu: creates and frees its own data modules
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    // the chapters form: works on the caller's TDMPEG and leaves it open
    static void ShowFormPeg(TDMPEG* peg, const QString& caption, const QString& user, const QString& rights);
};

} // namespace corvan::budget
