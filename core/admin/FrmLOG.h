#pragma once
// "Consultazione LOG": the operations log filtered by period and texts, with its exports.

#include "core/table/DataSetHelpers.h"
#include <QDate>
#include <QDialog>

class QTableView;
class QStandardItemModel;
class QLineEdit;

namespace corvan {

class TFormLOG : public QDialog {
    Q_OBJECT
public:
    explicit TFormLOG(QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);

    // Fields by name: EdtDal, EdtAl ("dd/mm/yyyy"), EdtUtente, EdtTipo, EdtTabella, EdtOperazione,
    // EdtRicerca1..3.
    bool ApplicaRicerca(); // false (and the list kept) for a period that is not valid
    int rowCount() const;
    QTableView* grid() const { return m_grid; }
    // The exported file's path, empty when nothing was written.
    QString Esporta(table::GridExportKind kind);

private:
    void load(const QDate& from, const QDate& to);

    QTableView* m_grid = nullptr;
    QStandardItemModel* m_model = nullptr;
    QLineEdit *m_dal = nullptr, *m_al = nullptr;
    QList<QLineEdit*> m_texts;
};

} // namespace corvan
