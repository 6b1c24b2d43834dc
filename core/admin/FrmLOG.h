#pragma once
// "Consultazione LOG": the operations log filtered by period and texts, with its exports.

#include "core/table/DataSetHelpers.h"
#include <QAbstractTableModel>
#include <QDate>
#include <QDialog>
#include <array>
#include <vector>

class QTableView;
class QLineEdit;

namespace corvan {

// The rows of the log as read, light enough for a few hundred thousand of them.
class TLogModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int Columns = 10;
    using Row = std::array<QVariant, Columns>;

    explicit TLogModel(QObject* parent = nullptr);
    void setRows(std::vector<Row> rows);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // By a column: numbers as numbers, the date by the day it names then the time, texts as texts.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    std::vector<Row> m_rows;
    QStringList m_titles;
};

class TFormLOG : public QDialog {
    Q_OBJECT
public:
    explicit TFormLOG(const QString& user = {}, const QString& rights = {}, QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);

    // Fields by name: EdtDal, EdtAl ("dd/mm/yyyy"), EdtUtente, EdtTipo, EdtTabella, EdtOperazione,
    // EdtRicerca1..3.
    bool ApplicaRicerca(); // false (and the list kept) for a period that is not valid
    int rowCount() const;
    QTableView* grid() const { return m_grid; }
    TLogModel* model() const { return m_model; }
    // The exported file's path, empty when nothing was written.
    QString Esporta(table::GridExportKind kind);

private:
    void load(const QDate& from, const QDate& to);
    void moveTo(int row);

    QTableView* m_grid = nullptr;
    TLogModel* m_model = nullptr;
    QLineEdit *m_dal = nullptr, *m_al = nullptr;
    QList<QLineEdit*> m_texts;
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

} // namespace corvan
