#pragma once
// The split of one financial movement over cost centres, in two twin frames: TFrameDettCdCCORVAN
// over the body's own centres (movement kinds 0 commitment detail, 1 invoice, 2 assessment detail)
// and TFrameDettCdCZORAK over the sibling product's centres, each row with an action of one of its
// objectives (kinds 0 to 6: also the petty-cash voucher details 3 and 4 and the loans' payment orders
// 5 and instalments 6). The header holds the total and whether the rows are amounts or percentages;
// the rows are saved all together or not at all, then the journal's split may be realigned.

#include <QHash>
#include <QWidget>

class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace corvan {
class TCVOraQuery;
namespace controls {
class TCVCurrencyEdit;
}
}

namespace corvan::economic {

class TFrameDettCdC : public QWidget {
    Q_OBJECT
public:
    void Inizializza(const QString& movementId, const QString& detail, int kind);

    // Header commands and row commands.
    void BtnUpdTestClick();
    void BtnAnnullaTestClick();
    void BtnConfermaTestClick();
    void BtnUpdClick();
    void BtnAnnullaClick();
    void BtnConfermaClick();
    // A cell of line `row` left (code and description checked, remainder filled) and the editing of
    // a cell ended (amounts or percentages computed).
    void CellValidate(int row, int column);
    void EditingDone();
    // What is left of the total (amounts) or of 100 (percentages), into the line's empty cell.
    void FillRemainder(int row);
    // The look-ups of the cell (centres on columns 0 and 1, actions on the action column).
    virtual void EllipsClick(int row, int column);
    // Lines added and removed from the keyboard, only while the rows are changed.
    bool AddRow();
    bool DeleteRow(int row);

    QString HeaderId() const { return m_header; }
    QString HeaderMode() const { return m_headerMode; }
    QString DetailMode() const { return m_detailMode; }
    int Kind() const { return m_kind; }
    bool Sibling() const { return m_sibling; }
    int AmountColumn() const { return m_sibling ? 4 : 2; }
    int PercentColumn() const { return m_sibling ? 5 : 3; }
    QTableWidget* Grid() const { return m_grid; }
    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString& text);

    QWidget* PnlTestata = nullptr;
    QRadioButton *RBImporto = nullptr, *RBPerc = nullptr;
    controls::TCVCurrencyEdit* EdtImporto = nullptr;
    QPushButton *BtnUpdTest = nullptr, *BtnAnnullaTest = nullptr, *BtnConfermaTest = nullptr;
    QWidget* ToolBar1 = nullptr;
    QPushButton *BtnUpd = nullptr, *BtnAnnulla = nullptr, *BtnConferma = nullptr;
    TCVOraQuery *TmpQueryTest = nullptr, *TmpQueryDett = nullptr, *TmpQueryCentri = nullptr;

signals:
    // The grid was double-clicked (the dialog opens the rows for change) and a cell's look-up asked.
    void GridDoubleClicked();

protected:
    TFrameDettCdC(bool sibling, const char* gridName, QWidget* parent);
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void retranslateUi();
    // The movement's key columns with their values (a loan's position as text).
    QVariantHash Keys() const;
    QString KeyCondition(const QString& alias) const;
    QString Schema(const QString& sql) const;

    void CaricaTestata();
    void CaricaDettagli();
    bool SalvaTestata();
    bool EliminaTestata();
    bool SalvaDettagli();
    void ImpostaModoTestata(const QString& mode);
    void ImpostaModoDettaglio(const QString& mode);
    void ApplyModes();
    virtual QString ActionDescription(const QString& id) const;

    bool m_sibling;
    QTableWidget* m_grid = nullptr;
    QString m_id, m_detail, m_header, m_headerMode, m_detailMode;
    int m_kind = 0;
    bool m_filling = false;
    QLabel* m_totalLabel = nullptr;
};

class TFrameDettCdCCORVAN : public TFrameDettCdC {
    Q_OBJECT
public:
    explicit TFrameDettCdCCORVAN(QWidget* parent = nullptr);
    QTableWidget* DBGridCentriCORVAN = nullptr;
};

class TFrameDettCdCZORAK : public TFrameDettCdC {
    Q_OBJECT
public:
    explicit TFrameDettCdCZORAK(QWidget* parent = nullptr);
    // Every action of every year with its objective's title, for the rows' action descriptions.
    void CaricaAzioni();
    // Row and header commands enabled as asked, until the next change of mode.
    void AbilitaModifica(bool enabled);
    // The year of the bound movement ("" when it cannot be read).
    QString AnnoMovimento();
    void EllipsClick(int row, int column) override;

    QTableWidget* DBGridCentriZORAK = nullptr;
    TCVOraQuery *QueryTmpAzioni = nullptr;

protected:
    QString ActionDescription(const QString& id) const override;

private:
    QHash<QString, QString> m_actions;
};

} // namespace corvan::economic
