#pragma once
// What the four places table forms and the municipalities dialog share: the register's data module
// held for the form's life, edits with their character rules, list captions and the data sets a form
// opened itself (closed again when it closes, so that a caller's open data sets stay as they were).

#include "core/table/FormTable.h"
#include "creditors/Municipalities.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QPair>
#include <QString>
#include <QVariantList>

class QGridLayout;

namespace corvan {
class TDataSet;
namespace controls {
class TCVDBLookupCombo;
class TCVEdit;
}
}

namespace corvan::creditors {

class TDMServizi;

inline const QString kPlacesPackage = QStringLiteral("PkGestServ");

// An edit named as its control, at most maxLength characters, accepting only what pattern matches
// (a regular expression of the whole text; empty: anything).
controls::TCVEdit* PlaceEdit(QWidget* parent, const char* name, int maxLength, const QString& pattern = QString());

// Captions of a data set's columns, set once it is open.
void SetLabels(TDataSet* dataSet, const QList<QPair<QString, QString>>& labels);

// True when the query (bound values only) returns a row on the register's session.
bool PlaceRowExists(const QString& sql, const QVariantList& values);

class TFormPlaceTable : public table::TFormTable {
    Q_OBJECT
public:
    explicit TFormPlaceTable(QWidget* parent = nullptr);
    ~TFormPlaceTable() override;

    TDMServizi* DM() const { return m_dm; }
    QGridLayout* EditGrid() const { return m_grid; }

protected:
    // Opens the data set unless it already is, remembering to close it again.
    void OpenOwned(TDataSet* dataSet);
    void CloseOwned();
    void done(int result) override;

private:
    TDMServizi* m_dm = nullptr;
    QGridLayout* m_grid = nullptr;
    QList<TDataSet*> m_opened;
};

// The open procedure of a table form: caption, status panels, mode "RICERCA", shown modally, freed
// at the end (also when an exception passes).
template <typename Form>
void ShowPlaceForm(const QString& caption, const QString& user, const QString& rights)
{
    Form form;
    form.Setup(caption, user, rights);
    form.Open();
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}

} // namespace corvan::creditors
