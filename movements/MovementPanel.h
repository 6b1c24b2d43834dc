#pragma once
// The rows and tabs that every movement page lays out alike (commitment, liquidation, payment order,
// assessment, collection order): the head's number, act, centre, chapter and amount rows, the budget
// bar's allocation and destination rows, the act/centre/manager and subject rows of a detail, the
// commands of a detail's rows, the cost-centre tabs; and the display of a movement's centre split.
// Each row is named by the page (its controls keep their own names); its caption is the same on both
// sides, or chosen by the side.

#include "movements/PagePairs.h"

#include "core/data/DataFwd.h"

#include <initializer_list>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace corvan::movements::panel {

// A control of the page that a row makes, and its object name.
template <class W>
struct Slot {
    W*& widget;
    const char* name;
};

enum class Side { Expenditure, Revenue };

// "Esercizio", "Numero", "Data"; and, hidden, the ids of the movement's act and chapter.
void NumberRows(page::Pairs& p, Slot<controls::TCVEdit> year, Slot<controls::TCVEdit> number, Slot<controls::TCVDBDateTime> date);
void HiddenIds(page::Pairs& p, Slot<controls::TCVEdit> actId, Slot<controls::TCVEdit> chapterId);
// "Atto" and "Oggetto".
void ActRows(page::Pairs& p, Slot<controls::TCVMemo> act, Slot<controls::TCVMemo> subject);
// "C.d.R." (by side: its German differs) and "Responsabile".
void CentreRows(page::Pairs& p, Side side, Slot<controls::TCVDBLookupCombo> centre, Slot<controls::TCVDBLookupCombo> manager);
// "Capitolo" and "Articolo"; the article's description after them, without a caption.
void ChapterRows(page::Pairs& p, Slot<controls::TCVEdit> chapter, Slot<controls::TCVEdit> article);
void ChapterRows(page::Pairs& p, Slot<controls::TCVEdit> chapter, Slot<controls::TCVEdit> article, Slot<QLabel> description);
// "Importo", and "Variazione" after it where the head shows its change.
void AmountRows(page::Pairs& p, Slot<controls::TCVCurrencyEdit> amount);
void AmountRows(page::Pairs& p, Slot<controls::TCVCurrencyEdit> amount, Slot<controls::TCVCurrencyEdit> change);

// The budget bar: the chapter's description and "U.E.B.", "Titolo"; "U.E.B. 118"; the chapter's
// "Stanziato", "Var. Aumento", "Var. Diminuzione", "Stanz. Attuale"; the chapter's destined totals.
void ClassificationRows(page::Pairs& p, Slot<QLabel> chapter, Slot<QLabel> ueb, Slot<QLabel> title);
void AllocationRows(page::Pairs& p, Slot<controls::TCVCurrencyEdit> allocated, Slot<controls::TCVCurrencyEdit> increases,
                    Slot<controls::TCVCurrencyEdit> decreases, Slot<controls::TCVCurrencyEdit> current);
void DestinedRows(page::Pairs& p, Slot<QLabel> chapter, Slot<QLabel> assessments, Slot<QLabel> collections, Slot<QLabel> commitments,
                  Slot<QLabel> payments);

// A detail's or variation's "Atto", "C.d.R." (by side: its German differs) and "Responsabile"; its creditor (expenditure) or
// debtor (revenue) by name and code.
void ActCentreManagerRows(page::Pairs& p, Side side, Slot<QLabel> act, Slot<QLabel> centre, Slot<QLabel> manager);
void SubjectRows(page::Pairs& p, Side side, Slot<QLabel> name, Slot<QLabel> code);
// The three commands of a tab of rows: "Inserimento", "Modifica", "Cancella", or of details
// ("... Imputazione"), variations ("... Variazione") or reversals ("... Storno").
enum class Rows { Plain, Details, Variations, Reversals };
void RowCommands(page::DetailTab& d, Rows rows, Slot<QPushButton> insert, Slot<QPushButton> update, Slot<QPushButton> remove);

// One tab of a cost-centre split: the caption of how it is split and its total, the command to
// change it (more commands go on `commands`), and the grid of the centres.
struct CentreTab {
    QWidget* page = nullptr;
    QLabel *split = nullptr, *total = nullptr;
    QPushButton* change = nullptr;
    controls::TCVwwDBGrid* grid = nullptr;
    QHBoxLayout* commands = nullptr;
};
CentreTab MakeCentreTab(QTabWidget* tabs, const char* name, const char* caption, TrFunction tr, const char* split, const char* total,
                        const char* change, const char* grid);

// Grid rows of an edit frame: a caption and its field over the three columns after it; a caption,
// the code typed and the combo that shows the code's description over the two last columns.
void WideRow(QGridLayout* g, int& row, QWidget* caption, QWidget* field, Qt::Alignment captionAlignment = Qt::AlignTop);
void CodeRow(QGridLayout* g, int& row, QWidget* caption, QWidget* code, QWidget* description);

// The centre split of a movement's detail shown: each list's total ("" without rows), whether it
// is split by "Percentuale" or "Importo", its tab's image (`image`, or 13 where the detail is not
// split); the tab of the centres shows the warning image 0 while one is not split.
struct CentreSplit {
    TDataSet* list;
    QLabel* total;
    QLabel* caption;
    QWidget* tab;
    int image;
};
void ShowCentreSplits(QWidget* centres, std::initializer_list<CentreSplit> splits);

} // namespace corvan::movements::panel
