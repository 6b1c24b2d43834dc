#pragma once
// TFormProgProget: the programmes of a year and the projects of each programme, one page each. The
// page in front decides what is written ("1" a programme, "0" a project) through PkContCap under the
// row lock; a new project belongs to the programme current on the programmes page. While a row is
// inserted or modified only its page's tab shows.

#include "core/table/FormTable.h"

class QComboBox;
class QLabel;
class QTabWidget;

namespace corvan::controls {
class TCVEdit;
class TCVMemo;
class TCVwwDBGrid;
}

namespace corvan {
class TCVOraQuery;
}

namespace corvan::budget {

class TDMPEG;

class TFormProgProget : public table::TFormTable {
    Q_OBJECT
public:
    explicit TFormProgProget(QWidget* parent = nullptr);
    ~TFormProgProget() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    // Opens programmes, projects and years; the programmes of the current year in front.
    void Open();

    // The programmes of that year only.
    void SetYear(const QString& year);
    // 0 programmes, 1 projects; another page only in "RICERCA".
    bool SetPage(int index);
    int Page() const;
    // The projects page follows the current programme.
    void ProgrammeChanged();
    void Stampa();
    // Cancella that always ends in "RICERCA", also after the page's last row.
    bool CancellaRiga();

    TDMPEG* PEG() const { return m_peg; }
    QTabWidget* PCProgProget = nullptr;
    QWidget *TSProgrammi = nullptr, *TSProgetti = nullptr;
    controls::TCVwwDBGrid *DBGridProgrammi = nullptr, *DbGridProgetti = nullptr;
    QComboBox* EdtEser = nullptr;
    controls::TCVEdit *EdtNumPgm = nullptr, *EdtNomPgm = nullptr, *EdtNumPgt = nullptr, *EdtNomPgt = nullptr, *DBIdPrgm = nullptr,
                      *DBIdPrgt = nullptr;
    controls::TCVMemo *MemoPgm = nullptr, *MemoPgt = nullptr;
    QLabel* DBNomPrg = nullptr;

    bool Trova() override;
    void Inserimento() override;

protected:
    void LoadRecord() override;
    void ClearEdits() override;
    QStringList KeyValues() const override;
    QStringList InsArgs() const override;
    QStringList UpdArgs() const override;
    void AfterInsert(const QStringList& args) override;
    void UpdateControls() override;
    void done(int result) override;

private:
    QString kind() const;
    TDataSet* pageData() const;
    controls::TCVwwDBGrid* pageGrid() const;

    TDMPEG* m_peg = nullptr;
    TCVOraQuery* m_years = nullptr;
};

} // namespace corvan::budget
