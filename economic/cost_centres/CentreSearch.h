#pragma once
// The search of the centre look-ups: code (from its start) and name (anywhere), both without regard
// to case; the codes found are stepped through forward and back, each shown where the look-up has
// it, with the questions at either end of the list. The values are bound, never spelled into SQL.

#include <QObject>
#include <QStringList>
#include <functional>

class QLineEdit;
class QToolButton;
class QPushButton;
class QWidget;
class QHBoxLayout;

namespace corvan {
class TCVOraQuery;
}

namespace corvan::economic {

class TCentreSearch : public QObject {
    Q_OBJECT
public:
    // `table` the register ("SCHEMAZORAK.CGCENTRODICOSTO" or "CFCENTRIDICOSTORICAVO"); `show`
    // shows a code and tells whether the look-up holds it.
    TCentreSearch(QWidget* owner, QHBoxLayout* layout, TCVOraQuery* query, std::function<bool(const QString&)> show);
    void SetTable(const QString& table, const QString& extraCondition = QString(), const QVariantHash& extraValues = {});
    void retranslateUi();

    void Trova();
    void Avanti();
    void Indietro();

    QLineEdit *EdtCodFlt = nullptr, *EdtDenomFlt = nullptr;
    QPushButton* BtnTrova = nullptr;
    QToolButton *BtnPriorFlt = nullptr, *BtnNextFlt = nullptr;

private:
    // From the cursor in the direction, the first code the look-up holds; false when none.
    bool step(int direction);
    QWidget* m_owner;
    TCVOraQuery* m_query;
    std::function<bool(const QString&)> m_show;
    QString m_table, m_extra;
    QVariantHash m_extraValues;
    QStringList m_codes;
    int m_cursor = -1;
};

} // namespace corvan::economic
