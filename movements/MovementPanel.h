#pragma once
// The rows and tabs that every movement page lays out alike (commitment, liquidation, payment order,
// assessment, collection order): the head's number, act, centre, chapter and amount rows, the budget
// bar's allocation and destination rows, the act/centre/manager and subject rows of a detail, the
// commands of a detail's rows, the cost-centre tabs; and the display of a movement's centre split.
// Each row is named by the page (its controls keep their own names); its caption is the same on both
// sides, or chosen by the side.

#include "movements/PagePairs.h"

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

#include <initializer_list>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolBox;
class QVBoxLayout;
class QWidget;

namespace corvan::movements {
struct ChapterPosition;
}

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

// The budget bar: the chapter's description, "U.E.B.", "Titolo" and the side's levels of the
// chapter's classification (expenditure "Funzione", "Servizio", "Intervento", "Voce Econ.";
// revenue "Categoria", "Risorsa", "Voce Econ."); the chapter's harmonised classification ("U.E.B. 118"
// and expenditure's "Missione", "Programma", "Titolo", "Macroaggr" or revenue's "Titolo", "Tipologia",
// "Categoria"), its financial plan ("cod. P. Fin." where it is not a command) and, after the plan, its
// description, the side's flags (expenditure "Coperto da F.P.V.", "F.P.V."; revenue "Ricorrenza") and
// "Assestato di Cassa"; the chapter's "Stanziato", "Var. Aumento", "Var. Diminuzione", "Stanz.
// Attuale"; the chapter's destined totals.
void ClassificationRows(page::Pairs& p, Side side, Slot<QLabel> chapter, Slot<QLabel> ueb, Slot<QLabel> title,
                        std::initializer_list<Slot<QLabel>> levels);
void HarmonisedRows(page::Pairs& p, Side side, std::initializer_list<Slot<QLabel>> levels);
void PlanRow(page::Pairs& p, Slot<QLabel> plan);
void HarmonisedTail(page::Pairs& p, Side side, Slot<QLabel> planDescription, std::initializer_list<Slot<QLabel>> flags,
                    Slot<controls::TCVCurrencyEdit> cash);
void AllocationRows(page::Pairs& p, Slot<controls::TCVCurrencyEdit> allocated, Slot<controls::TCVCurrencyEdit> increases,
                    Slot<controls::TCVCurrencyEdit> decreases, Slot<controls::TCVCurrencyEdit> current);
void DestinedRows(page::Pairs& p, Slot<QLabel> chapter, Slot<QLabel> assessments, Slot<QLabel> collections, Slot<QLabel> commitments,
                  Slot<QLabel> payments);

// A detail's or variation's "Atto", "C.d.R." (by side: its German differs) and "Responsabile"; its creditor
// (expenditure) or debtor (revenue) by name and code.
void ActCentreManagerRows(page::Pairs& p, Side side, Slot<QLabel> act, Slot<QLabel> centre, Slot<QLabel> manager);
void SubjectRows(page::Pairs& p, Side side, Slot<QLabel> name, Slot<QLabel> code);
// The three commands of a tab of rows: "Inserimento", "Modifica", "Cancella", or of details
// ("... Imputazione"), variations ("... Variazione") or reversals ("... Storno").
enum class Rows { Plain, Details, Variations, Reversals };
void RowCommands(page::DetailTab& d, Rows rows, Slot<QPushButton> insert, Slot<QPushButton> update, Slot<QPushButton> remove);

// The frame of a movement page: its head group beside the budget bar, over the tree of its
// creditors or debtors beside its tabs of details.
class PageFrame {
public:
    explicit PageFrame(QWidget* page);
    // The head group, wide, first in the upper row.
    QGroupBox* head(const char* name);
    QHBoxLayout* upper() const { return m_upper; }
    // The budget bar beside the head, and one panel of it laid out as a column of pairs.
    QToolBox* budgetBar(const char* name);
    page::Pairs budgetPanel(const char* name, const char* caption, TrFunction tr, QWidget** panel = nullptr);
    // The lower row: the tree and the tabs of details, which the page fills before close().
    void lower(Slot<controls::TCVDBTreeView> tree, Slot<QTabWidget> tabs);
    // With `roomForNames` the tree takes two parts of the width to the tabs' three.
    void close(bool roomForNames);

private:
    QWidget* m_page;
    QVBoxLayout* m_layout;
    QHBoxLayout* m_upper;
    QToolBox* m_bar = nullptr;
    QSplitter* m_lower = nullptr;
    QWidget *m_tree = nullptr, *m_tabs = nullptr;
};

// The head of a tab of detail rows: its page, the label shown while it has none (caption in the
// page's tr) and the group of the row's values, whose pairs it gives.
page::Pairs& DetailHead(page::DetailTab& d, QWidget*& tab, Slot<QLabel> empty, const char* emptyCaption, Slot<QGroupBox> group);
page::Pairs& DetailHead(page::DetailTab& d, QWidget*& tab, Slot<QGroupBox> group);

// The invoices tab of a movement (page::MakeInvoiceTab) into the page's controls; the page may add
// commands of its own on its `buttons`.
page::InvoiceTab InvoiceTab(QTabWidget* tabs, const char* movement, QWidget*& page, QLabel*& title, QLabel*& empty,
                            controls::TCVwwDBGrid*& invoices, controls::TCVwwDBGrid*& notes, QLabel*& total, QPushButton*& insert,
                            QPushButton*& update, QPushButton*& remove);

// The head's centre and manager combos over the shared centres and managers of the general module.
void BindCentreCombos(controls::TCVDBLookupCombo* centre, controls::TCVDBLookupCombo* manager);

// The "Centro di Costo" panel of the budget bar: the centre's allocation, what the side took on it
// ("Totale Impegnato" or "Totale Accertato") and what is left.
QWidget* CostCentrePanel(PageFrame& frame, Side side, Slot<QLabel> allocated, Slot<QLabel> taken, Slot<QLabel> available);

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

// The controls of a movement's head that every side shows alike.
struct HeadControls {
    controls::TCVEdit *year, *number, *actId, *chapterId;
    controls::TCVDBDateTime* date;
    controls::TCVMemo *act, *subject;
    controls::TCVDBLookupCombo *centre, *manager;
    controls::TCVEdit *chapter, *article;
    controls::TCVCurrencyEdit* amount;
};
// The head's current row into them (everything empty without one): ESER, the number and date
// fields given, IDATTO, IDCAPITOLO, DESESTESA, OGGETTO, NUMCDR, CODRESP, CAP, ART, IMPINI. Gives
// the row's TMSLOCK, the stamp its locks are asked with.
QString ShowHead(TDataSet* head, const char* numberField, const char* dateField, const HeadControls& c);

// The shared list of the chapter's destinations of use (TDMGestGenerale::VwFrmCfDestUso) follows
// the chapter shown, for the dialogs that read it; an empty chapter leaves it as it is.
void FollowChapterDestinations(const QString& idCapitolo);

// The chapter's allocation, its changes, its current allocation and what the movements took on it.
void ShowAllocation(const ChapterPosition& p, controls::TCVCurrencyEdit* allocated, controls::TCVCurrencyEdit* increases,
                    controls::TCVCurrencyEdit* decreases, controls::TCVCurrencyEdit* current, controls::TCVCurrencyEdit* taken);

// The invoices tab of a movement's detail: shown while the movement has details; its grid and title
// while the detail has invoices, the empty label otherwise; the total linked (IMPFIN).
struct InvoiceView {
    QTabWidget* tabs;
    QWidget* tab;
    controls::TCVwwDBGrid* grid;
    QLabel *title, *empty, *total;
};
void ShowInvoices(const InvoiceView& v, TDataSet* details, TDataSet* invoices);

// A tab of detail rows shows the group of the current row's values, or its empty label without one;
// whether there is a row.
bool ShowRowGroup(QGroupBox* group, QLabel* empty, TDataSet* rows);
// The act, centre and manager of a detail or variation row; and the creditor's or debtor's name and
// code of a detail row (all empty without one).
void ShowActCentreManager(TDataSet* row, TCVOraSession* session, QLabel* act, QLabel* centre, QLabel* manager);
void ShowSubject(TDataSet* row, TCVOraSession* session, QLabel* name, QLabel* code);

// The level of the node chosen in a movement's tree (0 detail, 1 variation), -1 without one.
int ChosenLevel(controls::TCVDBTreeView* tree);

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
