#pragma once
// TFormAnagrCap: the chapter register, once for all years: side, chapter and article with their
// description, the debit and credit accounts of the economic chart and, for expenditure, the
// multi-year fund flag. One page per side; every write goes through PkContGEN under the row lock.

#include "core/table/FormTable.h"

class QCheckBox;
class QLabel;
class QTabWidget;

namespace corvan::controls {
class TCVEdit;
class TCVwwDBGrid;
}

namespace corvan {
class TCVOraQuery;
class TDataSource;
}

namespace corvan::budget {

class TDMPEG;
class TDMTabBase;

class TFormAnagrCap : public table::TFormTable {
    Q_OBJECT
public:
    // Without a data module of the caller's the form creates its own and frees it.
    explicit TFormAnagrCap(TDMPEG* peg = nullptr, QWidget* parent = nullptr);
    ~TFormAnagrCap() override;

    // menu: creates and frees its own data modules
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    // the chapters form: works on the caller's TDMPEG and leaves it open
    static void ShowFormPeg(TDMPEG* peg, const QString& caption, const QString& user, const QString& rights);
    // Opens the register and the chart of accounts, the revenue page in front.
    void Open();

    // "E" on the revenue page, "S" on the expenditure page.
    QString Side() const;
    // Another page only in "RICERCA"; false when refused.
    bool SetPage(int index);
    // The account look-up of the active page ("Mastro Dare" or "Mastro Avere").
    bool LookUpAccount(bool debit);
    void Stampa();

    struct Page {
        QWidget* page = nullptr;
        controls::TCVwwDBGrid* grid = nullptr;
        controls::TCVEdit *cap = nullptr, *art = nullptr, *des = nullptr, *ledgerDebit = nullptr, *accountDebit = nullptr,
                          *ledgerCredit = nullptr, *accountCredit = nullptr;
        QLabel *desDebit = nullptr, *desCredit = nullptr;
        QPushButton *linkDebit = nullptr, *linkCredit = nullptr;
        QCheckBox* fund = nullptr; // expenditure only
        TCVOraQuery* data = nullptr;
        TDataSource* source = nullptr;
    };
    const Page& ActivePage() const;
    Page PageE, PageS;
    QTabWidget* PCAnagCap = nullptr;
    TDMPEG* PEG() const { return m_peg; }

    bool Trova() override;
    void Inserimento() override;
    // "Esci": in "MODIFICA" only after the user's Si (the lock is then released whatever happens).
    bool Esci();

protected:
    void LoadRecord() override;
    void ClearEdits() override;
    bool OwnChecks() override;
    QStringList KeyValues() const override;
    QStringList InsArgs() const override;
    QStringList UpdArgs() const override;
    void AfterInsert(const QStringList& args) override;
    void LockRefused() override;
    void UpdateControls() override;
    void done(int result) override;

private:
    Page buildPage(const char* side, const char* caption);
    QStringList values() const;

    TDMPEG* m_peg = nullptr;
    bool m_ownPeg = false;
    TDMTabBase* m_tabBase = nullptr;
    QString m_chartSql;
};

} // namespace corvan::budget
