#pragma once
// What the parts of TFormVariazioni share besides its public members: the state that no other form
// reads and the small readers of the current rows.

#include "budget_variations/FrmVariazioni.h"

#include "values/Amount.h"

#include <QDate>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace corvan {
class TCVOraQuery;
class TDataSet;
class TDataSource;
class TField;
}

namespace corvan::budget {

inline const QString ModeViste = QStringLiteral("VISTE");

// What the search box asks, as typed.
struct SearchCriteria {
    QString number;     // trimmed
    QDate date;         // invalid: any
    QString side;       // "", "E", "S" (PEG only)
    int withAct = 0;    // 0 any, 1 with an act (actNumber when given), 2 without
    QString actNumber;  // trimmed
    int reversed = 0;   // 0 any, 1 reversed (reversalDate when valid), 2 not reversed
    QDate reversalDate;
    bool empty() const { return number.isEmpty() && !date.isValid() && side.isEmpty() && withAct == 0 && reversed == 0; }
};

// A shared look-up query of TDMGestGenerale as the form found it.
struct SavedQuery {
    bool saved = false;
    QString sql, filter;
    TDataSource* master = nullptr;
};

struct TFormVariazioni::Private {
    QString openRights;  // as the open procedure received them
    QString currentYear; // ESERCORSO when the year was changed ("" when not a year)
    bool shown = false;
    bool showing = false; // the form fills its controls: the change handlers stay quiet
    bool closing = false;

    // the variation lock this form holds, and the chapter rows it locked one by one
    bool cycleLocked = false;
    QString lockYear, lockNumber;
    QStringList lockedRows;

    // the header loaded on the variation page
    QString headYear, headNumber, headDate, headActNumber, headActDate, headOrg, headReversal, headApp, headUeb, headProvv, headActNumberCor, headActDateCor;

    SavedQuery responsabili, centri, centriCosto;
    QStringList views; // per-session views made for the year

    // the sums under the PEG grids: per grid (chapters, cost centres, programmes) STANZIATO.., VARAUM,
    // VARDIM, new appropriation
    QLabel* footers[3][4] = {};
    // the detail-row tool rows of the three tabs, the detail box and its parts
    QWidget* toolRows[3] = {};
    QGroupBox* detailBox = nullptr;
    QWidget* budgetDetail = nullptr;
    QWidget* subDetail = nullptr;
    QGroupBox* cashBox = nullptr;
    QLabel* subCaption = nullptr;

    QMenu* exportMenu = nullptr;
    QAction *html = nullptr, *excel = nullptr, *testo = nullptr;
    QAction *menuEsci = nullptr, *menuGuida = nullptr;

    // the surplus dialog of the budget page (the label opens it)
    QLabel* headerCaption = nullptr;
};

namespace variations {

QString L(const char* s);
// The text of a field of the current row ("" when none).
QString Text(TDataSet* ds, const char* field);
// An amount of the current row (0 when none); integer cents whether declared as amount or not.
Amount Money(TDataSet* ds, const char* field);
QString MoneyText(TDataSet* ds, const char* field);
bool HasRows(TDataSet* ds);
// Opens a data set; false (after showing why) when it cannot be read.
bool OpenQuietly(TDataSet* ds, QString* failure = nullptr);
// The extended description of an act ("" for none).
QString ActText(const QString& idAtto);
// Enables a button and the menu entry that stands for it.
void Enable(QWidget* button, bool on);
// The package, the functions' stem and the key fields of the plan's variations or the budget's.
inline QString Package(bool budget) { return budget ? L("PKGestVarBil") : L("PKGestVarPEG"); }
inline QString Entity(bool budget) { return budget ? L("fnCFVarBil") : L("fnCFVarPEG"); }
inline const char* IdField(bool budget) { return budget ? "IDVARBIL" : "IDVARPEG"; }
inline const char* NumberField(bool budget) { return budget ? "NUMVARBIL" : "NUMVARPEG"; }

} // namespace variations

} // namespace corvan::budget
